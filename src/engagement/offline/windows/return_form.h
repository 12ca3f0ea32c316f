#pragma once

#include "platform/grid/data_grid.h"
#include "ui/templates/data/db_form.h"

#include <set>

namespace quenley {

class TAuditDataMethodsOfflineData;

/// A package whose return waits on this computer, with the engagements whose changes are there.
struct TPreparedPackage
{
    qint64 ID = 0;
    QString Name;
    QDateTime Date;
    std::vector<qint64> Engagements;
};

/// The packages of the database's base offline folder that wait to be merged: those of the return list whose prepared
/// engagements' folders are there. A damaged list or a package with nothing left is passed over.
std::vector<TPreparedPackage> PreparedPackages(const QString& baseFolder);

/// "Return offline data": the returns that wait on this computer and, beside the chosen one, its engagements. "Return"
/// merges the chosen package.
class TAuditDataMethodsOfflineDataImportForm : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsOfflineDataImportForm)

public:
    static constexpr bool MultipleInstances = false;

    DataSet mtOfflineData;
    DataSet& fbdsAudits = AddDataSet();
    DataGrid tlOfflineData{"tlOfflineData"};
    DataGrid tlAudits{"tlAudits"};

    Action acReturn;
    Action acClose;

protected:
    explicit TAuditDataMethodsOfflineDataImportForm(TAuditDataMethodsOfflineData& offline);

    Layout BuildLayout() override;

private:
    void FillPackages();
    void ShowPackageAudits();
    void Return();

    TAuditDataMethodsOfflineData& FOffline;
    std::set<qint64> FShown;
};

} // namespace quenley
