#include "services/import/wizard_import_kind.h"

#include "core/services/vel_services.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"
#include "services/import/import_engine.h"
#include "services/import/import_wizard.h"
#include "ui/viewers/vel_viewer.h"

#include <QFileInfo>

namespace quenley {
namespace {

QString FilterOf(TImportSource Source)
{
    switch (Source) {
    case TImportSource::Text:
        return TWizardDataImportItem::tr("Text files (*.csv *.txt *.prn *.tsv)|*.csv;*.txt;*.prn;*.tsv|All files|*");
    case TImportSource::Xlsx:
        return TWizardDataImportItem::tr("Excel workbooks (*.xlsx *.xlsm)|*.xlsx;*.xlsm|All files|*");
    case TImportSource::Xls:
        return TWizardDataImportItem::tr("Excel 97-2003 workbooks (*.xls)|*.xls|All files|*");
    case TImportSource::Ods:
        return TWizardDataImportItem::tr("OpenDocument spreadsheets (*.ods)|*.ods|All files|*");
    }
    return {};
}

} // namespace

QString TWizardDataImportItem::ImportFilter()
{
    return tr("Import specifications (*.smi)|*.smi|All files (*.*)|*.*");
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

/// The user only picks the file: the rest of a stored specification is locked.
bool TWizardDataImportItem::Execute()
{
    const QString Proposed = FSpecification.SourceFileName;
    const QString File = askOpenFile({.title = tr("Import from"),
                                      .filter = FilterOf(FSpecification.Source),
                                      .fileName = QFileInfo(Proposed).isAbsolute() ? Proposed : QString()});
    if (File.isEmpty())
        return false;
    TImportEngine Engine(FSpecification, FDataSet, FAllowed);
    const TImportResult Result = Engine.Run(File);
    if (!Result.Errors.isEmpty()) {
        const QString Log = tr("Nothing was imported. Rows refused: %1.\n\n").arg(Result.Errors.size()) +
                            Result.Errors.join('\n') + '\n';
        if (FShowErrorLog)
            VelServices->GetViewer().ShowStream(Log.toUtf8(), "import_errors.txt", tr("Import errors"));
        else
            showError(Log);
    }
    return Result.Finished && Result.Errors.isEmpty();
}

TImportResult TWizardDataImportItem::Run(const QString& SourceFile)
{
    TImportEngine Engine(FSpecification, FDataSet, FAllowed);
    return Engine.Run(SourceFile);
}

} // namespace quenley
