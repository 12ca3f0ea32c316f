#include "rights_sweep_fixture.h"

#include "platform/data/errors.h"

#include <algorithm>
#include <set>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// A key that no row has.
constexpr qint64 kNoSuchKey = 1999999999;

class UnknownKeysOnServer : public RightsSweepOnServer
{
protected:
    /// Each of `procedures` that, called on `connection`, refuses `existing` otherwise than it answers `missing`, the
    /// same but for keys that no row has: "NAME: its answer for <what>, its answer for none".
    QStringList answeredApart(Connection& connection, const std::vector<SweptObject>& procedures,
                              const SweepTarget& existing, const SweepTarget& missing, const QString& what)
    {
        const SweepResult ofExisting = sweep(db.admin(), connection, procedures, existing);
        const SweepResult ofMissing = sweep(db.admin(), connection, procedures, missing);
        QStringList told;
        for (const auto& [key, attempt] : ofExisting)
            if (!attempt.reached() && attempt.outcome != ofMissing.at(key).outcome)
                told << key + ": " + attempt.outcome + " for " + what + ", " + ofMissing.at(key).outcome + " for none";
        return told;
    }

    /// Calls, as `login`, every procedure that takes a key of an engagement's row, once with keys of rows of `audit`
    /// and once with keys that no row has; the engagement named (`named`, by default `audit`) and the partner are the
    /// same in both. Each call whose answers differ, where the first was refused.
    QStringList toldApart(const QString& login, qint64 audit, qint64 named = -1)
    {
        if (named < 0)
            named = audit;
        db.execute("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                   "values (:A, 'Cut-off', 3, 4)",
                   {{"A", audit}});
        db.execute("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", {{"A", audit}});
        // A line's misstatement, an adjustment, a finding with a detail and a sample of the paper B12, which have keys
        // of their own.
        const Params onPaper{{"A", audit}, {"I", paper(audit, "B12")}};
        db.execute("insert into AD_ACCOUNTITEM_ERRORS (ITEM_ID, AUDIT_ID, ERROR_VALUE) values (:I, :A, 100)", onPaper);
        const Value adjustment = db.scalar("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) "
                                           "values (:A, :I, 'Cut-off') returning ADJUSTMENT_ID",
                                           onPaper);
        db.execute(
            "insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_CB_DR) values (:A, :J, "
            "(select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by ACCOUNT_ID), 10)",
            {{"A", audit}, {"J", adjustment}});
        const Value finding =
            db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_TITLE) "
                      "values (:I, :A, 'Late deliveries') returning ASCERTAINMENT_ID",
                      onPaper);
        db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE) values (:F, 'Found')",
                   {{"F", finding}});
        const Value sample = db.scalar("insert into AD_SAMPLES (AUDIT_ID, SAMPLE_NAME, SAMPLE_TYPE, BUILDIN_TABLE) "
                                       "values (:A, :N, 'Random', 'AD_DOC_DIARY') returning SAMPLE_ID",
                                       {{"A", audit}, {"N", QString("Debtors %1 %2").arg(login).arg(named)}});
        // A time record spent on the engagement, and a journal row under the same key that the sample marks: the
        // procedures of both name theirs RECORD_ID.
        Value activity = db.scalar("select first 1 ACTIVITY_ID from TIMESHEET_ACTIVITIES order by ACTIVITY_ID");
        if (activity.isNull())
            activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) "
                                 "values ('FIELD', 'Fieldwork') returning ACTIVITY_ID");
        const Value record = db.scalar(
            "insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID) "
            "values (:E, '2026-03-02', 60, (select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A), :T) "
            "returning RECORD_ID",
            {{"E", employeeOf("OKAFOR")}, {"A", audit}, {"T", activity}});
        db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                   {{"R", record}, {"A", audit}});
        db.execute("insert into AD_DOC_DIARY (DIARY_ID, AUDIT_ID, DOC_NUMBER) values (:R, :A, 'J-1')",
                   {{"R", record}, {"A", audit}});
        db.execute("insert into AD_SAMPLES_RECORDS (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE) "
                   "values (:S, :A, 'AD_DOC_DIARY', :R, 1)",
                   {{"S", sample}, {"A", audit}, {"R", record}});
        // The engagement's plan, its tasks private, so that only the plan shows them to those who read it.
        if (keyOf(audit, "PM_TASK_ID").isNull()) {
            db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", audit}});
            db.execute("update PM_TASKS set TASK_VISIBILITY = 2 where TASK_ID in "
                       "(select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A)",
                       {{"A", audit}});
        }
        if (keyOf(audit, "TICKMARK_ID").isNull())
            db.execute("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'x')",
                       {{"I", paper(audit, "B12")}, {"A", audit}});

        std::set<QString> kept{"AUDIT_ID", "OLD_AUDIT_ID", "ROOT_ID", "AAUDIT_ID", "EMPLOYEE_ID"};
        // Papers and sections keep the keys of the methodology that both engagements were made from: with another
        // engagement named, they are that engagement's own papers.
        if (named != audit)
            kept.insert({"ITEM_ID", "STEPITEM_ID", "STEP_ID", "AITEM_ID", "ASTEP_ID", "REPORT_ID"});
        std::map<QString, Value> keys;
        std::vector<SweptObject> procedures;
        for (const SweptObject& procedure : objects) {
            if (procedure.kind != SweptObject::Procedure)
                continue;
            bool takesKey = false;
            for (const QString& input : procedure.inputs) {
                if (!input.endsWith("_ID") || kept.contains(input))
                    continue;
                if (!keys.contains(input))
                    if (const Value key = keyOf(audit, input); !key.isNull())
                        keys[input] = key;
                takesKey = takesKey || keys.contains(input);
            }
            if (takesKey)
                procedures.push_back(procedure);
        }
        for (const char* key :
             {"RISK_ID", "ACTION_ID", "TICKMARK_ID", "ERROR_ID", "ADJUSTMENT_ID", "SAMPLE_ID", "FILE_ID",
              "ASCERTAINMENT_ID", "DATA_ID", "ENTRY_ID", "RECORD_ID", "PM_TASK_ID", "TASK_ID", "REPORT_ID"})
            EXPECT_TRUE(keys.contains(key) || kept.contains(key)) << key;
        EXPECT_GT(procedures.size(), 100u);

        const SweepTarget common =
            argumentsFor(named, paper(named, "A2").toInt64(), section(named, "A").toInt64(), partner);
        SweepTarget existing = common, missing = common;
        for (const auto& [name, key] : keys) {
            existing.arguments[name] = key;
            missing.arguments[name] = kNoSuchKey;
        }
        Connection connection(db.options(login));
        return answeredApart(connection, procedures, existing, missing, "a key");
    }

    /// A key in `column` of a row of `audit`, in the first table that has one.
    Value keyOf(qint64 audit, const QString& column)
    {
        for (const SweptObject& table : objects) {
            if (table.kind != SweptObject::Table || table.temporary || !table.columns.contains(column) ||
                !table.columns.contains("AUDIT_ID"))
                continue;
            const Value key =
                db.scalar(QString("select first 1 %1 from %2 where AUDIT_ID = :A and %1 is not null order by %1")
                              .arg(column, table.name),
                          {{"A", audit}});
            if (!key.isNull())
                return key;
        }
        // Rows that belong to an engagement through another row: a file through its folder's owner, a finding's
        // detail through the finding.
        const std::map<QString, QString> through{
            {"FILE_ID", "select first 1 F.FILE_ID from AD_ATTACHMENT_FILES F join VIEW_AD_FOLDER_OWNERS O on "
                        "O.FOLDER_ID = F.FOLDER_ID where O.AUDIT_ID = :A order by F.FILE_ID"},
            {"DATA_ID",
             "select first 1 D.DATA_ID from AD_DOCUMENT_ASCERTAINMENTS_DATA D join AD_DOCUMENT_ASCERTAINMENTS "
             "F on F.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID where F.AUDIT_ID = :A order by D.DATA_ID"},
            // A group of the trial balance, whose key its own table names ITEM_ID.
            {"REPORT_ID", "select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A order by ITEM_ID"}};
        if (const auto found = through.find(column); found != through.end())
            return db.scalar(found->second, {{"A", audit}});
        return {};
    }
};

// Nobody off a team learns from the answers of its engagement's procedures which keys it has: a key of one of its rows
// is answered just as a key that no row has. OUTSIDER is on no team and is refused whatever he names; NAIR is on the
// team of Calder Mills and not of Brightwater Foods, and she learns nothing of its keys either by naming her own
// engagement with them. What a login may do with a key, such as copying the engagement, which whoever manages
// engagements may, is no answer of that kind.
TEST_F(UnknownKeysOnServer, AKeyOfAnEngagementOffTheTeamIsAnsweredAsOneThatDoesNotExist)
{
    const struct
    {
        const char* login;
        qint64 audit, named;
    } cases[] = {{"OUTSIDER", engagement, engagement},
                 {"NAIR", other, other},
                 {"NAIR", other, engagement},
                 {"DENIED", engagement, engagement}};
    for (const auto& [login, audit, named] : cases) {
        SCOPED_TRACE(QString("%1 naming %2").arg(login).arg(named).toStdString());
        const QStringList told = toldApart(login, audit, named);
        EXPECT_THAT(told, IsEmpty()) << told.join('\n').toStdString();
    }
}

// Nor does a member denied a paper learn which rows it has from the procedures that change them: MEMBER, denied
// section A, names a misstatement, an adjusting entry, a line of it and a finding of the letter A2, and each is
// answered as a key that no row has, as gone. OKAFOR, who reads A2, is refused them as rows of a completed paper,
// and told of a key that no row has that it is gone.
TEST_F(UnknownKeysOnServer, ARowOfAPaperDeniedToTheMemberIsAnsweredAsOneThatIsGone)
{
    const Params onPaper{{"A", engagement}, {"I", paper(engagement, "A2")}};
    Value error, statementError, adjustment, line, finding;
    writeBeforeReview(engagement, paper(engagement, "A2").toInt64(), [&] {
        error = db.scalar("insert into AD_ACCOUNTITEM_ERRORS (ITEM_ID, AUDIT_ID, ERROR_VALUE) values (:I, :A, 100) "
                          "returning ERROR_ID",
                          onPaper);
        statementError = db.scalar("insert into AD_INCOMESTATEMENT_ERRORS (ITEM_ID, AUDIT_ID, ERROR_VALUE) "
                                   "values (:I, :A, 100) returning ERROR_ID",
                                   onPaper);
        adjustment = db.scalar("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) "
                               "values (:A, :I, 'Cut-off') returning ADJUSTMENT_ID",
                               onPaper);
        line = db.scalar("insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_CB_DR) values "
                         "(:A, :J, (select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by "
                         "ACCOUNT_ID), 10) returning ENTRY_ID",
                         Params(onPaper).set("J", adjustment));
        finding = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_TITLE) "
                            "values (:I, :A, 'Late deliveries') returning ASCERTAINMENT_ID",
                            onPaper);
    });
    const struct
    {
        const char* sql;
        Value key;
    } changes[] = {
        {"execute procedure DELETE_AD_ACCOUNTITEM_ERRORS(:K, :A)", error},
        {"execute procedure DELETE_AD_INCOMESTATEMENT_ERR(:K, :A)", statementError},
        {"execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:K, :A)", line},
        {"execute procedure DELETE_AD_ADJUSTMENTS(:K, :A)", adjustment},
        {"execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:K, :A)", adjustment},
        {"execute procedure UPDATE_AD_ADJUSTMENTS(:K, :A, :I, 0, 0, 'Mine', null, null, 0, null)", adjustment},
        {"execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :K, null, 1, 0, 0, 0, 0, 0, 9)", adjustment},
        {"execute procedure DELETE_AD_DOC_ASCERTAINMENT(:K, :A)", finding},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.sql);
        const Params existing = Params(onPaper).set("K", change.key), missing = Params(onPaper).set("K", kNoSuchKey);
        EXPECT_THAT(runAs("MEMBER", change.sql, existing), HasSubstr("ERRROWGONE"));
        EXPECT_THAT(runAs("MEMBER", change.sql, missing), HasSubstr("ERRROWGONE"));
        EXPECT_THAT(runAs("OKAFOR", change.sql, existing), HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_THAT(runAs("OKAFOR", change.sql, missing), HasSubstr("ERRROWGONE"));
    }
}

// Nor does a member who could change no paper of the engagement, were it there, learn which of its papers and
// sections there are from the answers of what names one: DENIED, denied all of it, and READER, who only reads it, are
// answered alike for a paper or a section that stands and for a key that none has, by every procedure that takes a
// paper's or a section's key and by every view of a paper's rows that takes a new one. A member who may change papers
// of it may be told that one he names is gone (below).
TEST_F(UnknownKeysOnServer, AMemberWhoMayChangeNoPaperLearnsNothingOfWhichPapersThereAre)
{
    const QStringList paperInputs{"ITEM_ID", "STEPITEM_ID", "AITEM_ID"}, sectionInputs{"STEP_ID", "ASTEP_ID"};
    std::vector<SweptObject> procedures, views;
    for (const SweptObject& object : objects) {
        const auto takes = [&](const QStringList& inputs) {
            return std::ranges::any_of(inputs, [&](const QString& input) { return object.inputs.contains(input); });
        };
        if (object.kind == SweptObject::Procedure && (takes(paperInputs) || takes(sectionInputs)))
            procedures.push_back(object);
        if (object.kind == SweptObject::View && object.columns.contains("AUDIT_ID") &&
            object.columns.contains("ITEM_ID"))
            views.push_back(object);
    }
    ASSERT_GT(procedures.size(), 100u);
    ASSERT_GT(views.size(), 20u);
    // A view of a paper's rows that takes a row for the paper named, rolled back: its exception, or "stored".
    const auto storedBy = [&](Connection& connection, const SweptObject& view, const Value& item) {
        Transaction work(connection);
        QString answer = "stored";
        try {
            work.execute(SqlText::dynamic(QString("insert into %1 (AUDIT_ID, ITEM_ID) values (:A, :I)").arg(view.name)),
                         {{"A", engagement}, {"I", item}});
        } catch (const DatabaseError& error) {
            answer = error.kind() == DatabaseError::Kind::NamedException ? error.exceptionName() : QString("failed");
        }
        work.rollback();
        return answer;
    };
    const Value c2 = paper(engagement, "C2"), a = section(engagement, "A");
    for (const bool completed : {false, true}) {
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A",
                       {{"A", engagement}});
        for (const char* login : {"DENIED", "READER"}) {
            SCOPED_TRACE(QString("%1, %2").arg(login, completed ? "completed" : "open").toStdString());
            Connection connection(db.options(login));
            QStringList told;
            for (const bool ofSections : {false, true}) {
                SweepTarget existing = argumentsFor(engagement, c2.toInt64(), a.toInt64(), partner);
                SweepTarget missing = existing;
                for (const QString& input : ofSections ? paperInputs + sectionInputs : paperInputs) {
                    existing.arguments[input] = sectionInputs.contains(input) || ofSections ? a : c2;
                    missing.arguments[input] = kNoSuchKey;
                }
                existing.arguments["IS_ITEM"] = missing.arguments["IS_ITEM"] = ofSections ? 0 : 1;
                told << answeredApart(connection, procedures, existing, missing, ofSections ? "section A" : "C2");
            }
            for (const SweptObject& view : views) {
                const QString ofC2 = storedBy(connection, view, c2), ofNone = storedBy(connection, view, kNoSuchKey);
                if (ofC2 != "stored" && ofC2 != ofNone)
                    told << view.name + " insert: " + ofC2 + " for C2, " + ofNone + " for none";
            }
            EXPECT_THAT(told, IsEmpty()) << told.join('\n').toStdString();
        }
    }
}

// The writes that name a paper or an attached file, each with a key that stands (C2, which READER and DENIED may not
// change, and the letter A2's file, which NAIR may only read), one that no row has and one that a colleague deleted.
// Who could not change it were it there is answered alike for all three: DENIED and READER, OUTSIDER off the team,
// and everybody on a completed engagement. NAIR, who may change papers, is told that the deleted paper and file are
// not there, as the windows' "deleted by another user" and the offline merge's skips rely on.
TEST_F(UnknownKeysOnServer, AWriteNamingAPaperOrAFileIsRefusedAlikeWhateverTheKeyToWhoCouldNotChangeIt)
{
    const Value deletedPaper =
        db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
                  "select AUDIT_ID, STEP_ID, 90, ITEM_TYPE, 'C9', 'Count sheets' from AS_AUDIT_STEP_ITEMS "
                  "where AUDIT_ID = :A and ITEM_ID = :I returning ITEM_ID",
                  {{"A", engagement}, {"I", paper(engagement, "C2")}});
    db.execute("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", deletedPaper}});
    const Value letterFile =
        db.scalar("select first 1 F.FILE_ID from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = "
                  "F.FOLDER_ID where D.AUDIT_ID = :A and D.ITEM_ID = :I order by F.FILE_ID",
                  {{"A", engagement}, {"I", letter}});
    ASSERT_FALSE(letterFile.isNull());
    const Value deletedFile = db.scalar("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) select FOLDER_ID, "
                                        "'old.txt' from AD_ATTACHMENT_FILES where FILE_ID = :F returning FILE_ID",
                                        {{"F", letterFile}});
    db.execute("delete from AD_ATTACHMENT_FILES where FILE_ID = :F", {{"F", deletedFile}});

    const struct
    {
        const char* what;
        const char* statement;
        bool onFile;
    } writes[] = {
        {"a file paper's document",
         "update or insert into VIEW_USER_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) values (:I, :A, 'x') "
         "matching (ITEM_ID, AUDIT_ID)",
         false},
        {"a tickmark", "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'x')", false},
        {"a tickmark on a cell",
         "select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 1, 'v', 'x')", false},
        {"an adjusting entry", "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'x', 0, 0, 0, null)", false},
        {"a note", "insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'x')", false},
        {"a mark of the team's questions", "execute procedure DISCUSS_TEAM_QUESTIONS(:I, :A, 1)", false},
        {"the lock of the paper's document", "execute procedure CORE_LOCK_OBJECT(:PAPER_LOCK)", false},
        {"the lock of an attached file", "execute procedure CORE_LOCK_OBJECT(:FILE_LOCK)", true},
    };
    // The exception that the write raises as `login`, rolled back, or "no error".
    const auto answerOf = [&](const QString& login, const char* statement, const Value& item, const Value& file) {
        Connection connection(db.options(login));
        Transaction work(connection);
        QString answer = "no error";
        try {
            work.execute(SqlText::dynamic(statement),
                         {{"A", engagement},
                          {"I", item},
                          {"ACC", bank},
                          {"PAPER_LOCK", QString("AD_FILE-%d%1-%2").arg(item.toString()).arg(engagement)},
                          {"FILE_LOCK", "AD_ATTACHMENT_FILES-" + file.toString()}});
        } catch (const DatabaseError& error) {
            answer = error.kind() == DatabaseError::Kind::NamedException ? error.exceptionName() : error.message();
        }
        work.rollback();
        return answer.toStdString();
    };
    const Value c2 = paper(engagement, "C2");
    // READER may read every file of Calder Mills: Brightwater's letter, which he may not see, stands for his file.
    const Value othersFile =
        db.scalar("select first 1 F.FILE_ID from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = "
                  "F.FOLDER_ID where D.AUDIT_ID = :A and D.ITEM_ID = :I order by F.FILE_ID",
                  {{"A", other}, {"I", paper(other, "A2")}});
    ASSERT_FALSE(othersFile.isNull());
    const auto expectAlike = [&](const char* login, const Value& file, bool withFiles) {
        SCOPED_TRACE(login);
        for (const auto& write : writes) {
            if (write.onFile && !withFiles)
                continue;
            SCOPED_TRACE(write.what);
            const std::string ofExisting = answerOf(login, write.statement, c2, file);
            EXPECT_THAT(ofExisting, testing::StartsWith("ERR"));
            const std::vector<std::pair<Value, Value>> others =
                write.onFile ? std::vector<std::pair<Value, Value>>{{c2, kNoSuchKey}, {c2, deletedFile}}
                             : std::vector<std::pair<Value, Value>>{{kNoSuchKey, file}, {deletedPaper, file}};
            for (const auto& [item, otherFile] : others)
                EXPECT_EQ(answerOf(login, write.statement, item, otherFile), ofExisting)
                    << "paper " << item.toString().toStdString() << ", file " << otherFile.toString().toStdString();
        }
    };
    expectAlike("DENIED", letterFile, true);
    expectAlike("READER", othersFile, true);
    expectAlike("OUTSIDER", letterFile, true);

    const struct
    {
        const char* what;
        const char* statement;
        const char* answer;
    } told[] = {{"a file paper's document", writes[0].statement, "ERRROWGONE"},
                {"a tickmark", writes[1].statement, "ERRINCORRECTOPERATION"},
                {"an adjusting entry", writes[3].statement, "ERRINCORRECTOPERATION"},
                {"the lock of an attached file", writes[7].statement, "ERRROWGONE"}};
    for (const auto& [what, statement, answer] : told)
        EXPECT_EQ(answerOf("NAIR", statement, deletedPaper, deletedFile), answer) << what;
    EXPECT_EQ(answerOf("NAIR", writes[0].statement, c2, letterFile), "no error");

    // A paper that a colleague adds after the writer's transaction began, which it does not see: a change at the same
    // moment, to try again, only to one who may change papers; the others are refused as for any paper.
    for (const auto& [login, answer] : {std::pair{"NAIR", "ERRCHANGEDBYANOTHERUSER"},
                                        {"READER", "ERRNOPERMISSIONS"},
                                        {"DENIED", "ERRNOPERMISSIONS"}}) {
        SCOPED_TRACE(login);
        Connection connection(db.options(login));
        Transaction work(connection, {.snapshot = true});
        work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
        const Value added =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
                      "select AUDIT_ID, STEP_ID, 91, ITEM_TYPE, :C, 'Added' from AS_AUDIT_STEP_ITEMS "
                      "where AUDIT_ID = :A and ITEM_ID = :I returning ITEM_ID",
                      {{"A", engagement}, {"I", c2}, {"C", QString("C8%1").arg(login)}});
        for (const int write : {0, 1, 3}) {
            std::string told = "no error";
            try {
                work.execute(SqlText::dynamic(writes[write].statement), {{"A", engagement}, {"I", added}});
            } catch (const DatabaseError& error) {
                told = error.exceptionName().toStdString();
            }
            EXPECT_EQ(told, answer) << writes[write].what;
        }
    }

    // Once the engagement is completed, every write into it is refused as such, whatever the paper; a file that is
    // not there names no engagement, and DENIED, who may see none of its files, is told the same of both.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    expectAlike("NAIR", letterFile, false);
    expectAlike("DENIED", letterFile, true);
}

// A statement line's key is the methodology's, the same in every engagement made from it, so the sweep above gives
// the procedures that name a line one of a paper's keys. Here they are named with a line of the engagement, of the
// statement of financial position and then of the income statement, and with a key that no line has: the procedures
// that take a line by its own name or as ITEM_ID where they read the lines or the rows that hang on them.
TEST_F(UnknownKeysOnServer, AStatementLineOfAnEngagementOffTheTeamIsAnsweredAsOneThatDoesNotExist)
{
    const QStringList lineInputs{"ACCOUNTITEM_ID", "ACCOUNTISITEM_ID", "FSITEM_ID"};
    std::set<QString> readingLines;
    {
        Transaction read(db.admin(), Transaction::ReadOnly);
        // The lines' own tables and the tables whose rows name a line.
        const QString onLines = "select trim(D.RDB$DEPENDENT_NAME) from RDB$DEPENDENCIES D "
                                "where D.RDB$DEPENDENT_TYPE = 5 and (D.RDB$DEPENDED_ON_NAME in "
                                "('AS_AUDIT_ACCOUNT_ITEMS', 'AS_AUDIT_ACCOUNT_ISITEMS') or D.RDB$DEPENDED_ON_NAME in "
                                "(select C.RDB$RELATION_NAME from RDB$RELATION_CONSTRAINTS C "
                                "join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                                "join RDB$RELATION_CONSTRAINTS K on K.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                                "where K.RDB$RELATION_NAME in ('AS_AUDIT_ACCOUNT_ITEMS', 'AS_AUDIT_ACCOUNT_ISITEMS')))";
        for (const Query& row : read.query(SqlText::dynamic(onLines)))
            readingLines.insert(row[0].toString());
    }
    std::vector<SweptObject> procedures;
    for (const SweptObject& procedure : objects) {
        if (procedure.kind != SweptObject::Procedure)
            continue;
        const bool namesLine =
            std::ranges::any_of(lineInputs, [&](const QString& input) { return procedure.inputs.contains(input); });
        if (namesLine || (procedure.inputs.contains("ITEM_ID") && readingLines.contains(procedure.name)))
            procedures.push_back(procedure);
    }
    ASSERT_GT(procedures.size(), 10u);

    const struct
    {
        const char* login;
        qint64 named;
    } cases[] = {{"OUTSIDER", engagement}, {"DENIED", engagement}, {"NAIR", other}, {"NEWCOMER", engagement}};
    for (const char* lines : {"AS_AUDIT_ACCOUNT_ITEMS", "AS_AUDIT_ACCOUNT_ISITEMS"})
        for (const auto& [login, named] : cases) {
            SCOPED_TRACE(QString("%1 naming %2 with a line of %3").arg(login).arg(named).arg(lines).toStdString());
            const Value line =
                db.scalar(QString("select first 1 ITEM_ID from %1 where AUDIT_ID = :A order by ITEM_ID").arg(lines),
                          {{"A", named}});
            ASSERT_FALSE(line.isNull());
            SweepTarget existing =
                argumentsFor(named, paper(named, "A2").toInt64(), section(named, "A").toInt64(), partner);
            SweepTarget missing = existing;
            for (const QString& input : lineInputs + QStringList{"ITEM_ID"}) {
                existing.arguments[input] = line;
                missing.arguments[input] = kNoSuchKey;
            }
            Connection connection(db.options(login));
            const QStringList told = answeredApart(connection, procedures, existing, missing, "a line");
            EXPECT_THAT(told, IsEmpty()) << told.join('\n').toStdString();
        }
}

// Nor does one off a team learn which engagements there are from the procedures that name one: an engagement whose
// team he is not on is answered as one that is not there. NEWCOMER, who holds no permission, lists none of them, and
// reaches only what every employee may run.
TEST_F(UnknownKeysOnServer, AnEngagementOffTheTeamIsAnsweredAsOneThatIsNotThere)
{
    std::vector<SweptObject> procedures;
    for (const SweptObject& procedure : objects)
        if (procedure.kind == SweptObject::Procedure && procedure.inputs.contains("AUDIT_ID"))
            procedures.push_back(procedure);
    ASSERT_GT(procedures.size(), 100u);
    const SweepTarget existing =
        argumentsFor(other, paper(other, "A2").toInt64(), section(other, "A").toInt64(), partner);
    SweepTarget missing = existing;
    missing.arguments["AUDIT_ID"] = kNoSuchKey;
    // A lock names its paper and engagement in its key, as every client builds it.
    const auto lockOf = [&](const Value& audit) {
        return QString("AD_FILE-%d%1-%2").arg(paper(other, "A2").toString(), audit.toString());
    };
    SweepTarget existingLock = existing, missingLock = missing;
    existingLock.arguments["OBJECT_ID"] = lockOf(other);
    missingLock.arguments["OBJECT_ID"] = lockOf(kNoSuchKey);
    std::vector<SweptObject> locks;
    for (const SweptObject& procedure : objects)
        if (procedure.kind == SweptObject::Procedure && procedure.inputs == QStringList{"OBJECT_ID"} &&
            procedure.name.contains("LOCK"))
            locks.push_back(procedure);
    ASSERT_FALSE(locks.empty());
    for (const char* login : {"NEWCOMER", "OUTSIDER", "NAIR"}) {
        SCOPED_TRACE(login);
        Connection connection(db.options(login));
        QStringList told;
        for (const auto& [of, notThere, swept] :
             {std::tuple{&existing, &missing, &procedures}, {&existingLock, &missingLock, &locks}})
            told << answeredApart(connection, *swept, *of, *notThere, "Brightwater");
        EXPECT_THAT(told, IsEmpty()) << told.join('\n').toStdString();
    }
}

} // namespace
} // namespace quenley::test
