#include "core/modules/audit_copy_options.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement_fixture.h"
#include "platform/data/errors.h"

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
        switchToEngagement({{"CONTRACTOR_ID", client}});
        services.addUser("ANNA", {{"Audits", aclWrite}, {"Contractors", aclRead}});
        services.addUser("BORIS", {{"Audits", aclRead}});
    }

    ~LifecycleDialogs() override { TAuditCopyOptions::Clear(); }

    qint64 audits() { return db.scalar("select count(*) from AUDIT_AUDITS").toInt64(); }

    qint64 client = addClient("Client");
    TAuditLifecycle lifecycle;
    UiDriver& ui = services.ui;
};

TEST_F(LifecycleDialogs, DeletesOnlyOnceAllowedAndConfirmed)
{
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
    services.restart("ANNA");
    ui.expectDialog<TAuditDataMethodsCopyAudit>([&](TAuditDataMethodsCopyAudit& dialog) {
        EXPECT_EQ(dialog.CopyOptionsString(), "ACCCHART;");
        ui.check(dialog, "chChangeContractor");
        ui.type(dialog, "cbContractor", "Other client");
        ui.check(dialog, "chUsePlannedAudit");
        ui.type(dialog, "cbPlannedAudit", "Planned");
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

} // namespace
} // namespace quenley::test
