#include "core/database/raw_sections.h"
#include "financials/trial_balance/tb_raw_files.h"
#include "support/database/copy_engagement.h"
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using enum TTrialBalanceSection;

/// The engagement and a second database that holds the same engagement with the same chart and groups, as an
/// offline copy or the target of a transfer does.
class TrialBalanceRawFiles : public TrialBalanceFixture
{
protected:
    TrialBalanceRawFiles()
    {
        store("START", cash, root, {1, 2, 3, 4, 5, 6});
        db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Counted')", {{"ACC", cash}, {"A", audit}});
        store("START", cash, branch, {0, 0, 0, 0, 7, 0});
        store("FINISH", sales, root, {0, 0, 0, 0, 0, 9});
        store("PREVIOUS", cash, root, {0, 0, 0, 0, 8, 0});

        // The copy has the engagement, its team and its lists with their keys, as they came to it: unstamped.
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        const Params a{{"A", audit}};
        addCopysEngagement(second, audit);
        for (const QString& group :
             db.rows("select ITEM_ID, coalesce(PARENT_ID, 0), ITEM_NAME from AS_AUDIT_TB_REPORTS "
                     "where AUDIT_ID = :A order by ITEM_ID",
                     a)) {
            const QStringList g = group.split('|');
            second.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, "
                           "CHILD_TYPE) values (:ID, :A, nullif(:P, 0), 0, :NAME, 0)",
                           {{"ID", g[0].toLongLong()}, {"A", audit}, {"P", g[1].toLongLong()}, {"NAME", g[2]}});
        }
        for (const QString& account :
             db.rows("select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART "
                     "where AUDIT_ID = :A",
                     a)) {
            const QStringList c = account.split('|');
            second.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                           "values (:ID, :A, :CODE, :NAME)",
                           {{"ID", c[0].toLongLong()}, {"A", audit}, {"CODE", c[1]}, {"NAME", c[2]}});
        }
        // Keys drawn there do not meet those of the engagement's database.
        second.execute("alter sequence GEN_AUDIT_ACCOUNTCHART_ID restart with 900000");
        second.execute("alter sequence GEN_AUDIT_TB_REPORTS_ID restart with 900000");
    }

    static QStringList versions(TestDatabase& database, qint64 audit)
    {
        return database.rows("select 'S', C.ACCOUNT_SHIF, R.ITEM_NAME, T.KS_DT, T.KS_KT, coalesce(T.NOTES, '-') "
                             "from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID "
                             "and C.AUDIT_ID = T.AUDIT_ID join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = T.REPORT_ID "
                             "and R.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A union all "
                             "select 'F', C.ACCOUNT_SHIF, '', T.KS_DT, T.KS_KT, '-' from AD_TB_FINISH T "
                             "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                             "where T.AUDIT_ID = :A union all "
                             "select 'P', C.ACCOUNT_SHIF, '', T.KS_DT, T.KS_KT, '-' from AD_TB_PREVIOUS T "
                             "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                             "where T.AUDIT_ID = :A order by 1, 2, 3",
                             {{"A", audit}});
    }

    QString file(const QString& name) const { return folder.filePath(name); }

    /// The engagement's initial version written here and read on the copy, as taking it offline does.
    void takeInitialOffline()
    {
        {
            Transaction read(db.admin(), Transaction::ReadOnly);
            TTrialBalanceRawFiles::ExportVersion(read, tbrInitial, audit, file("initial"));
        }
        Transaction write(second.admin());
        write.start();
        TTrialBalanceRawFiles::ImportVersion(write, tbrInitial, file("initial"));
        write.commit();
    }

    /// Every version written here and read on the copy, as an engagement's transfer does.
    void transferEveryVersion()
    {
        constexpr TTrialBalanceReport kVersions[] = {tbrInitial, tbrControl, tbrPrevious};
        {
            Transaction read(db.admin(), Transaction::ReadOnly);
            for (const TTrialBalanceReport version : kVersions)
                TTrialBalanceRawFiles::ExportVersion(read, version, audit, file(QString::number(version)));
        }
        Transaction write(second.admin());
        write.start();
        for (const TTrialBalanceReport version : kVersions)
            TTrialBalanceRawFiles::ImportVersion(write, version, file(QString::number(version)));
        write.commit();
    }

    /// From here on the copy logs what is done on it, as an installed copy does.
    void startLogging()
    {
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
        second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    }

    /// The package that took the engagement is the administrator's, who merges its returns.
    void giveThePackageToTheAdministrator()
    {
        db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) "
                   "values (5, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)");
        db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (5, :A)", {{"A", audit}});
    }

    qint64 cash = addAccount("501", "Cash");
    qint64 sales = addAccount("702", "Sales");
    qint64 branch = addGroup(root, 1, "Branch", 0);
    TestDatabase second;
    QTemporaryDir folder;
};

TEST_F(TrialBalanceRawFiles, AnEngagementTransferCarriesEveryVersionWithItsNotesAndKeys)
{
    transferEveryVersion();
    EXPECT_EQ(versions(second, audit), versions(db, audit));
    EXPECT_THAT(versions(second, audit), testing::Contains("S|501|Trial balance|5.00|6.00|Counted"));
}

TEST_F(TrialBalanceRawFiles, AReturnBringsNewGroupsAndAccountsChangesOnlyTheirOwnGroupAndDeletesAccountsLast)
{
    // The copy's rows as they came, then what was done offline with the change log on.
    transferEveryVersion();
    startLogging();
    const qint64 month =
        second
            .scalar("insert into VIEW_USER_AS_AUDIT_TB_REP_S (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, "
                    "CHILD_TYPE) values (gen_id(GEN_AUDIT_TB_REPORTS_ID, 1), :A, :R, 2, 'March', 0) returning ITEM_ID",
                    {{"A", audit}, {"R", branch}})
            .toInt64();
    const qint64 fees =
        second
            .scalar("insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                    "values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, '623', 'Fees') returning ACCOUNT_ID",
                    {{"A", audit}})
            .toInt64();
    second.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, null, null, null, null, 4, null)",
                   {{"ACC", fees}, {"A", audit}, {"R", month}});
    second.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 70, 0)",
                   {{"ACC", cash}, {"A", audit}, {"R", branch}});
    second.execute("delete from VIEW_USER_AD_TB_PREVIOUS_S where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                   {{"ACC", cash}, {"A", audit}});
    second.execute("delete from VIEW_USER_AD_TB_CONTROL_S where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                   {{"ACC", sales}, {"A", audit}});
    second.execute("delete from VIEW_USER_AS_AUDIT_ACCCHART_S where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                   {{"ACC", sales}, {"A", audit}});
    {
        Transaction read(second.admin(), Transaction::ReadOnly);
        for (const TTrialBalanceSection section : {ChartOfAccounts, Groups, Initial, Control, Previous})
            TTrialBalanceRawFiles::ExportChanges(read, section, audit, file(TTrialBalanceRawFiles::BaseName(section)));
    }

    Transaction back(db.admin());
    back.start();
    openOfflineMerge(db, back, audit);
    TTrialBalanceReturn ret(back, audit, folder.path());
    ret.Apply();
    // The parts of the return applied after it in the same transaction find the new keys.
    EXPECT_EQ(PairedID(back, fees, "AS_AUDIT_ACCOUNTCHART"), ret.Account(fees));
    EXPECT_EQ(PairedID(back, month, "AS_AUDIT_TB_REPORTS"), ret.Group(month));
    back.commit();

    EXPECT_NE(ret.Group(month), month);
    EXPECT_NE(ret.Account(fees), fees);
    EXPECT_THAT(versions(db, audit), ElementsAre("S|501|Branch|70.00|0.00|-", "S|501|Trial balance|5.00|6.00|Counted",
                                                 "S|623|March|4.00|<null>|-"));
    EXPECT_THAT(
        db.rows("select ACCOUNT_SHIF from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by 1", {{"A", audit}}),
        testing::AllOf(testing::Contains("623"), testing::Not(testing::Contains("702"))));
}

// On the copy Anna writes a note on the cash row of the initial version and renames the cash account; meanwhile on
// the server a colleague imports new balances for the row and recodes the account. The return writes only what the
// copy changed: the row keeps the server's balances beside Anna's note, the account the server's code beside her name.
// The six balances of a row go together: a row whose balances the copy changed takes them all.
TEST_F(TrialBalanceRawFiles, AChangedRowOrAccountComesBackWithOnlyTheColumnsThatTheCopyChanged)
{
    transferEveryVersion();
    startLogging();
    second.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Counted twice')",
                   {{"ACC", cash}, {"A", audit}});
    second.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNT_NAME = 'Cash in hand' where ACCOUNT_ID = :ACC",
                   {{"ACC", cash}});
    second.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 70, 0)",
                   {{"ACC", cash}, {"A", audit}, {"R", branch}});
    second.execute("update AS_AUDIT_TB_REPORTS set ITEM_NO = 7 where ITEM_ID = :R", {{"R", branch}});
    store("START", cash, root, {1, 2, 3, 4, 50, 60});
    store("START", cash, branch, {0, 0, 0, 0, 9, 9});
    db.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNT_SHIF = '5010' where ACCOUNT_ID = :ACC", {{"ACC", cash}});
    db.execute("update AS_AUDIT_TB_REPORTS set ITEM_NO = 3, ITEM_NAME = 'Branch office' where ITEM_ID = :R",
               {{"R", branch}});
    {
        // As a preparation does, the copy's log first, on the connection that writes the return.
        second.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
        second.admin().defaultTransaction().commit();
        Transaction read(second.admin(), Transaction::ReadOnly);
        for (const TTrialBalanceSection section : {ChartOfAccounts, Groups, Initial, Control, Previous})
            TTrialBalanceRawFiles::ExportChanges(read, section, audit, file(TTrialBalanceRawFiles::BaseName(section)));
    }
    Transaction back(db.admin());
    back.start();
    openOfflineMerge(db, back, audit);
    TTrialBalanceReturn(back, audit, folder.path()).Apply();
    back.commit();
    EXPECT_THAT(versions(db, audit), testing::IsSupersetOf({"S|5010|Branch office|70.00|0.00|-",
                                                            "S|5010|Trial balance|50.00|60.00|Counted twice"}));
    EXPECT_EQ(db.rows("select ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART where ACCOUNT_ID = :ACC", {{"ACC", cash}}),
              QStringList{"Cash in hand"});
    // A group: the copy renumbered it, a colleague renamed it.
    EXPECT_EQ(db.rows("select ITEM_NO, ITEM_NAME from AS_AUDIT_TB_REPORTS where ITEM_ID = :R", {{"R", branch}}),
              QStringList{"7|Branch office"});
}

// Accounts that the copy made and deleted: one that an earlier return brought goes from the server under the key it got
// there; one that no return brought touches nothing, though its key on the copy is that of a colleague's account.
TEST_F(TrialBalanceRawFiles, AnAccountMadeAndDeletedOnTheCopyGoesOnlyWhereAnEarlierReturnBroughtIt)
{
    const qint64 returned = addAccount("624", "Brought by the first return");
    const qint64 colleagues = addAccount("999", "A colleague's");
    startLogging();
    const Params a{{"A", audit}};
    const qint64 made = second
                            .scalar("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, "
                                    "ACCOUNT_NAME) values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, '624', 'Made') "
                                    "returning ACCOUNT_ID",
                                    a)
                            .toInt64();
    second.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                   "values (:ID, :A, '998', 'Passing')",
                   {{"ID", colleagues}, {"A", audit}});
    for (const qint64 account : {made, colleagues})
        second.execute("delete from AS_AUDIT_ACCOUNTCHART where ACCOUNT_ID = :ID", {{"ID", account}});
    {
        Transaction read(second.admin(), Transaction::ReadOnly);
        TTrialBalanceRawFiles::ExportChanges(read, ChartOfAccounts, audit,
                                             file(TTrialBalanceRawFiles::BaseName(ChartOfAccounts)));
    }

    Transaction back(db.admin());
    back.start();
    openOfflineMerge(db, back, audit);
    // What the merge's start puts back of the package's earlier returns.
    back.execute(Sql{"insert into GTT_ID_PAIRS (OLD_ID, NEW_ID, OBJECT) values (:O, :N, 'AS_AUDIT_ACCOUNTCHART')"},
                 {{"O", made}, {"N", returned}});
    TTrialBalanceReturn(back, audit, folder.path()).Apply();
    back.commit();
    EXPECT_THAT(db.rows("select ACCOUNT_SHIF from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF in "
                        "('624', '999')",
                        a),
                ElementsAre("999"));
}

// A statement line that the copy adds stays on the copy, and under its key the server has a colleague's line added
// meanwhile: a new account on the copy's line, and an existing account moved to it, are counted as not applied rather
// than mapped to the colleague's line; the new account's balances go with it.
TEST_F(TrialBalanceRawFiles, AnAccountOnALineThatTheCopyAddedLeavesAColleaguesLineOfTheSameKeyAlone)
{
    takeInitialOffline();
    const Params a{{"A", audit}};
    const qint64 line = addLine({}, 9, "L9", "A colleague's");
    startLogging();
    second.execute("insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                   "values (:L, :A, 9, 'L9', 'Added offline')",
                   {{"L", line}, {"A", audit}});
    const qint64 fees = second
                            .scalar("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, "
                                    "ACCOUNT_NAME, ACCOUNTITEM_ID) values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, "
                                    "'623', 'Fees', :L) returning ACCOUNT_ID",
                                    {{"A", audit}, {"L", line}})
                            .toInt64();
    second.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, null, null, null, null, 4, null)",
                   {{"ACC", fees}, {"A", audit}, {"R", root}});
    second.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNTITEM_ID = :L where ACCOUNT_ID = :ACC",
                   {{"L", line}, {"ACC", cash}});
    {
        Transaction read(second.admin(), Transaction::ReadOnly);
        for (const TTrialBalanceSection section : {ChartOfAccounts, Groups, Initial, Control, Previous})
            TTrialBalanceRawFiles::ExportChanges(read, section, audit, file(TTrialBalanceRawFiles::BaseName(section)));
    }
    const QStringList before = versions(db, audit);

    Transaction back(db.admin());
    back.start();
    openOfflineMerge(db, back, audit);
    TTrialBalanceReturn(back, audit, folder.path()).Apply();
    const Value notApplied = back.scalar(
        Sql{"select rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AS_AUDIT_ACCCHART_S') from RDB$DATABASE"});
    back.commit();
    EXPECT_EQ(db.rows("select ACCOUNT_SHIF from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNTITEM_ID = :L",
                      {{"A", audit}, {"L", line}}),
              QStringList{});
    EXPECT_EQ(versions(db, audit), before);
    EXPECT_EQ(notApplied.orElse(0).toInt(), 2);
}

// A row of a version has no key of its own, and the copy returns those it made at every preparation. The first merge
// brings Sales in Branch; the administrator deletes it on the server; the second return, which brings Sales in the
// trial balance besides, leaves his deletion standing and counts it as not applied.
TEST_F(TrialBalanceRawFiles, AVersionRowThatAnEarlierReturnBroughtStaysDeletedWhereAColleagueDeletedIt)
{
    takeInitialOffline();
    startLogging();
    giveThePackageToTheAdministrator();
    const auto returnOf = [&](const QString& returnID) {
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            TTrialBalanceRawFiles::ExportChanges(read, Initial, audit, file(TTrialBalanceRawFiles::BaseName(Initial)));
        }
        Transaction back(db.admin());
        Value skipped;
        mergeReturn(back, audit, returnID, 5, [&] {
            TTrialBalanceReturn(back, audit, folder.path()).Apply();
            skipped = back.scalar(Sql{"select rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_TB_INITIAL_S') "
                                      "from RDB$DATABASE"});
        });
        return skipped.orElse(0).toInt();
    };
    const auto add = [&](qint64 group) {
        second.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 11, 0)",
                       {{"ACC", sales}, {"A", audit}, {"R", group}});
    };

    add(branch);
    EXPECT_EQ(returnOf("first"), 0);
    ASSERT_THAT(versions(db, audit), testing::Contains("S|702|Branch|11.00|0.00|-"));
    db.execute("delete from VIEW_USER_AD_TB_INITIAL_S where ACCOUNT_ID = :ACC and AUDIT_ID = :A and REPORT_ID = :R",
               {{"ACC", sales}, {"A", audit}, {"R", branch}});
    add(root);
    EXPECT_EQ(returnOf("second"), 1);
    EXPECT_THAT(versions(db, audit), testing::AllOf(testing::Contains("S|702|Trial balance|11.00|0.00|-"),
                                                    testing::Not(testing::Contains("S|702|Branch|11.00|0.00|-"))));
}

// An account, a group and a row of the initial version that the copy made come back at every return. The first brings
// them whole; then a colleague renames the account and the group and imports the row's balances on the server, while
// on the copy the account is recoded, the group renumbered and the row given a note. The second return writes only
// what the copy changed since it made them.
TEST_F(TrialBalanceRawFiles, WhatTheCopyMadeComesBackAtALaterReturnWithOnlyWhatTheCopyChangedSince)
{
    takeInitialOffline();
    startLogging();
    giveThePackageToTheAdministrator();
    const Params a{{"A", audit}};
    const qint64 fees =
        second
            .scalar("insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                    "values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, '623', 'Fees') returning ACCOUNT_ID",
                    a)
            .toInt64();
    const qint64 month =
        second
            .scalar("insert into VIEW_USER_AS_AUDIT_TB_REP_S (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, "
                    "CHILD_TYPE) values (gen_id(GEN_AUDIT_TB_REPORTS_ID, 1), :A, :R, 2, 'March', 0) returning ITEM_ID",
                    {{"A", audit}, {"R", branch}})
            .toInt64();
    second.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 11, 0)",
                   {{"ACC", sales}, {"A", audit}, {"R", branch}});
    const auto returnOf = [&](const QString& returnID) {
        {
            second.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
            second.admin().defaultTransaction().commit();
            Transaction read(second.admin(), Transaction::ReadOnly);
            for (const TTrialBalanceSection section : {ChartOfAccounts, Groups, Initial, Control, Previous})
                TTrialBalanceRawFiles::ExportChanges(read, section, audit,
                                                     file(TTrialBalanceRawFiles::BaseName(section)));
        }
        Transaction back(db.admin());
        mergeReturn(back, audit, returnID, 5, [&] { TTrialBalanceReturn(back, audit, folder.path()).Apply(); });
    };
    returnOf("first");
    ASSERT_THAT(versions(db, audit), testing::Contains("S|702|Branch|11.00|0.00|-"));

    db.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNT_NAME = 'Fees and charges' where AUDIT_ID = :A "
               "and ACCOUNT_SHIF = '623'",
               a);
    db.execute("update AS_AUDIT_TB_REPORTS set ITEM_NAME = 'March and April' where AUDIT_ID = :A "
               "and ITEM_NAME = 'March'",
               a);
    store("START", sales, branch, {0, 0, 0, 0, 12, 0});
    second.execute("update AS_AUDIT_ACCOUNTCHART set ACCOUNT_SHIF = '624' where ACCOUNT_ID = :ACC", {{"ACC", fees}});
    second.execute("update AS_AUDIT_TB_REPORTS set ITEM_NO = 3 where ITEM_ID = :R", {{"R", month}});
    second.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, :R, 'Seen')",
                   {{"ACC", sales}, {"A", audit}, {"R", branch}});
    returnOf("second");
    EXPECT_EQ(db.rows("select ACCOUNT_SHIF, ACCOUNT_NAME from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A "
                      "and ACCOUNT_SHIF in ('623', '624') union all select ITEM_NO, ITEM_NAME from AS_AUDIT_TB_REPORTS "
                      "where AUDIT_ID = :A and ITEM_NAME starting with 'March'",
                      a),
              (QStringList{"624|Fees and charges", "3|March and April"}));
    EXPECT_THAT(versions(db, audit), testing::Contains("S|702|Branch|12.00|0.00|Seen"));
}

// A row of a version that the copy made and deleted again between two returns never reached the server, which may
// meanwhile hold a colleague's row of the same account and group, or one of his account under the key that the copy
// drew: the return touches nothing for it. One that an earlier return brought goes where the copy deleted it.
TEST_F(TrialBalanceRawFiles, AVersionRowMadeAndDeletedOfflineBetweenTwoReturnsLeavesTheServersRowAlone)
{
    const Params a{{"A", audit}};
    // A colleague's account on the server under the key that the copy draws next, with its balance.
    const qint64 clash = 900001;
    db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
               "values (:ID, :A, '999', 'A colleague''s')",
               {{"ID", clash}, {"A", audit}});
    store("START", clash, root, {0, 0, 0, 0, 13, 0});
    takeInitialOffline();

    // Offline: an account made with a balance and deleted again; Sales given a balance in Branch and cleared again;
    // Cash given a closing figure, which the first return brings.
    startLogging();
    const qint64 passing = second
                               .scalar("insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, "
                                       "ACCOUNT_NAME) values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, '998', "
                                       "'Passing') returning ACCOUNT_ID",
                                       a)
                               .toInt64();
    ASSERT_EQ(passing, clash);
    const auto balance = [&](const char* version, qint64 account, qint64 group, int closing) {
        second.execute(QString("execute procedure UPDATE_AD_TB_%1(:ACC, :A, :R, 0, 0, 0, 0, :K, 0)").arg(version),
                       {{"ACC", account}, {"A", audit}, {"R", group}, {"K", closing}});
    };
    const auto clear = [&](const char* view, qint64 account, qint64 group) {
        second.execute(QString("delete from %1 where ACCOUNT_ID = :ACC and AUDIT_ID = :A and REPORT_ID = :R").arg(view),
                       {{"ACC", account}, {"A", audit}, {"R", group}});
    };
    balance("START", passing, root, 21);
    clear("VIEW_USER_AD_TB_INITIAL_S", passing, root);
    second.execute("delete from VIEW_USER_AS_AUDIT_ACCCHART_S where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                   {{"ACC", passing}, {"A", audit}});
    balance("START", sales, branch, 22);
    clear("VIEW_USER_AD_TB_INITIAL_S", sales, branch);
    balance("FINISH", cash, root, 23);
    // Meanwhile on the server a colleague gives Sales its balance in Branch.
    store("START", sales, branch, {0, 0, 0, 0, 0, 14});

    // Each return of the one package that took the engagement, merged as the merge does.
    giveThePackageToTheAdministrator();
    const auto returnOf = [&](const QString& returnID) {
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            for (const TTrialBalanceSection section : {ChartOfAccounts, Groups, Initial, Control, Previous})
                TTrialBalanceRawFiles::ExportChanges(read, section, audit,
                                                     file(TTrialBalanceRawFiles::BaseName(section)));
        }
        Transaction back(db.admin());
        mergeReturn(back, audit, returnID, 5, [&] { TTrialBalanceReturn(back, audit, folder.path()).Apply(); });
    };
    const QStringList kept{"P|501||8.00|0.00|-", "S|501|Branch|7.00|0.00|-", "S|501|Trial balance|5.00|6.00|Counted",
                           "S|702|Branch|0.00|14.00|-", "S|999|Trial balance|13.00|0.00|-"};
    returnOf("first");
    EXPECT_THAT(versions(db, audit),
                testing::UnorderedElementsAreArray(kept + QStringList{"F|501||23.00|0.00|-", "F|702||0.00|9.00|-"}));

    // Cash's closing figure that the first return brought, cleared offline, goes with the second.
    clear("VIEW_USER_AD_TB_CONTROL_S", cash, root);
    returnOf("second");
    EXPECT_THAT(versions(db, audit), testing::UnorderedElementsAreArray(kept + QStringList{"F|702||0.00|9.00|-"}));
}

} // namespace
} // namespace quenley::test
