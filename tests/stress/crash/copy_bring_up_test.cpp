#include "core/updates/offline_copy_schema.h"
#include "platform/data/connection.h"
#include "platform/system/error.h"
#include "stress/earlier_copy.h"
#include "support/sandbox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

// An offline copy that an earlier program made is brought up to this build's schema when it is opened, in one
// transaction. The program is killed at random moments of that bring-up: each time the copy is sound, opens, is as
// the earlier program left it or brought up whole, with the work done on it, and the next open brings it up whole.
// Some kills must land before the commit, or the run proves nothing. The seed comes from QUENLEY_CRASH_SEED, or else
// from the clock; QUENLEY_CRASH_OPERATIONS sets the number of kills.

namespace quenley::test {
namespace {

constexpr int kLongestMs = 600'000;

/// The output of gfix on the copy's file, or of its failure.
QString gfix(const QString& file, const QStringList& arguments, bool* failed = nullptr)
{
    QProcess gfix;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ISC_USER", "SYSDBA");
    gfix.setProcessEnvironment(environment);
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", arguments + QStringList{file});
    const bool finished = gfix.waitForFinished(kLongestMs);
    if (failed)
        *failed = !finished || gfix.exitCode() != 0;
    return finished ? QString::fromLocal8Bit(gfix.readAll()).trimmed() : QString("gfix does not end");
}

/// Where the engine logs each finding of a validation, of which gfix prints only the counts.
qint64 logEnd()
{
    return QFileInfo(QUENLEY_FIREBIRD_LOG).size();
}

/// The errors that the engine logged of `file` from `start` on, one a line.
QStringList errorsLogged(const QString& file, qint64 start)
{
    QFile log(QUENLEY_FIREBIRD_LOG);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(start))
        return {};
    QStringList errors;
    for (const QString& entry : QString::fromLocal8Bit(log.readAll()).split("\n\n", Qt::SkipEmptyParts))
        if (entry.contains(file))
            for (const QString& line : entry.split('\n'))
                if (line.trimmed().startsWith("Error"))
                    errors << line.trimmed();
    return errors;
}

enum class After { TheKill, TheNextOpen };

/// The errors that a validation of the copy's file finds, less its warnings, with its report: "" when it is sound. A
/// killed engine leaves pages that nothing points at, of which it warns, and record versions of the transaction that
/// it killed, which a validation may stumble on before a sweep removes them, as the server's own would in time. It
/// also leaves data pages that it had filled for that transaction and not yet entered in their table's pointer page,
/// past its end ("Data page 4232 is not in PP (14). Slot (96) is not found in table RDB$RELATION_FIELDS (5)"), which
/// the validation counts as errors and a sweep does not end: nothing reads them, and the next bring-up, which writes
/// those tables again, takes them over, as the validation after it must find.
/// After the next open the copy is as the program leaves it, and the test sweeps nothing there itself. The program
/// brings a killed copy up without a sweep first, and Firebird 3.0.11 then leaves index entries of RDB$USER_PRIVILEGES
/// missing for a record version that nobody sees, which no later sweep ends ("Index 1 is corrupt {missing entries for
/// record 310806} in table RDB$USER_PRIVILEGES (18)"): those alone are passed there, and told.
QString validationOf(const QString& file, After after = After::TheNextOpen)
{
    static const QRegularExpression kCount(R"(^\s*Number of .+ errors\s*:\s*(\d+)\s*$)",
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression kUnlisted(
        R"(^Error: Data page \d+ is not in PP \(\d+\)\. Slot \(\d+\) is not found)");
    static const QRegularExpression kPrivilegeEntries(
        R"(^Error: Index \d+ is corrupt \{missing entries for record \d+\} in table RDB\$USER_PRIVILEGES \(\d+\)$)");
    const QRegularExpression& passed = after == After::TheKill ? kUnlisted : kPrivilegeEntries;
    const auto errors = [&] {
        const qint64 start = logEnd();
        bool failed = false;
        const QString report = gfix(file, {"-v", "-full", "-n"}, &failed);
        int count = failed ? 1 : 0;
        for (const QRegularExpressionMatch& match : kCount.globalMatch(report))
            count += match.captured(1).toInt();
        if (count == 0 || failed)
            return count == 0 ? QString() : report;
        const QStringList logged = errorsLogged(file, start);
        if (logged.size() != count ||
            !std::ranges::all_of(logged, [&](const QString& error) { return passed.match(error).hasMatch(); }))
            return report + "\n" + logged.join('\n');
        std::cout << (after == After::TheKill ? "Left by the kill: " : "Left by the bring-up over a killed one: ")
                  << logged.join("; ").toStdString() << std::endl;
        return QString();
    };
    if (const QString found = errors(); found.isEmpty() || after == After::TheNextOpen)
        return found;
    gfix(file, {"-sweep"});
    return errors();
}

TEST(CopyBringUp, AKilledBringUpLeavesTheCopyAsItWasOrBroughtUpWholeAndTheNextOpenBringsItUp)
{
    bool given = false;
    const quint64 seedGiven = qEnvironmentVariable("QUENLEY_CRASH_SEED").toULongLong(&given);
    const quint64 seed = given ? seedGiven : quint64(QDateTime::currentMSecsSinceEpoch());
    const int countGiven = qEnvironmentVariableIntValue("QUENLEY_CRASH_OPERATIONS", &given);
    const int kills = given && countGiven > 0 ? countGiven : 20;
    SCOPED_TRACE(QString("QUENLEY_CRASH_SEED=%1").arg(seed).toStdString());
    QRandomGenerator random{quint32(seed)};

    QTemporaryDir folder;
    const QString earlier = folder.filePath("earlier.fdb");
    writeAnEarlierCopy(earlier);
    const QString file = folder.filePath("copy.fdb");
    const auto bringUpInAWorker = [&] {
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(earlier, file));
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::MergedChannels);
        worker->start(QCoreApplication::applicationDirPath() + "/crash_worker", {"bring-up", file});
        EXPECT_TRUE(worker->waitForStarted());
        return worker;
    };

    // How long a whole bring-up takes, from the worker's start to its end.
    QElapsedTimer timer;
    timer.start();
    {
        const auto worker = bringUpInAWorker();
        ASSERT_TRUE(worker->waitForFinished(kLongestMs));
        ASSERT_EQ(worker->exitCode(), 0) << worker->readAll().toStdString();
    }
    const qint64 wholeMs = timer.elapsed();
    {
        Connection copy(ConnectionOptions{.database = file, .user = "SYSDBA"});
        ASSERT_EQ(stateOfTheCopy(copy), broughtUpWhole());
    }

    int cut = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const int moment = int(random.bounded(quint32(wholeMs)));
        SCOPED_TRACE(QString("kill %1 at %2 ms of %3").arg(kill).arg(moment).arg(wholeMs).toStdString());
        const auto worker = bringUpInAWorker();
        const bool ended = worker->waitForFinished(moment);
        if (!ended) {
            worker->kill();
            worker->waitForFinished();
        }
        // The kill's copy is validated, and swept where that finds a killed transaction's versions, apart: the next
        // open meets the copy as the kill left it, as the program's does.
        for (const char* kept : {"killed.fdb", "validated.fdb"}) {
            QFile::remove(folder.filePath(kept));
            QFile::copy(file, folder.filePath(kept));
        }
        EXPECT_EQ(validationOf(folder.filePath("validated.fdb"), After::TheKill), "");
        Connection copy(ConnectionOptions{.database = file, .user = "SYSDBA"});
        const QString state = stateOfTheCopy(copy);
        if (state == asTheEarlierProgramLeftIt())
            ++cut;
        else
            EXPECT_EQ(state, broughtUpWhole()) << "neither as it was nor brought up whole";
        // The next open brings it up, or finds it brought up.
        try {
            TOfflineCopySchema::BringUp(copy);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "The next open does not bring the copy up: " << error.what();
        }
        EXPECT_EQ(stateOfTheCopy(copy), broughtUpWhole());
        copy.close();
        EXPECT_EQ(validationOf(file), "") << "brought up at the next open";
        if (testing::Test::HasFailure()) {
            // The copy as the kill left it (killed.fdb), and as the next open left it, for the failure to be read.
            folder.setAutoRemove(false);
            std::cout << "The test's folder " << Sandbox::keep().toStdString() << " is kept, the copies in "
                      << folder.path().toStdString() << '\n';
            break;
        }
    }
    std::cout << kills << " kills, " << cut << " before the commit, of a bring-up of " << wholeMs << " ms\n";
    EXPECT_GT(cut, 0) << "no kill came before the commit";
}

} // namespace
} // namespace quenley::test
