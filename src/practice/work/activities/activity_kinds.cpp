#include "practice/work/activities/activity_kinds.h"

#include "core/modules/work_management.h"
#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "platform/grid/grid.h"
#include "practice/work/activities/activity_data.h"
#include "practice/work/activities/activity_frames.h"

namespace quenley {
namespace {

// The columns that every kind's view has, as VIEW_PM_TASK_ACTIVITY gives them.
#define ACTIVITY_COLUMNS                                                                                                \
    "ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, EMPLOYEE_NAME, ACTIVITY_DATE, ACTIVITY_CREATED, ACTIVITY_NOTE, " \
    "ACTIVITY_STAGE, ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE, NEXT_ACTIVITY_ID, NEW_ASSIGNEE"

const Sql kComplete{"select " ACTIVITY_COLUMNS ", FINAL_RESOLUTION from VIEW_PM_TASK_ACT_COMPLETE "
                    "where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kContract{"select " ACTIVITY_COLUMNS ", ENGAGEMENT_ID from VIEW_PM_TASK_ACT_CONTRACT "
                    "where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kEmail{"select " ACTIVITY_COLUMNS ", RECIPIENT_EMAIL, RECIPIENT_NAME, EMAIL_ID from VIEW_PM_TASK_ACT_EMAIL "
                 "where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kFeedback{"select " ACTIVITY_COLUMNS ", FEEDBACK_UNTIL from VIEW_PM_TASK_ACT_FEEDBACK "
                    "where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kMeeting{"select " ACTIVITY_COLUMNS ", MEETING_DATE, MEETING_LOCATION, MEETING_DURATION, MEETING_STATUS, "
                   "EVENT_ID from VIEW_PM_TASK_ACT_MEETING where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kPhoneCall{"select " ACTIVITY_COLUMNS ", PHONECALL_DATE, PHONECALL_TIME, PHONECALL_DURATION, CONTACT_PHONE, "
                     "CONTACT_NAME, UPDATE_NOMENCLATURE_REQUEST, EVENT_ID from VIEW_PM_TASK_ACT_PHONECALL "
                     "where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kPhoneCallExt{"select " ACTIVITY_COLUMNS ", PHONECALL_DATE, PHONECALL_TIME, PHONECALL_DURATION, "
                        "OBJECTIVE_ID, TALKED_ABOUT, PHONECALL_RESULT, EVENT_ID from VIEW_PM_TASK_ACT_PCALL_EXT "
                        "where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kQuote{"select " ACTIVITY_COLUMNS ", QUOTE_ID from VIEW_PM_TASK_ACT_QUOTE where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kReminder{"select " ACTIVITY_COLUMNS ", REMIND_DATE, REMIND_TIME, REMIND_MIN_BEFORE, EVENT_ID "
                    "from VIEW_PM_TASK_ACT_REMINDER where ACTIVITY_ID = :ACTIVITY_ID"};

#undef ACTIVITY_COLUMNS

const Sql kPhoneNumbers{"select CONTACT_ID, ACTIVITY_ID, CONTACT_PHONE, CONTACT_NAME, CONTACT_NOTE, CALL_STATUS "
                        "from VIEW_PM_TASK_ACT_PCALL_EXT_CONT where ACTIVITY_ID = :ACTIVITY_ID order by CONTACT_ID"};
const Sql kObjectives{"select OBJECTIVE_ID, OBJECTIVE_NAME from VIEW_PM_TASK_OBJECTIVES order by OBJECTIVE_NAME"};
// What a contract or a quote may name: the engagements and the quotes of the task's client.
const Sql kClientEngagements{"select A.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME from VIEW_AUDITS A "
                             "join VIEW_PM_TASKS T on T.CONTRACTOR_ID = A.CONTRACTOR_ID "
                             "where T.TASK_ID = :TASK_ID order by A.AUDIT_NAME"};
const Sql kClientQuotes{"select Q.QUOTE_ID, Q.QUOTE_DATE, Q.QUOTE_TOTAL from VIEW_FDOCS_QUOTES Q "
                        "join VIEW_PM_TASKS T on T.CONTRACTOR_ID = Q.CONTRACTOR_ID "
                        "where T.TASK_ID = :TASK_ID order by Q.QUOTE_DATE desc, Q.QUOTE_ID desc"};

const char* const kContext = "TTaskActivityType";

QString Translated(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

bool IsEdit(const TPMTasksActivityDM& dm)
{
    return dm.Part() == TActivityPart::Edit;
}

/// The address book of the task's client, when the tasks' module is there to open it.
bool AddressBookAvailable()
{
    return HasModule<ITasks>();
}

/// A kind with nothing of its own: it differs from the others by its code and caption.
class TPlainKind : public TTaskActivityType
{
public:
    TPlainKind(const char* code, const char* caption) : FCode(code), FCaption(caption) {}

    QString GetActivityType() const override { return FCode; }
    QString GetActivityCaption() const override { return Translated(FCaption); }

private:
    const char* FCode;
    const char* FCaption;
};

/// A kind with a view and fields of its own.
class TOwnDataKind : public TPlainKind
{
public:
    TOwnDataKind(const char* code, const char* caption, const Sql& select, const char* view)
        : TPlainKind(code, caption), FSelect(select), FView(view)
    {
    }

    const Sql& SelectStatement() const override { return FSelect; }
    QString View() const override { return FView; }

private:
    const Sql& FSelect;
    const char* FView;
};

class TTaskActivityTypeComplete : public TOwnDataKind
{
public:
    TTaskActivityTypeComplete()
        : TOwnDataKind("COMPLETE", QT_TRANSLATE_NOOP("TTaskActivityType", "Complete"), kComplete,
                       "VIEW_PM_TASK_ACT_COMPLETE")
    {
    }

    bool IsFinalActivity() const override { return true; }
    std::vector<Field> OwnFields(TPMTasksActivityDM&) const override
    {
        return {Field{"FINAL_RESOLUTION", tr("Resolution"), FieldType::Integer}.required().choices(
            PickList<TTaskFinalResolution>())};
    }
    void NewRecord(TPMTasksActivityDM& dm) const override { dm.Activity.set("ACTIVITY_STAGE", 1); }
    /// The result tells how the task ended.
    void BeforePost(TPMTasksActivityDM& dm) const override
    {
        const Value resolution = dm.Activity["FINAL_RESOLUTION"];
        if (!resolution.isNull())
            dm.Activity.set("ACTIVITY_RESULT", CaptionOf(TTaskFinalResolution(resolution.toInt())));
    }
    Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart) const override { return Column{"FINAL_RESOLUTION"}; }
};

class TTaskActivityTypeContract : public TOwnDataKind
{
public:
    TTaskActivityTypeContract()
        : TOwnDataKind("CONTRACT", QT_TRANSLATE_NOOP("TTaskActivityType", "Contract"), kContract,
                       "VIEW_PM_TASK_ACT_CONTRACT")
    {
    }

    void DefineData(TPMTasksActivityDM& dm) const override
    {
        DataSet& engagements = dm.AddKindDataSet("Engagements");
        engagements.define({.select = kClientEngagements},
                           {Field{"AUDIT_ID", FieldType::BigInt}, Field{"AUDIT_SHIF", tr("Code")},
                            Field{"AUDIT_NAME", tr("Engagement")}});
        engagements.setReadOnly(true);
    }
    std::vector<Field> OwnFields(TPMTasksActivityDM& dm) const override
    {
        return {Field{"ENGAGEMENT_ID", tr("Contract"), FieldType::BigInt}.lookup(
            dm.KindDataSet("Engagements"), "AUDIT_ID", "AUDIT_NAME", {"AUDIT_SHIF", "AUDIT_NAME"})};
    }
    Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart) const override { return Column{"ENGAGEMENT_ID"}; }
};

class TTaskActivityTypeEmail : public TOwnDataKind
{
public:
    TTaskActivityTypeEmail()
        : TOwnDataKind("EMAIL", QT_TRANSLATE_NOOP("TTaskActivityType", "Send e-mail"), kEmail, "VIEW_PM_TASK_ACT_EMAIL")
    {
    }

    std::vector<Field> OwnFields(TPMTasksActivityDM&) const override
    {
        return {Field{"RECIPIENT_EMAIL", tr("E-mail"), FieldType::String, 255},
                Field{"RECIPIENT_NAME", tr("Recipient"), FieldType::String, 60},
                Field{"EMAIL_ID", FieldType::BigInt}.hidden()};
    }
    Layout OwnLayout(TPMTasksActivityFrame& frame, TActivityPart part) const override
    {
        TPMTasksActivityDM* dm = &frame.DM();
        const QString hint = part == TActivityPart::Edit ? tr("Select email") : tr("Select e-mail");
        Input email{"RECIPIENT_EMAIL"};
        if (AddressBookAvailable())
            email.button("address-book", hint, [dm] {
                QString address, name;
                if (!AuditApp->Get<ITasks>().SelectEmailFromAddressBook(dm->TaskID(), address, name))
                    return;
                dm->Activity.edit();
                dm->Activity.setValues({{"RECIPIENT_EMAIL", address}, {"RECIPIENT_NAME", name}});
            });
        return Column{email, "RECIPIENT_NAME"};
    }
};

class TTaskActivityTypeFeedback : public TOwnDataKind
{
public:
    TTaskActivityTypeFeedback()
        : TOwnDataKind("FEEDBACK", QT_TRANSLATE_NOOP("TTaskActivityType", "Will contact us"), kFeedback,
                       "VIEW_PM_TASK_ACT_FEEDBACK")
    {
    }

    std::vector<Field> OwnFields(TPMTasksActivityDM&) const override
    {
        return {Field{"FEEDBACK_UNTIL", tr("Wait until"), FieldType::Date}.required()};
    }
    Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart) const override { return Column{"FEEDBACK_UNTIL"}; }
};

class TTaskActivityTypeMeeting : public TOwnDataKind
{
public:
    TTaskActivityTypeMeeting()
        : TOwnDataKind("MEETING", QT_TRANSLATE_NOOP("TTaskActivityType", "Meeting"), kMeeting,
                       "VIEW_PM_TASK_ACT_MEETING")
    {
    }

    std::vector<Field> OwnFields(TPMTasksActivityDM&) const override
    {
        return {
            Field{"MEETING_DATE", tr("Date and time"), FieldType::DateTime},
            Field{"MEETING_LOCATION", tr("Location"), FieldType::String, 255},
            Field{"MEETING_DURATION", tr("Duration"), FieldType::Integer},
            Field{"MEETING_STATUS", tr("Meeting status"), FieldType::Integer}.choices(PickList<TTaskMeetingStatus>()),
            Field{"EVENT_ID", FieldType::BigInt}.hidden()};
    }
    void NewRecord(TPMTasksActivityDM& dm) const override
    {
        dm.Activity.set("MEETING_STATUS", 0);
        if (!IsEdit(dm))
            dm.Activity.set("MEETING_DURATION", 60);
    }
    Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart part) const override
    {
        if (part == TActivityPart::Initial)
            return Column{"MEETING_DATE", "MEETING_LOCATION", "MEETING_DURATION"};
        return Column{"MEETING_DATE", "MEETING_LOCATION", "MEETING_DURATION", "MEETING_STATUS"};
    }
    void FrameCreated(TPMTasksActivityFrame& frame) const override
    {
        if (!IsEdit(frame.DM()))
            return;
        DataSet* activity = &frame.Activity();
        activity->onChange("MEETING_STATUS", [activity] {
            activity->set("ACTIVITY_STAGE", MeetingStatusStage((*activity)["MEETING_STATUS"]));
        });
    }
};

/// "Select contact": the phone of one of the task's contacts, written by `write`.
template <class Write>
void SelectPhone(TPMTasksActivityDM* dm, Write write)
{
    QString phone, name;
    if (AuditApp->Get<ITasks>().SelectPhoneFromAddressBook(dm->TaskID(), phone, name))
        write(phone, name);
}

class TTaskActivityTypePhoneCall : public TOwnDataKind
{
public:
    TTaskActivityTypePhoneCall()
        : TOwnDataKind("PHONECALL", QT_TRANSLATE_NOOP("TTaskActivityType", "Phone call"), kPhoneCall,
                       "VIEW_PM_TASK_ACT_PHONECALL")
    {
    }

    std::vector<Field> OwnFields(TPMTasksActivityDM&) const override
    {
        return {Field{"PHONECALL_DATE", tr("Date"), FieldType::Date},
                Field{"PHONECALL_TIME", tr("Time"), FieldType::Time},
                Field{"PHONECALL_DURATION", tr("Duration"), FieldType::Integer},
                Field{"CONTACT_PHONE", tr("Phone"), FieldType::String, 30},
                Field{"CONTACT_NAME", tr("Name"), FieldType::String, 60},
                Field{"UPDATE_NOMENCLATURE_REQUEST", tr("Update nomenclature"), FieldType::Integer}.boolean().hidden(),
                Field{"EVENT_ID", FieldType::BigInt}.hidden()};
    }
    void NewRecord(TPMTasksActivityDM& dm) const override
    {
        dm.Activity.set("PHONECALL_DURATION", 10);
        if (IsEdit(dm))
            dm.Activity.set("UPDATE_NOMENCLATURE_REQUEST", 0);
    }
    Layout OwnLayout(TPMTasksActivityFrame& frame, TActivityPart) const override
    {
        TPMTasksActivityDM* dm = &frame.DM();
        Input phone{"CONTACT_PHONE"};
        if (AddressBookAvailable())
            phone.button("address-book", tr("Select contact"), [dm] {
                SelectPhone(dm, [dm](const QString& number, const QString& name) {
                    dm->Activity.edit();
                    dm->Activity.setValues({{"CONTACT_PHONE", number}, {"CONTACT_NAME", name}});
                });
            });
        return Column{Across{"PHONECALL_DATE", "PHONECALL_TIME", "PHONECALL_DURATION"}, phone, "CONTACT_NAME"};
    }
};

class TTaskActivityTypePhoneCallExt : public TOwnDataKind
{
public:
    TTaskActivityTypePhoneCallExt()
        : TOwnDataKind("PHONECALLEXT", QT_TRANSLATE_NOOP("TTaskActivityType", "Phone call (extended)"), kPhoneCallExt,
                       "VIEW_PM_TASK_ACT_PCALL_EXT")
    {
    }

    void DefineData(TPMTasksActivityDM& dm) const override
    {
        DataSet& objectives = dm.AddKindDataSet("Objectives");
        objectives.define({.select = kObjectives},
                          {Field{"OBJECTIVE_ID", FieldType::BigInt}, Field{"OBJECTIVE_NAME", tr("Objective")}});
        objectives.setReadOnly(true);

        DataSet& numbers = dm.AddKindDataSet("PhoneNumbers");
        numbers.define({.select = kPhoneNumbers,
                        .writeTo = "VIEW_PM_TASK_ACT_PCALL_EXT_CONT",
                        .key = {"CONTACT_ID", "GEN_PM_TASK_ACT_PCALL_EXT_ID"},
                        .cached = true},
                       {Field{"CONTACT_ID", FieldType::BigInt}.hidden(),
                        Field{"ACTIVITY_ID", FieldType::BigInt}.hidden(),
                        Field{"CONTACT_PHONE", tr("Phone"), FieldType::String, 30},
                        Field{"CONTACT_NAME", tr("Name"), FieldType::String, 60},
                        Field{"CALL_STATUS", tr("Status"), FieldType::Integer}
                            .choices(PickList<TTaskPhoneCallStatus>())
                            .initially(0),
                        Field{"CONTACT_NOTE", tr("Note"), FieldType::String, 255}});
        numbers.setMaster(&dm.Activity, "ACTIVITY_ID", "ACTIVITY_ID");
    }
    std::vector<Field> OwnFields(TPMTasksActivityDM& dm) const override
    {
        return {Field{"PHONECALL_DATE", tr("Date"), FieldType::Date},
                Field{"PHONECALL_TIME", tr("Time"), FieldType::Time},
                Field{"PHONECALL_DURATION", tr("Duration"), FieldType::Integer},
                Field{"OBJECTIVE_ID", tr("Objective"), FieldType::BigInt}.lookup(dm.KindDataSet("Objectives"),
                                                                                 "OBJECTIVE_ID", "OBJECTIVE_NAME"),
                Field{"TALKED_ABOUT", tr("Talked about"), FieldType::String, 1024},
                Field{"PHONECALL_RESULT", tr("Phone call result"), FieldType::Integer}.choices(
                    PickList<TTaskPhoneCallResult>()),
                Field{"EVENT_ID", FieldType::BigInt}.hidden()};
    }
    void NewRecord(TPMTasksActivityDM& dm) const override
    {
        dm.Activity.set("PHONECALL_DURATION", 10);
        dm.Activity.set("PHONECALL_RESULT", 0);
    }
    void SaveOwnData(TPMTasksActivityDM& dm) const override
    {
        DataSet& numbers = dm.KindDataSet("PhoneNumbers");
        if (numbers.isEditing())
            numbers.post();
        applyUpdates({&numbers});
    }
    Layout OwnLayout(TPMTasksActivityFrame& frame, TActivityPart part) const override
    {
        TPMTasksActivityDM* dm = &frame.DM();
        DataSet& numbers = dm->KindDataSet("PhoneNumbers");
        MenuItems buttons;
        Grid grid{"grPhoneNumbers", numbers};
        grid.columns({"CONTACT_PHONE", "CONTACT_NAME", "CALL_STATUS", GridColumn{"CONTACT_NOTE"}.stretch()});
        if (AddressBookAvailable()) {
            auto* addContact = new Action(&frame, "acAddContact", tr("Add contact"), "address-book", [dm, &numbers] {
                SelectPhone(dm, [dm, &numbers](const QString& phone, const QString& name) {
                    dm->Activity.edit();
                    numbers.append({{"CONTACT_PHONE", phone}, {"CONTACT_NAME", name}});
                });
            });
            addContact->enabledWhen([dm] { return !dm->ReadOnly(); });
            buttons.push_back(addContact);
        }
        grid.navigator(buttons);
        Column own{Across{"PHONECALL_DATE", "PHONECALL_TIME", "PHONECALL_DURATION"}, "OBJECTIVE_ID"};
        if (part == TActivityPart::Edit)
            own.add("PHONECALL_RESULT").add(Input{"TALKED_ABOUT"}.memo().lines(2));
        own.add(Group{tr("Phone numbers"), grid.lines(5)});
        return own;
    }
    void FrameCreated(TPMTasksActivityFrame& frame) const override
    {
        if (!IsEdit(frame.DM()))
            return;
        DataSet* activity = &frame.Activity();
        activity->onChange("PHONECALL_RESULT", [activity] {
            activity->set("ACTIVITY_STAGE", PhoneCallResultStage((*activity)["PHONECALL_RESULT"]));
        });
    }
};

class TTaskActivityTypeQuote : public TOwnDataKind
{
public:
    TTaskActivityTypeQuote()
        : TOwnDataKind("QUOTE", QT_TRANSLATE_NOOP("TTaskActivityType", "Quote"), kQuote, "VIEW_PM_TASK_ACT_QUOTE")
    {
    }

    void DefineData(TPMTasksActivityDM& dm) const override
    {
        DataSet& quotes = dm.AddKindDataSet("Quotes");
        quotes.define({.select = kClientQuotes},
                      {Field{"QUOTE_ID", tr("Quote"), FieldType::BigInt},
                       Field{"QUOTE_DATE", tr("Date"), FieldType::Date},
                       Field{"QUOTE_TOTAL", tr("Total sum"), FieldType::Decimal, 2}.money()});
        quotes.setReadOnly(true);
    }
    std::vector<Field> OwnFields(TPMTasksActivityDM& dm) const override
    {
        return {Field{"QUOTE_ID", tr("Quote"), FieldType::BigInt}.lookup(
            dm.KindDataSet("Quotes"), "QUOTE_ID", "QUOTE_ID", {"QUOTE_ID", "QUOTE_DATE", "QUOTE_TOTAL"})};
    }
    Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart) const override { return Column{"QUOTE_ID"}; }
};

class TTaskActivityTypeReminder : public TOwnDataKind
{
public:
    TTaskActivityTypeReminder()
        : TOwnDataKind("REMINDER", QT_TRANSLATE_NOOP("TTaskActivityType", "Reminder"), kReminder,
                       "VIEW_PM_TASK_ACT_REMINDER")
    {
    }

    std::vector<Field> OwnFields(TPMTasksActivityDM&) const override
    {
        return {Field{"REMIND_DATE", tr("Date"), FieldType::Date}.required(),
                Field{"REMIND_TIME", tr("Time"), FieldType::Time},
                Field{"REMIND_MIN_BEFORE", tr("Remind before"), FieldType::Integer},
                Field{"EVENT_ID", FieldType::BigInt}.hidden()};
    }
    Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart) const override
    {
        return Column{Across{"REMIND_DATE", "REMIND_TIME"}, "REMIND_MIN_BEFORE"};
    }
};

} // namespace

int MeetingStatusStage(const Value& status)
{
    const int value = status.isNull() ? 0 : status.toInt();
    return value >= tmsDeferred && value <= tmsHeld ? tasCompleted : tasActive;
}

int PhoneCallResultStage(const Value& result)
{
    const int value = result.isNull() ? 0 : result.toInt();
    return value >= tpcrBusy && value <= tpcrSuccess ? tasCompleted : tasActive;
}

void RegisterTaskActivityKinds()
{
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeComplete>());
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeContract>());
    TTaskActivityFactory::RegisterActivity(
        std::make_unique<TPlainKind>("DELETE.REQUEST", QT_TRANSLATE_NOOP("TTaskActivityType", "Request for deletion")));
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeEmail>());
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeFeedback>());
    TTaskActivityFactory::RegisterActivity(
        std::make_unique<TPlainKind>("LETTER", QT_TRANSLATE_NOOP("TTaskActivityType", "Send a letter")));
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeMeeting>());
    TTaskActivityFactory::RegisterActivity(
        std::make_unique<TPlainKind>("MORE_INFO", QT_TRANSLATE_NOOP("TTaskActivityType", "More information")));
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypePhoneCall>());
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypePhoneCallExt>());
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeQuote>());
    TTaskActivityFactory::RegisterActivity(std::make_unique<TTaskActivityTypeReminder>());
}

} // namespace quenley
