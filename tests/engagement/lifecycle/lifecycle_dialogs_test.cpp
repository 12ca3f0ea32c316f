#include "core/modules/audit_copy_options.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement_fixture.h"
#include "platform/data/errors.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

/// On the server, as an employee who may change engagements.
class LifecycleDialogs : public EngagementFixture
{
protected:
    LifecycleDialogs() : EngagementFixture(TestServices::Server)
    {
        TAuditCopyOptions::Clear();
        TAuditCopyOptions::RegisterOption("ACCCHART", "TAuditCopyOptions", "Chart of accounts");
        TAuditCopyOptions::RegisterOption("ATTACHMENTS", "TAuditCopyOptions", "Attached files");
        switchToEngagement({{"CONTRACTOR_ID", client}});
        anna = services.addUser("ANNA", {{"Audits", aclWrite}, {"Contractors", aclRead}});
        services.addUser("BORIS", {{"Audits", aclRead}});
    }

    ~LifecycleDialogs() override { TAuditCopyOptions::Clear(); }

    qint64 audits() { return db.scalar("select count(*) from AUDIT_AUDITS").toInt64(); }

    /// The employee manages the engagement: he is on its team and controls every paper.
    void manage(qint64 audit, qint64 employee)
    {
        db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :E where AUDIT_ID = :A", {{"A", audit}, {"E", employee}});
        db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:A)", {{"A", audit}});
    }

    qint64 client = addClient("Client");
    qint64 anna = -1;
    TAuditLifecycle lifecycle;
    UiDriver& ui = services.ui;
};

TEST_F(LifecycleDialogs, DeletesOnlyOnceAllowedAndConfirmed)
{
    manage(auditID, anna);
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](TAuditDataMethodsDeleteAudit& dialog) {
        UiDriver::screenshot(dialog, "engagement-delete");
        EXPECT_FALSE(UiDriver::isEnabled(dialog, "acDelete"));
        ui.check(dialog, "chDelete");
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
    const qint64 before = audits();
    ui.expectDialog<TAuditDataMethodsDeleteAudit>([&](auto& dialog) { ui.trigger(dialog, "acCancel"); });
    EXPECT_FALSE(lifecycle.DeleteAudit(auditID));
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](auto& dialog) { ui.trigger(dialog, "acCancel"); });
    EXPECT_FALSE(lifecycle.CopyAudit(auditID));
    EXPECT_EQ(audits(), before);

    services.restart("BORIS");
    EXPECT_THAT(errorOf([&] { lifecycle.DeleteAudit(auditID); }),
                testing::HasSubstr("You have no permission to perform this action."));
    EXPECT_THAT(errorOf([&] { lifecycle.CopyAudit(auditID); }),
                testing::HasSubstr("You have no permission to perform this action."));
    // Nor does the server let the procedures run for him.
    Connection boris(db.options("BORIS"));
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
    insertRow(db, "AUDIT_AUDITS",
              {{"AUDIT_NAME", "Planned elsewhere"}, {"CONTRACTOR_ID", client}, {"AUDIT_IS_PLANNED", 1}}, "AUDIT_ID");
    manage(auditID, anna);
    manage(planned, anna);
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        EXPECT_EQ(dialog.CopyOptionsString(), "ATTACHMENTS;ACCCHART;");
        ui.check(dialog, "chChangeContractor");
        GridDriver clients(dialog.grContractors);
        EXPECT_EQ(clients.titles(), QStringList({"Name", "Vat ID", "UIC"}));
        clients.click(clients.rowOf("CONTRACTOR_NAME", "Other client"));
        ui.check(dialog, "chUsePlannedAudit");
        GridDriver planned(dialog.grPlannedAudits);
        EXPECT_EQ(dialog.fbdsPlannedAudits.rowCount(), 1) << "only the chosen client's";
        planned.click(planned.rowOf("AUDIT_NAME", "Planned"));
        ui.click(dialog, "btnNone");
        UiDriver::screenshot(dialog, "engagement-copy");
        ui.trigger(dialog, "acCopy");
    });

    EXPECT_TRUE(lifecycle.CopyAudit(auditID));

    EXPECT_EQ(db.rows("select AUDIT_IS_PLANNED, AUDIT_STEP_ID, CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :ID",
                      {{"ID", planned}}),
              QStringList{QString("0|%1|%2").arg(methodID).arg(other)});
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", planned}}),
              db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :ID", {{"ID", auditID}}));
}

TEST_F(LifecycleDialogs, CompletesWithTheDefaultsAndOnlyTheLeaderUnlocks)
{
    const qint64 maria = services.addUser("MARIA", {{"Audits", aclWrite}});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :ANNA, AUDIT_PERIOD = 2025 where AUDIT_ID = :ID",
               {{"ANNA", anna}, {"ID", auditID}});
    for (const qint64 employee : {anna, maria})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :EMPLOYEE, 0)",
                   {{"ID", auditID}, {"EMPLOYEE", employee}});
    db.execute("execute procedure UPDATE_AUDIT_MANAGEMENT(:ID)", {{"ID", auditID}});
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
        EXPECT_EQ(dialog.CopyOptionsString(), "ATTACHMENTS;ACCCHART;RSTACT;");
        UiDriver::screenshot(dialog, "engagement-complete");
        ui.click(dialog, "Planned engagements");
        ui.check(dialog, "chUsePlannedAudit");
        EXPECT_GE(GridDriver(dialog.grPlannedAudits).rowOf("AUDIT_NAME", "Planned next"), 0);
        UiDriver::screenshot(dialog, "engagement-complete-planned");
        ui.check(dialog, "chUsePlannedAudit", false);
        EXPECT_FALSE(dialog.fbdsPlannedAudits.isOpen());
        ui.click(dialog, "General");
        ui.trigger(dialog, "acComplete");
    });
    EXPECT_TRUE(lifecycle.CompleteAudit(auditID));

    const qint64 next =
        db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_PREVIOUS_ID = :ID", {{"ID", auditID}}).toInt64();
    EXPECT_EQ(db.rows("select AUDIT_PERIOD, AUDIT_STAGE from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", next}}),
              QStringList{"2026|0"});
    EXPECT_EQ(paperFiles(next, "A1"), QStringList{"letter.pdf|1"});
    Connection asAnna(db.options("ANNA"));
    EXPECT_THAT(errorOf([&] {
                    asAnna.defaultTransaction().execute(
                        Sql{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Late' where AUDIT_ID = :ID"},
                        {{"ID", auditID}});
                }),
                testing::HasSubstr("ERRAUDITISCOMPLETED"));

    services.restart("MARIA");
    ui.expectMessage("Unlock engagement?", "Yes");
    EXPECT_THAT(errorOf([&] { lifecycle.UnCompleteAudit(auditID); }), testing::HasSubstr("ERRNOPERMISSIONS"));
    services.restart("ANNA");
    ui.expectMessage("Unlock engagement?", "Yes");
    EXPECT_TRUE(lifecycle.UnCompleteAudit(auditID));
    EXPECT_EQ(db.rows("select AUDIT_STAGE, AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}),
              QStringList{"4|<null>"});
}

} // namespace
} // namespace quenley::test
