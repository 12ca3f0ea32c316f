#include "core/database/vel_dm.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "services/messaging/messaging_service.h"
#include "support/mail/mail_sink.h"
#include "support/services/test_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <set>

// A message sent straight to its recipients, as a task's notice goes, from a program killed at random moments of the
// run. Afterwards every recipient that the mail server took is in the sender's sent log with the attachment whole, and
// every one that it refused is in his queue with its error and the attachment, but for the one recipient in flight
// when the kill came: the server may have taken or refused it without the program living to record it. The
// recipients are tried in their order, and none is sent twice. The same holds when the database server is killed
// instead: the run stops at the first recipient that it cannot record. The seed comes from QUENLEY_CRASH_SEED, or else
// from the clock; QUENLEY_CRASH_OPERATIONS sets the number of runs.

namespace quenley::test {
namespace {

constexpr int kRecipients = 24;
constexpr int kLongestWaitMs = 120'000;

int runCount()
{
    bool given = false;
    const int count = qEnvironmentVariableIntValue("QUENLEY_CRASH_OPERATIONS", &given);
    return given && count > 0 ? count : 40;
}

quint64 chosenSeed()
{
    bool given = false;
    const quint64 seed = qEnvironmentVariable("QUENLEY_CRASH_SEED").toULongLong(&given);
    return given ? seed : quint64(QDateTime::currentMSecsSinceEpoch());
}

/// Recipient `index` of run `run`; every fourth is one that the mail server refuses.
QString addressOf(int run, int index)
{
    return QString("%1r%2-%3@example.com").arg(index % 4 == 3 ? "refused." : "").arg(run).arg(index, 2, 10, QChar('0'));
}

/// The recipient's index in its run, or -1 for another run's.
int indexOf(const QString& address, int run)
{
    const QString stem = QString("r%1-").arg(run);
    const QString plain = address.startsWith("refused.") ? address.mid(8) : address;
    return plain.startsWith(stem) ? plain.mid(stem.size(), 2).toInt() : -1;
}

class DirectMail : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterMessaging(); }

    DirectMail() : services(TestServices::Server)
    {
        std::cout << "Seed " << seed << " (set QUENLEY_CRASH_SEED to repeat it)" << std::endl;
        anna = services.addUser("ANNA", {{"Contractors", aclRead}});
        services.restart("ANNA");
        // Anna's own account, as the accounts page stores it.
        addMailAccount({.port = sink.port()});
        // From here on only the workers log on, and the server may be killed under them.
        services.stop();
        evidence.resize(256 * 1024);
        QRandomGenerator(quint32(seed)).fillRange(reinterpret_cast<quint32*>(evidence.data()), evidence.size() / 4);
        QFile file(attachment);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(evidence) == evidence.size());
    }

    /// Starts the program that sends run `run`'s message and waits until it has logged on.
    QProcess& startWorker(int run)
    {
        const ConnectionOptions options = services.database().options("ANNA");
        QStringList arguments{options.host,
                              QString::number(options.port),
                              options.database,
                              "ANNA",
                              QSettings().value("Messaging/AccountPasswordKey").toString(),
                              attachment};
        for (int index = 0; index < kRecipients; ++index)
            arguments << addressOf(run, index);
        worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::MergedChannels);
        worker->start(QCoreApplication::applicationDirPath() + "/mail_send_worker", arguments);
        const QDeadlineTimer deadline(kLongestWaitMs);
        while (!output.append(worker->readAll()).contains("ready\n"))
            if (worker->waitForFinished(10) || deadline.hasExpired())
                throw std::runtime_error("the worker did not log on: " + output.toStdString());
        return *worker;
    }

    /// What each recipient of the run came to: the indexes that the mail server took or refused, and those that the
    /// sent log or the queue records, each with its attachment whole.
    struct Outcome
    {
        std::map<int, int> taken, refused;
        std::set<int> logged, queued;
    };

    Outcome outcomeOf(int run)
    {
        Outcome outcome;
        for (const QByteArray& message : sink.messages()) {
            const QString to = QString::fromLatin1(message.left(message.indexOf("\r\n")).mid(15));
            if (const int index = indexOf(to, run); index >= 0)
                ++outcome.taken[index];
        }
        for (const QString& to : sink.refused())
            if (const int index = indexOf(to, run); index >= 0)
                ++outcome.refused[index];
        Connection check(services.database().options());
        Transaction read(check, {.readOnly = true});
        const auto record = [&](const char* sql, std::set<int>& into, const char* what) {
            for (const Query& row : read.query(SqlText::dynamic(sql))) {
                const QString to = row["EMAIL_TO"].toString();
                const int index = indexOf(to, run);
                if (index < 0)
                    continue;
                EXPECT_TRUE(into.insert(index).second) << to.toStdString() << " is " << what << " twice";
                EXPECT_EQ(row["EMPLOYEE_ID"].toInt64(), anna) << to.toStdString();
                EXPECT_EQ(row["ATTACHMENT_DATA"].toBytes(), evidence)
                    << to.toStdString() << " is " << what << " without its attachment whole";
            }
        };
        record("select S.EMAIL_TO, S.EMPLOYEE_ID, A.ATTACHMENT_DATA from MESSAGE_EMAIL_SENT S left join "
               "MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = S.EMAIL_ID",
               outcome.logged, "logged as sent");
        record("select Q.EMAIL_TO, Q.EMPLOYEE_ID, A.ATTACHMENT_DATA from MESSAGE_EMAIL_QUEUE Q left join "
               "MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = Q.EMAIL_ID where Q.EMAIL_ERROR containing '550'",
               outcome.queued, "queued as failed");
        EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from MESSAGE_EMAIL_QUEUE where EMAIL_ERROR is null or "
                                               "EMAIL_ERROR not containing '550'"))
                      .toInt(),
                  0)
            << "queued without the server's refusal";
        return outcome;
    }

    /// The recipients were tried in their order, each once, and all of those tried are recorded but for the last one
    /// when the run was killed. Returns how many were tried, and counts what the kill left unrecorded.
    int check(int run, bool killed)
    {
        SCOPED_TRACE(QString("seed %1, run %2").arg(seed).arg(run).toStdString());
        const Outcome outcome = outcomeOf(run);
        std::set<int> tried;
        for (const auto& [index, count] : outcome.taken) {
            EXPECT_EQ(count, 1) << addressOf(run, index).toStdString() << " was taken " << count << " times";
            EXPECT_NE(index % 4, 3) << addressOf(run, index).toStdString() << " was taken, and is refused";
            tried.insert(index);
        }
        for (const auto& [index, count] : outcome.refused) {
            EXPECT_EQ(count, 1) << addressOf(run, index).toStdString() << " was tried " << count << " times";
            tried.insert(index);
        }
        const int count = int(tried.size());
        EXPECT_TRUE(tried.empty() || *tried.rbegin() == count - 1) << "a recipient was passed over";
        if (!killed) {
            EXPECT_EQ(count, kRecipients) << "the run ended before its last recipient";
        }
        std::vector<int> unrecorded;
        for (const int index : tried) {
            const bool taken = outcome.taken.contains(index);
            if (!(taken ? outcome.logged : outcome.queued).contains(index))
                unrecorded.push_back(index);
        }
        for (const int index : outcome.logged)
            EXPECT_TRUE(outcome.taken.contains(index))
                << "invented: " << addressOf(run, index).toStdString() << " is logged, and the server never took it";
        for (const int index : outcome.queued)
            EXPECT_TRUE(outcome.refused.contains(index))
                << addressOf(run, index).toStdString() << " is queued as failed, and the server never refused it";
        QStringList names;
        for (const int index : unrecorded)
            names << addressOf(run, index);
        EXPECT_LE(unrecorded.size(), killed ? 1u : 0u)
            << "lost: the server took or refused " << names.join(", ").toStdString()
            << ", and neither the sent log nor the queue records it";
        if (!unrecorded.empty()) {
            EXPECT_EQ(unrecorded.back(), count - 1) << "what is lost is not the one in flight";
            ++(outcome.taken.contains(unrecorded.back()) ? takenUnlogged : refusedUnqueued);
        }
        return count;
    }

    void runAll(const std::function<void(QProcess&)>& kill);

    const quint64 seed = chosenSeed();
    QRandomGenerator moments{quint32(seed)};
    MailSink sink{{.refuse = "refused."}};
    TestServices services;
    qint64 anna = 0;
    QTemporaryDir folder;
    const QString attachment = folder.filePath("evidence.bin");
    QByteArray evidence;
    std::unique_ptr<QProcess> worker;
    QByteArray output;
    int takenUnlogged = 0;
    int refusedUnqueued = 0;
};

/// Runs the workers, each killed, or its database server killed, at a random moment of its run.
void DirectMail::runAll(const std::function<void(QProcess&)>& kill)
{
    // The first run is left to end: how long it takes bounds the moments of the kills.
    QElapsedTimer clock;
    int whole = 0, cut = 0, none = 0;
    qint64 longest = 0;
    for (int run = 1; run <= runCount() && !HasFatalFailure(); ++run) {
        output.clear();
        QProcess& process = startWorker(run);
        bool killed = false;
        if (run == 1) {
            clock.start();
            ASSERT_TRUE(process.waitForFinished(kLongestWaitMs));
            longest = clock.elapsed();
            std::cout << "A whole run takes " << longest << " ms" << std::endl;
        } else if (!process.waitForFinished(int(moments.bounded(quint32(longest))))) {
            kill(process);
            killed = true;
        }
        if (process.state() == QProcess::NotRunning && process.exitCode() != 0)
            output.append(process.readAll());
        if (!killed) {
            ASSERT_EQ(process.exitCode(), 0) << "run " << run << ": " << output.toStdString();
        }
        const int tried = check(run, killed);
        ++(tried == kRecipients ? whole : tried == 0 ? none : cut);
    }
    std::cout << whole << " runs went to every recipient, " << cut << " were cut between, " << none
              << " before the first" << std::endl;
    std::cout << takenUnlogged << " kills left a recipient that the server took unlogged, " << refusedUnqueued
              << " one that it refused unqueued" << std::endl;
    EXPECT_GT(cut, 0) << "no kill came in the middle of a run";
}

TEST_F(DirectMail, AKilledSendLeavesEveryRecipientButTheOneInFlightLoggedOrQueued)
{
    runAll([](QProcess& process) {
        process.kill();
        process.waitForFinished();
    });
}

TEST_F(DirectMail, AKilledServerStopsTheSendAtTheFirstRecipientThatCannotBeRecorded)
{
    runAll([&](QProcess& process) {
        services.server().restart();
        // The worker meets the lost connection when it next records a recipient, and ends.
        if (!process.waitForFinished(30'000)) {
            process.kill();
            process.waitForFinished();
        }
    });
}

} // namespace
} // namespace quenley::test
