/*
 * Runs the events window: a calendar, a date navigator beside it and a ribbon whose buttons are
 * named commands. The constructor creates the commands with Add, and BuildRibbon looks them up by
 * the same names, so a command must exist before the ribbon is built. Whether a command is enabled
 * or checked is worked out from the view, the store or the user's rights when asked, and not kept
 * here. Events are first read in LoadAfterShow; a new scope or a refresh reads everything again.
 * Printing lists the occurrences on the days that the screen shows.
 */
#include "practice/work/events/events_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/editors/calendar_popup.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"
#include "services/reports/report_template.h"
#include "services/reports/report_template_item.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quenley {

using calendar::GroupBy;
using calendar::ViewKind;

namespace {

// Joins the large and the small buttons of one ribbon group, in that order. The first list is
// taken by value, so neither operand is changed.
RibbonItems operator+(RibbonItems first, const RibbonItems& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// OK and Cancel, which close the dialog.
QDialogButtonBox* OkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A scope can be chosen when the user has any level of the permission that belongs to it.
bool Holds(TPMEventsScope scope)
{
    return VelServices->GetUser().GetACL(PermissionOf(scope)) != aclNone;
}

} // namespace

// Creates a command and files it under its name, which is how the ribbon finds it. Names must be
// unique: a second command with the same name would take the place of the first in FCommands.
Action& TPMEventsForm::Add(const QString& name, const QString& caption, const QString& icon, ActionOptions options)
{
    auto* action = new Action(this, name, caption, icon, std::move(options));
    FCommands[name] = action;
    return *action;
}

// The name must have been added before. at() throws for an unknown one, so a misspelt name shows
// as soon as the ribbon is built and not as a missing button.
Action& TPMEventsForm::Command(const QString& name) const
{
    return *FCommands.at(name);
}

TPMEventsForm::TPMEventsForm()
    : TVelTemplateFormRibbon({.Caption = tr("Events"), .Icon = "calendar", .HelpContext = 703002})
{
    calendar::CalendarView& view = fraCalendar.View;
    // These settings are made before the first load, so the first read already brings the
    // employees as resources. Changing the view here reads nothing, because the calendar ignores a
    // new range until it has been loaded once.
    fraCalendar.Store.SetEmployeesAsResources(true);
    fraCalendar.Store.SetTextParts(true, true);
    view.setWorkingHours(QTime(8, 30), QTime(18, 0));
    view.setResourcesPerPage(10);
    dnNavigator.setObjectName("dnNavigator");
    dnNavigator.setRows(3);
    dnNavigator.follow(view);

    // Opening needs just a selection, since another user's event opens read-only; deleting needs
    // an event that the user may change.
    const auto selection = [this] { return fraCalendar.HasSelection(); };
    const auto editable = [this] { return fraCalendar.SelectionEditable(); };
    Add("acNewEvent", tr("New Event"), "event-new",
        {.shortcut = "Ctrl+N", .run = [this] { fraCalendar.NewEvent(false); }, .enabled = TPMEventsStore::MayWrite});
    Add("acNewRecurringEvent", tr("New Recurring Event"), "event-recurring",
        {.run = [this] { fraCalendar.NewEvent(true); }, .enabled = TPMEventsStore::MayWrite});
    Add("acEditEvent", tr("Open"), "edit", {.run = [this] { fraCalendar.EditSelected(); }, .enabled = selection});
    Add("acDeleteEvent", tr("Delete"), "delete",
        {.run = [this] { fraCalendar.DeleteSelected(); }, .enabled = editable});

    Add("acBack", tr("Back"), "back", {.shortcut = "Alt+Left", .run = [this] { fraCalendar.View.goBack(); }});
    Add("acForward", tr("Forward"), "forward",
        {.shortcut = "Alt+Right", .run = [this] { fraCalendar.View.goForward(); }});
    Add("acToday", tr("Go to Today"), "today", {.run = [this] { fraCalendar.View.goToday(); }});
    Add("acGoToDate", tr("Go to Date"), "calendar-day", {.run = [this] { GoToDate(); }});
    // Counts from today, whatever day was on the screen: on 9 March it shows 9 to 15 March.
    Add("acNext7Days", tr("Next 7 Days"), "calendar-week", {.run = [this] {
            fraCalendar.View.setDate(QDate::currentDate());
            fraCalendar.View.setDayCount(7);
        }});

    // Makes a command that switches to one kind of view. The kind is captured by value because the
    // command outlives this call. The check mark is read from the view, so it is also right when
    // the kind changes by another way, such as the calendar opening a day that was activated.
    const auto arrange = [this](const QString& name, const QString& caption, const QString& icon, ViewKind kind) {
        Add(name, caption, icon,
            {.run = [this, kind] { fraCalendar.View.setViewKind(kind); },
             .checked =
                 [this, kind] {
                     // The day view can show several days at once, and "Day" is marked only when
                     // it shows one. For the other kinds the number of days does not matter.
                     return fraCalendar.View.viewKind() == kind &&
                            (kind != ViewKind::Day || fraCalendar.View.dayCount() == 1);
                 }});
    };
    arrange("acDayView", tr("Day"), "calendar-day", ViewKind::Day);
    arrange("acWorkWeekView", tr("Work Week"), "calendar-workweek", ViewKind::WorkWeek);
    arrange("acWeekView", tr("Week"), "calendar-week", ViewKind::Week);
    arrange("acMonthView", tr("Month"), "calendar-month", ViewKind::Month);
    arrange("acTimelineView", tr("Timeline"), "calendar-timeline", ViewKind::Timeline);
    arrange("acYearView", tr("Year"), "calendar-year", ViewKind::Year);
    arrange("acGanttView", tr("Gantt"), "calendar-gantt", ViewKind::Gantt);
    arrange("acAgendaView", tr("Agenda"), "calendar-agenda", ViewKind::Agenda);

    // Works like the helper above, for the grouping: the three commands exclude each other because
    // the view has one grouping at a time.
    const auto group = [this](const QString& name, const QString& caption, const QString& icon, GroupBy by) {
        Add(name, caption, icon,
            {.run = [this, by] { fraCalendar.View.setGroupBy(by); },
             .checked = [this, by] { return fraCalendar.View.groupBy() == by; }});
    };
    group("acGroupByNone", tr("No Group"), "list", GroupBy::None);
    group("acGroupByDate", tr("Group by Date"), "calendar-day", GroupBy::Date);
    group("acGroupByResource", tr("Group by Resource"), "users", GroupBy::Resource);

    // A scope that the user has no permission for stays on the ribbon but disabled. The check mark
    // follows the store's scope, not the last click, so a refused change leaves the old mark.
    const auto scope = [this](const QString& name, const QString& caption, const QString& icon, TPMEventsScope of) {
        Add(name, caption, icon,
            {.run = [this, of] { SetScope(of); },
             .enabled = [of] { return Holds(of); },
             .checked = [this, of] { return fraCalendar.Store.Scope() == of; }});
    };
    scope("acScopeOwn", tr("Own"), "employee", TPMEventsScope::Own);
    scope("acScopeOffice", tr("Office"), "organisation", TPMEventsScope::Office);
    scope("acScopeDepartment", tr("Department"), "group", TPMEventsScope::Department);
    scope("acScopeOfficeDepartment", tr("Office/Department"), "tree", TPMEventsScope::OfficeDepartment);
    scope("acScopeAll", tr("All"), "users", TPMEventsScope::All);

    // The number of minutes becomes part of the name, from acScale60 to acScale5. BuildRibbon
    // lists these names one by one, so another step has to be added there as well.
    for (int minutes : {60, 30, 15, 10, 6, 5})
        Add(QString("acScale%1").arg(minutes), tr("%1 Minutes").arg(minutes), "clock",
            {.run = [this, minutes] { fraCalendar.View.setTimeScale(minutes); },
             .checked = [this, minutes] { return fraCalendar.View.timeScale() == minutes; }});
    Add("acCompressWeekends", tr("Compress Weekends"), "calendar-week",
        {.run = [this] { fraCalendar.View.setCompressWeekends(!fraCalendar.View.compressWeekends()); },
         .checked = [this] { return fraCalendar.View.compressWeekends(); }});
    Add("acWorkingHoursOnly", tr("Working Hours"), "timesheet",
        {.run = [this] { fraCalendar.View.setWorkingHoursOnly(!fraCalendar.View.workingHoursOnly()); },
         .checked = [this] { return fraCalendar.View.workingHoursOnly(); }});
    Add("acSnapToSlots", tr("Snap Events to Time Slots"), "grid",
        {.run = [this] { fraCalendar.View.setSnapToSlots(!fraCalendar.View.snapToSlots()); },
         .checked = [this] { return fraCalendar.View.snapToSlots(); }});
    // isVisible() is also false while the window itself is not shown, so the mark is right only
    // once the window is on the screen.
    Add("acDateNavigator", tr("Date Navigator"), "calendar",
        {.run = [this] { dnNavigator.setVisible(!dnNavigator.isVisible()); },
         .checked = [this] { return dnNavigator.isVisible(); }});
    Add("acResourcesLayout", tr("Resources Layout"), "users", {.run = [this] { EditResourcesLayout(); }});
    Add("acResourcesIncrease", tr("Increase"), "add",
        {.hint = tr("One resource more on a page"),
         .run = [this] { fraCalendar.View.setResourcesPerPage(fraCalendar.View.resourcesPerPage() + 1); }});
    // At least one resource stays on a page: the command is disabled at 1, so the number does not
    // reach 0.
    Add("acResourcesDecrease", tr("Decrease"), "remove",
        {.hint = tr("One resource less on a page"),
         .run = [this] { fraCalendar.View.setResourcesPerPage(fraCalendar.View.resourcesPerPage() - 1); },
         .enabled = [this] { return fraCalendar.View.resourcesPerPage() > 1; }});
    // Pages count from 0. With three pages the command works on pages 0 and 1 and stops on page 2,
    // where 2 + 1 is no longer less than 3; the previous-page command stops at 0.
    Add("acResourcesNextPage", tr("Next Resources"), "down",
        {.run = [this] { fraCalendar.View.setResourcePage(fraCalendar.View.resourcePage() + 1); },
         .enabled = [this] { return fraCalendar.View.resourcePage() + 1 < fraCalendar.View.resourcePageCount(); }});
    Add("acResourcesPreviousPage", tr("Previous Resources"), "up",
        {.run = [this] { fraCalendar.View.setResourcePage(fraCalendar.View.resourcePage() - 1); },
         .enabled = [this] { return fraCalendar.View.resourcePage() > 0; }});

    Add("acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { Print(TPrintMode::Print); }});
    Add("acPrintPreview", tr("Print Preview"), "print-preview", {.run = [this] { Print(TPrintMode::Preview); }});
    Add("acPageSetup", tr("Page Setup"), "page-setup", {.run = [this] { PageSetup(); }});
    Add("acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { Reload(); }});
}

Layout TPMEventsForm::BuildLayout()
{
    return Splitter{Column{Item{&dnNavigator}.noCaption(), Stretch{}}.named("lgNavigator").width(28),
                    Item{&fraCalendar}.noCaption().stretch(1)}
        .flush();
}

void TPMEventsForm::BuildRibbon(Ribbon& ribbon)
{
    // Turns names into ribbon items in the order given. The size applies to the whole list, so a
    // group with both sizes is put together from two calls.
    const auto items = [this](const QStringList& names, bool large = false) {
        RibbonItems result;
        for (const QString& name : names)
            result.push_back(large ? ribbon::large(Command(name)) : RibbonItem(Command(name)));
        return result;
    };
    // The tabs below name this context by its key as their last value, so the key must be spelt
    // the same in all of them.
    ribbon.addContext({"rcEvents", tr("Events"), QColor(0, 120, 200)});
    ribbon.addTab(
        {"rtEvents",
         tr("Events"),
         {{"rgEvent", tr("Event"),
           items({"acNewEvent", "acNewRecurringEvent"}, true) + items({"acEditEvent", "acDeleteEvent"})},
          {"rgNavigation", tr("Navigation"), items({"acBack", "acForward", "acToday", "acGoToDate", "acNext7Days"})},
          {"rgArrange", tr("Arrange"),
           items({"acDayView", "acWorkWeekView", "acWeekView", "acMonthView", "acTimelineView", "acYearView",
                  "acGanttView", "acAgendaView"})},
          {"rgGroupBy", tr("Group By"), items({"acGroupByNone", "acGroupByDate", "acGroupByResource"})},
          {"rgScope", tr("Events"),
           items({"acScopeOwn", "acScopeOffice", "acScopeDepartment", "acScopeOfficeDepartment", "acScopeAll"})}},
         "rcEvents"});
    ribbon.addTab(
        {"rtEventsView",
         tr("View"),
         {{"rgTimeScale", tr("Time Scale"),
           items({"acScale60", "acScale30", "acScale15", "acScale10", "acScale6", "acScale5"})},
          {"rgLayout", tr("Layout"),
           items(
               {"acCompressWeekends", "acWorkingHoursOnly", "acSnapToSlots", "acDateNavigator", "acResourcesLayout"})},
          {"rgResourcesPerPage", tr("Resources per page"),
           items({"acResourcesIncrease", "acResourcesDecrease", "acResourcesPreviousPage", "acResourcesNextPage"})}},
         "rcEvents"});
    ribbon.addTab({"rtEventsData",
                   tr("Data"),
                   {{"rgPrint", tr("Print"), items({"acPrint"}, true) + items({"acPrintPreview", "acPageSetup"})},
                    {"rgData", tr("Data"), items({"acRefresh"}, true)}},
                   "rcEvents"});
}

// The first read waits until the window is on the screen, so a slow database does not delay its
// appearance. It also sets the range of days, after which paging through the calendar reads by
// itself.
void TPMEventsForm::LoadAfterShow()
{
    Reload();
}

// Reads clients and employees as well as events, unlike the calendar's own Refresh, and does not
// restore the selection.
void TPMEventsForm::Reload()
{
    fraCalendar.Load();
}

void TPMEventsForm::SetScope(TPMEventsScope scope)
{
    // Asked again here, so that the method keeps to the permission whoever calls it and not just
    // through the command's enabled state.
    if (!Holds(scope))
        return;
    fraCalendar.Store.SetScope(scope);
    // The scope decides which employees are resources as well as which events are shown, so both
    // have to be read again.
    Reload();
}

void TPMEventsForm::GoToDate()
{
    QDialog dialog(this);
    dialog.setObjectName("dlgGoToDate");
    setHelpContext(dialog, helpContext(this));
    dialog.setWindowTitle(tr("Go to Date"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName("clDate");
    // The dialog opens on the day that the view stands on, so OK without a choice leaves that day
    // in place.
    calendar->setSelectedDate(fraCalendar.View.date());
    // Qt's own typing of a date into the calendar reads the keys by sections and goes to another day than the one
    // typed ("12 Jan 2026" to 12 December): the day is chosen with the arrow keys and the mouse.
    calendar->setDateEditEnabled(false);
    styleCalendar(*calendar);
    layout->addWidget(calendar);
    layout->addWidget(OkCancel(dialog));
    // A double click or Enter on a day accepts it at once, as OK does.
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() == QDialog::Accepted)
        fraCalendar.View.setDate(calendar->selectedDate());
}

// Which employees the resource-grouped views show, a page at a time.
void TPMEventsForm::EditResourcesLayout()
{
    QDialog dialog(this);
    dialog.setObjectName("dlgResourcesLayout");
    setHelpContext(dialog, helpContext(this));
    dialog.setWindowTitle(tr("Resources Layout"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("lbResources");
    // The view keeps the resources that are hidden, not those that are shown, so an employee who
    // is new to the list starts out ticked.
    const QSet<qint64> hidden = fraCalendar.View.hiddenResources();
    for (const auto& resource : fraCalendar.Store.Model.resources()) {
        auto* item = new QListWidgetItem(resource.name, list);
        // The id travels with the row, since names can repeat and could not be traced back to one
        // employee.
        item->setData(Qt::UserRole, resource.id);
        item->setCheckState(hidden.contains(resource.id) ? Qt::Unchecked : Qt::Checked);
    }
    layout->addWidget(list);
    if (list->count() == 0) {
        // Nobody to lay out: say why, in place of an empty list.
        list->hide();
        auto* reason = new QLabel(NoResourcesReason(), &dialog);
        reason->setObjectName("lbNoResources");
        reason->setWordWrap(true);
        // A label that wraps its text can shrink to a very narrow column; a width of fifty average
        // characters keeps the explanation readable in any font.
        reason->setMinimumWidth(reason->fontMetrics().averageCharWidth() * 50);
        layout->insertWidget(0, reason, 1, Qt::AlignTop);
        // With nobody to show or hide there is nothing to confirm.
        auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
        close->button(QDialogButtonBox::Close)->setText(tr("Close"));
        close->button(QDialogButtonBox::Close)->setIcon(icon("close"));
        // Qt gives the Close button the reject role, so pressing it arrives as rejected and not as
        // accepted.
        QObject::connect(close, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(close);
        dialog.exec();
        return;
    }
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The set is built anew from the rows and replaces the view's old one as a whole; a row that
    // is not ticked is hidden.
    QSet<qint64> hide;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() != Qt::Checked)
            hide.insert(list->item(row)->data(Qt::UserRole).toLongLong());
    fraCalendar.View.setHiddenResources(hide);
}

// Explains an empty list of resources. The rule comes first, followed by one sentence for a wider
// scope or another for the user's own. In the own scope a hint at wider scopes is added, but only
// if the user may choose at least one of them.
QString TPMEventsForm::NoResourcesReason() const
{
    const QString rule = tr("The calendar's resources are the employees of the scope who hold a position today.");
    if (fraCalendar.Store.Scope() != TPMEventsScope::Own)
        return rule + ' ' + tr("None in this scope does.");
    // Own is left out, since it is the scope that turned out empty. A user with the permission for
    // Office alone still gets the hint; one with none of the four does not.
    const bool wider = std::ranges::any_of(std::initializer_list{TPMEventsScope::Office, TPMEventsScope::Department,
                                                                 TPMEventsScope::OfficeDepartment, TPMEventsScope::All},
                                           Holds);
    return rule + ' ' + tr("You hold none, so your own scope has nobody to lay out.") +
           (wider ? ' ' + tr("A wider scope on the Events tab lists your colleagues.") : QString());
}

// Fills the report's table with one line for each occurrence on the visible days, so a daily event
// in a week's view gives seven lines. The caller owns the table, so it is still there when the
// report is printed after this method has returned.
void TPMEventsForm::FillReport(TReportTemplate& report, DataSet& lines)
{
    const calendar::CalendarModel& model = fraCalendar.Store.Model;
    const auto [first, last] = fraCalendar.View.visibleDays();
    lines.createTable({Field{"EVENT_DAY", tr("Day"), FieldType::Date},
                       Field{"EVENT_START_TIME", tr("Start"), FieldType::String, 5},
                       Field{"EVENT_FINISH_TIME", tr("End"), FieldType::String, 5},
                       Field{"EVENT_CAPTION", tr("Subject"), FieldType::String, 255},
                       Field{"EVENT_LOCATION", tr("Location"), FieldType::String, 255},
                       Field{"EMPLOYEE_NAME", tr("Employee"), FieldType::String, 92},
                       Field{"CONTRACTOR_NAME", tr("Client"), FieldType::String, 150}});
    const auto& clients = fraCalendar.Store.Clients();
    // The last visible day counts in full, so the range ends at the midnight after it: for 9 to 15
    // March it runs from 9 March 0:00 to 16 March 0:00.
    for (const auto& o : model.occurrences(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)))) {
        const auto& event = model.event(o.event);
        const QVariantMap data = event.data.toMap();
        lines.append();
        lines.set("EVENT_DAY", o.start.date());
        // An all-day event has no times worth printing, so both columns stay empty. Otherwise they
        // hold hours and minutes, such as 08:30, which fill the five characters of the column.
        lines.set("EVENT_START_TIME", event.allDay ? QString() : o.start.time().toString("HH:mm"));
        lines.set("EVENT_FINISH_TIME", event.allDay ? QString() : o.finish.time().toString("HH:mm"));
        lines.set("EVENT_CAPTION", event.caption);
        lines.set("EVENT_LOCATION", event.location);
        // The employee is found through the resources of the model, which is why the store has to
        // load the employees as resources.
        lines.set("EMPLOYEE_NAME", model.resourceName(data.value("EMPLOYEE_ID").toLongLong()));
        // An id that the store's clients do not include gives an empty name, and the line is still
        // printed.
        const auto client = clients.find(data.value("CONTRACTOR_ID").toLongLong());
        lines.set("CONTRACTOR_NAME", client == clients.end() ? QString() : client->second);
        lines.post();
    }
    report.DatasetList.AddDataSet(lines, tr("Events"), "Events");
    report.Params.AddParam("Title", tr("Events") + " " + QLocale().toString(first, QLocale::ShortFormat) + " – " +
                                        QLocale().toString(last, QLocale::ShortFormat));
}

// Builds the list afresh at each call, so it shows the days and events that the calendar has at
// that moment.
void TPMEventsForm::Print(TPrintMode mode)
{
    DataSet lines;
    TReportTemplate report("PM", "Events");
    // Holds nothing until the user has confirmed Page Setup once; the default paper shown in that
    // dialog is not applied before then.
    report.PageLayout = FPageLayout;
    FillReport(report, lines);
    // The item that FindItem gives comes first and the first of the templates second. If there are
    // no templates at all, the list of reports opens instead, and the mode has no effect.
    TReportTemplateItem* item = report.FindItem({});
    if (!item && report.Count() > 0)
        item = &report.GetItem(0);
    if (!item)
        report.ShowReports();
    else if (mode == TPrintMode::Print)
        item->Print();
    else
        item->Preview();
}

// The paper, its orientation and margins, asked of the user here: the print system's own dialog works only where a
// printer is installed.
void TPMEventsForm::PageSetup()
{
    // Without an earlier choice the dialog starts from A4 portrait with 20 mm on the left and 10
    // mm on the other sides. QMarginsF takes left, top, right and bottom, in that order.
    const QPageLayout current = FPageLayout.value_or(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                                 QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter));
    QDialog dialog(this);
    dialog.setObjectName("dlgPageSetup");
    setHelpContext(dialog, helpContext(this));
    dialog.setWindowTitle(tr("Page Setup"));
    auto* form = new QFormLayout(&dialog);
    auto* paper = new QComboBox(&dialog);
    paper->setObjectName("cbPaper");
    // Each entry carries Qt's number for the size, so the choice is read back by that number and
    // does not depend on the order or the translated name.
    for (const QPageSize::PageSizeId size :
         {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter, QPageSize::Legal})
        paper->addItem(QPageSize::name(size), int(size));
    // findData gives -1 for a size that is not in the list, and the first entry, A4, is chosen
    // then.
    paper->setCurrentIndex(std::max(0, paper->findData(int(current.pageSize().id()))));
    form->addRow(tr("Paper:"), paper);
    // The two buttons have the same parent, so Qt lets just one be on at a time. That is why it is
    // enough to ask about landscape at the end.
    auto* portrait = new QRadioButton(tr("Portrait"), &dialog);
    portrait->setObjectName("rbPortrait");
    auto* landscape = new QRadioButton(tr("Landscape"), &dialog);
    landscape->setObjectName("rbLandscape");
    (current.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow(tr("Orientation:"), orientation);
    // Asked for in millimetres whatever unit the layout uses, because the boxes below show
    // millimetres and the new layout is built with them.
    const QMarginsF margins = current.margins(QPageLayout::Millimeter);
    // Adds a row to the form as well as making the box, so the order of the four calls is the
    // order on the screen. The box accepts 0 to 100 with one decimal, and a value outside that
    // range is brought to the nearest limit.
    const auto margin = [&](const QString& name, const QString& caption, qreal value) {
        auto* box = new QDoubleSpinBox(&dialog);
        box->setObjectName(name);
        box->setRange(0, 100);
        box->setDecimals(1);
        box->setSuffix(tr(" mm"));
        box->setValue(value);
        form->addRow(caption, box);
        return box;
    };
    QDoubleSpinBox* left = margin("edLeft", tr("Left margin:"), margins.left());
    QDoubleSpinBox* top = margin("edTop", tr("Top margin:"), margins.top());
    QDoubleSpinBox* right = margin("edRight", tr("Right margin:"), margins.right());
    QDoubleSpinBox* bottom = margin("edBottom", tr("Bottom margin:"), margins.bottom());
    form->addRow(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after OK, so a cancelled dialog keeps the earlier layout. Print hands the new
    // one to the reports that it builds from now on.
    FPageLayout =
        QPageLayout(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())),
                    landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(left->value(), top->value(), right->value(), bottom->value()), QPageLayout::Millimeter);
}

} // namespace quenley
