/*
 * Shows the contents of a package as a read-only tree and reports whether the user accepted them.
 * SetManifest empties the data set, picks the part of the manifest that fits the package's file
 * type and walks it recursively, while AddRow numbers the rows whose ID and PARENT_ID form the
 * tree. Confirm fills the form before showing it.
 */
#include "methodology/structure/dialogs/method_import_form.h"

#include "methodology/model/packages/package_format.h"
#include "platform/grid/grid.h"

namespace quenley {

TAuditStructMethodsImportForm::TAuditStructMethodsImportForm()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Import"), .Icon = "import", .HelpContext = 301002, .Size = {70, 28}})
{
    Items.createTable({Field{"ID", FieldType::Integer}.hidden(), Field{"PARENT_ID", FieldType::Integer}.hidden(),
                       Field{"NAME", tr("Name"), FieldType::String},
                       Field{"REVISION", tr("Version"), FieldType::String}});
    Items.setTree("ID", "PARENT_ID");
}

Layout TAuditStructMethodsImportForm::BuildLayout()
{
    return Column{Across{edType, Item{edRevision}.width(12)},
                  Grid{tlItems, Items}
                      .columns({GridColumn{"NAME"}.stretch(), GridColumn{"REVISION"}.width(8)})
                      .readOnly()
                      .unsortable()
                      .expanded()
                      .rowSelect(),
                  Buttons{Button{acOK}.primary(), acCancel}};
}

int TAuditStructMethodsImportForm::AddRow(int parent, const QString& name, int revision)
{
    // Raised before use, so IDs start at 1 and 0 stays free for rows without a parent.
    const int id = ++FNextID;
    Items.load(
        {{"ID", id}, {"PARENT_ID", Value::idOrNull(parent)}, {"NAME", name}, {"REVISION", QString::number(revision)}});
    return id;
}

void TAuditStructMethodsImportForm::AddDocuments(int parent, const std::vector<TXMLBRMPDocumentType>& documents)
{
    for (const TXMLBRMPDocumentType& document : documents)
        AddRow(parent, document.Name(), document.Revision());
}

void TAuditStructMethodsImportForm::AddStep(int parent, const TXMLBRMPStepType& step)
{
    // The section's row comes first, for its ID is the parent of what follows: a top section with
    // one subsection and one document gives row 1, then rows 2 and 3, both with parent 1.
    const int row = AddRow(parent, step.Name(), step.Revision());
    for (const TXMLBRMPStepType& child : step.Steps().All())
        AddStep(row, child);
    AddDocuments(row, step.Documents().All());
}

void TAuditStructMethodsImportForm::SetManifest(const TXMLBRMPManifestType& manifest)
{
    edType.setValue(manifest.Info().FileType());
    edRevision.setValue(QString::number(manifest.Info().Revision()));
    const DataSet::Batch batch(Items);
    Items.clear();
    FNextID = 0;
    const QString fileType = manifest.Info().FileType();
    // A type that fits no branch, or a section or method that the manifest lacks, leaves the list
    // empty; type and version are shown all the same.
    if (fileType == package_format::kItem)
        AddDocuments(0, manifest.Documents().All());
    else if (fileType == package_format::kStep && manifest.Step.Exists())
        AddStep(0, manifest.Step());
    else if (fileType == package_format::kMethod && manifest.Method.Exists())
        AddStep(0, manifest.Method());
}

bool TAuditStructMethodsImportForm::Confirm(const TXMLBRMPManifestType& manifest)
{
    TInstance<TAuditStructMethodsImportForm> form;
    form.SetManifest(manifest);
    return form.ShowModal() == mrOk;
}

} // namespace quenley
