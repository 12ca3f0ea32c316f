/*
 * Answers two requests, for a data import object of a given category and type and for a run of the
 * import wizard over a target, and announces the service and its two import classes in one
 * registration call.
 */
#include "services/import/data_import.h"
#include "services/import/excel_macro_kind.h"
#include "services/import/import_engine.h"
#include "services/import/import_wizard.h"
#include "services/import/wizard_import_kind.h"

namespace quenley {
namespace {

class TDataImportService : public IDataImportTypes
{
public:
    std::unique_ptr<IDataImport> GetDataImport(const QString& Category, const QString& Type, DataSet& Target,
                                               TAllowedImportOperations Allowed) override
    {
        return std::make_unique<TDataImport>(Category, Type, Target, Allowed);
    }

    bool ShowImportWizard(DataSet& Target, TAllowedImportOperations Allowed) override
    {
        TImportSpecification Fresh;
        // The wizard opens on the first mode that the allowed operations offer, or on Append when
        // that list is empty.
        Fresh.Mode = TImportEngine::ModesFor(Allowed).value(0, TImportMode::Append);
        return TImportWizard(Fresh, Target, Allowed, TImportWizard::Import).Run();
    }
};

} // namespace

void RegisterDataImport()
{
    DataImportTypes().RegisterDataImportClass<TWizardDataImportItem>();
    DataImportTypes().RegisterDataImportClass<TExcelMacroDataImportItem>();
    RegisterModule<IDataImportTypes, TDataImportService>();
}

} // namespace quenley
