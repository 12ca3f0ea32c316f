#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/layout/layout.h"
#include "services/dashboard/dashboard_tile.h"
#include "ui/templates/base/template_frame.h"

#include <QScrollBar>
#include <QToolButton>

namespace quenley {

/// What the task tiles share: tasks are for whoever works with them; the others see only that they may not read them.
class TTaskTileFrame : public TVelDashboardReader
{
    Q_DECLARE_TR_FUNCTIONS(TTaskTileFrame)

protected:
    /// Reads the tasks again, unless the server would refuse them.
    void Reload(DataSet& dataSet, const QString& key, const Params& params = {}, const Value& focus = {});
    static bool MayRead();
    static Layout Refusal();
    /// The columns that both task lists read, then those of one of them.
    static std::vector<Field> TaskFields(std::initializer_list<Field> more);
};

/// "My tasks": the tasks that the user was assigned, created, completed or reviews, due first; those not started yet,
/// finished or not enabled are filtered out until the user clears the filter.
class TAuditDashboardTasksFrame : public TVelTemplateStoredFrame, public TTaskTileFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardTasksFrame)

public:
    TAuditDashboardTasksFrame();

    void Refresh(const Value& focus = {});

    DataSet qryTasks;
    DataGrid tvTasks{"tvTasks"};
    Action acTasksNew, acTasksEdit, acTasksDetails, acTasksDelete, acTasksRefresh;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;

private:
    bool HasTask() const;
    qint64 CurrentTask() const;
};

/// "My Tasks (Engagement leader)": the tasks of the open engagements that the user leads, manages or is partner of,
/// grouped by client and engagement; completed ones are filtered out.
class TAuditDashboardEngagementTasksFrame : public TTemplateFrame, public TTaskTileFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardEngagementTasksFrame)

public:
    TAuditDashboardEngagementTasksFrame();

    void Refresh(const Value& focus = {});

    DataSet qryTasks;
    DataGrid tvTasks{"tvLeaderTasks"};
    Action acLeaderNewTask, acLeaderEditTask, acLeaderDeleteTask;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;

private:
    bool HasTask() const;
};

/// "Tasks summary (Engagements)": for each of those engagements a bar of its tasks by status, as shares of the whole,
/// counted or summed by their hours.
class TAuditDashboardEngagementTasksSummaryFrame : public TTemplateFrame, public TTaskTileFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardEngagementTasksSummaryFrame)

public:
    TAuditDashboardEngagementTasksSummaryFrame();

    void Refresh();
    /// How many engagements a page shows at this height: 5 before the first resize.
    static int CategoriesPerPage(int height);
    int CategoriesPerPage() const { return FCategoriesPerPage; }
    /// The engagements' names and the totals of each status, in the order of the chart's series.
    std::vector<std::pair<QString, std::vector<double>>> Bars() const;
    /// The bars of the page that begins with the engagement `FirstCategory`.
    Chart Shown() const;
    int FirstCategory() const { return FFirstCategory; }

    DataSet qrySummary;
    Action acSummarySum, acSummaryCount;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillChart();

    ChartView* FChart;
    /// Pages through the engagements when they are more than a page holds.
    QScrollBar* FPages;
    int FCategoriesPerPage = 5;
    int FFirstCategory = 0;
};

/// "My task activities": the activities of the user's tasks, active ones first, with their tasks.
class TAuditDashboardTaskActivitiesFrame : public TVelTemplateStoredFrame, public TTaskTileFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardTaskActivitiesFrame)

public:
    TAuditDashboardTaskActivitiesFrame();

    void Refresh();

    DataSet qryActivities;
    DataGrid tvActivities{"tvActivities"};
    Action acActivitiesEdit, acActivitiesDetails, acActivitiesTaskDetails, acActivitiesRefresh, acActivitiesDefault;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;

private:
    bool HasActivity() const;
    /// Double clicks on a task's column open the task, on any other the activity.
    void Activated();
};

class TAuditDashboardTasks : public TVelDashboardTile<TAuditDashboardTasksFrame>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardTasks)

public:
    QString ID() const override { return "UserTasks"; }
    QString Name() const override { return tr("My tasks"); }
};

class TAuditDashboardEngagementTasks : public TVelDashboardTile<TAuditDashboardEngagementTasksFrame>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardEngagementTasks)

public:
    QString ID() const override { return "UserEngagementLeaderTasks"; }
    QString Name() const override { return tr("My Tasks (Engagement leader)"); }
};

class TAuditDashboardEngagementTasksSummary : public TVelDashboardTile<TAuditDashboardEngagementTasksSummaryFrame>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardEngagementTasksSummary)

public:
    QString ID() const override { return "UserEngagementTasksSummary"; }
    QString Name() const override { return tr("Tasks summary (Engagements)"); }
};

class TAuditDashboardTaskActivities : public TVelDashboardTile<TAuditDashboardTaskActivitiesFrame>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDashboardTaskActivities)

public:
    QString ID() const override { return "UserTaskActivities"; }
    QString Name() const override { return tr("My task activities"); }
};

/// The four tiles.
void RegisterTaskTiles();

} // namespace quenley
