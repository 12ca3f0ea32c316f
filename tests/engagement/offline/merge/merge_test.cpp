#include "merge_fixture.h"

#include "core/database/raw_sections.h"
#include "engagement/offline/raw/working_papers.h"
#include "engagement/plan/project_plan.h"
#include "engagement/reports/errors/errors_report.h"
#include "engagement/reports/findings/findings_report.h"
#include "engagement/reports/registry/report_items.h"
#include "financials/sampling/samples_pane.h"
#include "financials/statements/report_data_items.h"
#include "financials/trial_balance/trial_balance.h"
#include "platform/data/errors.h"
#include "platform/data/table_file.h"
#include "platform/system/files.h"
#include "support/database/every_column.h"
#include "support/memory_checked.h"
#include "util/databases/offline/offline_data_list.h"

#include "methodology/xml/offline_engagements.h"
#include "util/databases/offline/offline_data_list.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <iostream>
#include <limits>
#include <span>

namespace quenley::test {
namespace {

/// A line of each statement, "Cash" (990780) of the financial position and "Revenue" (990785) of the income, as the
/// engagement's methodology brings them to both sides.
void AddStatementLines(TestDatabase& side, const Params& keys)
{
    for (const char* lines : {"AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                              "values (990780, :A, 1, 'L-1', 'Cash')",
                              "AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                              "values (990785, :A, 1, 'P-1', 'Revenue')"})
        side.execute(QString("insert into ") + lines, keys);
}

using testing::HasSubstr;

using OfflineMerge = OfflineMergeFixture;

// Both sides' work is there: the copy's rows under the server's keys, with their references translated, beside what
// Ben did on the server meanwhile.
TEST_F(OfflineMerge, BringsBackTheCopysWorkUnderTheServersKeysBesideAColleaguesAndLeavesNoReturnBehind)
{
    workOffline();
    Connection ben(db.options("BEN"));
    ben.defaultTransaction().execute(
        Sql{"insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
            "select FOLDER_ID, 'meanwhile.txt', 'x' from VIEW_USER_AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A"},
        {{"I", b11}, {"A", auditID}});
    ben.defaultTransaction().commit();
    prepare();
    EXPECT_TRUE(TAuditDataOfflineReturn::HasReturningData(offline.path()));

    const TOfflineMergeSummary summary = merge();
    // Anna completed B11 offline, but Ben has since attached a file to it: her completion would sign evidence she
    // never saw, so it stays off and the summary says so.
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("as a colleague changed on the server what they sign"));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{}));
    EXPECT_EQ(summary.Engagements[0].ChangedOnServer, (std::map<QString, qint64>{{"Completion and review marks", 1}}));
    // C1's completion, which Anna cleared offline, stays Ben's; B22, completed and cleared again, comes back bare.
    const QString c1Completed =
        db.rows(
              "select cast(COMPLETED_ON as varchar(30)) from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
              {{"I", c1}, {"A", auditID}})
            .join("");
    EXPECT_EQ(serverWork(),
              (QStringList{"B11|before.txt|<null>", "B11|meanwhile.txt|<null>", "B12|b12.txt|<null>",
                           "B21|b21.txt|<null>", "note B11|Counted twice|<null>", "state B11|/|0  ",
                           "state B12|Bank letter missing/N-12|0  ", "state B21|/N-21|0  ", "state B22|/|0  ",
                           "state C1|/|1 BEN " + c1Completed, "tickmark ◊ Seen|B12|count.txt"}));
    EXPECT_EQ(db.rows("select R.RISK_NAME, C.ACTION_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R "
                      "on R.RISK_ID = L.RISK_ID and R.AUDIT_ID = L.AUDIT_ID join AUDIT_CONTROL_ACTIONS C "
                      "on C.ACTION_ID = L.ACTION_ID and C.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A",
                      {{"A", auditID}}),
              QStringList{"Cash theft|Count the till"});
    // The keys the copy drew stay on the copy.
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_REGISTER where RISK_ID >= 900000").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where ACTION_ID >= 900000").toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_TICKMARKS where TICKMARK_ID >= 900000").toInt(), 0);
    EXPECT_EQ(
        db.scalar("select count(*) from AD_ATTACHMENT_FILES where FILE_ID >= 900000 or FOLDER_ID >= 900000").toInt(),
        0);
    EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_STEP_ITEMS where FOLDER_ID >= 900000").toInt(), 0);

    EXPECT_FALSE(QFile::exists(listFile()));
    EXPECT_FALSE(QFile::exists(offline.filePath("return.xml")));
    EXPECT_FALSE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr("Can't find prepared offline data."));
}

TEST_F(OfflineMerge, AReturnOfAnotherDatabaseOrANewerProgramChangesNothingAndOneMergedBeforeIsNotMergedAgain)
{
    workOffline();
    prepare();
    QFile::copy(listFile(), copyFolder.filePath("kept.xml"));
    QFile::copy(offline.filePath("return.xml"), copyFolder.filePath("kept-return.xml"));
    const QStringList before = serverWork();
    const auto withRoot = [&](const QString& name, const QString& value) {
        const xml::Document list = xml::Document::fromFile(copyFolder.filePath("kept.xml"));
        list.root().setAttribute(name, value);
        QFile::remove(listFile());
        list.save(listFile());
    };
    for (const auto& [name, value, message] : {std::tuple{"DatabaseID", "OTHER-DB", "prepared for another database"},
                                               {"FormatVersion", "2", "prepared by a newer version of the program"},
                                               {"ReturnID", "", "incomplete"}}) {
        withRoot(name, value);
        EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr(message)) << name;
        EXPECT_EQ(serverWork(), before) << name;
        EXPECT_TRUE(QFile::exists(listFile())) << name;
    }

    withRoot("DatabaseID", kDatabaseID);
    EXPECT_EQ(merge().Text(), "");
    const QStringList merged = serverWork();
    ASSERT_NE(merged, before);
    QFile::copy(copyFolder.filePath("kept.xml"), listFile());
    QFile::copy(copyFolder.filePath("kept-return.xml"), offline.filePath("return.xml"));
    const TOfflineMergeSummary again = merge();
    EXPECT_THAT(again.Text().toStdString(), HasSubstr("merged on"));
    EXPECT_EQ(serverWork(), merged) << "nothing is added twice";
    EXPECT_FALSE(QFile::exists(listFile()));
}

// The copy goes on after its first return is merged and is prepared again: what it made comes back under the keys the
// first merge gave it, changed where it changed, and nothing of it twice.
TEST_F(OfflineMerge, ASecondReturnOfTheSameCopyUpdatesWhatTheFirstBroughtRatherThanAddingItAgain)
{
    workOffline();
    prepare();
    ASSERT_EQ(merge().Text(), "");
    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Cash theft at the till' where RISK_CODE = 'R-9'");
    copy->execute("execute procedure UPDATE_AD_TICKMARKS(:T, :A, '◊', 'Seen twice')",
                  {{"T", newTickmark}, {"A", auditID}});
    prepare();
    ASSERT_EQ(merge().Text(), "");

    QStringList work = serverWork();
    EXPECT_EQ(work.filter(QRegularExpression("^B1[12]\\|")),
              (QStringList{"B11|before.txt|<null>", "B12|b12.txt|<null>"}));
    EXPECT_EQ(work.filter("tickmark"), QStringList{"tickmark ◊ Seen twice|B12|count.txt"});
    EXPECT_EQ(db.rows("select R.RISK_NAME, (select count(*) from AUDIT_CONTROL_ACTIONS C where C.AUDIT_ID = R.AUDIT_ID "
                      "and C.ACTION_NAME = 'Count the till'), "
                      "(select count(*) from AD_RISK_CONTROL_ACTIONS L where L.AUDIT_ID = R.AUDIT_ID) "
                      "from AUDIT_RISK_REGISTER R where R.AUDIT_ID = :A and R.RISK_CODE = 'R-9'",
                      {{"A", auditID}}),
              QStringList{"Cash theft at the till|1|1"});
}

// Two returns of one copy. The first brings new risks and tickmarks; then Ben deletes one of each on the server, and
// the copy deletes others, changes one more, and makes and deletes a risk under a key that Ben's new risk has on the
// server. The second return deletes what the copy deleted, keeps deleted what Ben deleted, changes the third, leaves
// Ben's new risk alone, and tells what it did not apply.
TEST_F(OfflineMerge, ASecondReturnDeletesWhatTheCopyDeletedAndBringsBackNothingAColleagueDeleted)
{
    const auto addRisk = [&](TestDatabase& on, const QString& code) {
        return on
            .scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, :C, :C, null, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, "
                    "null, null)",
                    {{"A", auditID}, {"C", code}})
            .toInt64();
    };
    const auto onServer = [&](const char* sql, const Params& params) {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        const Value result = work.scalar(Sql{sql}, params);
        work.commit();
        return result;
    };
    workOffline();
    const qint64 keptRisk = addRisk(*copy, "R-KEEP"), copyDeletes = addRisk(*copy, "R-COPY"),
                 benDeletes = addRisk(*copy, "R-BEN");
    const auto addTickmark = [&](const QString& text) {
        return copy
            ->scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', :T)",
                     {{"A", auditID}, {"I", b12}, {"T", text}})
            .toInt64();
    };
    const qint64 copyTickmark = addTickmark("Crossed"), bensTickmark = addTickmark("Ticked");
    prepare();
    ASSERT_EQ(merge().Text(), "");
    const auto serverRisk = [&](const QString& code) {
        return db.scalar("select RISK_ID from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = :C",
                         {{"A", auditID}, {"C", code}});
    };
    ASSERT_FALSE(serverRisk("R-BEN").isNull());

    // Ben, on the server under his own login: one risk and one tickmark gone, and a risk of his own.
    onServer("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)", {{"R", serverRisk("R-BEN")}});
    onServer("execute procedure DELETE_AD_TICKMARKS(:T, :A)",
             {{"A", auditID},
              {"T", db.scalar("select TICKMARK_ID from AD_TICKMARKS where AUDIT_ID = :A and TICKMARK_TEXT = 'Ticked'",
                              {{"A", auditID}})}});
    const Value bensRisk =
        onServer("select NEW_RISK_ID from ADD_AUDIT_RISK_REGISTER(null, :A, 'R-NEW', 'Ben''s', null, 1, 1, 0, 0, 0, 0, "
                 "0, 0, 0, 0, null, null)",
                 {{"A", auditID}});

    // Anna, on the copy.
    copy->execute("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)", {{"R", copyDeletes}});
    copy->execute("execute procedure DELETE_AD_TICKMARKS(:T, :A)", {{"T", copyTickmark}, {"A", auditID}});
    copy->execute("execute procedure DELETE_AUDIT_CONTROL_ACTION((select ACTION_ID from AUDIT_CONTROL_ACTIONS "
                  "where AUDIT_ID = :A and ACTION_NAME = 'Count the till'))",
                  {{"A", auditID}});
    for (const auto& [risk, name] : {std::pair{keptRisk, "Kept and renamed"}, {benDeletes, "Renamed on the copy"}})
        copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = :N where RISK_ID = :R", {{"R", risk}, {"N", name}});
    copy->execute("execute procedure UPDATE_AD_TICKMARKS(:T, :A, '◊', 'Ticked twice')",
                  {{"T", bensTickmark}, {"A", auditID}});
    // Made and deleted again since the first return, under the key that Ben's risk has on the server.
    copy->execute("insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, "
                  "RISK_IMPACT, IS_SIGNIFICANT) values (:R, :A, 'R-TMP', 'Passing', 1, 1, 0)",
                  {{"R", bensRisk}, {"A", auditID}});
    copy->execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", bensRisk}});
    prepare();
    const TOfflineMergeSummary summary = merge();

    EXPECT_EQ(db.rows("select RISK_CODE, RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A order by 1",
                      {{"A", auditID}}),
              (QStringList{"R-9|Cash theft", "R-KEEP|Kept and renamed", "R-NEW|Ben's"}));
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 0);
    EXPECT_EQ(serverWork().filter("tickmark"), QStringList{"tickmark ◊ Seen|B12|count.txt"})
        << "neither Ben's deletion nor Anna's comes back";
    ASSERT_EQ(summary.Engagements.size(), 1u);
    const auto& notApplied = summary.Engagements[0].NotApplied;
    EXPECT_EQ(notApplied.count("Risk register") ? notApplied.at("Risk register") : 0, 1)
        << summary.Text().toStdString();
    EXPECT_EQ(notApplied.count("Tickmarks") ? notApplied.at("Tickmarks") : 0, 1) << summary.Text().toStdString();
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("not applied"));
}

// Ben, who may only read the engagement now, tries to steer Anna's next return onto a risk of his: he opens a merge of
// her package under a return of his own naming, pairs her copy's key of a risk with his risk's, and finishes it; Anna,
// in a merge of her own package, tries the same. Ben is refused at the start, in the program too, neither pair is
// kept, and her next return changes her own risk.
TEST_F(OfflineMerge, OnlyThePackagesMemberOpensItsMergeAndNoReturnPointsTheCopysRowsAtAnothersRow)
{
    workOffline();
    prepare();
    ASSERT_EQ(merge().Text(), "");
    const Value annasRisk = copy->scalar("select RISK_ID from AUDIT_RISK_REGISTER where RISK_CODE = 'R-9'");
    Value bensRisk;
    {
        Connection ben(db.options("BEN"));
        bensRisk = ben.defaultTransaction().scalar(
            Sql{"select NEW_RISK_ID from ADD_AUDIT_RISK_REGISTER(null, :A, 'R-BEN', 'Ben''s own', null, 1, 1, 0, 0, 0, "
                "0, 0, 0, 0, 0, null, null)"},
            {{"A", auditID}});
        ben.defaultTransaction().commit();
    }
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "2, 1, 1)",
               {{"A", auditID}, {"E", ben}});
    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Cash theft at the till' where RISK_CODE = 'R-9'");
    prepare();

    const auto succeeds = [](const std::function<void()>& statement) {
        try {
            statement();
            return true;
        } catch (const Error&) {
            return false;
        }
    };
    for (const char* login : {"BEN", "ANNA"}) {
        Connection forger(db.options(login));
        Transaction forged(forger);
        forged.start();
        const Params opening{{"A", auditID}, {"R", QString("forged by %1").arg(login)}, {"P", kPackage}};
        const bool opened =
            succeeds([&] { forged.row(Sql{"select MAY_CHANGE from OFFLINE_MERGE_START(:A, :R, :P)"}, opening); });
        EXPECT_EQ(opened, QString(login) == "ANNA") << login;
        EXPECT_FALSE(succeeds([&] {
            forged.scalar(Sql{"select NEW_ID from ADD_GTT_ID_PAIR(:O, :N, 'AUDIT_RISK_REGISTER')"},
                          {{"O", annasRisk}, {"N", bensRisk}});
        })) << login;
        // In a merge the server hands out a key for a copy's row, but only the one it drew for it; outside one, none.
        std::optional<Record> drawn;
        EXPECT_EQ(succeeds([&] {
                      drawn =
                          forged.row(Sql{"select NEW_ID, KNOWN from OFFLINE_MERGE_NEW_KEY(:O, 'AUDIT_RISK_REGISTER')"},
                                     {{"O", annasRisk}});
                  }),
                  opened)
            << login;
        EXPECT_TRUE(opened ? drawn && (*drawn)["NEW_ID"] != bensRisk : !drawn) << login;
        forged.execute(Sql{"execute procedure OFFLINE_MERGE_FINISH(:A, :R)"}, opening);
        forged.commit();
    }
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_ID_PAIRS where NEW_ID = :R "
                        "and OBJECT = 'AUDIT_RISK_REGISTER'",
                        {{"R", bensRisk}})
                  .toInt(),
              0);

    services.restart("BEN");
    EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr("Only the member who took the package offline"));
    EXPECT_TRUE(QFile::exists(listFile()));
    services.restart("ANNA");
    EXPECT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows("select RISK_CODE, RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A order by 1",
                      {{"A", auditID}}),
              (QStringList{"R-9|Cash theft at the till", "R-BEN|Ben's own"}));
}

// While Anna's merge stands open on her connection, Ben, who may only read the engagement, and Cara, who is denied it,
// call each helper that the merge's code calls, with the arguments that her merge passes: each is refused, draws no
// key from the generator, records no row, and Anna's merge then finishes with all of her work.
TEST_F(OfflineMerge, TheMergesHelpersRefuseEveryTransactionButTheOneThatMergesAndLeaveItWhole)
{
    const qint64 cara = services.addUser("CARA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", cara}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    for (const auto& [employee, level] : {std::pair{ben, 2}, {cara, 1}})
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, :L, 1, 1)",
                   {{"S", root}, {"A", auditID}, {"E", employee}, {"L", level}});
    workOffline();
    prepare();
    const Value annasRisk = copy->scalar("select RISK_ID from AUDIT_RISK_REGISTER where RISK_CODE = 'R-9'");
    const Value checklistLine =
        db.scalar("select first 1 ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A", {{"A", auditID}});
    const auto generatorOf = [&](const char* table) {
        const QString name =
            db.scalar("select GENERATOR_NAME from CORE_TABLE_GENERATORS where TABLE_NAME = :T", {{"T", table}})
                .toString();
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(name)).toInt64();
    };
    const auto returnedRows = [&] {
        return db.rows("select OBJECT || ' ' || ROW_KEY from CORE_OFFLINE_RETURNED_ROWS");
    };
    const QStringList calls{"select NEW_ID from OFFLINE_MERGE_NEW_KEY(:RISK, 'AUDIT_RISK_REGISTER')",
                            "select BROUGHT from OFFLINE_MERGE_BROUGHT_BEFORE(:A, 'AD_TICKMARKS_ITEMS', :ROW_KEY)",
                            "execute procedure OFFLINE_MERGE_BROUGHT(:A, 'AD_TICKMARKS_ITEMS', :ROW_KEY)",
                            "execute procedure OFFLINE_MERGE_NOT_APPLIED('AD_TICKMARKS')",
                            "execute procedure OFFLINE_MAP_ELEMENT_FOLDER('sitChecklist', :LINE, :A, 900123)"};
    bool merging = false;
    const TRawFileFamily::TStep intrude = [&](IAuditDataMethod&, Transaction&, const QString&) {
        merging = true;
        const qint64 risks = generatorOf("AUDIT_RISK_REGISTER");
        const QStringList rows = returnedRows();
        const Params arguments{{"RISK", annasRisk}, {"A", auditID}, {"ROW_KEY", "1|2"}, {"LINE", checklistLine}};
        for (const char* login : {"BEN", "CARA"}) {
            Connection intruder(db.options(login));
            Transaction work(intruder);
            work.start();
            for (const QString& call : calls) {
                QString outcome = "ran";
                try {
                    runStatement(work, call, arguments);
                } catch (const DatabaseError& error) {
                    outcome = error.exceptionName();
                }
                EXPECT_EQ(outcome, "ERRNOPERMISSIONS") << login << ": " << call.toStdString();
            }
            EXPECT_TRUE(
                work.scalar(Sql{"select rdb$get_context('USER_TRANSACTION', 'SKIPPED') from RDB$DATABASE"}).isNull())
                << login;
            work.commit();
        }
        EXPECT_EQ(generatorOf("AUDIT_RISK_REGISTER"), risks);
        EXPECT_EQ(returnedRows(), rows);
    };
    RegisterRawFileFamily({.Name = "Intruders", .ReturnOrder = 100000, .ImportNew = intrude});
    // The families are the process's: the intruder, which reads this test's fixture, goes with the test.
    const auto forget = qScopeGuard([] {
        RegisterRawFileFamily(
            {.Name = "Intruders", .ImportNew = [](IAuditDataMethod&, Transaction&, const QString&) {}});
    });

    EXPECT_EQ(merge().Text(), "");
    EXPECT_TRUE(merging);
    EXPECT_EQ(db.rows("select R.RISK_NAME, C.ACTION_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R "
                      "on R.RISK_ID = L.RISK_ID and R.AUDIT_ID = L.AUDIT_ID join AUDIT_CONTROL_ACTIONS C "
                      "on C.ACTION_ID = L.ACTION_ID and C.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A",
                      {{"A", auditID}}),
              QStringList{"Cash theft|Count the till"});
    EXPECT_THAT(serverWork(), testing::Contains("tickmark ◊ Seen|B12|count.txt"));
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_RETURNS where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_RETURNED_ROWS where ROW_KEY = '1|2'").toInt(), 0);
    EXPECT_FALSE(QFile::exists(listFile()));
}

// Links have no key of their own, and a copy returns those it made at every preparation. After Anna's first return Ben
// deletes on the server the link of her risk to her control activity and that of her tickmark on B12 to B21; her
// second return, which links the risk to a new activity and the tickmark to B22 besides, leaves his deletions standing,
// says so, and adds the new links.
TEST_F(OfflineMerge, ASecondReturnMakesNoLinkAgainThatAColleagueDeletedAndAddsTheNewOnes)
{
    workOffline();
    const Params a{{"A", auditID}};
    const Value footed =
        copy->scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Footed')",
                     {{"A", auditID}, {"I", b12}});
    const auto link = [&](const Value& tickmark, qint64 item) {
        copy->execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                      {{"T", tickmark}, {"A", auditID}, {"I", item}});
    };
    link(footed, b21);
    prepare();
    ASSERT_EQ(merge().Text(), "");
    const auto links = [&] {
        return db.rows("select R.RISK_CODE, C.ACTION_NAME from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R "
                       "on R.RISK_ID = L.RISK_ID and R.AUDIT_ID = L.AUDIT_ID join AUDIT_CONTROL_ACTIONS C "
                       "on C.ACTION_ID = L.ACTION_ID and C.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A "
                       "union all select T.TICKMARK_TEXT, I.ITEM_SHIF from AD_TICKMARKS_ITEMS L join AD_TICKMARKS T "
                       "on T.TICKMARK_ID = L.TICKMARK_ID and T.AUDIT_ID = L.AUDIT_ID join AS_AUDIT_STEP_ITEMS I "
                       "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A order by 1, 2",
                       {{"A", auditID}});
    };
    ASSERT_EQ(links(), (QStringList{"Footed|B21", "R-9|Count the till", "Seen|B12"}));
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        work.execute(
            Sql{"execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)"},
            {{"A", auditID},
             {"R", db.scalar("select RISK_ID from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = 'R-9'", a)},
             {"C", db.scalar("select ACTION_ID from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A", a)}});
        work.execute(Sql{"delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where AUDIT_ID = :A and ITEM_ID = :I"},
                     {{"A", auditID}, {"I", b21}});
        work.commit();
    }
    ASSERT_EQ(links(), QStringList{"Seen|B12"});

    const Value risk = copy->scalar("select RISK_ID from AUDIT_RISK_REGISTER where RISK_CODE = 'R-9'");
    const Value control =
        copy->scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Lock the till')", {{"A", auditID}});
    copy->execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                  {{"R", risk}, {"C", control}, {"A", auditID}});
    link(footed, itemID("B22"));
    prepare();
    const TOfflineMergeSummary summary = merge();

    EXPECT_EQ(links(), (QStringList{"Footed|B22", "R-9|Lock the till", "Seen|B12"}));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    const auto& notApplied = summary.Engagements[0].NotApplied;
    EXPECT_EQ(notApplied.count("Control activities") ? notApplied.at("Control activities") : 0, 1)
        << summary.Text().toStdString();
    EXPECT_EQ(notApplied.count("Links of tickmarks") ? notApplied.at("Links of tickmarks") : 0, 1)
        << summary.Text().toStdString();
}

// On her copy Anna links Ben's tickmark of B11 to B12 and C1, while a colleague deletes C1 on the server: the link to
// C1 has no paper to go to and is counted as not applied. Then Ben deletes his tickmark, and Anna links it to B21 as
// well: her next return has no tickmark for any of her links, and says so for each.
TEST_F(OfflineMerge, ALinkOfATickmarkOrToAPaperThatAColleagueDeletedMeanwhileIsCountedAsNotApplied)
{
    const auto link = [&](qint64 item) {
        copy->execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                      {{"T", oldTickmark}, {"A", auditID}, {"I", item}});
    };
    const auto notApplied = [](const TOfflineMergeSummary& summary) {
        EXPECT_EQ(summary.Engagements.size(), 1u);
        const auto& counted = summary.Engagements.at(0).NotApplied;
        return counted.count("Links of tickmarks") ? counted.at("Links of tickmarks") : 0;
    };
    const auto linkedTo = [&] {
        return db.rows(
            "select I.ITEM_SHIF from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID "
            "and I.AUDIT_ID = L.AUDIT_ID where L.TICKMARK_ID = :T and L.AUDIT_ID = :A order by 1",
            {{"T", oldTickmark}, {"A", auditID}});
    };
    link(b12);
    link(c1);
    db.execute("delete from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", {{"I", c1}, {"A", auditID}});
    prepare();
    EXPECT_EQ(notApplied(merge()), 1);
    EXPECT_EQ(linkedTo(), QStringList{"B12"});

    {
        Connection ben(db.options("BEN"));
        ben.defaultTransaction().execute(Sql{"execute procedure DELETE_AD_TICKMARKS(:T, :A)"},
                                         {{"T", oldTickmark}, {"A", auditID}});
        ben.defaultTransaction().commit();
    }
    link(b21);
    prepare();
    EXPECT_EQ(notApplied(merge()), 3);
    EXPECT_TRUE(linkedTo().isEmpty());
}

// A link of a tickmark that the copy made and deleted again between two returns never reached the server, which may
// meanwhile hold Ben's link of the same tickmark and paper, or one of his tickmark under the key that the copy drew:
// the return touches nothing for it. One that an earlier return brought goes where the copy deleted it.
TEST_F(OfflineMerge, ATickmarksLinkMadeAndDeletedOfflineBetweenTwoReturnsLeavesTheServersLinkAlone)
{
    const auto link = [&](TestDatabase& in, const Value& tickmark, qint64 item) {
        in.execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                   {{"T", tickmark}, {"A", auditID}, {"I", item}});
    };
    const auto unlink = [&](const Value& tickmark, qint64 item) {
        copy->execute("delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A "
                      "and ITEM_ID = :I",
                      {{"T", tickmark}, {"A", auditID}, {"I", item}});
    };
    const auto bens = [&](const char* sql, const Params& params) {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        const Value result = work.scalar(SqlText::dynamic(sql), params);
        work.commit();
        return result;
    };
    // Ben's tickmark on the server under the key that the copy draws next, on B12 and linked to B21.
    db.execute("alter sequence GEN_AD_TICKMARKS_ID restart with 900000");
    const Value his = bens("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Ben''s')",
                           {{"I", b12}, {"A", auditID}});
    bens("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
         {{"T", his}, {"A", auditID}, {"I", b21}});

    // Offline: a tickmark made on B12, linked to B21 and deleted again; the old tickmark linked to B21 and unlinked
    // again, and linked to B12, which the first return brings.
    const Value passing =
        copy->scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Passing')",
                     {{"I", b12}, {"A", auditID}});
    ASSERT_EQ(passing, his);
    link(*copy, passing, b21);
    copy->execute("execute procedure DELETE_AD_TICKMARKS(:T, :A)", {{"T", passing}, {"A", auditID}});
    link(*copy, oldTickmark, b21);
    unlink(oldTickmark, b21);
    link(*copy, oldTickmark, b12);
    // Meanwhile Ben links the old tickmark to B21 on the server.
    bens("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
         {{"T", oldTickmark}, {"A", auditID}, {"I", b21}});

    const auto links = [&] {
        return db.rows("select T.TICKMARK_TEXT, I.ITEM_SHIF from AD_TICKMARKS_ITEMS L join AD_TICKMARKS T "
                       "on T.TICKMARK_ID = L.TICKMARK_ID and T.AUDIT_ID = L.AUDIT_ID join AS_AUDIT_STEP_ITEMS I "
                       "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A order by 1, 2",
                       {{"A", auditID}});
    };
    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(links(), (QStringList{"Ben's|B21", "Old|B12", "Old|B21"}));

    // The link that the first return brought, removed offline, goes with the second; Ben's stay.
    unlink(oldTickmark, b12);
    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(links(), (QStringList{"Ben's|B21", "Old|B21"}));
}

// Anna links the old tickmark to B21 and B22 on her copy while Ben links it to B21 on the server. Her first return
// finds his link there and makes the one to B22. When she removes both offline, her second return takes away the link
// it made and leaves Ben's, which it never made, telling it as not applied.
TEST_F(OfflineMerge, ATickmarksLinkThatTheCopyMadeAndRemovedAgainLeavesAColleaguesLinkOfTheSamePaper)
{
    const auto copyLink = [&](const char* sql, qint64 item) {
        copy->execute(sql, {{"T", oldTickmark}, {"A", auditID}, {"I", item}});
    };
    for (const qint64 item : {b21, itemID("B22")})
        copyLink("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                 item);
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        work.execute(
            Sql{"insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)"},
            {{"T", oldTickmark}, {"A", auditID}, {"I", b21}});
        work.commit();
    }
    const auto links = [&] {
        return db.rows("select I.ITEM_SHIF, L.CREATEDBY from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I "
                       "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A "
                       "and L.TICKMARK_ID = :T order by 1",
                       {{"A", auditID}, {"T", oldTickmark}});
    };
    prepare();
    ASSERT_EQ(merge().Text(), "");
    ASSERT_EQ(links(), (QStringList{"B21|BEN", "B22|ANNA"}));

    for (const qint64 item : {b21, itemID("B22")})
        copyLink("delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :I",
                 item);
    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(links(), QStringList{"B21|BEN"});
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Links of tickmarks", 1}}));
}

// The engagement was locked on the server while the laptop was away. The copy is told so at the logon, until it is
// unlocked and a return is taken again.
TEST_F(OfflineMerge, ACompletedEngagementTakesNothingAndTheSummarySaysWhat)
{
    workOffline();
    prepare();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    const QStringList before = serverWork();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(serverWork(), before);
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_TRUE(summary.Engagements[0].Locked);
    EXPECT_GE(summary.Engagements[0].NotApplied.at("Working papers"), 10);
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("takes no changes any more"));
    EXPECT_FALSE(QFile::exists(listFile()));
    const QString copyFolder = offline.filePath(QString::number(kPackage));
    const auto completed = [&] {
        const std::optional<TOfflineCopyReturns> returns = OfflineCopyReturns(copyFolder);
        return returns ? QString(returns->Completed ? "completed" : "returned") : QString("never returned");
    };
    EXPECT_EQ(completed(), "completed");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", auditID}});
    prepare();
    ASSERT_FALSE(merge().Engagements.at(0).Locked);
    EXPECT_EQ(completed(), "returned");
}

// Anna may not change B.1's papers any more: what she returns of them is skipped and told, the rest merged; and a
// forged return that writes them through the merge's own views and procedures stores nothing.
TEST_F(OfflineMerge, PapersThatTheMemberMayNotChangeAreSkippedCountedAndRefusedToAForgedReturn)
{
    workOffline();
    prepare();
    const Value cash = sectionID("B.1");
    for (const int level : {2, 1}) {
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, :L, 1, 1)",
                   {{"S", cash}, {"A", auditID}, {"E", anna}, {"L", level}});
        Connection forger(db.options("ANNA"));
        Transaction forged(forger);
        forged.start();
        const Params p{{"I", b11}, {"A", auditID}};
        forged.execute(
            Sql{"insert into VIEW_USER_AD_DOC_NOTES_S (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'X')"}, p);
        forged.execute(
            Sql{"insert into VIEW_USER_AD_AUDIT_ITEM_MARKS_S (ITEM_ID, AUDIT_ID, CHECKED) values (:I, :A, 1)"}, p);
        forged.execute(
            Sql{"insert into VIEW_USER_AD_AUDIT_STEP_ITEMS_S (ITEM_ID, AUDIT_ID, COMMENT) values (:I, :A, 'X')"}, p);
        EXPECT_TRUE(
            forged.column(Sql{"select NEW_FILE_ID from OFFLINE_MERGE_FILE(:A, :I, null, 1, 'x', null, 'x', 0, 0)"}, p)
                .empty());
        EXPECT_TRUE(
            forged.column(Sql{"select NEW_TICKMARK_ID from OFFLINE_MERGE_NEW_TICKMARK(1, :A, :I, '✓', 'x', null)"}, p)
                .empty());
        forged.execute(Sql{"execute procedure OFFLINE_MERGE_TICKMARK(:T, :A, null, null, 1)"},
                       {{"T", oldTickmark}, {"A", auditID}});
        forged.commit();
    }
    const QStringList before = serverWork();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    const auto& notApplied = summary.Engagements[0].NotApplied;
    EXPECT_EQ(notApplied.at("Texts of working papers"), 1);
    EXPECT_EQ(notApplied.at("Completion and review marks"), 1);
    EXPECT_GE(notApplied.at("Attached files"), 2);
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("not applied"));
    // Of B.1 nothing changed; B21 and B22 of B.2 took their file and state row.
    QStringList expected = before;
    expected << "B21|b21.txt|<null>"
             << "state B22|/|0  ";
    expected.sort();
    QStringList after = serverWork();
    after.sort();
    EXPECT_EQ(after, expected);
}

// While Anna was away, Ben checked B11, on which she had worked: its note, its new tickmark, the removal of Ben's
// tickmark, its file and its completion are not applied and told, and the rest of her work is merged. The merge runs
// in her name, and each row meets the paper's marks as they stand.
TEST_F(OfflineMerge, APaperCheckedMeanwhileTakesNothingOfTheReturnAndTheRestIsMerged)
{
    workOffline();
    prepare();
    const Params checked{{"I", b11}, {"A", auditID}, {"E", ben}};
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               checked);
    const auto ofB11 = [](const QStringList& rows) {
        QStringList kept;
        for (const QString& row : rows)
            if (row.startsWith("B11|") || row.startsWith("note B11") || row.startsWith("state B11") ||
                row.startsWith("tickmark"))
                kept << row;
        return kept;
    };
    const QStringList before = serverWork();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_FALSE(summary.Engagements[0].Locked);
    const QStringList after = serverWork();
    EXPECT_EQ(ofB11(after), ofB11(before)) << "a checked paper took what was returned of it";
    EXPECT_THAT(after, testing::Contains("B21|b21.txt|<null>")) << "the rest of the return was left out";
    const auto& notApplied = summary.Engagements[0].NotApplied;
    EXPECT_GE(notApplied.count("Texts of working papers") ? notApplied.at("Texts of working papers") : 0, 1);
    EXPECT_GE(notApplied.count("Tickmarks") ? notApplied.at("Tickmarks") : 0, 1);
}

// On her copy Anna only completes B21 and B11 and writes a comment on C1, which Ben had completed. Meanwhile Ben
// gives B21 a comment and a new number, C1 and B11 a number on the server, and checks B11. The return writes back
// only what the copy changed: Ben's comment and numbers stay beside Anna's comment, and B11's state row, of which the
// copy changed only a mark, is no content that the checked paper refused.
TEST_F(OfflineMerge, AStateRowComesBackWithOnlyTheColumnsThatTheCopyChanged)
{
    const auto on = [&](qint64 item) { return Params{{"A", auditID}, {"I", item}}; };
    for (const qint64 paper : {b21, b11})
        copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 1, COMPLETED_ON = '2026-12-01 10:00' "
                      "where ITEM_ID = :I and AUDIT_ID = :A",
                      on(paper));
    copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Annas' where ITEM_ID = :I and AUDIT_ID = :A",
                  on(c1));
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        work.execute(Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Bens', DOCUMENT_NUMBER = 'N-99' "
                         "where ITEM_ID = :I and AUDIT_ID = :A"},
                     on(b21));
        work.execute(Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N-7' "
                         "where ITEM_ID = :I and AUDIT_ID = :A"},
                     on(c1));
        work.execute(Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N-11' "
                         "where ITEM_ID = :I and AUDIT_ID = :A"},
                     on(b11));
        work.commit();
    }
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", b11}, {"A", auditID}, {"E", ben}});
    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(db.rows("select I.ITEM_SHIF, D.COMMENT, D.DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS D "
                      "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                      "where D.AUDIT_ID = :A and D.ITEM_ID in (:B11, :B21, :C1) order by 1",
                      {{"A", auditID}, {"B11", b11}, {"B21", b21}, {"C1", c1}}),
              (QStringList{"B11|<null>|N-11", "B21|Bens|N-99", "C1|Annas|N-7"}));
    const auto& notApplied = summary.Engagements[0].NotApplied;
    const auto contents = notApplied.find("Comments and numbers of working papers");
    EXPECT_EQ(contents == notApplied.end() ? 0 : contents->second, 0);
}

// On her copy Anna writes a comment and a new number on B11, which Ben checks on the server meanwhile. A checked paper
// takes no new number, but its comment stays open to whoever has full access to it: her comment is applied, and only
// the number is counted as not applied.
TEST_F(OfflineMerge, OfAStateRowTheCommentGoesOnAPaperCheckedMeanwhileAndTheNumberIsLeftOut)
{
    const Params on{{"A", auditID}, {"I", b11}};
    db.execute("update AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N-11' where ITEM_ID = :I and AUDIT_ID = :A", on);
    copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Annas', DOCUMENT_NUMBER = 'N-12' "
                  "where ITEM_ID = :I and AUDIT_ID = :A",
                  on);
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               Params{on}.set("E", ben));
    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(db.rows("select COMMENT, DOCUMENT_NUMBER, CHECKED from AD_AUDIT_STEP_ITEMS "
                      "where ITEM_ID = :I and AUDIT_ID = :A",
                      on),
              QStringList{"Annas|N-11|1"});
    EXPECT_EQ(summary.Engagements[0].NotApplied,
              (std::map<QString, qint64>{{"Comments and numbers of working papers", 1}}))
        << summary.Text().toStdString();
}

// Anna reviews three papers on her copy that Ben had completed before she took them. Meanwhile Ben takes back his
// completion of C1 and writes a note on B21 on the server: her marks would sign work she never saw, so they stay off
// those two, and the summary says so; B12, untouched on the server, is checked in her name as before.
TEST_F(OfflineMerge, AReviewMarkFromTheCopyStaysOffAPaperReopenedOrChangedOnTheServerMeanwhile)
{
    setAnnasEngagementAccess(4);
    completedByBenOnBothSides({b12, b21});
    // The package is taken now, with the three papers completed on both sides.
    takePackageNow();
    for (const qint64 paper : {c1, b12, b21})
        copy->execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = '2026-12-02 09:00', CHECKED_BY = :E "
                      "where ITEM_ID = :I and AUDIT_ID = :A",
                      {{"I", paper}, {"A", auditID}, {"E", anna}});
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        work.execute(Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where ITEM_ID = :I and AUDIT_ID = :A"},
                     {{"I", c1}, {"A", auditID}});
        work.execute(Sql{"insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'Recounted')"},
                     {{"I", b21}, {"A", auditID}});
        work.commit();
    }
    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(
        db.rows("select I.ITEM_SHIF, coalesce(D.COMPLETED, 0), coalesce(D.CHECKED, 0), E.EMPLOYEE_FIRSTNAME "
                "from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID "
                "and I.AUDIT_ID = D.AUDIT_ID left join EMPLOYEE E on E.EMPLOYEE_ID = D.CHECKED_BY "
                "where D.AUDIT_ID = :A and D.ITEM_ID in (:C, :B12, :B21) order by 1",
                {{"A", auditID}, {"C", c1}, {"B12", b12}, {"B21", b21}}),
        (QStringList{
            "B12|1|1|" +
                db.scalar("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_ID = :E", {{"E", anna}}).toString(),
            "B21|1|0|<null>", "C1|0|0|<null>"}));
    const auto& changed = summary.Engagements[0].ChangedOnServer;
    EXPECT_GE(changed.count("Completion and review marks") ? changed.at("Completion and review marks") : 0, 2);
}

// Anna checks on her copy the papers that Ben had completed before she took them. Meanwhile Ben changes on the server,
// through his own views, what each of seven papers holds in a way that stamps neither its state row, its texts nor its
// files: he deletes a file of A2, a tickmark of B11 and a file of C1's question, answers A1's question, raises a
// finding in A11, puts a tickmark on B12 and rewrites his tickmark on B21. Her marks would sign what she never saw, so
// they stay off all seven, and the summary says why; B22, untouched, is checked in her name.
TEST_F(OfflineMerge, AReviewMarkFromTheCopyStaysOffAPaperThatLostOrGainedEvidenceOnTheServerMeanwhile)
{
    setAnnasEngagementAccess(4);
    const std::map<QString, qint64> papers{
        {"A1", itemID("A1")}, {"A2", itemID("A2")}, {"A11", itemID("A11")}, {"B11", b11},
        {"B12", b12},         {"B21", b21},         {"B22", itemID("B22")}, {"C1", c1}};
    // A question on each checklist, as the engagement's copy of its methodology has it on both sides.
    constexpr qint64 kOnA1 = 990401, kOnC1 = 990402;
    for (TestDatabase* side : {&db, copy.get()})
        for (const auto& [question, paper] : {std::pair{kOnA1, papers.at("A1")}, {kOnC1, c1}})
            side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                          "values (:Q, :A, :P, 0, 'Counted?')",
                          {{"Q", question}, {"A", auditID}, {"P", paper}});
    Connection ben(db.options("BEN"));
    Transaction work(ben);
    // Each of Ben's changes is committed at once, as his windows commit it.
    const auto asBen = [&](const QString& sql, const Params& params) {
        work.start();
        const Value result = sql.startsWith("select") || sql.contains("returning")
                                 ? work.scalar(SqlText::dynamic(sql), params)
                                 : (work.execute(SqlText::dynamic(sql), params), Value());
        work.commit();
        return result;
    };
    const auto on = [&](const QString& paper) { return Params{{"I", papers.at(paper)}, {"A", auditID}}; };
    for (const auto& [code, paper] : papers)
        if (code != "C1")
            asBen("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) "
                  "values (:I, :A, 1) matching (ITEM_ID, AUDIT_ID)",
                  on(code));
    const auto attach = [&](const char* folderOf, qint64 owner) {
        return asBen("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                     "select FOLDER_ID, 'evidence.txt', :D from " +
                         QString(folderOf) + "(:I, :A) returning FILE_ID",
                     {{"I", owner}, {"A", auditID}, {"D", CompressStream("evidence")}});
    };
    const Value a2File = attach("GET_FOLDER_ID_STEP_ITEM", papers.at("A2"));
    const Value questionFile = attach("GET_FOLDER_ID_CHECKLIST_ITEM", kOnC1);
    const Value b21Tickmark =
        asBen("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '✓', 'Agreed')", on("B21"));

    // The package is taken now; Anna checks all eight on her copy.
    takePackageNow();
    for (const auto& [code, paper] : papers)
        copy->execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
                      "values (:I, :A, 1, '2026-12-02 09:00', :E) matching (ITEM_ID, AUDIT_ID)",
                      {{"I", paper}, {"A", auditID}, {"E", anna}});

    asBen("delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :F", {{"F", a2File}});
    asBen("delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :F", {{"F", questionFile}});
    asBen("execute procedure DELETE_AD_TICKMARKS(:T, :A)", {{"T", oldTickmark}, {"A", auditID}});
    asBen("update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) values (:Q, :A, 0) "
          "matching (ITEM_ID, AUDIT_ID)",
          {{"Q", kOnA1}, {"A", auditID}});
    asBen("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F-1', 'Cash counted late', null, 0, "
          "null, 0, null, 0, null, 0, null, 0, null, null, null, 0, null, null, null, null, null, null, null, null, 1)",
          on("A11"));
    asBen("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '◊', 'Counted')", on("B12"));
    asBen("execute procedure UPDATE_AD_TICKMARKS(:T, :A, '✓', 'Agreed, but see the letter')",
          {{"T", b21Tickmark}, {"A", auditID}});

    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(db.rows("select I.ITEM_SHIF, coalesce(D.COMPLETED, 0), coalesce(D.CHECKED, 0) from AD_AUDIT_STEP_ITEMS D "
                      "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                      "where D.AUDIT_ID = :A order by 1",
                      {{"A", auditID}}),
              (QStringList{"A1|1|0", "A11|1|0", "A2|1|0", "B11|1|0", "B12|1|0", "B21|1|0", "B22|1|1", "C1|1|0"}));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{}));
    EXPECT_EQ(summary.Engagements[0].ChangedOnServer, (std::map<QString, qint64>{{"Completion and review marks", 7}}));
    EXPECT_EQ(summary.Text().toStdString(),
              summary.Engagements[0].Name.toStdString() +
                  ": not applied, as a colleague changed on the server what they sign after you took it offline; "
                  "sign them there once you have seen the changes:\n    Completion and review marks: 7 row(s)");
}

// Anna completes and checks on her copy two questions of A1 and three procedures of B11. Her marks come back in her
// name, but not on the question whose answer Ben changed on the server meanwhile, nor on the procedure whose file he
// deleted there, nor on the one whose reference to B12 Carl, who may edit the approach, took away: those marks would
// sign what she never saw, and the summary says why.
TEST_F(OfflineMerge, TheMarksOfQuestionsAndProceduresFromTheCopyComeBackButNotOverAColleaguesChangeMeanwhile)
{
    RegisterWorkingPaperChanges();
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 4, 1, 1)", {{"S", root}, {"A", auditID}, {"E", anna}});
    constexpr qint64 kQ1 = 990501, kQ2 = 990502, kR1 = 990601, kR2 = 990602, kR3 = 990603;
    const qint64 a1 = itemID("A1");
    // The lines came with the engagement: the copy holds them unstamped, as its installation leaves them.
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()}) {
        for (const auto& [question, no] : {std::pair{kQ1, 0}, {kQ2, 1}})
            side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                          "values (:Q, :A, :P, :N, 'Counted?')",
                          {{"Q", question}, {"A", auditID}, {"P", a1}, {"N", no}});
        for (const auto& [procedure, no] : {std::pair{kR1, 0}, {kR2, 1}, {kR3, 2}})
            side->execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                          "values (:R, :A, :P, :N, 'Count the till')",
                          {{"R", procedure}, {"A", auditID}, {"P", b11}, {"N", no}});
        side->execute("insert into AS_IT_PROGRAM_REF_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO) "
                      "values (:R, :A, :P, 0)",
                      {{"R", kR3}, {"A", auditID}, {"P", b12}});
    }
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    Connection ben(db.options("BEN"));
    Transaction work(ben);
    work.start();
    const Value file = work.scalar(Sql{"insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                       "select FOLDER_ID, 'till.txt', :D from GET_FOLDER_ID_PROGRAM_ITEM(:R, :A) "
                                       "returning FILE_ID"},
                                   {{"R", kR2}, {"A", auditID}, {"D", CompressStream("till")}});
    work.commit();

    takePackageNow();
    for (const auto& [table, line] : {std::pair{"AD_IT_CHECKLIST_ITEMS", kQ1},
                                      {"AD_IT_CHECKLIST_ITEMS", kQ2},
                                      {"AD_IT_PROGRAM_ITEMS", kR1},
                                      {"AD_IT_PROGRAM_ITEMS", kR2},
                                      {"AD_IT_PROGRAM_ITEMS", kR3}})
        copy->execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, "
                              "CHECKED, CHECKED_ON, CHECKED_BY) values (:I, :A, 1, '2026-12-02 09:00', :E, 1, "
                              "'2026-12-02 10:00', :E) matching (ITEM_ID, AUDIT_ID)")
                          .arg(table),
                      {{"I", line}, {"A", auditID}, {"E", anna}});

    work.start();
    work.execute(Sql{"update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) "
                     "values (:Q, :A, 0) matching (ITEM_ID, AUDIT_ID)"},
                 {{"Q", kQ2}, {"A", auditID}});
    work.execute(Sql{"delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :F"}, {{"F", file}});
    work.commit();
    const qint64 carl =
        services.addUser("CARL", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
               {{"A", auditID}, {"E", carl}});
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)", {{"S", root}, {"A", auditID}, {"E", carl}});
    {
        Connection byCarl(db.options("CARL"));
        byCarl.defaultTransaction().execute(Sql{"execute procedure REMOVE_AS_IT_PROGRAM_REFERENCE(:R, :A, :P)"},
                                            {{"R", kR3}, {"A", auditID}, {"P", b12}});
        byCarl.defaultTransaction().commit();
    }

    prepare();
    const TOfflineMergeSummary summary = merge();
    const QString annasName =
        db.scalar("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_ID = :E", {{"E", anna}}).toString();
    EXPECT_EQ(db.rows("select L.ITEM_ID, coalesce(D.COMPLETED, 0), coalesce(D.CHECKED, 0), C.EMPLOYEE_FIRSTNAME, "
                      "R.EMPLOYEE_FIRSTNAME from (select ITEM_ID, AUDIT_ID from AS_IT_CHECKLIST_ITEMS union all "
                      "select ITEM_ID, AUDIT_ID from AS_IT_PROGRAM_ITEMS) L "
                      "left join (select ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_BY, CHECKED, CHECKED_BY "
                      "from AD_IT_CHECKLIST_ITEMS union all select ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_BY, "
                      "CHECKED, CHECKED_BY from AD_IT_PROGRAM_ITEMS) D on D.ITEM_ID = L.ITEM_ID "
                      "and D.AUDIT_ID = L.AUDIT_ID left join EMPLOYEE C on C.EMPLOYEE_ID = D.COMPLETED_BY "
                      "left join EMPLOYEE R on R.EMPLOYEE_ID = D.CHECKED_BY where L.AUDIT_ID = :A order by 1",
                      {{"A", auditID}}),
              (QStringList{QString("%1|1|1|%2|%2").arg(kQ1).arg(annasName), QString("%1|0|0|<null>|<null>").arg(kQ2),
                           QString("%1|1|1|%2|%2").arg(kR1).arg(annasName), QString("%1|0|0|<null>|<null>").arg(kR2),
                           QString("%1|0|0|<null>|<null>").arg(kR3)}));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].ChangedOnServer,
              (std::map<QString, qint64>{{"Completion and review marks of questions and procedures", 6}}));
}

// On her copy Anna only completes a question and a procedure, and changes only the answer of a second question. Ben
// writes the notes of all three on the server meanwhile: his notes stay, beside her answer.
TEST_F(OfflineMerge, AQuestionsOrProceduresAnswerAndNoteComeBackOnlyWhereTheCopyChangedThem)
{
    RegisterWorkingPaperChanges();
    constexpr qint64 kQ1 = 990511, kQ2 = 990512, kR1 = 990611;
    const qint64 a1 = itemID("A1");
    const auto line = [&](qint64 item) { return Params{{"I", item}, {"A", auditID}}; };
    // The lines and their working rows came with the engagement: the copy holds them unstamped.
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()}) {
        for (const qint64 question : {kQ1, kQ2}) {
            side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                          "values (:I, :A, :P, :I, 'Counted?')",
                          Params{line(question)}.set("P", a1));
            side->execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
                          "values (:I, :A, 1, 'Seen')",
                          line(question));
        }
        side->execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                      "values (:I, :A, :P, 0, 'Count the till')",
                      Params{line(kR1)}.set("P", b11));
        side->execute("insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) values (:I, :A, 'Done')",
                      line(kR1));
    }
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    for (const auto& [table, item] : {std::pair{"AD_IT_CHECKLIST_ITEMS", kQ1}, {"AD_IT_PROGRAM_ITEMS", kR1}})
        copy->execute(QString("update %1 set COMPLETED = 1, COMPLETED_ON = '2026-12-02 09:00', COMPLETED_BY = :E "
                              "where ITEM_ID = :I and AUDIT_ID = :A")
                          .arg(table),
                      Params{line(item)}.set("E", anna));
    copy->execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 0 where ITEM_ID = :I and AUDIT_ID = :A", line(kQ2));
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        for (const auto& [view, item, note] : {std::tuple{"VIEW_USER_AD_IT_CHECKLIST_ITEMS", kQ1, "Bens note"},
                                               {"VIEW_USER_AD_IT_CHECKLIST_ITEMS", kQ2, "Ben2"},
                                               {"VIEW_USER_AD_IT_PROGRAM_ITEMS", kR1, "Ben R"}})
            work.execute(SqlText::dynamic(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
                                                  "values (:I, :A, :N) matching (ITEM_ID, AUDIT_ID)")
                                              .arg(view)),
                         Params{line(item)}.set("N", note));
        work.commit();
    }
    prepare();
    ASSERT_EQ(merge().Engagements.size(), 1u);
    EXPECT_EQ(db.rows("select ITEM_ID, ITEM_VALUE, ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A "
                      "and ITEM_ID in (:Q1, :Q2) union all select ITEM_ID, null, ITEM_NOTE from AD_IT_PROGRAM_ITEMS "
                      "where AUDIT_ID = :A and ITEM_ID = :R1 order by 1",
                      {{"A", auditID}, {"Q1", kQ1}, {"Q2", kQ2}, {"R1", kR1}}),
              (QStringList{QString("%1|1|Bens note").arg(kQ1), QString("%1|0|Ben2").arg(kQ2),
                           QString("%1|<null>|Ben R").arg(kR1)}));
}

// Anna describes the file of a question on A1 on her copy while A1 is taken from her on the server: the change is
// counted as not applied, and comes with her next return once A1 is hers again.
TEST_F(OfflineMerge, AQuestionsFileThatTheMemberMayNotReadNowComesAgainOnceSheMay)
{
    RegisterWorkingPaperChanges();
    const qint64 a1 = itemID("A1");
    const Params keys{{"A", auditID}, {"P", a1}, {"E", anna}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                     "values (990513, :A, :P, 1, 'Counted?')",
                     keys);
        side.execute("insert into AD_ATTACHMENT_FOLDERS (FOLDER_ID, OBJECT_TYPE) values (990801, 'CHECKLIST_ITEM')");
        side.execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, FOLDER_ID) "
                     "values (990513, :A, 1, 990801)",
                     keys);
        side.execute("insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DATA) "
                     "values (990802, 990801, 'count.txt', 'x')");
    });
    copy->execute("update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = 'Anna''s' where FILE_ID = 990802");
    const auto access = [&](int level) {
        db.execute("execute procedure SET_ACL_STEP_ITEM(:P, :A, :E, :L)", Params{keys}.set("L", level));
    };
    const auto described = [&] {
        return db.rows("select FILE_DESCRIPTION from AD_ATTACHMENT_FILES where FILE_ID = 990802");
    };

    access(1);
    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Attached files", 1}}))
        << summary.Text().toStdString();
    EXPECT_EQ(described(), QStringList{"<null>"});

    access(3);
    prepare();
    EXPECT_EQ(merge().Text(), "");
    EXPECT_EQ(described(), QStringList{"Anna's"});
}

// Anna signs the confirmations of four file papers on her copy. Meanwhile on the server a colleague deletes one of
// them, and Anna is denied one and may only read a third: only the fourth takes her document, and the other three are
// counted as not applied rather than lost without a word. Once she may write the two again, her next return brings
// their documents.
TEST_F(OfflineMerge, AFilePapersDocumentThatTheServerNoLongerLetsTheMemberWriteIsCountedAndComesAgainOnceItDoes)
{
    RegisterWorkingPaperChanges();
    const Value cash = sectionID("B.1");
    constexpr qint64 kKept = 990701, kGone = 990702, kDenied = 990703, kReadOnly = 990704;
    const qint64 papers[] = {kKept, kGone, kDenied, kReadOnly};
    // The papers came with the engagement: the copy holds them unstamped, as its installation leaves them.
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()})
        for (const qint64 paper : papers) {
            const Params p{{"I", paper}, {"A", auditID}, {"S", cash}, {"N", QString("B%1").arg(paper - 990690)}};
            side->execute("insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                          "ITEM_NAME) values (:I, :A, :S, :I, 'sitFile', :N, 'Confirmation')",
                          p);
            side->execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_DATA) "
                          "values (:I, :A, 'confirmation.txt', 'aftCustom', :D)",
                          {{"I", paper}, {"A", auditID}, {"D", CompressStream("Draft")}});
        }
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    for (const qint64 paper : papers)
        copy->execute("update VIEW_USER_FILE_DETAILS set FILE_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A",
                      {{"I", paper}, {"A", auditID}, {"D", CompressStream("Signed")}});
    db.execute("delete from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", {{"I", kGone}, {"A", auditID}});
    for (const auto& [paper, level] : {std::pair{kDenied, 1}, {kReadOnly, 2}})
        db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, :L)",
                   {{"I", paper}, {"A", auditID}, {"E", anna}, {"L", level}});

    const auto documents = [&] {
        QStringList held;
        for (const qint64 paper : papers) {
            const Value stored =
                db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                          {{"I", paper}, {"A", auditID}});
            held << (stored.isNull() ? QString("<none>") : QString::fromUtf8(DecompressStream(stored.toBytes())));
        }
        return held;
    };
    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(documents(), (QStringList{"Signed", "<none>", "Draft", "Draft"}));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Contents of working papers", 3}}));

    // Given her access back, the copy sends again what she could not read or write, and the document of the paper
    // that is gone, which her merge answered alike while she was denied a paper: counted once more, it goes no more.
    for (const qint64 paper : {kDenied, kReadOnly})
        db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 3)", {{"I", paper}, {"A", auditID}, {"E", anna}});
    prepare();
    EXPECT_EQ(merge().Engagements.at(0).NotApplied, (std::map<QString, qint64>{{"Contents of working papers", 1}}));
    EXPECT_EQ(documents(), (QStringList{"Signed", "<none>", "Signed", "Signed"}));
    prepare();
    EXPECT_EQ(merge().Text(), "");
}

// On her copy Anna renames the document of one file paper in the engagement's copy of the methodology, while Ben
// stores a new document of it on the server: the return writes no document back where the copy changed none. She
// also writes a document and a letter that the methodology keeps read-only, which her copy let her free: the server,
// which still keeps them read-only, takes neither and counts both.
TEST_F(OfflineMerge, APapersDocumentComesBackOnlyWhereTheCopyChangedItAndNeverOverOneKeptReadOnly)
{
    RegisterWorkingPaperChanges();
    const Value cash = sectionID("B.1");
    constexpr qint64 kRenamed = 990721, kReadOnly = 990722;
    const qint64 letter = itemID("A2");
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()}) {
        for (const qint64 paper : {kRenamed, kReadOnly}) {
            const Params p{{"I", paper}, {"A", auditID}, {"S", cash}, {"N", QString("B%1").arg(paper - 990690)}};
            side->execute("insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                          "ITEM_NAME) values (:I, :A, :S, :I, 'sitFile', :N, 'Confirmation')",
                          p);
            side->execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_DATA, "
                          "FILE_READONLY) values (:I, :A, 'confirmation.txt', 'aftCustom', :D, :R)",
                          {{"I", paper}, {"A", auditID}, {"D", CompressStream("Draft")}, {"R", paper == kReadOnly}});
        }
        side->execute("update or insert into AS_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_READONLY, "
                      "DOCUMENT_DATA) values (:I, :A, 1, 'Dear') matching (ITEM_ID, AUDIT_ID)",
                      {{"I", letter}, {"A", auditID}});
    }
    const Params renamed{{"I", kRenamed}, {"A", auditID}};
    copy->execute("update AS_IT_FILE_DETAILS set FILE_READONLY = 0 where ITEM_ID = :I and AUDIT_ID = :A",
                  {{"I", kReadOnly}, {"A", auditID}});
    copy->execute("update AS_IT_DOCUMENT_DETAILS set DOCUMENT_READONLY = 0 where ITEM_ID = :I and AUDIT_ID = :A",
                  {{"I", letter}, {"A", auditID}});
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    copy->execute("update AS_IT_FILE_DETAILS set FILE_NAME = 'confirmed.txt' where ITEM_ID = :I and AUDIT_ID = :A",
                  renamed);
    copy->execute("update VIEW_USER_FILE_DETAILS set FILE_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A",
                  {{"I", kReadOnly}, {"A", auditID}, {"D", CompressStream("Signed")}});
    copy->execute("update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) "
                  "values (:I, :A, 'Dear all') matching (ITEM_ID, AUDIT_ID)",
                  {{"I", letter}, {"A", auditID}});
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        work.execute(Sql{"update VIEW_USER_FILE_DETAILS set FILE_DATA = :D where ITEM_ID = :I and AUDIT_ID = :A"},
                     Params{renamed}.set("D", CompressStream("Ben's")));
        work.commit();
    }
    prepare();
    const TOfflineMergeSummary summary = merge();
    QStringList documents;
    for (const qint64 paper : {kRenamed, kReadOnly})
        documents << QString::fromUtf8(
            DecompressStream(db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                                       {{"I", paper}, {"A", auditID}})
                                 .toBytes()));
    documents << db.rows("select coalesce(D.DOCUMENT_DATA, S.DOCUMENT_DATA) from AS_IT_DOCUMENT_DETAILS S "
                         "left join AD_IT_DOCUMENT_DETAILS D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID "
                         "where S.ITEM_ID = :I and S.AUDIT_ID = :A",
                         {{"I", letter}, {"A", auditID}});
    EXPECT_EQ(documents, (QStringList{"Ben's", "Draft", "Dear"}));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Contents of working papers", 2}}));
}

// Anna, a controller of A1, completes and checks its question Q1 on her copy, while Ben, a controller of A1 too,
// checks the paper on the server. A checked paper is read-only for everybody, so the question's completion is not
// applied and is counted; its review mark still goes by her role, as her own view of the questions sets one on a
// checked paper, and the question itself, which nobody changed, signs the same text on both sides.
TEST_F(OfflineMerge, OnAPaperAColleagueCheckedMeanwhileALinesReviewMarkFromTheCopyLandsButItsCompletionDoesNot)
{
    RegisterWorkingPaperChanges();
    setAnnasEngagementAccess(4);
    const qint64 a1 = itemID("A1");
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 4, 1)", {{"I", a1}, {"A", auditID}, {"E", ben}});
    constexpr qint64 kQ1 = 990501;
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()}) {
        side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                      "values (:Q, :A, :P, 0, 'Counted?')",
                      {{"Q", kQ1}, {"A", auditID}, {"P", a1}});
        side->execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) values (:Q, :A, 1)",
                      {{"Q", kQ1}, {"A", auditID}});
    }
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    takePackageNow();
    copy->execute(
        "update AD_IT_CHECKLIST_ITEMS set COMPLETED = 1, COMPLETED_ON = '2026-12-02 09:00', COMPLETED_BY = :E, "
        "CHECKED = 1, CHECKED_ON = '2026-12-02 10:00', CHECKED_BY = :E where ITEM_ID = :Q and AUDIT_ID = :A",
        {{"Q", kQ1}, {"A", auditID}, {"E", anna}});
    {
        Connection byBen(db.options("BEN"));
        byBen.defaultTransaction().execute(
            Sql{"update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED) values (:I, :A, 1) "
                "matching (ITEM_ID, AUDIT_ID)"},
            {{"I", a1}, {"A", auditID}});
        byBen.defaultTransaction().commit();
    }

    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(
        db.rows("select coalesce(D.COMPLETED, 0), coalesce(D.CHECKED, 0), R.EMPLOYEE_FIRSTNAME "
                "from AD_IT_CHECKLIST_ITEMS D left join EMPLOYEE R on R.EMPLOYEE_ID = D.CHECKED_BY "
                "where D.ITEM_ID = :Q and D.AUDIT_ID = :A",
                {{"Q", kQ1}, {"A", auditID}}),
        QStringList{
            "0|1|" +
            db.scalar("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_ID = :E", {{"E", anna}}).toString()});
    ASSERT_EQ(summary.Engagements.size(), 1u);
    const auto& notApplied = summary.Engagements[0].NotApplied;
    const auto marks = notApplied.find("Completion and review marks of questions and procedures");
    EXPECT_EQ(marks == notApplied.end() ? 0 : marks->second, 1);
    EXPECT_TRUE(summary.Engagements[0].ChangedOnServer.empty());
}

// Anna completes a question of A1, one of A2 and a procedure of B11 on her copy. Meanwhile on the server a colleague
// deletes the question of A1, Anna is denied A2 and may only read B11: none of the three marks has a line she may
// sign, and each is counted as not applied rather than dropped without a word.
TEST_F(OfflineMerge, ALinesMarkFromTheCopyIsCountedWhereTheLineIsGoneOrItsPaperNoLongerHers)
{
    RegisterWorkingPaperChanges();
    constexpr qint64 kGone = 990511, kDenied = 990512, kReadOnly = 990611;
    const qint64 a1 = itemID("A1"), a2 = itemID("A2");
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()}) {
        for (const auto& [question, paper] : {std::pair{kGone, a1}, {kDenied, a2}})
            side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                          "values (:Q, :A, :P, 0, 'Counted?')",
                          {{"Q", question}, {"A", auditID}, {"P", paper}});
        side->execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                      "values (:R, :A, :P, 0, 'Count the till')",
                      {{"R", kReadOnly}, {"A", auditID}, {"P", b11}});
    }
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    for (const auto& [table, line] : {std::pair{"AD_IT_CHECKLIST_ITEMS", kGone},
                                      {"AD_IT_CHECKLIST_ITEMS", kDenied},
                                      {"AD_IT_PROGRAM_ITEMS", kReadOnly}})
        copy->execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
                              "values (:I, :A, 1, '2026-12-02 09:00', :E) matching (ITEM_ID, AUDIT_ID)")
                          .arg(table),
                      {{"I", line}, {"A", auditID}, {"E", anna}});
    db.execute("delete from AS_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A",
               {{"Q", kGone}, {"A", auditID}});
    for (const auto& [paper, level] : {std::pair{a2, 1}, {b11, 2}})
        db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, :L)",
                   {{"I", paper}, {"A", auditID}, {"E", anna}, {"L", level}});

    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(db.scalar("select count(*) from (select COMPLETED from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A "
                        "and COMPLETED = 1 union all select COMPLETED from AD_IT_PROGRAM_ITEMS where AUDIT_ID = :A "
                        "and COMPLETED = 1)",
                        {{"A", auditID}})
                  .toInt(),
              0);
    ASSERT_EQ(summary.Engagements.size(), 1u);
    const auto& notApplied = summary.Engagements[0].NotApplied;
    const auto marks = notApplied.find("Completion and review marks of questions and procedures");
    EXPECT_EQ(marks == notApplied.end() ? 0 : marks->second, 3) << summary.Text().toStdString();
}

// Denied the whole engagement since she took it, Anna gets nothing of her return in, neither papers nor the register
// and the activities, and the summary says so.
TEST_F(OfflineMerge, AnEngagementDeniedMeanwhileTakesNothingOfTheReturn)
{
    workOffline();
    prepare();
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "1, 0, 1)",
               {{"A", auditID}, {"E", anna}});
    const QStringList before = serverWork();
    const auto risks = [&] {
        return db.scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A", {{"A", auditID}}).toInt() +
               db.scalar("select count(*) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A", {{"A", auditID}}).toInt();
    };
    const int risksBefore = risks();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(serverWork(), before);
    EXPECT_EQ(risks(), risksBefore);
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("not applied"));
}

// Anna may only read the engagement now: the register and the activities skip what she returns of them, and the
// summary counts it by kind rather than reporting a clean merge.
TEST_F(OfflineMerge, ARegisterAndActivitiesThatTheMemberMayOnlyReadAreSkippedAndCountedByKind)
{
    workOffline();
    prepare();
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "2, 1, 1)",
               {{"A", auditID}, {"E", anna}});
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    const auto& notApplied = summary.Engagements[0].NotApplied;
    EXPECT_EQ(notApplied.count("Risk register") ? notApplied.at("Risk register") : 0, 1);
    EXPECT_EQ(notApplied.count("Control activities") ? notApplied.at("Control activities") : 0, 2)
        << "the activity and its link to the risk";
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = 'R-9'",
                        {{"A", auditID}})
                  .toInt(),
              0);
}

// The lists on this computer: an engagement prepared twice is listed once, a list cut short is none, one whose folder
// is gone is skipped and stays listed, and a package whose engagements' folders are all gone is not offered.
TEST_F(OfflineMerge, TheListsNameEachPreparedEngagementOnceAndOnlyWhatIsThere)
{
    workOffline();
    prepare();
    prepare();
    const TXMLOfflineEngagements listed = LoadOfflineEngagements(listFile());
    ASSERT_EQ(listed.Count(), 1);
    EXPECT_EQ(listed[0].ID(), auditID);
    EXPECT_EQ(LoadOfflineDataList(offline.filePath("return.xml")).Count(), 1);

    // A list that cannot be read offers nothing at the start, and its merge changes nothing.
    const QString returns = offline.filePath("return.xml");
    QFile::copy(returns, copyFolder.filePath("kept-return.xml"));
    QFile::copy(listFile(), copyFolder.filePath("kept.xml"));
    for (const QString& damaged : {returns, listFile()}) {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.resize(file.size() / 2);
    }
    EXPECT_FALSE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    const QStringList untouched = serverWork();
    EXPECT_NE(errorOf([&] { merge(); }), "no error");
    EXPECT_EQ(serverWork(), untouched);
    for (const auto& [kept, damaged] :
         {std::pair{QString("kept-return.xml"), returns}, {QString("kept.xml"), listFile()}}) {
        QFile::remove(damaged);
        QFile::copy(copyFolder.filePath(kept), damaged);
    }

    const QString outbox = offline.filePath(QString("%1/Outbox/%2").arg(kPackage).arg(auditID));
    ASSERT_TRUE(QDir(outbox).removeRecursively());
    EXPECT_FALSE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    const QStringList before = serverWork();
    EXPECT_EQ(merge().Engagements.size(), 0u);
    EXPECT_EQ(serverWork(), before);
    EXPECT_EQ(LoadOfflineEngagements(listFile()).Count(), 1) << "a skipped engagement stays in the package's list";
    EXPECT_FALSE(QFile::exists(offline.filePath("return.xml"))) << "the package is no longer offered";
}

// Anna adds to the engagement's approach on her copy a checklist with a question, a document and a procedure of B11,
// and works on them. They stay on the copy, as the approach does, and under their keys the server has a checklist, a
// document, a question and a procedure that Ben added meanwhile. Nothing of her work on hers lands on Ben's: her
// comment and completion, note, file, tickmark with its link and file, answer with its file, step result and document
// are told as not applied, and her note on a paper that came with the engagement comes back.
TEST_F(OfflineMerge, WorkOnPapersAndLinesThatTheCopyAddedLeavesAColleaguesOfTheSameKeysAlone)
{
    RegisterWorkingPaperChanges();
    constexpr qint64 kChecklist = 990101, kDocument = 990102, kQuestion = 990201, kProcedure = 990301;
    const Params keys{{"A", auditID},    {"S", sectionID("B.1")}, {"B11", b11},     {"B12", b12},
                      {"P", kChecklist}, {"D", kDocument},        {"Q", kQuestion}, {"R", kProcedure}};
    for (const auto& [on, who] : {std::pair{copy.get(), "Anna's"}, {&db, "Ben's"}}) {
        Params named = keys;
        named.set("W", who);
        for (const char* sql :
             {"insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
              "values (:P, :A, :S, 90, 'sitChecklist', 'B19', :W)",
              "insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
              "values (:D, :A, :S, 91, 'sitDocument', 'B18', :W)",
              "insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
              "values (:Q, :A, :P, 0, :W)",
              "insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
              "values (:R, :A, :B11, 99, :W)"})
            on->execute(sql, named);
    }
    const Params onChecklist{{"I", kChecklist}, {"A", auditID}};
    copy->execute("insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, COMPLETED, COMPLETED_ON) "
                  "values (:I, :A, 'Anna''s', 1, '2026-12-02 10:00')",
                  onChecklist);
    for (const auto& [paper, note] : {std::pair{kChecklist, "Anna's"}, {b12, "Anna's on B12"}})
        copy->execute("insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, :N)",
                      {{"I", paper}, {"A", auditID}, {"N", note}});
    copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                  "select FOLDER_ID, 'annas.txt', :D from GET_FOLDER_ID_STEP_ITEM(:I, :A)",
                  {{"I", kChecklist}, {"A", auditID}, {"D", CompressStream("annas")}});
    const Value tickmark = copy->scalar(
        "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '◊', 'Anna''s')", onChecklist);
    copy->execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                  {{"T", tickmark}, {"A", auditID}, {"I", b12}});
    copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                  "select FOLDER_ID, 'tickmark.txt', :D from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                  {{"T", tickmark}, {"A", auditID}, {"D", CompressStream("tickmark")}});
    copy->execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
                  "values (:Q, :A, 1, 'Anna''s') matching (ITEM_ID, AUDIT_ID)",
                  keys);
    copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                  "select FOLDER_ID, 'answer.txt', :D from GET_FOLDER_ID_CHECKLIST_ITEM(:Q, :A)",
                  {{"Q", kQuestion}, {"A", auditID}, {"D", CompressStream("answer")}});
    copy->execute("update or insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) values (:R, :A, 'Anna''s') "
                  "matching (ITEM_ID, AUDIT_ID)",
                  keys);
    copy->execute("update or insert into AD_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) "
                  "values (:D, :A, 'Anna''s') matching (ITEM_ID, AUDIT_ID)",
                  keys);

    prepare();
    const TOfflineMergeSummary summary = merge();
    // What the server holds on Ben's papers and lines, and anywhere of Anna's tickmark.
    EXPECT_EQ(db.rows("select 'state', coalesce(COMMENT, '') || '/' || coalesce(COMPLETED, 0) from AD_AUDIT_STEP_ITEMS "
                      "where AUDIT_ID = :A and ITEM_ID in (:P, :D) "
                      "union all select 'note', DOCUMENT_NOTE from AD_DOCUMENT_NOTES "
                      "where AUDIT_ID = :A and ITEM_ID in (:P, :D, :B12) "
                      "union all select 'file', F.FILE_NAME from AD_AUDIT_STEP_ITEMS S "
                      "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = S.FOLDER_ID "
                      "where S.AUDIT_ID = :A and S.ITEM_ID in (:P, :D) "
                      "union all select 'tickmark', T.TICKMARK_TEXT from AD_TICKMARKS T "
                      "where T.AUDIT_ID = :A and T.TICKMARK_TEXT = 'Anna''s' "
                      "union all select 'answer', coalesce(ITEM_VALUE, -1) || ' ' || coalesce(ITEM_NOTE, '') || ' ' || "
                      "coalesce((select list(F.FILE_NAME) from AD_ATTACHMENT_FILES F where F.FOLDER_ID = L.FOLDER_ID), "
                      "'') from AD_IT_CHECKLIST_ITEMS L where L.AUDIT_ID = :A and L.ITEM_ID = :Q "
                      "union all select 'step', ITEM_NOTE from AD_IT_PROGRAM_ITEMS "
                      "where AUDIT_ID = :A and ITEM_ID = :R "
                      "union all select 'document', iif(DOCUMENT_DATA is null, '', 'stored') "
                      "from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A and ITEM_ID = :D "
                      "order by 1, 2",
                      keys),
              QStringList{"note|Anna's on B12"});
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied,
              (std::map<QString, qint64>{{"Attached files", 3},
                                         {"Comments and numbers of working papers", 1},
                                         {"Completion and review marks", 1},
                                         {"Contents of working papers", 3},
                                         {"Links of tickmarks", 1},
                                         {"Texts of working papers", 1},
                                         {"Tickmarks", 1}}));
}

// Anna puts on her copy a tickmark of a symbol that she added to the copy's list there, which does not come back, and
// links it to B21 with a file. The server makes no such tickmark, and under the key that the copy drew it has Ben's
// tickmark, made meanwhile: Anna's link and file are told as not applied rather than given to Ben's tickmark.
TEST_F(OfflineMerge, TheLinksAndFilesOfATickmarkThatTheServerDidNotMakeLeaveAColleaguesOfTheSameKeyAlone)
{
    db.execute("alter sequence GEN_AD_TICKMARKS_ID restart with 900000");
    copy->execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                  "values ('★', 'Starred', 'Starred')");
    const qint64 annas =
        copy->scalar("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, '★', 'Anna''s')",
                     {{"I", b11}, {"A", auditID}})
            .toInt64();
    copy->execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                  {{"T", annas}, {"A", auditID}, {"I", b21}});
    copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                  "select FOLDER_ID, 'starred.txt', :D from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                  {{"T", annas}, {"A", auditID}, {"D", CompressStream("starred")}});
    const qint64 bens = bensTickmarkOn(b12);
    ASSERT_EQ(bens, annas);

    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_THAT(serverWork().filter("tickmark"),
                testing::UnorderedElementsAre("tickmark ✓ Old|<null>|<null>", "tickmark ✓ Ben's|<null>|<null>"));
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied,
              (std::map<QString, qint64>{{"Attached files", 1}, {"Links of tickmarks", 1}, {"Tickmarks", 1}}));
}

// Anna puts a tickmark of her copy's own symbol on a cell of the lead schedule B12, which came with the engagement, and
// a tickmark of a symbol that the server knows on another. The server makes no tickmark of the first, and under the key
// that the copy drew it has Ben's tickmark on B12, made there meanwhile without a cell: Anna's cell is told as not
// applied rather than given to Ben's tickmark. The other cell comes back on the tickmark that the return made.
TEST_F(OfflineMerge, ACellOfALeadScheduleNamingATickmarkThatTheServerDidNotMakeLeavesAColleaguesOfTheSameKeyAlone)
{
    RegisterWorkingPaperChanges();
    for (TestDatabase* in : {copy.get(), &db})
        in->execute("update AS_AUDIT_STEP_ITEMS set ITEM_TYPE = 'sitLeadSchedule' where ITEM_ID = :I and AUDIT_ID = :A",
                    {{"I", b12}, {"A", auditID}});
    db.execute("alter sequence GEN_AD_TICKMARKS_ID restart with 900000");
    copy->execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                  "values ('★', 'Starred', 'Starred')");
    // The accounts of the two cells came with the engagement.
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        for (const int account : {4711, 4712})
            side.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                         "values (:ACC, :A, :ACC, 'Cash')",
                         {{"ACC", account}, {"A", auditID}});
    });
    const qint64 annas =
        copy->scalar("select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, 4711, 2, '★', 'Anna''s')",
                     {{"I", b12}, {"A", auditID}})
            .toInt64();
    copy->execute("select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, 4712, 1, '✓', 'Footed')",
                  {{"I", b12}, {"A", auditID}});
    const qint64 bens = bensTickmarkOn(b12);
    ASSERT_EQ(bens, annas);

    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(db.rows("select T.TICKMARK_TEXT, C.ACCOUNT_ID, C.ACCOUNT_VALUE from AD_IT_LEADSCHEDULE_TICKMARKS C "
                      "join AD_TICKMARKS T on T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID "
                      "where C.AUDIT_ID = :A and C.ITEM_ID = :I",
                      {{"A", auditID}, {"I", b12}}),
              QStringList{"Footed|4712|1"});
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied,
              (std::map<QString, qint64>{{"Contents of working papers", 1}, {"Tickmarks", 1}}));
}

// Anna adds to the engagement's approach on her copy a workbook, an HTML paper, a questionnaire and a lead schedule in
// B.1 and a procedure of B11, and works on them; under their keys the server has Ben's, added and worked on meanwhile.
// Each row is one section of the return that names such a paper or procedure, with the same work on both sides: none of
// Anna's lands on Ben's, and each is told as not applied. The old tickmark, which came with the engagement, linked by
// Anna to her workbook, is not linked to Ben's.
TEST_F(OfflineMerge, EverySectionThatNamesAPaperOrProcedureThatTheCopyAddedLeavesAColleaguesOfTheSameKeyAlone)
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterErrorsReport();
    constexpr qint64 kProcedure = 990302;
    const Params keys{{"A", auditID}, {"S", sectionID("B.1")}, {"B11", b11}, {"R", kProcedure}};
    const std::tuple<qint64, const char*, const char*> papers[] = {{990111, "sitSpreadSheet", "B31"},
                                                                   {990112, "sitHTML", "B32"},
                                                                   {990113, "sitQuestionnaire", "B33"},
                                                                   {990114, "sitLeadSchedule", "B34"}};
    // The procedure's folder first on both sides, so that its key on the copy is that of Ben's on the server.
    db.execute("alter sequence GEN_AD_ATTACHMENT_FOLDERS_ID restart with 900000");
    for (TestDatabase* in : {copy.get(), &db}) {
        in->execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                    "values (:R, :A, :B11, 98, 'Added')",
                    keys);
        for (const auto& [paper, kind, code] : papers)
            in->execute("insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                        "ITEM_NAME) values (:I, :A, :S, 90, :K, :C, 'Added')",
                        Params{keys}.set("I", paper).set("K", kind).set("C", code));
    }
    ASSERT_EQ(copy->scalar("select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(:R, :A)", keys),
              db.scalar("select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(:R, :A)", keys));

    struct TSection
    {
        const char* File;
        /// Run on the copy as Anna's work and, where `BothSides`, on the server as Ben's; :W is whose, :N a figure of
        /// it.
        const char* Work;
        /// What the server holds of it afterwards.
        const char* Held;
        QString Expected;
        bool BothSides = true;
    };
    const TSection sections[] = {
        {"WorkingPapers-sitProgram-files-i",
         "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
         "select FOLDER_ID, :W, 'step' from GET_FOLDER_ID_PROGRAM_ITEM(:R, :A)",
         "select F.FILE_NAME from AD_IT_PROGRAM_ITEMS P join AD_ATTACHMENT_FILES F on F.FOLDER_ID = P.FOLDER_ID "
         "where P.ITEM_ID = :R and P.AUDIT_ID = :A",
         "Ben's"},
        {"WorkingPapers-sitSpreadSheet-i",
         "insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA, SPREADSHEET_SIZE) "
         "values (990111, :A, :W, :N)",
         "select SPREADSHEET_DATA, SPREADSHEET_SIZE from AD_IT_SPREADSHEET_DETAILS where ITEM_ID = 990111 "
         "and AUDIT_ID = :A",
         "Ben's|5"},
        {"WorkingPapers-sitHTML-i",
         "insert into AD_IT_HTML_DETAILS (ITEM_ID, AUDIT_ID, HTML_DATA) values (990112, :A, :W)",
         "select HTML_DATA from AD_IT_HTML_DETAILS where ITEM_ID = 990112 and AUDIT_ID = :A", "Ben's"},
        {"WorkingPapers-sitQuestionnaire-i",
         "insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE) "
         "values (990113, :A, :W, :N)",
         "select QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE from AD_IT_QUESTIONNAIRE_DETAILS where ITEM_ID = 990113 "
         "and AUDIT_ID = :A",
         "Ben's|5"},
        {"WorkingPapers-sitLeadSchedule-i",
         "insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL) "
         "values (990114, :A, :W, 1, :N)",
         "select LS_DATA, LS_TYPE, LS_REPORT_LEVEL from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = 990114 "
         "and AUDIT_ID = :A",
         "Ben's|1|5"},
        {"Adjustments-sfp-i",
         "insert into AD_ACCOUNTITEM_ERRORS (ITEM_ID, AUDIT_ID, ERROR_VALUE, ERROR_NOTE) values (990111, :A, :N, :W)",
         "select ERROR_NOTE, ERROR_VALUE from AD_ACCOUNTITEM_ERRORS where ITEM_ID = 990111 and AUDIT_ID = :A",
         "Ben's|5"},
        {"WorkingPapers-tm-wp-i",
         "insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
         "values ((select TICKMARK_ID from AD_TICKMARKS where AUDIT_ID = :A and TICKMARK_TEXT = 'Old'), :A, 990111)",
         "select count(*) from AD_TICKMARKS_ITEMS where ITEM_ID = 990111 and AUDIT_ID = :A", "0", false},
    };
    for (const TSection& section : sections) {
        copy->execute(section.Work, Params{keys}.set("W", "Anna's").set("N", 6));
        if (section.BothSides)
            db.execute(section.Work, Params{keys}.set("W", "Ben's").set("N", 5));
    }

    prepare();
    const TOfflineMergeSummary summary = merge();
    for (const TSection& section : sections)
        EXPECT_EQ(db.rows(section.Held, keys).join(','), section.Expected) << section.File;
    ASSERT_EQ(summary.Engagements.size(), 1u);
    // The four papers' contents and the procedure's row, which its folder made.
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Adjustments and misstatements", 1},
                                                                            {"Attached files", 1},
                                                                            {"Contents of working papers", 5},
                                                                            {"Links of tickmarks", 1}}));
}

// Two engagements come back in Anna's package: hers, and one that was deleted on the server while she was away, which
// the list names last and so is merged first. The deleted one is told and stays listed, and her work on the other is
// merged all the same; once she is off that one's team too, it is told the same way and nothing of it is merged.
TEST_F(OfflineMerge, AnEngagementGoneFromTheServerOrItsTeamIsToldAndKeepsNoOtherOutOfTheMerge)
{
    workOffline();
    prepare();
    const qint64 gone = 999001;
    const xml::Document list = xml::Document::fromFile(listFile());
    const TXMLOfflineEngagement deleted = GetOfflineEngagements(list).Add();
    deleted.ID = gone;
    deleted.Name = "Deleted meanwhile";
    QFile::remove(listFile());
    list.save(listFile());
    ASSERT_TRUE(QDir().mkpath(offline.filePath(QString("%1/Outbox/%2").arg(kPackage).arg(gone))));
    const QString returns = offline.filePath("return.xml");
    QFile::copy(listFile(), copyFolder.filePath("kept.xml"));
    QFile::copy(returns, copyFolder.filePath("kept-return.xml"));
    const QStringList before = serverWork();
    const auto listed = [&] {
        QStringList ids;
        for (const TXMLOfflineEngagement& item : LoadOfflineEngagements(listFile()).All())
            ids << QString::number(item.ID());
        return ids;
    };

    TOfflineMergeSummary summary;
    ASSERT_EQ(errorOf([&] { summary = merge(); }), "no error");
    EXPECT_EQ(summary.Text(), "Deleted meanwhile is not in this database, or you are not on its team: nothing of it "
                              "was merged. The offline copy keeps its changes.");
    EXPECT_THAT(serverWork(), testing::Contains("note B11|Counted twice|<null>"));
    EXPECT_EQ(listed(), QStringList{QString::number(gone)});

    QFile::remove(listFile());
    QFile::remove(returns);
    QFile::copy(copyFolder.filePath("kept.xml"), listFile());
    QFile::copy(copyFolder.filePath("kept-return.xml"), returns);
    db.execute("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", {{"A", auditID}, {"E", anna}});
    const QStringList merged = serverWork();
    ASSERT_EQ(errorOf([&] { summary = merge(); }), "no error");
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr(" (0)  is not in this database, or you are not on its team"));
    EXPECT_EQ(serverWork(), merged);
    EXPECT_EQ(listed(), (QStringList{QString::number(auditID), QString::number(gone)}));
}

// A preparation that fails half-way, here as the register's file of new risks cannot be written, leaves the engagement
// out of the return: a return of its papers without the rest would be merged on the server as if it were whole.
TEST_F(OfflineMerge, AnEngagementWhosePreparationFailedIsNotOfferedHalfPrepared)
{
    workOffline();
    ASSERT_TRUE(QDir().mkpath(offline.filePath(QString("%1/Outbox/%2/RiskRegister-i").arg(kPackage).arg(auditID))));
    EXPECT_THAT(errorOf([&] { TAuditDataOfflineReturn::Prepare(copy->admin(), offlineCopy(), {auditID}); }),
                HasSubstr("RiskRegister-i"));
    // As a disk that was full and is freed leaves no file behind.
    QDir(offline.filePath(QString("%1/Outbox/%2/RiskRegister-i").arg(kPackage).arg(auditID))).removeRecursively();
    EXPECT_FALSE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    const QStringList before = serverWork();
    EXPECT_THAT(errorOf([&] { merge(); }), testing::AnyOf("no error", HasSubstr("Can't find prepared offline data.")));
    EXPECT_EQ(serverWork(), before) << "half a return was merged";

    // Prepared once the file can be written, the whole return comes.
    prepare();
    EXPECT_EQ(merge().Text(), "");
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = 'R-9'",
                        {{"A", auditID}})
                  .toInt(),
              1);
}

// Rows of every kind of key came with the engagement. On her copy Anna changes one column of each; meanwhile Ben
// changes, on the server, that column and another. The return writes back only what the copy changed: Ben's other
// column stays beside Anna's, and of the column that both changed the last merge wins, Anna's.
TEST_F(OfflineMerge, EveryKindOfChangedRowComesBackWithOnlyTheColumnsThatTheCopyChanged)
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterErrorsReport();
    RegisterAscertainmentsReport();
    const qint64 a1 = itemID("A1");
    const Params keys{{"A", auditID}, {"B11", b11}, {"T", oldTickmark}};
    struct TKind
    {
        const char* Name;
        /// The row on both sides, before the copy was made.
        const char* Made;
        /// Anna's change of the one column, :W being hers; Ben's of that column and another, :W and :V his.
        const char* Annas;
        const char* Bens;
        /// The two columns on the server afterwards.
        const char* Held;
        const char* Expected;
    };
    const TKind kinds[] = {
        {"finding",
         "insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT, CONCLUSION, "
         "ASCERTAINMENT_CODE) values (990701, :A, :B11, 'Found', 'Concluded', 'F-1')",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT = :W where ASCERTAINMENT_ID = 990701",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT = :W, CONCLUSION = :W, ASCERTAINMENT_CODE = :V "
         "where ASCERTAINMENT_ID = 990701",
         "select ASCERTAINMENT, CONCLUSION, ASCERTAINMENT_CODE from AD_DOCUMENT_ASCERTAINMENTS "
         "where ASCERTAINMENT_ID = 990701",
         "Anna's|Ben's|5"},
        {"finding's detail",
         "insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION) "
         "values (990711, 990701, 'State', 'Criterion')",
         "update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_STATE = :W where DATA_ID = 990711",
         "update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_STATE = :W, ASCERT_CRITERION = :V where DATA_ID = 990711",
         "select ASCERT_STATE, ASCERT_CRITERION from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID = 990711",
         "Anna's|5"},
        {"adjustment",
         "insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE, ADJUSTMENT_FIXED, REPORT_ID) "
         "values (990721, :A, :B11, 'Noted', 0, 990720)",
         "update AD_ADJUSTMENTS set ADJUSTMENT_NOTE = :W where ADJUSTMENT_ID = 990721",
         "update AD_ADJUSTMENTS set ADJUSTMENT_NOTE = :W, ADJUSTMENT_FIXED = 1 where ADJUSTMENT_ID = 990721",
         "select ADJUSTMENT_NOTE, ADJUSTMENT_FIXED from AD_ADJUSTMENTS where ADJUSTMENT_ID = 990721", "Anna's|1"},
        {"misstatement",
         "insert into AD_ACCOUNTITEM_ERRORS (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_NOTE, ERROR_VALUE) "
         "values (990731, :B11, :A, 'Wrong', 1)",
         "update AD_ACCOUNTITEM_ERRORS set ERROR_NOTE = :W where ERROR_ID = 990731",
         "update AD_ACCOUNTITEM_ERRORS set ERROR_NOTE = :W, ERROR_VALUE = :V where ERROR_ID = 990731",
         "select ERROR_NOTE, ERROR_VALUE from AD_ACCOUNTITEM_ERRORS where ERROR_ID = 990731", "Anna's|5"},
        {"income statement's misstatement",
         "insert into AD_INCOMESTATEMENT_ERRORS (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_NOTE, ERROR_VALUE) "
         "values (990732, :B11, :A, 'Wrong', 1)",
         "update AD_INCOMESTATEMENT_ERRORS set ERROR_NOTE = :W where ERROR_ID = 990732",
         "update AD_INCOMESTATEMENT_ERRORS set ERROR_NOTE = :W, ERROR_VALUE = :V where ERROR_ID = 990732",
         "select ERROR_NOTE, ERROR_VALUE from AD_INCOMESTATEMENT_ERRORS where ERROR_ID = 990732", "Anna's|5"},
        {"adjustment's entry",
         "insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, "
         "ENTRY_OB_CR) values (990722, :A, 990721, 990790, 1, 1, 2)",
         "update AD_ADJUSTMENT_ENTRIES set ENTRY_OB_DR = 10 where ENTRY_ID = 990722",
         "update AD_ADJUSTMENT_ENTRIES set ENTRY_OB_DR = 11, ENTRY_OB_CR = :V where ENTRY_ID = 990722",
         "select ENTRY_OB_DR, ENTRY_OB_CR from AD_ADJUSTMENT_ENTRIES where ENTRY_ID = 990722", "10.00|5.00"},
        // A changed text is no longer adjusted: Anna adjusts it as it was, Ben changes it.
        {"paper's difference",
         "insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED) values (:B11, :A, 'Off', 0)",
         "update AD_DOCUMENT_INFOERRORS set INFOERROR_FIXED = 1 where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_DOCUMENT_INFOERRORS set INFOERROR = :W where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select INFOERROR, INFOERROR_FIXED from AD_DOCUMENT_INFOERRORS where ITEM_ID = :B11 and AUDIT_ID = :A",
         "Ben's|1"},
        {"risk",
         "insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
         "IS_SIGNIFICANT) values (990741, :A, 'R-1', 'Risk', 1, 1, 0)",
         "update AUDIT_RISK_REGISTER set RISK_NAME = :W where RISK_ID = 990741",
         "update AUDIT_RISK_REGISTER set RISK_NAME = :W, RISK_CODE = :V where RISK_ID = 990741",
         "select RISK_NAME, RISK_CODE from AUDIT_RISK_REGISTER where RISK_ID = 990741", "Anna's|5"},
        {"control activity",
         "insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME) "
         "values (990751, :A, 'C-1', 'Count')",
         "update AUDIT_CONTROL_ACTIONS set ACTION_NAME = :W where ACTION_ID = 990751",
         "update AUDIT_CONTROL_ACTIONS set ACTION_NAME = :W, ACTION_CODE = :V where ACTION_ID = 990751",
         "select ACTION_NAME, ACTION_CODE from AUDIT_CONTROL_ACTIONS where ACTION_ID = 990751", "Anna's|5"},
        {"activity's assessment",
         "update or insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, IS_EFFECTIVE, TEST_CONTROL) "
         "values (990751, :A, null, 0) matching (ACTION_ID, AUDIT_ID)",
         "update AUDIT_CONTROL_ACTIONS_ASSESS set IS_EFFECTIVE = 1 where ACTION_ID = 990751",
         "update AUDIT_CONTROL_ACTIONS_ASSESS set IS_EFFECTIVE = 0, TEST_CONTROL = 1 where ACTION_ID = 990751",
         "select IS_EFFECTIVE, TEST_CONTROL from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = 990751", "1|1"},
        // A line of each statement, decided before the copy was made.
        {"line's analysis",
         "insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
         "values (990780, :A, 0, 'Noted')",
         "update AD_ACCOUNTITEMS_MATERIALITY set NOTE = :W where ACCOUNTITEM_ID = 990780",
         "update AD_ACCOUNTITEMS_MATERIALITY set NOTE = :W, IS_MATERIAL = 1 where ACCOUNTITEM_ID = 990780",
         "select NOTE, IS_MATERIAL from AD_ACCOUNTITEMS_MATERIALITY where ACCOUNTITEM_ID = 990780", "Anna's|1"},
        {"income statement line's analysis",
         "insert into AD_INCOMESTATEMENT_MATERIALITY (ACCOUNTISITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE, "
         "DO_CONTROL_TESTING) values (990785, :A, 1, 'Noted', 0)",
         "update AD_INCOMESTATEMENT_MATERIALITY set DO_CONTROL_TESTING = 1 where ACCOUNTISITEM_ID = 990785",
         "update AD_INCOMESTATEMENT_MATERIALITY set DO_CONTROL_TESTING = 0, NOTE = :W where ACCOUNTISITEM_ID = 990785",
         "select DO_CONTROL_TESTING, NOTE from AD_INCOMESTATEMENT_MATERIALITY where ACCOUNTISITEM_ID = 990785",
         "1|Ben's"},
        // The engagement's decision on materiality, made before the copy was.
        {"materiality",
         "update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, "
         "IMPLEMENTATION_PERCENT) values (:A, 1200, 'Stable', 85) matching (AUDIT_ID)",
         "update AD_AUDIT_MATERIALITY set CHOOSING_REASON = :W where AUDIT_ID = :A",
         "update AD_AUDIT_MATERIALITY set CHOOSING_REASON = :W, USED_MATERIALITY = 1500 where AUDIT_ID = :A",
         "select CHOOSING_REASON, USED_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", "Anna's|1500"},
        {"paper's text of two columns",
         "insert into AD_DOCUMENT_CUSTOMER_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
         "values (:B11, :A, 'Asked', 0)",
         "update AD_DOCUMENT_CUSTOMER_QUESTIONS set QUESTIONS = :W where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_DOCUMENT_CUSTOMER_QUESTIONS set QUESTIONS = :W, QUESTIONS_DISCUSSED = 1 "
         "where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select QUESTIONS, QUESTIONS_DISCUSSED from AD_DOCUMENT_CUSTOMER_QUESTIONS "
         "where ITEM_ID = :B11 and AUDIT_ID = :A",
         "Anna's|1"},
        // Ben's tickmark on B11 and the file attached to B11, which came with the engagement.
        {"tickmark", "select 1 from RDB$DATABASE",
         "update AD_TICKMARKS set TICKMARK_TEXT = :W where TICKMARK_ID = :T and AUDIT_ID = :A",
         "update AD_TICKMARKS set TICKMARK_TEXT = :W, TICKMARK_SYMBOLS = '◊' where TICKMARK_ID = :T and AUDIT_ID = :A",
         "select TICKMARK_TEXT, TICKMARK_SYMBOLS from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
         "Anna's|◊"},
        {"paper's file", "select 1 from RDB$DATABASE",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = :W where FILE_NAME = 'before.txt'",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = :W, FILE_NAME = 'renamed.txt' "
         "where FILE_NAME = 'before.txt'",
         "select F.FILE_DESCRIPTION, F.FILE_NAME from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D "
         "on D.FOLDER_ID = F.FOLDER_ID where D.ITEM_ID = :B11 and D.AUDIT_ID = :A",
         "Anna's|renamed.txt"},
        // The file of a question of A1, in the folder of its working row.
        {"question's file",
         "insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DATA) "
         "values (990772, 990771, 'count.txt', 'x')",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = :W where FILE_ID = 990772",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = :W, FILE_NAME = 'recount.txt' where FILE_ID = 990772",
         "select FILE_DESCRIPTION, FILE_NAME from AD_ATTACHMENT_FILES where FILE_ID = 990772", "Anna's|recount.txt"},
    };
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                     "values (990720, :A, 1, 'Trial balance', 0)",
                     keys);
        side.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                     "values (990790, :A, '990', 'Cash')",
                     keys);
        AddStatementLines(side, keys);
        side.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                     "values (990770, :A, :A1, 1, 'Counted?')",
                     Params{keys}.set("A1", a1));
        side.execute("insert into AD_ATTACHMENT_FOLDERS (FOLDER_ID, OBJECT_TYPE) values (990771, 'ChecklistItem')");
        side.execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, FOLDER_ID) values (990770, :A, 990771)",
                     keys);
        for (const TKind& kind : kinds)
            side.execute(kind.Made, keys);
    });
    for (const TKind& kind : kinds) {
        copy->execute(kind.Annas, Params{keys}.set("W", "Anna's"));
        db.execute(kind.Bens, Params{keys}.set("W", "Ben's").set("V", 5));
    }
    prepare();
    const TOfflineMergeSummary summary = merge();
    for (const TKind& kind : kinds)
        EXPECT_EQ(db.rows(kind.Held, keys).join(','), QString(kind.Expected)) << kind.Name;
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
}

// Rows of every kind of key that Anna made on her copy. The first return brings them whole; then Ben changes one column
// of each on the server, and Anna another on the copy, or none. The second return writes only what the copy changed
// since it made the row: Ben's column stays beside Anna's.
TEST_F(OfflineMerge, ARowThatTheCopyMadeComesBackAtALaterReturnWithOnlyTheColumnsThatTheCopyChanged)
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterErrorsReport();
    RegisterAscertainmentsReport();
    const Params keys{{"A", auditID}, {"B11", b11}};
    struct TKind
    {
        const char* Name;
        /// The row on the copy, under the copy's keys; Anna's change there afterwards, if any.
        const char* Made;
        const char* Annas;
        /// Ben's change of the other column on the server, :W being his, and the two columns there afterwards.
        const char* Bens;
        const char* Held;
        const char* Expected;
    };
    const TKind kinds[] = {
        {"finding",
         "insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
         "ASCERTAINMENT_TITLE, FINDING_STATE) values (990701, :A, :B11, 'F-9', 'Late invoices', 0)",
         "update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 5 where ASCERTAINMENT_ID = 990701",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = :W where AUDIT_ID = :A and ITEM_ID = :B11",
         "select ASCERTAINMENT_TITLE, FINDING_STATE from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A "
         "and ITEM_ID = :B11",
         "Ben's|5"},
        // Not changed on the copy again: nothing of it is written over Ben's.
        {"finding's detail",
         "insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION) "
         "values (990711, 990701, 'State', 'Criterion')",
         nullptr,
         "update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_CRITERION = :W where ASCERTAINMENT_ID in "
         "(select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ITEM_ID = :B11)",
         "select D.ASCERT_CRITERION, D.ASCERT_STATE from AD_DOCUMENT_ASCERTAINMENTS_DATA D "
         "join AD_DOCUMENT_ASCERTAINMENTS F on F.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID "
         "where F.AUDIT_ID = :A and F.ITEM_ID = :B11",
         "Ben's|State"},
        {"adjustment",
         "insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE, ADJUSTMENT_FIXED, REPORT_ID) "
         "values (990721, :A, :B11, 'Noted', 0, 990720)",
         "update AD_ADJUSTMENTS set ADJUSTMENT_FIXED = 1 where ADJUSTMENT_ID = 990721",
         "update AD_ADJUSTMENTS set ADJUSTMENT_NOTE = :W where AUDIT_ID = :A and ITEM_ID = :B11",
         "select ADJUSTMENT_NOTE, ADJUSTMENT_FIXED from AD_ADJUSTMENTS where AUDIT_ID = :A and ITEM_ID = :B11",
         "Ben's|1"},
        {"adjustment's entry",
         "insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, "
         "ENTRY_OB_CR) values (990722, :A, 990721, 990790, 1, 1, 2)",
         "update AD_ADJUSTMENT_ENTRIES set ENTRY_OB_DR = 10 where ENTRY_ID = 990722",
         "update AD_ADJUSTMENT_ENTRIES set ENTRY_OB_CR = 20 where AUDIT_ID = :A and ACCOUNT_ID = 990790",
         "select ENTRY_OB_CR, ENTRY_OB_DR from AD_ADJUSTMENT_ENTRIES where AUDIT_ID = :A and ACCOUNT_ID = 990790",
         "20.00|10.00"},
        {"misstatement",
         "insert into AD_ACCOUNTITEM_ERRORS (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_NOTE, ERROR_VALUE) "
         "values (990731, :B11, :A, 'Wrong', 1)",
         "update AD_ACCOUNTITEM_ERRORS set ERROR_VALUE = 7 where ERROR_ID = 990731",
         "update AD_ACCOUNTITEM_ERRORS set ERROR_NOTE = :W where AUDIT_ID = :A and ITEM_ID = :B11",
         "select ERROR_NOTE, ERROR_VALUE from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A and ITEM_ID = :B11", "Ben's|7"},
        {"income statement's misstatement",
         "insert into AD_INCOMESTATEMENT_ERRORS (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_NOTE, ERROR_VALUE) "
         "values (990732, :B11, :A, 'Wrong', 1)",
         "update AD_INCOMESTATEMENT_ERRORS set ERROR_VALUE = 7 where ERROR_ID = 990732",
         "update AD_INCOMESTATEMENT_ERRORS set ERROR_NOTE = :W where AUDIT_ID = :A and ITEM_ID = :B11",
         "select ERROR_NOTE, ERROR_VALUE from AD_INCOMESTATEMENT_ERRORS where AUDIT_ID = :A and ITEM_ID = :B11",
         "Ben's|7"},
        {"risk",
         "insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
         "IS_SIGNIFICANT) values (990741, :A, 'R-9', 'Risk', 1, 1, 0)",
         "update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741",
         "update AUDIT_RISK_REGISTER set RISK_NAME = :W where AUDIT_ID = :A and RISK_CODE = 'R-9'",
         "select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = 'R-9'",
         "Ben's|3"},
        {"control activity",
         "insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME) "
         "values (990751, :A, 'C-9', 'Count')",
         "update AUDIT_CONTROL_ACTIONS set ACTION_DESCRIPTION = 'Weekly' where ACTION_ID = 990751",
         "update AUDIT_CONTROL_ACTIONS set ACTION_NAME = :W where AUDIT_ID = :A and ACTION_CODE = 'C-9'",
         "select ACTION_NAME, ACTION_DESCRIPTION from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A "
         "and ACTION_CODE = 'C-9'",
         "Ben's|Weekly"},
        {"tickmark",
         "execute block (A bigint = :A, B11 bigint = :B11) as declare T bigint; begin "
         "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :B11, :A, '◊', 'Made') into :T; end",
         "update AD_TICKMARKS set TICKMARK_SYMBOLS = '✓' where AUDIT_ID = :A and TICKMARK_TEXT = 'Made'",
         "update AD_TICKMARKS set TICKMARK_TEXT = :W where AUDIT_ID = :A and TICKMARK_TEXT = 'Made'",
         "select TICKMARK_TEXT, TICKMARK_SYMBOLS from AD_TICKMARKS where AUDIT_ID = :A "
         "and TICKMARK_TEXT in ('Made', 'Ben''s')",
         "Ben's|✓"},
        {"paper's file",
         "insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DATA) "
         "select 990781, FOLDER_ID, 'made.txt', 'x' from AD_AUDIT_STEP_ITEMS where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = 'Seen' where FILE_ID = 990781",
         "update AD_ATTACHMENT_FILES set FILE_NAME = :W where FILE_NAME = 'made.txt'",
         "select FILE_NAME, FILE_DESCRIPTION from AD_ATTACHMENT_FILES where FILE_NAME in ('made.txt', 'Ben''s')",
         "Ben's|Seen"},
        // Named by its line; the second not changed on the copy again.
        {"line's analysis",
         "insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
         "values (990780, :A, 1, 'Made')",
         "update AD_ACCOUNTITEMS_MATERIALITY set DO_CONTROL_TESTING = 1 where ACCOUNTITEM_ID = 990780",
         "update AD_ACCOUNTITEMS_MATERIALITY set NOTE = :W where ACCOUNTITEM_ID = 990780",
         "select NOTE, DO_CONTROL_TESTING, IS_MATERIAL from AD_ACCOUNTITEMS_MATERIALITY where ACCOUNTITEM_ID = 990780",
         "Ben's|1|1"},
        {"income statement line's analysis",
         "insert into AD_INCOMESTATEMENT_MATERIALITY (ACCOUNTISITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
         "values (990785, :A, 1, 'Made')",
         nullptr, "update AD_INCOMESTATEMENT_MATERIALITY set NOTE = :W where ACCOUNTISITEM_ID = 990785",
         "select NOTE, IS_MATERIAL from AD_INCOMESTATEMENT_MATERIALITY where ACCOUNTISITEM_ID = 990785", "Ben's|1"},
        // The engagement's decision on materiality, first made on the copy.
        {"materiality",
         "insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON) values (:A, 1200, 'Made')",
         "update AD_AUDIT_MATERIALITY set IMPLEMENTATION_PERCENT = 80 where AUDIT_ID = :A",
         "update AD_AUDIT_MATERIALITY set CHOOSING_REASON = :W where AUDIT_ID = :A",
         "select CHOOSING_REASON, IMPLEMENTATION_PERCENT, USED_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
         "Ben's|80|1200"},
        // Named by its paper. Ben's new text is no longer adjusted; Anna adjusts it as she has it.
        {"paper's difference",
         "insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED) values (:B11, :A, 'Off', 0)",
         "update AD_DOCUMENT_INFOERRORS set INFOERROR_FIXED = 1 where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_DOCUMENT_INFOERRORS set INFOERROR = :W where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select INFOERROR, INFOERROR_FIXED from AD_DOCUMENT_INFOERRORS where ITEM_ID = :B11 and AUDIT_ID = :A",
         "Ben's|1"},
    };
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                     "values (990720, :A, 1, 'Trial balance', 0)",
                     keys);
        side.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                     "values (990790, :A, '990', 'Cash')",
                     keys);
        AddStatementLines(side, keys);
    });
    for (const TKind& kind : kinds)
        copy->execute(kind.Made, keys);
    returnTwice(kinds, &TKind::Annas, keys);
}

// The rows of a paper and its lines that Anna made on her copy for what came with the engagement: a paper's state row
// and its texts, a question's and a procedure's working row, and a question's file. The first return brings them
// whole; then Ben changes one column of each on the server, and Anna another on the copy, or none. The second return
// writes only what the copy changed since: Ben's column stays.
TEST_F(OfflineMerge, APapersOrLinesRowThatTheCopyMadeComesBackAtALaterReturnWithOnlyWhatTheCopyChanged)
{
    RegisterWorkingPaperChanges();
    constexpr qint64 kQuestion = 990511, kProcedure = 990611;
    const Params keys{{"A", auditID}, {"B11", b11}, {"B12", b12}, {"Q", kQuestion}, {"R", kProcedure}};
    struct TKind
    {
        const char* Name;
        /// The row on the copy; Anna's change there afterwards, if any.
        const char* Made;
        const char* Annas;
        /// Ben's change of the other column on the server, :W being his, and the columns there afterwards.
        const char* Bens;
        const char* Held;
        const char* Expected;
    };
    const TKind kinds[] = {
        {"paper's state row",
         "insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
         "values (:B12, :A, 'Made', 'N-1')",
         "update AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N-2' where ITEM_ID = :B12 and AUDIT_ID = :A",
         "update AD_AUDIT_STEP_ITEMS set COMMENT = :W where ITEM_ID = :B12 and AUDIT_ID = :A",
         "select COMMENT, DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS where ITEM_ID = :B12 and AUDIT_ID = :A",
         "Ben's|N-2"},
        {"paper's text of two columns",
         "insert into AD_DOCUMENT_CUSTOMER_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
         "values (:B11, :A, 'Asked', 0)",
         "update AD_DOCUMENT_CUSTOMER_QUESTIONS set QUESTIONS_DISCUSSED = 1 where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_DOCUMENT_CUSTOMER_QUESTIONS set QUESTIONS = :W where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select QUESTIONS, QUESTIONS_DISCUSSED from AD_DOCUMENT_CUSTOMER_QUESTIONS "
         "where ITEM_ID = :B11 and AUDIT_ID = :A",
         "Ben's|1"},
        // Not changed on the copy again: nothing of it is written over Ben's.
        {"paper's note", "insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:B11, :A, 'Made')",
         nullptr, "update AD_DOCUMENT_NOTES set DOCUMENT_NOTE = :W where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where ITEM_ID = :B11 and AUDIT_ID = :A", "Ben's"},
        {"question's working row",
         "insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) values (:Q, :A, 1, 'Made')",
         "update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 0 where ITEM_ID = :Q and AUDIT_ID = :A",
         "update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = :W where ITEM_ID = :Q and AUDIT_ID = :A",
         "select ITEM_VALUE, ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A", "0|Ben's"},
        {"procedure's working row",
         "insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) values (:R, :A, 'Made')", nullptr,
         "update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = :W where ITEM_ID = :R and AUDIT_ID = :A",
         "select ITEM_NOTE from AD_IT_PROGRAM_ITEMS where ITEM_ID = :R and AUDIT_ID = :A", "Ben's"},
        // In the folder that the question's working row got on the copy.
        {"question's file",
         "execute block (A bigint = :A, Q bigint = :Q) as declare F bigint; begin "
         "select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:Q, :A) into :F; "
         "insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'made.txt', 'x'); end",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = 'Seen' where FILE_NAME = 'made.txt'",
         "update AD_ATTACHMENT_FILES set FILE_NAME = :W where FILE_NAME = 'made.txt'",
         "select FILE_NAME, FILE_DESCRIPTION from AD_ATTACHMENT_FILES where FILE_NAME in ('made.txt', 'Ben''s')",
         "Ben's|Seen"},
    };
    // The lines came with the engagement, without working rows.
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                     "values (:Q, :A, :P, 1, 'Counted?')",
                     Params{keys}.set("P", itemID("A1")));
        side.execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                     "values (:R, :A, :B11, 0, 'Count the till')",
                     keys);
    });
    for (const TKind& kind : kinds)
        copy->execute(kind.Made, keys);
    returnTwice(kinds, &TKind::Annas, keys);
}

// A return whose receipt a stop after its merge's commit kept from being written gets it when it is offered again and
// found merged before, so that the copy still sends its changes once; a return into an engagement that took no
// changes any more gets none, however often it is offered, and its changes come with the next return.
TEST_F(OfflineMerge, AReturnMergedBeforeGetsItsReceiptOnlyWhereItsMergeAppliedIt)
{
    const Params keys{{"A", auditID}};
    riskOnBothSides();
    const QString receipts = receiptsFile();
    const auto mergeAgain = [&] {
        QFile::copy(copyFolder.filePath("kept.xml"), listFile());
        QFile::copy(copyFolder.filePath("kept-return.xml"), offline.filePath("return.xml"));
        EXPECT_THAT(merge().Text().toStdString(), HasSubstr("merged on"));
    };
    const auto prepareAndKeep = [&] {
        prepare();
        for (const QString& name : {QString("kept.xml"), QString("kept-return.xml")})
            QFile::remove(copyFolder.filePath(name));
        QFile::copy(listFile(), copyFolder.filePath("kept.xml"));
        QFile::copy(offline.filePath("return.xml"), copyFolder.filePath("kept-return.xml"));
    };

    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    prepareAndKeep();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", keys);
    ASSERT_TRUE(merge().Engagements.at(0).Locked);
    mergeAgain();
    EXPECT_FALSE(QFile::exists(receipts)) << "nothing of the return was applied";

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", keys);
    copy->execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741");
    prepareAndKeep();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows("select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741"),
              QStringList{"Anna's|3"});
    QFile::remove(receipts);
    mergeAgain();
    EXPECT_TRUE(QFile::exists(receipts));

    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Ben''s' where RISK_ID = 990741");
    copy->execute("update AUDIT_RISK_REGISTER set RISK_IMPACT = 4 where RISK_ID = 990741");
    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows("select RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT from AUDIT_RISK_REGISTER where RISK_ID = 990741"),
              QStringList{"Ben's|3|4"});
}

// Anna's return is merged, but a stop right after its commit keeps its receipt from the copy, and she prepares the
// engagement again before that return is offered once more: the new return carries the first one's change again.
// Ben changed the same column since. The new return applies nothing over it, the copy gets the first receipt, and the
// return that she prepares next brings only her later change.
TEST_F(OfflineMerge, AReturnPreparedAgainWhileAMergedOnesReceiptWasLostAppliesNothingOfThatOneAgain)
{
    riskOnBothSides();
    const QString receipts = receiptsFile();
    const char* held = "select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741";

    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    prepare();
    ASSERT_EQ(merge().Text(), "");
    ASSERT_TRUE(QFile::remove(receipts));
    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Ben''s' where RISK_ID = 990741");
    copy->execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741");

    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_TRUE(summary.Engagements[0].RepeatsMerged);
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("Prepare it again on the offline copy"));
    EXPECT_EQ(db.rows(held), QStringList{"Ben's|1"});
    EXPECT_TRUE(QFile::exists(receipts));
    EXPECT_FALSE(QFile::exists(listFile())) << "nothing is left to offer";

    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows(held), QStringList{"Ben's|3"});
}

// As above, but the copy had prepared 150 more returns that never reached the server before it prepared this one, so
// that the new return names 151 earlier ones, the merged one last: the server still finds it and applies nothing again.
TEST_F(OfflineMerge, AReturnNamingManyEarlierReturnsWithoutAReceiptIsStillJudgedByTheOneMerged)
{
    riskOnBothSides();
    const char* held = "select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741";
    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    prepare();
    const QString merged = copy->scalar("select RETURN_ID from CORE_OFFLINE_PREPARED_RETURNS").toString();
    ASSERT_EQ(merge().Text(), "");
    ASSERT_TRUE(QFile::remove(receiptsFile()));
    for (int i = 0; i < 150; ++i)
        copy->execute("insert into CORE_OFFLINE_PREPARED_RETURNS (RETURN_ID, AUDIT_ID, LOG_ID) values (:R, :A, 1)",
                      {{"R", QString("00000000-0000-4000-8000-%1").arg(i, 12, 10, QChar('0'))}, {"A", auditID}});
    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Ben''s' where RISK_ID = 990741");
    copy->execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741");
    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_TRUE(summary.Engagements[0].RepeatsMerged) << summary.Text().toStdString();
    EXPECT_EQ(db.rows(held), QStringList{"Ben's|1"});

    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows(held), QStringList{"Ben's|3"});
}

// The package's receipts came back damaged from the folder they share: the merge that takes the next return writes
// them anew instead of failing after its commit, which held every later engagement and return of the package back,
// and the copy's next return brings only what is newer.
TEST_F(OfflineMerge, AMergeOverDamagedReceiptsWritesThemAnewAndTheNextReturnBringsOnlyWhatIsNewer)
{
    riskOnBothSides();
    const QString receipts = receiptsFile();
    const char* held = "select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741";

    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    prepare();
    replaceFile(receipts, "<Items><Item ID=\"41\" Retu");
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows(held), QStringList{"Anna's|1"});
    EXPECT_FALSE(QFile::exists(listFile())) << "nothing is left to offer";

    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Ben''s' where RISK_ID = 990741");
    copy->execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741");
    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows(held), QStringList{"Ben's|3"});
}

// The list of the return that Anna prepared before came back damaged: her next preparation begins it anew and tells
// her so, rather than failing until the file is removed by hand, and the return that it writes brings the work of the
// one before, which was never merged, with the newer.
TEST_F(OfflineMerge, ADamagedListOfTheReturnBeforeIsBegunAnewAndItsWorkComesWithTheNext)
{
    riskOnBothSides();
    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    prepare();
    replaceFile(listFile(), "<Items DatabaseID=\"FIRM-DB\" ReturnID=\"x\"><Item ID=\"41\" Na");
    copy->execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741");
    ui.expectMessage("could not be read, so it is begun anew");
    prepare();
    ui.verify();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows("select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741"),
              QStringList{"Anna's|3"});
}

// The list of the packages waiting on this computer, damaged, is made again from their folders: Anna's package and a
// second one prepared there before, named as the list of copies names it, are both offered, and the merge, which
// reads it after its commit, takes only Anna's off it.
TEST_F(OfflineMerge, ADamagedListOfThePackagesWaitingIsMadeAgainFromTheirFoldersAndLosesNone)
{
    riskOnBothSides();
    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    ASSERT_TRUE(QDir().mkpath(offline.filePath(QString("8/Outbox/%1").arg(auditID))));
    replaceFile(offline.filePath("8/engagements.return.xml"),
                QString(R"(<Items DatabaseID="FIRM-DB" ReturnID="r8"><Item ID="%1" Name="Desk's"/></Items>)")
                    .arg(auditID)
                    .toUtf8());
    ASSERT_TRUE(QDir().mkpath(offline.filePath("9/Outbox"))); // taken, never prepared
    replaceFile(offline.filePath("offline.xml"),
                R"(<Items><Item ID="8" Name="Desk"/><Item ID="9" Name="Old"/></Items>)");
    const QString returns = offline.filePath("return.xml");
    const auto waiting = [&] {
        QStringList packages;
        for (const TXMLOfflineDataItem& item : LoadOfflineDataList(returns).Items())
            packages << QString("%1 %2").arg(item.ID()).arg(item.Name());
        return packages;
    };
    replaceFile(returns, "<Items><Item ID=\"8\" Na");
    ui.expectMessage("so it is made again from their folders");
    prepare();
    ui.verify();
    EXPECT_EQ(waiting(), (QStringList{"8 Desk", "7 Laptop"}));

    replaceFile(returns, "<Items><Item ID=\"x\"/></Items>");
    EXPECT_TRUE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows("select RISK_NAME from AUDIT_RISK_REGISTER where RISK_ID = 990741"), QStringList{"Anna's"});
    EXPECT_EQ(waiting(), QStringList{"8 Desk"});
}

// Rows of every kind that came with the engagement. Anna changes one column of each on her copy and returns it; Ben
// then changes that column on the server, and Anna another one on the copy, or takes a link away that Ben made again.
// The second return sends only what changed since the first, which the server took: Ben's column stays beside Anna's
// second change, and his link stays.
TEST_F(OfflineMerge, AChangeThatAnEarlierReturnBroughtIsNotSentAgainOverAColleaguesLaterChange)
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterErrorsReport();
    RegisterAscertainmentsReport();
    RegisterProjectPlan();
    const Params keys{{"A", auditID}, {"B11", b11}, {"B12", b12}, {"T", oldTickmark}, {"E", anna}};
    struct TKind
    {
        const char* Name;
        /// The row on both sides, before the copy was made.
        const char* Made;
        /// Anna's first change on the copy, Ben's of the same column on the server, :W being his, and Anna's second,
        /// if any.
        const char* AnnasFirst;
        const char* Bens;
        const char* AnnasSecond;
        /// The columns on the server after the second return.
        const char* Held;
        const char* Expected;
    };
    const TKind kinds[] = {
        {"finding",
         "insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
         "ASCERTAINMENT_TITLE, FINDING_STATE) values (990701, :A, :B11, 'F-9', 'Late invoices', 0)",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Anna''s' where ASCERTAINMENT_ID = 990701",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = :W where ASCERTAINMENT_ID = 990701",
         "update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 5 where ASCERTAINMENT_ID = 990701",
         "select ASCERTAINMENT_TITLE, FINDING_STATE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = 990701",
         "Ben's|5"},
        {"risk",
         "insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
         "IS_SIGNIFICANT) values (990741, :A, 'R-1', 'Risk', 1, 1, 0)",
         "update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741",
         "update AUDIT_RISK_REGISTER set RISK_NAME = :W where RISK_ID = 990741",
         "update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741",
         "select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741", "Ben's|3"},
        {"adjustment",
         "insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE, ADJUSTMENT_FIXED, REPORT_ID) "
         "values (990721, :A, :B11, 'Noted', 0, 990720)",
         "update AD_ADJUSTMENTS set ADJUSTMENT_NOTE = 'Anna''s' where ADJUSTMENT_ID = 990721",
         "update AD_ADJUSTMENTS set ADJUSTMENT_NOTE = :W where ADJUSTMENT_ID = 990721",
         "update AD_ADJUSTMENTS set ADJUSTMENT_FIXED = 1 where ADJUSTMENT_ID = 990721",
         "select ADJUSTMENT_NOTE, ADJUSTMENT_FIXED from AD_ADJUSTMENTS where ADJUSTMENT_ID = 990721", "Ben's|1"},
        {"paper's file", "select 1 from RDB$DATABASE",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = 'Anna''s' where FILE_NAME = 'before.txt'",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = :W where FILE_NAME = 'before.txt'",
         "update AD_ATTACHMENT_FILES set FILE_PINNED = 1 where FILE_NAME = 'before.txt'",
         "select FILE_DESCRIPTION, FILE_PINNED from AD_ATTACHMENT_FILES where FILE_NAME = 'before.txt'", "Ben's|1"},
        {"task",
         "execute block (A bigint = :A, E bigint = :E) as begin "
         "update or insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED) values (:A, 1) matching (AUDIT_ID); "
         "insert into PM_TASKS (TASK_ID, TASK_TITLE, TASK_STATUS, CREATOR_ID) values (990761, 'Count', 0, :E); "
         "insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (990761, :A, 1); end",
         "update PM_TASKS set TASK_TITLE = 'Anna''s' where TASK_ID = 990761",
         "update PM_TASKS set TASK_TITLE = :W where TASK_ID = 990761",
         "update PM_TASKS set TASK_STATUS = 2 where TASK_ID = 990761",
         "select TASK_TITLE, TASK_STATUS from PM_TASKS where TASK_ID = 990761", "Ben's|2"},
        {"paper's comment", "update AD_AUDIT_STEP_ITEMS set COMMENT = 'Seen' where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_AUDIT_STEP_ITEMS set COMMENT = 'Anna''s' where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_AUDIT_STEP_ITEMS set COMMENT = :W where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N-11' where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select COMMENT, DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS where ITEM_ID = :B11 and AUDIT_ID = :A",
         "Ben's|N-11"},
        {"tickmark", "select 1 from RDB$DATABASE",
         "update AD_TICKMARKS set TICKMARK_TEXT = 'Anna''s' where TICKMARK_ID = :T and AUDIT_ID = :A",
         "update AD_TICKMARKS set TICKMARK_TEXT = :W where TICKMARK_ID = :T and AUDIT_ID = :A",
         "update AD_TICKMARKS set TICKMARK_SYMBOLS = '◊' where TICKMARK_ID = :T and AUDIT_ID = :A",
         "select TICKMARK_TEXT, TICKMARK_SYMBOLS from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
         "Ben's|◊"},
        // A paper's own document comes back whole, as one document: Anna's first version is not sent again.
        {"paper's document",
         "insert into AD_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) values (:B11, :A, 'Made')",
         "update AD_IT_DOCUMENT_DETAILS set DOCUMENT_DATA = 'Anna''s' where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_IT_DOCUMENT_DETAILS set DOCUMENT_DATA = :W where ITEM_ID = :B11 and AUDIT_ID = :A", nullptr,
         "select cast(DOCUMENT_DATA as varchar(20)) from AD_IT_DOCUMENT_DETAILS where ITEM_ID = :B11 and AUDIT_ID = :A",
         "Ben's"},
        // Taken away on the copy, made again by Ben: the deletion went back with the first return.
        {"tickmark's link", "insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :B12)",
         "delete from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :B12",
         "insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :B12)", nullptr,
         "select count(*) from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :B12", "1"},
    };
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        // Anna leads the engagement, so that the plan's tasks are hers to change.
        side.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", keys);
        side.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                     "values (990720, :A, 1, 'Trial balance', 0)",
                     keys);
        for (const TKind& kind : kinds)
            side.execute(kind.Made, keys);
    });
    for (const TKind& kind : kinds)
        copy->execute(kind.AnnasFirst, keys);
    returnTwice(kinds, &TKind::AnnasSecond, keys);
}

// On her copy Anna writes a comment on B11 and one on C1, and a number and a comment on B21. While she may only read
// B.1 on the server, her return leaves B11's comment out, and Ben checks B21, which takes her comment but not her
// number. Ben then changes C1's and B21's comments, which her return applied; Anna gets her access back and returns
// again without any new work: her comment on B11 comes now, B21's number is left out again, and Ben's comments stay. A
// third return sends B11's comment no more.
TEST_F(OfflineMerge, AChangeThatAMergeLeftOutComesWithTheNextReturnAndNothingThatItApplied)
{
    const auto on = [&](qint64 item) { return Params{{"A", auditID}, {"I", item}}; };
    for (const auto& [paper, set] : {std::pair{b11, "COMMENT = 'Annas'"},
                                     {c1, "COMMENT = 'Annas'"},
                                     {b21, "COMMENT = 'Annas', DOCUMENT_NUMBER = 'N-22'"}})
        copy->execute(
            QString("update VIEW_USER_AD_AUDIT_STEP_ITEMS set %1 where ITEM_ID = :I and AUDIT_ID = :A").arg(set),
            on(paper));
    const Params cash{{"S", sectionID("B.1")}, {"A", auditID}, {"E", anna}};
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 1, 1)", cash);
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               Params{on(b21)}.set("E", ben));
    const auto held = [&] {
        return db.rows("select I.ITEM_SHIF, D.COMMENT, D.DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS D "
                       "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                       "where D.AUDIT_ID = :A and D.ITEM_ID in (:B11, :B21, :C1) order by 1",
                       {{"A", auditID}, {"B11", b11}, {"B21", b21}, {"C1", c1}});
    };
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied,
              (std::map<QString, qint64>{{"Comments and numbers of working papers", 2}}))
        << summary.Text().toStdString();
    EXPECT_EQ(held(), (QStringList{"B11|<null>|<null>", "B21|Annas|N-21", "C1|Annas|<null>"}));

    {
        Connection bens(db.options("BEN"));
        Transaction work(bens);
        work.start();
        for (const qint64 paper : {c1, b21})
            work.execute(Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Bens' "
                             "where ITEM_ID = :I and AUDIT_ID = :A"},
                         on(paper));
        work.commit();
    }
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)", cash);
    prepare();
    summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    // B21's number, refused again, is told as still waiting rather than as new.
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(summary.Engagements[0].StillWaiting,
              (std::map<QString, qint64>{{"Comments and numbers of working papers", 1}}));
    EXPECT_THAT(summary.Text().toStdString(), HasSubstr("still not applied, as you may not change them yet"));
    EXPECT_EQ(held(), (QStringList{"B11|Annas|<null>", "B21|Bens|N-21", "C1|Bens|<null>"}));

    db.execute("update AD_AUDIT_STEP_ITEMS set COMMENT = 'Bens' where ITEM_ID = :I and AUDIT_ID = :A", on(b11));
    prepare();
    summary = merge();
    EXPECT_EQ(held(), (QStringList{"B11|Bens|<null>", "B21|Bens|N-21", "C1|Bens|<null>"}));
}

// Anna decides a line of each statement and the engagement's materiality on her copy, and Ben decides the same on the
// server meanwhile: of what both decided the last merge wins, so her first return brings her decisions whole. Ben then
// changes his note, and her second return, which changed nothing since, leaves it.
TEST_F(OfflineMerge, ADecisionMadeOnBothSidesIsTheCopysAtItsFirstReturnAndAColleaguesLaterChangeStays)
{
    const Params keys{{"A", auditID}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) { AddStatementLines(side, keys); });
    const auto decide = [&](TestDatabase& side, const QString& who, int material, int materiality) {
        const Params made = Params{keys}.set("W", who).set("M", material).set("U", materiality);
        side.execute("insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
                     "values (990780, :A, :M, :W)",
                     made);
        side.execute("insert into AD_INCOMESTATEMENT_MATERIALITY (ACCOUNTISITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
                     "values (990785, :A, :M, :W)",
                     made);
        side.execute("update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON) "
                     "values (:A, :U, :W) matching (AUDIT_ID)",
                     made);
    };
    const auto held = [&] {
        return db.rows("select IS_MATERIAL, NOTE from AD_ACCOUNTITEMS_MATERIALITY where ACCOUNTITEM_ID = 990780") +
               db.rows("select IS_MATERIAL, NOTE from AD_INCOMESTATEMENT_MATERIALITY where ACCOUNTISITEM_ID = 990785") +
               db.rows("select USED_MATERIALITY, CHOOSING_REASON from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", keys);
    };
    decide(*copy, "Anna's", 1, 1200);
    decide(db, "Ben's", 0, 900);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(held(), (QStringList{"1|Anna's", "1|Anna's", "1200|Anna's"}));

    db.execute("update AD_ACCOUNTITEMS_MATERIALITY set NOTE = 'Ben''s later' where ACCOUNTITEM_ID = 990780");
    db.execute("update AD_AUDIT_MATERIALITY set CHOOSING_REASON = 'Ben''s later' where AUDIT_ID = :A", keys);
    prepare();
    summary = merge();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(held(), (QStringList{"1|Ben's later", "1|Anna's", "1200|Ben's later"}));
}

// The engagement's materiality and a benchmark's percent came with it; Anna deletes both on her copy. While she may
// only read the engagement on the server her return leaves both deletions out, counted and named; once she may change
// it again, her next return deletes them.
TEST_F(OfflineMerge, AMaterialityDecisionAndAPercentDeletedOnTheCopyAreDeletedByItsReturn)
{
    const Params keys{{"A", auditID}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AS_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, FORMULA_CODE, FORMULA_NAME, "
                     "FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP) "
                     "values (990790, :A, 'M9', 'Assets', '1', 1, 2)",
                     keys);
        side.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON) "
                     "values (:A, 1200, 'Stable')",
                     keys);
        side.execute("insert into AD_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT) "
                     "values (990790, :A, 1.5)",
                     keys);
    });
    copy->execute("delete from AD_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A", keys);
    copy->execute("delete from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", keys);
    const auto held = [&] {
        return db.rows("select USED_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", keys) +
               db.rows("select MATERIALITY_PERCENT from AD_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A", keys);
    };
    setAnnasEngagementAccess(2);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Materiality", 2}}))
        << summary.Text().toStdString();
    EXPECT_EQ(held(), (QStringList{"1200", "1.5"}));
    setAnnasEngagementAccess(3);
    prepare();
    summary = merge();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(held(), QStringList());
}

// Anna's comment on B11 is left out while she may only read B.1. Her access back, she returns without new work, which
// brings it; that receipt is lost, Ben changes the comment, and her next return, which carries the comment again,
// names the one before among its earlier returns, so the server applies nothing of it over Ben's.
TEST_F(OfflineMerge, AReturnWithNothingNewInItsLogIsNamedByTheNextAsOneItMayCarryAgain)
{
    const Params b11Keys{{"A", auditID}, {"I", b11}};
    const Params cash{{"S", sectionID("B.1")}, {"A", auditID}, {"E", anna}};
    const auto comment = [&] {
        return db.rows("select COMMENT from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", b11Keys);
    };
    copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Annas' where ITEM_ID = :I and AUDIT_ID = :A",
                  b11Keys);
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 1, 1)", cash);
    prepare();
    ASSERT_EQ(merge().Engagements.at(0).NotApplied,
              (std::map<QString, qint64>{{"Comments and numbers of working papers", 1}}));
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)", cash);
    prepare();
    ASSERT_EQ(merge().Text(), "");
    ASSERT_EQ(comment(), QStringList{"Annas"});
    ASSERT_TRUE(QFile::remove(receiptsFile()));

    db.execute("update AD_AUDIT_STEP_ITEMS set COMMENT = 'Bens' where ITEM_ID = :I and AUDIT_ID = :A", b11Keys);
    prepare();
    EXPECT_TRUE(merge().Engagements.at(0).RepeatsMerged);
    EXPECT_EQ(comment(), QStringList{"Bens"});
}

// B21's comment and number are left out whole while Anna may only read its section; then Ben checks it, and her
// access is back: the comment goes in, and the number, which the checked paper refuses, is the same change still
// waiting, not a new one.
TEST_F(OfflineMerge, ARowLeftOutAgainInSomeOfTheColumnsLeftBeforeIsToldAsStillWaiting)
{
    const Params b21Keys{{"A", auditID}, {"I", b21}};
    const Params section{
        {"S", db.scalar("select STEP_ID from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", b21Keys)},
        {"A", auditID},
        {"E", anna}};
    copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Annas', DOCUMENT_NUMBER = 'N-22' "
                  "where ITEM_ID = :I and AUDIT_ID = :A",
                  b21Keys);
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 1, 1)", section);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.at(0).NotApplied,
              (std::map<QString, qint64>{{"Comments and numbers of working papers", 1}}))
        << summary.Text().toStdString();
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               Params{b21Keys}.set("E", ben));
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)", section);
    prepare();
    summary = merge();
    EXPECT_EQ(summary.Engagements.at(0).NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(summary.Engagements.at(0).StillWaiting,
              (std::map<QString, qint64>{{"Comments and numbers of working papers", 1}}));
    EXPECT_EQ(db.rows("select COMMENT, DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                      b21Keys),
              QStringList{"Annas|N-21"});
}

// Anna's comment on B11 is left out while she may only read B.1, and the receipt of that merge is lost: it is written
// again when the same return is offered once more, and when a return that she prepared before she had it carries
// that one again. Each such receipt still names B11, so that her comment comes once her access is back.
TEST_F(OfflineMerge, AChangeThatAMergeLeftOutIsNamedInAReceiptWrittenAgain)
{
    const Params b11Keys{{"A", auditID}, {"I", b11}};
    const Params cash{{"S", sectionID("B.1")}, {"A", auditID}, {"E", anna}};
    const QString kept = copyFolder.filePath("kept.xml");
    const QString keptReturns = copyFolder.filePath("kept-return.xml");
    // Merged without B11's comment, its lists kept as a stop after the merge's commit leaves them, its receipt lost.
    const auto leftOut = [&](const QString& text) {
        copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = :C where ITEM_ID = :I and AUDIT_ID = :A",
                      Params{b11Keys}.set("C", text));
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 2, 1, 1)", cash);
        prepare();
        QFile::remove(kept);
        QFile::remove(keptReturns);
        ASSERT_TRUE(QFile::copy(listFile(), kept) && QFile::copy(offline.filePath("return.xml"), keptReturns));
        const TOfflineMergeSummary summary = merge();
        ASSERT_EQ(summary.Engagements.size(), 1u);
        ASSERT_EQ(summary.Engagements[0].NotApplied,
                  (std::map<QString, qint64>{{"Comments and numbers of working papers", 1}}))
            << summary.Text().toStdString();
        ASSERT_TRUE(QFile::remove(receiptsFile()));
    };
    const auto comesBack = [&](const QString& text) {
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 3, 1, 1)", cash);
        prepare();
        EXPECT_EQ(merge().Text(), "");
        EXPECT_EQ(db.rows("select COMMENT from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A", b11Keys),
                  QStringList{text});
    };

    leftOut("Annas");
    ASSERT_TRUE(QFile::copy(kept, listFile()) && QFile::copy(keptReturns, offline.filePath("return.xml")));
    ASSERT_THAT(merge().Text().toStdString(), HasSubstr("merged on"));
    comesBack("Annas");

    leftOut("Annas again");
    prepare();
    ASSERT_TRUE(merge().Engagements.at(0).RepeatsMerged);
    comesBack("Annas again");
}

// Rows of every kind that came with the engagement, each changed in one column on Anna's copy while she may only read
// the engagement on the server, or is denied it whole, so that its views show her none of them: her return leaves them
// all out. Ben then changes another column of each; Anna gets her access back and returns again without new work,
// which brings her changes beside his.
class OfflineMergeLeftOut : public OfflineMergeFixture, public testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(AtLevel, OfflineMergeLeftOut, testing::Values(2, 1),
                         [](const testing::TestParamInfo<int>& level) {
                             return level.param == 2 ? std::string("ReadOnly") : std::string("Denied");
                         });

TEST_P(OfflineMergeLeftOut, ChangesOfEveryKindThatAMergeLeftOutComeWithTheNextReturnBesideAColleaguesLaterOnes)
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterErrorsReport();
    RegisterAscertainmentsReport();
    const Params keys{{"A", auditID}, {"B11", b11}, {"T", oldTickmark}};
    struct TKind
    {
        const char* Name;
        const char* Made;
        const char* Annas;
        const char* Bens;
        const char* Held;
        const char* Expected;
    };
    const TKind kinds[] = {
        {"risk",
         "insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
         "IS_SIGNIFICANT) values (990741, :A, 'R-1', 'Risk', 1, 1, 0)",
         "update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741",
         "update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741",
         "select RISK_NAME, RISK_LIKELIHOOD from AUDIT_RISK_REGISTER where RISK_ID = 990741", "Anna's|3"},
        {"materiality",
         "update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON) "
         "values (:A, 1200, 'Stable') matching (AUDIT_ID)",
         "update AD_AUDIT_MATERIALITY set CHOOSING_REASON = 'Anna''s' where AUDIT_ID = :A",
         "update AD_AUDIT_MATERIALITY set USED_MATERIALITY = 1500 where AUDIT_ID = :A",
         "select CHOOSING_REASON, USED_MATERIALITY from AD_AUDIT_MATERIALITY where AUDIT_ID = :A", "Anna's|1500"},
        {"finding",
         "insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
         "ASCERTAINMENT_TITLE, FINDING_STATE) values (990701, :A, :B11, 'F-9', 'Late invoices', 0)",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Anna''s' where ASCERTAINMENT_ID = 990701",
         "update AD_DOCUMENT_ASCERTAINMENTS set FINDING_STATE = 5 where ASCERTAINMENT_ID = 990701",
         "select ASCERTAINMENT_TITLE, FINDING_STATE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = 990701",
         "Anna's|5"},
        {"paper's file", "select 1 from RDB$DATABASE",
         "update AD_ATTACHMENT_FILES set FILE_DESCRIPTION = 'Anna''s' where FILE_NAME = 'before.txt'",
         "update AD_ATTACHMENT_FILES set FILE_PINNED = 1 where FILE_NAME = 'before.txt'",
         "select FILE_DESCRIPTION, FILE_PINNED from AD_ATTACHMENT_FILES where FILE_NAME = 'before.txt'", "Anna's|1"},
        {"tickmark", "select 1 from RDB$DATABASE",
         "update AD_TICKMARKS set TICKMARK_TEXT = 'Anna''s' where TICKMARK_ID = :T and AUDIT_ID = :A",
         "update AD_TICKMARKS set TICKMARK_SYMBOLS = '◊' where TICKMARK_ID = :T and AUDIT_ID = :A",
         "select TICKMARK_TEXT, TICKMARK_SYMBOLS from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
         "Anna's|◊"},
        {"paper's note", "insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:B11, :A, 'Seen')",
         "update AD_DOCUMENT_NOTES set DOCUMENT_NOTE = 'Anna''s' where ITEM_ID = :B11 and AUDIT_ID = :A",
         "update AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N-11' where ITEM_ID = :B11 and AUDIT_ID = :A",
         "select N.DOCUMENT_NOTE, D.DOCUMENT_NUMBER from AD_DOCUMENT_NOTES N join AD_AUDIT_STEP_ITEMS D "
         "on D.ITEM_ID = N.ITEM_ID and D.AUDIT_ID = N.AUDIT_ID where N.ITEM_ID = :B11 and N.AUDIT_ID = :A",
         "Anna's|N-11"},
    };
    madeOnBothSidesChangedOnTheCopy(kinds, keys, &TKind::Made, &TKind::Annas);
    const auto access = [&](int level) { setAnnasEngagementAccess(level); };
    access(GetParam());
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_FALSE(summary.Engagements[0].NotApplied.empty());
    for (const TKind& kind : kinds) {
        EXPECT_THAT(db.rows(kind.Held, keys).join(',').toStdString(), testing::Not(HasSubstr("Anna's"))) << kind.Name;
        db.execute(kind.Bens, keys);
    }
    access(3);
    prepare();
    summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    for (const TKind& kind : kinds)
        EXPECT_EQ(db.rows(kind.Held, keys).join(','), QString(kind.Expected)) << kind.Name;
}

// Anna deletes a risk on her copy while she is denied the engagement on the server, whose register then shows her
// none: the merge leaves the deletion out and names it, and once she is let in again her next return deletes the risk.
TEST_F(OfflineMerge, ADeletionThatTheViewsKeptFromADeniedMemberComesOnceSheIsLetIn)
{
    riskOnBothSides();
    copy->execute("delete from AUDIT_RISK_REGISTER where RISK_ID = 990741");
    setAnnasEngagementAccess(1);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Risk register", 1}}))
        << summary.Text().toStdString();
    setAnnasEngagementAccess(3);
    prepare();
    summary = merge();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(db.rows("select count(*) from AUDIT_RISK_REGISTER where RISK_ID = 990741"), QStringList{"0"});
}

// Anna, who leads the engagement, reaches further with a task of its plan: from section B.1, as it came, and from B.2,
// a link that her first return brought. She changes both while she is denied the engagement on the server, whose plan
// then shows her none of its rows: the merge leaves both out and names them, so that her next return tells them as
// still waiting, and once she is let in again her next return brings them.
TEST_F(OfflineMerge, APlanLinksChangesThatTheViewsKeptFromADeniedMemberComeOnceSheIsLetIn)
{
    RegisterProjectPlan();
    const Params keys{{"A", auditID}, {"E", anna}, {"B1", sectionID("B.1")}, {"B2", sectionID("B.2")}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", keys);
        side.execute(
            "execute block (A bigint = :A, E bigint = :E, S bigint = :B1) as begin "
            "update or insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED) values (:A, 1) matching (AUDIT_ID); "
            "insert into PM_TASKS (TASK_ID, TASK_TITLE, TASK_STATUS, CREATOR_ID) values (990761, 'Count', 0, :E); "
            "insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (990761, :A, 1); "
            "insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
            "values (:S, :A, 990761, 0); end",
            keys);
    });
    copy->execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                  "values (:B2, :A, 990761, 0)",
                  keys);
    prepare();
    ASSERT_EQ(merge().Text(), "");
    const auto reach = [&] {
        return db.rows("select S.STEP_SHIF, L.IMPACT_ON_CHILDREN from AD_AUDIT_SCHEDULE_TASK_STEP L "
                       "join AS_AUDIT_STEPS S on S.STEP_ID = L.STEP_ID and S.AUDIT_ID = L.AUDIT_ID "
                       "where L.AUDIT_ID = :A and L.TASK_ID = 990761 order by 1",
                       keys);
    };
    ASSERT_EQ(reach(), (QStringList{"B.1|0", "B.2|0"}));

    copy->execute(
        "update AD_AUDIT_SCHEDULE_TASK_STEP set IMPACT_ON_CHILDREN = 2 where STEP_ID = :B1 and TASK_ID = 990761", keys);
    copy->execute(
        "update AD_AUDIT_SCHEDULE_TASK_STEP set IMPACT_ON_CHILDREN = 1 where STEP_ID = :B2 and TASK_ID = 990761", keys);
    setAnnasEngagementAccess(1);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{{"Project plan", 2}}))
        << summary.Text().toStdString();
    EXPECT_EQ(reach(), (QStringList{"B.1|0", "B.2|0"}));
    // Named, they are told at the next return as still waiting, not as new.
    prepare();
    summary = merge();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(summary.Engagements[0].StillWaiting, (std::map<QString, qint64>{{"Project plan", 2}}));
    setAnnasEngagementAccess(3);
    prepare();
    summary = merge();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(reach(), (QStringList{"B.1|2", "B.2|1"}));
}

// Rows that Anna made on her copy, which the first return brought under keys that the server drew: an account, a row
// of the trial balance on it, a risk and a finding. She changes each on the copy while she may only read the
// engagement on the server, so the next return leaves them out; the one after, her access back, brings them.
TEST_F(OfflineMerge, ChangesOfRowsThatTheCopyMadeThatAMergeLeftOutComeWithTheNextReturn)
{
    RegisterTrialBalance();
    RegisterAuditReportItems();
    RegisterAscertainmentsReport();
    const Params keys{{"A", auditID}, {"B11", b11}};
    struct TKind
    {
        const char* Name;
        const char* Made;
        const char* Annas;
        const char* Held;
        const char* Expected;
    };
    const TKind kinds[] = {
        {"account",
         "insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
         "values (990791, :A, '991', 'Cash')",
         "update AS_AUDIT_ACCOUNTCHART set ACCOUNT_NAME = 'Anna''s' where ACCOUNT_ID = 990791",
         "select ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '991'", "Anna's"},
        {"trial balance's row on it",
         "insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT) values (990791, :A, 990720, 1)",
         "update AD_TB_START set NS_DT = 5 where ACCOUNT_ID = 990791",
         "select T.NS_DT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID "
         "and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A and C.ACCOUNT_SHIF = '991'",
         "5.00"},
        {"risk",
         "insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
         "IS_SIGNIFICANT) values (990742, :A, 'R-8', 'Made', 1, 1, 0)",
         "update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990742",
         "select RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = 'R-8'", "Anna's"},
        {"finding",
         "insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
         "ASCERTAINMENT_TITLE, FINDING_STATE) values (990702, :A, :B11, 'F-8', 'Made', 0)",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Anna''s' where ASCERTAINMENT_ID = 990702",
         "select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ASCERTAINMENT_CODE = 'F-8'",
         "Anna's"},
    };
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                     "values (990720, :A, 1, 'Trial balance', 0)",
                     keys);
    });
    // She may edit the engagement's methodology, and so its chart of accounts.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               Params{keys}.set("E", anna));
    for (const TKind& kind : kinds)
        copy->execute(kind.Made, keys);
    prepare();
    ASSERT_EQ(merge().Text(), "");

    const auto access = [&](int level) { setAnnasEngagementAccess(level); };
    for (const TKind& kind : kinds)
        copy->execute(kind.Annas, keys);
    access(2);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_FALSE(summary.Engagements[0].NotApplied.empty());
    for (const TKind& kind : kinds)
        EXPECT_NE(db.rows(kind.Held, keys).join(','), QString(kind.Expected)) << kind.Name << " was applied";
    access(3);
    prepare();
    summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    for (const TKind& kind : kinds)
        EXPECT_EQ(db.rows(kind.Held, keys).join(','), QString(kind.Expected)) << kind.Name;
}

// Anna tests activity C-9 on B12, which she may not read on the server now: the link is left out, named in the
// receipt, and told at the next return as still waiting; once she may read B12 again it comes.
TEST_F(OfflineMerge, AControlTestOnAPaperThatTheMemberMayNotReadIsNamedAndToldAsWaitingAtTheNextReturn)
{
    const Params keys{{"A", auditID}, {"B12", b12}, {"E", anna}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME) "
                     "values (990751, :A, 'C-9', 'Count')",
                     keys);
    });
    copy->execute("insert into AD_CA_CONTROL_TESTS (ACTION_ID, ITEM_ID, AUDIT_ID) values (990751, :B12, :A)", keys);
    const auto access = [&](int level) {
        db.execute("execute procedure SET_ACL_STEP_ITEM(:B12, :A, :E, :L)", Params{keys}.set("L", level));
    };
    const std::map<QString, qint64> tests{{"Control activities", 1}};

    access(1);
    prepare();
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, tests) << summary.Text().toStdString();
    EXPECT_THAT(readFile(receiptsFile()).toStdString(), HasSubstr("TABLE_NAME=\"AD_CA_CONTROL_TESTS\""));
    prepare();
    summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(summary.Engagements[0].StillWaiting, tests);

    access(3);
    prepare();
    EXPECT_EQ(merge().Text(), "");
    EXPECT_EQ(db.rows("select count(*) from AD_CA_CONTROL_TESTS where ACTION_ID = 990751 and ITEM_ID = :B12", keys),
              QStringList{"1"});
}

// Anna takes Ben's tickmark off B12 on her copy while she is denied the whole engagement on the server: the return
// leaves it out and says so, and her next return, once she is let in again, takes it off.
TEST_F(OfflineMerge, ATickmarksLinkThatADeniedMemberTookOffComesOffOnceSheIsLetInAgain)
{
    const Params keys{{"A", auditID}, {"B12", b12}, {"T", oldTickmark}, {"E", anna}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :B12)", keys);
    });
    copy->execute("delete from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :B12", keys);
    const auto access = [&](int level, int allowed) {
        db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, "
                   ":E, :L, :P, 1)",
                   Params{keys}.set("L", level).set("P", allowed));
    };
    const auto links = [&] {
        return db.rows("select count(*) from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A "
                       "and ITEM_ID = :B12",
                       keys);
    };

    expectLinkTakenOffOnlyOnceReadable(access, links);
}

// Anna links the old tickmark to B12 on her copy, and her first return makes the link. She then takes it off there,
// while she may no longer read B12, or the engagement at all: her second return leaves it on the server, tells it and
// names it, and once she may read it again the link comes off.
TEST_F(OfflineMerge, ATickmarksLinkMadeOfflineAndTakenOffAfterItsReturnComesOffOnceTheMemberMayReadItsPaper)
{
    const struct
    {
        const char* denied;
        qint64 paper;
        const char* access;
    } cases[] = {
        {"the paper", b12, "execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, :L, :P)"},
        {"the engagement", b21,
         "execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, :L, "
         ":P, 1)"},
    };
    for (const auto& [denied, paper, access] : cases) {
        SCOPED_TRACE(denied);
        const Params keys{{"A", auditID}, {"I", paper}, {"T", oldTickmark}, {"E", anna}};
        const auto links = [&] {
            return db.rows("select count(*) from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A "
                           "and ITEM_ID = :I",
                           keys);
        };
        const auto setAccess = [&](int level, int allowed) {
            db.execute(access, Params{keys}.set("L", level).set("P", allowed));
        };
        copy->execute("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                      "values (:T, :A, :I)",
                      keys);
        prepare();
        ASSERT_EQ(merge().Text(), "");
        ASSERT_EQ(links(), QStringList{"1"});

        copy->execute("delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A "
                      "and ITEM_ID = :I",
                      keys);
        expectLinkTakenOffOnlyOnceReadable(setAccess, links);
    }
}

// Only a return that the server took moves the copy on: one that it refused, and one that was prepared again before
// any merge, leave their changes to the next return, which brings them all.
TEST_F(OfflineMerge, AReturnThatTheServerRefusedOrNeverMergedLeavesItsChangesToTheNextReturn)
{
    const Params keys{{"A", auditID}, {"B11", b11}};
    riskOnBothSides();
    const auto onServer = [&] {
        return db.rows("select RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT from AUDIT_RISK_REGISTER "
                       "where RISK_ID = 990741");
    };

    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741");
    prepare();
    EXPECT_THAT(errorOf([&] { TAuditDataOfflineReturn::Merge(offline.path(), kPackage, "OTHER-DB"); }),
                HasSubstr("prepared for another database"));
    copy->execute("update AUDIT_RISK_REGISTER set RISK_LIKELIHOOD = 3 where RISK_ID = 990741");
    prepare();
    copy->execute("update AUDIT_RISK_REGISTER set RISK_IMPACT = 4 where RISK_ID = 990741");
    prepare();
    EXPECT_FALSE(QFile::exists(receiptsFile())) << "nothing was merged yet";
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(onServer(), QStringList{"Anna's|3|4"});

    // A receipt names a return by its key, which only the copy that prepared it keeps: one installed afresh takes no
    // other copy's receipt for its own log, and sends all that its log holds.
    db.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Ben''s', RISK_LIKELIHOOD = 1 where RISK_ID = 990741");
    copy->execute("delete from CORE_OFFLINE_PREPARED_RETURNS");
    prepare();
    ASSERT_EQ(merge().Text(), "");
    EXPECT_EQ(onServer(), QStringList{"Anna's|3|4"});
}

// On her copy Anna deletes two findings, a risk and Ben's tickmark, which came with the engagement, and a finding with
// its detail. Meanwhile on the server Ben deleted the first finding, the risk and the tickmark, and took the second
// finding's paper B12 from Anna. What the server no longer shows her is counted as not applied, as any other miss
// is; the finding with its detail is deleted, and its detail, which went with it, counts as nothing.
TEST_F(OfflineMerge, ADeletionOfARowThatTheServerNoLongerShowsTheMemberIsCountedAsNotApplied)
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterAscertainmentsReport();
    const Params keys{{"A", auditID}, {"B11", b11}, {"B12", b12}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        for (const auto& [finding, paper] : {std::pair{990801, b11}, {990802, b12}, {990803, b11}})
            side.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT) "
                         "values (:F, :A, :P, 'Found')",
                         Params{keys}.set("F", finding).set("P", paper));
        side.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE) "
                     "values (990813, 990803, 'State')");
        side.execute("insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, "
                     "RISK_IMPACT, IS_SIGNIFICANT) values (990841, :A, 'R-1', 'Risk', 1, 1, 0)",
                     keys);
    });
    for (TestDatabase* side : {copy.get(), &db}) {
        side->execute("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = 990801");
        side->execute("delete from AUDIT_RISK_REGISTER where RISK_ID = 990841");
        side->execute("delete from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                      Params{keys}.set("T", oldTickmark));
    }
    copy->execute("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID in (990802, 990803)");
    db.execute("execute procedure SET_ACL_STEP_ITEM(:B12, :A, :E, 1)", Params{keys}.set("E", anna));
    prepare();
    const TOfflineMergeSummary summary = merge();
    EXPECT_EQ(db.rows("select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID >= 990801 "
                      "union all select DATA_ID from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID >= 990801"),
              QStringList{"990802"});
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied,
              (std::map<QString, qint64>{{"Findings", 2}, {"Risk register", 1}, {"Tickmarks", 1}}))
        << summary.Text().toStdString();
}

// A copy whose change log was kept before the log named the blobs that an update changed: Anna completed a question
// and wrote its note in one save, and commented B21 as she completed it. The log names the marks only, so the note and
// the comment come back rather than being taken for a change of the marks alone.
TEST_F(OfflineMerge, AnOlderCopysLogOfAMarkAndATextChangedTogetherBringsTheTextBack)
{
    RegisterWorkingPaperChanges();
    constexpr qint64 kQ1 = 990901;
    const qint64 a1 = itemID("A1");
    const Params line{{"I", kQ1}, {"A", auditID}};
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()}) {
        side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                      "values (:I, :A, :P, :I, 'Counted?')",
                      Params{line}.set("P", a1));
        side->execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
                      "values (:I, :A, 1, 'Seen')",
                      line);
    }
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    copy->execute(
        "update AD_IT_CHECKLIST_ITEMS set COMPLETED = 1, COMPLETED_ON = '2026-12-02 09:00', COMPLETED_BY = :E, "
        "ITEM_NOTE = 'Counted twice' where ITEM_ID = :I and AUDIT_ID = :A",
        Params{line}.set("E", anna));
    copy->execute("update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 1, COMPLETED_ON = '2026-12-01 10:00', "
                  "COMMENT = 'Bank letter in' where ITEM_ID = :I and AUDIT_ID = :A",
                  {{"I", b21}, {"A", auditID}});
    // As the triggers of a copy made before logged it: no blob named, and no mark that the blobs are.
    copy->execute("delete from IBE$LOG_FIELDS where FIELD_NAME in ('ITEM_NOTE', 'COMMENT', 'IBE$BLOBS')");
    prepare();
    ASSERT_EQ(merge().Engagements.size(), 1u);
    EXPECT_EQ(db.rows("select ITEM_VALUE, ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A "
                      "union all select DOCUMENT_NUMBER, COMMENT from AD_AUDIT_STEP_ITEMS "
                      "where ITEM_ID = :B21 and AUDIT_ID = :A",
                      Params{line}.set("B21", b21)),
              (QStringList{"1|Counted twice", "N-21|Bank letter in"}));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// Writes the raw file again with `change` made to its first row, and the column `column` of the type `type`.
void Tamper(const QString& path, const QString& column, FieldType type, const Value& value)
{
    std::vector<ColumnInfo> columns;
    std::vector<Record> rows;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        TableFileReader reader(file);
        columns = reader.columns();
        while (reader.next())
            rows.push_back(reader.record());
    }
    ASSERT_FALSE(rows.empty()) << path.toStdString();
    rows.front().set(column, value);
    for (ColumnInfo& info : columns)
        if (info.name == column)
            info.type = type;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TableFileWriter writer(file, columns);
    for (const Record& row : rows) {
        std::vector<Value> values;
        for (const ColumnInfo& info : columns)
            values.push_back(row[info.name]);
        writer.write(values);
    }
    writer.finish();
}

/// A value that no column takes, written into a returned file in place of its first row's.
struct TTamperedValue
{
    const char* File;
    const char* Column;
    FieldType Type;
    Value Tampered;
};

/// Tampers each case's file of the return in `outbox` in turn: `merge` refuses the file by its name and leaves what
/// `held` reads of the server as it was. Each file is put back after its case.
void ExpectEachRefusedByName(const QString& outbox, std::span<const TTamperedValue> cases,
                             const std::function<void()>& merge, const std::function<QStringList()>& held)
{
    const QStringList before = held();
    for (const TTamperedValue& c : cases) {
        const QString path = outbox + c.File;
        const QString kept = path + ".kept";
        ASSERT_TRUE(QFile::copy(path, kept)) << c.File << QDir(outbox).entryList().join(' ').toStdString();
        Tamper(path, c.Column, c.Type, c.Tampered);
        EXPECT_THAT(errorOf(merge), HasSubstr(std::string(c.File) + " is damaged or not of this program")) << c.File;
        EXPECT_EQ(held(), before) << c.File;
        QFile::remove(path);
        QFile::rename(kept, path);
    }
}

// A return whose file holds a value that no column takes, as only damage or another program writes it, is refused
// with the file named, and the engagement takes nothing of the return; put right, the same return merges whole.
TEST_F(OfflineMerge, AValueOfAReturnThatNoColumnTakesRefusesTheFileByNameAndMergesNothing)
{
    RegisterWorkingPaperChanges();
    constexpr qint64 kQ1 = 990711;
    const Params q1{{"I", kQ1}, {"A", auditID}};
    // The line came with the engagement: the copy holds it unstamped.
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* side : {&db, copy.get()})
        side->execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                      "values (:I, :A, :P, 1, 'Counted?')",
                      Params{q1}.set("P", itemID("A1")));
    copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    workOffline();
    copy->execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
                  "values (:I, :A, 1, 'Twice') matching (ITEM_ID, AUDIT_ID)",
                  q1);
    copy->execute("insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, "
                  "QUESTIONNAIRE_SCORE) values (:I, :A, '<Answers/>', 4)",
                  {{"I", itemID("A11")}, {"A", auditID}});
    prepare();
    const QString outbox = offline.filePath(QString("%1/Outbox/%2/").arg(kPackage).arg(auditID));
    const auto held = [&] {
        return serverWork() << db.rows("select ITEM_VALUE, ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I "
                                       "and AUDIT_ID = :A union all select QUESTIONNAIRE_SCORE, QUESTIONNAIRE_ANSWERS "
                                       "from AD_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A",
                                       q1);
    };
    const TTamperedValue cases[] = {
        // A pin that is neither set nor clear, through the merge's procedure of files.
        {"WorkingPapers-files-i", "FILE_PINNED", FieldType::Integer, Value(7)},
        // A note that is no UTF-8, stored as bytes.
        {"WorkingPapers-notes-i", "DOCUMENT_NOTE", FieldType::Blob, Value(QByteArray("\xD0\x28 ok", 5))},
        // An answer that no question has, of a line's row read whole.
        {"WorkingPapers-sitChecklist-i", "ITEM_VALUE", FieldType::Integer, Value(70000)},
        // Answers that are no UTF-8, streamed from the file.
        {"WorkingPapers-sitQuestionnaire-i", "QUESTIONNAIRE_ANSWERS", FieldType::Blob, Value(QByteArray("<\xFF/>", 4))},
        // A completion on a day past any that the server keeps.
        {"WorkingPapers-completed", "COMPLETED_ON", FieldType::DateTime, Value(QDate(10000, 1, 1), QTime(9, 0))},
    };
    ExpectEachRefusedByName(
        outbox, cases, [&] { merge(); }, held);
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_THAT(held(), testing::IsSupersetOf({"1|Twice", "4|<Answers/>"}));
}

// Each of a paper's eleven texts comes back by a return to who may write it, one that the copy made (its "-i" file) and
// one that it changed (its "-u"), as do a state row's comment and number that the copy changed and a tickmark's link
// that it took off.
// Each of the engagement's files of its papers, these and the rest, cut short as a failing disk leaves it, refuses the
// return naming it, and the engagement takes nothing of the return; whole again, the same return merges.
TEST_F(OfflineMerge, EachOfThePapersChangeFilesComesBackAndEachCutShortRefusesTheReturnByName)
{
    const struct
    {
        const char* File;
        const char* Table;
        const char* Column;
        bool Discussed;
    } texts[] = {
        {"conclusion", "AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION", false},
        {"ccomment", "AD_DOCUMENT_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT", false},
        {"cquestions", "AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS", true},
        {"moreinfo", "AD_DOCUMENT_MORE_INFO", "DOCUMENT_MORE_INFO", false},
        {"nextudit", "AD_DOCUMENT_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE", false},
        {"notes", "AD_DOCUMENT_NOTES", "DOCUMENT_NOTE", false},
        {"pq", "AD_DOCUMENT_PREVAUDIT_QUESTIONS", "QUESTIONS", true},
        {"proc", "AD_DOCUMENT_PROCEDURES", "DOCUMENT_PROCEDURES", false},
        {"ref", "AD_DOCUMENT_REFERENCES", "DOCUMENT_REFERENCES", false},
        {"tq", "AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS", true},
        {"type", "AD_DOCUMENT_TYPE_INFO", "DOCUMENT_TYPE_INFO", false},
    };
    const Params keys{{"A", auditID}, {"B11", b11}, {"B12", b12}, {"B21", b21}, {"T", oldTickmark}};
    // B21's texts, and a link of Ben's tickmark to B12, came with the package.
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        for (const auto& text : texts)
            side.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, %2%3) values (:B21, :A, 'Packaged'%4)")
                             .arg(text.Table, text.Column, text.Discussed ? ", QUESTIONS_DISCUSSED" : "",
                                  text.Discussed ? ", 0" : ""),
                         keys);
        side.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :B12)", keys);
    });
    for (const auto& text : texts) {
        copy->execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, %2%3) values (:B11, :A, 'Made'%4)")
                          .arg(text.Table, text.Column, text.Discussed ? ", QUESTIONS_DISCUSSED" : "",
                               text.Discussed ? ", 1" : ""),
                      keys);
        copy->execute(QString("update %1 set %2 = 'Changed'%3 where ITEM_ID = :B21 and AUDIT_ID = :A")
                          .arg(text.Table, text.Column, text.Discussed ? ", QUESTIONS_DISCUSSED = 1" : ""),
                      keys);
    }
    copy->execute("update AD_AUDIT_STEP_ITEMS set COMMENT = 'Bank letter in', DOCUMENT_NUMBER = 'N-21b' "
                  "where ITEM_ID = :B21 and AUDIT_ID = :A",
                  keys);
    copy->execute("delete from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A and ITEM_ID = :B12", keys);
    // The reviewer's comment is a controller's of the paper, the previous engagement's issues the team leader's: Anna
    // holds both on the server.
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", {{"A", auditID}, {"E", anna}});
    db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", auditID}});
    for (const qint64 paper : {b11, b21})
        db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 4, 1, 0)",
                   {{"I", paper}, {"A", auditID}, {"E", anna}});
    prepare();

    const auto held = [&] {
        QStringList rows;
        for (const auto& text : texts)
            rows << db.rows(
                QString("select '%1 ' || iif(ITEM_ID = :B11, 'B11', 'B21') || ' ' || %2%3 from %4 "
                        "where AUDIT_ID = :A order by ITEM_ID")
                    .arg(text.File, text.Column, text.Discussed ? " || ' ' || QUESTIONS_DISCUSSED" : "", text.Table),
                keys);
        rows << db.rows("select 'B21 ' || COMMENT || ' ' || DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS "
                        "where ITEM_ID = :B21 and AUDIT_ID = :A",
                        keys)
             << db.rows("select 'links ' || count(*) from AD_TICKMARKS_ITEMS where TICKMARK_ID = :T and AUDIT_ID = :A "
                        "and ITEM_ID = :B12",
                        keys);
        return rows;
    };
    const QStringList before = held();
    const QString outbox = offline.filePath(QString("%1/Outbox/%2/").arg(kPackage).arg(auditID));
    // Every file of the engagement's own that the merge reads, whether or not it holds rows; the papers' kinds write
    // theirs after "WorkingPapers-sit" and the kind's name, and the folders of new rows, the changed links and the
    // deleted files are written for the record alone.
    QStringList files;
    for (const QString& name : QDir(outbox).entryList({"WorkingPapers-*"}, QDir::Files, QDir::Name))
        if (!QRegularExpression("^WorkingPapers-sit[A-Z]").match(name).hasMatch() &&
            !QStringList{"WorkingPapers-folders-i", "WorkingPapers-tm-wp-u", "WorkingPapers-sitm-u",
                         "WorkingPapers-files-d"}
                 .contains(name))
            files << name;
    EXPECT_EQ(files.size(), 38) << files.join(' ').toStdString();
    for (const QString& name : files) {
        const QByteArray whole = readFile(outbox + name);
        replaceFile(outbox + name, whole.left(whole.size() * 2 / 3));
        EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr((name + " is damaged or not of this program").toStdString()))
            << name.toStdString();
        EXPECT_EQ(held(), before) << name.toStdString();
        replaceFile(outbox + name, whole);
    }

    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    QStringList expected;
    for (const auto& text : texts)
        expected << QString("%1 B11 Made%2").arg(text.File, text.Discussed ? " 1" : "")
                 << QString("%1 B21 Changed%2").arg(text.File, text.Discussed ? " 1" : "");
    expected << "B21 Bank letter in N-21b"
             << "links 0";
    EXPECT_EQ(held(), expected);
}

// The file of Ben's tickmark, which came with the engagement, is renamed and described on the copy while Ben pins it
// on the server: the return brings Anna's two columns beside his pin (the "-tm-files-u" file). Cut short, that file
// refuses the return by its name and nothing of it is applied.
TEST_F(OfflineMerge, ATickmarksFileChangedOnTheCopyComesBackBesideAColleaguesChangeAndCutShortIsRefusedByName)
{
    const Params keys{{"T", oldTickmark}, {"A", auditID}, {"F", 990781}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        side.execute(
            "insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DATA, FILE_PINNED) "
            "select :F, FOLDER_ID, 'bank.txt', 'x', 0 from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
            keys);
    });
    copy->execute("update AD_ATTACHMENT_FILES set FILE_NAME = 'bank letter.txt', FILE_DESCRIPTION = 'Signed' "
                  "where FILE_ID = :F",
                  keys);
    db.execute("update AD_ATTACHMENT_FILES set FILE_PINNED = 1 where FILE_ID = :F", keys);
    prepare();
    const QString held = "select FILE_NAME, coalesce(FILE_DESCRIPTION, ''), FILE_PINNED from AD_ATTACHMENT_FILES "
                         "where FILE_ID = :F";
    ASSERT_EQ(db.rows(held, keys), QStringList{"bank.txt||1"});

    const QString path = offline.filePath(QString("%1/Outbox/%2/WorkingPapers-tm-files-u").arg(kPackage).arg(auditID));
    const QByteArray whole = readFile(path);
    replaceFile(path, whole.left(whole.size() * 2 / 3));
    EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr("WorkingPapers-tm-files-u is damaged or not of this program"));
    EXPECT_EQ(db.rows(held, keys), QStringList{"bank.txt||1"});
    replaceFile(path, whole);

    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(db.rows(held, keys), QStringList{"bank letter.txt|Signed|1"});
}

// The manager's and the partner's marks that Anna set on her copy ("-checked_m", "-checked_p") come back only for the
// role she holds on the engagement: as its manager, her mark on B12 lands in her name on the copy's day; she is not its
// partner, so her partner's mark on B21 stays off.
TEST_F(OfflineMerge, AManagersOrAPartnersMarkFromTheCopyLandsOnlyForWhoHoldsTheRole)
{
    setAnnasEngagementAccess(3);
    db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :E where AUDIT_ID = :A", {{"A", auditID}, {"E", anna}});
    db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", auditID}});
    completedByBenOnBothSides({b12, b21});
    // The package is taken now, with both papers completed on both sides.
    takePackageNow();
    for (const auto& [paper, mark] : {std::pair{b12, "CHECKED_BY_MANAGER"}, {b21, "CHECKED_BY_PARTNER"}})
        copy->execute(QString("update AD_AUDIT_STEP_ITEMS set %1 = 1, %1_ON = '2026-12-02 09:00', %1_BY = :E "
                              "where ITEM_ID = :I and AUDIT_ID = :A")
                          .arg(mark),
                      {{"I", paper}, {"A", auditID}, {"E", anna}});
    prepare();
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(db.rows("select I.ITEM_SHIF, coalesce(D.CHECKED_BY_MANAGER, 0), coalesce(M.EMPLOYEE_FIRSTNAME, '-'), "
                      "coalesce(D.CHECKED_BY_MANAGER_ON, '-'), coalesce(D.CHECKED_BY_PARTNER, 0), "
                      "coalesce(P.EMPLOYEE_FIRSTNAME, '-') from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                      "left join EMPLOYEE M on M.EMPLOYEE_ID = D.CHECKED_BY_MANAGER_BY "
                      "left join EMPLOYEE P on P.EMPLOYEE_ID = D.CHECKED_BY_PARTNER_BY "
                      "where D.AUDIT_ID = :A and D.ITEM_ID in (:B12, :B21) order by 1",
                      {{"A", auditID}, {"B12", b12}, {"B21", b21}}),
              (QStringList{"B12|1|ANNA|2026-12-02 09:00:00.0000|0|-", "B21|0|-|-|0|-"}))
        << summary.Text().toStdString();
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// The return of every part of an engagement beside the risks, activities, statement assessments and materiality,
/// which the fixture registers: the papers', the findings', the misstatements', the trial balance's, the samples', the
/// statements' and the plan's.
void RegisterEveryPartsReturn()
{
    RegisterWorkingPaperChanges();
    RegisterAuditReportItems();
    RegisterErrorsReport();
    RegisterAscertainmentsReport();
    RegisterTrialBalance();
    RegisterSampling();
    RegisterStatements();
    RegisterProjectPlan();
}

// Each part of a return beside the papers', the risks, activities, findings, misstatements, samples, trial balance,
// materiality and plan, names its file where a value in it is one that no column takes, as only damage or another
// program writes it: the merge takes nothing of the engagement, and once the file is put right the same return merges.
TEST_F(OfflineMerge, AValueThatNoColumnTakesInAnyPartOfAReturnRefusesThatFileByName)
{
    RegisterEveryPartsReturn();
    const Params keys{{"A", auditID}, {"B11", b11}, {"E", anna}};
    // Rows that came with the engagement, and Anna's change of each on the copy.
    const std::pair<const char*, const char*> rows[] = {
        {"insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, "
         "IS_SIGNIFICANT) values (990741, :A, 'R-1', 'Risk', 1, 1, 0)",
         "update AUDIT_RISK_REGISTER set RISK_NAME = 'Anna''s' where RISK_ID = 990741"},
        {"insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME) "
         "values (990751, :A, 'C-1', 'Count')",
         "update AUDIT_CONTROL_ACTIONS set ACTION_NAME = 'Anna''s' where ACTION_ID = 990751"},
        {"insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
         "ASCERTAINMENT_TITLE, FINDING_STATE) values (990701, :A, :B11, 'F-9', 'Late invoices', 0)",
         "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_TITLE = 'Anna''s' where ASCERTAINMENT_ID = 990701"},
        {"insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
         "values (990720, :A, 1, 'Trial balance', 0)",
         "update AS_AUDIT_TB_REPORTS set ITEM_NAME = 'Anna''s' where ITEM_ID = 990720"},
        {"insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
         "values (990790, :A, '990', 'Cash')",
         "update AS_AUDIT_ACCOUNTCHART set ACCOUNT_NAME = 'Anna''s' where ACCOUNT_ID = 990790"},
        {"insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE, ADJUSTMENT_FIXED, REPORT_ID) "
         "values (990721, :A, :B11, 'Noted', 0, 990720)",
         "update AD_ADJUSTMENTS set ADJUSTMENT_NOTE = 'Anna''s' where ADJUSTMENT_ID = 990721"},
        {"insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
         "values (990780, :A, 1, 'L-1', 'Cash')",
         "select 1 from RDB$DATABASE"},
        {"insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
         "values (990780, :A, 0, 'Noted')",
         "update AD_ACCOUNTITEMS_MATERIALITY set NOTE = 'Anna''s' where ACCOUNTITEM_ID = 990780"},
        {"update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON) "
         "values (:A, 1200, 'Stable') matching (AUDIT_ID)",
         "update AD_AUDIT_MATERIALITY set CHOOSING_REASON = 'Anna''s' where AUDIT_ID = :A"},
        {"insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, SAMPLE_TYPE) values (990731, :A, 'Sample', 0)",
         "update AD_SAMPLES set SAMPLE_NAME = 'Anna''s' where SAMPLE_ID = 990731"},
        {"execute block (A bigint = :A, E bigint = :E) as begin "
         "update or insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED) values (:A, 1) matching (AUDIT_ID); "
         "insert into PM_TASKS (TASK_ID, TASK_TITLE, TASK_STATUS, CREATOR_ID) values (990761, 'Count', 0, :E); "
         "insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (990761, :A, 1); end",
         "update PM_TASKS set TASK_TITLE = 'Anna''s' where TASK_ID = 990761"},
    };
    madeOnBothSidesChangedOnTheCopy(rows, keys, &std::pair<const char*, const char*>::first,
                                    &std::pair<const char*, const char*>::second);
    // A finding made on the copy, and a risk and an activity made there, linked.
    copy->execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
                  "ASCERTAINMENT_TITLE, FINDING_STATE) values (990801, :A, :B11, 'F-10', 'Cash', 0)",
                  keys);
    workOffline();
    prepare();
    const QString outbox = offline.filePath(QString("%1/Outbox/%2/").arg(kPackage).arg(auditID));
    const auto held = [&] {
        return serverWork() << db.rows(
                   "select RISK_CODE, RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A "
                   "union all select ACTION_CODE, ACTION_NAME from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A "
                   "union all select ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS "
                   "where AUDIT_ID = :A "
                   "union all select ITEM_ID, ITEM_NAME from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A "
                   "union all select ACCOUNT_SHIF, ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A "
                   "union all select ADJUSTMENT_FIXED, ADJUSTMENT_NOTE from AD_ADJUSTMENTS where AUDIT_ID = :A "
                   "union all select IS_MATERIAL, NOTE from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A "
                   "union all select USED_MATERIALITY, CHOOSING_REASON from AD_AUDIT_MATERIALITY where AUDIT_ID = :A "
                   "union all select SAMPLE_TYPE, SAMPLE_NAME from AD_SAMPLES where AUDIT_ID = :A "
                   "union all select TASK_STATUS, TASK_TITLE from PM_TASKS where TASK_ID = 990761 order by 1, 2",
                   keys);
    };
    const Value tooLong(QString(40000, u'x')), pastRange(qint64(1) << 40);
    const TTamperedValue cases[] = {
        {"RiskRegister-i", "RISK_NAME", FieldType::Memo, tooLong},
        {"RiskRegister-u", "RISK_NAME", FieldType::Memo, tooLong},
        {"ControlActivities-i", "ACTION_NAME", FieldType::Memo, tooLong},
        {"ControlActivities-u", "ACTION_NAME", FieldType::Memo, tooLong},
        {"Ascertainments-i", "ASCERTAINMENT_TITLE", FieldType::Memo, tooLong},
        {"Ascertainments-u", "ASCERTAINMENT_TITLE", FieldType::Memo, tooLong},
        {"Statements_TB_Groups-u", "ITEM_NAME", FieldType::Memo, tooLong},
        {"ChartOfAccounts-u", "ACCOUNT_NAME", FieldType::Memo, tooLong},
        {"Adjustments-u", "ADJUSTMENT_FIXED", FieldType::BigInt, pastRange},
        {"AssessmentSFP-u", "IS_MATERIAL", FieldType::BigInt, pastRange},
        {"Materiality-u", "USED_MATERIALITY", FieldType::Double, Value(1e30)},
        {"Samples-u", "SAMPLE_NAME", FieldType::Memo, tooLong},
        {"ProjectPlan-t-u", "TASK_TITLE", FieldType::Memo, tooLong},
    };
    ExpectEachRefusedByName(
        outbox, cases, [&] { merge(); }, held);
    // What the server lets Anna change of them comes back.
    ASSERT_EQ(merge().Engagements.size(), 1u);
    EXPECT_THAT(held(), testing::IsSupersetOf(
                            {"R-9|Cash theft", "R-1|Anna's", "C-1|Anna's", "F-9|Anna's", "F-10|Cash", "1200|Anna's"}));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// This program's resident memory in bytes, and the most it has held since the peak was last set back (VmHWM).
qint64 ResidentMemory(const char* kind)
{
    const QString status = QString::fromLatin1(readFile("/proc/self/status"));
    const QRegularExpressionMatch match =
        QRegularExpression(QString("^%1:\\s+(\\d+) kB$").arg(kind), QRegularExpression::MultilineOption).match(status);
    return match.captured(1).toLongLong() * 1024;
}

/// How far the work raises this program's peak of memory, which is set back to what the program holds first. Under the
/// address checker, what it keeps of freed memory counts too (`kMemoryTheCheckerKeeps`).
qint64 RaisedPeak(const std::function<void()>& work)
{
    QFile reset("/proc/self/clear_refs");
    EXPECT_TRUE(reset.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) && reset.write("5") == 1)
        << reset.errorString().toStdString();
    reset.close();
    const qint64 before = ResidentMemory("VmRSS");
    work();
    return ResidentMemory("VmHWM") - before;
}

// Every kind of a return's texts, a paper's comment, its eleven texts and the notes of questions and procedures, made
// on the copy and changed there, comes back as it stands on the copy: empty, none, in several scripts, and long enough
// to cross the pieces in which the server hands texts out (65,000 bytes) and the file is read (65,536), a character
// split between two of them. Cut short within such a text, its file refuses the return by name.
TEST_F(OfflineMerge, AReturnsTextsOfEveryKindComeBackAsTheyStandOnTheCopy)
{
    RegisterWorkingPaperChanges();
    // Anna is the engagement's controller and, once the texts came with it, leads it, so that she may write the texts
    // that only they write.
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, 4, 1, 1)", {{"S", root}, {"A", auditID}, {"E", anna}});
    // A character of three or four bytes that begins `before` bytes into the text.
    const auto across = [](qsizetype before, const char* character) {
        return Value(QString(before, 'a') + QString::fromUtf8(character) + "z");
    };
    const std::vector<Value> texts{Value(""),
                                   Value(QString::fromUtf8("Zählung – 監査 ✓ 😀 ")),
                                   Value(),
                                   Value(QString(65536, 'x')),
                                   across(64999, "€"),
                                   across(65535, "€"),
                                   across(65534, "😀"),
                                   Value(QString("line one\r\nline two\t\x01"))};
    struct Text
    {
        const char* Table;
        const char* Column;
    };
    const Text kinds[] = {{"AD_AUDIT_STEP_ITEMS", "COMMENT"},
                          {"AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION"},
                          {"AD_DOCUMENT_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT"},
                          {"AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS"},
                          {"AD_DOCUMENT_MORE_INFO", "DOCUMENT_MORE_INFO"},
                          {"AD_DOCUMENT_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE"},
                          {"AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"},
                          {"AD_DOCUMENT_PREVAUDIT_QUESTIONS", "QUESTIONS"},
                          {"AD_DOCUMENT_PROCEDURES", "DOCUMENT_PROCEDURES"},
                          {"AD_DOCUMENT_REFERENCES", "DOCUMENT_REFERENCES"},
                          {"AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS"},
                          {"AD_DOCUMENT_TYPE_INFO", "DOCUMENT_TYPE_INFO"},
                          {"AD_IT_CHECKLIST_ITEMS", "ITEM_NOTE"},
                          {"AD_IT_PROGRAM_ITEMS", "ITEM_NOTE"}};
    // Each kind's row made on the copy names B12, or a question or procedure of it; the changed one, which came with
    // the engagement, B21 or a question or procedure of it.
    constexpr qint64 kNewQuestion = 990791, kNewProcedure = 990792, kQuestion = 990793, kProcedure = 990794;
    const auto row = [&](const Text& kind, bool made) {
        const bool question = QByteArray(kind.Table) == "AD_IT_CHECKLIST_ITEMS";
        const bool procedure = QByteArray(kind.Table) == "AD_IT_PROGRAM_ITEMS";
        const qint64 item = question    ? (made ? kNewQuestion : kQuestion)
                            : procedure ? (made ? kNewProcedure : kProcedure)
                            : made      ? b12
                                        : b21;
        return Params{{"I", item}, {"A", auditID}};
    };
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        for (const auto& [line, paper] : {std::pair{kNewQuestion, b12}, {kQuestion, b21}})
            side.execute("insert into AS_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                         "values (:I, :A, :P, :I, 'Counted?')",
                         {{"I", line}, {"A", auditID}, {"P", paper}});
        for (const auto& [line, paper] : {std::pair{kNewProcedure, b12}, {kProcedure, b21}})
            side.execute("insert into AS_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                         "values (:I, :A, :P, :I, 'Count the till')",
                         {{"I", line}, {"A", auditID}, {"P", paper}});
        for (const Text& kind : kinds)
            side.execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, 'Before') "
                                 "matching (ITEM_ID, AUDIT_ID)")
                             .arg(kind.Table, kind.Column),
                         row(kind, false));
        side.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
                     {{"A", auditID}, {"E", anna}});
    });
    size_t next = 0;
    std::vector<std::tuple<QString, Params, Value>> written;
    for (const Text& kind : kinds) {
        for (const bool made : {true, false}) {
            const Value& text = texts[next++ % texts.size()];
            copy->execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, %2) values (:I, :A, :T) "
                                  "matching (ITEM_ID, AUDIT_ID)")
                              .arg(kind.Table, kind.Column),
                          Params{row(kind, made)}.set("T", text));
            written.emplace_back(
                QString("select %2 from %1 where ITEM_ID = :I and AUDIT_ID = :A").arg(kind.Table, kind.Column),
                row(kind, made), text);
        }
    }
    prepare();
    // A file cut short within a long text, a paper's text or a procedure's note, refuses the return by its name, and
    // nothing of the return is applied.
    const auto onServer = [&] {
        QStringList held;
        for (const auto& [select, keys, text] : written) {
            const Value value = db.scalar(select, keys);
            held << QString("%1 %2").arg(value.isNull() ? -1 : value.toString().size()).arg(qHash(value.toString()));
        }
        return held;
    };
    const QStringList before = onServer();
    const QString outbox = offline.filePath(QString("%1/Outbox/%2/").arg(kPackage).arg(auditID));
    for (const char* name : {"WorkingPapers-conclusion-u", "WorkingPapers-sitProgram-u"}) {
        const QByteArray whole = readFile(outbox + name);
        ASSERT_GT(whole.size(), 65536) << name;
        replaceFile(outbox + name, whole.left(whole.size() / 2));
        EXPECT_THAT(errorOf([&] { merge(); }), HasSubstr(std::string(name) + " is damaged or not of this program"));
        EXPECT_EQ(onServer(), before) << name;
        replaceFile(outbox + name, whole);
    }
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    for (const auto& [select, keys, text] : written) {
        const Value onCopy = copy->scalar(select, keys), onServer = db.scalar(select, keys);
        ASSERT_EQ(onCopy.isNull(), text.isNull()) << select.toStdString();
        ASSERT_EQ(onCopy.toString(), text.toString()) << select.toStdString();
        EXPECT_EQ(onServer.isNull(), onCopy.isNull()) << select.toStdString() << " " << keys["I"].toInt64();
        EXPECT_TRUE(onServer.toString() == onCopy.toString())
            << select.toStdString() << " " << keys["I"].toInt64() << ": " << onServer.toString().size()
            << " characters for " << onCopy.toString().size();
    }
}

// A return's attached files are streamed from its files into the server, a piece at a time: the merge of a paper's
// file and a question's, of 128 MB each, raises the program's peak of memory by less than one of them, where each was
// read whole into memory first, the question's with all the others of its kind.
TEST_F(OfflineMerge, AReturnsAttachedFilesAreMergedWithoutHoldingOneWholeInMemory)
{
    RegisterWorkingPaperChanges();
    constexpr qsizetype kSize = qsizetype(128) << 20;
    // A question of A1 with the folder of its working row, as it came with the engagement.
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        addQuestionOfA1(side, 990770);
        side.execute("insert into AD_ATTACHMENT_FOLDERS (FOLDER_ID, OBJECT_TYPE) values (990771, 'ChecklistItem')");
        side.execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, FOLDER_ID) values (990770, :A, 990771)",
                     {{"A", auditID}});
    });
    const Value paper =
        copy->scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", {{"I", b12}, {"A", auditID}});
    for (const auto& [folder, name] : {std::pair{paper, "scan.pdf"}, {Value(990771), "count.pdf"}}) {
        QByteArray noise(kSize, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        copy->execute("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)",
                      {{"F", folder}, {"N", name}, {"D", noise}});
    }
    prepare();
    size_t merged = 0;
    EXPECT_LT(RaisedPeak([&] { merged = merge().Engagements.size(); }), kSize * 3 / 4 + kMemoryTheCheckerKeeps);
    ASSERT_EQ(merged, 1u);
    EXPECT_EQ(db.rows("select FILE_NAME, octet_length(FILE_DATA) from AD_ATTACHMENT_FILES where FILE_NAME in "
                      "('scan.pdf', 'count.pdf') order by 1"),
              (QStringList{QString("count.pdf|%1").arg(kSize), QString("scan.pdf|%1").arg(kSize)}));
}

// A return's texts, a paper's comment and note and a question's note, whose columns take any length, are streamed from
// the copy's database into its files and from there into the server, as its attached files are: preparing the return
// and merging it each raise the program's peak of memory by less than one of them, where each row was read whole, and
// a kind's new lines all together.
TEST_F(OfflineMerge, AReturnsLongTextsAreMergedWithoutHoldingOneWholeInMemory)
{
    RegisterWorkingPaperChanges();
    constexpr qsizetype kSize = qsizetype(128) << 20;
    // A question of A1 with its working row, as it came with the engagement.
    onBothSidesAsIfPackaged([&](TestDatabase& side) {
        addQuestionOfA1(side, 990780);
        side.execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) values (990780, :A, 1)",
                     {{"A", auditID}});
    });
    const auto text = [&](char letter) { return QByteArray(kSize, letter); };
    const Params onB12{{"I", b12}, {"A", auditID}};
    copy->execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) values (:I, :A, :T) "
                  "matching (ITEM_ID, AUDIT_ID)",
                  Params{onB12}.set("T", text('c')));
    copy->execute("insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, :T)",
                  Params{onB12}.set("T", text('n')));
    copy->execute("update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = :T where ITEM_ID = 990780 and AUDIT_ID = :A",
                  {{"A", auditID}, {"T", text('q')}});
    // The copy writes its files as the texts come from its database.
    const qint64 preparing = RaisedPeak([&] { prepare(); });
    size_t merged = 0;
    const qint64 merging = RaisedPeak([&] { merged = merge().Engagements.size(); });
    ASSERT_EQ(merged, 1u);
    std::cout << "peak memory grew by " << (preparing >> 20) << " MB preparing and " << (merging >> 20)
              << " MB merging three texts of " << (kSize >> 20) << " MB\n";
    EXPECT_LT(preparing, kSize * 3 / 4 + kMemoryTheCheckerKeeps) << "preparing the return";
    EXPECT_LT(merging, kSize * 3 / 4 + kMemoryTheCheckerKeeps) << "merging it";
    EXPECT_EQ(
        db.rows("select 'comment', octet_length(COMMENT), substring(COMMENT from 1 for 3) from AD_AUDIT_STEP_ITEMS "
                "where ITEM_ID = :I and AUDIT_ID = :A "
                "union all select 'note', octet_length(DOCUMENT_NOTE), substring(DOCUMENT_NOTE from 1 for 3) "
                "from AD_DOCUMENT_NOTES where ITEM_ID = :I and AUDIT_ID = :A "
                "union all select 'question', octet_length(ITEM_NOTE), substring(ITEM_NOTE from 1 for 3) "
                "from AD_IT_CHECKLIST_ITEMS where ITEM_ID = 990780 and AUDIT_ID = :A",
                onB12),
        (QStringList{QString("comment|%1|ccc").arg(kSize), QString("note|%1|nnn").arg(kSize),
                     QString("question|%1|qqq").arg(kSize)}));
}

/// Rows of every part of a return beside the papers' that hold long texts, stored alike on the server and the copy as
/// the package brought them: a finding of B11 with a detail, B21's difference, a misstatement on a statement line, a
/// sample, the materiality, a row of the initial trial balance and the statement line's assessment.
void PartsWithTextsOnBothSides(TestDatabase& side, const Params& keys)
{
    for (const char* row :
         {"insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
          "ASCERTAINMENT_TITLE, FINDING_STATE, ASCERTAINMENT, CORRECTIVE_MEASURES) "
          "values (990701, :A, :B11, 'F-9', 'Late invoices', 0, 'Before', 'Before')",
          "insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_CRITERION) "
          "values (990702, 990701, 'Before')",
          "insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR) values (:B21, :A, 'Before')",
          "insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
          "values (990720, :A, 1, 'Trial balance', 0)",
          "insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
          "values (990790, :A, '990', 'Cash')",
          "insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
          "values (990791, :A, '991', 'Bank')",
          "insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NOTES) values (990790, :A, 990720, 5, "
          "'Before')",
          "insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
          "values (990780, :A, 1, 'L-1', 'Cash')",
          "insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
          "values (990781, :A, 2, 'L-2', 'Bank')",
          "insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
          "values (990780, :A, 0, 'Before')",
          "insert into AD_ACCOUNTITEM_ERRORS (ERROR_ID, ITEM_ID, ACCOUNTITEM_ID, AUDIT_ID, ERROR_VALUE, ERROR_NOTE) "
          "values (990703, :B11, 990780, :A, 10, 'Before')",
          "update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, "
          "SIGNIFFICANT_DISCLOSURES) values (:A, 1200, 'Before', 'Before') matching (AUDIT_ID)",
          "insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, SAMPLE_TYPE, BUILDIN_TABLE, SAMPLE_DATA) "
          "values (990731, :A, 'Sample', 0, 'AD_DOC_DIARY', 'Before')"})
        side.execute(row, keys);
}

/// A long text of a return beside the papers': its row on the copy, the text's column and the statement that writes
/// it there (:T the text), the row that came with the engagement changed or one that the copy makes.
struct TPartText
{
    const char* Name;
    const char* Select;
    const char* Write;
};
// Made on the copy under keys of its own: a finding with a detail, B11's difference, a misstatement, a sample, a row
// of the trial balance and an assessment of another line.
const TPartText kPartTexts[] = {
    {"finding", "select ASCERTAINMENT from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = 990701",
     "update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT = :T where ASCERTAINMENT_ID = 990701"},
    {"new finding",
     "select ASCERTAINMENT from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ASCERTAINMENT_CODE = 'F-10'",
     "insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
     "ASCERTAINMENT_TITLE, FINDING_STATE, ASCERTAINMENT) values (990801, :A, :B11, 'F-10', 'Cash', 0, :T)"},
    {"finding's measures", "select CORRECTIVE_MEASURES from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = 990701",
     "update AD_DOCUMENT_ASCERTAINMENTS set CORRECTIVE_MEASURES = :T where ASCERTAINMENT_ID = 990701"},
    {"detail", "select ASCERT_CRITERION from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID = 990702",
     "update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_CRITERION = :T where DATA_ID = 990702"},
    {"new detail",
     "select D.ASCERT_CRITERION from AD_DOCUMENT_ASCERTAINMENTS_DATA D join AD_DOCUMENT_ASCERTAINMENTS F "
     "on F.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID where F.AUDIT_ID = :A and F.ASCERTAINMENT_CODE = 'F-9' "
     "and D.DATA_ID <> 990702",
     "insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_CRITERION) "
     "values (990802, 990701, :T)"},
    {"difference", "select INFOERROR from AD_DOCUMENT_INFOERRORS where ITEM_ID = :B21 and AUDIT_ID = :A",
     "update AD_DOCUMENT_INFOERRORS set INFOERROR = :T where ITEM_ID = :B21 and AUDIT_ID = :A"},
    {"new difference", "select INFOERROR from AD_DOCUMENT_INFOERRORS where ITEM_ID = :B11 and AUDIT_ID = :A",
     "insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR) values (:B11, :A, :T)"},
    {"misstatement", "select ERROR_NOTE from AD_ACCOUNTITEM_ERRORS where ERROR_ID = 990703",
     "update AD_ACCOUNTITEM_ERRORS set ERROR_NOTE = :T where ERROR_ID = 990703"},
    {"new misstatement", "select ERROR_NOTE from AD_ACCOUNTITEM_ERRORS where AUDIT_ID = :A and ERROR_VALUE = 20",
     "insert into AD_ACCOUNTITEM_ERRORS (ERROR_ID, ITEM_ID, ACCOUNTITEM_ID, AUDIT_ID, ERROR_VALUE, ERROR_NOTE) "
     "values (990803, :B11, 990780, :A, 20, :T)"},
    {"sample", "select SAMPLE_DATA from AD_SAMPLES where SAMPLE_ID = 990731",
     "update AD_SAMPLES set SAMPLE_DATA = :T where SAMPLE_ID = 990731"},
    {"new sample", "select SAMPLE_DATA from AD_SAMPLES where AUDIT_ID = :A and SAMPLE_NAME = 'Second'",
     "insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, SAMPLE_TYPE, BUILDIN_TABLE, SAMPLE_DATA) "
     "values (990831, :A, 'Second', 0, 'AD_DOC_DIARY', :T)"},
    {"materiality's reason", "select CHOOSING_REASON from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
     "update AD_AUDIT_MATERIALITY set CHOOSING_REASON = :T where AUDIT_ID = :A"},
    {"trial balance's notes", "select NOTES from AD_TB_START where ACCOUNT_ID = 990790 and AUDIT_ID = :A",
     "update AD_TB_START set NOTES = :T where ACCOUNT_ID = 990790 and AUDIT_ID = :A"},
    {"materiality's disclosures", "select SIGNIFFICANT_DISCLOSURES from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
     "update AD_AUDIT_MATERIALITY set SIGNIFFICANT_DISCLOSURES = :T where AUDIT_ID = :A"},
    {"new trial balance's notes", "select NOTES from AD_TB_START where ACCOUNT_ID = 990791 and AUDIT_ID = :A",
     "insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NOTES) values (990791, :A, 990720, 7, :T)"},
    {"line's assessment",
     "select NOTE from AD_ACCOUNTITEMS_MATERIALITY where ACCOUNTITEM_ID = 990780 and AUDIT_ID = :A",
     "update AD_ACCOUNTITEMS_MATERIALITY set NOTE = :T where ACCOUNTITEM_ID = 990780 and AUDIT_ID = :A"},
    {"new line's assessment",
     "select NOTE from AD_ACCOUNTITEMS_MATERIALITY where ACCOUNTITEM_ID = 990781 and AUDIT_ID = :A",
     "insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) "
     "values (990781, :A, 1, :T)"},
};

const TPartText& PartText(const char* name)
{
    return *std::ranges::find_if(kPartTexts, [&](const TPartText& part) { return qstrcmp(part.Name, name) == 0; });
}

// The long texts of every other part of a return, a finding's and its detail's, a paper's difference, a misstatement's
// note, a sample's definition, the materiality's reason, a trial balance's notes and a line's assessment, made on the
// copy and changed there, come back as they stand on the copy: empty, none, in several scripts, and long enough to
// cross the pieces in which the server hands texts out (65,000 bytes) and the file is read (65,536), a character split
// between two of them. Cut short within such a text, each of their files refuses the return by name, and nothing of
// it is applied.
TEST_F(OfflineMerge, TheTextsOfEveryOtherPartOfAReturnComeBackAsTheyStandOnTheCopy)
{
    RegisterEveryPartsReturn();
    // Anna may change the engagement's samples, which asks for full access.
    setAnnasEngagementAccess(4);
    const Params keys{{"A", auditID}, {"B11", b11}, {"B21", b21}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) { PartsWithTextsOnBothSides(side, keys); });
    const auto across = [](qsizetype before, const char* character) {
        return Value(QString(before, 'a') + QString::fromUtf8(character) + "z");
    };
    const std::vector<Value> texts{Value(QString(65536, 'x')),
                                   Value(""),
                                   Value(QString::fromUtf8("Zählung – 監査 ✓ 😀 ")),
                                   Value(),
                                   across(64999, "€"),
                                   across(65535, "€"),
                                   across(65534, "😀"),
                                   Value(QString("line one\r\nline two\t\x01")),
                                   across(2 * 65536 - 3, "😀")};
    std::vector<Value> written;
    for (const TPartText& part : kPartTexts) {
        written.push_back(texts[written.size() % texts.size()]);
        copy->execute(part.Write, Params{keys}.set("T", written.back()));
    }
    prepare();
    const auto onServer = [&] {
        QStringList held;
        for (const TPartText& part : kPartTexts) {
            const Value value = db.scalar(part.Select, keys);
            held << QString("%1 %2 %3")
                        .arg(part.Name)
                        .arg(value.isNull() ? -1 : value.toString().size())
                        .arg(qHash(value.toString()));
        }
        return held;
    };
    const QStringList before = onServer();
    const QString outbox = offline.filePath(QString("%1/Outbox/%2/").arg(kPackage).arg(auditID));
    QStringList cut;
    for (const QFileInfo& file : QDir(outbox).entryInfoList(QDir::Files)) {
        if (file.fileName().startsWith("WorkingPapers") || file.size() <= 60000)
            continue;
        const QByteArray whole = readFile(file.filePath());
        replaceFile(file.filePath(), whole.left(whole.size() / 2));
        EXPECT_THAT(errorOf([&] { merge(); }),
                    HasSubstr((file.fileName() + " is damaged or not of this program").toStdString()));
        EXPECT_EQ(onServer(), before) << file.fileName().toStdString();
        replaceFile(file.filePath(), whole);
        cut << file.fileName();
    }
    EXPECT_EQ(cut, (QStringList{"Adjustments-info-i", "Adjustments-info-u", "Adjustments-sfp-i",
                                "Ascertainments-details-i", "Ascertainments-u", "AssessmentSFP-u", "Materiality-u",
                                "Samples-u", "Statements_TB_Initial-i"}));
    const TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u);
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    for (size_t i = 0; i < std::size(kPartTexts); ++i) {
        const TPartText& part = kPartTexts[i];
        const Value onCopy = copy->scalar(part.Select, keys), onServer = db.scalar(part.Select, keys);
        // The copy itself keeps some empty texts as none.
        ASSERT_EQ(onCopy.toString(), written[i].toString()) << part.Name;
        EXPECT_EQ(onServer.isNull(), onCopy.isNull()) << part.Name;
        EXPECT_TRUE(onServer.toString() == onCopy.toString())
            << part.Name << ": " << onServer.toString().size() << " characters for " << onCopy.toString().size();
    }
}

// The long texts of the other parts of a return are streamed from its files into the server, as the papers' are: a
// new finding's text, a detail's criterion, a paper's difference, a sample's definition, the materiality's reason and
// a trial balance's notes, of 128 MB each, raise the merge's peak of memory by less than one of them, where each file
// was read whole first, its texts with it.
TEST_F(OfflineMerge, TheLongTextsOfEveryOtherPartOfAReturnAreMergedWithoutHoldingOneWholeInMemory)
{
    RegisterEveryPartsReturn();
    constexpr qsizetype kSize = qsizetype(128) << 20;
    const Params keys{{"A", auditID}, {"B11", b11}, {"B21", b21}};
    onBothSidesAsIfPackaged([&](TestDatabase& side) { PartsWithTextsOnBothSides(side, keys); });
    const char* const parts[] = {"new finding",          "detail", "difference", "sample", "materiality's reason",
                                 "trial balance's notes"};
    for (const char* name : parts) {
        const TPartText& part = PartText(name);
        copy->execute(part.Write, Params{keys}.set("T", QByteArray(kSize, name[0])));
    }
    prepare();
    size_t merged = 0;
    const qint64 merging = RaisedPeak([&] { merged = merge().Engagements.size(); });
    ASSERT_EQ(merged, 1u);
    std::cout << "peak memory grew by " << (merging >> 20) << " MB merging " << std::size(parts) << " texts of "
              << (kSize >> 20) << " MB\n";
    EXPECT_LT(merging, kSize * 3 / 4 + kMemoryTheCheckerKeeps);
    QStringList held;
    for (const char* name : parts) {
        const TPartText& part = PartText(name);
        const QString select = QString::fromLatin1(part.Select);
        const QString column = select.section(' ', 1, 1);
        held << db.rows(QString("select octet_length(%1), substring(%1 from 1 for 3) %2")
                            .arg(column, select.section(' ', 2)),
                        keys)
                    .join(',')
                    .prepend(QString(name) + '|');
    }
    QStringList expected;
    for (const char* name : parts)
        expected << QString("%1|%2|%3").arg(name).arg(kSize).arg(QString(3, QChar(name[0])));
    EXPECT_EQ(held, expected);
}
} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// Installing an offline copy: the materiality's decision and a benchmark's percent, a line of each statement with its
/// values, stored on the server alone; the benchmark and the lines, which the engagement's methodology brings, on both
/// sides. `Install` writes the server's files of the materiality and the statements and installs them on the copy, as
/// installing a package does, with the copy's log and triggers off; `Held` is what the copy holds of them.
class OfflineInstall : public OfflineMerge
{
protected:
    OfflineInstall()
    {
        RegisterStatements();
        onBothSidesAsIfPackaged([&](TestDatabase& side) {
            side.execute("insert into AS_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, FORMULA_CODE, "
                         "FORMULA_NAME, FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP) "
                         "values (990790, :A, 'M9', 'Assets', '1', 1, 2)",
                         keys);
            AddStatementLines(side, keys);
        });
        db.execute("insert into AD_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT) "
                   "values (990790, :A, 1.5)",
                   keys);
        db.execute("insert into AD_ACCOUNTITEMS_REPORT (ACCOUNTITEM_ID, AUDIT_ID, RDTYPE, CURRENT_VALUE, "
                   "PREVIOUS_VALUE, PREPREVIOUS_VALUE) values (990780, :A, 1, 1200, -7, null)",
                   keys);
        db.execute("insert into AD_INCOMESTATEMENT_REPORT (ACCOUNTISITEM_ID, AUDIT_ID, RDTYPE, CURRENT_VALUE, "
                   "PREVIOUS_VALUE, PREPREVIOUS_VALUE) values (990785, :A, 0, 9000000000, 0, 3)",
                   keys);
        QDir().mkpath(files);
    }

    void decide(const Value& reason, const Value& disclosures)
    {
        db.execute("update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, "
                   "MATERIALITY_BASED_ON, PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, "
                   "MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES, MATERIAL_MISSTATEMENTS) values (:A, 1200, :R, 2, 900, "
                   "75, 2.5, 'Revenue', :D, 60.25) matching (AUDIT_ID)",
                   Params{keys}.set("R", reason).set("D", disclosures));
    }

    static const TRawFileFamily& Family(const char* name)
    {
        const TRawFileFamily* family = FindRawFileFamily(name);
        EXPECT_TRUE(family) << name;
        return *family;
    }

    /// The families' files as the server writes them for the package.
    void exportFiles()
    {
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        for (const char* name : {"Materiality", "Statements"})
            Family(name).Export(engagement, read, Family(name).BaseIn(files));
        read.commit();
    }

    /// Installs the files on the copy in one transaction, committed only where the whole installs.
    void install()
    {
        IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(auditID);
        copy->execute("execute procedure LOG_TABLES_ACTIVE(0)");
        copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        const auto on = qScopeGuard([&] {
            copy->execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
            copy->execute("execute procedure LOG_TABLES_ACTIVE(1)");
        });
        Transaction write(copy->admin());
        write.start();
        for (const char* name : {"Materiality", "Statements"})
            Family(name).Import(engagement, write, Family(name).BaseIn(files));
        write.commit();
    }

    QStringList held(TestDatabase& side)
    {
        QStringList rows;
        for (const char* table : {"AD_AUDIT_MATERIALITY", "AD_AUDIT_MATERIALITY_INDICATORS", "AD_ACCOUNTITEMS_REPORT",
                                  "AD_INCOMESTATEMENT_REPORT"})
            rows << side.rows(EveryColumn(side, table) + "where AUDIT_ID = :A", keys);
        return rows;
    }

    const Params keys{{"A", auditID}};
    const QString files = offline.filePath("install") + "/";
};

// What the server holds of the engagement's materiality and statements reaches the copy column for column, texts in
// several scripts and across the pieces in which a file is read among them. A file cut inside a text or a row, or
// holding a value that no column takes, is refused by its name, and the copy takes nothing of the installation.
TEST_F(OfflineInstall, TheMaterialityAndTheStatementsComeAsTheServerHoldsThemAndADamagedFileIsRefusedByName)
{
    decide(Value(QString(65535, 'a') + QString::fromUtf8("😀 Zählung – 監査")), Value(""));
    exportFiles();
    const QStringList onServer = held(db);
    ASSERT_EQ(onServer.size(), 4);
    ASSERT_TRUE(held(*copy).isEmpty());

    const auto cut = [](const QString& path, qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(size)) << path.toStdString();
    };
    struct Case
    {
        const char* File;
        std::function<void(const QString&)> Damage;
    };
    const Case cases[] = {
        {"Materiality", [&](const QString& path) { cut(path, QFileInfo(path).size() / 2); }},
        {"Materiality-indicators", [&](const QString& path) { cut(path, QFileInfo(path).size() - 3); }},
        {"Statements_SFP", [&](const QString& path) { cut(path, QFileInfo(path).size() - 3); }},
        {"Materiality",
         [](const QString& path) {
             Tamper(path, "IMPLEMENTATION_PERCENT", FieldType::BigInt, Value(qint64(1) << 40));
         }},
        {"Materiality-indicators",
         [](const QString& path) { Tamper(path, "MATERIALITY_PERCENT", FieldType::Double, Value(1e30)); }},
        {"Statements_SFP",
         [](const QString& path) { Tamper(path, "RDTYPE", FieldType::BigInt, Value(qint64(1) << 40)); }},
        {"Statements_IS", [](const QString& path) { Tamper(path, "CURRENT_VALUE", FieldType::Double, Value(1e30)); }},
    };
    for (const Case& damaged : cases) {
        const QString path = files + damaged.File, kept = path + ".kept";
        ASSERT_TRUE(QFile::copy(path, kept)) << damaged.File;
        damaged.Damage(path);
        EXPECT_THAT(errorOf([&] { install(); }),
                    HasSubstr(std::string(damaged.File) + " is damaged or not of this program"));
        EXPECT_THAT(held(*copy), testing::IsEmpty()) << damaged.File;
        QFile::remove(path);
        QFile::rename(kept, path);
    }
    install();
    EXPECT_EQ(held(*copy), onServer);
}

// The materiality's texts are streamed from the file into the copy: a reason and disclosures of 64 MB each raise the
// installation's peak of memory by less than one of them, where the file was read whole first, its texts with it.
TEST_F(OfflineInstall, TheMaterialitysLongTextsAreInstalledWithoutHoldingOneWholeInMemory)
{
    constexpr qsizetype kSize = qsizetype(64) << 20;
    decide(Value(QByteArray(kSize, 'r')), Value(QByteArray(kSize, 'd')));
    exportFiles();
    ASSERT_GT(QFileInfo(files + "Materiality").size(), 2 * kSize);
    const qint64 installing = RaisedPeak([&] { install(); });
    std::cout << "peak memory grew by " << (installing >> 20) << " MB installing two texts of " << (kSize >> 20)
              << " MB\n";
    EXPECT_LT(installing, kSize * 3 / 4 + kMemoryTheCheckerKeeps);
    EXPECT_THAT(copy->rows("select octet_length(CHOOSING_REASON), substring(CHOOSING_REASON from 1 for 2), "
                           "octet_length(SIGNIFFICANT_DISCLOSURES), substring(SIGNIFFICANT_DISCLOSURES from 1 for 2) "
                           "from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                           keys),
                testing::ElementsAre(QString("%1|rr|%1|dd").arg(kSize)));
}

// A package's key is the server's to draw, and its own domain holds it however far the firm's packages, or a login
// drawing keys one at a time, have carried the generator: a return of a package drawn past a 32-bit integer's range
// is merged, and its next return finds under that key the rows the first one brought.
TEST_F(OfflineMerge, AReturnOfAPackageDrawnPastA32BitIntegerIsMergedAndItsNextReturnFindsWhatTheFirstBrought)
{
    db.execute("alter sequence GEN_CORE_OFFLINE_DATA_ID restart with 2147483660");
    {
        Connection anna(db.options("ANNA"));
        Transaction take(anna);
        package = take.scalar(Sql{"select DATA_ID from CORE_OFFLINE_DATA_TAKE('Laptop')"}).toInt64();
        take.execute(Sql{"execute procedure CORE_OFFLINE_DATA_ADD_AUDIT(:D, :A)"}, {{"D", package}, {"A", auditID}});
        take.commit();
    }
    ASSERT_GT(package, qint64(std::numeric_limits<qint32>::max()));
    workOffline();
    prepare();
    // The return waits under the package's number, and the window and the question at start offer it.
    EXPECT_TRUE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    TOfflineMergeSummary summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u) << summary.Text().toStdString();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    const QString risks = "select RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_CODE = 'R-9'";
    EXPECT_EQ(db.rows(risks, {{"A", auditID}}), QStringList{"Cash theft"});
    EXPECT_EQ(db.rows("select distinct PACKAGE_ID from CORE_OFFLINE_ID_PAIRS where AUDIT_ID = :A", {{"A", auditID}}),
              QStringList{QString::number(package)});
    EXPECT_EQ(db.rows("select PACKAGE_ID from CORE_OFFLINE_RETURNS where AUDIT_ID = :A", {{"A", auditID}}),
              QStringList{QString::number(package)});

    copy->execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Cash theft at the till' where AUDIT_ID = :A "
                  "and RISK_CODE = 'R-9'",
                  {{"A", auditID}});
    prepare();
    summary = merge();
    ASSERT_EQ(summary.Engagements.size(), 1u) << summary.Text().toStdString();
    EXPECT_EQ(summary.Engagements[0].NotApplied, (std::map<QString, qint64>{})) << summary.Text().toStdString();
    EXPECT_EQ(db.rows(risks, {{"A", auditID}}), QStringList{"Cash theft at the till"});
    EXPECT_FALSE(TAuditDataOfflineReturn::HasReturningData(offline.path()));
    EXPECT_EQ(db.rows("select count(*) from CORE_OFFLINE_RETURNS where AUDIT_ID = :A and PACKAGE_ID = :P",
                      {{"A", auditID}, {"P", package}}),
              QStringList{"2"});
}

} // namespace
} // namespace quenley::test
