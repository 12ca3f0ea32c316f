/*
 * Provides two small dialogs, one to choose a workflow among those available in a module and one
 * to enter the title and description of a new one. Both only collect input: they close with mrOk
 * or mrCancel, and the caller reads the values afterwards.
 */
#include "practice/work/workflows/workflow_dialogs.h"

#include "core/database/vel_dm.h"
#include "platform/grid/grid.h"
#include "practice/work/workflows/workflows.h"

namespace quenley {
namespace {

// MODULE_ID is compared with the text from ModuleKey, not with the number of the enum value.
const Sql kWorkflowsForModule{"select WORKFLOW_ID, WORKFLOW_CODE, WORKFLOW_NAME from VIEW_PM_WORKFLOWS_FOR_MODULE "
                              "where MODULE_ID = :MODULE_ID order by WORKFLOW_NAME"};

/// The module's name as a template's module rows store it.
QString ModuleKey(TWorkflowAvailableInModule module)
{
    // These are stored keys, so they are not translated and must match the rows exactly. The
    // switch has no default, which lets a compiler warn when a new enum value lacks a case.
    switch (module) {
    case wfmContractors:
        return QStringLiteral("Contractors");
    case wfmEngagements:
        return QStringLiteral("Engagements");
    case wfmOrders:
        return QStringLiteral("Orders");
    }
    return {};
}

// Text of nothing but blanks becomes null. Any other value is returned as typed: " Plan " keeps
// its outer spaces, as the trimming serves only the test.
Value TextOrNull(const Value& value)
{
    return value.toString().trimmed().isEmpty() ? Value() : value;
}

} // namespace

// FRead must be declared before FWorkflows, which is built on it. The list is opened here already,
// so acOK and Chosen can rely on it from the start.
TPMWorkflowSelectForm::TPMWorkflowSelectForm(TWorkflowAvailableInModule module)
    : TTemplateSDIForm(
          {.Caption = tr("Select a new workflow"), .Icon = "workflow", .HelpContext = 400363, .Size = {70, 26}}),
      FModule(module),
      FRead(VelDM->cnVel, Transaction::ReadOnly),
      FWorkflows(FRead),
      acOK(this, "acOK", tr("OK"), "ok",
           {.run = [this] { Close(mrOk); }, .enabled = [this] { return !FWorkflows.isEmpty(); }, .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    FWorkflows.define(
        {.select = kWorkflowsForModule},
        {Field{"WORKFLOW_ID"}.hidden(), Field{"WORKFLOW_CODE", tr("Code")}, Field{"WORKFLOW_NAME", tr("Name")}});
    FWorkflows.setReadOnly(true);
    FWorkflows.open({{"MODULE_ID", ModuleKey(module)}});
}

// Returns the current row however the dialog was closed, so the caller must check for mrOk first.
// An empty list gives no value.
std::optional<qint64> TPMWorkflowSelectForm::Chosen() const
{
    if (FWorkflows.isEmpty())
        return std::nullopt;
    return FWorkflows["WORKFLOW_ID"].toInt64();
}

Layout TPMWorkflowSelectForm::BuildLayout()
{
    // A module that no template is made available in leaves nothing to choose: the list says where that is done.
    QString module;
    // Looks up the caption that belongs to the stored key, for the message about an empty list.
    for (const Choice& choice : workflow_values::Modules())
        if (choice.value == Value(ModuleKey(FModule)))
            module = choice.text;
    // One arg() call fills both %1 places in the message.
    return Column{Grid{grWorkflows, FWorkflows}
                      .readOnly()
                      .searchPanel()
                      .onActivate(acOK)
                      .option(&GridOptions::emptyText,
                              tr("No workflow is available in %1. Add %1 to the \"Available in\" of a workflow in "
                                 "Settings ▸ Workflows.")
                                  .arg(module))
                      .columns({"WORKFLOW_CODE", GridColumn{"WORKFLOW_NAME"}.stretch()}),
                  Buttons{Button{acOK}, acCancel}};
}

TPMWorkflowNewForm::TPMWorkflowNewForm()
    : TTemplateSDIForm({.Caption = tr("New workflow"), .Icon = "workflow", .HelpContext = 400363, .Size = {70, 20}}),
      acOK(this, "acOK", tr("OK"), "ok",
           {.run =
                [this] {
                    // Posts the row before closing, so that the last input is stored when the
                    // caller reads it.
                    FValues.post();
                    Close(mrOk);
                },
            .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    // An in-memory table with a single row, appended at once so that the inputs have something to
    // edit.
    FValues.createTable({Field{"TITLE", tr("Title"), FieldType::String, 150},
                         Field{"DESCRIPTION", tr("Description"), FieldType::Memo}});
    FValues.append();
}

// A title left blank comes back as null; the placeholder is only a hint and never a value.
Value TPMWorkflowNewForm::Title() const
{
    return TextOrNull(FValues["TITLE"]);
}

Value TPMWorkflowNewForm::Description() const
{
    return TextOrNull(FValues["DESCRIPTION"]);
}

Layout TPMWorkflowNewForm::BuildLayout()
{
    return Column{Input{"TITLE", {.placeholder = tr("default task title...")}},
                  Input{"DESCRIPTION"}.memo().captionAbove(), Buttons{Button{acOK}, acCancel}}
        .of(FValues);
}

} // namespace quenley
