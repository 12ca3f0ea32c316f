#pragma once

#include "core/modules/engagement.h"
#include "engagement/views/item_commands.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

#include <map>
#include <memory>
#include <optional>

class QLabel;

namespace quenley {

class TAuditDataFrameSettings;
class TAuditDataStep;

/// The engagement in its grid layout: every section and paper that the user may see, read in one pass, as one tree.
/// A section's row carries its ID negated in ITEM_ID, and every PARENT_ID is negated alike, so that a section and a
/// paper of the same ID stay apart. Codes, names, descriptions and document numbers are edited in place by those who
/// may change the engagement's methodology; the sections that a user opens are remembered for them.
class TAuditDataStepsGridForm : public TTemplateForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepsGridForm)

public:
    explicit TAuditDataStepsGridForm(IAuditDataMethod& method);
    ~TAuditDataStepsGridForm() override;
    const std::type_info& Class() const override { return typeid(TAuditDataStepsGridForm); }

    qint64 AuditID() const { return FMethod.AuditID(); }
    DataSet& Items() { return mtItems; }
    DataGrid& Grid() { return dgItems; }

    /// The paper or the section of the current row, made on first use and kept until the grid reloads.
    IAuditDataItem* CurrentItem();
    TAuditDataStep* CurrentStep();

    /// Reads the rows again and returns to the current one.
    void ReloadItems();
    /// Reads the current row again; an error leaves it as it was.
    void RefreshCurrentRow();

    /// The team leader's mode: hidden and inactive rows are listed too, their flags are edited in the grid and held
    /// until Save, and the panel below sets the members' access to the current row.
    void EnterEditPropMode();
    void LeaveEditPropMode(bool save);
    TAuditDataFrameSettings* Permissions() const { return aclf; }

protected:
    Layout BuildLayout() override;
    /// In properties mode with changes pending, asks whether to save them.
    bool CloseQuery() override;
    void DoLoadFormSettings() override;
    void DoSaveFormSettings() override;

private:
    bool HasPropertyChanges() const;
    void LoadEngagement();
    void SetupEditing();
    void OpenCell();
    void StoreExpandedState(const Row& row, bool expanded);
    void ShowAccess();
    void ApplyWordWrap();
    void ReleaseCaches();
    void ShowPropertyColumns(bool shown);
    void ShowPropertyColumnsOnly(bool shown);
    void RefreshSettingsTarget();
    Params SelectParams() const;

    IAuditDataMethod& FMethod;
    Transaction ibtItems;
    DataSet mtEmployees;
    DataSet mtItems;
    DataGrid dgItems{"dgItems"};
    QLabel* lbAccess;
    TAuditDataFrameSettings* aclf = nullptr;
    bool FEditProps = false;
    /// The user's "Auto edit", which the settings mode overrides while it lasts.
    bool FAutoEdit = false;
    bool FFirstLoad = true;
    /// The row edited in place that was last sent to the server: still pending at a close, the server refused it and
    /// the user was told, and the close gives it up.
    std::optional<QStringList> FRefusedAtClose;
    /// The key, code, name, description and number of the current row, as edited in place.
    QStringList TypedInPlace() const;
    std::map<qint64, std::unique_ptr<IAuditDataItem>> FDataItems;
    std::map<qint64, std::unique_ptr<TAuditDataStep>> FDataSteps;

public:
    Action acRefresh;
    Action acAutoEdit;
    Action acWordWrap;
    Action acCollapseAll;
    Action acExpandAll;
    TPropertiesModeCommands Props;
    Action acClose;
};

} // namespace quenley
