#include "rights_sweep_fixture.h"

#include "engagement/offline/exchange/offline_return.h"
#include "platform/data/connection.h"
#include "platform/data/transaction.h"

namespace quenley::test {
namespace {

using OfflineReturnRightsOnServer = RightsSweepOnServer;

/// A return that NAIR may not write anywhere: the other engagement's trial balances, materiality, samples and register,
/// and the misstatements of the checked paper A1. Each is skipped and counted, and the return goes on: the list of
/// what was skipped outgrows one context variable and goes on in the next, where the merge's summary reads it.
TEST_F(OfflineReturnRightsOnServer, AReturnSkippedInManyViewsGoesOnAndCountsEach)
{
    const Params on{{"A", engagement}, {"O", other}, {"I", paper(engagement, "A1")}};
    const QStringList writes{
        "insert into VIEW_USER_AD_TB_INITIAL_S (ACCOUNT_ID, AUDIT_ID, REPORT_ID) values (1, :O, 1)",
        "insert into VIEW_USER_AD_TB_CONTROL_S (ACCOUNT_ID, AUDIT_ID, REPORT_ID) values (1, :O, 1)",
        "insert into VIEW_USER_AD_TB_PREVIOUS_S (ACCOUNT_ID, AUDIT_ID, REPORT_ID) values (1, :O, 1)",
        "insert into VIEW_USER_AD_MATERIALITY_S (AUDIT_ID, USED_MATERIALITY) values (:O, 1)",
        "insert into VIEW_USER_AD_MATER_INDIC_S (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT) values (1, :O, 1)",
        "insert into VIEW_USER_AD_SAMPLES_S (SAMPLE_ID, AUDIT_ID, SAMPLE_NAME, BUILDIN_TABLE) "
        "values (NEXT_KEY('GEN_AD_SAMPLES_ID', 1), :O, 'S', 'AD_DOC_DIARY')",
        "insert into VIEW_USER_AD_SAMPLES_RECS_S (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID) "
        "values (1, :O, 'AD_DOC_DIARY', 1)",
        "insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
        "values (NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 1), :O, 'R', 2, 2)",
        "insert into VIEW_USER_AD_ADJUSTMENTS_S (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, REPORT_ID) "
        "values (NEXT_KEY('GEN_AD_ADJUSTMENTS_ID', 1), :A, :I, 1)",
        "insert into VIEW_USER_AD_SFP_ERRORS_S (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_VALUE) "
        "values (NEXT_KEY('GEN_AD_ACCOUNTITEM_ERRORS_ID', 1), :I, :A, 1)",
        "insert into VIEW_USER_AD_IS_ERRORS_S (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_VALUE) "
        "values (NEXT_KEY('GEN_AD_INCOMESTATEMENT_ERRS_ID', 1), :I, :A, 1)",
        "insert into VIEW_USER_AD_DOC_INFOERRORS_S (ITEM_ID, AUDIT_ID, INFOERROR) values (:I, :A, 'On A1')",
    };
    Connection connection(db.options("NAIR"));
    Transaction& work = connection.defaultTransaction();
    work.start();
    QStringList views;
    for (const QString& write : writes) {
        views << write.section(' ', 2, 2);
        EXPECT_NO_THROW(work.execute(SqlText::dynamic(write), on)) << write.toStdString();
    }
    EXPECT_NO_THROW(work.execute(SqlText::dynamic(writes.last()), on));

    QStringList listed;
    for (const char* list : {"SKIPPED", "SKIPPED+1", "SKIPPED+2"})
        listed << work.scalar(SqlText::dynamic(QString("select rdb$get_context('USER_TRANSACTION', '%1') "
                                                       "from RDB$DATABASE")
                                                   .arg(list)))
                      .toString()
                      .split(';', Qt::SkipEmptyParts);
    EXPECT_EQ(listed, views);
    for (const QString& view : views)
        EXPECT_EQ(work.scalar(SqlText::dynamic(
                                  "select rdb$get_context('USER_TRANSACTION', 'SKIPPED:' || cast(:V as varchar(31))) "
                                  "from RDB$DATABASE"),
                              {{"V", view}})
                      .toInt(),
                  view == views.last() ? 2 : 1)
            << view.toStdString();
    // The merge's summary counts them all by kind, the views listed past the first part among them.
    EXPECT_EQ(SkippedRows(work), (std::map<QString, qint64>{{"Adjustments and misstatements", 5},
                                                            {"Materiality", 2},
                                                            {"Risk register", 1},
                                                            {"Samples", 2},
                                                            {"Trial balance", 3}}));
    work.rollback();
}

/// A member merges a return of his own package and has the merge's code leave out rows of papers and questions. DENIED
/// is denied the whole engagement and MEMBER its section A: the receipt names the rows of a paper or question of A
/// that the engagement has and those of keys that it has not alike, so that a merge tells neither of them which keys
/// it holds. NAIR reads all of it; her receipt names neither, as a row of a paper gone goes no more.
TEST_F(OfflineReturnRightsOnServer, AMembersOwnMergeTellsHimNothingOfWhichPapersHeMayNotReadExist)
{
    const qint64 missing = 990000001;
    const Params on{{"A", engagement},
                    {"P", paper(engagement, "A1")},
                    {"Q", questionsOf(engagement, "A1").front()},
                    {"M", missing}};
    const auto name = [&](const char* table, const char* key) {
        return QString("%1 %2").arg(table, on[key].toString());
    };
    QStringList all{name("AD_AUDIT_STEP_ITEMS", "M"), name("AD_AUDIT_STEP_ITEMS", "P"),
                    name("AD_IT_CHECKLIST_FILES", "M"), name("AD_IT_CHECKLIST_FILES", "Q")};
    all.sort();
    const struct
    {
        const char* login;
        int package;
        QStringList named;
    } members[] = {{"DENIED", 7, all}, {"MEMBER", 8, all}, {"NAIR", 9, {}}};
    for (const auto& [login, package, expected] : members) {
        SCOPED_TRACE(login);
        GivePackage(db, employeeOf(login), package, engagement);
        Params params = on;
        params.set("D", package);
        Connection connection(db.options(login));
        Transaction& merge = connection.defaultTransaction();
        merge.start();
        ASSERT_EQ(
            merge.scalar(SqlText::dynamic("select MAY_CHANGE from OFFLINE_MERGE_START(:A, 'r1', :D, null)"), params)
                .toInt(),
            1);
        for (const char* call : {"('AD_AUDIT_STEP_ITEMS', 'AD_AUDIT_STEP_ITEMS', 'ITEM_ID', :P, null, null, :P)",
                                 "('AD_AUDIT_STEP_ITEMS', 'AD_AUDIT_STEP_ITEMS', 'ITEM_ID', :M, null, null, :M)",
                                 "('AD_ATTACHMENT_FILES', 'AD_IT_CHECKLIST_FILES', 'ITEM_ID', :Q, null, null, :Q, "
                                 "'AS_IT_CHECKLIST_ITEMS')",
                                 "('AD_ATTACHMENT_FILES', 'AD_IT_CHECKLIST_FILES', 'ITEM_ID', :M, null, null, :M, "
                                 "'AS_IT_CHECKLIST_ITEMS')"})
            merge.execute(SqlText::dynamic(QString("execute procedure OFFLINE_MERGE_NOT_APPLIED%1").arg(call)), params);
        merge.execute(SqlText::dynamic("execute procedure OFFLINE_MERGE_FINISH(:A, 'r1')"), params);
        QStringList named;
        for (const Value& row : merge.column(
                 SqlText::dynamic("select TABLE_NAME || ' ' || VALUE1 from OFFLINE_MERGE_LEFT_ROWS(:A, 'r1', :D)"),
                 params))
            named << row.toString();
        named.sort();
        EXPECT_EQ(named, expected);
        merge.rollback();
    }
}

/// The views and procedures through which a merge writes the rows of questions and tickmarks answer DENIED, denied the
/// whole engagement, and MEMBER, denied its section A, alike for a question, paper or tickmark of A and for a key that
/// the engagement has not: each row skipped, counted under the same part and named for the copy to send again.
/// Answered otherwise, a return made up by hand on the copy would tell them which keys the engagement holds.
TEST_F(OfflineReturnRightsOnServer, AMergeAnswersRowsOfWhatTheMemberMayNotReadAsRowsOfKeysNotThere)
{
    const Value tickmark = db.scalar("select TICKMARK_ID from AD_TICKMARKS where AUDIT_ID = :A", {{"A", engagement}});
    const Value question = questionsOf(engagement, "A1").front();
    const Value missing = 990000001;
    const struct
    {
        const char* statement; ///< K is the key tried, one of ours or one not there
        Value ours;
    } rows[] = {
        {"insert into VIEW_USER_AD_IT_CHECKLIST_IT_S (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) values (:K, :A, 1, 'n')",
         question},
        {"insert into VIEW_USER_AD_IT_CHKLIST_MARKS_S (ITEM_ID, AUDIT_ID, COMPLETED) values (:K, :A, 1)", question},
        {"insert into VIEW_USER_AD_ATT_FILES_CI_S (ITEM_ID, AUDIT_ID, FILE_ID, FOLDER_ID, FILE_NAME) "
         "values (:K, :A, 5, 6, 'f')",
         question},
        {"execute procedure OFFLINE_MERGE_TICKMARK(:K, :A, 'v', 'changed', 0)", tickmark},
        {"execute procedure OFFLINE_MERGE_TICKMARK(:K, :A, 'v', null, 1)", tickmark},
        {"execute procedure OFFLINE_MERGE_TICKMARK_LINK(:K, :A, :B11, 0)", tickmark},
        {"execute procedure OFFLINE_MERGE_TICKMARK_LINK(:T, :A, :K, 1)", paper(engagement, "A1")},
    };
    // What one merge of the row as the login tells him: what was counted, and the rows named, the key tried as "K".
    const auto merged = [&](const char* login, int package, const char* statement, const Value& key) {
        Connection connection(db.options(login));
        Transaction& merge = connection.defaultTransaction();
        merge.start();
        const Params on{
            {"A", engagement}, {"D", package}, {"K", key}, {"T", tickmark}, {"B11", paper(engagement, "B11")}};
        merge.execute(SqlText::dynamic("select MAY_CHANGE from OFFLINE_MERGE_START(:A, 'r1', :D, null)"), on);
        merge.execute(SqlText::dynamic(statement), on);
        QStringList told{merge
                             .scalar(SqlText::dynamic("select rdb$get_context('USER_TRANSACTION', 'SKIPPED') "
                                                      "from RDB$DATABASE"))
                             .toString()};
        merge.execute(SqlText::dynamic("execute procedure OFFLINE_MERGE_FINISH(:A, 'r1')"), on);
        for (const Value& row :
             merge.column(SqlText::dynamic("select TABLE_NAME || ' ' || iif(VALUE1 = :K, 'K', VALUE1) || ' ' || "
                                           "coalesce(iif(VALUE2 = :K, 'K', VALUE2), '') "
                                           "from OFFLINE_MERGE_LEFT_ROWS(:A, 'r1', :D)"),
                          on))
            told << row.toString().trimmed();
        merge.rollback();
        return told;
    };
    GivePackage(db, employeeOf("DENIED"), 7, engagement);
    GivePackage(db, employeeOf("MEMBER"), 8, engagement);
    for (const auto& [login, package] : {std::pair{"DENIED", 7}, std::pair{"MEMBER", 8}})
        for (const auto& row : rows) {
            SCOPED_TRACE(QString("%1: %2").arg(login, row.statement).toStdString());
            const QStringList told = merged(login, package, row.statement, row.ours);
            EXPECT_EQ(told.size(), 2) << told.join(" / ").toStdString();
            EXPECT_EQ(merged(login, package, row.statement, missing), told);
        }
    // NAIR reads all of it: the row of a question that is not there goes no more.
    GivePackage(db, employeeOf("NAIR"), 9, engagement);
    EXPECT_EQ(merged("NAIR", 9, rows[0].statement, missing), QStringList({"VIEW_USER_AD_IT_CHECKLIST_IT_S;"}));
}

} // namespace
} // namespace quenley::test
