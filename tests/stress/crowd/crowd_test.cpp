#include "platform/system/files.h"
#include "stress/worker_support.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "util/procs/compression.h"

#include <QDateTime>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <set>

// Eight logins of the team work in one engagement at once for a minute, each in a program of its own: afterwards
// every write that a program reported as stored is there, unless a later one replaced it, and every write that did
// not happen was told to its user. The seed comes from QUENLEY_CROWD_SEED, or else from the clock.

namespace quenley::test::crowd {
namespace {

constexpr int kSeconds = 60;

struct Write
{
    QString login, kind, target, value;
    qint64 began = 0, ended = 0;
    QString outcome;

    bool done() const { return outcome == "done"; }
};

std::vector<Write> readWrites(const QString& login, const QString& path)
{
    std::vector<Write> writes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return writes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(' ');
        if (words.size() >= 6)
            writes.push_back({login, words[0], words[1], words[2], words[3].toLongLong(), words[4].toLongLong(),
                              words.mid(5).join(' ')});
    }
    return writes;
}

/// The values that may be stored last: those of the writes that no other write certainly followed, that is, began
/// after they had ended. A write that raised an error may have been stored before it did.
std::set<QString> lastValues(const std::vector<const Write*>& writes, const QString& initial)
{
    std::set<QString> values;
    qint64 lastEnd = 0;
    for (const Write* write : writes)
        if (write->done())
            lastEnd = std::max(lastEnd, write->began);
    bool anyDone = false;
    for (const Write* write : writes) {
        if (write->done() && write->ended >= lastEnd) {
            values.insert(write->value);
            anyDone = true;
        } else if (write->outcome.startsWith("error") && write->ended >= lastEnd) {
            values.insert(write->value);
        }
    }
    if (!anyDone)
        values.insert(initial);
    return values;
}

struct Member
{
    QString login;
    QString role;
    TAuditAccessLevel level;
};

class Crowd : public testing::Test
{
protected:
    Crowd()
    {
        std::cout << "Seed " << seed << " (set QUENLEY_CROWD_SEED to repeat it)" << std::endl;
        const qint64 methodID = addSampleMethodology();
        const qint64 checklist = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
        const qint64 root = db.scalar("select first 1 ITEM_ID from IT_CHECKLIST_ITEMS where STEPITEM_ID = :C and "
                                      "PARENT_ID is null order by ITEM_ID",
                                      {{"C", checklist}})
                                .toInt64();
        const auto addQuestion = [&](int number, const QString& name) {
            return insertRow(db, "IT_CHECKLIST_ITEMS",
                             {{"STEPITEM_ID", checklist},
                              {"PARENT_ID", root},
                              {"ITEM_NO", 100 + number},
                              {"ITEM_NAME", name}},
                             "ITEM_ID")
                .toInt64();
        };
        sharedQuestion = addQuestion(0, "Going concern?");
        std::map<QString, qint64> employees;
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        for (const Member& member : team) {
            employees[member.login] = app.addUser(member.login, auditor);
            ownQuestions[member.login] = addQuestion(int(ownQuestions.size()) + 1, "Asked of " + member.login);
        }
        auditID = addBareEngagement(db, methodID,
                                    {{"AUDIT_MANAGER", employees["MANAGER"]}, {"AUDIT_PARTNER", employees["PARTNER"]}});
        const Value rootStep =
            db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        for (const Member& member : team) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employees[member.login]}});
            db.execute(
                "execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, 1, 1)",
                {{"ID", rootStep}, {"A", auditID}, {"E", employees[member.login]}, {"LEVEL", int(member.level)}});
        }
        const Value section =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        const Value paper =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                      "ITEM_NAME) values (:A, :S, -1, 'sitFile', 'B14', 'Shared notes') returning ITEM_ID",
                      {{"A", auditID}, {"S", section}});
        db.execute(
            "insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_ISTEMPLATE, FILE_DATA) "
            "values (:I, :A, 'shared.txt', 'aftCustom', 0, :DATA)",
            {{"I", paper}, {"A", auditID}, {"DATA", CompressStream(contentOf(0, 64 * 1024))}});
        app.stop();
        db.admin().close();
    }

    quint64 chosenSeed()
    {
        bool given = false;
        const quint64 chosen = qEnvironmentVariable("QUENLEY_CROWD_SEED").toULongLong(&given);
        return given ? chosen : quint64(QDateTime::currentMSecsSinceEpoch());
    }

    QString stored(const QString& sql, const Params& params)
    {
        const Value value = check->defaultTransaction().scalar(SqlText::dynamic(sql), params);
        return value.isNull() ? QString("-") : value.toString();
    }

    const quint64 seed = chosenSeed();
    const std::vector<Member> team{{"LEADER", "leader", aalFull},   {"ANNA", "member", aalFull},
                                   {"BORIS", "member", aalFull},    {"CLARA", "member", aalFull},
                                   {"DAVID", "member", aalFull},    {"REVIEWER", "reviewer", aalController},
                                   {"MANAGER", "manager", aalFull}, {"PARTNER", "partner", aalFull}};
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    QTemporaryDir folder;
    qint64 auditID = -1;
    qint64 sharedQuestion = -1;
    std::map<QString, qint64> ownQuestions;
    std::unique_ptr<Connection> check;
};

TEST_F(Crowd, EightLoginsLoseNoWriteAndSeeEveryConflict)
{
    const ConnectionOptions options = db.options();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (size_t i = 0; i < team.size(); ++i) {
        const Member& member = team[i];
        auto& worker = *workers.emplace_back(std::make_unique<QProcess>());
        worker.setProcessChannelMode(QProcess::MergedChannels);
        worker.start(QCoreApplication::applicationDirPath() + "/crowd_worker",
                     {options.host, QString::number(options.port), options.database, member.login,
                      folder.filePath(member.login), QString::number(quint32(seed) + i), QString::number(kSeconds),
                      QString::number(auditID), member.role, QString::number(ownQuestions[member.login]),
                      QString::number(sharedQuestion)});
    }
    for (size_t i = 0; i < workers.size(); ++i) {
        ASSERT_TRUE(workers[i]->waitForFinished((kSeconds + 120) * 1000)) << team[i].login.toStdString();
        EXPECT_EQ(workers[i]->exitCode(), 0)
            << team[i].login.toStdString() << ": " << workers[i]->readAll().toStdString();
    }

    std::vector<Write> writes;
    for (const Member& member : team) {
        const std::vector<Write> own = readWrites(member.login, folder.filePath(member.login));
        writes.insert(writes.end(), own.begin(), own.end());
    }
    std::map<QString, std::vector<const Write*>> byTarget;
    std::map<QString, int> outcomes;
    for (const Write& write : writes) {
        byTarget[write.kind + ' ' + write.target].push_back(&write);
        ++outcomes[write.kind + ' ' + write.outcome.section(' ', 0, 0)];
        if (write.outcome.startsWith("error"))
            ADD_FAILURE() << write.login.toStdString() << " " << write.kind.toStdString() << ": "
                          << write.outcome.toStdString();
    }
    for (const auto& [what, count] : outcomes)
        std::cout << what.toStdString() << ": " << count << std::endl;

    SCOPED_TRACE("seed " + std::to_string(seed));
    check = std::make_unique<Connection>(db.options());
    for (const auto& [key, targetWrites] : byTarget) {
        const QString kind = key.section(' ', 0, 0);
        const QString target = key.section(' ', 1);
        QString now, initial = "-";
        if (kind == "answer") {
            now = stored("select ITEM_VALUE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                         {{"I", target.toLongLong()}, {"A", auditID}});
            if (now == "-1")
                now = "-";
        } else if (kind == "note") {
            now = stored("select ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                         {{"I", target.toLongLong()}, {"A", auditID}});
        } else if (kind == "edit") {
            const Value data = check->defaultTransaction().scalar(
                Sql{"select F.FILE_DATA from AS_IT_FILE_DETAILS F join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = F.ITEM_ID "
                    "and I.AUDIT_ID = F.AUDIT_ID where I.ITEM_SHIF = 'B14' and I.AUDIT_ID = :A"},
                {{"A", auditID}});
            const QByteArray content = DecompressStream(data.toBytes());
            bool ok = false;
            const int version = content.left(10).toInt(&ok);
            now = ok && content == contentOf(version, 64 * 1024) ? QString::number(version) : "damaged";
            initial = "0";
        } else if (kind == "complete" || kind == "signoff") {
            const QString column = kind == "complete"           ? "COMPLETED"
                                   : target.endsWith("manager") ? "CHECKED_BY_MANAGER"
                                                                : "CHECKED_BY_PARTNER";
            now = stored(
                "select coalesce(D." + column +
                    ", 0) from AS_AUDIT_STEP_ITEMS I left join AD_AUDIT_STEP_ITEMS D "
                    "on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID where I.ITEM_SHIF = :CODE and I.AUDIT_ID = :A",
                {{"A", auditID}, {"CODE", target.left(3)}});
            initial = "0";
        } else if (kind == "attach") {
            for (const Write* write : targetWrites) {
                const Value data = check->defaultTransaction().scalar(
                    Sql{"select first 1 FILE_DATA from AD_ATTACHMENT_FILES where FILE_NAME = :NAME"},
                    {{"NAME", write->target}});
                const bool whole =
                    !data.isNull() && DecompressStream(data.toBytes()) == contentOf(write->value.toInt(), 64 * 1024);
                if (write->done())
                    EXPECT_TRUE(whole) << write->target.toStdString() << " was reported stored";
                else
                    EXPECT_TRUE(data.isNull()) << write->target.toStdString() << " was refused, yet stored";
            }
            continue;
        }
        const std::set<QString> possible = lastValues(targetWrites, initial);
        QStringList latest;
        for (auto write = targetWrites.rbegin(); write != targetWrites.rend() && latest.size() < 6; ++write)
            latest << QStringList{(*write)->login, (*write)->value, QString::number((*write)->began),
                                  QString::number((*write)->ended), (*write)->outcome}
                          .join(' ');
        EXPECT_TRUE(possible.contains(now)) << key.toStdString() << " holds " << now.toStdString() << ", but the last "
                                            << "writes were " << testing::PrintToString(possible) << "; the latest "
                                            << "journaled: " << latest.join("; ").toStdString();
    }
    check.reset();
}

} // namespace
} // namespace quenley::test::crowd
