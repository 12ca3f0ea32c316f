/*
 * Converts documents singly through OfficeDocument, or many side by side in a batch whose queue,
 * results and flags are shared between its owner and its workers under one mutex. add() converts a
 * job at once or queues it; work() takes queued jobs on its own thread and marks them finished;
 * finish() waits for that, converts again what the hidden way gave up on, and reports in order.
 * Macros and metafiles go through exchange files instead.
 */
#include "platform/office/conversion.h"

#include "platform/archive/archive.h"
#include "platform/office/bridge/exchange_file.h"
#include "platform/office/bridge/office_host.h"
#include "platform/office/text_document.h"
#include "platform/system/files.h"

#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace quenley {

QByteArray convertDocument(const QByteArray& content, OfficeFormat from, OfficeFormat to)
{
    return OfficeDocument::convert(content, from, to);
}

void convertFile(const QString& sourcePath, const QString& targetPath)
{
    const OfficeFormat to = OfficeDocument::formatOfFile(targetPath);
    replaceFile(targetPath, convertDocument(readFile(sourcePath), OfficeDocument::formatOfFile(sourcePath), to));
}

struct ConversionBatch::Job
{
    // Emptied once the result is settled, but kept when the hidden way gave none, as finish()
    // converts from it again.
    QByteArray content;
    OfficeFormat from;
    OfficeFormat to;
    Done done;
    bool finished = false;
    bool hidden = false; ///< Taken by a host of the batch; otherwise converted in add().
    QByteArray converted;
    QString error;
};

struct ConversionBatch::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    // Jobs that no worker has taken; `all` holds them too, until finish() takes them out.
    std::deque<std::shared_ptr<Job>> waiting;
    std::vector<std::shared_ptr<Job>> all;
    std::vector<std::unique_ptr<QThread>> workers;
    int idle = 0;
    bool ending = false;
};

// Zero or a negative number becomes one: without a worker, finish() would wait for a queued job
// without end.
ConversionBatch::ConversionBatch(int hosts) : m_hosts(std::max(hosts, 1)), m_shared(std::make_shared<Shared>()) {}

ConversionBatch::~ConversionBatch()
{
    {
        const std::scoped_lock lock(m_shared->mutex);
        // Set under the mutex, so that a worker about to sleep cannot miss it. With the queue
        // cleared, each worker leaves after the job it has in hand.
        m_shared->ending = true;
        m_shared->waiting.clear();
    }
    m_shared->changed.notify_all();
    for (const std::unique_ptr<QThread>& worker : m_shared->workers)
        worker->wait();
}

void ConversionBatch::add(const QByteArray& content, OfficeFormat from, OfficeFormat to, Done done)
{
    auto job = std::make_shared<Job>(Job{content, from, to, std::move(done)});
    job->hidden = OfficeDocument::convertsHidden(content, from, to);
    // No other thread knows the job yet, so no lock is needed. An Error is kept for `done` instead
    // of leaving add().
    if (!job->hidden) {
        try {
            job->converted = OfficeDocument::convert(content, from, to);
        } catch (const Error& error) {
            job->error = error.message();
        }
        job->finished = true;
        job->content.clear();
    }
    const std::scoped_lock lock(m_shared->mutex);
    m_shared->all.push_back(job);
    if (!job->hidden)
        return;
    // A worker is added only when the idle ones cannot take all that waits: two jobs and one idle
    // worker start another, one job and one idle worker do not.
    m_shared->waiting.push_back(job);
    m_shared->changed.notify_one();
    // A thread with an event loop of its own, as the host's process wants one.
    if (int(m_shared->waiting.size()) > m_shared->idle && int(m_shared->workers.size()) < m_hosts) {
        m_shared->workers.push_back(std::unique_ptr<QThread>(QThread::create([this] { work(); })));
        m_shared->workers.back()->start();
    }
}

void ConversionBatch::work()
{
    // The host is made, used and ended on this thread, which it belongs to.
    std::shared_ptr<OfficeHost> host;
    const std::shared_ptr<Shared> shared = m_shared;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(shared->mutex);
            ++shared->idle;
            shared->changed.wait(lock, [&] { return shared->ending || !shared->waiting.empty(); });
            --shared->idle;
            // Awake with an empty queue means that the batch is ending.
            if (shared->waiting.empty())
                break;
            job = std::move(shared->waiting.front());
            shared->waiting.pop_front();
        }
        // The conversion fills locals without the lock, so that add() and the other workers go on
        // meanwhile.
        QByteArray converted;
        QString error;
        // Stays true when the conversion throws, which makes the error final; only a missing
        // result leaves the job to finish().
        bool hidden = true;
        try {
            // One that crashed or hung is replaced for the next document.
            if (!host || !host->checkRunning())
                host = OfficeHost::startAnother();
            if (std::optional<QByteArray> result =
                    OfficeDocument::convertHidden(*host, job->content, job->from, job->to))
                converted = *std::move(result);
            else
                hidden = false;
        } catch (const Error& failure) {
            error = failure.message();
        } catch (const std::exception& failure) {
            // Nothing may leave the thread, or the batch would wait for this document for ever.
            error = QString::fromLocal8Bit(failure.what());
        }
        {
            const std::scoped_lock lock(shared->mutex);
            job->converted = std::move(converted);
            job->error = std::move(error);
            job->hidden = hidden;
            job->finished = true;
            if (hidden)
                job->content.clear();
        }
        // Idle workers and finish() wait on the same condition, so waking just one could leave
        // finish() asleep.
        shared->changed.notify_all();
    }
    host.reset();
}

void ConversionBatch::finish()
{
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->changed.wait(
            lock, [&] { return std::ranges::all_of(m_shared->all, [](const auto& job) { return job->finished; }); });
        // Taken out under the lock but told without it, so `done` may call add(); such a job waits
        // for the next finish().
        jobs = std::exchange(m_shared->all, {});
    }
    for (const std::shared_ptr<Job>& job : jobs) {
        if (!job->hidden && job->error.isEmpty() && job->converted.isEmpty() && !job->content.isEmpty()) {
            // The office read it as something else than its format: a document of our own converts it.
            try {
                job->converted = OfficeDocument::open(job->content, job->from)->save(job->to);
            } catch (const Error& error) {
                job->error = error.message();
            }
        }
        job->done(job->converted, job->error);
    }
}

void runWorkbookMacro(const QString& sourcePath, const QString& targetPath, const QString& moduleSource,
                      const QString& macro)
{
    // "QuenleyModule.Prepare" matches; "Prepare" and "A.B.C" do not. Each part has at most 63
    // characters.
    static const QRegularExpression name(R"(^[A-Za-z_]\w{0,62}\.[A-Za-z_]\w{0,62}$)");
    if (!name.match(macro).hasMatch())
        throw OfficeError(
            QCoreApplication::translate("Office", "\"%1\" is not the name of a macro, as Module.Macro.").arg(macro));
    const QByteArray clean =
        OfficeDocument::convert(readFile(sourcePath), OfficeDocument::formatOfFile(sourcePath), OfficeFormat::Xlsx);
    // An XLSX file is an archive, in which macros would be an entry such as "xl/vbaProject.bin".
    for (const QString& name : ArchiveReader(clean, sourcePath).fileNames()) {
        if (name.contains("vbaProject", Qt::CaseInsensitive))
            throw OfficeError(QCoreApplication::translate("Office", "The office kept the macros of \"%1\", which must "
                                                                    "not run: no macro is run on it.")
                                  .arg(sourcePath));
    }
    const std::shared_ptr<OfficeHost> host = OfficeHost::running();
    const ExchangeFile source(*host, "xlsx", clean);
    const ExchangeFile target(*host, "xlsx");
    host->call("runMacro", 0, {source.url(), target.url(), moduleSource, macro});
    // Comes last, so that an exception from any step before leaves the target as it was.
    replaceFile(targetPath, target.read());
}

QByteArray convertMetafile(const QByteArray& content)
{
    // An empty document, needed only to reach a host and the office's services.
    const TextDocument carrier;
    const ExchangeFile source(*carrier.remote(), ".emf", content);
    const ExchangeFile target(*carrier.remote(), ".png");
    const RemoteObject provider = carrier.model().service("graphic.GraphicProvider");
    const RemoteObject picture = provider.object("queryGraphic", {QVariantMap{{"URL", source.url()}}});
    if (!picture)
        throw OfficeError(OfficeDocument::tr("The picture cannot be read."));
    // The MIME type tells the provider which format to write.
    provider.call("storeGraphic", {picture, QVariantMap{{"URL", target.url()}, {"MimeType", "image/png"}}});
    return target.read();
}

} // namespace quenley
