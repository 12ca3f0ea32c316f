/*
 * Shows the main trial balance by statement item, with the posted entries of the line in focus in
 * a pane below. Both grids are read-only: data changes in the import, edit and chart dialogs, and
 * when one reports that something was stored, Refresh reads the lines again. Refresh goes from FDM
 * to the deepest level, then to the fonts built for that level, and ends in ShowEntries. Moving
 * the focus or folding the pane reaches ShowEntries alone, so the lines are not read again for it.
 */
#include "financials/trial_balance/mapped_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "financials/trial_balance/trial_balance_reports.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

// A column name is a kind and a part joined by an underscore: "INITIAL" and "OB_DR" give
// INITIAL_OB_DR. The order of both tables is the order of the columns in the grid, so moving an
// entry moves columns.
const char* const kKinds[] = {"INITIAL", "ADJUSTMENTS", "ADJUSTED", "RECLASSIFICATIONS",
                              "FINAL",   "CONTROL",     "PREVIOUS"};
const char* const kParts[] = {"OB_DR", "OB_CR", "TO_DR", "TO_CR", "CB_DR", "CB_CR"};
// The pane of the posted entries below the lines; its folded state is kept with the window.
const QString kEntriesPane = "lgPostedAdjustments";

} // namespace

// FDM is declared before the actions and the other private members, so it is complete when
// FSettings copies its settings. The action handlers capture this and use FEngagement and
// FSettings, which are set after the actions, so no handler may run before construction ends. The
// kind reaches the data module as a cast, so the enumerators on both sides must keep matching
// values.
TTrialBalanceMappedForm::TTrialBalanceMappedForm(IAuditDataMethod& engagement, TKind kind)
    : TVelTemplateFormRibbon({.Caption = kind == NoteLines ? tr("Mapped trial balance") : tr("FS lines"),
                              .Icon = kind == NoteLines ? "link" : "list-numbered",
                              .HelpContext = kind == NoteLines ? 204120 : 204130}),
      FDM(ReadTrialBalanceSettings(engagement), TTrialBalanceLinesDM::TKind(kind)),
      acImport(this, "acImport", tr("Import"), "import", Handler{}),
      acImportInitial(this, "acImportInitial", tr("Initial"), "import",
                      {.run = [this] { Changed(tbrInitial, ImportTrialBalance(Settings(), -1, tbrInitial)); },
                       .enabled = [this] { return Settings().CanChange(); }}),
      acImportControl(this, "acImportControl", tr("Control"), "import",
                      {.run = [this] { Changed(tbrControl, ImportTrialBalance(Settings(), -1, tbrControl)); },
                       .enabled = [this] { return Settings().CanChange(); },
                       .visible = [this] { return Settings().UsesControl; }}),
      acImportPrevious(this, "acImportPrevious", tr("Previous"), "import",
                       {.run = [this] { Changed(tbrPrevious, ImportTrialBalance(Settings(), -1, tbrPrevious)); },
                        .enabled = [this] { return Settings().CanChange(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit", Handler{}),
      acEditInitial(this, "acEditInitial", tr("Initial"), "edit",
                    {.run = [this] { Changed(tbrInitial, EditTrialBalanceVersion(Settings(), -1, tbrInitial)); },
                     .enabled = [this] { return Settings().CanChange(); }}),
      acEditControl(this, "acEditControl", tr("Control"), "edit",
                    {.run = [this] { Changed(tbrControl, EditTrialBalanceVersion(Settings(), -1, tbrControl)); },
                     .enabled = [this] { return Settings().CanChange(); },
                     .visible = [this] { return Settings().UsesControl; }}),
      acEditPrevious(this, "acEditPrevious", tr("Previous"), "edit",
                     {.run = [this] { Changed(tbrPrevious, EditTrialBalanceVersion(Settings(), -1, tbrPrevious)); },
                      .enabled = [this] { return Settings().CanChange(); }}),
      acEditChartOfAccounts(
          this, "acEditChartOfAccounts", tr("Chart of accounts"), "account",
          {.hint = tr("Edit chart of accounts"),
           .run =
               [this] {
                   // The chart belongs to no single version, so this calls Refresh itself instead
                   // of going through Changed, under the same condition that something was stored.
                   if (EditEngagementList(Settings(), TEngagementReferenceList::AccountChart))
                       Refresh();
               },
           // A completed engagement's chart stays as it is, as in the trial balance's window.
           .enabled = [this] { return !FEngagement.Completed() && CanEditEngagementLists(FEngagement); },
           .visible = [this] { return CanEditEngagementLists(FEngagement); }}),
      acTreeView(this, "acTreeView", tr("View as tree"), "tree",
                 {.run = [this] { Refresh(); }, .toggle = true, .on = true}),
      acChangeFonts(this, "acChangeFonts", tr("Use different fonts"), "font",
                    {.run = [this] { dgLines.refilter(); }, .toggle = true, .on = true}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { TrialBalanceReport(FEngagement, FDM)->ShowReports(); }),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Refresh data"), .run = [this] { Refresh(); }}),
      acClose(this, "acClose", tr("Close"), "close", [this] { close(); }),
      FEngagement(engagement),
      FKind(kind),
      FSettings(FDM.Settings()),
      FPapers(engagement)
{
    // Kept with the window's settings, which are restored before the lines are first read.
    StoreChecked(acTreeView);
    StoreChecked(acChangeFonts);
}

// Gives the names of the amount columns in grid order. The result depends on two settings: one
// balance per version or six amounts per version, and whether a control version is used.
QStringList TTrialBalanceMappedForm::ValueColumns() const
{
    // CONTROL_VALUE is in this list even without a control version; BuildLayout then marks it
    // internal. The list below leaves the control columns out altogether.
    if (Settings().OneColumn)
        return {"PREVIOUS_VALUE", "INITIAL_VALUE",           "ADJUSTMENTS_DR", "ADJUSTMENTS_CR", "ADJUSTMENTS_COUNT",
                "ADJUSTED_VALUE", "RECLASSIFICATIONS_VALUE", "FINAL_VALUE",    "CONTROL_VALUE"};
    QStringList columns;
    // Seven kinds of six parts give 42 columns, or 36 without CONTROL; the two counts added at the
    // end make 44 or 38.
    for (const char* kind : kKinds) {
        if (QString(kind) == "CONTROL" && !Settings().UsesControl)
            continue;
        for (const char* part : kParts)
            columns << QString(kind) + '_' + part;
    }
    return columns << "ADJUSTMENTS_COUNT"
                   << "RECLASSIFICATIONS_COUNT";
}

Layout TTrialBalanceMappedForm::BuildLayout()
{
    // The colour is copied into the style callback, so cells keep the one that was set when the
    // layout was built.
    const QColor warning = AppProperties().ColorsProperties.CommonColors.Warning;
    std::vector<GridColumn> columns{GridColumn{"ITEM_NAME"}.width(260), GridColumn{"ITEM_CODE"}.width(80),
                                    GridColumn{"ITEM_NO"}.hidden()};
    // Settings are asked here while the layout is built, so the set of columns is fixed from then
    // on, unlike the actions, which ask again through their handlers.
    for (const QString& column : ValueColumns())
        columns.push_back(GridColumn{column}
                              .width(100)
                              .align(Qt::AlignRight)
                              .internal(column == "CONTROL_VALUE" && !Settings().UsesControl));
    // The one-column list has a single reclassification value, so its debit, credit and count are
    // added hidden. The six-part list already holds RECLASSIFICATIONS_COUNT, and adding these
    // there would define that column twice.
    if (Settings().OneColumn)
        for (const char* hidden : {"RECLASSIFICATIONS_DR", "RECLASSIFICATIONS_CR", "RECLASSIFICATIONS_COUNT"})
            columns.push_back(GridColumn{hidden}.hidden());
    return Column{
        Splitter{Grid{dgLines, mtLines}
                     .columns(std::move(columns))
                     .readOnly()
                     .expanded()
                     .unsortable()
                     .searchPanel()
                     .style([this, warning](const GridCell& cell, CellStyle& style) {
                         const bool item = cell.row["IsItem"].toBool();
                         const int level = cell.row["ITEM_LEVEL"].toInt();
                         // The FS lines leave their deepest level in the grid's font.
                         if (item && acChangeFonts.isChecked() && (FKind == NoteLines || level < FMaxLevel)) {
                             // FFonts and FMaxLevel are read when a cell is styled and so follow
                             // the last Refresh. With a deepest level of 3, FS lines get here for
                             // levels 1 and 2, and the mapped trial balance for 3 as well. The
                             // italic is set after Apply, so it holds whatever Apply does to the
                             // style.
                             FFonts.Apply(level, style);
                             style.italic = cell.row["IS_SUBTOTAL"].toBool();
                         }
                         // The alignment of a subtotal's name does not depend on acChangeFonts, so
                         // totals still stand apart when the fonts are switched off.
                         if (cell.row["IS_SUBTOTAL"].toBool() && cell.column.name() == "ITEM_NAME")
                             style.alignment = Qt::AlignRight | Qt::AlignVCenter;
                         // The name cell is spared, so a warned line is coloured across its other
                         // cells while its name stays on the normal background.
                         if (Settings().UsesControl && cell.row["Warning"].toBool() &&
                             cell.column.name() != "ITEM_NAME")
                             style.background = warning;
                     }),
                 Group{tr("Posted adjustments"),
                       Grid{dgAdjErrors, mtAdjErrors}
                           .columns({GridColumn{"ADJUSTMENT_TYPE"}.grouped(1).hidden(),
                                     GridColumn{"ITEM_NAME"}.grouped(2).hidden(),
                                     GridColumn{"ADJUSTMENT_ID"}.grouped(3).hidden().groupText([](const Row& row) {
                                         return tr("Adjustment") + ' ' + row["ADJUSTMENT_ID"].toString();
                                     }),
                                     GridColumn{"ACCOUNT_SHIF"}.width(80), GridColumn{"ACCOUNT_NAME"}.width(160),
                                     GridColumn{"ENTRY_CB_DR"}.width(90), GridColumn{"ENTRY_CB_CR"}.width(90),
                                     GridColumn{"FINANCIAL_RESULT"}.width(90), GridColumn{"TAX_RESULT"}.width(90),
                                     GridColumn{"ADJUSTMENT_NOTE"}.stretch()})
                           .readOnly()
                           .onContextMenu([this] { return FPapers.Show(mtAdjErrors, &dgAdjErrors); })}
                     .collapsible(true)
                     .named(kEntriesPane)}
            .vertical()
            .named("spLines")}
        .flush();
}

void TTrialBalanceMappedForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcStatements", tr("Statements"), QColor(Qt::darkCyan)});
    // The last string must match the context added above, since it ties the tab to it. The title
    // comes from the window, so the two kinds of this form get different tab captions. The
    // submenus hold pointers to actions that are members of the form.
    ribbon.addTab(
        {"rtMapped",
         windowTitle(),
         {{"dxbData",
           tr("Data"),
           {ribbon::large(RibbonItem(acImport).withSubMenu({&acImportInitial, &acImportControl, &acImportPrevious})),
            ribbon::large(RibbonItem(acEdit).withSubMenu({&acEditInitial, &acEditControl, &acEditPrevious})),
            acEditChartOfAccounts, ribbon::large(acPrint), acTreeView, acChangeFonts, acRefresh,
            ribbon::large(acClose)}}},
         "rcStatements"});
}

void TTrialBalanceMappedForm::AfterConstruction()
{
    TVelTemplateFormRibbon::AfterConstruction();
    // Both signals are connected before the first Refresh, so a change of the current line raised
    // while the lines open already finds its handler.
    connect(&mtLines, &DataSet::currentChanged, this, [this] { guard([this] { ShowEntries(); }); });
    connect(&LayoutControl(), &LayoutView::collapsedChanged, this, [this] { guard([this] { ShowEntries(); }); });
    Refresh();
}

void TTrialBalanceMappedForm::Refresh()
{
    const WaitCursor wait;
    // The order matters: MaxLevel describes the lines just read, and the fonts are made for that
    // many levels. Taken earlier, it would give the style callback the depth of the previous
    // lines, for example after a switch between tree and list.
    FDM.Refresh(acTreeView.isChecked());
    FMaxLevel = FDM.MaxLevel();
    FFonts = TLevelFonts::Bold(FMaxLevel, dgLines.font());
    // Called outright instead of relying on currentChanged, so the pane matches the new lines
    // whether or not the signal was raised.
    ShowEntries();
}

// Runs on a change of line, on folding or unfolding, and at the end of Refresh. Because unfolding
// comes through here too, entries skipped while the pane was folded are read for the current line
// as soon as it opens.
void TTrialBalanceMappedForm::ShowEntries()
{
    // A folded pane reads nothing.
    if (LayoutControl().item(kEntriesPane).isCollapsed())
        mtAdjErrors.close();
    else
        FDM.OpenEntries();
}

// The version is ignored: whichever one was stored, all lines are read again. When nothing was
// stored, the rows and the focus stay as they are.
void TTrialBalanceMappedForm::Changed(TTrialBalanceReport, bool stored)
{
    if (stored)
        Refresh();
}

// FSettings holds what was read when the window was built; SettingsNow combines it with the
// engagement at each call. Handlers should ask here and not use FSettings directly.
TTrialBalanceSettings TTrialBalanceMappedForm::Settings() const
{
    return SettingsNow(FSettings, FEngagement);
}

} // namespace quenley
