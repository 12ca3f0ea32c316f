#include "core/database/vel_dm.h"
#include "engagement/files/files_fixture.h"
#include "risk/container/risks.h"
#include "risk/controls/control_actions.h"
#include "risk/register/risk_register.h"
#include "support/database/copy_engagement.h"
#include "support/error_text.h"

#include <QDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// Anna carries the register of an engagement out to raw-file sections and back, on the server.
class RiskRawFiles : public FilesFixture
{
protected:
    RiskRawFiles()
    {
        RegisterRisks();
        RegisterRiskRegister();
        db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                   "values (:A, 990001, 'X', 'Existence')",
                   {{"A", auditID}});
        for (const auto& [table, id] :
             {std::pair{"AS_AUDIT_ACCOUNT_ITEMS", 990011}, {"AS_AUDIT_ACCOUNT_ISITEMS", 990021}})
            db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                               "values (:ID, :A, 1, 'L', 'Line')")
                           .arg(table),
                       {{"ID", id}, {"A", auditID}});
        risk =
            db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R-7', 'Stock overstated', 'Count', 4, 3, "
                      "2, 3, 1, 2, 0, 1, 1, 0, null, null)",
                      {{"A", auditID}})
                .toInt64();
        const Params on{{"A", auditID}, {"R", risk}, {"P", itemID("B11")}, {"I", itemID("C1")}};
        for (const char* link : {"execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990001, 1)",
                                 "execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, 990011, 1)",
                                 "execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990021, 1)",
                                 "insert into AD_RISK_SUBSTANTIVE_PROCEDURES (RISK_ID, ITEM_ID, AUDIT_ID) "
                                 "values (:R, :P, :A)",
                                 "insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) "
                                 "values (:R, :I, :A)"})
            db.execute(link, on);
        services.restart("ANNA");
        base = folder.filePath("RiskRegister");
    }

    /// The risk with every column and each of its links.
    QStringList stored()
    {
        return db.rows("select RISK_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, "
                       "RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, "
                       "IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY from AUDIT_RISK_REGISTER "
                       "where RISK_ID = :R union all select 'A', ASSERTION_ID, null, null, null, null, null, null, "
                       "null, null, null, null, null, null from AD_RISK_ASSERTS where RISK_ID = :R "
                       "union all select 'S', ACCOUNTITEM_ID, null, null, null, null, null, null, null, null, null, "
                       "null, null, null from AD_RISK_SFPITEMS where RISK_ID = :R "
                       "union all select 'I', ACCOUNTISITEM_ID, null, null, null, null, null, null, null, null, null, "
                       "null, null, null from AD_RISK_ISITEMS where RISK_ID = :R "
                       "union all select 'P', ITEM_ID, null, null, null, null, null, null, null, null, null, null, "
                       "null, null from AD_RISK_SUBSTANTIVE_PROCEDURES where RISK_ID = :R "
                       "union all select 'W', ITEM_ID, null, null, null, null, null, null, null, null, null, null, "
                       "null, null from AD_DOCUMENT_RISK_IDENTIFIED where RISK_ID = :R",
                       {{"R", risk}});
    }

    TAuditDataRiskRegister& reg()
    {
        return static_cast<TAuditDataRiskRegister&>(engagement().Part<IAuditDataRiskRegister>());
    }

    void exportAll()
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        reg().ExportToRawFile(read, base);
        read.commit();
    }

    void importAll()
    {
        Transaction write(VelDM->cnVel);
        reg().ImportFromRawFile(write, base);
        write.commit();
    }

    qint64 risk = -1;
    QString base;
};

TEST_F(RiskRawFiles, TheSectionsCarryEveryColumnAndLinkBackUnderTheSameKeys)
{
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 6);
    exportAll();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"RiskRegister", "RiskRegister-asserts", "RiskRegister-isitems", "RiskRegister-sfpitems",
                           "RiskRegister-sprocs", "RiskRegister-wp"}));
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
    ASSERT_TRUE(stored().isEmpty());
    importAll();
    EXPECT_EQ(stored(), before) << "code, both other rating pairs and every link come back";

    // A line that the engagement no longer has is skipped, the rest is written; a missing section is nothing to do.
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
    db.execute("delete from AS_AUDIT_ACCOUNT_ITEMS where ITEM_ID = 990011 and AUDIT_ID = :A", {{"A", auditID}});
    QFile::remove(base + "-wp");
    importAll();
    QStringList expected = before;
    expected.removeIf([](const QString& row) { return row.startsWith("S|") || row.startsWith("W|"); });
    EXPECT_EQ(stored(), expected);
}

TEST_F(RiskRawFiles, AnEngagementThatMayNoLongerBeChangedSkipsTheSectionsWithoutAnError)
{
    exportAll();
    db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", risk}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    importAll();
    EXPECT_TRUE(stored().isEmpty());

    // Nor does a member who may only read write any of it.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "2, 1, 1)",
               {{"A", auditID}, {"E", anna}});
    importAll();
    EXPECT_TRUE(stored().isEmpty());
}

/// The engagement also on an offline copy, a second database that holds its register and control activities under
/// their keys with the assertions and lines they point at, as taking it offline leaves it; keys drawn there do not meet
/// the server's. On the server a second risk, a second assertion and a second line of the income statement, and an
/// activity that addresses the first risk.
class RiskOfflineReturn : public RiskRawFiles
{
protected:
    RiskOfflineReturn()
    {
        RegisterControlActions();
        const Params a{{"A", auditID}};
        db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                   "values (:A, 990002, 'C', 'Completeness')",
                   a);
        db.execute("insert into AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                   "values (990022, :A, 2, 'M', 'Other line')",
                   a);
        gone = db.scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, null, 'Payroll fraud', null, 2, 2, 0, "
                         "0, 0, 0, 0, 1, 0, 0, null, null)",
                         a)
                   .toInt64();
        db.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990002, 1)", {{"R", gone}, {"A", auditID}});
        control = db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Stock count')", a).toInt64();
        db.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", risk}, {"C", control}, {"A", auditID}});

        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 0)");
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
        addCopysEngagement(second, auditID);
        for (const auto& [id, code] : {std::pair{990001, "X"}, {990002, "C"}})
            second.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, "
                           "ASSERTION_NAME) values (:A, :ID, :C, 'Assertion')",
                           {{"A", auditID}, {"ID", id}, {"C", code}});
        for (const auto& [table, id] : {std::pair{"AS_AUDIT_ACCOUNT_ITEMS", 990011},
                                        {"AS_AUDIT_ACCOUNT_ISITEMS", 990021},
                                        {"AS_AUDIT_ACCOUNT_ISITEMS", 990022}})
            second.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                                   "values (:ID, :A, 1, 'L', 'Line')")
                               .arg(table),
                           {{"ID", id}, {"A", auditID}});
        second.execute("alter sequence GEN_AUDIT_RISK_REGISTER_ID restart with 900000");
        second.execute("alter sequence GEN_AUDIT_CONTROL_ACTIONS_ID restart with 900000");
        {
            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
            reg().ExportToRawFile(read, base);
            controls().ExportToRawFile(read, controlsBase());
        }
        Transaction write(second.admin());
        write.start();
        reg().ImportFromRawFile(write, base);
        controls().ImportFromRawFile(write, controlsBase());
        write.commit();
        EXPECT_EQ(second.scalar("select count(*) from AD_RISK_CONTROL_ACTIONS").toInt(), 1);

        // From here on the copy stamps and logs what is done in it.
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
        second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
        second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    }

    TAuditDataControlActions& controls()
    {
        return static_cast<TAuditDataControlActions&>(engagement().Part<IAuditDataControlActions>());
    }

    QString controlsBase() const { return folder.filePath("ControlActivities"); }

    /// On the copy, as its owner.
    qint64 addOfflineRisk(const QString& name)
    {
        return second
            .scalar("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'N-1', :N, 'Made offline', 3, 4, 2, 2, 1, 1, "
                    "1, 0, 1, 1, null, null)",
                    {{"A", auditID}, {"N", name}})
            .toInt64();
    }

    /// The copy's written parts applied in the return's order: all new rows first, the register's before the
    /// activities', then the changed ones, then the deleted ones.
    void applyCopy(Transaction& back)
    {
        reg().ImportOfflineDataFromRawFileNew(back, base);
        controls().ImportOfflineDataFromRawFileNew(back, controlsBase());
        reg().ImportOfflineDataFromRawFileUpdated(back, base);
        controls().ImportOfflineDataFromRawFileUpdated(back, controlsBase());
        reg().ImportOfflineDataFromRawFileDeleted(back, base);
        controls().ImportOfflineDataFromRawFileDeleted(back, controlsBase());
    }

    /// The copy's changes written there and applied here, as the return applies every part of one engagement, in one
    /// transaction of the member returning it.
    void returnCopy()
    {
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            reg().ExportOfflineDataToRawFile(read, base);
            controls().ExportOfflineDataToRawFile(read, controlsBase());
        }
        Transaction back(VelDM->cnVel);
        back.start();
        openOfflineMerge(db, back, auditID);
        applyCopy(back);
        back.commit();
    }

    /// The copy's changes merged here as a return of one package, which an earlier merge may have merged before;
    /// `before` runs in the merge's transaction before it ends.
    void returnOfPackage(const QString& returnID, const std::function<void(Transaction&)>& before = {})
    {
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            reg().ExportOfflineDataToRawFile(read, base);
            controls().ExportOfflineDataToRawFile(read, controlsBase());
        }
        db.execute("update or insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) values (7, (select "
                   "EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'ANNA'), 1) matching (DATA_ID)");
        db.execute("update or insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (7, :A) "
                   "matching (DATA_ID, AUDIT_ID)",
                   {{"A", auditID}});
        db.execute("update or insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE) values ('OfflineData', "
                   "(select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'ANNA'), 'W') "
                   "matching (ACL_SHIF, EMPLOYEE_ID)");
        Transaction back(VelDM->cnVel);
        mergeReturn(back, auditID, returnID, 7, [&] {
            applyCopy(back);
            if (before)
                before(back);
        });
    }

    /// The engagement's risks by name with their code and three rating pairs, each followed by its assertions, IS
    /// lines and SFP lines.
    QStringList risks()
    {
        return db.rows("select R.RISK_NAME, R.RISK_CODE, R.RISK_LIKELIHOOD || R.RISK_IMPACT || R.RISK_LIKELIHOOD_CAI "
                       "|| R.RISK_IMPACT_CAI || R.RESIDUAL_RISK_LIKELIHOOD || R.RESIDUAL_RISK_IMPACT, "
                       "(select list(ASSERTION_ID, ' ') from (select ASSERTION_ID from AD_RISK_ASSERTS L "
                       "where L.RISK_ID = R.RISK_ID order by 1)), "
                       "(select list(ACCOUNTISITEM_ID, ' ') from (select ACCOUNTISITEM_ID from AD_RISK_ISITEMS L "
                       "where L.RISK_ID = R.RISK_ID order by 1)), "
                       "(select list(ACCOUNTITEM_ID, ' ') from AD_RISK_SFPITEMS L where L.RISK_ID = R.RISK_ID) "
                       "from AUDIT_RISK_REGISTER R where R.AUDIT_ID = :A order by R.RISK_NAME",
                       {{"A", auditID}});
    }

    /// The engagement's activities by name with their code, each with the names of its risks and its answers.
    QStringList activities()
    {
        return db.rows("select C.ACTION_NAME, C.ACTION_CODE, (select list(R.RISK_NAME, ' ') from "
                       "AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R on R.RISK_ID = L.RISK_ID "
                       "where L.ACTION_ID = C.ACTION_ID), (select S.IS_EFFECTIVE || S.TEST_CONTROL from "
                       "AUDIT_CONTROL_ACTIONS_ASSESS S where S.ACTION_ID = C.ACTION_ID) "
                       "from AUDIT_CONTROL_ACTIONS C where C.AUDIT_ID = :A order by C.ACTION_NAME",
                       {{"A", auditID}});
    }

    TestDatabase second;
    qint64 gone = -1;
    qint64 control = -1;
};

TEST_F(RiskOfflineReturn, ARiskAndAnActivityMadeOfflineComeBackUnderNewKeysWithTheirLinksAndTheChangesAndDeletions)
{
    const Params a{{"A", auditID}};
    // A new risk with two assertions, and a new activity that addresses it and is assessed.
    const qint64 offline = addOfflineRisk("Inventory obsolete");
    for (const int assertion : {990001, 990002})
        second.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, :S, 1)",
                       {{"R", offline}, {"A", auditID}, {"S", assertion}});
    const qint64 newControl =
        second.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Ageing review', null, 0, 0, 0, 'CA-9')", a)
            .toInt64();
    second.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", offline}, {"C", newControl}, {"A", auditID}});
    second.execute("execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 1)",
                   {{"C", newControl}, {"A", auditID}});
    // The first risk: recoded and rerated in all three pairs; its assertion unticked and ticked again, its SFP line
    // unticked, a second IS line ticked. Its activity renamed and no longer linked to it.
    second.execute("update AUDIT_RISK_REGISTER set RISK_CODE = 'R-8', RISK_LIKELIHOOD = 5, RISK_IMPACT_CAI = 1, "
                   "RESIDUAL_RISK_IMPACT = 4 where RISK_ID = :R",
                   {{"R", risk}});
    for (const int selected : {0, 1})
        second.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990001, :S)",
                       {{"R", risk}, {"A", auditID}, {"S", selected}});
    second.execute("execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, 990011, 0)", {{"R", risk}, {"A", auditID}});
    second.execute("execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990022, 1)", {{"R", risk}, {"A", auditID}});
    // Its first IS line unticked, ticked again and unticked once more: it goes.
    for (const int selected : {0, 1, 0})
        second.execute("execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990021, :S)",
                       {{"R", risk}, {"A", auditID}, {"S", selected}});
    second.execute("update AUDIT_CONTROL_ACTIONS set ACTION_NAME = 'Stock count attended', ACTION_CODE = 'CA-1' "
                   "where ACTION_ID = :C",
                   {{"C", control}});
    second.execute("execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", risk}, {"C", control}, {"A", auditID}});
    // The second risk deleted with its links; a risk made and deleted again.
    second.execute("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)", {{"R", gone}});
    const qint64 passing = addOfflineRisk("Passing");
    second.execute("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)", {{"R", passing}});

    returnCopy();
    // The link ticked again is in no file of deletions; what was made and deleted again offline is named as made there
    // (the last column), and the server, which no earlier return gave it, leaves it alone.
    EXPECT_THAT(sectionKeys(base + "-d"),
                testing::ElementsAre(QString::number(gone) + ":0", QString::number(passing) + ":1"));
    EXPECT_THAT(sectionKeys(base + "-asserts-d"), testing::ElementsAre(QString::number(gone) + ":990002:0"));
    EXPECT_THAT(sectionKeys(base + "-sfpitems-d"), testing::ElementsAre(QString::number(risk) + ":990011:0"));
    EXPECT_THAT(sectionKeys(base + "-isitems-d"), testing::ElementsAre(QString::number(risk) + ":990021:0"));
    EXPECT_THAT(sectionKeys(controlsBase() + "-risks-d"),
                testing::ElementsAre(QString("%1:%2:0").arg(risk).arg(control)));

    EXPECT_THAT(risks(), testing::ElementsAre("Inventory obsolete|N-1|342211|990001 990002|<null>|<null>",
                                              "Stock overstated|R-8|532114|990001|990022|<null>"));
    const qint64 returned =
        db.scalar("select RISK_ID from AUDIT_RISK_REGISTER where RISK_NAME = 'Inventory obsolete'").toInt64();
    EXPECT_LT(returned, 900000) << "the server drew the risk's key";
    EXPECT_THAT(activities(), testing::ElementsAre("Ageing review|CA-9|Inventory obsolete|11",
                                                   "Stock count attended|CA-1|<null>|<null>"));
    EXPECT_LT(db.scalar("select ACTION_ID from AUDIT_CONTROL_ACTIONS where ACTION_NAME = 'Ageing review'").toInt64(),
              900000);
}

// A link that the copy made and deleted again between two returns never reached the server, which may meanwhile have
// a colleague's link under the same keys: the return touches nothing for it. One that an earlier return brought is
// deleted where the copy deleted it.
TEST_F(RiskOfflineReturn, ALinkMadeAndDeletedOfflineBetweenTwoReturnsLeavesTheServersLinkAlone)
{
    const Params a{{"A", auditID}};
    // A risk of a colleague on the server under the key that the copy draws next, with the first assertion.
    const qint64 clash = 900001;
    db.execute("insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
               "values (:R, :A, 'Colleague''s', 2, 3)",
               {{"R", clash}, {"A", auditID}});
    const auto colleague = [&](const char* sql, qint64 risk) {
        db.execute(sql, {{"R", risk}, {"A", auditID}, {"C", control}});
    };
    colleague("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990001, 1)", clash);

    // Offline: a risk made with the first assertion and deleted again; the first risk's second assertion ticked and
    // cleared again, and its activity linked to the second risk and unlinked again; the first risk's second IS line
    // ticked, which the first return brings.
    const qint64 passing = addOfflineRisk("Passing");
    ASSERT_EQ(passing, clash);
    second.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990001, 1)", {{"R", passing}, {"A", auditID}});
    second.execute("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)", {{"R", passing}});
    for (const int selected : {1, 0})
        second.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990002, :S)",
                       {{"R", risk}, {"A", auditID}, {"S", selected}});
    second.execute("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", gone}, {"C", control}, {"A", auditID}});
    second.execute("execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                   {{"R", gone}, {"C", control}, {"A", auditID}});
    second.execute("execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990022, 1)", {{"R", risk}, {"A", auditID}});
    // Meanwhile on the server a colleague ticks that assertion of the first risk and links that risk and activity.
    colleague("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990002, 1)", risk);
    colleague("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)", gone);

    const auto links = [&] {
        return db.rows("select 'A|' || RISK_ID || '|' || ASSERTION_ID from AD_RISK_ASSERTS where AUDIT_ID = :A and "
                       "ASSERTION_ID in (990001, 990002) union all select 'I|' || RISK_ID || '|' || ACCOUNTISITEM_ID "
                       "from AD_RISK_ISITEMS where AUDIT_ID = :A and ACCOUNTISITEM_ID = 990022 union all "
                       "select 'C|' || RISK_ID || '|' || ACTION_ID from AD_RISK_CONTROL_ACTIONS where AUDIT_ID = :A",
                       a);
    };
    const QString stock = QString::number(risk), payroll = QString::number(gone), ca = QString::number(control);
    returnOfPackage("first");
    EXPECT_THAT(links(),
                testing::UnorderedElementsAre("A|" + stock + "|990001", "A|" + stock + "|990002",
                                              "A|" + payroll + "|990002", "A|900001|990001", "C|" + stock + "|" + ca,
                                              "C|" + payroll + "|" + ca, "I|" + stock + "|990022"));

    // The IS line that the first return brought, cleared offline, goes with the second; the colleague's links stay.
    second.execute("execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990022, 0)", {{"R", risk}, {"A", auditID}});
    returnOfPackage("second");
    EXPECT_THAT(links(), testing::UnorderedElementsAre("A|" + stock + "|990001", "A|" + stock + "|990002",
                                                       "A|" + payroll + "|990002", "A|900001|990001",
                                                       "C|" + stock + "|" + ca, "C|" + payroll + "|" + ca));
}

// The server judges every row that a return writes: a completed engagement and a member who may only read keep what
// they have, and the return goes on without an error.
TEST_F(RiskOfflineReturn, AReturnThatTheServerRefusesChangesNothingAndStopsNothing)
{
    const Params a{{"A", auditID}};
    addOfflineRisk("Inventory obsolete");
    second.execute("update AUDIT_RISK_REGISTER set RISK_NAME = 'Renamed' where RISK_ID = :R", {{"R", risk}});
    second.execute("execute procedure DELETE_AUDIT_RISK_REGISTER(:R)", {{"R", gone}});
    second.execute("update AUDIT_CONTROL_ACTIONS set ACTION_NAME = 'Renamed' where ACTION_ID = :C", {{"C", control}});
    second.execute("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Ageing review')", a);
    const QStringList before = risks();
    const QStringList kept = activities();

    const std::vector<std::pair<const char*, std::function<void()>>> refusals{
        {"completed",
         [&] { db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", a); }},
        {"reader", [&] {
             db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", a);
             db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), "
                        ":A, :E, 2, 1, 1)",
                        {{"A", auditID}, {"E", anna}});
         }}};
    for (const auto& [who, refuse] : refusals) {
        refuse();
        EXPECT_EQ(errorOf([&] { returnCopy(); }), "no error") << who;
        EXPECT_EQ(risks(), before) << who;
        EXPECT_EQ(activities(), kept) << who;
    }
}

// A key that the generator has not handed out yet would make another member's next risk or activity fail: the views
// of a return refuse it, and take one that the generator has drawn.
TEST_F(RiskOfflineReturn, TheViewsOfAReturnTakeOnlyAKeyTheGeneratorHasDrawn)
{
    Transaction write(VelDM->cnVel);
    const Params a{{"A", auditID}};
    for (const char* sql : {"insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, "
                            "RISK_IMPACT) values (NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 0) + 1, :A, 'Taken', 1, 1)",
                            "insert into VIEW_USER_AUDIT_CA_S (ACTION_ID, AUDIT_ID, ACTION_NAME) "
                            "values (NEXT_KEY('GEN_AUDIT_CONTROL_ACTIONS_ID', 0) + 1, :A, 'Taken')"})
        EXPECT_THAT(errorOf([&] { write.execute(SqlText::dynamic(sql), a); }),
                    testing::HasSubstr("ERRINCORRECTOPERATION"))
            << sql;
    write.rollback();
    for (const char* sql : {"insert into VIEW_USER_RISK_REGISTER_S (RISK_ID, AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, "
                            "RISK_IMPACT) values (NEXT_KEY('GEN_AUDIT_RISK_REGISTER_ID', 1), :A, 'Returned', 1, 1)",
                            "insert into VIEW_USER_AUDIT_CA_S (ACTION_ID, AUDIT_ID, ACTION_NAME) "
                            "values (NEXT_KEY('GEN_AUDIT_CONTROL_ACTIONS_ID', 1), :A, 'Returned')"})
        EXPECT_EQ(write.execute(SqlText::dynamic(sql), a), 1) << sql;
    write.commit();
}

// A server restarted without its last generator steps on disk gives out again keys that its rows have: the return of
// a risk and an activity made offline then draws the keys of a colleague's risk and activity. The merge writes over
// neither but fails whole, and the next merge brings both under keys that no row had, though it met only the first.
TEST_F(RiskOfflineReturn, ANewRowUnderAKeyThatTheServerGaveOutAgainWritesOverNothing)
{
    const Params a{{"A", auditID}};
    addOfflineRisk("Inventory obsolete");
    second.execute("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Ageing review')", a);
    const QStringList before = risks();
    const QStringList kept = activities();
    for (const auto& [generator, key] :
         {std::pair{"GEN_AUDIT_RISK_REGISTER_ID", risk}, {"GEN_AUDIT_CONTROL_ACTIONS_ID", control}})
        db.scalar(QString("select gen_id(%1, %2 - 1 - gen_id(%1, 0)) from RDB$DATABASE").arg(generator).arg(key));

    EXPECT_THAT(errorOf([&] { returnOfPackage("first"); }), testing::HasSubstr("KeyGivenOutAgain"));
    EXPECT_EQ(risks(), before);
    EXPECT_EQ(activities(), kept);

    EXPECT_EQ(errorOf([&] { returnOfPackage("second"); }), "no error");
    QStringList withNew = before;
    withNew.insert(0, "Inventory obsolete|N-1|342211|<null>|<null>|<null>");
    EXPECT_EQ(risks(), withNew);
    QStringList withAgeing = kept;
    withAgeing.insert(0, "Ageing review|<null>|<null>|<null>");
    EXPECT_EQ(activities(), withAgeing);
}

// An assertion and a statement line that Anna adds to the engagement's copy of the methodology on her copy stay there,
// and under their keys the server has an assertion and a line that a colleague added meanwhile. Her risk's and her
// activity's links to hers are counted as not applied rather than written onto the colleague's; a link to a line that
// came with the engagement comes back.
TEST_F(RiskOfflineReturn, ALinkToWhatTheCopyAddedToTheMethodologyLeavesAColleaguesRowOfTheSameKeyAlone)
{
    const Params a{{"A", auditID}};
    for (TestDatabase* on : {&second, &db}) {
        on->execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                    "values (:A, 990003, 'N', 'Added')",
                    a);
        on->execute("insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                    "values (990012, :A, 2, 'N', 'Added')",
                    a);
    }
    const Params links{{"R", risk}, {"C", control}, {"A", auditID}};
    for (const char* sql : {"execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990003, 1)",
                            "execute procedure UPDATE_AD_RISK_SFPITEM(:R, :A, 990012, 1)",
                            "execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990022, 1)",
                            "execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, 990003, 1)",
                            "execute procedure UPDATE_AD_CA_SFPITEM(:A, :C, 990012, 1)"})
        second.execute(sql, links);

    Value notApplied;
    returnOfPackage("first", [&](Transaction& back) {
        notApplied = back.scalar(SqlText::dynamic(
            "select cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_RISK_ASSERTS_S') as integer) + "
            "cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_RISK_SFPITEMS_S') as integer) + "
            "cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_CA_ASSERTS_S') as integer) + "
            "cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_CA_SFPITEMS_S') as integer) "
            "from RDB$DATABASE"));
    });
    EXPECT_THAT(risks(), testing::Contains("Stock overstated|R-7|432312|990001|990021 990022|990011"));
    EXPECT_EQ(db.rows("select ASSERTION_ID from AD_CA_ASSERTS where ACTION_ID = :C union all "
                      "select ACCOUNTITEM_ID from AD_CA_SFPITEMS where ACTION_ID = :C",
                      {{"C", control}}),
              QStringList{});
    EXPECT_EQ(notApplied.orElse(-1).toInt(), 4);
}

// Anna adds a category and a type of risks, and a component, principle and focus of controls, to the firm's catalogue
// on her copy; they stay there, and under their keys the server has a colleague's entries or none. Her risk and her
// activity classed under hers come back unclassed, and a change of classification to hers leaves the server's as it
// was: counted as not applied, rather than classed under the colleague's entries or failing the whole return on a key
// the server lacks. A classification under entries that came with the engagement comes back.
TEST_F(RiskOfflineReturn, AClassificationUnderWhatTheCopyAddedToTheCatalogueStaysThere)
{
    const Params a{{"A", auditID}};
    // The catalogue as the copy's installation leaves it there: the server's entries, unstamped.
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    for (TestDatabase* on : {&second, &db})
        for (
            const char* sql :
            {"insert into RISK_CATEGORIES (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) values (990101, 'OP', 'Operational')",
             "insert into RISK_CATEGORY_TYPES (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) "
             "values (990111, 990101, 'PR', 'Process')",
             "insert into CONTROL_COMPONENTS (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) "
             "values (990201, 'CA', 'Control activities')",
             "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) "
             "values (990211, 990201, 'P10', 'Selects controls')",
             "insert into CONTROL_FOCUS (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) "
             "values (990221, 990211, 'F1', 'Mix of controls')"})
            on->execute(sql);
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 0)");
    second.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    // Anna's entries on the copy, and the colleague's under the same keys on the server.
    for (const auto& [on, category, type, component, principle, focus] :
         {std::tuple{&second, "Fraud", "Theft", "Monitoring", "Evaluates", "Ongoing"},
          {&db, "Regulatory", "Licensing", "Environment", "Integrity", "Tone"}}) {
        const Params names{{"C", category}, {"T", type}, {"M", component}, {"P", principle}, {"F", focus}};
        for (
            const char* sql :
            {"insert into RISK_CATEGORIES (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) values (990102, 'N', :C)",
             "insert into RISK_CATEGORY_TYPES (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (990112, 990102, 'N', :T)",
             "insert into CONTROL_COMPONENTS (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) values (990202, 'N', :M)",
             "insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) "
             "values (990212, 990202, 'N', :P)",
             "insert into CONTROL_FOCUS (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (990222, 990212, 'N', :F)"})
            on->execute(sql, names);
    }
    // Only the copy has these.
    second.execute("insert into RISK_CATEGORY_TYPES (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) "
                   "values (990113, 990101, 'OS', 'Outsourcing')");
    second.execute("insert into CONTROL_FOCUS (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) "
                   "values (990223, 990211, 'F2', 'Segregation')");

    const qint64 skimmed = addOfflineRisk("Cash skimmed");
    const qint64 counted =
        second.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Cash count')", a).toInt64();
    auto classify = [&](qint64 someRisk, int category, int type, qint64 activity, int component, int principle,
                        int focus) {
        second.execute("update AUDIT_RISK_REGISTER set RISK_CATEGORY = :C, RISK_TYPE = :T where RISK_ID = :R",
                       {{"C", category}, {"T", type}, {"R", someRisk}});
        second.execute("update AUDIT_CONTROL_ACTIONS set ACTION_COMPONENT = :M, ACTION_PRINCIPLE = :P, "
                       "ACTION_FOCUS = :F where ACTION_ID = :ID",
                       {{"M", component}, {"P", principle}, {"F", focus}, {"ID", activity}});
    };
    classify(skimmed, 990102, 990112, counted, 990202, 990212, 990222);
    classify(risk, 990101, 990111, control, 990201, 990211, 990221);
    auto classes = [&] {
        return db.rows(
            "select R.RISK_NAME, C.CATEGORY_NAME, T.TYPE_NAME from AUDIT_RISK_REGISTER R "
            "left join RISK_CATEGORIES C on C.CATEGORY_ID = R.RISK_CATEGORY "
            "left join RISK_CATEGORY_TYPES T on T.TYPE_ID = R.RISK_TYPE where R.AUDIT_ID = :A "
            "union all select A.ACTION_NAME, M.COMPONENT_NAME, P.PRINCIPLE_NAME || '/' || F.FOCUS_NAME "
            "from AUDIT_CONTROL_ACTIONS A left join CONTROL_COMPONENTS M on M.COMPONENT_ID = A.ACTION_COMPONENT "
            "left join CONTROL_PRINCIPLES P on P.PRINCIPLE_ID = A.ACTION_PRINCIPLE "
            "left join CONTROL_FOCUS F on F.FOCUS_ID = A.ACTION_FOCUS where A.AUDIT_ID = :A order by 1",
            {{"A", auditID}});
    };
    auto notAppliedIn = [](Value& count) {
        return [&count](Transaction& back) {
            count = back.scalar(SqlText::dynamic(
                "select coalesce(rdb$get_context('USER_TRANSACTION', 'SKIPPED:RISK_CATEGORIES'), 0) || '+' || "
                "coalesce(rdb$get_context('USER_TRANSACTION', 'SKIPPED:CONTROL_COMPONENTS'), 0) "
                "from RDB$DATABASE"));
        };
    };
    const QStringList classed{"Cash count|<null>|<null>", "Cash skimmed|<null>|<null>", "Payroll fraud|<null>|<null>",
                              "Stock count|Control activities|Selects controls/Mix of controls",
                              "Stock overstated|Operational|Process"};
    Value notApplied;
    EXPECT_EQ(errorOf([&] { returnOfPackage("first", notAppliedIn(notApplied)); }), "no error");
    EXPECT_EQ(classes(), classed);
    EXPECT_EQ(notApplied.orElse("none").toString(), "1+1");

    // Classed again, under a type and a focus that only the copy has: the server's classification stays.
    classify(risk, 990101, 990113, control, 990201, 990211, 990223);
    EXPECT_EQ(errorOf([&] { returnOfPackage("second", notAppliedIn(notApplied)); }), "no error");
    EXPECT_EQ(classes(), classed);
    EXPECT_EQ(notApplied.orElse("none").toString(), "2+2");
}

// Anna links the stock risk to the completeness assertion and to a second line on her copy, while Ben links it to the
// same assertion on the server; the first return finds his link there and makes the other. Anna removes both offline:
// the next return removes the link that the first made, and leaves Ben's, counted as not applied.
TEST_F(RiskOfflineReturn, ALinkThatTheCopyMadeAndRemovedAgainLeavesAColleaguesLinkOfTheSameName)
{
    const Params on{{"R", risk}, {"A", auditID}};
    second.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990002, 1)", on);
    second.execute("execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990022, 1)", on);
    {
        Connection asBen(db.options("BEN"));
        asBen.defaultTransaction().execute(
            SqlText::dynamic("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990002, 1)"), on);
        asBen.defaultTransaction().commit();
    }
    returnOfPackage("first");
    EXPECT_THAT(risks(), testing::Contains("Stock overstated|R-7|432312|990001 990002|990021 990022|990011"));

    second.execute("execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 990002, 0)", on);
    second.execute("execute procedure UPDATE_AD_RISK_ISITEM(:R, :A, 990022, 0)", on);
    Value notApplied;
    returnOfPackage("second", [&](Transaction& back) {
        notApplied = back.scalar(SqlText::dynamic(
            "select rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_RISK_ASSERTS_S') from RDB$DATABASE"));
    });
    EXPECT_THAT(risks(), testing::Contains("Stock overstated|R-7|432312|990001 990002|990021|990011"));
    EXPECT_EQ(notApplied.orElse(0).toInt(), 1);
}

} // namespace
} // namespace quenley::test
