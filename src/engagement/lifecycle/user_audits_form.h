#pragma once

#include "platform/data/event_listener.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/data/db_form.h"
#include "ui/templates/data/engagement_filters.h"

#include <QTimer>

#include <memory>

namespace quenley {

/// "Select engagement": the engagements on whose team the user is, each under the one it follows, with quick filters
/// by state, kind and audit type. The filters are kept with the window's settings. A change of one of the user's
/// engagements reads that row again; changes of other engagements are not heard.
class TAuditDataMethodsUserAudits : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsUserAudits)

public:
    static constexpr bool MultipleInstances = false;

    DataSet& fbdsAudits = AddDataSet();
    DataGrid tlAudits{"tlAudits"};

    Action acQFStateAll;
    Action acQFStateActive;
    Action acQFStateCompleted;
    Action acQFStatePlanned;
    TEngagementFilters Filters;

protected:
    /// A client ID of -1 lists the engagements of every client.
    TAuditDataMethodsUserAudits(qint64 contractorID, bool modal);

    Layout BuildLayout() override;
    void BeforeOpenDatasets() override;

private:
    bool CanOpen() const { return !fbdsAudits.isEmpty() && fbdsAudits["AUDIT_HAS_METHOD"].toInt() == 1; }
    void OpenAudit();
    void QuickFilterChanged();
    /// Reads again the rows whose engagement changed since they were read and drops those that the user lost; the
    /// whole list only when the user has gained an engagement.
    void RefreshChangedRows();

    qint64 FContractorID;
    Action acEditAudit;
    Action acClose;
    /// Hears the changes of the user's own engagements, and gathers a burst of them into one refresh.
    EventListener FOwnAudits;
    QTimer FOwnAuditsChanged;
};

} // namespace quenley
