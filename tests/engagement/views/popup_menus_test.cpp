#include "core/modules/engagement_parts.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/model/cached_lists.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/reference_list.h"
#include "engagement/views/item_commands.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_frame.h"
#include "engagement/views/steps_tree_form.h"
#include "engagement/views/steps_window.h"
#include "methodology/model/hide_params.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/data_set.h"
#include "support/ui/look_checks.h"

#include <QApplication>
#include <QMenu>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// What the companions of the papers were asked to open, as "entry code", in the running test.
QStringList opened;

class Errors : public IAuditDataErrors
{
public:
    explicit Errors(IAuditDataItem& item) : code(item.Shif()) {}
    std::vector<TAuditDataAdjustment> Adjustments() override { return {}; }
    QString InfoErrorText() override { return {}; }
    void SetInfoErrorText(const QString&) override {}
    void Edit() override { opened << "adjustments " + code; }
    QString code;
};

class Findings : public IAuditDataAscertainments
{
public:
    explicit Findings(IAuditDataItem& item) : code(item.Shif()) {}
    void Show() override { opened << "findings " + code; }
    QString code;
};

class Risks : public IAuditDataItemIdentifiedRisks
{
public:
    explicit Risks(IAuditDataItem& item) : code(item.Shif()) {}
    int RiskScore() override { return 0; }
    int MaxRiskScore() override { return 0; }
    void Edit() override { opened << "risks " + code; }
    QString code;
};

class ControlActions : public IAuditDataItemControlActions
{
public:
    explicit ControlActions(IAuditDataItem& item) : code(item.Shif()) {}
    void Edit() override { opened << "control " + code; }
    QString code;
};

class Timesheet : public IAuditDataItemTimesheet
{
public:
    explicit Timesheet(IAuditDataItem& item) : code(item.Shif()) {}
    void Edit() override { opened << "timesheet " + code; }
    QString code;
};

class Plan : public IAuditDataProjectPlan
{
public:
    explicit Plan(IAuditDataMethod&) {}
    void Edit() override {}
    void NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs, bool addToPlan) override
    {
        opened << QString("task %1 papers %2 sections %3").arg(addToPlan).arg(itemIDs.size()).arg(stepIDs.size());
    }
};

class Menus : public EngagementFixture
{
protected:
    Menus()
    {
        opened.clear();
        RegisterEngagementViews();
    }

    void registerCompanions()
    {
        RegisterItemPart<IAuditDataErrors, Errors>();
        RegisterItemPart<IAuditDataAscertainments, Findings>();
        RegisterItemPart<IAuditDataItemIdentifiedRisks, Risks>();
        RegisterItemPart<IAuditDataItemControlActions, ControlActions>();
        RegisterItemPart<IAuditDataItemTimesheet, Timesheet>();
    }

    /// The menu as it is about to pop up.
    static QMenu& prepared(QMenu* menu)
    {
        if (!menu)
            throw Error("No menu");
        if (auto* engagementMenu = dynamic_cast<TAuditDataBasePopupMenu*>(menu))
            engagementMenu->UpdateEntries();
        else
            for (QAction* entry : menu->actions())
                if (auto* action = qobject_cast<Action*>(entry))
                    action->update();
        return *menu;
    }

    /// Whether the menu's submenu of new papers may be chosen.
    static bool offersNewPapers(QMenu& menu)
    {
        auto* submenu = menu.findChild<QMenu*>("miNewDocument");
        if (!submenu)
            throw Error("No submenu of new papers");
        return submenu->menuAction()->isEnabled();
    }

    /// The entries shown, each followed by "*" when it can be chosen.
    static QStringList entries(QMenu& menu, const QStringList& names)
    {
        QStringList shown;
        for (const QString& name : names)
            if (const QAction& entry = UiDriver::action(menu, name); entry.isVisible())
                shown << name + (entry.isEnabled() ? "*" : "");
        return shown;
    }

    /// B11's references, as a question or procedure lists them: their list's menu offers nothing to be added, and a
    /// reference's menu nothing to remove it.
    void expectB11sReferencesNeitherAddedNorRemoved()
    {
        ReferenceHolder holder(engagement(), paper("B.1", "B11"));
        TAuditDataRefItems references(holder);
        EXPECT_EQ(entries(prepared(references.PopupMenu()), {"miAddFromFile", "miAddLink", "miAddRef"}),
                  QStringList({"miAddFromFile", "miAddLink", "miAddRef"}));
        TAuditDataItem& target = paper("C", "C1");
        TAuditDataRefItem reference(holder, target.ID(), target.ItemType());
        EXPECT_FALSE(UiDriver::action(prepared(reference.PopupMenu()), "miItemRemoveRef").isEnabled());
    }

    const QStringList pages{"miItemAdjustments",     "miItemDocInfo",        "miItemAscertainments",
                            "miItemIdentifiedRisks", "miItemControlActions", "miItemAttachments",
                            "miItemComment",         "miItemTimesheet",      "miItemGeneral"};
};

TEST_F(Menus, APapersCompanionsAppearOnceTheirFeaturesRegisterAndOpenForThePaper)
{
    auditID = addBareEngagement(db, methodID);
    QMenu& before = prepared(paper("B.1", "B11").PopupMenu());
    EXPECT_EQ(entries(before, pages), QStringList({"miItemDocInfo*", "miItemComment*", "miItemGeneral*"}))
        << "no entry opens what nobody has built";

    registerCompanions();
    QMenu& menu = prepared(paper("B.1", "B11").PopupMenu());
    EXPECT_EQ(entries(menu, pages),
              QStringList({"miItemAdjustments*", "miItemDocInfo*", "miItemAscertainments*", "miItemIdentifiedRisks*",
                           "miItemControlActions*", "miItemComment*", "miItemTimesheet*", "miItemGeneral*"}));
    for (const char* entry : {"miItemAdjustments", "miItemAscertainments", "miItemIdentifiedRisks",
                              "miItemControlActions", "miItemTimesheet"})
        services.ui.trigger(menu, entry);
    EXPECT_EQ(opened, QStringList({"adjustments B11", "findings B11", "risks B11", "control B11", "timesheet B11"}));
    EXPECT_FALSE(UiDriver::action(menu, "miItemSendByEmail").isVisible()) << "a program paper is not sent";
}

// The pages that the methodology hides stay out of the menu, and a project has no adjustments and findings whatever
// the methodology says; read access opens the pages but does not edit.
TEST_F(Menus, HiddenPagesProjectsAndReadAccessNarrowThePapersMenu)
{
    registerCompanions();
    auditID = addBareEngagement(db, methodID, {{"ENGAGEMENT_TYPE", int(ekProject)}});
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_HIDE_PARAMS = :H where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
               {{"H", qint64(hpAttachedFiles | hpTimesheet | hpGeneral)}, {"A", auditID}});
    QMenu& menu = prepared(paper("B.1", "B11").PopupMenu());
    EXPECT_EQ(entries(menu, pages),
              QStringList({"miItemDocInfo*", "miItemIdentifiedRisks*", "miItemControlActions*", "miItemComment*"}));
    QMenu& other = prepared(paper("B.1", "B12").PopupMenu());
    EXPECT_EQ(entries(other, {"miItemAdjustments", "miItemAscertainments", "miItemTimesheet"}),
              QStringList({"miItemTimesheet*"}));
}

// A project's papers name their risks and control activities in their menu and in the single tree's toolbar; the
// list of a section's papers leaves them out there, and adjustments and findings are an audit's everywhere.
TEST_F(Menus, AProjectsPapersOfferTheirRisksAndControlActivitiesInTheMenuAndTheTree)
{
    registerCompanions();
    auditID = addBareEngagement(db, methodID, {{"ENGAGEMENT_TYPE", int(ekProject)}});
    QMenu& menu = prepared(paper("B.1", "B11").PopupMenu());
    EXPECT_EQ(
        entries(menu, {"miItemAdjustments", "miItemAscertainments", "miItemIdentifiedRisks", "miItemControlActions"}),
        QStringList({"miItemIdentifiedRisks*", "miItemControlActions*"}));

    const auto shown = [](TItemCommands& commands) {
        Action::updateAll();
        QStringList names;
        for (const Action* command : {&commands.acItemErrors, &commands.acItemAscertainments, &commands.acItemRisks,
                                      &commands.acItemControlActivities})
            if (command->isVisible())
                names << command->objectName() + (command->isEnabled() ? "*" : "");
        return names;
    };
    EXPECT_EQ(shown(focusPaper(stepsWindow(engagement()), "B.1", "B11").Commands), QStringList());
    engagement().EditAsTree();
    auto* tree = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
    ASSERT_NE(tree, nullptr);
    TAuditDataStepsFrame& steps = tree->Steps();
    for (QTreeWidgetItemIterator it(&steps.Tree()); *it; ++it) {
        (*it)->setExpanded(true);
        if (IAuditDataItem* item = steps.ItemOf(*it); item && item->Shif() == "B11")
            steps.Tree().setCurrentItem(*it);
    }
    ASSERT_TRUE(steps.FocusedItem() && steps.FocusedItem()->Shif() == "B11");
    EXPECT_EQ(shown(steps.Commands), QStringList({"acItemRisks*", "acItemControlActivities*"}));
}

// Removing a reference asks first, and the holder removes it.
TEST_F(Menus, AReferencesMenuRemovesItFromItsHolderAfterAsking)
{
    auditID = addBareEngagement(db, methodID);
    TAuditDataItem& program = paper("B.1", "B11");
    TAuditDataItem& target = paper("C", "C1");

    class Holder : public ReferenceHolder
    {
    public:
        using ReferenceHolder::ReferenceHolder;
        void RemoveReference(qint64 id) override { removed << id; }
        QList<qint64> removed;
    } holder(engagement(), program);
    TAuditDataRefItem reference(holder, target.ID(), target.ItemType());

    QMenu& menu = prepared(reference.PopupMenu());
    EXPECT_TRUE(UiDriver::action(menu, "miItemRemoveRef").isEnabled()) << "the leader may change the methodology";
    EXPECT_TRUE(UiDriver::action(menu, "miItemEdit").isVisible()) << "with the paper's own entries";
    services.ui.expectMessage("Remove selected reference?", "No");
    services.ui.trigger(menu, "miItemRemoveRef");
    UiDriver::settle();
    EXPECT_TRUE(holder.removed.isEmpty());
    services.ui.expectMessage("Remove selected reference?", "Yes");
    services.ui.trigger(menu, "miItemRemoveRef");
    UiDriver::settle();
    EXPECT_EQ(holder.removed, QList<qint64>{target.ID()});
}

/// A paper whose linked file takes and gives merge data, as a link's does.
class MergingProgram : public TAuditDataItem, public IAuditDataTemplateDataLink
{
public:
    explicit MergingProgram(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitProgram) {}
    void LoadTemplateData() override { moved << "in " + Shif(); }
    void SaveTemplateData() override { moved << "out " + Shif(); }
    inline static QStringList moved;
};

// A section's menu makes tasks for it, and moves the template data of every link below it; the root offers nothing
// but the task.
TEST_F(Menus, ASectionsMenuMakesATaskForItAndMovesTheTemplateDataOfItsLinks)
{
    RegisterEngagementPart<IAuditDataProjectPlan, Plan>();
    RegisterAuditDataItemClass<MergingProgram>(sitProgram);
    QStringList& moved = MergingProgram::moved;
    auditID = addBareEngagement(db, methodID);
    const QStringList all{"miAddFromFile",         "miAddLink",          "miAddStep",
                          "miSectionCreateTask",   "miItemSaveToFolder", "miItemLoadTemplateData",
                          "miItemSaveTemplateData"};
    QMenu& root = prepared(engagement().LoadRootStep().PopupMenu());
    EXPECT_EQ(entries(root, all),
              QStringList({"miAddFromFile", "miAddLink", "miAddStep", "miSectionCreateTask*", "miItemSaveToFolder"}));

    TAuditDataStep& fieldwork = section("B");
    EXPECT_FALSE(fieldwork.ItemsLoaded());
    QMenu& menu = prepared(fieldwork.PopupMenu());
    EXPECT_EQ(entries(menu, all),
              QStringList({"miAddFromFile*", "miAddLink*", "miAddStep*", "miSectionCreateTask*", "miItemSaveToFolder*",
                           "miItemLoadTemplateData*", "miItemSaveTemplateData*"}));
    EXPECT_TRUE(offersNewPapers(menu));
    services.ui.trigger(menu, "miSectionCreateTask");
    EXPECT_EQ(opened, QStringList{"task 0 papers 0 sections 1"});
    services.ui.trigger(menu, "miItemLoadTemplateData");
    services.ui.trigger(menu, "miItemSaveTemplateData");
    EXPECT_EQ(moved, QStringList({"in B11", "in B21", "out B11", "out B21"}));
    EXPECT_FALSE(fieldwork.ChildrenLoaded()) << "what was read for it goes again";
}

/// The engagement's picker, answering what the test has put in.
class Picker : public IAuditDataSearch
{
public:
    explicit Picker(IAuditDataMethod&) {}
    void SearchItems() override {}
    qint64 SearchForItem(const QString&) override { return -1; }
    qint64 SearchForSpreadsheetItem() override { return -1; }
    qint64 SelectItem() override { return -1; }
    qint64 SelectItemID() override { return chosen; }
    std::vector<qint64> SelectItemIDs() override { return {}; }
    qint64 SelectStepID() override { return -1; }
    std::vector<qint64> SelectStepIDs() override { return {}; }
    qint64 SelectTargetStepID() override { return -1; }
    inline static qint64 chosen = -1;
};

// The list of a holder's references refers to a paper that the user picks; a cancelled pick adds nothing, and the
// window reads the references again either way.
TEST_F(Menus, AReferenceListsMenuRefersToThePickedPaperAndTellsTheWindowEvenWhenCancelled)
{
    auditID = addBareEngagement(db, methodID);
    class Holder : public ReferenceHolder
    {
    public:
        using ReferenceHolder::ReferenceHolder;
        void AddReference(qint64 id) override { added << id; }
        QList<qint64> added;
    } holder(engagement(), paper("B.1", "B11"));
    TAuditDataRefItems references(holder);
    QMenu& without = prepared(references.PopupMenu());
    EXPECT_FALSE(UiDriver::action(without, "miAddRef").isVisible()) << "nothing to pick from";

    RegisterEngagementPart<IAuditDataSearch, Picker>();
    QWidget window;
    QList<int> told;
    ShowRefItemsMenu(references, {}, &window, [&told](int tag) { told << tag; });
    QMenu& menu = *references.PopupMenu();
    EXPECT_EQ(entries(menu, {"miAddFromFile", "miAddLink", "miAddRef"}),
              QStringList({"miAddFromFile*", "miAddLink*", "miAddRef*"}));
    services.ui.trigger(menu, "miAddRef");
    UiDriver::settle();
    EXPECT_TRUE(holder.added.isEmpty());
    EXPECT_EQ(told, QList<int>{TMenuTag::AddReference});

    Picker::chosen = paper("C", "C1").ID();
    ShowRefItemsMenu(references, {}, &window, [&told](int tag) { told << tag; });
    services.ui.trigger(menu, "miAddRef");
    UiDriver::settle();
    EXPECT_EQ(holder.added, QList<qint64>{Picker::chosen});
    EXPECT_EQ(told.size(), 2);
    menu.hide();
}

// A locked engagement takes no new section or paper, no reference and no data from its links: their entries are off,
// rather than refused with "The audit is completed" once the user has filled in what they ask. Writing the links'
// data out and saving the files only read it.
TEST_F(Menus, ALockedEngagementsMenusOfferOnlyWhatReadsIt)
{
    RegisterEngagementPart<IAuditDataSearch, Picker>();
    auditID = addBareEngagement(db, methodID);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    const QStringList all{
        "miAddFromFile",         "miAddLink", "miAddStep", "miItemSaveToFolder", "miItemLoadTemplateData",
        "miItemSaveTemplateData"};
    QMenu& menu = prepared(section("B").PopupMenu());
    EXPECT_EQ(entries(menu, all), QStringList({"miAddFromFile", "miAddLink", "miAddStep", "miItemSaveToFolder*",
                                               "miItemSaveTemplateData*"}));
    // None of its kinds of paper may be made, so the submenu that lists them is greyed too.
    EXPECT_FALSE(offersNewPapers(menu));

    expectB11sReferencesNeitherAddedNorRemoved();
}

// A question or a procedure of a checked paper keeps the references that were reviewed, as the server does: its list's
// menu offers nothing to be added, and a reference's menu nothing to remove it.
TEST_F(Menus, ACheckedPapersReferencesAreNeitherAddedNorRemoved)
{
    auditID = addBareEngagement(db, methodID);
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON) "
               "values (:I, :A, 1, current_timestamp) matching (ITEM_ID, AUDIT_ID)",
               {{"I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                {{"A", auditID}})},
                {"A", auditID}});
    RegisterEngagementPart<IAuditDataSearch, Picker>();
    expectB11sReferencesNeitherAddedNorRemoved();
}

// A question that bears a review mark keeps the references that were reviewed, also on a checklist that is itself open,
// as the server does: neither its list's menu nor its reference's menu offers adding or removing one, while the
// question beside it still does.
TEST_F(Menus, AReviewedQuestionsReferencesAreNeitherAddedNorRemoved)
{
    RegisterChecklistItem();
    const Value checklist = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'");
    const Value letter = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2'");
    const auto question = [&](const QString& name, const Value& parent) {
        return insertRow(db, "IT_CHECKLIST_ITEMS",
                         {{"STEPITEM_ID", checklist}, {"PARENT_ID", parent}, {"ITEM_NAME", name}}, "ITEM_ID");
    };
    const Value root = question("Root", Value());
    const qint64 reviewed = question("Reviewed", root).toInt64(), open = question("Open", root).toInt64();
    for (const qint64 id : {reviewed, open})
        db.execute("insert into IT_CHECKLIST_REF_ITEMS (ITEM_ID, STEPITEM_ID, ITEM_NO) values (:Q, :S, 0)",
                   {{"Q", id}, {"S", letter}});
    auditID = addBareEngagement(db, methodID);
    db.execute("update AD_IT_CHECKLIST_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp "
               "where AUDIT_ID = :A and ITEM_ID = :Q",
               {{"A", auditID}, {"Q", reviewed}});
    RegisterEngagementPart<IAuditDataSearch, Picker>();
    auto& item = dynamic_cast<TAuditDataTreeItem&>(paper("A", "A1"));
    item.CheckLoaded();
    QStringList offered;
    for (const qint64 id : {reviewed, open}) {
        TAuditDataTreeElement& element = *item.ElementsByID().at(id);
        ASSERT_EQ(element.ReferenceCount(), 1);
        offered << QString("%1 add:%2 remove:%3")
                       .arg(element.Name)
                       .arg(entries(prepared(element.RefItems().PopupMenu()), {"miAddRef"}).join(""))
                       .arg(
                           UiDriver::action(prepared(element.Reference(0).PopupMenu()), "miItemRemoveRef").isEnabled());
    }
    EXPECT_EQ(offered, QStringList({"Reviewed add:miAddRef remove:0", "Open add:miAddRef* remove:1"}));
}

// Every entry that a paper's, a section's or a reference list's menu offers, each kind of the new paper among them,
// has an icon and words, as the commands of the windows do.
TEST_F(Menus, EveryEntryHasAnIconAndWords)
{
    registerCompanions();
    RegisterEngagementPart<IAuditDataProjectPlan, Plan>();
    RegisterEngagementPart<IAuditDataSearch, Picker>();
    auditID = addBareEngagement(db, methodID);
    ReferenceHolder holder(engagement(), paper("B.1", "B11"));
    TAuditDataRefItems references(holder);
    const std::pair<const char*, QMenu*> menus[] = {{"paper", paper("B.1", "B11").PopupMenu()},
                                                    {"section", section("B").PopupMenu()},
                                                    {"references", references.PopupMenu()}};
    QStringList looked;
    for (const auto& [name, menu] : menus) {
        std::vector<QAction*> shown;
        for (QAction* entry : prepared(menu).actions())
            shown.push_back(entry);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QAction& entry = *shown[i];
            if (entry.isSeparator() || !entry.isVisible())
                continue;
            if (entry.menu())
                for (QAction* kind : entry.menu()->actions())
                    shown.push_back(kind);
            EXPECT_THAT(commandFaults(entry), testing::IsEmpty()) << name;
            looked << entry.objectName();
        }
    }
    for (const char* entry : {"miItemEdit", "miItemTimesheet", "miAddStep", "miDocItemNewsitChecklist", "miAddRef"})
        EXPECT_TRUE(looked.contains(entry)) << entry << " in " << looked.join(' ').toStdString();
}

// A list of the papers that something was found in opens the paper's own menu, except for a paper that the
// engagement's activation rules leave inactive while the rules are in force.
TEST_F(Menus, AListedPaperOpensItsMenuUnlessItsActivationRulesLeaveItInactive)
{
    const auto shown = [&](int active) {
        DataSet papers;
        papers.createTable({Field{"ITEM_ID", FieldType::BigInt}, Field{"ACT_IS_ACTIVE", FieldType::Integer}});
        papers.append();
        papers.set("ITEM_ID", itemID("B11"));
        papers.set("ACT_IS_ACTIVE", active);
        papers.post();
        TAuditDataCachedItemsList cache(engagement());
        ShowActivePaperMenu(engagement(), cache, papers, nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu)
            menu->close();
        UiDriver::settle();
        return menu != nullptr;
    };
    auditID = addBareEngagement(db, methodID);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(0));
    db.execute("insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:A, 1)", {{"A", auditID}});
    services.restart();
    EXPECT_TRUE(shown(0)) << "with the rules switched off every paper is active";
}

} // namespace
} // namespace quenley::test
