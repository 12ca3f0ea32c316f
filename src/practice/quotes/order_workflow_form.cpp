#include "practice/quotes/order_workflow_form.h"

#include "practice/quotes/order_edit_form.h"

namespace quenley {
namespace {

/// What the dialog edits of the order.
const QStringList kEdited{"ORDER_NO", "ORDER_TITLE", "CONTRACTOR_EMPLOYEE_ID", "EMPLOYEE_ID"};

} // namespace

TFDocsOrdersWorkflowEditForm::TFDocsOrdersWorkflowEditForm(TFDocsOrdersEditForm& order, qint64 workflowID)
    : TTemplatePDBSDIForm({.Caption = tr("Order workflow"), .Icon = "workflow", .HelpContext = 701102}),
      FOrder(order),
      FWorkflowID(workflowID)
{
    // What the order held changed before is the order editor's to ask about: these count from the dialog's opening.
    TrackChanges({&order.mtHeader, &order.mtLines});
}

Value TFDocsOrdersWorkflowEditForm::NewWorkflow()
{
    return ShowModal() == mrOk ? FOrderItemID : Value();
}

void TFDocsOrdersWorkflowEditForm::DoLoadData()
{
    FBefore = {};
    for (const QString& field : kEdited)
        FBefore.set(field, FOrder.mtHeader[field]);
    // The editor posted its own line being edited, so what is taken back is only the dialog's.
    FLinesUndo = std::make_unique<DataSetUndo>(FOrder.mtLines);
    for (const Row& line : FOrder.mtLines.allRows())
        FLinesUndo->note(line.id());
}

void TFDocsOrdersWorkflowEditForm::DoSaveData()
{
    if (FOrder.mtLines.isEditing())
        FOrder.mtLines.post();
}

void TFDocsOrdersWorkflowEditForm::UnloadData()
{
    const bool saving = IsSaving();
    TTemplatePDBSDIForm::UnloadData();
    std::unique_ptr<DataSetUndo> lines = std::move(FLinesUndo);
    if (saving)
        return;
    if (lines)
        lines->takeBack();
    else if (FOrder.mtLines.isEditing())
        FOrder.mtLines.cancel();
    for (const auto& [field, value] : FBefore)
        if (FOrder.mtHeader[field] != value)
            FOrder.mtHeader.set(field, value);
}

Layout TFDocsOrdersWorkflowEditForm::BuildLayout()
{
    return Column{
        Across{Input{"ORDER_NO"}.caption(tr("Number")), Input{"ORDER_TITLE"}.caption(tr("Description"))},
        Across{"CONTRACTOR_EMPLOYEE_ID", "EMPLOYEE_ID"},
        Group{tr("Order items"),
              Grid{"dgWorkflowLines", FOrder.mtLines}.columns(
                  {GridColumn{"LINE_NO"}.width(30), GridColumn{"PRODUCT_ID"}.width(220), "PRODUCT_QTY",
                   "PRODUCT_DISCOUNT", GridColumn{"PRODUCT_TOTAL_SUM"}.sum(), GridColumn{"PRODUCT_NOTE"}.stretch()})},
        SaveCancelButtons({})}
        .of(FOrder.mtHeader)
        .flush();
}

} // namespace quenley
