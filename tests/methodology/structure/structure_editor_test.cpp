#include "structure_fixture.h"

#include "methodology/structure/dialogs/step_edit_form.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "ui/editors/html/html_frame.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// The codes, or else the names, of the subtree, items after a colon.
QString shape(TStepNode& section)
{
    QStringList parts;
    for (TStepNode& child : section.Children())
        parts << child.Name() + (child.Count() || child.Items().Count() ? "(" + shape(child) + ")" : "");
    QStringList items;
    for (TBasicStepItem& item : section.Items())
        items << item.Name();
    return parts.join(' ') + (items.isEmpty() ? "" : ":" + items.join(','));
}

TEST_F(StructureEditing, BuildsAMethodologyThatReadsBackTheSame)
{
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    EXPECT_FALSE(UiDriver::isEnabled(library, "acEditMethod"));
    EXPECT_FALSE(UiDriver::isEnabled(library, "acDeleteMethod"));
    app.ui.expectDialog<TAuditStructStepEdit>([this](TAuditStructStepEdit& dialog) {
        EXPECT_FALSE(UiDriver::isShown(dialog, "lgMethod"));
        EXPECT_EQ(dialog.edName.text(), "New section");
        app.ui.type(dialog, "edCode", "FA");
        app.ui.type(dialog, "edName", "Financial audit");
        app.ui.trigger(dialog, "acSave");
    });
    app.ui.trigger(library, "acNewMethod");
    GridDriver methods(library, "dgMethods");
    EXPECT_EQ(methods.current("STRUCTURE_NAME"), "Financial audit");
    app.ui.screenshotInBothPalettes(app.mainWindow(), "method_library");

    app.ui.trigger(library, "acEditMethod");
    TAuditStructStepsForm& form = editor();
    const qint64 methodID = form.Method().ID();
    EXPECT_EQ(form.Method().Shif(), "FA");

    QApplication::clipboard()->setText("Planning\nFieldwork\nCompletion\n");
    app.ui.expectMessage("Add new sections from clipboard?", "Yes");
    app.ui.trigger(form, "acStepPaste");
    TStepNode& planning = form.Method().Child(0);
    TStepNode& fieldwork = form.Method().Child(1);

    focus(form, planning);
    QStringList offered;
    for (const TStepItemType& kind : StepItemsFactory().Types()) {
        if (kind.IsUserCreateable()) {
            offered << kind.Name();
            app.ui.trigger(form, "acItemNew" + kind.ID());
        }
    }
    EXPECT_EQ(offered.size(), 8);
    GridDriver items(form, "ilv");
    EXPECT_EQ(items.cell(7, "Name"), "Lead Schedule #8");
    EXPECT_EQ(items.cell(7, "Type"), "Lead Schedule");

    // Without Shift nothing moves; with it, sections and items go where they are dropped, downwards too.
    GridDriver sections(form, "vst");
    sections.dragRow(1, sections, 3, DropPosition::Below);
    EXPECT_EQ(form.Method().Child(0).Name(), "Planning");
    sections.dragRow(1, sections, 3, DropPosition::Below, Qt::ShiftModifier);
    sections.dragRow(1, sections, 2, DropPosition::Above, Qt::ShiftModifier);
    focus(form, planning);
    // A press with Shift extends the selection, so the items to move are picked first.
    items.click(0);
    items.dragRow(0, items, 2, DropPosition::Below, Qt::ShiftModifier);
    items.click(7);
    items.dragRow(7, items, 0, DropPosition::Above, Qt::ShiftModifier);
    items.click(1);
    sections.dragRow(sections.rowOf("Name", "Planning"), sections, 0, DropPosition::On, Qt::ShiftModifier);
    focus(form, planning);
    items.click(0);
    app.ui.expectMessage("Delete selected item?", "Yes");
    app.ui.trigger(form, "acItemsDelete");
    app.ui.screenshot(app.mainWindow(), "structure_editor");

    auto& description = UiDriver::find<TVelEditorsHTMLFrame>(form, "fraDescription");
    description.SetHTML("<p>For <b>small</b> companies</p>");
    const QString shown = shape(form.Method());
    const QString html = description.HTML();
    EXPECT_EQ(shown, "Fieldwork Completion Planning(:Program #2,Document #3,Checklist #1,Spreadsheet #4,Link #5,"
                     "Questionnaire #6,File #7)");
    ASSERT_TRUE(form.Close());
    (void)fieldwork;

    const auto stored = TAuditStructMethods::GetMethod(methodID);
    stored->LoadMethod();
    EXPECT_EQ(shape(*stored), shown);
    EXPECT_EQ(stored->MethodDescription(), html);
    EXPECT_EQ(app.database().rows("select ITEM_NO from AUDIT_STEP_ITEMS where STEP_ID = :ID order by ITEM_NO",
                                  {{"ID", stored->Child(2).ID()}}),
              (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
}

TEST_F(StructureEditing, TheRootRefusesSectionWorkPasteKeepsEmptyLinesAndASectionFindsByItsWholeName)
{
    const qint64 methodID = addSampleMethodology();
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    for (const char* action :
         {"acStepRemove", "acImportFromFolder", "acItemsLoadFromFile", "acItemsDelete", "acItemsSaveToFile"})
        EXPECT_FALSE(UiDriver::isEnabled(form, action)) << action;
    EXPECT_TRUE(UiDriver::isEnabled(form, "acStepSaveToFile"));
    QTemporaryDir folder;
    const QString exported = folder.filePath("whole.brm");
    app.ui.expectFile(exported, "*.brm");
    app.ui.trigger(form, "acStepSaveToFile");
    EXPECT_TRUE(QFileInfo::exists(exported));

    TStepNode& completion = form.Method().Child(2);
    focus(form, completion);
    QApplication::clipboard()->setText("  \n \t ");
    app.ui.trigger(form, "acStepPaste");
    EXPECT_EQ(completion.Count(), 0);
    QApplication::clipboard()->setText(" Planning memo\n\nGeneral \n");
    app.ui.expectMessage("Add new sections from clipboard?", "Yes");
    app.ui.trigger(form, "acStepPaste");
    ASSERT_EQ(completion.Count(), 3);
    EXPECT_EQ((QStringList{completion.Child(0).Name(), completion.Child(1).Name(), completion.Child(2).Name()}),
              (QStringList{"Planning memo", "", "General"}));

    // A section cannot go into its own subtree; nothing is moved or stored.
    GridDriver sections(form, "vst");
    const int from = sections.rowOf("Name", completion.ShifName());
    sections.click(from);
    sections.dragRow(from, sections, sections.rowOf("Name", "General"), DropPosition::On, Qt::ShiftModifier);
    EXPECT_EQ(completion.Parent(), &form.Method());
    EXPECT_EQ(completion.Count(), 3);
    // Nothing goes beside the root, and items do not go into it.
    sections.dragRow(from, sections, 0, DropPosition::Above, Qt::ShiftModifier);
    sections.dragRow(from, sections, 0, DropPosition::Below, Qt::ShiftModifier);
    EXPECT_EQ(completion.Parent(), &form.Method());
    focus(form, sectionWithCode(form.Method(), "A"));
    GridDriver items(form, "ilv");
    items.click(0);
    items.dragRow(0, sections, 0, DropPosition::On, Qt::ShiftModifier);
    EXPECT_EQ(sectionWithCode(form.Method(), "A").Items().Count(), 2);
    EXPECT_EQ(form.Method().Items().Count(), 0);

    sections.click(0);
    app.ui.typeKeys(form, "Gen");
    EXPECT_EQ(form.FocusedStep(), &form.Method());
    app.ui.typeKeys(form, "eral");
    ASSERT_TRUE(form.FocusedStep());
    EXPECT_EQ(form.FocusedStep()->Name(), "General");
    ASSERT_TRUE(form.Close());
    const auto stored = TAuditStructMethods::GetMethod(methodID);
    stored->LoadMethod();
    EXPECT_EQ(stored->Child(2).Count(), 3);
}

/// Counts how often the structure editor opens it.
class OpenedItem : public TBasicStepItem
{
public:
    explicit OpenedItem(const TStepItemPlace& place) : TBasicStepItem(place, sitChecklist) {}

    bool Edit() override
    {
        ++opened;
        return false;
    }

    inline static int opened = 0;
};

TEST_F(StructureEditing, TheKeysOfTheTreeAndOfTheListRunTheirCommands)
{
    StepItemsFactory().ReplaceStructItem<OpenedItem>(sitChecklist);
    addSampleMethodology();
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    GridDriver sections(form, "vst");
    // A key runs its command only while it is enabled: the root cannot be removed.
    sections.click(0);
    app.ui.press(form, "Ctrl+Del");
    sections.click(sections.rowOf("Name", "C Completion"));
    const auto expectSectionDialog = [this](const QString& name) {
        app.ui.expectDialog<TAuditStructStepEdit>([this, name](TAuditStructStepEdit& dialog) {
            EXPECT_EQ(dialog.edName.text(), name);
            app.ui.trigger(dialog, "acCancel");
        });
    };
    expectSectionDialog("New section");
    app.ui.press(form, "Ins");
    expectSectionDialog("Completion");
    app.ui.press(form, "F2");
    expectSectionDialog("Completion");
    app.ui.press(form, "Return");
    app.ui.expectMessage("Delete selected section?", "No");
    app.ui.press(form, "Ctrl+Del");
    QApplication::clipboard()->setText("Subsequent events");
    app.ui.expectMessage("Add new sections from clipboard?", "No");
    app.ui.press(form, "Ctrl+V");
    app.ui.press(form, "Del");
    EXPECT_EQ(form.Method().Count(), 3) << "Delete alone leaves the section";

    GridDriver items(form, "ilv");
    items.click(0);
    app.ui.press(form, "Return");
    EXPECT_EQ(OpenedItem::opened, 1);
    items.doubleClick(0);
    EXPECT_EQ(OpenedItem::opened, 2);
    app.ui.expectMessage("Delete selected item?", "Yes");
    app.ui.press(form, "Del");
    EXPECT_EQ(sectionWithCode(form.Method(), "C").Items().Count(), 0);
}

/// The window's tab names the methodology it holds, and follows when its top section is renamed: two methodologies of
/// one name are told apart as soon as one of them is renamed. The Library's list follows too, on the same row, where it
/// showed the old name until its own Refresh.
TEST_F(StructureEditing, TheTabAndTheLibraryFollowTheMethodologysNameWhenItsTopSectionIsRenamed)
{
    addSampleMethodology();
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    GridDriver library(*TFormUtils::FindForm<TAuditStructMethodsForm>(), "dgMethods");
    const auto listed = [&library] {
        return library.current("STRUCTURE_NAME") + "|" + library.current("STRUCTURE_DESC");
    };
    const QString before = listed();
    auto* tabs = app.mainWindow().findChild<WindowTabs*>();
    ASSERT_TRUE(tabs);
    const auto tabText = [tabs, &form] { return tabs->tabText(tabs->indexOf(&form)); };
    EXPECT_EQ(tabText(), "Method - Financial statement audit");

    GridDriver sections(form, "vst");
    sections.click(0);
    const auto renameTo = [this, &form](const QString& name, const char* button) {
        app.ui.expectDialog<TAuditStructStepEdit>([this, name, button](TAuditStructStepEdit& dialog) {
            app.ui.type(dialog, "edName", name);
            app.ui.trigger(dialog, button);
        });
        app.ui.press(form, "F2");
    };
    renameTo("Not kept", "acCancel");
    EXPECT_EQ(tabText(), "Method - Financial statement audit");
    EXPECT_EQ(listed(), before);
    renameTo("Financial statement audit 2027", "acSave");
    EXPECT_EQ(form.Method().Name(), "Financial statement audit 2027");
    EXPECT_EQ(form.windowTitle(), "Method - Financial statement audit 2027");
    EXPECT_EQ(tabText(), "Method - Financial statement audit 2027");
    EXPECT_EQ(listed(), "Financial statement audit 2027|" + before.section('|', 1));
    app.ui.screenshotInBothPalettes(app.mainWindow(), "methodology/renamed_tab");

    // A section below the top one leaves the caption to the methodology.
    sections.click(sections.rowOf("Name", "C Completion"));
    renameTo("Wrap-up", "acSave");
    EXPECT_EQ(tabText(), "Method - Financial statement audit 2027");
}

// Methodologies of one name stand on tabs told apart by their codes, and those of one code too by the order in which
// they were opened; a methodology alone with its name has its caption alone.
TEST_F(StructureEditing, TabsOfMethodologiesOfOneNameAreToldApartByCodeAndOrder)
{
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    for (const char* code : {"FA", "FB", "FA"}) {
        app.ui.expectDialog<TAuditStructStepEdit>([this, code](TAuditStructStepEdit& dialog) {
            app.ui.type(dialog, "edCode", code);
            app.ui.type(dialog, "edName", "Financial audit");
            app.ui.trigger(dialog, "acSave");
        });
        app.ui.trigger(library, "acNewMethod");
    }
    std::vector<QPointer<TAuditStructStepsForm>> forms;
    for (int row = 0; row < 3; ++row) {
        GridDriver(app.open<TAuditStructMethodsForm>("acAuditStructures"), "dgMethods").click(row);
        app.ui.trigger(library, "acEditMethod");
        for (TAuditStructStepsForm* form : UiDriver::windows<TAuditStructStepsForm>())
            if (std::find(forms.begin(), forms.end(), form) == forms.end())
                forms.emplace_back(form);
        ASSERT_EQ(forms.size(), row + 1u);
    }
    auto* tabs = app.mainWindow().findChild<WindowTabs*>();
    ASSERT_TRUE(tabs);
    const auto texts = [&] {
        QStringList shown;
        for (const QPointer<TAuditStructStepsForm>& form : forms)
            shown << (!form || tabs->indexOf(form) < 0 ? QString("closed") : tabs->tabText(tabs->indexOf(form)));
        return shown;
    };
    // The Library lists them by code, so the editors opened FA, FA and FB in turn.
    EXPECT_THAT(texts(), ElementsAre("Method - Financial audit (FA)", "Method - Financial audit (FA) (2)",
                                     "Method - Financial audit (FB)"));
    app.ui.screenshotInBothPalettes(app.mainWindow(), "methodology/tabs_of_one_name");
    forms[1]->close();
    UiDriver::settle();
    EXPECT_THAT(texts(), ElementsAre("Method - Financial audit (FA)", "closed", "Method - Financial audit (FB)"));
    forms[2]->close();
    UiDriver::settle();
    EXPECT_THAT(texts(), ElementsAre("Method - Financial audit", "closed", "closed"));
}

/// A section or a paper that a colleague deleted while the editor showed it is not moved, into another section nor
/// within its own: the drop is refused as gone, and the tree and the list stand as they did, in the editor and in the
/// database.
TEST_F(StructureEditing, AMoveOfWhatAColleagueDeletedMeanwhileIsRefusedAndLeavesTheTreeAsItWas)
{
    addSampleMethodology();
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    TestDatabase& db = app.database();
    GridDriver sections(form, "vst");
    // The server's refusal by its name, which the user reads as the same message as the model's own.
    const QString goneAtServer = "ERRROWGONE", gone = "deleted by another user";
    const QString before = outlineOf(form.Method());
    EXPECT_EQ(before, "A(A.1(:A11):A1 A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(:C1)");

    TStepNode& completion = sectionWithCode(form.Method(), "C");
    db.execute("delete from AUDIT_STEPS where STEP_ID = :ID", {{"ID", completion.ID()}});
    const int from = sections.rowOf("Name", "C Completion");
    sections.click(from);
    app.ui.expectError(goneAtServer);
    sections.dragRow(from, sections, sections.rowOf("Name", "A Acceptance and planning"), DropPosition::On,
                     Qt::ShiftModifier);
    app.ui.verify();
    EXPECT_EQ(completion.Parent(), &form.Method());
    EXPECT_EQ(outlineOf(form.Method()), before);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_STEP_LINKS where ID_FROM = :ID", {{"ID", completion.ID()}}), 0);

    TStepNode& planning = sectionWithCode(form.Method(), "A");
    focus(form, planning);
    db.execute("delete from AUDIT_STEP_ITEMS where ITEM_ID = :ID", {{"ID", itemWithCode(planning, "A2").ID()}});
    GridDriver items(form, "ilv");
    items.click(1);
    app.ui.expectError(gone);
    items.dragRow(1, sections, sections.rowOf("Name", "B Fieldwork"), DropPosition::On, Qt::ShiftModifier);
    app.ui.verify();
    EXPECT_EQ(outlineOf(form.Method()), before);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_STEP_ITEMS where STEP_ID = :ID",
                        {{"ID", sectionWithCode(form.Method(), "B").ID()}}),
              0);

    // Moved within its own section, above A1, it is refused as gone too, and A1 keeps its place.
    const Value a1 = itemWithCode(planning, "A1").ID();
    const Value placed = db.scalar("select ITEM_NO from AUDIT_STEP_ITEMS where ITEM_ID = :ID", {{"ID", a1}});
    items.click(1);
    app.ui.expectError(gone);
    items.dragRow(1, items, 0, DropPosition::Above, Qt::ShiftModifier);
    app.ui.verify();
    EXPECT_EQ(outlineOf(form.Method()), before);
    EXPECT_EQ(db.scalar("select ITEM_NO from AUDIT_STEP_ITEMS where ITEM_ID = :ID", {{"ID", a1}}), placed);
}

} // namespace
} // namespace quenley::test
