/*
 * Shows the indicators of both sets in two read-only grids, one above the other, with the
 * description and alert message of the current row below each. The window shares the data module
 * with its item and fills it only after it is on screen. On closing it makes the item drop its
 * reference, while its own keeps the tables alive until the window is destroyed.
 */
#include "financials/indicators/indicators_form.h"

#include "platform/widgets/theme/theme.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

// The actions are constructed before FItem and FData, as the class declares them first. That is
// harmless because their handlers use FItem only when triggered.
TAuditDataGlobalParametersFinancialIndicatorsForm::TAuditDataGlobalParametersFinancialIndicatorsForm(
    TAuditDataGlobalParamFinancialIndicators& item)
    : TTemplateSDIForm(
          {.Caption = tr("Financial indicators"), .Icon = "chart-line", .HelpContext = 201202, .Size = {150, 40}}),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { FItem.Print(); }),
      acCloseIndicators(this, "acCloseIndicators", tr("Close"), "close", [this] { Close(mrOk); }),
      FItem(item),
      FData(item.SharedDM())
{
    FreeOnClose = true;
}

void TAuditDataGlobalParametersFinancialIndicatorsForm::LoadAfterShow()
{
    // Computing both sets runs every indicator's program for six periods: the window stands first.
    const DataGrid::Loading initial(dgInitialIndicators), final(dgFinalIndicators);
    // Sets that are already open are skipped, so figures loaded earlier through the item appear
    // without a new computation.
    FData->OpenDataSets();
}

// This covers a window destroyed without DoClose. After a normal close the item no longer points
// here, so the test fails and the module of a newer window is left alone.
TAuditDataGlobalParametersFinancialIndicatorsForm::~TAuditDataGlobalParametersFinancialIndicatorsForm()
{
    if (FItem.Form() == this)
        FItem.ReleaseReportForm();
}

void TAuditDataGlobalParametersFinancialIndicatorsForm::DoClose(TCloseAction& action)
{
    TTemplateSDIForm::DoClose(action);
    // The figures go with the window, so that the next one computes afresh.
    if (FItem.Form() == this)
        FItem.ReleaseReportForm();
}

Layout TAuditDataGlobalParametersFinancialIndicatorsForm::SetLayout(const QString& title, DataGrid& grid,
                                                                    DataSet& indicators)
{
    // The test reads the cell's row, not its column, so every cell of an alerting row is coloured.
    const auto alert = [](const GridCell& cell, CellStyle& style) {
        if (cell.row["ALERT"].toBool())
            style.background = themedBackground(AppProperties().ColorsProperties.CommonColors.Error);
    };
    return Group{title,
                 Grid{grid, indicators}
                     .columns({GridColumn{"FORMULA_CODE"}.width(60), GridColumn{"FORMULA_NAME"}.stretch(),
                               GridColumn{"FORMULA_DESCRIPTION"}.hidden(), GridColumn{"CURRENT_RESULT"}.width(90),
                               GridColumn{"PREVIOUS_RESULT"}.width(90), GridColumn{"PREPREVIOUS_RESULT"}.width(90),
                               GridColumn{"CurrentDiffValue"}.width(80), GridColumn{"CurrentDiffPercent"}.width(80),
                               GridColumn{"PreviousDiffValue"}.width(80), GridColumn{"PreviousDiffPercent"}.width(80),
                               GridColumn{"ALERT_VALUE"}.width(80)})
                     .readOnly()
                     .style(alert)
                     .caption(tr("Indicators")),
                 Across{Input{indicators, "FORMULA_DESCRIPTION"}.memo().readOnly().lines(2),
                        Input{indicators, "ALERT_MESSAGE"}.memo().readOnly().lines(2).visibleWhen(
                            [&indicators] { return indicators.isOpen() && indicators["ALERT"].toBool(); })}};
}

Layout TAuditDataGlobalParametersFinancialIndicatorsForm::BuildLayout()
{
    TAuditDataGlobalParametersFinancialIndicatorsDM& dm = *FData;
    return Column{ToolBar{acPrint, acCloseIndicators}.named("Buttons"),
                  Splitter{SetLayout(tr("Initial indicators"), dgInitialIndicators, dm.mtInitialIndicators),
                           SetLayout(tr("Final indicators"), dgFinalIndicators, dm.mtFinalIndicators)}
                      .vertical()
                      .stretch(1)}
        .flush();
}

} // namespace quenley
