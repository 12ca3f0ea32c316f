#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/base_form.h"
#include "ui/templates/data/db_form.h"
#include "ui/templates/data/engagement_filters.h"

#include <memory>

namespace quenley {

class TAuditDataMethodsOfflineData;

/// "Fetch offline data": the user's open engagements, of which the chosen ones are taken offline; on an offline copy
/// "Prepare for return data", where the chosen ones are prepared for their return. Quick filters by kind and audit
/// type are kept with the window's settings.
class TAuditDataMethodsOfflineDataExportForm : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsOfflineDataExportForm)

public:
    static constexpr bool MultipleInstances = false;

    DataSet& fbdsAudits = AddDataSet();
    DataGrid tlAudits{"tlAudits"};

    Action acFetch;
    Action acPrepare;
    Action acClose;
    TEngagementFilters Filters;

protected:
    explicit TAuditDataMethodsOfflineDataExportForm(TAuditDataMethodsOfflineData& offline);

    Layout BuildLayout() override;
    void BeforeOpenDatasets() override;

private:
    std::vector<qint64> SelectedAudits() const;
    void Fetch();
    void Prepare();
    void QuickFilterChanged();

    TAuditDataMethodsOfflineData& FOffline;
};

/// Asks the name of a new package and whether to pack it into a portable file too.
class TAuditDataMethodsOfflineDataExportParametersForm : public TVelTemplateStoredBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsOfflineDataExportParametersForm)

public:
    QString OfflineName() const { return edName.text(); }
    /// Empty unless a portable file was asked for.
    QString OfflineFileName() const { return cbPortable.isChecked() ? edFileName.text() : QString(); }

    TextEditor edName;
    CheckEditor cbPortable;
    TextEditor edFileName;
    Action acFetch;
    Action acCancel;

protected:
    TAuditDataMethodsOfflineDataExportParametersForm();

    Layout BuildLayout() override;

private:
    bool CanFetch() const;
    void ChooseFile();
};

} // namespace quenley
