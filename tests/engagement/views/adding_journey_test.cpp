#include "core/modules/engagement_parts.h"
#include "engagement/model/audit_data_step.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_frame.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "engagement/views/steps_window.h"
#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/item_editors.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

/// The leader adds to an engagement through the sections' menu, on the server; a member who reads the section reads
/// what was added, in every layout and after reopening.
class AddingFromTheMenu : public EngagementFixture
{
protected:
    AddingFromTheMenu() : EngagementFixture(TestServices::Server)
    {
        RegisterItemEditors();
        RegisterEngagementViews();
        leader =
            services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        member = services.addUser("MEMBER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", leader}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
        Connection asLeader(db.options("LEADER"));
        asLeader.defaultTransaction().execute(
            SqlText::dynamic("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)"),
            {{"ID", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}})},
             {"A", auditID},
             {"E", member}});
    }

    TAuditDataStepsForm& window() { return stepsWindow(engagement()); }

    /// Runs an entry of the section's menu as the user would: the menu opens over the node and the entry is chosen.
    void choose(TAuditDataStepsForm& form, const QString& code, const QString& entry)
    {
        QTreeWidgetItem* node = sectionNode(form, code);
        ASSERT_TRUE(node) << "No section " << code.toStdString();
        emit form.Sections().customContextMenuRequested(form.Sections().visualItemRect(node).center());
        QMenu* menu = dynamic_cast<TAuditDataStep&>(*form.StepOf(node)).PopupMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        services.ui.trigger(*menu, entry);
        menu->hide();
        UiDriver::settle();
    }

    /// "code level" of the member for each new element, as the database keeps it.
    QStringList memberLevels()
    {
        return db.rows("select S.STEP_SHIF, L.ACTUAL_ACCESS_LEVEL from AS_AUDIT_STEPS S join AS_ACL_STEPS L "
                       "on L.STEP_ID = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = :E "
                       "where S.AUDIT_ID = :A and S.STEP_SHIF = 'B.3' "
                       "union all select I.ITEM_NAME, L.ACTUAL_ACCESS_LEVEL from AS_AUDIT_STEP_ITEMS I "
                       "join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID "
                       "and L.EMPLOYEE_ID = :E where I.AUDIT_ID = :A and I.ITEM_NAME like 'notes%' order by 1",
                       {{"A", auditID}, {"E", member}});
    }

    qint64 leader = -1, member = -1;
};

TEST_F(AddingFromTheMenu, ASubsectionAFileAndALinkInheritAccessAndSurviveReopening)
{
    QTemporaryDir folder;
    const QString notes = folder.filePath("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Inventory count observed.");
    }
    services.restart("LEADER");
    TAuditDataStepsForm* form = &window();
    services.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
        services.ui.type(dialog, "edCode", "B.3");
        services.ui.type(dialog, "edName", "Inventory");
        services.ui.trigger(dialog, "acSave");
    });
    choose(*form, "B", "miAddStep");
    // A new paper opens in its editor, which the leader closes at once.
    services.ui.onOtherDialog([](QWidget& dialog) { dialog.close(); });
    services.ui.expectFile(notes);
    choose(*form, "B.3", "miAddFromFile");
    EXPECT_EQ(sectionNode(*form, "B.3")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator)
        << "its papers stand in the list beside the tree: the section has nothing to open";
    services.ui.expectFile(notes);
    choose(*form, "B.3", "miAddLink");
    EXPECT_EQ(memberLevels(), QStringList({"B.3|2", "notes.txt|2", "notes.txt|2"}));

    services.restart("MEMBER");
    form = &window();
    sectionNode(*form, "B")->setExpanded(true);
    form->Sections().setCurrentItem(sectionNode(*form, "B.3"));
    EXPECT_EQ(form->Items().Tree().topLevelItemCount(), 2) << "the file and the link, for her to read";

    engagement().EditAsTree();
    TAuditDataStepsTreeForm* tree = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
    ASSERT_TRUE(tree);
    // The tree fills a section as it opens.
    const auto opened = [&](const QString& code) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(&tree->Steps().Tree()); *it; ++it)
            if ((*it)->text(0).section(' ', 0, 0) == code) {
                (*it)->setExpanded(true);
                return *it;
            }
        return nullptr;
    };
    ASSERT_TRUE(opened("B"));
    QTreeWidgetItem* inTree = opened("B.3");
    ASSERT_TRUE(inTree) << "the tree lists the new subsection";
    EXPECT_EQ(inTree->childCount(), 2) << "with the file and the link below it";
    engagement().EditAsGrid();
    TAuditDataStepsGridForm* grid = TFormUtils::FindForm<TAuditDataStepsGridForm>();
    ASSERT_TRUE(grid);
    const Row added = grid->Items().find("ITEM_SHIF", "B.3");
    ASSERT_TRUE(added);
    int papers = 0;
    for (const Row& row : grid->Items().rows())
        papers += row["PARENT_ID"].toInt64() == added["ITEM_ID"].toInt64() ? 1 : 0;
    EXPECT_EQ(papers, 2);
}

/// The engagement's tree, answering the paper that the test has put in.
class PaperPicker : public IAuditDataSearch
{
public:
    explicit PaperPicker(IAuditDataMethod&) {}
    void SearchItems() override {}
    qint64 SearchForItem(const QString&) override { return -1; }
    qint64 SearchForSpreadsheetItem() override { return -1; }
    qint64 SelectItem() override { return picked; }
    qint64 SelectItemID() override { return -1; }
    std::vector<qint64> SelectItemIDs() override { return {}; }
    qint64 SelectStepID() override { return -1; }
    std::vector<qint64> SelectStepIDs() override { return {}; }
    qint64 SelectTargetStepID() override { return -1; }
    inline static qint64 picked = -1;
};

// A checklist's editor opened by "Edit structure" from the engagement's window has no methodology's tree to choose
// from: its question refers to a paper that the leader picks in the engagement's own tree, once, and a cancelled pick
// adds nothing.
TEST_F(AddingFromTheMenu, EditStructureRefersAQuestionToAPaperPickedInTheEngagement)
{
    RegisterEngagementPart<IAuditDataSearch, PaperPicker>();
    services.restart("LEADER");
    PaperPicker::picked = paper("A", "A2").ID();
    TAuditDataItem& acceptance = paper("A", "A1");
    services.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& form) {
        services.ui.trigger(form, "acEAdd");
        ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0]));
        services.ui.trigger(form, "acRefAdd");
        services.ui.trigger(form, "acRefAdd");
        EXPECT_EQ(GridDriver(form, "lvERefItems").rows({"Name"}), QStringList{"A2 Engagement letter"});
        PaperPicker::picked = -1;
        services.ui.trigger(form, "acRefAdd");
        EXPECT_EQ(GridDriver(form, "lvERefItems").rows({"Name"}), QStringList{"A2 Engagement letter"});
        services.ui.trigger(form, "acSave");
    });
    services.ui.trigger(*acceptance.PopupMenu(), "miItemMethodEdit");
    services.ui.verify();
    EXPECT_EQ(db.rows("select S.ITEM_SHIF || '|' || R.ITEM_ACTIVATION_ON || '|' || R.ITEM_READONLY "
                      "from AS_IT_CHKLIST_REF_ITEMS R join AS_AUDIT_STEP_ITEMS S on S.ITEM_ID = R.STEPITEM_ID "
                      "and S.AUDIT_ID = R.AUDIT_ID where R.AUDIT_ID = :A",
                      {{"A", auditID}}),
              QStringList{"A2|ciaBoth|0"});
}

// A paper renamed through "Edit structure" in its pop-up menu shows its new name at once, in the list and to every
// command that asks the paper, as after the toolbar's command, which reads the engagement again.
TEST_F(AddingFromTheMenu, APaperRenamedThroughItsMenusEditStructureShowsItsNewName)
{
    services.restart("LEADER");
    TAuditDataFrameItems& items = focusPaper(window(), "A", "A1");
    QTreeWidgetItem* row = items.Tree().currentItem();
    ASSERT_TRUE(row);
    emit items.Tree().customContextMenuRequested(items.Tree().visualItemRect(row).center());
    QMenu* menu = items.GetItem()->PopupMenu();
    ASSERT_TRUE(menu && menu->isVisible());
    services.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& form) {
        services.ui.type(form, "edName", "Client acceptance and continuance");
        services.ui.trigger(form, "acSave");
    });
    services.ui.trigger(*menu, "miItemMethodEdit");
    menu->hide();
    UiDriver::settle();
    services.ui.verify();
    ASSERT_TRUE(items.GetItem());
    EXPECT_EQ(items.GetItem()->Name(), "Client acceptance and continuance");
    EXPECT_EQ(items.Tree().currentItem()->text(TAuditDataFrameItems::colName), "A1 Client acceptance and continuance");
}

} // namespace
} // namespace quenley::test
