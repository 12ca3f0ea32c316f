#pragma once

#include "platform/data/data_set.h"
#include "platform/widgets/calendar/calendar_model.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/editors/lookup_editor.h"
#include "platform/widgets/editors/memo_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The event editor of every calendar of the program: subject, place, times, label and status, the client, the
/// private and the client-visible marks, the notes, and how the event repeats. It is read-only for an event of
/// another employee, whose OK stays disabled. A rule that cannot be read is refused with the reason, and the dialog
/// stays open with what was typed.
class TEventsEditForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TEventsEditForm)

public:
    /// The event editor that every calendar uses.
    static bool Edit(QWidget* parent, calendar::CalendarEvent& event, bool readOnly);

    const calendar::CalendarEvent& Event() const { return FEvent; }

    LineEditor edCaption{Field{"edCaption", tr("Subject"), FieldType::String, 255}};
    LineEditor edLocation{Field{"edLocation", tr("Location"), FieldType::String, 255}};
    ColorEditor cbLabel{"cbLabel", tr("Label")};
    ComboEditor cbStatus{"cbStatus",
                         tr("Event status:"),
                         {tr("Not started"), tr("In progress"), tr("Complete"), tr("Waiting"), tr("Deferred")}};
    DateEditor deStart{"deStart", tr("Start")};
    TimeEditor teStart{"teStart", tr("Start time")};
    DateEditor deFinish{"deFinish", tr("End")};
    TimeEditor teFinish{"teFinish", tr("End time")};
    CheckEditor chAllDay{"chAllDay", tr("All day event")};
    /// Picked from a list of the clients' name, code, e-mail, phone and city, in the order of their e-mail.
    LookupEditor cbClient{Field{"cbClient", tr("Client"), FieldType::BigInt}};
    CheckEditor chPrivate{"chPrivate", tr("Private event")};
    CheckEditor chVisibleForClient{"chVisibleForClient", tr("Visible for client")};
    MemoEditor meMessage{Field{"meMessage", tr("Notes"), FieldType::Memo, 1024}};
    ComboEditor cbRecurrence{
        "cbRecurrence",
        tr("Repeats"),
        {tr("Does not repeat"), tr("Daily"), tr("Weekly"), tr("Monthly"), tr("Yearly"), tr("By a rule")}};
    NumberEditor seInterval{"seInterval", tr("Every")};
    CheckEditor chDays[7]{{"chMonday", QLocale().dayName(1, QLocale::ShortFormat)},
                          {"chTuesday", QLocale().dayName(2, QLocale::ShortFormat)},
                          {"chWednesday", QLocale().dayName(3, QLocale::ShortFormat)},
                          {"chThursday", QLocale().dayName(4, QLocale::ShortFormat)},
                          {"chFriday", QLocale().dayName(5, QLocale::ShortFormat)},
                          {"chSaturday", QLocale().dayName(6, QLocale::ShortFormat)},
                          {"chSunday", QLocale().dayName(7, QLocale::ShortFormat)}};
    NumberEditor seCount{"seCount", tr("Occurrences (0: no limit)")};
    DateEditor deUntil{"deUntil", tr("Until")};
    LineEditor edRule{Field{"edRule", tr("Rule"), FieldType::String, 8000}};

protected:
    TEventsEditForm(const calendar::CalendarEvent& event, bool readOnly);

    Layout BuildLayout() override;
    void DoCreate() override;

private:
    void LoadClients();
    void ShowEvent();
    void ShowRecurrence();
    /// The event as the fields now say; throws Error for what cannot be stored.
    calendar::CalendarEvent Collect() const;
    QString CollectRule() const;
    /// The rule box shows the rule that the pattern's fields make; only "By a rule" takes it as typed.
    void FollowRule();
    void acOkExecute();

    /// The clients of the register, read-only; the event's own client among them.
    DataSet Clients;
    calendar::CalendarEvent FEvent;
    bool FReadOnly;
    /// The exception dates of the series, kept whatever the pattern becomes.
    QStringList FExceptions;
    Action acOk{
        this, "acOk", tr("OK"), "ok", {.run = [this] { acOkExecute(); }, .enabled = [this] { return !FReadOnly; }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
