/*
 * Gives the rest of the program one entry to offline work, handing each request to the package
 * writer, the package installer, the return module or one of the two windows. It holds no logic of
 * its own beyond the CanReturn check before each use of the return module.
 */
#include "engagement/offline/windows/offline_data.h"

#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/fetch_form.h"
#include "engagement/offline/windows/return_form.h"
#include "ui/templates/base/template_control.h"

namespace quenley {
namespace {

// Looks the module up at each call. Callers here test CanReturn first, and a new one should do the
// same.
IAuditDataOfflineReturn& Return()
{
    return AuditApp->Get<IAuditDataOfflineReturn>();
}

} // namespace

bool TAuditDataMethodsOfflineData::GetOfflineData(const QString& name, const std::vector<qint64>& auditIDs,
                                                  const QString& fileName)
{
    return TOfflinePackageWriter::GetOfflineData(name, auditIDs, fileName);
}

bool TAuditDataMethodsOfflineData::PrepareDataForReturn(const std::vector<qint64>& auditIDs)
{
    // False means either that CanReturn said no or that the preparation did not succeed; the
    // caller cannot tell which.
    return CanReturn() && Return().PrepareDataForReturn(auditIDs);
}

bool TAuditDataMethodsOfflineData::CheckForReturningData()
{
    return CanReturn() && Return().CheckForReturningData();
}

void TAuditDataMethodsOfflineData::ExportOfflineData()
{
    TInstance<TAuditDataMethodsOfflineDataExportForm>(*this).ShowModal();
}

void TAuditDataMethodsOfflineData::ImportOfflineData()
{
    TInstance<TAuditDataMethodsOfflineDataImportForm>(*this).ShowModal();
}

void TAuditDataMethodsOfflineData::ImportPreparedOfflineData(qint64 packageID)
{
    // Unlike the two calls above it returns nothing, so a package that cannot be returned is
    // passed over in silence.
    if (CanReturn())
        Return().ImportPreparedOfflineData(packageID);
}

bool TAuditDataMethodsOfflineData::CheckDataInit()
{
    return TOfflinePackageInstaller::CheckDataInit();
}

void RegisterOfflineData()
{
    RegisterModule<IAuditDataMethodsOfflineData, TAuditDataMethodsOfflineData>();
}

} // namespace quenley
