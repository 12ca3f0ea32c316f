#pragma once

#include "platform/widgets/actions/action.h"
#include "practice/work/events/events_calendar.h"
#include "ui/templates/base/template_form.h"

#include <QCalendarWidget>

namespace quenley {

class DataSet;
class TReportTemplate;

/// "Events": the calendar of the user's events, or of his office's, department's or everybody's as his permissions
/// allow, with the employees as resources. Every change is stored as it is made, so closing asks nothing.
class TPMEventsForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TPMEventsForm)

public:
    static constexpr bool MultipleInstances = false;

    TPMEventsForm();

    /// Reads the clients, the employees of the scope and the events again.
    void Reload();
    void SetScope(TPMEventsScope scope);
    enum class TPrintMode { Print, Choose };
    /// The report "Events": a line for each appearance of an event on the days shown. Printed with the default
    /// template; the templates to choose from, preview, and lay out their pages, when there is none or on request.
    void Print(TPrintMode mode);
    void FillReport(TReportTemplate& report, DataSet& lines);

    TPMEventsCalendar fraCalendar{TPMEventsScope::Own};
    QCalendarWidget dnNavigator;

    /// The commands are named as the ribbon shows them: acNewEvent, acDayView, acScopeAll, acScale15 and so on.
    Action& Command(const QString& name) const;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void AfterShowHook() override;

private:
    Action& Add(const QString& name, const QString& caption, const QString& icon, ActionOptions options);
    void EditResourcesLayout();
    void GoToDate();

    std::map<QString, Action*> FCommands;
};

} // namespace quenley
