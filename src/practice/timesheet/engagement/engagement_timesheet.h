#pragma once

#include "core/modules/engagement_parts.h"
#include "engagement/model/cached_lists.h"
#include "ui/templates/grid/grid_form.h"

#include <QPointer>

namespace quenley {

class TAuditDataMethodsTimesheet;

/// The time spent on the open engagement, in a window that stays until it is closed or the engagement unloads.
class TAuditDataMethodTimesheet : public IAuditDataMethodTimesheet
{
public:
    explicit TAuditDataMethodTimesheet(IAuditDataMethod& engagement) : FMethod(engagement) {}
    ~TAuditDataMethodTimesheet() override;

    IAuditDataMethod& GetMethod() const { return FMethod; }
    /// The engagement's window; one that is open comes to the front.
    void Edit() override;
    /// Closes the window without saving.
    void Unload();

private:
    IAuditDataMethod& FMethod;
    QPointer<TAuditDataMethodsTimesheet> FEditForm;
};

/// The current employee's records of the engagement, with the paper that each was spent on. Changes wait for Save,
/// which writes all of them or, when the server refuses one, none: the user reads the refusal and the window stays
/// with the changes. An update keeps the time to bill that was set in the timesheet.
class TAuditDataMethodsTimesheet : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsTimesheet)

public:
    static constexpr bool MultipleInstances = true;

    DataSet& qryActivities = AddDataSet();
    Action acPrint;

protected:
    explicit TAuditDataMethodsTimesheet(TAuditDataMethodTimesheet& timesheet);

    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    friend class TAuditDataMethodTimesheet;

    MenuItems PaperMenu();

    TAuditDataMethodTimesheet& FTimesheet;
    TAuditDataCachedItemsList FDataItems;
    Value FLastDate, FLastTime;
    bool InUpdate = false;
};

void RegisterEngagementTimesheet();

} // namespace quenley
