#include "services/import/wizard_import_kind.h"

#include "platform/widgets/messages.h"
#include "services/import/import_engine.h"
#include "services/import/import_wizard.h"

namespace quenley {

QString TWizardDataImportItem::ImportFilter()
{
    return tr("SMI specifications (*.smi)|*.smi|All files (*.*)|*.*");
}

void TWizardDataImportItem::LoadImportFromStream(const QByteArray& AData)
{
    FSpecification = AData.isEmpty() ? TImportSpecification() : TImportSpecification::read(AData, FItem.Name());
}

std::optional<QByteArray> TWizardDataImportItem::EditImport()
{
    TImportWizard Wizard(FSpecification, FDataSet, FAllowed, TImportWizard::Edit);
    Wizard.SetCaption(FItem.Name());
    if (!Wizard.Run())
        return std::nullopt;
    FSpecification = Wizard.Specification();
    if (!confirm(tr("Save changes?")))
        return std::nullopt;
    return FSpecification.write();
}

/// The user only picks the file: the rest of a stored specification is locked. Row errors are shown by the wizard,
/// which stays open, in the log or a message as the owner asks.
bool TWizardDataImportItem::Execute()
{
    TImportWizard Wizard(FSpecification, FDataSet, FAllowed, TImportWizard::Locked);
    Wizard.SetCaption(FItem.Name());
    Wizard.SetReporting(FShowProgress, FShowErrorLog);
    return Wizard.Run();
}

TImportResult TWizardDataImportItem::Run(const QString& SourceFile)
{
    TImportEngine Engine(FSpecification, FDataSet, FAllowed);
    return Engine.Run(SourceFile);
}

} // namespace quenley
