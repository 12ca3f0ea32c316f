/*
 * Deletes, copies, completes and unlocks engagements through the program's dialogs, on a server
 * database, and reads the tables to see the outcome. A test prepares its rows through the
 * fixture's connection, restarts the program under a user's login and queues its answers to the
 * dialogs and messages. Only then does it call the lifecycle method that opens them, so the
 * expectations must come before the call. The fixture also fills the static register of copy
 * options, which the copy and completion dialogs list, and empties it afterwards.
 */
#include "core/modules/audit_copy_options.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement_fixture.h"
#include "platform/data/errors.h"
#include "support/grid/grid_driver.h"

#include <QListWidget>

namespace quenley::test {
namespace {

/// On the server, as an employee who may change engagements.
class LifecycleDialogs : public EngagementFixture
{
protected:
    // A server is used because the tests log in as different users and check what each is refused.
    LifecycleDialogs() : EngagementFixture(TestServices::Server)
    {
        TAuditCopyOptions::Clear();
        TAuditCopyOptions::RegisterOption("ACCCHART", "TAuditCopyOptions", "Chart of accounts");
        TAuditCopyOptions::RegisterOption("ATTACHMENTS", "TAuditCopyOptions", "Attached files");
        // The client is already there: its member initialiser runs after the base class is built
        // and before this body.
        switchToEngagement({{"CONTRACTOR_ID", client}});
        // ANNA may write engagements and read clients; BORIS below may only read engagements,
        // which the refusals rely on.
        anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"Contractors", aclRead}});
        services.addUser("BORIS", {{"Audits", aclRead}});
    }

    ~LifecycleDialogs() override { TAuditCopyOptions::Clear(); }

    qint64 audits() { return db.scalar("select count(*) from AUDIT_AUDITS").toInt64(); }

    /// The employee manages the engagement: he is on its team and controls every paper.
    void manage(qint64 audit, qint64 employee)
    {
        db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :E where AUDIT_ID = :A", {{"A", audit}, {"E", employee}});
        // The procedure is given just the engagement's id, so the manager has to be in the row
        // before it runs.
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", audit}});
    }

    qint64 client = addClient("Client");
    qint64 anna = -1;
    TAuditLifecycle lifecycle;
    // Refers to the driver inside the base class's services, which are destroyed after this
    // member.
    UiDriver& ui = services.ui;
};

TEST_F(LifecycleDialogs, DeletesOnlyOnceAllowedAndConfirmed)
{
    manage(auditID, anna);
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](TAuditDataMethodsDeleteAudit& dialog) {
        UiDriver::screenshot(dialog, "engagement-delete");
        // Delete stays disabled until the box that allows it is ticked.
        EXPECT_FALSE(UiDriver::isEnabled(dialog, "acDelete"));
        ui.check(dialog, "chDelete");
        // Answering No leaves the dialog open, so the same dialog can be asked again and confirmed
        // with Yes.
        ui.expectMessage("Delete selected engagement?", "No");
        ui.trigger(dialog, "acDelete");
        EXPECT_TRUE(dialog.isVisible());
        ui.expectMessage("Delete selected engagement?", "Yes");
        ui.trigger(dialog, "acDelete");
    });

    EXPECT_TRUE(lifecycle.DeleteAudit(auditID));

    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}), 0);
    EXPECT_EQ(rowsOf(auditID), QStringList());
}

TEST_F(LifecycleDialogs, CancelChangesNothingAndReadingIsNotEnough)
{
    services.restart("ANNA");
    // Counted before the dialogs, to show that neither cancelling nor being refused adds or
    // removes an engagement.
    const qint64 before = audits();
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acCancel"); });
    EXPECT_FALSE(lifecycle.DeleteAudit(auditID));
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](auto& dialog) { ui.trigger(dialog, "acCancel"); });
    EXPECT_FALSE(lifecycle.CopyAudit(auditID));
    EXPECT_EQ(audits(), before);

    services.restart("BORIS");
    // No dialog is queued for BORIS: the refusal comes as an error out of the call itself.
    EXPECT_THAT(errorOf([&] { lifecycle.DeleteAudit(auditID); }),
                testing::HasSubstr("You have no permission to perform this action."));
    EXPECT_THAT(errorOf([&] { lifecycle.CopyAudit(auditID); }),
                testing::HasSubstr("You have no permission to perform this action."));
    // Nor does the server let the procedures run for him.
    Connection boris(db.options("BORIS"));
    // This connection goes past the program, so the refusal is the database's own; the check looks
    // just for the procedure's name in it.
    EXPECT_THAT(errorOf([&] {
                    boris.defaultTransaction().execute(Sql{"execute procedure DELETE_AUDIT(:ID)"}, {{"ID", auditID}});
                }),
                testing::HasSubstr("DELETE_AUDIT"));
    EXPECT_EQ(audits(), before);
}

TEST_F(LifecycleDialogs, CopiesIntoAPlannedEngagementOfAnotherClientWithTheChosenOptions)
{
    const qint64 other = addClient("Other client");
    const qint64 planned =
        insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Planned"}, {"CONTRACTOR_ID", other}, {"AUDIT_IS_PLANNED", 1}},
                  "AUDIT_ID")
            .toInt64();
    // A decoy: it is planned too, but for the first client, so the list must leave it out once the
    // other client is chosen.
    insertRow(db, "AUDIT_AUDITS",
              {{"AUDIT_NAME", "Planned elsewhere"}, {"CONTRACTOR_ID", client}, {"AUDIT_IS_PLANNED", 1}}, "AUDIT_ID");
    manage(auditID, anna);
    // ANNA needs rights on both sides, to take the work from one engagement and to put it into the
    // other.
    manage(planned, anna);
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        EXPECT_EQ(dialog.CopyOptionsString(), "ATTACHMENTS;ACCCHART;");
        // The client is chosen before the planned engagement, since the list of planned ones
        // follows the chosen client.
        ui.check(dialog, "chChangeContractor");
        GridDriver clients(dialog.grContractors);
        EXPECT_EQ(clients.titles(), QStringList({"Name", "Vat ID", "UIC"}));
        clients.click(clients.rowOf("CONTRACTOR_NAME", "Other client"));
        ui.check(dialog, "chUsePlannedAudit");
        // Within this block the name means the grid; outside it, the id of the engagement to fill.
        GridDriver planned(dialog.grPlannedAudits);
        EXPECT_EQ(dialog.fbdsPlannedAudits.rowCount(), 1) << "only the chosen client's";
        planned.click(planned.rowOf("AUDIT_NAME", "Planned"));
        // Unticks both options, so what arrives below is what a copy carries without them.
        ui.click(dialog, "btnNone");
        UiDriver::screenshot(dialog, "engagement-copy");
        ui.trigger(dialog, "acCopy");
    });

    EXPECT_TRUE(lifecycle.CopyAudit(auditID));

    // The target is no longer planned and has taken over the source's methodology, but it keeps
    // its own client.
    EXPECT_EQ(db.rows("select AUDIT_IS_PLANNED, AUDIT_STEP_ID, CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :ID",
                      {{"ID", planned}}),
              QStringList{QString("0|%1|%2").arg(methodID).arg(other)});
    // The papers come along in full although no option was ticked.
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", planned}}),
              db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", auditID}}));
}

TEST_F(LifecycleDialogs, CompletesWithTheDefaultsAndOnlyTheLeaderUnlocks)
{
    // MARIA may write engagements and joins the team below, but does not lead it, which is what
    // her refused unlock turns on.
    const qint64 maria = services.addUser("MARIA", {{"Audits", aclWrite}});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :ANNA, AUDIT_PERIOD = 2025 where AUDIT_ID = :ID",
               {{"ANNA", anna}, {"ID", auditID}});
    for (const qint64 employee : {anna, maria})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :EMPLOYEE, 0)",
                   {{"ID", auditID}, {"EMPLOYEE", employee}});
    db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:ID)", {{"ID", auditID}});
    // Gives A1 an unpinned notes.txt and a pinned letter.pdf, to show which of them reaches the
    // following engagement.
    addPaperFiles(auditID, "A1");

    // On its team, she is offered it to fill.
    const qint64 planned =
        insertRow(db, "AUDIT_AUDITS",
                  {{"AUDIT_NAME", "Planned next"}, {"CONTRACTOR_ID", client}, {"AUDIT_IS_PLANNED", 1}}, "AUDIT_ID")
            .toInt64();
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :ANNA, 0)",
               {{"ID", planned}, {"ANNA", anna}});
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
        // Here RSTACT is listed after the two options that the fixture registered; the copy dialog
        // gives those two alone.
        EXPECT_EQ(dialog.CopyOptionsString(), "ATTACHMENTS;ACCCHART;RSTACT;");
        UiDriver::screenshot(dialog, "engagement-complete");
        ui.click(dialog, "Planned engagements");
        ui.check(dialog, "chUsePlannedAudit");
        EXPECT_GE(GridDriver(dialog.grPlannedAudits).rowOf("AUDIT_NAME", "Planned next"), 0);
        UiDriver::screenshot(dialog, "engagement-complete-planned");
        // Unticking closes the list again, and the completion then makes a new engagement instead
        // of filling "Planned next".
        ui.check(dialog, "chUsePlannedAudit", false);
        EXPECT_FALSE(dialog.fbdsPlannedAudits.isOpen());
        ui.click(dialog, "General");
        ui.trigger(dialog, "acComplete");
    });
    EXPECT_TRUE(lifecycle.CompleteAudit(auditID));

    // The new engagement is found by its link back to the completed one.
    const qint64 next =
        db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :ID", {{"ID", auditID}}).toInt64();
    // The period moves on by one year, from 2025 to 2026, and the stage starts again at 0.
    EXPECT_EQ(db.rows("select AUDIT_PERIOD, AUDIT_STAGE from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", next}}),
              QStringList{"2026|0"});
    // Of the two files just the pinned one travels.
    EXPECT_EQ(paperFiles(next, "A1"), QStringList{"letter.pdf|1"});
    // The completion locked the engagement by default, so even its leader can no longer write to
    // its papers.
    Connection asAnna(db.options("ANNA"));
    EXPECT_THAT(errorOf([&] {
                    asAnna.defaultTransaction().execute(
                        Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Late' where AUDIT_ID = :ID"},
                        {{"ID", auditID}});
                }),
                testing::HasSubstr("ERRAUDITISCOMPLETED"));

    services.restart("MARIA");
    // MARIA gets as far as the question and confirms it; it is the server that refuses her.
    ui.expectMessage("Unlock engagement?", "Yes");
    EXPECT_THAT(errorOf([&] { lifecycle.UnCompleteAudit(auditID); }), testing::HasSubstr("ERRNOPERMISSIONS"));
    services.restart("ANNA");
    ui.expectMessage("Unlock engagement?", "Yes");
    EXPECT_TRUE(lifecycle.UnCompleteAudit(auditID));
    // Unlocking clears the finishing date but leaves the stage at 4.
    EXPECT_EQ(db.rows("select AUDIT_STAGE, AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}),
              QStringList{"4|<null>"});
}

/// Last year's trial balance, with entries of both kinds posted on it and one only proposed, completed through the
/// dialog with the options as the user leaves them or unticks them: the following engagement's previous trial balance
/// is last year's final one to the cent, whether the adjustments themselves travel or not; the control version when
/// last year kept one; nothing without the trial balance's option.
TEST_F(LifecycleDialogs, TheFollowingEngagementsPreviousTrialBalanceIsLastYearsFinalOneToTheCent)
{
    // These join the fixture's two options and must be registered before the dialogs open; the
    // cases below untick them by caption.
    TAuditCopyOptions::RegisterOption("ERRORS", "TAuditCopyOptions", "Adjustments");
    TAuditCopyOptions::RegisterOption("RDTB", "TAuditCopyOptions", "Statements: Trial balance");
    manage(auditID, anna);
    // Clears the trial balance reports that the engagement came with, so the root added next is
    // its only one.
    db.execute("delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A", {{"A", auditID}});
    const qint64 root = insertRow(db, "AS_AUDIT_TB_REPORTS",
                                  {{"AUDIT_ID", auditID}, {"ITEM_NO", 0}, {"ITEM_NAME", "Trial balance"}}, "ITEM_ID")
                            .toInt64();
    std::map<QString, qint64> accounts;
    for (const char* code : {"9401", "9501", "9601", "9701"})
        accounts[code] =
            insertRow(db, "AS_AUDIT_ACCOUNTCHART", {{"AUDIT_ID", auditID}, {"ACCOUNT_SHIF", code}}, "ACCOUNT_ID")
                .toInt64();
    using Six = std::array<const char*, 6>;
    // The version becomes part of the procedure's name, so "START" calls UPDATE_AD_TB_START. The
    // six amounts go in the order NS, OB, KS, debit before credit, and are given as text so that
    // the cents stay exact.
    const auto store = [&](const QString& version, const QString& code, const Six& a) {
        db.execute("execute procedure UPDATE_AD_TB_" + version +
                       "(:ACC, :A, :R, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT)",
                   {{"ACC", accounts[code]},
                    {"A", auditID},
                    {"R", root},
                    {"NS_DT", Decimal(a[0])},
                    {"NS_KT", Decimal(a[1])},
                    {"OB_DT", Decimal(a[2])},
                    {"OB_KT", Decimal(a[3])},
                    {"KS_DT", Decimal(a[4])},
                    {"KS_KT", Decimal(a[5])}});
    };
    // Kind 0 misstates, kind 1 reclassifies; only a posted entry changes the final trial balance.
    const auto entry = [&](int kind, bool posted, const std::vector<std::pair<QString, Six>>& lines) {
        // The first null leaves the id to the procedure, which returns it for the lines below to
        // refer to.
        const Value adjustment =
            db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, :KIND, :POSTED, "
                      "'Found', null, null, 0, null)",
                      {{"A", auditID}, {"ITEM", item("A1").ID()}, {"KIND", kind}, {"POSTED", posted ? 1 : 0}});
        // Numbers the lines of one entry from 0, in the order given.
        int number = 0;
        for (const auto& [code, a] : lines)
            db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :ADJ, :ACC, :NO, :A0, :A1, :A2, :A3, "
                       ":A4, :A5)",
                       {{"A", auditID},
                        {"ADJ", adjustment},
                        {"ACC", accounts[code]},
                        {"NO", number++},
                        {"A0", Decimal(a[0])},
                        {"A1", Decimal(a[1])},
                        {"A2", Decimal(a[2])},
                        {"A3", Decimal(a[3])},
                        {"A4", Decimal(a[4])},
                        {"A5", Decimal(a[5])}});
    };
    // The figures agree with each other: 1000.10 + 12345.67 - 11111.11 = 2234.66.
    store("START", "9501", {"1000.10", "0", "12345.67", "11111.11", "2234.66", "0"});
    store("START", "9401", {"0", "0", "0", "0", "0", "1500.25"});
    store("START", "9701", {"0", "0", "0", "0", "0", "999.99"});
    // The control version has this one account, with its amounts before any entry. Its 2234.66
    // differs from the final 634.29, so the last case can tell which version was carried over.
    store("FINISH", "9501", {"1000.10", "0", "12345.67", "11111.11", "2234.66", "0"});
    entry(0, true, {{"9501", {"0", "0", "0", "0", "0", "0.07"}}, {"9601", {"0", "0", "0", "0", "0.07", "0"}}});
    // Account 9401 goes from 1500.25 credit to 1600.30 - 1500.25 = 100.05 debit, and 9501 ends at
    // 2234.66 - 0.07 - 1600.30 = 634.29 debit.
    entry(1, true, {{"9401", {"0", "0", "0", "0", "1600.30", "0"}}, {"9501", {"0", "0", "0", "0", "0", "1600.30"}}});
    // Were this unposted entry counted, 9701 would end at 1099.99 instead of 999.99.
    entry(0, false, {{"9701", {"0", "0", "0", "0", "0", "100.00"}}});

    // Cash nets 2,234.66 against 0.07 and 1,600.30; the suppliers' 1,500.25 credit turns to a 100.05 debit; the
    // expense has no initial row, only its entry; the proposed entry leaves the revenue as it was.
    const QStringList final{"9401|0.00|0.00|0.00|0.00|100.05|0.00", "9501|1000.10|0.00|12345.67|11111.11|634.29|0.00",
                            "9601|0.00|0.00|0.00|0.00|0.07|0.00", "9701|0.00|0.00|0.00|0.00|0.00|999.99"};
    // Stops the test here if last year's own figures are off, since the cases below are measured
    // against them.
    ASSERT_EQ(db.rows("select ACCOUNT_SHIF, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT from GET_AD_TB_FINAL(:A) "
                      "order by 1",
                      {{"A", auditID}}),
              final)
        << "last year's final trial balance as its windows show it";

    struct Case
    {
        const char* name;
        // Captions, not keys, and they must match the list's text exactly.
        QStringList untick;
        bool control;
        QStringList previous;
    };
    // The first two cases expect the same balance: leaving out the adjustments must not take their
    // effect out of the closing figures. An empty list means that no previous balance is stored at
    // all.
    const QList<Case> cases{
        {"every option", {}, false, final},
        {"without the adjustments", {"Adjustments"}, false, final},
        {"without the trial balance", {"Statements: Trial balance"}, false, {}},
        {"with the control version", {}, true, {"9501|1000.10|0.00|12345.67|11111.11|2234.66|0.00"}},
    };
    services.restart("ANNA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, as all of them complete the same engagement and the flag would
        // otherwise carry over.
        db.execute("update AUDIT_AUDITS set AUDIT_ACC_USE_CONTROLTB = :C where AUDIT_ID = :A",
                   {{"A", auditID}, {"C", c.control ? 1 : 0}});
        ui.expectDialog<TAuditDataMethodsCompleteAudit>([&](TAuditDataMethodsCompleteAudit& dialog) {
            // Left unlocked, because a locked engagement would refuse to be completed again in the
            // next case.
            ui.check(dialog, "chLockAudit", false);
            ui.click(dialog, "Advanced");
            auto& options = UiDriver::find<QListWidget>(dialog, "clbOptions");
            for (const QString& caption : c.untick)
                options.findItems(caption, Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
            ui.trigger(dialog, "acComplete");
        });
        ASSERT_TRUE(lifecycle.CompleteAudit(auditID));
        // Each case leaves one more engagement that follows this one; the highest id is the one
        // just made.
        const Value next =
            db.scalar("select max(AUDIT_ID) from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :A", {{"A", auditID}});
        // Rows are compared by account code, read from the new engagement's own chart of accounts.
        EXPECT_EQ(db.rows("select C.ACCOUNT_SHIF, P.NS_DT, P.NS_KT, P.OB_DT, P.OB_KT, P.KS_DT, P.KS_KT "
                          "from AD_TB_PREVIOUS P join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = P.ACCOUNT_ID "
                          "and C.AUDIT_ID = P.AUDIT_ID where P.AUDIT_ID = :N order by 1",
                          {{"N", next}}),
                  c.previous);
        // Holds for the cases with the adjustments ticked as well: their effect is in the balance,
        // but no entry is copied.
        EXPECT_EQ(db.scalar("select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :N", {{"N", next}}), 0)
            << "the adjustments stay with the year they were found in";
    }
}

} // namespace
} // namespace quenley::test
