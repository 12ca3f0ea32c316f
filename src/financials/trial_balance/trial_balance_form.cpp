/*
 * Shows the engagement's trial balance as a set of tabs, each with a grid over one table of the
 * data module FDM. Choosing a tab leads to ShowTab, which opens the table if it is closed and then
 * calls ShowPostedEntries for the pane below the adjusted or the final version. The commands run a
 * modal dialog and afterwards have FDM read again what may have changed. The Tab values, kPages
 * and FDM.Tables() must keep one common order, since a single index is used for all three.
 */
#include "financials/trial_balance/trial_balance_form.h"

#include "core/modules/common_datasets.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "financials/trial_balance/trial_balance_reports.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/settings/vel_properties.h"

#include <QTabWidget>

namespace quenley {
namespace {

// The panes of posted entries below the adjusted and the final version; their folded state is kept with the window.
const QString kAdjustmentsPane = "lgPostedAdjustments";
// BuildLayout gives the two panes these names and ShowPostedEntries looks them up again to learn
// whether a pane is folded.
const QString kReclassificationsPane = "lgPostedReclassifications";
/// The pages in the order of the window's tabs and of its tables. A version that the engagement does not keep has no
/// page on screen, so the place of a page among the tabs says nothing of its version.
const QStringList kPages{"tsInitial",  "tsAdjusted",      "tsFinal",     "tsControl",
                         "tsPrevious", "tsCheckPrevious", "tsCheckFinal"};

const QStringList kAccountColumns{"ACCOUNT_SHIF",       "ACCOUNT_NAME",       "ACCOUNTITEM_SHIF",
                                  "ACCOUNTITEM_NAME",   "ACCOUNTISITEM_SHIF", "ACCOUNTISITEM_NAME",
                                  "ACCOUNTFSITEM_CODE", "ACCOUNTFSITEM_NAME"};

// Makes the stretching name column carry the row count in its footer: a count of 12 reads "Record
// count: 12".
GridColumn RecordCount(const QString& field)
{
    return GridColumn{field}.stretch().footer(
        {.function = Aggregate::Count, .text = [](const Value& count) {
             return TTrialBalanceSixColsForm::tr("Record count: %1").arg(count.toInt());
         }});
}

} // namespace

// The actions are declared before FEngagement and FDM and so are constructed first. Their handlers
// reach both members through this, so none of them may run until the constructor has finished.
TTrialBalanceSixColsForm::TTrialBalanceSixColsForm(IAuditDataMethod& engagement)
    : TVelTemplateFormRibbon({.Caption = tr("Trial Balance"), .Icon = "account", .HelpContext = 204100}),
      acImport(this, "acImport", tr("Import"), "import", Handler{}),
      acImportInitial(this, "acImportInitial", tr("Initial"), "import",
                      {.run = [this] { Import(tbrInitial); }, .enabled = [this] { return Settings().CanChange(); }}),
      acImportControl(this, "acImportControl", tr("Control"), "import",
                      {.run = [this] { Import(tbrControl); },
                       .enabled = [this] { return Settings().CanChange(); },
                       .visible = [this] { return Settings().UsesControl; }}),
      acImportPrevious(this, "acImportPrevious", tr("Previous"), "import",
                       {.run = [this] { Import(tbrPrevious); }, .enabled = [this] { return Settings().CanChange(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit", Handler{}),
      acEditInitial(this, "acEditInitial", tr("Initial"), "edit",
                    {.run = [this] { EditVersion(tbrInitial); }, .enabled = [this] { return Settings().CanChange(); }}),
      acEditControl(this, "acEditControl", tr("Control"), "edit",
                    {.run = [this] { EditVersion(tbrControl); },
                     .enabled = [this] { return Settings().CanChange(); },
                     .visible = [this] { return Settings().UsesControl; }}),
      acEditPrevious(
          this, "acEditPrevious", tr("Previous"), "edit",
          {.run = [this] { EditVersion(tbrPrevious); }, .enabled = [this] { return Settings().CanChange(); }}),
      acEditChartOfAccounts(
          this, "acEditChartOfAccounts", tr("Chart of accounts"), "account",
          {.hint = tr("Edit chart of accounts"),
           .run =
               [this] {
                   // The tables are read again only when the editor reports a save. A user without
                   // the right to edit the lists does not see the command; one who has it sees it
                   // disabled once the engagement is completed.
                   if (EditEngagementList(Settings(), TEngagementReferenceList::AccountChart))
                       FDM.Refresh();
               },
           .enabled = [this] { return !FEngagement.Completed() && CanEditEngagementLists(FEngagement); },
           .visible = [this] { return CanEditEngagementLists(FEngagement); }}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { Print(); }),
      acTBSubStart(this, "acTBSubStart", tr("Groups TB"), "group",
                   {.hint = tr("Trial balance groups"),
                    .run =
                        [this] {
                            // Its import, too, may have cleared the chart of accounts with every version's rows.
                            EditSubBalances(FEngagement, Settings());
                            // Done after every visit, since the groups' window gives no result.
                            // The posted entries are left alone: the command is visible on the
                            // Initial tab only, where ShowPostedEntries would return at once.
                            FDM.Refresh();
                        },
                    .visible = [this] { return CurrentTab() == Initial; }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5",
                 .hint = tr("Refresh data"),
                 .run =
                     [this] {
                         // The tables come first, because ShowPostedEntries takes the account from
                         // the row that is current after the reading.
                         FDM.Refresh();
                         ShowPostedEntries();
                     }}),
      acEditNotes(this, "acEditNotes", tr("Edit notes"), "note",
                  {.run = [this] { EditNotes(); },
                   .enabled =
                       [this] {
                           // The table must be open before its field is read. A null account, as
                           // when no row is in focus, leaves nothing to attach a note to.
                           return CurrentTab() == Initial && Settings().CanChange() && FDM.mtTBStart.isOpen() &&
                                  !FDM.mtTBStart["ACCOUNT_ID"].isNull();
                       }}),
      acAdjustingEntries(this, "acAdjustingEntries", tr("Adjusting entries"), "adjustment",
                         [this] {
                             // The dialog does not tell whether an entry changed, so what follows
                             // runs every time. The change is announced as one of the initial
                             // version, the same call that an edit of that version makes, and the
                             // entries on screen are read after it.
                             ShowAdjustingEntries(FEngagement, Settings());
                             FDM.VersionChanged(tbrInitial);
                             ShowPostedEntries();
                         }),
      FEngagement(engagement),
      FDM(ReadTrialBalanceSettings(engagement)),
      FPapers(engagement)
{
}

TTrialBalanceSixColsForm::~TTrialBalanceSixColsForm() = default;

// Builds the grid that the five version tabs share. The initial version alone gets the notes, the
// difference and variance columns and the notes command in its row menu.
Grid TTrialBalanceSixColsForm::VersionGrid(DataGrid& grid, DataSet& table, bool initial)
{
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_SHIF"}.width(80), RecordCount("ACCOUNT_NAME")};
    for (const char* hidden : {"ACCOUNTITEM_NAME", "ACCOUNTISITEM_NAME"})
        columns.push_back(GridColumn{hidden}.hidden());
    // Each amount column is summed in the footer, which the difference and variance columns below
    // are not.
    for (const QString& amount : kAmountColumns)
        columns.push_back(GridColumn{amount}.width(110).sum());
    if (initial) {
        const QColor info = AppProperties().ColorsProperties.CommonColors.Info;
        columns.push_back(GridColumn{"NOTES"}.hidden());
        for (const char* name : {"DIFF_DT", "DIFF_CT", "VARIANCE_DT", "VARIANCE_CT"})
            columns.push_back(GridColumn{name}.width(100).color(info));
        for (const char* name : {"DIFF", "VARIANCE"})
            columns.push_back(GridColumn{name}.hidden().color(info));
    }
    // The grid is read-only because amounts are changed in the separate edit and import dialogs.
    // The column list is moved into it and must not be used afterwards.
    Grid version = Grid{grid, table}.columns(std::move(columns)).readOnly().searchPanel().filterRow().multiSelect();
    // The notes of the account in focus are edited from its row's menu too.
    if (initial)
        version.contextMenu({acEditNotes});
    return version;
}

// Builds a grid for one of the two checks. The columns follow the order of the amounts list; a
// name that occurs only in the differences list adds no column and has no effect.
Grid TTrialBalanceSixColsForm::CheckGrid(DataGrid& grid, DataSet& table, const QStringList& amounts,
                                         const QStringList& differences)
{
    const QColor info = AppProperties().ColorsProperties.CommonColors.Info;
    const QColor error = AppProperties().ColorsProperties.CommonColors.Error;
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_SHIF"}.width(80), RecordCount("ACCOUNT_NAME")};
    for (const QString& amount : amounts) {
        GridColumn column = GridColumn{amount}.width(100).sum();
        if (differences.contains(amount))
            column.color(info).style([amount, error](const Row& row, CellStyle& style) {
                // A difference that is null or zero keeps its normal background, and one of either
                // sign is marked: 0 stays plain, -0.01 gets the error colour. The name and the
                // colour are captured by value because the style function outlives this loop.
                if (!row[amount].isNull() && row[amount].toDecimal() != Decimal())
                    style.background = error;
            });
        columns.push_back(std::move(column));
    }
    return Grid{grid, table}.columns(std::move(columns)).readOnly().searchPanel().filterRow().multiSelect();
}

// Both entry panes are built here over the same table, mtPostedEntries, so it holds the entries of
// one tab at a time and ShowPostedEntries fills it anew for the tab shown.
Grid TTrialBalanceSixColsForm::EntriesGrid(DataGrid& grid, const QString& groupCaption)
{
    // Entries are grouped by type, then item, then entry number. The innermost heading joins the
    // caption and the number, so entry 15 under "Misstatement" reads "Misstatement 15".
    std::vector<GridColumn> columns{
        GridColumn{"ADJUSTMENT_TYPE"}.grouped(1).hidden(), GridColumn{"ITEM_NAME"}.grouped(2).hidden(),
        GridColumn{"ADJUSTMENT_ID"}.grouped(3).hidden().groupText(
            [groupCaption](const Row& row) { return groupCaption + ' ' + row["ADJUSTMENT_ID"].toString(); }),
        GridColumn{"ACCOUNT_SHIF"}.width(80), GridColumn{"ACCOUNT_NAME"}.width(160)};
    for (const char* amount :
         {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"})
        columns.push_back(GridColumn{amount}.width(90));
    columns.push_back(GridColumn{"TAX_RESULT"}.width(90));
    columns.push_back(GridColumn{"FINANCIAL_RESULT"}.width(90));
    columns.push_back(GridColumn{"ADJUSTMENT_NOTE"}.stretch());
    // The grid is captured by reference, so it has to live as long as the handler. The two grids
    // passed in are members of the window; a local one would not do.
    return Grid{grid, FDM.mtPostedEntries}.columns(std::move(columns)).readOnly().onContextMenu([this, &grid] {
        return FPapers.Show(FDM.mtPostedEntries, &grid);
    });
}

Layout TTrialBalanceSixColsForm::BuildLayout()
{
    // Names the FI columns even when the engagement keeps no control version. That does no harm,
    // since CheckGrid looks up in this list only the columns that it shows.
    QStringList checkPrevious, checkPreviousDifferences{"FX_DIFF_DT", "FX_DIFF_KT", "FI_DIFF_DT", "FI_DIFF_KT"};
    // All debit columns come before the credit ones. With a control version the list has ten
    // columns, PY_KS_DT to FI_DIFF_DT and the same with KT; without one the FI columns drop out
    // and six remain. The choice is made once, when the layout is built.
    for (const char* side : {"DT", "KT"})
        for (const char* column : {"PY_KS_", "FX_NS_", "FX_DIFF_", "FI_NS_", "FI_DIFF_"})
            if (Settings().UsesControl || QString(column).startsWith("PY") || QString(column).startsWith("FX"))
                checkPrevious << column + QString(side);
    // For each amount the two compared values stand next to their difference: an amount A gives
    // FX_A, FI_A and DIFF_A, of which only DIFF_A is coloured.
    QStringList checkFinal, checkFinalDifferences;
    for (const QString& amount : kAmountColumns) {
        checkFinal << "FX_" + amount << "FI_" + amount << "DIFF_" + amount;
        checkFinalDifferences << "DIFF_" + amount;
    }

    // Every page takes its name from kPages by its Tab value, which is how CurrentTab and ShowTab
    // find it again. A new page needs a value in the enum, a name in kPages and a table in
    // FDM.Tables() at the same position.
    Tabs tabs{
        Page{tr("Initial"),
             Splitter{VersionGrid(dgTBStart, FDM.mtTBStart, true).stretch(4),
                      Group{tr("Notes"), Input{"NOTES"}.of(FDM.mtTBStart).memo().readOnly().noCaption().lines(3)}
                          .actions({acEditNotes})
                          .collapsible()
                          .stretch(1)}
                 .vertical()
                 .named("spNotes")}
            .flush()
            .named(kPages[Initial]),
        Page{tr("Adjusted"), Splitter{VersionGrid(dgTBFixed, FDM.mtTBFixed, false).stretch(3),
                                      Group{tr("Posted adjustments"), EntriesGrid(dgAdjustments, tr("Misstatement"))}
                                          .collapsible(true)
                                          .stretch(2)
                                          .named(kAdjustmentsPane)}
                                 .vertical()
                                 .named("spAdjusted")}
            .flush()
            .named(kPages[Adjusted]),
        Page{tr("Final"),
             Splitter{VersionGrid(dgTBFinal, FDM.mtTBFinal, false).stretch(3),
                      Group{tr("Posted reclassifications"), EntriesGrid(dgReclassifications, tr("Reclassification"))}
                          .collapsible(true)
                          .stretch(2)
                          .named(kReclassificationsPane)}
                 .vertical()
                 .named("spFinal")}
            .flush()
            .named(kPages[Final]),
        Page{tr("Control"), VersionGrid(dgTBControl, FDM.mtTBControl, false)}
            .flush()
            .named(kPages[Control])
            .visibleWhen([this] { return Settings().UsesControl; }),
        Page{tr("Previous"), VersionGrid(dgTBPrevious, FDM.mtTBPrevious, false)}.flush().named(kPages[Previous]),
        Page{tr("Check previous"), CheckGrid(dgTBCheckPY, FDM.mtTBCheckPY, checkPrevious, checkPreviousDifferences)}
            .flush()
            .named(kPages[CheckPrevious]),
        Page{tr("Check final"), CheckGrid(dgTBCheckFinal, FDM.mtTBCheckFinal, checkFinal, checkFinalDifferences)}
            .flush()
            .named(kPages[CheckFinal])
            .visibleWhen([this] { return Settings().UsesControl; })};
    // AfterConstruction looks the tab control up under this name.
    return Column{tabs.named("lgVersions")}.flush();
}

void TTrialBalanceSixColsForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcStatements", tr("Statements"), QColor(Qt::darkCyan)});
    // The Import and Edit actions have empty handlers of their own; the work is done by the
    // actions in their submenus.
    const RibbonItem import =
        ribbon::large(RibbonItem(acImport).withSubMenu({&acImportInitial, &acImportControl, &acImportPrevious}));
    const RibbonItem edit =
        ribbon::large(RibbonItem(acEdit).withSubMenu({&acEditInitial, &acEditControl, &acEditPrevious}));
    ribbon.addTab({"rtTrialBalance",
                   tr("Trial Balance"),
                   {{"dxbData",
                     tr("Data"),
                     {import, edit, ribbon::large(acAdjustingEntries), acEditChartOfAccounts, ribbon::large(acPrint),
                      acTBSubStart, acEditNotes, acRefresh}}},
                   "rcStatements"});
}

// Connects the signals that keep the tables and the entries in step with the screen, then loads
// the first tab. Layout items are looked up after the base class has done its part.
void TTrialBalanceSixColsForm::AfterConstruction()
{
    TVelTemplateFormRibbon::AfterConstruction();
    // If the item is not a QTabWidget the pointer is null. CurrentTab then answers Initial, and
    // ShowTab opens the table without switching a page.
    FTabs = dynamic_cast<QTabWidget*>(LayoutControl().item("lgVersions").widget());
    if (FTabs)
        connect(FTabs, &QTabWidget::currentChanged, this, [this] { guard([&] { ShowTab(CurrentTab()); }); });
    // The entries follow the account in focus, so they are read again whenever the current row of
    // either master table changes.
    for (DataSet* master : {&FDM.mtTBFixed, &FDM.mtTBFinal})
        connect(master, &DataSet::currentChanged, this, [this] { guard([&] { ShowPostedEntries(); }); });
    // Unfolding a pane reads its entries and folding it closes them, both through the same method.
    connect(&LayoutControl(), &LayoutView::collapsedChanged, this, [this] { guard([&] { ShowPostedEntries(); }); });
    // No signal can be relied on for the page that is already in front, so its table is opened by
    // a direct call.
    ShowTab(Initial);
}

// Finds the page by comparing frames instead of using the tab's position. Without a control
// version, Previous is the fourth tab that the user sees, yet its Tab value is 4, counted from
// zero, and not 3. A page that is not found counts as Initial.
int TTrialBalanceSixColsForm::CurrentTab() const
{
    if (!FTabs)
        return Initial;
    for (int tab = 0; tab < kPages.size(); ++tab)
        if (LayoutControl().item(kPages[tab]).frame() == FTabs->currentWidget())
            return tab;
    return Initial;
}

void TTrialBalanceSixColsForm::ShowTab(int index)
{
    // Switching the page raises currentChanged, whose handler calls this method again with the
    // page now in front. ShowTab(Final) from Initial therefore returns here, and the second call,
    // where both indexes are 2, opens the table.
    if (FTabs && index >= 0 && index < kPages.size() && CurrentTab() != index)
        return FTabs->setCurrentWidget(LayoutControl().item(kPages[index]).frame());
    const std::vector<DataSet*> tables = FDM.Tables();
    if (index < 0 || index >= std::ssize(tables))
        return;
    // A table that is open is not read again when its tab is chosen; fresh data comes through the
    // refresh and change calls on FDM.
    if (!tables[index]->isOpen()) {
        const WaitCursor busy;
        FDM.Open(*tables[index]);
    }
    ShowPostedEntries();
}

// Fills mtPostedEntries for the account in focus on the Adjusted or the Final tab. On any other
// tab it returns without touching the table, so it may be called after every change.
void TTrialBalanceSixColsForm::ShowPostedEntries()
{
    const int tab = CurrentTab();
    if (tab != Adjusted && tab != Final)
        return;
    // A folded pane reads nothing: it opens with the window folded, and the user unfolds it when he wants the entries.
    if (LayoutControl().item(tab == Adjusted ? kAdjustmentsPane : kReclassificationsPane).isCollapsed())
        return FDM.mtPostedEntries.close();
    DataSet& master = tab == Adjusted ? FDM.mtTBFixed : FDM.mtTBFinal;
    // A closed master table has no current row to read, so an empty account is passed in its
    // place.
    FDM.OpenPostedEntries(tab == Adjusted ? 0 : 1, master.isOpen() ? master["ACCOUNT_ID"] : Value());
}

void TTrialBalanceSixColsForm::Import(TTrialBalanceReport version)
{
    // An import may clear the chart of accounts, and every version's rows with it: all that is shown is read again.
    if (ImportTrialBalance(Settings(), -1, version)) {
        FDM.Refresh();
        ShowPostedEntries();
    }
}

void TTrialBalanceSixColsForm::EditVersion(TTrialBalanceReport version)
{
    // An edit touches one version, so FDM is told which one, where an import needs a full refresh.
    if (EditTrialBalanceVersion(Settings(), -1, version))
        FDM.VersionChanged(version);
}

void TTrialBalanceSixColsForm::EditNotes()
{
    // Repeats the main conditions of the command, so that the fields below are read only from an
    // open table.
    if (CurrentTab() != Initial || !FDM.mtTBStart.isOpen())
        return;
    // Asked before the editor opens, so that the user does not type a note in vain. The call's
    // result is not used, which means that a refusal can stop this method only by an exception.
    FEngagement.CheckEditCompleted();
    // The account is copied before the dialog runs; it is needed again after the note is stored,
    // when the current row may be another one.
    const Value account = FDM.mtTBStart["ACCOUNT_ID"];
    const QString shown = FDM.mtTBStart["NOTES"].toString();
    QString text = shown;
    // A note confirmed as it was shown is not written back: a colleague may have written one since it was read.
    if (!VelServices->GetDialogs().EditText(text, {.Caption = tr("Notes")}) || text == shown)
        return;
    FDM.SetNotes(account, text);
    // Brings the focus back to the account whose note was edited.
    FDM.mtTBStart.locate("ACCOUNT_ID", account);
}

void TTrialBalanceSixColsForm::Print()
{
    const WaitCursor busy;
    // Building the report opens all the tables, including those of tabs not visited yet, hence the
    // wait cursor. The report is a temporary that lives until ShowReports returns.
    TrialBalanceReport(FEngagement, FDM)->ShowReports();
}

// Combines the settings read when the window was made with the engagement's present state.
// Commands should ask here and not use FDM.Settings() directly, or they would work from the state
// at opening.
TTrialBalanceSettings TTrialBalanceSixColsForm::Settings() const
{
    return SettingsNow(FDM.Settings(), FEngagement);
}

} // namespace quenley
