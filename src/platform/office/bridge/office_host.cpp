#include "platform/office/bridge/office_host.h"

#include "platform/office/bridge/protocol.h"
#include "platform/office/office_error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace quenley {

using namespace office;

namespace {

std::shared_ptr<OfficeHost> currentHost;

struct Setting
{
    const char* path;
    const char* name;
    const char* value;
};

constexpr Setting kSettings[] = {
    {"Office.Common/Misc", "UseLocking", "false"},
    {"Office.Common/Misc", "UseOpenCL", "false"},
    {"Office.Common/Save/Document", "GenerateThumbnail", "false"},
    {"Office.Common/Filter/HTML/Export", "Encoding", "76"}, // UTF-8
    // A stored document must not make the office fetch other files or addresses.
    {"Office.Common/Security/Scripting", "BlockUntrustedRefererLinks", "true"},
    {"Office.Common/Security/Scripting", "DisableMacrosExecution", "true"},
    {"Office.Calc/Content/Update", "Link", "1"},
    {"Office.Writer/Content/Update", "Link", "0"},
    // What an auditor types is kept as typed.
    {"Office.Calc/Input", "AutoInput", "false"},
    {"Office.Writer/AutoFunction/Completion", "Enable", "false"},
    {"Office.Common/AutoCorrect", "CapitalAtStartSentence", "false"},
    {"Office.Common/AutoCorrect", "TwoCapitalsAtStart", "false"},
    {"Office.Common/AutoCorrect", "UseReplacementTable", "false"},
    {"Office.Common/AutoCorrect", "CorrectAccidentalCapsLock", "false"},
    {"Office.Common/AutoCorrect", "ChangeDash", "false"},
    // The office's help is not installed, nor is its site the program's.
    {"Office.Common/Help", "HelpRootURL", kOfficeHelpRoot},
};

/// The office measures in the units of the language it is given, and is given "en-US" where the program has no
/// language of its own, so it gave widths and margins in inches where the program measures in millimetres. A program
/// that measures in the metric system has the office measure in millimetres too; one in inches leaves it its own.
constexpr Setting kMetricMeasures[] = {
    {"Office.Writer/Layout/Other", "MeasureUnit", "1"},
    {"Office.Calc/Layout/Other/MeasureUnit", "Metric", "1"},
    {"Office.Calc/Layout/Other/MeasureUnit", "NonMetric", "1"},
};

#ifdef __SANITIZE_ADDRESS__
/// Under the sanitizers the host checks itself for leaks once its input has ended, which takes a few seconds of a
/// process as large as the office, and writes what the checkers find into its folder rather than onto an error
/// output that nobody may read.
constexpr int kLeakCheckPatience = 60'000;
constexpr char kSanitizerReports[] = "sanitizer";
/// The office keeps no frame pointers, so the quick unwinder ends each stack that it records at the office's first
/// frame, often a function that the office does not name. The host records a few frames the slow way instead, enough
/// to name the office's function that allocated what leaks, and few enough to keep the office quick.
constexpr char kHostStacks[] = "fast_unwind_on_malloc=0:malloc_context_size=6";

/// A report of the checkers in the host is one of the program's own: it ends the program, as theirs would.
void passOnSanitizerReports(const QTemporaryDir& folder)
{
    const QStringList reports = QDir(folder.path()).entryList({kSanitizerReports + QString(".*")}, QDir::Files);
    if (reports.isEmpty())
        return;
    for (const QString& report : reports)
        std::fprintf(stderr, "The office component's sanitizers report:\n%s\n",
                     readFile(folder.filePath(report)).constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}
#endif

} // namespace

std::shared_ptr<OfficeHost> OfficeHost::running()
{
    if (!currentHost)
        qAddPostRoutine([] { currentHost.reset(); });
    if (!currentHost || !currentHost->checkRunning())
        currentHost.reset(new OfficeHost);
    return currentHost;
}

std::shared_ptr<OfficeHost> OfficeHost::startAnother()
{
    return std::shared_ptr<OfficeHost>(new OfficeHost);
}

bool OfficeHost::checkRunning()
{
    if (!isStopped())
        m_process.waitForFinished(0);
    return !isStopped();
}

OfficeHost::OfficeHost() : m_folder(privateTempFolder() + "/office-XXXXXX")
{
    if (!m_folder.isValid())
        throw OfficeError(tr("The office component could not be started: %1").arg(m_folder.errorString()));
    writeProfile();
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &OfficeHost::receive);
    connect(&m_process, &QProcess::finished, this, [this] { stop(tr("The office component stopped unexpectedly.")); });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", m_folder.path());
    environment.insert("LOK_ALLOWLIST_LANGUAGES", "en_US " + QLocale().name()); // For the spelling check.
#ifdef __SANITIZE_ADDRESS__
    const QString reports = "log_path=" + m_folder.filePath(kSanitizerReports);
    environment.insert("ASAN_OPTIONS", QStringList{environment.value("ASAN_OPTIONS"), reports, kHostStacks}.join(':'));
    environment.insert("UBSAN_OPTIONS", QStringList{environment.value("UBSAN_OPTIONS"), reports}.join(':'));
#endif
    m_process.setProcessEnvironment(environment);
    if (environment.contains("QUENLEY_OFFICE_LOG"))
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(findProgram("quenley-office-host"), {m_folder.filePath("profile")});
    if (!m_process.waitForStarted())
        throw OfficeError(tr("The office component could not be started: %1").arg(m_process.errorString()));
}

/// The host works on copies only, so there is nothing that it would have to finish. Under the sanitizers it ends by
/// itself when its input closes, so that its leaks are checked.
OfficeHost::~OfficeHost()
{
    m_process.disconnect(this);
#ifdef __SANITIZE_ADDRESS__
    if (!isStopped()) {
        m_process.closeWriteChannel();
        m_process.waitForFinished(kLeakCheckPatience);
    }
#endif
    m_process.kill();
    m_process.waitForFinished();
#ifdef __SANITIZE_ADDRESS__
    passOnSanitizerReports(m_folder);
#endif
}

QVariant OfficeHost::call(const QString& operation, int document, const QVariantList& arguments)
{
    send(true, operation, document, arguments);
    const QDeadlineTimer deadline(m_patience);
    while (!m_answer && !isStopped()) {
        if (deadline.hasExpired())
            stop(tr("The office component did not respond and was stopped."));
        else
            m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
    if (!m_answer)
        throw OfficeStopped(m_stopReason);
    const QVariantList answer = *std::exchange(m_answer, std::nullopt);
    if (Message(answer[0].toInt()) == Message::Failure)
        throw OfficeError(tr("The office component reports an error: %1").arg(answer[1].toString()));
    return answer[1];
}

void OfficeHost::post(const QString& operation, int document, const QVariantList& arguments)
{
    send(false, operation, document, arguments);
}

QString OfficeHost::newFilePath(const QString& extension)
{
    return m_folder.filePath(QString("document%1%2").arg(++m_lastFile).arg(extension));
}

/// Every host starts from a profile of its own: hosts never wait for each other, and a crash leaves nothing behind.
void OfficeHost::writeProfile() const
{
    QString items;
    const auto add = [&items](const Setting& setting) {
        items += QString(R"(<item oor:path="/org.openoffice.%1"><prop oor:name="%2"><value>%3</value></prop></item>)")
                     .arg(setting.path, setting.name, setting.value);
    };
    std::ranges::for_each(kSettings, add);
    if (QLocale().measurementSystem() == QLocale::MetricSystem)
        std::ranges::for_each(kMetricMeasures, add);
    makeFolder(m_folder.filePath("profile/user"));
    replaceFile(
        m_folder.filePath("profile/user/registrymodifications.xcu"),
        QString(R"(<oor:items xmlns:oor="http://openoffice.org/2001/registry">%1</oor:items>)").arg(items).toUtf8());
}

void OfficeHost::send(bool wantsReply, const QString& operation, int document, const QVariantList& arguments)
{
    if (!isStopped())
        m_process.write(packMessage(QVariantList{wantsReply, operation, document} + arguments));
}

void OfficeHost::receive()
{
    m_received += m_process.readAllStandardOutput();
    while (auto message = takeMessage(m_received)) {
        if (Message(message->first().toInt()) != Message::Event) {
            m_answer = std::move(message);
            continue;
        }
        QMetaObject::invokeMethod(
            this,
            [this, event = *message] { emit notified(event[1].toInt(), event[2].toInt(), event[3].toByteArray()); },
            Qt::QueuedConnection);
    }
}

void OfficeHost::stop(const QString& reason)
{
    if (isStopped())
        return;
    m_stopReason = reason;
    m_process.kill();
    QMetaObject::invokeMethod(
        this, [this] { emit stopped(m_stopReason); }, Qt::QueuedConnection);
}

} // namespace quenley
