/*
 * Lets the user edit one calendar event in a dialog and hands back the result. Edit copies the
 * event into the form, DoCreate fills the fields from that copy, and OK collects them into a new
 * event, which replaces the caller's only if everything could be read. The recurrence exists
 * twice, as pattern fields and as rule text: FollowRule keeps the text in step with the fields
 * until the user chooses to type the rule. Exception dates are taken out of the stored rule at the
 * start and added again when a pattern is written.
 */
#include "practice/work/events/events_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/system/error.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

using calendar::CalendarEvent;
using calendar::Frequency;
using calendar::Recurrence;
using calendar::SimpleRule;

// Positions in the list of cbRecurrence. The four entries between them are the value of Frequency
// plus one, so the list and the enumeration must keep the same order.
constexpr int kNoRepeat = 0;
constexpr int kByRule = 5;

const Sql kEditorClients{"select CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_CODE, CONTRACTOR_EMAIL, CONTRACTOR_TEL, "
                         "REG_ADDRESS_CITY_NAME from VIEW_CRM_CONTRACTORS order by CONTRACTOR_NAME"};

} // namespace

// The caller's event is overwritten only after OK. On false it is as it was passed, and
// TPMEventsCalendar then writes nothing.
bool TEventsEditForm::Edit(QWidget*, CalendarEvent& event, bool readOnly)
{
    TInstance<TEventsEditForm> form(event, readOnly);
    if (form.ShowModal() != mrOk)
        return false;
    event = form.Event();
    return true;
}

TEventsEditForm::TEventsEditForm(const CalendarEvent& event, bool readOnly)
    : TTemplateSDIForm({.Caption = readOnly ? tr("Event (read-only)") : tr("Event"),
                        .Icon = "calendar",
                        .HelpContext = 703003,
                        .Size = {84, 34}}),
      FEvent(event),
      FReadOnly(readOnly)
{
    // Every time and without limit: the starting values for a pattern chosen afresh.
    // ShowRecurrence replaces them when the event has a rule that the fields can show.
    seInterval.setValue(1);
    seCount.setValue(0);
}

Layout TEventsEditForm::BuildLayout()
{
    return Column{edCaption,
                  edLocation,
                  Across{cbLabel, cbStatus},
                  Across{deStart, teStart, chAllDay},
                  Across{deFinish, teFinish},
                  cbClient,
                  Across{chPrivate, chVisibleForClient},
                  Group{tr("Recurrence"), cbRecurrence, Across{seInterval, seCount, deUntil},
                        Across{chDays[0], chDays[1], chDays[2], chDays[3], chDays[4], chDays[5], chDays[6]}, edRule}
                      .named("lgRecurrence"),
                  Item{meMessage}.stretch(1),
                  Buttons{Button{acOk}.primary(), acCancel}};
}

// The order matters. The clients are loaded before the event is shown, so that the client field
// has its list when it gets a value. The handlers are attached after that, so filling the fields
// does not rewrite the rule each time; the one call at the end brings the rule box and its lock up
// to date.
void TEventsEditForm::DoCreate()
{
    LoadClients();
    ShowEvent();
    if (FReadOnly)
        for (QWidget* editor : findChildren<QWidget*>())
            if (Editor* bound = Editor::of(editor))
                bound->setLocked(true);
    for (Editor* pattern : std::initializer_list<Editor*>{&cbRecurrence, &seInterval, &seCount, &deUntil})
        pattern->changed.add([this] { FollowRule(); });
    for (CheckEditor& day : chDays)
        day.changed.add([this] { FollowRule(); });
    FollowRule();
}

void TEventsEditForm::FollowRule()
{
    const bool byRule = cbRecurrence.value().toInt64() == kByRule;
    // In a read-only form DoCreate has locked all editors, and this must not open the rule box
    // again.
    if (!FReadOnly)
        edRule.setLocked(!byRule);
    if (byRule)
        return;
    try {
        // The box has a single line, so a line break is shown as a backslash and an n; CollectRule
        // turns it back. A rule with one exception date thus reads as two parts joined by \n.
        edRule.setValue(CollectRule().replace('\n', "\\n"));
    } catch (const Error&) {
        // A field that holds no value yet says so when the event is stored.
    }
}

// The register's clients, for a user who may read it, sorted by e-mail as the list shows them; the event's own
// client stays named for anyone else.
void TEventsEditForm::LoadClients()
{
    Clients.createTable({Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(),
                         Field{"CONTRACTOR_NAME", tr("Name"), FieldType::String, 150},
                         Field{"CONTRACTOR_CODE", tr("Code"), FieldType::String},
                         Field{"CONTRACTOR_EMAIL", tr("E-mail"), FieldType::String},
                         Field{"CONTRACTOR_TEL", tr("Phone"), FieldType::String},
                         Field{"REG_ADDRESS_CITY_NAME", tr("City"), FieldType::String}});
    const Value current = Value::fromVariant(FEvent.data.toMap().value("CONTRACTOR_ID"));
    // An event without a client counts as listed, so no row is made up for it below.
    bool currentListed = current.isNull();
    {
        const DataSet::Batch batch(Clients);
        if (VelServices->GetUser().GetACL("Contractors") != aclNone) {
            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
            for (const Query& row : read.query(kEditorClients)) {
                currentListed = currentListed || row["CONTRACTOR_ID"] == current;
                // The name is cut to the 150 characters that its column is declared with.
                Clients.load({{"CONTRACTOR_ID", row["CONTRACTOR_ID"]},
                              {"CONTRACTOR_NAME", row["CONTRACTOR_NAME"].toString().left(150)},
                              {"CONTRACTOR_CODE", row["CONTRACTOR_CODE"]},
                              {"CONTRACTOR_EMAIL", row["CONTRACTOR_EMAIL"]},
                              {"CONTRACTOR_TEL", row["CONTRACTOR_TEL"]},
                              {"REG_ADDRESS_CITY_NAME", row["REG_ADDRESS_CITY_NAME"]}});
            }
            read.commit();
        }
        // Reached when the user may not read the register, or when it does not list the event's
        // client. Client 42 then appears as "Client 42", which gives the field a name to show for
        // the id it holds.
        if (!currentListed)
            Clients.load({{"CONTRACTOR_ID", current}, {"CONTRACTOR_NAME", tr("Client %1").arg(current.toInt64())}});
    }
    Clients.setSort("CONTRACTOR_EMAIL");
    Clients.setReadOnly(true);
    Field field{"cbClient", tr("Client"), FieldType::BigInt};
    field.lookup(Clients, "CONTRACTOR_ID", "CONTRACTOR_NAME",
                 {"CONTRACTOR_NAME", "CONTRACTOR_CODE", "CONTRACTOR_EMAIL", "CONTRACTOR_TEL", "REG_ADDRESS_CITY_NAME"});
    // The field declared with the editor has no list; this one replaces it now that the clients
    // are loaded.
    cbClient.setField(std::move(field));
}

// The details that are not calendar properties come from the map in the event's data. A key that
// is missing reads as 0 or empty, so a new event without a status shows the first one, "Not
// started".
void TEventsEditForm::ShowEvent()
{
    const QVariantMap data = FEvent.data.toMap();
    edCaption.setValue(FEvent.caption);
    edLocation.setValue(FEvent.location);
    cbLabel.setColor(FEvent.color);
    cbStatus.setValue(data.value("EVENT_STATUS").toInt());
    deStart.setValue(FEvent.start.date());
    teStart.setValue(FEvent.start.time());
    deFinish.setValue(FEvent.finish.date());
    teFinish.setValue(FEvent.finish.time());
    chAllDay.setValue(FEvent.allDay ? 1 : 0);
    cbClient.setValue(Value::fromVariant(data.value("CONTRACTOR_ID")));
    chPrivate.setValue(data.value("EVENT_IS_PRIVATE").toInt() ? 1 : 0);
    chVisibleForClient.setValue(data.value("VISIBLE_FOR_CLIENT").toInt() ? 1 : 0);
    meMessage.setValue(data.value("EVENT_MESSAGE").toString());
    ShowRecurrence();
}

void TEventsEditForm::ShowRecurrence()
{
    cbRecurrence.setValue(kNoRepeat);
    edRule.setValue(QString(FEvent.recurrence).replace('\n', "\\n"));
    if (FEvent.recurrence.isEmpty())
        return;
    // Kept apart because the pattern fields have no place for them. If they were lost, saving the
    // series would bring back occurrences that had been taken out of it.
    for (const QString& line : FEvent.recurrence.split('\n'))
        if (line.startsWith("EXDATE:"))
            FExceptions << line.trimmed();
    const auto rule = Recurrence::tryParse(FEvent.recurrence);
    const auto simple = rule ? rule->simple() : std::nullopt;
    // Either the rule cannot be read or it says more than the fields can express. It is then
    // offered as text, just as it was stored, so that saving does not simplify it.
    if (!simple) {
        cbRecurrence.setValue(kByRule);
        return;
    }
    cbRecurrence.setValue(int(simple->frequency) + 1);
    seInterval.setValue(simple->interval);
    seCount.setValue(simple->count);
    deUntil.setValue(simple->until);
    // Days are numbered from 1 for Monday to 7 for Sunday, as Qt does, while the array starts at
    // 0.
    for (int day = 1; day <= 7; ++day)
        chDays[day - 1].setValue(simple->weekDays.contains(day) ? 1 : 0);
}

// Builds the rule from one of three sources: nothing for an event that does not repeat, the typed
// text, or the pattern fields with the exception dates put after them.
QString TEventsEditForm::CollectRule() const
{
    const int pattern = int(cbRecurrence.value().toInt64());
    if (pattern == kNoRepeat)
        return {};
    // FExceptions is not added here: text that came from the stored rule or from a pattern already
    // holds those lines, and they would appear twice.
    if (pattern == kByRule)
        return edRule.value().toString().trimmed().replace("\\n", "\n");
    SimpleRule rule;
    rule.frequency = Frequency(pattern - 1);
    // An interval of 0 or less becomes 1, and a negative count becomes 0, which means no limit.
    rule.interval = std::max<int>(1, int(seInterval.value().toInt64()));
    rule.count = std::max<int>(0, int(seCount.value().toInt64()));
    // An invalid date stands for a series without an end day.
    rule.until = deUntil.value().isNull() ? QDate() : deUntil.value().toDate();
    for (int day = 1; day <= 7; ++day)
        if (chDays[day - 1].value().toInt64())
            rule.weekDays << day;
    QString text = Recurrence::write(rule);
    for (const QString& exception : FExceptions)
        text += "\n" + exception;
    return text;
}

CalendarEvent TEventsEditForm::Collect() const
{
    // Starts from the event as it was opened, so whatever the form does not show, such as its id,
    // stays.
    CalendarEvent event = FEvent;
    event.caption = edCaption.value().toString();
    event.location = edLocation.value().toString();
    event.color = cbLabel.color();
    event.allDay = chAllDay.value().toInt64() != 0;
    const QDate startDay = deStart.value().toDate(), finishDay = deFinish.value().toDate();
    if (!startDay.isValid() || !finishDay.isValid())
        throw Error(tr("The event needs the days it begins and ends."));
    // An empty time counts as midnight, and an all-day event ignores the times that are still in
    // the fields.
    const QTime startTime = event.allDay || teStart.value().isNull() ? QTime(0, 0) : teStart.value().toTime();
    const QTime finishTime = event.allDay || teFinish.value().isNull() ? QTime(0, 0) : teFinish.value().toTime();
    event.start = QDateTime(startDay, startTime);
    event.finish = event.allDay ? QDateTime(finishDay.addDays(1), QTime(0, 0)) : QDateTime(finishDay, finishTime);
    if (event.finish < event.start)
        throw Error(tr("The event ends before it begins."));
    event.recurrence = CollectRule();
    // Patterns and typed rules pass the same test, so a text that the calendar could not read back
    // is not handed to the caller.
    if (!event.recurrence.isEmpty()) {
        QString reason;
        if (!Recurrence::tryParse(event.recurrence, &reason))
            throw Error(tr("The recurrence cannot be stored: %1").arg(reason));
    }
    // The map is copied and then changed key by key, so entries without a field here, such as the
    // employee's id, are kept.
    QVariantMap data = FEvent.data.toMap();
    data["EVENT_STATUS"] = cbStatus.value().isNull() ? 0 : int(cbStatus.value().toInt64());
    data["CONTRACTOR_ID"] = cbClient.value().toVariant();
    data["EVENT_IS_PRIVATE"] = chPrivate.value().toInt64() ? 1 : 0;
    data["VISIBLE_FOR_CLIENT"] = chVisibleForClient.value().toInt64() ? 1 : 0;
    data["EVENT_MESSAGE"] = meMessage.value().toVariant();
    event.data = data;
    return event;
}

void TEventsEditForm::acOkExecute()
{
    if (FReadOnly)
        return;
    for (QWidget* editor : findChildren<QWidget*>())
        if (Editor* bound = Editor::of(editor))
            bound->confirm();
    // Collect throws before anything is assigned or closed, so after an error FEvent is unchanged
    // and the dialog still shows what was typed.
    FEvent = Collect();
    Close(mrOk);
}

} // namespace quenley
