#include "engagement/model/engagement_fixture.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "ui/templates/base/form_utils.h"

#include <QTreeWidget>

namespace quenley::test {
namespace {

/// A member completes a paper and the reviewer, the manager and the partner sign it off, each under their own login
/// on the server, through the engagement window.
class SignOff : public EngagementFixture
{
protected:
    SignOff() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementViews();
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        const qint64 member = services.addUser("MEMBER", auditor);
        const qint64 reviewer = services.addUser("REVIEWER", auditor);
        const qint64 manager = services.addUser("MANAGER", auditor);
        const qint64 partner = services.addUser("PARTNER", auditor);
        auditID = addBareEngagement(db, methodID, {{"AUDIT_MANAGER", manager}, {"AUDIT_PARTNER", partner}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        const Value paper = db.scalar(
            "select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A", {{"A", auditID}});
        using Grant = std::pair<qint64, TAuditAccessLevel>;
        for (auto [employee, level] : std::initializer_list<Grant>{
                 {member, aalFull}, {reviewer, aalController}, {manager, aalFull}, {partner, aalFull}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            const Record grant{{"A", auditID}, {"E", employee}, {"LEVEL", int(level)}};
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, 1, 1)", Record{{"ID", root}}.merge(grant));
            db.execute("execute procedure SET_ACL_STEP_ITEM(:ID, :A, :E, :LEVEL, 1, 0)",
                       Record{{"ID", paper}}.merge(grant));
        }
    }

    /// The window of the user logged in now, on B11.
    TAuditDataFrameItems& papersAs(const QString& login)
    {
        services.restart(login);
        engagement().EditAsTreeList();
        TAuditDataStepsForm* form = TFormUtils::FindForm<TAuditDataStepsForm>();
        if (!form)
            throw Error("The engagement window did not open");
        for (QTreeWidgetItemIterator it(&form->Sections()); *it; ++it)
            if (IAuditDataStep* step = form->StepOf(*it); step && step->Shif() == "B.1")
                form->Sections().setCurrentItem(*it);
        TAuditDataFrameItems& items = form->Items();
        if (!items.GetItem() || items.GetItem()->Shif() != "B11")
            throw Error("B11 is not focused");
        Action::updateAll();
        return items;
    }

    /// "Completed Checked Not-checked" as enabled now, each 1 or 0.
    static QString enabled(TAuditDataFrameItems& items)
    {
        const TItemCommands& c = items.Commands;
        QString flags;
        for (const Action* command : {&c.acItemComplete, &c.acItemCheck, &c.acItemUncheck})
            flags += command->isEnabled() ? '1' : '0';
        return flags;
    }
};

TEST_F(SignOff, EachRoleSignsOnceAndTakesBackOnlyWhatNoHigherRoleHasSigned)
{
    TAuditDataFrameItems* items = &papersAs("MEMBER");
    EXPECT_EQ(enabled(*items), "100") << "a member completes but does not sign";
    services.ui.trigger(*items, "acItemComplete");

    items = &papersAs("REVIEWER");
    EXPECT_EQ(enabled(*items), "110");
    services.ui.trigger(*items, "acItemCheck");
    EXPECT_EQ(enabled(*items), "001") << "checked: no second reviewer's mark, and no uncompleting";

    items = &papersAs("MANAGER");
    EXPECT_EQ(enabled(*items), "011") << "the manager's own mark is still missing";
    services.ui.trigger(*items, "acItemCheck");
    EXPECT_EQ(enabled(*items), "001");

    items = &papersAs("PARTNER");
    EXPECT_EQ(enabled(*items), "011");
    services.ui.trigger(*items, "acItemCheck");
    EXPECT_EQ(enabled(*items), "001") << "the partner may always take a mark back";

    EXPECT_EQ(enabled(papersAs("MANAGER")), "000") << "not once the partner has signed";
    EXPECT_EQ(enabled(papersAs("REVIEWER")), "000");
    EXPECT_EQ(stored("CHECKED_BY_PARTNER", "B11").section('|', 0, 0), "1");
}

} // namespace
} // namespace quenley::test
