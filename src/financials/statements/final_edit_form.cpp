/*
 * Edits the stored figures of one version of a statement in a grid. The data set reads and writes
 * in the form's single write transaction, so typed rows and server calculations are kept or
 * dropped together. Loading starts the transaction and opens the rows; a calculation first writes
 * the typed rows, then runs a procedure and reads the rows again; unloading rolls back what is
 * still open. Each SQL text exists per statement variant, and the statement's kind picks one. The
 * import at the end also serves the editor of the initial version.
 */
#include "financials/statements/final_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/data_import.h"
#include "financials/statements/statement.h"
#include "financials/statements/statement_editors.h"
#include "platform/data/changed_columns.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

namespace {

// The procedure answers every line of the statement's tree. It stands first, so that the server computes the statement
// once: on the right of an outer join it ran again for each line.
const Sql kLines{"select L.ITEM_ID, L.ITEM_SHIF, L.ITEM_NAME, R.CURRENT_VALUE, R.PREVIOUS_VALUE, R.PREPREVIOUS_VALUE, "
                 "L.ITEM_NO, L.AUDIT_ID, coalesce(R.RDTYPE_STORED, :RDTYPE) as RDTYPE "
                 "from GET_RD_%short%_TB(:AUDIT_ID, :RDTYPE) R join &lines L on L.ITEM_ID = R.ITEM_ID "
                 "and L.AUDIT_ID = :AUDIT_ID order by L.ITEM_NO, L.ITEM_SHIF, L.ITEM_NAME, L.ITEM_ID",
                 kStatementVariants};
// The parameters bear the names of fields in kLines, hidden ones included, except CHANGED_COLUMNS,
// which is set before each write.
const Sql kStore{"execute procedure UPDATE_RD_%short%_ROW(:ITEM_ID, :AUDIT_ID, :RDTYPE, :CURRENT_VALUE, "
                 ":PREVIOUS_VALUE, :PREPREVIOUS_VALUE, :CHANGED_COLUMNS)",
                 kStatementVariants};
const Sql kCopy{"execute procedure COPY_RD_%long%_INITIAL(:AUDIT_ID, :RDTYPE, :COPY_CURRENT, :COPY_PRECURRENT)",
                kStatementVariants};
const Sql kFromFinalTB{"execute procedure CALC_RD_%long%_TB(:AUDIT_ID, :RDTYPE)", kStatementVariants};
const Sql kFromControlTB{"execute procedure CALC_RD_%long%_CTB(:AUDIT_ID)", kStatementVariants};

} // namespace

TAuditReportDataStatementEdit::TAuditReportDataStatementEdit(TAuditReportDataStatement& statement, TRDType version)
    : TTemplatePDBSDIForm({.Caption = statement.Kind().FinalEditorCaption(),
                           .Icon = "edit",
                           .HelpContext = statement.Kind().HelpFinalEditor,
                           .Size = {140, 36}}),
      WriteTransaction(VelDM->cnVel),
      qryStatement(WriteTransaction, WriteTransaction),
      acImport(this, "acImport", tr("Import data"), "import",
               {.run = [this] { ImportIntoStatement(FStatement, qryStatement); },
                .visible = [] { return HasModule<IDataImportTypes>(); }}),
      acCopyFromInitialReport(this, "acCopyFromInitialReport", tr("Calculate"), "calculate",
                              {.run =
                                   [this] {
                                       const bool withControl = FRDType == TRDType::rdtFinal;
                                       TInstance<TAuditReportDataStatementsCopyFromInitialDialog> dialog(
                                           withControl, FStatement.Kind().HelpFinalEditor);
                                       if (dialog.ShowModal() != mrOk)
                                           return;
                                       // The dialog numbers its sources 0, 1 and 2 in the order of
                                       // TSource, so the choice casts directly: 1 becomes
                                       // FromFinalTB. Reordering one side needs the same change on
                                       // the other.
                                       Calculate(TSource(dialog.Choice("SOURCE")), dialog.Choice("COPY_CURRENT") == 1,
                                                 dialog.Choice("COPY_PRECURRENT") == 1);
                                   }}),
      FStatement(statement),
      FRDType(version)
{
    // A calculation writes in the transaction at once; typed rows wait in the data set.
    TrackChanges({&qryStatement}, {&WriteTransaction});
    const auto value = [](const char* name, const QString& label) {
        return Field{name, label, FieldType::BigInt}.format(",0", "0");
    };
    // Only an update statement is given, because the lines come from the statement's tree and are
    // neither added nor removed here. The hidden fields must stay selected, since the update takes
    // ITEM_ID, AUDIT_ID and RDTYPE from the row.
    qryStatement.define({.select = kLines.variant(statement.Kind().Variant),
                         .key = {"ITEM_ID"},
                         .update = kStore.variant(statement.Kind().Variant),
                         .cached = true},
                        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")}.readOnly(),
                         Field{"ITEM_NAME", tr("Name")}.readOnly(), value("CURRENT_VALUE", tr("Current period")),
                         value("PREVIOUS_VALUE", tr("Period -1")), value("PREPREVIOUS_VALUE", tr("Period -2")),
                         Field{"ITEM_NO", tr("Item №"), FieldType::Integer}.readOnly(),
                         Field{"AUDIT_ID", FieldType::BigInt}.hidden().required(),
                         Field{"RDTYPE", FieldType::Integer}.hidden().readOnly()});
    // Each period of a line that was left as read is written by the server as it is stored then: a colleague may have
    // typed it, or given the line its row, since the editor read it.
    qryStatement.beforeWrite.add([](const Change& change, Query& statement) {
        statement.set({{"CHANGED_COLUMNS",
                        changedColumns(change.row, {"CURRENT_VALUE", "PREVIOUS_VALUE", "PREPREVIOUS_VALUE"})}});
    });
}

Layout TAuditReportDataStatementEdit::BuildLayout()
{
    return Column{
        ToolBar{acImport, acCopyFromInitialReport},
        Grid{dgStatement, qryStatement}
            .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch(),
                      GridColumn{"CURRENT_VALUE"}.width(110).negativeRed(),
                      GridColumn{"PREVIOUS_VALUE"}.width(110).negativeRed(),
                      GridColumn{"PREPREVIOUS_VALUE"}.width(110).negativeRed(), GridColumn{"ITEM_NO"}.width(60)})
            .updateOnly()
            .filterRow(),
        SaveCancelButtons()};
}

void TAuditReportDataStatementEdit::Open()
{
    qryStatement.open({{"AUDIT_ID", FStatement.Method().AuditID()}, {"RDTYPE", int(FRDType)}});
}

void TAuditReportDataStatementEdit::DoLoadData()
{
    const WaitCursor wait;
    // The rows are read in the write transaction, so it has to run before they are opened.
    WriteTransaction.start();
    Open();
}

void TAuditReportDataStatementEdit::DoSaveData()
{
    // The scope spans the writing of the cached rows, so they are saved together with any
    // calculation already made in this transaction.
    SaveScope save(WriteTransaction);
    applyUpdates({&qryStatement});
}

void TAuditReportDataStatementEdit::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    qryStatement.close();
    // What was calculated or applied without being saved is dropped here.
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
}

void TAuditReportDataStatementEdit::Calculate(TSource source, bool copyCurrent, bool copyEarlier)
{
    const WaitCursor wait;
    const int variant = FStatement.Kind().Variant;
    // A row still being typed is not among the cached changes until it is posted.
    if (qryStatement.isEditing())
        qryStatement.post();
    // The typed rows go to the server before the data set closes: the procedure then finds them
    // stored, and closing does not lose them.
    qryStatement.applyUpdates();
    qryStatement.close();
    // One list serves all three statements, although the calculations from a trial balance do not
    // name the copy parameters and the control one names only AUDIT_ID.
    const Params params{{"AUDIT_ID", FStatement.Method().AuditID()},
                        {"RDTYPE", int(FRDType)},
                        {"COPY_CURRENT", copyCurrent ? 1 : 0},
                        {"COPY_PRECURRENT", copyEarlier ? 1 : 0}};
    switch (source) {
    case CopyInitial:
        WriteTransaction.execute(kCopy.variant(variant), params);
        break;
    case FromFinalTB:
        WriteTransaction.execute(kFromFinalTB.variant(variant), params);
        break;
    case FromControlTB:
        WriteTransaction.execute(kFromControlTB.variant(variant), params);
        break;
    }
    // Reading in the same transaction shows the procedure's result before it is committed.
    Open();
}

void EditFinalStatement(TAuditReportDataStatement& statement, TRDType version)
{
    TInstance<TAuditReportDataStatementEdit>(statement, version).ShowModal();
}

void ImportIntoStatement(const TAuditReportDataStatement& statement, DataSet& rows)
{
    // The import type is the part of ImportType after its first dot: "A.B" gives "B". Only updates
    // are allowed, so an import fills existing lines and adds none.
    AuditApp->Get<IDataImportTypes>()
        .GetDataImport("Data", QString(statement.Kind().ImportType).section('.', 1), rows,
                       TAllowedImportOperation::aioUpdate)
        ->ShowImports();
}

} // namespace quenley
