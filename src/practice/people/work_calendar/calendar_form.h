#pragma once

#include "platform/widgets/editors/line_editor.h"
#include "practice/people/work_calendar/year_navigator.h"
#include "ui/templates/data/db_form.h"

#include <QMap>

namespace quenley {

enum TCalendarDayType { cdtNormal, cdtHoliday, cdtWorkingOut };

struct TDayInfo
{
    bool Weekend = false;
    TCalendarDayType DayType = cdtNormal;
    QString Name;
};

/// The holidays and the worked weekend dates of one calendar, marked on twelve months at a time. Everything is
/// written in the window's transaction, so Cancel takes it all back.
class THRWorkCalendarFormEditCalendar : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(THRWorkCalendarFormEditCalendar)

public:
    static constexpr bool MultipleInstances = true;

    explicit THRWorkCalendarFormEditCalendar(qint64 calendarID);

    /// The marked dates of the visible months.
    const QMap<QDate, TDayInfo>& Days() const { return FDays; }

    DataSet& fbdsCalendar = AddDataSet();
    DataSet& fbdsHolidays = AddDataSet();
    DataSet& fbdsExceptions = AddDataSet();

    TYearNavigator dnCalendar;
    NumberEditor edYear{"edYear", tr("Year")};
    NumberEditor edZoom{"edZoom", tr("Zoom")};

    Action acHoliday;
    Action acWorkingDay;
    Action acClear;
    Action acLoad;

protected:
    Layout BuildLayout() override;
    void AfterOpenDatasets() override;
    void AfterCloseDatasets() override;

private:
    void LoadPeriod();
    void MarkHolidays();
    void MarkWorkingDays();
    void ClearDates();
    void Put(DataSet& list, const QString& dateField, const QString& nameField, TCalendarDayType type);
    void Unmark(QDate date);
    TYearNavigator::DayLook Look(QDate date) const;

    qint64 FCalendarID;
    QMap<QDate, TDayInfo> FDays;
};

} // namespace quenley
