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
        "values (gen_id(GEN_AD_SAMPLES_ID, 1), :O, 'S', 'AD_DOC_DIARY')",
        "insert into VIEW_USER_AD_SAMPLES_RECS_S (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID) "
        "values (1, :O, 'AD_DOC_DIARY', 1)",
        "insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
        "values (gen_id(GEN_AUDIT_RISK_REGISTER_ID, 1), :O, 'R', 2, 2)",
        "insert into VIEW_USER_AD_ADJUSTMENTS_S (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, REPORT_ID) "
        "values (gen_id(GEN_AD_ADJUSTMENTS_ID, 1), :A, :I, 1)",
        "insert into VIEW_USER_AD_SFP_ERRORS_S (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_VALUE) "
        "values (gen_id(GEN_AD_ACCOUNTITEM_ERRORS_ID, 1), :I, :A, 1)",
        "insert into VIEW_USER_AD_IS_ERRORS_S (ERROR_ID, ITEM_ID, AUDIT_ID, ERROR_VALUE) "
        "values (gen_id(GEN_AD_INCOMESTATEMENT_ERRS_ID, 1), :I, :A, 1)",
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

} // namespace
} // namespace quenley::test
