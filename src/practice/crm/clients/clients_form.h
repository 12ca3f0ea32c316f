#pragma once

#include "core/modules/contractor_actions.h"
#include "ui/templates/data/contractor_tab.h"
#include "ui/templates/grid/grid_form.h"

#include <QTimer>

namespace quenley {

/// The client register: the tree of groups and the tags to filter by, the clients, and under them the tabs that the
/// modules register about the client in focus. Only the groups are edited here, each change stored at once.
class TCRMContractorsFormList : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormList)

public:
    /// Inside the main window, or standing alone.
    explicit TCRMContractorsFormList(bool standalone = false);
    ~TCRMContractorsFormList() override;

    /// Whether `group` may be put below `target`, whose null key is the top: not below itself, its own parent or
    /// one of its own.
    bool CanMoveGroup(const Row& group, const Row& target) const;
    /// The keys of the selected clients; without a selection, that of the current one.
    QList<qint64> SelectedContractors() const;
    /// Reads the clients again and returns to the one that was current.
    void ReopenContractors();

    DataSet& fbqGroups = AddDataSet();
    DataSet& fbqTags = AddDataSet();

    DataGrid grGroups{"grGroups"};
    DataGrid grTags{"grTags"};

    Action acAdd;
    Action acEdit;
    Action acDelete;
    Action acDetails;
    Action acEditAsList;
    Action acSendEmail;
    Action acGroups;
    Action acTags;
    Action acExcludeTag;
    /// Kept with the window's settings; it only reads everything again.
    Action acFetchAll;

    TGridList GetGridList() override;

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void DoCreate() override;
    void BeforeOpenDatasets() override;
    void AfterOpenDatasets() override;
    void BeforeCloseDatasets() override;
    /// Reads everything again, and returns to the group and the client that were current.
    void acRefreshExecute() override;

private:
    struct TDetailTab
    {
        QString ClassName;
        std::unique_ptr<Action> Toggle;
        TCRMContractorsFrameDetailsTemplate* Frame = nullptr; ///< Owned by the layout while the tab is shown.
    };

    bool HasContractor() const { return bool(dgMainGrid.current()); }
    Value CurrentGroup() const;
    bool CanDrop(const GridDrop& drop) const;
    void Drop(const GridDrop& drop);
    void ApplyFilters();
    void ApplyTagFilter();
    void Add();
    void Delete();
    void Print();
    void SendEmail();
    qint64 QueueEmail(const struct TComposedEmail& email);
    /// For a right click on no client: the commands of the window.
    MenuItems GeneralMenu();
    MenuItems ContextMenu();
    void UpdateDetails();
    void FollowContractor();
    void CallContractor();

    std::vector<TDetailTab> FDetailTabs;
    TCRMContractorActionsPopupMenu FContractorMenu{CRMContractorActions()};
    TCRMContractorsActionsPopupMenu FContractorsMenu{CRMContractorsActions()};
    QTimer FGroupDelay;
    bool FOpening = false;
};

} // namespace quenley
