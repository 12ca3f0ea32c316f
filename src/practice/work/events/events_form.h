#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/calendar/date_navigator.h"
#include "practice/work/events/events_calendar.h"
#include "ui/templates/base/template_form.h"

#include <QPageLayout>

#include <optional>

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
    enum class TPrintMode { Print, Preview };
    /// The report "Events": a line for each appearance of an event on the days shown, with the default template
    /// or else the first; the templates to choose from when there is none.
    void Print(TPrintMode mode);
    /// The paper, orientation and margins of the printout, kept while the window is open.
    void PageSetup();
    const std::optional<QPageLayout>& PageLayout() const { return FPageLayout; }
    void FillReport(TReportTemplate& report, DataSet& lines);

    TPMEventsCalendar fraCalendar{TPMEventsScope::Own};
    calendar::DateNavigator dnNavigator;

    /// The commands are named as the ribbon shows them: acNewEvent, acDayView, acScopeAll, acScale15 and so on.
    Action& Command(const QString& name) const;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void LoadAfterShow() override;

private:
    Action& Add(const QString& name, const QString& caption, const QString& icon, ActionOptions options);
    void EditResourcesLayout();
    /// Why the resources layout has nobody to list.
    QString NoResourcesReason() const;
    void GoToDate();

    std::map<QString, Action*> FCommands;
    std::optional<QPageLayout> FPageLayout;
};

} // namespace quenley
