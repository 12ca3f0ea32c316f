/*
 * Shows a checklist or audit program for work: a tree of elements beside the references, note,
 * attachments and description of the focused one, placed as first page before the paper's common
 * pages. The tree's focus drives everything: FocusChanged leaves the old element and shows the new
 * one, and FShown names the element that the frames, the reference rows and the callbacks work on.
 * Settings mode (FEditProps) reuses the same page to set up references, so the note and attachment
 * frames stay empty while it lasts. Both grids hold pointers or indexes into the paper's tree, so
 * they must be emptied before the paper is unloaded.
 */
#include "engagement/checklists/tree_item_form.h"

#include "core/types/pick_lists.h"
#include "engagement/views/files_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/popup_menus.h"
#include "engagement/views/settings_frame.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace quenley {

// Font sizes fall by two points a level until they reach the minimum, and the last entry is always
// the minimum, so deeper levels can share it. For 14 and 9, `last` is 5 / 2 + 1 = 3 and the sizes
// are 14, 12, 10 and 9. Level 1 is bold too when there are more than three styles, as here; for 10
// and 9 there are only two, and just the root is bold.
std::vector<TTreeLevelStyle> TreeLevelStyles(int rootSize, int minimumSize)
{
    // A root size below the minimum is raised to it, which keeps `last` at 1 or more and the list
    // never empty.
    const int top = std::max(rootSize, minimumSize);
    const int last = (top - minimumSize) / 2 + 1;
    std::vector<TTreeLevelStyle> styles;
    for (int level = 0; level <= last; ++level)
        styles.push_back({std::max(minimumSize, top - 2 * level), level == 0 || (level == 1 && last > 2)});
    return styles;
}

TAuditDataTreeItemForm::TAuditDataTreeItemForm(TAuditDataTreeItem& item, bool readOnly, const TWindowInfo& info,
                                               const QString& elementsCaption, const TItemTreeProperties& fonts,
                                               const QString& pageCaption, const QString& printHint)
    : TTemplateItemEditForm(item, readOnly, info),
      Elements({.roots =
                    [this] {
                        // No root is a normal state, before loading and when no root row came: the
                        // tree is then empty.
                        TAuditDataTreeElement* root = FTreeItem.RootElement();
                        return root ? std::vector<TNode>{root} : std::vector<TNode>{};
                    },
                .children =
                    [this](const TNode& element) {
                        // Elements that ShowsElement turns down are left out with all below them,
                        // except in settings mode. FEditProps is read at each reload, so a change
                        // of mode needs a Rebuild to show. Of three children with the second
                        // hidden, the tree lists the first and third, and in settings mode all
                        // three.
                        std::vector<TNode> shown;
                        for (int i = 0; i < element->Count(); ++i)
                            if (FEditProps || ShowsElement(element->Element(i)))
                                shown.push_back(&element->Element(i));
                        return shown;
                    }}),
      References({.roots =
                      [this] {
                          // The rows are plain indexes into the references of FShown, so they hold
                          // only until that list changes or another element is shown; the model
                          // must be reloaded after either.
                          std::vector<int> rows;
                          for (int i = 0; FShown && i < FShown->ReferenceCount(); ++i)
                              rows.push_back(i);
                          return rows;
                      }}),
      fraIQFiles(new TAuditDataFrameFiles()),
      fraIQMemo(new TInstance<TAuditDataFrameMemo>()),
      acPrint(
          this, "acPrint", tr("Print"), "print",
          {.shortcut = "Ctrl+P", .hint = printHint.isEmpty() ? tr("Print") : printHint, .run = [this] { Print(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { RefreshData(); }}),
      acPPropMode(this, "acPPropMode", tr("Settings"), "settings",
                  {.hint = tr("The settings of the papers that the questions refer to"),
                   .run = [this] { EnterSettings(); },
                   .enabled =
                       [this] {
                           // EnterSettings relies on this rule as its own check, so a condition
                           // added here also guards the mode itself.
                           return !IsReadOnly() && !FTreeItem.Method().Completed() &&
                                  FTreeItem.Method().IsTeamLeader() && !FEditProps;
                       },
                   .checked = [this] { return FEditProps; }}),
      acPSave(this, "acPSave", tr("Save"), "save",
              {.run = [this] { LeaveSettings(true); }, .enabled = [this] { return FEditProps; }}),
      acPCancel(this, "acPCancel", tr("Cancel"), "cancel",
                {.run = [this] { LeaveSettings(false); }, .enabled = [this] { return FEditProps; }}),
      acAddAttachment(this, "acAddAttachment", tr("Attachment"), "attachment",
                      {.run = [this] { RunPageAction("fraIFiles", "acFAddFile"); },
                       .enabled = [this] { return PageCommandEnabled("fraIFiles", "acFAddFile"); },
                       .visible = [this] { return PageCommandShown("fraIFiles", 256); }}),
      acAddAdjustment(this, "acAddAdjustment", tr("Adjustment"), "adjustment",
                      {.run = [this] { RunPageAction("fraAdjustments", "acAddAdjustment"); },
                       .enabled = [this] { return PageCommandEnabled("fraAdjustments", "acAddAdjustment"); },
                       .visible = [this] { return PageCommandShown("fraAdjustments", 4); }}),
      acAddRisk(this, "acAddRisk", tr("Risk"), "risk",
                {.run = [this] { RunPageAction("fraIdentifiedRisks", "acAddRisk"); },
                 .enabled = [this] { return PageCommandEnabled("fraIdentifiedRisks", "acAddRisk"); },
                 .visible = [this] { return PageCommandShown("fraIdentifiedRisks", 16); }}),
      acAddTickmark(this, "acAddTickmark", tr("Tickmark"), "tickmark",
                    {.run = [this] { RunPageAction("fraTickmarks", "acAddTickmark"); },
                     .enabled = [this] { return PageCommandEnabled("fraTickmarks", "acAddTickmark"); },
                     .visible = [this] { return PageCommandShown("fraTickmarks", 64); }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }}),
      FTreeItem(item),
      FPageCaption(pageCaption.isEmpty() ? elementsCaption : pageCaption),
      FLevelStyles(TreeLevelStyles(fonts.RootFontSize, fonts.ItemMinFontSize))
{
    // The root row carries the name of the paper instead of a caption of its own.
    Elements.field(Field{"Name", elementsCaption},
                   [this](const TNode& element) { return element->IsRoot() ? FTreeItem.Name() : element->Caption(); });
    References.field(Field{"Name", tr("Name")}, [this](const int& index) {
        TAuditDataTreeRefItem* reference = ShownReference(index);
        return reference ? reference->ShifName() : QString();
    });
    References.field(Field{"Type", tr("Type")}, [this](const int& index) {
        TAuditDataTreeRefItem* reference = ShownReference(index);
        return reference ? reference->ItemTypeName() : QString();
    });
    References.field(Field{"State", tr("State")}, [](const int&) { return QString(); });

    fraIQFiles->setObjectName("fraIQFiles");
    fraIQFiles->SetReadOnly(readOnly);
    fraIQMemo->setObjectName("fraIQMemo");
    // The note stays locked until ShowElement has an element for it and sets its access.
    fraIQMemo->SetReadOnly(true);
    fraIQMemo->SetDisabled(true);
    fraIQMemo->OnLoadMemo = [this](TAuditDataFrameMemo& memo) {
        memo.SetContents(FShown ? FShown->CurrentNote() : "");
    };
    // FShown must still name the element being left when this runs, which is why LeaveElement
    // unloads the memo before it resets FShown.
    fraIQMemo->OnUnloadMemo = [this](TAuditDataFrameMemo&) {
        if (FShown)
            FShown->UnloadNote();
    };
    if (!readOnly)
        fraIQMemo->OnSaveMemo = [this](TAuditDataFrameMemo& memo) {
            // The right is asked again at the moment of saving, for the element and not only for
            // the paper.
            if (!FShown || !CanEditAt(FShown->AccessPermissions()))
                return;
            try {
                FShown->SetNote(memo.Contents());
            } catch (...) {
                // A refused note is not left standing as if it were stored: the tab shows what is.
                memo.SetContents(FShown->Note());
                // Thrown on so that the caller still learns of the refusal after the text was put
                // back.
                throw;
            }
        };
    meIQDescription.setObjectName("meIQDescription");
    meIQDescription.setReadOnly(true);
    // Only shown, as the paper's objective beside its risks is: it stands on the ground of a locked editor.
    meIQDescription.setProperty(kLockedProperty, true);
    lbStatus.setObjectName("lbScore");
    // Neither kind has an objective page: the root element and its description stand for the paper.
    if (auto* objective = Pages().findChild<QWidget*>("meOObjective"))
        Pages().setTabVisible(Pages().indexOf(objective), false);
}

TAuditDataTreeItemForm::~TAuditDataTreeItemForm()
{
    // The listener captures the form, so one left behind on the element would call into a
    // destroyed window. FShown is null here when the element was already left.
    if (FShown)
        FShown->RefItems().Listeners().UnSubscribe(this);
    fraIQFiles->Unload();
    References.clear();
    Elements.clear();
}

Layout TAuditDataTreeItemForm::BuildLayout()
{
    // The tree and its companions are the first page, before the paper's common ones.
    Grid tree = Grid{tlQuestions, Elements}
                    .readOnly()
                    .unsortable()
                    .alwaysExpanded()
                    .wrapText()
                    .remember({})
                    .style([this](const GridCell& cell, CellStyle& style) {
                        // Both the level's font and the grey of elements out of use are set first;
                        // StyleCell comes last, so the kind can override them.
                        TAuditDataTreeElement* element = Elements.node(cell.row);
                        if (!element)
                            return;
                        // Levels deeper than the table take its last entry: with four styles,
                        // level 6 uses index 3. The table has at least two entries, so the
                        // subtraction cannot wrap.
                        const TTreeLevelStyle& level =
                            FLevelStyles[std::min<size_t>(cell.level, FLevelStyles.size() - 1)];
                        style.bold = level.Bold;
                        // The grid takes a difference from its font, not a size: a level of 14
                        // points under an application font of 9 gives +5.
                        style.sizeDelta = level.Size - QApplication::font().pointSize();
                        // Settings mode lists elements that are otherwise hidden; the last
                        // condition greys them to tell them apart.
                        style.greyed = FTreeItem.AccessLevel() == aalDenied || !element->IsVisible ||
                                       !element->IsActive || (FEditProps && !ShowsElement(*element));
                        StyleCell(*element, cell, style);
                    })
                    .onActivate([this] {
                        TAuditDataTreeElement* element = Focused();
                        if (element && tlQuestions.currentColumn())
                            ActivateCell(*element, *tlQuestions.currentColumn());
                    })
                    .onCurrentChanged([this] { FocusChanged(); });
    std::vector<GridColumn> columns{GridColumn{"Name"}.stretch()};
    for (GridColumn& column : KindColumns())
        columns.push_back(std::move(column));
    tree.columns(std::move(columns));

    Grid references =
        Grid{fraIQItems, References}
            .columns({GridColumn{"Name"}.stretch(), GridColumn{"Type"}.width(110), GridColumn{"State"}.width(24)})
            .readOnly()
            .rowSelect()
            .remember({})
            .style([this](const GridCell& cell, CellStyle& style) {
                TAuditDataTreeRefItem* reference = ShownReference(References.node(cell.row));
                if (!reference)
                    return;
                style.greyed = !reference->Enabled() || !reference->IsActive();
                // A review mark outranks completion: a paper that has both shows only the review
                // icon.
                if (cell.is("State"))
                    style.icon = reference->Checked()     ? icon("review")
                                 : reference->Completed() ? icon("complete")
                                                          : QIcon();
            })
            .onActivate([this] {
                if (TAuditDataTreeRefItem* reference = FocusedReference(); reference && !FEditProps)
                    reference->DefaultOpenAction();
            })
            .onCurrentChanged([this] {
                if (FEditProps)
                    RefreshSettingsFrame(true);
            })
            // On a reference, the menu of the paper it names with the removal of the reference; below them, the
            // menu of the element's references. Neither in settings mode.
            .onContextMenu([this]() -> MenuItems {
                // The menu is opened here, at the cursor, and the empty list returned leaves the
                // grid no items of its own. The tag tells whether the chosen command can have
                // altered the row; only then are the references read into the grid again.
                if (TAuditDataTreeRefItem* reference = FocusedReference(); reference && !FEditProps)
                    ShowItemMenu(*reference, QCursor::pos(), &fraIQItems, [this](int tag) {
                        if (TMenuTag::ChangesItemRow(tag))
                            ReferencesChanged();
                    });
                return {};
            })
            .with([this](DataGrid& grid) {
                grid.handlers().spaceMenu = [this]() -> MenuItems {
                    if (FShown && !FEditProps)
                        ShowRefItemsMenu(FShown->RefItems(), QCursor::pos(), &fraIQItems,
                                         [this](int) { ReferencesChanged(); });
                    return {};
                };
            });

    // An empty holder: EnterSettings puts the settings frame into it on demand.
    auto* settingsPanel = new QWidget;
    FSettingsPanel = settingsPanel;
    settingsPanel->setObjectName("lgSettingsPanel");
    settingsPanel->setLayout(new QVBoxLayout);
    settingsPanel->layout()->setContentsMargins(0, 0, 0, 0);

    Tabs tabs{quenley::Page{tr("Note"), Item{fraIQMemo}.noCaption().stretch(1)}.named("tsIQNote"),
              quenley::Page{tr("Attachments"), Item{fraIQFiles}.noCaption().stretch(1)}.named("tsIQFiles"),
              quenley::Page{tr("Description"), Item{meIQDescription}.noCaption().stretch(1)}.named("tsIQDescription")};
    // The page names made here are also what the form settings store as the last open tab, so a
    // widget given another object name loses the remembered tab.
    for (const auto& [caption, widget] : KindElementTabs())
        tabs.add(quenley::Page{caption, Item{widget}.noCaption().stretch(1)}.named("ts" + widget->objectName()));
    FQuestionsPage = new LayoutView(Column{
        Splitter{std::move(tree).stretch(3),
                 Splitter{Column{Label{tr("References"), Label::Bold}, std::move(references)}.named("liIQRef"),
                          std::move(tabs).below().named("lgIQTabs")}
                     .vertical()
                     .named("lgIQ1")
                     .stretch(2)}
            .named("lgQuestionsSplit")
            .stretch(1),
        // The settings panel heads its own groups; a caption here would only say "Settings" twice. It takes its own
        // height and leaves the rest to the questions.
        Column{Item{settingsPanel}.noCaption().stretch(0), Buttons{Stretch{}, acPSave, acPCancel}}
            .named("lgSettings")
            .stretch(0)
            .visibleWhen([this] {
                return FEditProps;
            })}.flush());
    FQuestionsPage->setObjectName("lgQuestions");
    // The questions must stay at index 0: EnterSettings and LeaveSettings switch every page from
    // index 1 on, taking those to be the paper's common pages.
    Pages().insertTab(0, FQuestionsPage, FPageCaption);
    Pages().setCurrentIndex(0);

    // The menu is put together once, with the layout. A command whose page is absent or hidden at
    // that time is not in it, and with none left the button is not made at all.
    MenuItems addNew;
    if (PageCommandShown("fraIFiles", 256))
        addNew.push_back(acAddAttachment);
    if (PageCommandShown("fraAdjustments", 4))
        addNew.push_back(acAddAdjustment);
    if (PageCommandShown("fraIdentifiedRisks", 16))
        addNew.push_back(acAddRisk);
    if (PageCommandShown("fraTickmarks", 64))
        addNew.push_back(acAddTickmark);
    Buttons top{acPrint};
    if (!addNew.empty())
        top.add(Button{"btnAddNew", SubMenu{tr("Add new"), "add", addNew}});
    return Column{
        top, Item{lgRoot}.noCaption().stretch(1),
        Across{Button{acRefresh}, Button{acPPropMode}, Item{lbStatus}.noCaption().stretch(1), Button{acClose}}.named(
            "lgStatus")};
}

// `hideBit` is a single bit of the paper's HideParams, and a set bit hides the command. HideParams
// of 20 (16 + 4) hides the adjustment and risk commands and leaves attachment and tickmark,
// provided their pages exist.
bool TAuditDataTreeItemForm::PageCommandShown(const QString& page, qint64 hideBit) const
{
    return !IsReadOnly() && !FTreeItem.Method().Completed() && !(FTreeItem.HideParams() & hideBit) &&
           Page(page) != nullptr;
}

bool TAuditDataTreeItemForm::PageCommandEnabled(const QString& page, const char* action) const
{
    // The page decides what its user may change there (the paper, the engagement and the rights the server asks):
    // "Add new" offers what the page itself would.
    IAuditDataItemPage* found = Page(page);
    auto* command = found ? found->Widget().findChild<QAction*>(QString::fromLatin1(action)) : nullptr;
    if (!command)
        return false;
    // The page's own action may hold a stale state, since its rules depend on data that changes
    // without it; they are evaluated before the state is read. A plain QAction is taken as it
    // stands.
    if (auto* rules = qobject_cast<Action*>(command))
        rules->update();
    return command->isEnabled();
}

// A missing page or command is passed over silently, and QAction::trigger does nothing on a
// disabled action, so the page's own rules hold here too.
void TAuditDataTreeItemForm::RunPageAction(const QString& page, const char* action)
{
    if (IAuditDataItemPage* found = Page(page))
        if (auto* command = found->Widget().findChild<QAction*>(QString::fromLatin1(action)))
            command->trigger();
}

// Judges the paper as a whole; the note and attachments go by the access of the single element
// instead. The comparison relies on the access levels being ordered from denied up to full.
bool TAuditDataTreeItemForm::CanAnswer() const
{
    return !IsReadOnly() && FTreeItem.AccessLevel() >= aalFull;
}

void TAuditDataTreeItemForm::DoLoadData()
{
    TTemplateItemEditForm::DoLoadData();
    // The tree has to be loaded before the reload below, which reads the root from the paper.
    // Selecting the root then moves the focus and so shows the first element.
    FTreeItem.CheckLoaded();
    Elements.reload();
    if (TAuditDataTreeElement* root = FTreeItem.RootElement())
        Elements.select(root);
    // The questions have the keys as the window opens, for the arrows and Ctrl+1 to 3; the page tabs had them.
    tlQuestions.setFocus();
    UpdateStatus();
}

void TAuditDataTreeItemForm::UnloadData()
{
    // Leaves the element first, while the tree is alive and the mode is still the one it was shown
    // in.
    LeaveElement();
    // Asked only if the settings are still open: LeaveSettings clears FEditProps, so a close that
    // has already settled the question in DoClose does not ask twice. Answering no drops the
    // settings but does not stop the unloading.
    if (FEditProps)
        LeaveSettings(confirm(tr("Save changes?")));
    // The models go before the paper unloads, as their nodes point into its tree.
    References.clear();
    Elements.clear();
    TTemplateItemEditForm::UnloadData();
    FTreeItem.Unload();
}

void TAuditDataTreeItemForm::DoClose(TCloseAction& action)
{
    if (FEditProps)
        LeaveSettings(confirm(tr("Save changes?")));
    TTemplateItemEditForm::DoClose(action);
}

void TAuditDataTreeItemForm::DoLoadFormSettings()
{
    TTemplateItemEditForm::DoLoadFormSettings();
    // The layout may not be built yet, and then there is nothing to restore or, in
    // DoSaveFormSettings, to store.
    if (!FQuestionsPage)
        return;
    FQuestionsPage->restoreState(AppStorage.ReadString(StoragePath() + "QuestionsLayoutState"));
    const QString tab = AppStorage.ReadString(StoragePath() + "QuestionsTab");
    // The stored name is followed only if it still names a page of the element's tabs; an unknown
    // name, or one that now belongs to another part of the layout, leaves the current tab as it
    // is.
    if (LayoutItem* page = tab.isEmpty() ? nullptr : FQuestionsPage->findItem(tab);
        page && page->parent() && page->parent()->name() == "lgIQTabs")
        page->reveal();
}

void TAuditDataTreeItemForm::DoSaveFormSettings()
{
    TTemplateItemEditForm::DoSaveFormSettings();
    if (!FQuestionsPage)
        return;
    AppStorage.WriteString(StoragePath() + "QuestionsLayoutState", FQuestionsPage->saveState());
    AppStorage.WriteString(StoragePath() + "QuestionsTab", FQuestionsPage->currentPage("lgIQTabs"));
}

// With an element given, only the part below it is read again, leaving the rest of the tree alone.
// Null rebuilds everything and expands it anew.
void TAuditDataTreeItemForm::Rebuild(TAuditDataTreeElement* below)
{
    if (below) {
        Elements.reload(below);
    } else {
        Elements.reload();
        tlQuestions.expandAll();
    }
}

TAuditDataTreeRefItem* TAuditDataTreeItemForm::ShownReference(int index) const
{
    // The range check matters because the grid can ask for a row before the deferred reload has
    // run. With three rows and one reference just removed, row 2 is no longer below the count of 2
    // and gives null, which the callers show as an empty cell.
    if (!FShown || index < 0 || index >= FShown->ReferenceCount())
        return nullptr;
    return &FShown->Reference(index);
}

TAuditDataTreeRefItem* TAuditDataTreeItemForm::FocusedReference() const
{
    return fraIQItems.dataSet() && fraIQItems.current() ? ShownReference(References.current()) : nullptr;
}

void TAuditDataTreeItemForm::FocusChanged()
{
    TAuditDataTreeElement* element = Focused();
    // Also ends the case where nothing was shown and nothing is focused. LeaveSettings depends on
    // this test: after LeaveElement FShown is null, so the same focused element is shown afresh.
    if (element == FShown)
        return;
    LeaveElement();
    // Without access to the paper the element's details stay empty, though the tree still lists
    // it; settings mode needs the element regardless, for its references.
    if (element && (FEditProps || FTreeItem.AccessLevel() > aalDenied))
        ShowElement(element);
    if (FEditProps)
        RefreshSettingsFrame(false);
}

// The tree keeps its rows and is only redrawn, so focus and expansion survive.
void TAuditDataTreeItemForm::ReferencesChanged()
{
    References.reload();
    Elements.repaint();
}

void TAuditDataTreeItemForm::LeaveElement()
{
    if (!FShown)
        return;
    FShown->RefItems().Listeners().UnSubscribe(this);
    // Mirrors the test in ShowElement: in settings mode the frames were never loaded. This works
    // only if FEditProps has the value it had when the element was shown, so both mode changes
    // call LeaveElement before they alter it.
    if (!FEditProps) {
        fraIQMemo->UnloadMemo();
        fraIQMemo->SetDisabled(true);
        fraIQFiles->Unload();
    }
    meIQDescription.clear();
    FShown = nullptr;
    ShowKindElement(nullptr);
    // With FShown already null, this reload empties the reference grid.
    References.reload();
}

void TAuditDataTreeItemForm::ShowElement(TAuditDataTreeElement* element)
{
    FShown = element;
    if (!FEditProps) {
        fraIQMemo->SetDisabled(false);
        // The element's own access counts, so a member may edit the note of one element and only
        // read that of the next.
        fraIQMemo->SetReadOnly(IsReadOnly() || element->AccessPermissions() < aalFull);
        fraIQMemo->LoadMemo();
        fraIQFiles->SetFileHolder(element);
        fraIQFiles->SetReadOnly(IsReadOnly() || element->AccessPermissions() < aalFull);
    }
    meIQDescription.setPlainText(element->Description);
    ShowKindElement(element);
    // The references are read before the form subscribes, so changes reported during this reading
    // do not come back as reloads.
    ShowReferences(element, true);
    // A reference added or removed through the menus changes the list; the list is read once the change is done.
    element->RefItems().Listeners().SubscribeReference(
        this, [this](QObject*, TVelListenersEventType event, int, QObject*) {
            // A zero timer runs once control is back in the event loop, when the list has its
            // final content. The form is the timer's context, so the call is dropped if the form
            // is destroyed first.
            if (event == leChildAdd || event == leChildRemove)
                QTimer::singleShot(0, this, [this] { ReferencesChanged(); });
        });
}

// A disabled element is not asked for its references again; the grid then shows those it already
// holds.
void TAuditDataTreeItemForm::ShowReferences(TAuditDataTreeElement* element, bool reload)
{
    if (reload && element && element->Enabled())
        element->ReloadReferences();
    References.reload();
}

void TAuditDataTreeItemForm::EnterSettings()
{
    if (FEditProps || !acPPropMode.isEnabled())
        return;
    // Must come before the mode is set, so that the note and attachment frames are unloaded.
    LeaveElement();
    FEditProps = true;
    PrepareSettingsFrame(aclf, *FSettingsPanel, FTreeItem.Method().AuditID());
    aclf->SetACLItem(FTreeItem.ItemType() == sitProgram ? aiProgramRef : aiChecklistRef);
    for (int i = 1; i < Pages().count(); ++i)
        Pages().setTabEnabled(i, false);
    // -1 stands for no reference chosen; the frame opens that way until a reference gets the
    // focus.
    aclf->SetID(-1);
    aclf->Open();
    // Needed because FEditProps now lets hidden elements into the tree.
    Rebuild();
    if (FTreeItem.RootElement())
        Elements.select(FTreeItem.RootElement());
}

// Passes the element and reference as a pair, or -1 for both when the tree has the focus.
// FocusedReference returns one only while an element is shown, so FShown cannot be null where its
// ID is read.
void TAuditDataTreeItemForm::RefreshSettingsFrame(bool referencesFocused)
{
    if (!aclf)
        return;
    FReferencesFocused = referencesFocused;
    TAuditDataTreeRefItem* reference = referencesFocused ? FocusedReference() : nullptr;
    aclf->SetID(reference ? FShown->ID() : -1);
    aclf->SetStepitemID(reference ? reference->ID() : -1);
    aclf->RefreshItems();
}

void TAuditDataTreeItemForm::LeaveSettings(bool save)
{
    if (!FEditProps)
        return;
    // Done while FEditProps is still true, so the frames that were never loaded are not unloaded.
    LeaveElement();
    FEditProps = false;
    // Closed before the paper is read again, so that the reading finds what was just set.
    if (aclf)
        aclf->Close(save);
    for (int i = 1; i < Pages().count(); ++i)
        Pages().setTabEnabled(i, true);
    if (save) {
        // What was set may switch papers, and with them references, on or off: the paper is read again.
        References.clear();
        // Unload comes only after both models are empty, and the root is asked for again further
        // down, because pointers from before the reload are no longer valid. Cancel skips all this
        // and keeps the loaded tree.
        Elements.clear();
        FTreeItem.Unload();
        FTreeItem.CheckLoaded();
    }
    // Runs after Cancel too: the elements that only settings mode lists must leave the tree.
    Rebuild();
    if (TAuditDataTreeElement* root = FTreeItem.RootElement())
        Elements.select(root);
    // The first question is shown also when it was focused already, as it is after Cancel, which sends no change.
    FocusChanged();
    UpdateStatus();
}

} // namespace quenley
