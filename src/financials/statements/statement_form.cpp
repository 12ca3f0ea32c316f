/*
 * Shows the two versions of one statement in read-only grids on two tabs and offers its commands
 * on a ribbon. The grids are bound to the data sets of the statement's data module, so new figures
 * are shown by refreshing that module. Figures are changed in the statement's editors, which the
 * form opens for the version on the current tab and after which it reads both versions again. The
 * statement's kind decides the captions, column widths, sorting and the name that the window's
 * settings are kept under.
 */
#include "financials/statements/statement_form.h"

#include "core/modules/method_library.h"
#include "financials/statements/statement.h"
#include "financials/trial_balance/trial_balance_dialogs.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/ribbon/ribbon.h"

#include <QTabWidget>

namespace quenley {

namespace {

// The columns of either grid; `narrow` gives the last five a width of 64 instead of 90. The code
// and the name must stay in the first two places, because BuildLayout sorts the final version by
// position.
std::vector<GridColumn> Columns(bool narrow)
{
    const int value = narrow ? 64 : 90;
    return {GridColumn{"ITEM_SHIF"}.width(106),
            GridColumn{"ITEM_NAME"}.width(353),
            GridColumn{"CURRENT_VALUE"}.width(90).negativeRed(),
            GridColumn{"CURRENT_VARIANCE_V"}.width(90).negativeRed(),
            GridColumn{"CURRENT_VARIANCE_P"}.width(value).negativeRed(),
            GridColumn{"PREVIOUS_VALUE"}.width(value).negativeRed(),
            GridColumn{"PREVOIUS_VARIANCE_V"}.width(value).negativeRed(),
            GridColumn{"PREVIOUS_VARIANCE_P"}.width(value).negativeRed(),
            GridColumn{"PREPREVIOUS_VALUE"}.width(value).negativeRed()};
}

} // namespace

TAuditReportDataStatementForm::TAuditReportDataStatementForm(TAuditReportDataStatement& statement)
    : TVelTemplateFormRibbon(
          {.Caption = statement.Kind().Caption(), .Icon = "report", .HelpContext = statement.Kind().HelpWindow}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { FStatement.ShowReport(); }),
      acEditData(this, "acEditData", tr("Edit data"), "edit",
                 {.run =
                      [this] {
                          // EditData does not report whether anything was saved, so both versions
                          // are read again after a cancel too.
                          FStatement.EditData(TRDType(ActiveVersion()));
                          Refresh();
                      },
                  // Both versions change under the server's rule for the trial balance: an open engagement and full
                  // access at its root. Below it an editor would take figures and calculations only to refuse them.
                  .enabled =
                      [this] {
                          IAuditDataMethod& engagement = FStatement.Method();
                          return !engagement.Completed() && engagement.RootStep().AccessPermissions() >= aalFull;
                      }}),
      acEditNomenclature(
          this, "acEditNomenclature", tr("Edit items"), "list-numbered",
          {.run =
               [this] {
                   // Variant 0 is the statement of financial position; its lines and those of the
                   // income statement are separate reference lists.
                   const auto list = FStatement.Kind().Variant == 0 ? TEngagementReferenceList::StatementFPLines
                                                                    : TEngagementReferenceList::IncomeStatementLines;
                   if (AuditApp->Get<IMethodLibrary>().EditAuditReferenceList(FStatement.Method().AuditID(), list))
                       Refresh();
               },
           // A completed engagement's lines stay as they are, as its data does.
           .enabled =
               [this] { return !FStatement.Method().Completed() && CanEditEngagementLists(FStatement.Method()); },
           .visible = [] { return HasModule<IMethodLibrary>(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Refresh data"), .run = [this] { Refresh(); }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { close(); }, .visible = [] { return false; }}),
      FStatement(statement)
{
}

TAuditReportDataStatementForm::~TAuditReportDataStatementForm()
{
    // The grids are members and still refer to the data module's sets while this body runs, so the
    // sets must outlive this call.
    FStatement.WindowClosed();
}

Layout TAuditReportDataStatementForm::BuildLayout()
{
    // DM() loads the module if need be, so the sets exist before the grids are bound to them.
    TAuditReportDataStatementDM& dm = FStatement.DM();
    // FinalFirst is true for the statement of financial position alone and serves here as the test
    // for it.
    const bool narrow = FStatement.Kind().FinalFirst;
    std::vector<GridColumn> finalColumns = Columns(narrow);
    if (narrow) {
        // Code first, then name, instead of the order that the query returns. The initial version
        // keeps the query's order.
        finalColumns[0].sorted(Qt::AscendingOrder, 1);
        finalColumns[1].sorted(Qt::AscendingOrder, 2);
    }
    return Column{
        Tabs{Page{tr("Initial"),
                  Grid{dgInitial, dm.mtInitial}.columns(Columns(narrow)).readOnly().filterRow().navigator()}
                 .flush(),
             Page{tr("Final"),
                  Grid{dgFinal, dm.mtFinal}.columns(std::move(finalColumns)).readOnly().filterRow().navigator()}
                 .flush()}
            .named("lgVersions")}
        .flush();
}

void TAuditReportDataStatementForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcStatements", tr("Statements"), QColor(Qt::blue)});
    ribbon.addTab({"rtStatement",
                   FStatement.Kind().FinalFirst ? tr("Statement of financial position") : tr("Income Statement"),
                   {{"dxbData",
                     tr("Data"),
                     // Printing, editing and refreshing stand apart.
                     {ribbon::large(acPrint), ribbon::separator(), ribbon::large(acEditData), acEditNomenclature,
                      ribbon::separator(), acRefresh, acClose}}},
                   "rcStatements"});
}

// One class shows both statements: under one name the income statement's window took the layout that the statement
// of financial position's left, and with it the sort of its final version by code and name.
QString TAuditReportDataStatementForm::GetStorageName() const
{
    return FStatement.Kind().FinalFirst ? "TAuditReportDataStatementFPForm" : "TAuditReportDataIncomeStatementForm";
}

QString TAuditReportDataStatementForm::StoragePath() const
{
    return GetStorageName() + TVelTemplateFormRibbon::StoragePath().mid(ClassName().size());
}

int TAuditReportDataStatementForm::ActiveVersion() const
{
    // Index 1 is the final version because BuildLayout lists that page second. If the widget is
    // not a QTabWidget, the initial version is assumed.
    const auto* tabs = dynamic_cast<QTabWidget*>(LayoutControl().item("lgVersions").widget());
    return tabs && tabs->currentIndex() == 1 ? int(TRDType::rdtFinal) : int(TRDType::rdtInitial);
}

void TAuditReportDataStatementForm::Refresh()
{
    // The same data sets are closed and opened again, so the grids stay bound to them.
    const WaitCursor wait;
    FStatement.DM().Refresh();
}

} // namespace quenley
