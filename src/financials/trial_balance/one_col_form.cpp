/*
 * Shows one signed balance per account and version in a ribbon window, with the notes and posted
 * entries of the account in focus on tabs below. The grids and the notes are read-only; changes
 * are made in dialogs opened by the actions. After a dialog, Refresh has FDM read the rows and
 * entries anew, and the action for the notes also returns to the account it started from. Between
 * refreshes, a move to another row reads just that account's entries.
 */
#include "financials/trial_balance/one_col_form.h"

#include "core/modules/common_datasets.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "financials/trial_balance/trial_balance_reports.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

// FDM comes first because the data set references and FSettings are taken from it. The actions are
// built before FEngagement and FSettings are set; their handlers reach both through this, so they
// may run once construction is over and not earlier.
TTrialBalanceOneColForm::TTrialBalanceOneColForm(IAuditDataMethod& engagement)
    : TVelTemplateFormRibbon({.Caption = tr("Trial Balance"), .Icon = "account", .HelpContext = 204100}),
      FDM(ReadTrialBalanceSettings(engagement)),
      acImport(this, "acImport", tr("Import"), "import", Handler{}),
      acImportInitial(this, "acImportInitial", tr("Initial"), "import",
                      {.run = [this] { Changed(ImportTrialBalance(Settings(), -1, tbrInitial)); },
                       .enabled = [this] { return Settings().CanChange(); }}),
      acImportControl(this, "acImportControl", tr("Control"), "import",
                      {.run = [this] { Changed(ImportTrialBalance(Settings(), -1, tbrControl)); },
                       .enabled = [this] { return Settings().CanChange(); },
                       .visible = [this] { return Settings().UsesControl; }}),
      acImportPrevious(this, "acImportPrevious", tr("Previous"), "import",
                       {.run = [this] { Changed(ImportTrialBalance(Settings(), -1, tbrPrevious)); },
                        .enabled = [this] { return Settings().CanChange(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit", Handler{}),
      acEditInitial(this, "acEditInitial", tr("Initial"), "edit",
                    {.run = [this] { Changed(EditTrialBalanceVersion(Settings(), -1, tbrInitial)); },
                     .enabled = [this] { return Settings().CanChange(); }}),
      acEditControl(this, "acEditControl", tr("Control"), "edit",
                    {.run = [this] { Changed(EditTrialBalanceVersion(Settings(), -1, tbrControl)); },
                     .enabled = [this] { return Settings().CanChange(); },
                     .visible = [this] { return Settings().UsesControl; }}),
      acEditPrevious(this, "acEditPrevious", tr("Previous"), "edit",
                     {.run = [this] { Changed(EditTrialBalanceVersion(Settings(), -1, tbrPrevious)); },
                      .enabled = [this] { return Settings().CanChange(); }}),
      acEditChartOfAccounts(
          this, "acEditChartOfAccounts", tr("Chart of accounts"), "account",
          {.hint = tr("Edit chart of accounts"),
           .run = [this] { Changed(EditEngagementList(Settings(), TEngagementReferenceList::AccountChart)); },
           .enabled = [this] { return !FEngagement.Completed() && CanEditEngagementLists(FEngagement); },
           .visible = [this] { return CanEditEngagementLists(FEngagement); }}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { TrialBalanceReport(FEngagement, FDM)->ShowReports(); }),
      acTBSubStart(this, "acTBSubStart", tr("Groups TB"), "group",
                   {.hint = tr("Trial balance groups"),
                    .run =
                        [this] {
                            // This dialog's outcome is not looked at, so the rows are read again
                            // even if nothing was changed in it.
                            EditSubBalances(FEngagement, Settings());
                            Refresh();
                        }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Refresh data"), .run = [this] { Refresh(); }}),
      acEditNotes(
          this, "acEditNotes", tr("Edit notes"), "note",
          {.run =
               [this] {
                   // The account is taken before the dialog opens, because after Refresh the
                   // current row may be another one. The action is enabled just for a row that has
                   // an account, so the value is not null here.
                   const Value account = mtTB["ACCOUNT_ID"];
                   if (!EditAccountNotes(Settings(), account, -1, mtTB["INITIAL_NOTES"].toString()))
                       return;
                   // Refresh opens the rows anew and loses the place, so locate has to come after
                   // it. An account that no longer passes the HAS_VALUE filter is not among the
                   // rows to be found.
                   Refresh();
                   mtTB.locate("ACCOUNT_ID", account);
               },
           .enabled = [this] { return Settings().CanChange() && mtTB.isOpen() && !mtTB["ACCOUNT_ID"].isNull(); }}),
      acAdjustingEntries(this, "acAdjustingEntries", tr("Adjusting entries"), "adjustment",
                         [this] {
                             // As with the groups, the rows are read again whatever was done in
                             // the window, since posted entries change the adjusted and final
                             // balances.
                             ShowAdjustingEntries(FEngagement, Settings());
                             Refresh();
                         }),
      FEngagement(engagement),
      FSettings(FDM.Settings()),
      FPapers(engagement)
{
}

Layout TTrialBalanceOneColForm::BuildLayout()
{
    // Copied into the style callback, so the colour stays the one that was set when the layout was
    // built.
    const QColor controlDiffers = AppProperties().ColorsProperties.CommonColors.Error;
    // The sort order, code first and name second, repeats the order of the query, so the grid does
    // not rearrange the rows as they arrive.
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_CODE"}.width(80).sorted(Qt::AscendingOrder, 1),
                                    GridColumn{"ACCOUNT_NAME"}.width(220).count().sorted(Qt::AscendingOrder, 2)};
    for (const char* hidden : {"ACCOUNTFSITEM_CODE", "ACCOUNTFSITEM_NAME", "ACCOUNTITEM_CODE", "ACCOUNTITEM_NAME",
                               "ACCOUNTISITEM_CODE", "ACCOUNTISITEM_NAME"})
        columns.push_back(GridColumn{hidden}.hidden());
    // Balances are signed, debit minus credit, so their totals serve as a check: accounts of 500
    // and -500 add up to 0, and a trial balance that balances shows 0 in the footer.
    for (const char* amount : {"PREVIOUS_VALUE", "INITIAL_VALUE", "ADJUSTMENTS_DR", "ADJUSTMENTS_CR"})
        columns.push_back(GridColumn{amount}.width(100).sum());
    columns.push_back(GridColumn{"ADJUSTMENTS_COUNT"}.width(60).sum());
    columns.push_back(GridColumn{"ADJUSTED_VALUE"}.width(100).sum());
    // These are hidden but still summed, so their totals are defined along with the columns.
    for (const char* hidden : {"RECLASSIFICATIONS_DR", "RECLASSIFICATIONS_CR", "RECLASSIFICATIONS_COUNT"})
        columns.push_back(GridColumn{hidden}.hidden().sum());
    for (const char* amount : {"RECLASSIFICATIONS_VALUE", "FINAL_VALUE"})
        columns.push_back(GridColumn{amount}.width(100).sum());
    // Whether a control version is used is asked once here, while the layout is built, and the
    // column keeps that answer.
    columns.push_back(GridColumn{"CONTROL_VALUE"}
                          .width(100)
                          .sum()
                          .internal(!Settings().UsesControl)
                          .style([controlDiffers](const Row& row, CellStyle& style) {
                              // A missing control balance counts as 0. A final balance of 100 is
                              // therefore coloured against a control of 90, with a difference of
                              // 10, and also against no control at all, with a difference of 100.
                              if (TTrialBalanceOneColDM::Amount(row, "DIFF_CONTROL") != Decimal())
                                  style.background = controlDiffers;
                          }));
    // These columns have no totals. Percentages of different previous balances cannot be added: 10
    // % of 1000 and 50 % of 10 do not make 60 % of anything.
    for (const char* amount : {"DIFF_IP", "DIFF_FP", "VARIANCE_IP", "VARIANCE_FP"})
        columns.push_back(GridColumn{amount}.width(100));
    // The notes stay out of the grid's view because the Notes page shows them for the current row,
    // from the same data set.
    columns.push_back(GridColumn{"INITIAL_NOTES"}.hidden());

    // The upper grid and the memo share mtTB, so the memo follows the focus by itself. The entries
    // are a separate set and need ShowEntries for that.
    return Column{
        Splitter{
            Grid{dgTB, mtTB}
                .columns(std::move(columns))
                .readOnly()
                .groupPanel()
                .groupFooters()
                .searchPanel()
                .filterRow()
                .stretch(4),
            Tabs{Page{tr("Notes"), Input{"INITIAL_NOTES"}.of(mtTB).memo().readOnly().noCaption(), ToolBar{acEditNotes}}
                     .flush(),
                 Page{tr("Posted adjustments"),
                      Grid{dgAdjErrors, mtAdjErrors}
                          .columns({GridColumn{"ADJUSTMENT_TYPE"}.grouped(1).hidden(),
                                    GridColumn{"ITEM_NAME"}.grouped(2).hidden(),
                                    GridColumn{"ADJUSTMENT_ID"}.grouped(3).hidden().groupText([](const Row& row) {
                                        // The number is hidden as a column, so the group line is
                                        // where it can be seen: entry 15 is headed by the word for
                                        // an adjustment followed by 15. The groups nest by type,
                                        // then working paper, then adjustment.
                                        return tr("Adjustment") + ' ' + row["ADJUSTMENT_ID"].toString();
                                    }),
                                    GridColumn{"ACCOUNT_SHIF"}.width(80), GridColumn{"ADJUSTMENT_DR"}.width(90),
                                    GridColumn{"ADJUSTMENT_CR"}.width(90), GridColumn{"FINANCIAL_RESULT"}.width(90),
                                    GridColumn{"TAX_RESULT"}.width(90), GridColumn{"ADJUSTMENT_NOTE"}.stretch()})
                          .readOnly()
                          .onContextMenu([this] { return FPapers.Show(mtAdjErrors, &dgAdjErrors); })}
                     .flush()}
                .named("lgDetails")}
            .vertical()
            .named("spDetails")}
        .flush();
}

void TTrialBalanceOneColForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcStatements", tr("Statements"), QColor(Qt::darkCyan)});
    // The closing string must equal the name of the context added above, which the tab belongs to.
    // The Import and Edit buttons have empty handlers of their own and serve to open their
    // submenus.
    ribbon.addTab(
        {"rtTrialBalance",
         tr("Trial Balance"),
         {{"dxbData",
           tr("Data"),
           {ribbon::large(RibbonItem(acImport).withSubMenu({&acImportInitial, &acImportControl, &acImportPrevious})),
            ribbon::large(RibbonItem(acEdit).withSubMenu({&acEditInitial, &acEditControl, &acEditPrevious})),
            ribbon::large(acAdjustingEntries), acEditChartOfAccounts, ribbon::large(acPrint), acTBSubStart, acEditNotes,
            acRefresh}}},
         "rcStatements"});
}

void TTrialBalanceOneColForm::AfterConstruction()
{
    TVelTemplateFormRibbon::AfterConstruction();
    // Connected before the first Refresh, so a row change raised while the rows open is already
    // handled.
    connect(&mtTB, &DataSet::currentChanged, this, [this] { guard([this] { ShowEntries(); }); });
    Refresh();
}

// FDM.Refresh opens the entries as its last step, so nothing needs to call ShowEntries here.
void TTrialBalanceOneColForm::Refresh()
{
    const WaitCursor wait;
    FDM.Refresh();
}

// Reads the entries on each change of row, whichever of the two tabs is in front, so they are
// current when the user turns to them.
void TTrialBalanceOneColForm::ShowEntries()
{
    FDM.OpenEntries();
}

// Takes the result of the import, edit and chart dialogs. False means nothing was stored, and the
// rows, the focus and the open transaction are left as they are.
void TTrialBalanceOneColForm::Changed(bool stored)
{
    if (stored)
        Refresh();
}

// Works from the settings read at construction and the engagement as it is at the call, so the
// actions' enabled and visible handlers get a current answer each time they ask.
TTrialBalanceSettings TTrialBalanceOneColForm::Settings() const
{
    return SettingsNow(FSettings, FEngagement);
}

} // namespace quenley
