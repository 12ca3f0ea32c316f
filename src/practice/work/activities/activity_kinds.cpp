/*
 * Defines the twelve kinds of task activity as rows of one table and adapts each row to the
 * interface through which the framework calls a kind. A row gives a code, a caption, optionally a
 * view with its extra columns, and optional hooks, to which TDefinedKind forwards the virtual
 * calls. Data sets made by a row's Data hook are fetched by name in its other hooks, so Data has
 * to run before them. The SELECT variants are derived from the same rows, and the registered kinds
 * refer to the rows without copying them. The factory finds these kinds only after
 * RegisterTaskActivityKinds() has run.
 */
#include "practice/work/activities/activity_kinds.h"

#include "core/modules/work_management.h"
#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "platform/data/time_of_day.h"
#include "platform/grid/grid.h"
#include "practice/work/activities/activity_data.h"
#include "practice/work/activities/activity_frames.h"

#include <functional>

namespace quenley {
namespace {

using TFields = std::vector<Field>;

/// A kind as the registry holds it: its code and caption, the view of its own data with the columns that it adds
/// there (none for a kind that differs from the others only by code and caption), and the hooks by which it differs
/// from the framework. A hook left empty does nothing.
struct TKindDefinition
{
    // Stored activities are matched to their kind by this code. If it is changed, rows written
    // under the old one no longer find a kind: Caption() shows the bare code and GetActivityType()
    // throws.
    const char* Code;
    const char* Caption;
    const char* View = nullptr;
    // Pasted into the SELECT as a comma-separated list. It has to be set whenever View is, since
    // the code that builds the statement tests View alone and then uses both.
    const char* Columns = nullptr;
    bool Final = false;
    /// Lists of its own to pick from, made before the fields, which may look them up.
    std::function<void(TPMTasksActivityDM&)> Data;
    // The names of the fields returned here have to be among Columns, because the activity is read
    // with that list.
    std::function<TFields(TPMTasksActivityDM&)> Fields;
    std::function<void(TPMTasksActivityDM&)> NewRecord;
    std::function<void(TPMTasksActivityDM&)> BeforePost;
    std::function<void(TPMTasksActivityDM&)> SaveOwnData;
    std::function<Layout(TPMTasksActivityFrame&, TActivityPart)> OwnLayout;
    std::function<void(TPMTasksActivityFrame&)> FrameCreated;
};

// Translates in the context TTaskActivityType, the one under which QT_TRANSLATE_NOOP marks the
// captions in the table; in another context their translations would not be found.
QString Tr(const char* text)
{
    return TTaskActivityType::tr(text);
}

/// A number of minutes: shown with its unit, typed as the bare number.
Field Minutes(const char* name, const QString& label)
{
    return Field{name, label, FieldType::Integer}.format("0 '" + Tr("min") + "'", "0");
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

/// The kind's own fields one below the other, in both parts.
auto Below(std::initializer_list<const char*> names)
{
    // The array behind an initializer_list is gone by the time a frame is built, so the returned
    // hook keeps a vector of its own. Only the pointers are copied, which is why the names have to
    // be string literals.
    const std::vector<const char*> fields(names);
    return [fields](TPMTasksActivityFrame&, TActivityPart) {
        Column column;
        for (const char* name : fields)
            column.add(name);
        return Layout(column);
    };
}

/// A read-only list of the kind's own, opened with the activity.
void ReadOnlyList(TPMTasksActivityDM& dm, const QString& name, const Sql& select, TFields fields)
{
    DataSet& list = dm.AddKindDataSet(name);
    list.define({.select = select}, std::move(fields));
    list.setReadOnly(true);
}

/// The activity's stage follows the value of `column`, as `stage` gives it, while the whole activity is edited.
auto StageFollows(const char* column, int (*stage)(const Value&))
{
    // Makes a FrameCreated hook. On a change of the column, the handler passes the new value
    // through the stage function and writes what it returns to ACTIVITY_STAGE: a MEETING_STATUS
    // between tmsDeferred and tmsHeld gives tasCompleted, another value tasActive. The column name
    // is kept as a pointer and has to be a literal.
    return [column, stage](TPMTasksActivityFrame& frame) {
        if (!IsEdit(frame.DM()))
            return;
        DataSet* activity = &frame.Activity();
        activity->onChange(column,
                           [activity, column, stage] { activity->set("ACTIVITY_STAGE", stage((*activity)[column])); });
    };
}

/// "Select contact": the phone of one of the task's contacts, written by `write`.
void SelectPhone(TPMTasksActivityDM* dm, const std::function<void(const QString&, const QString&)>& write)
{
    // The module is fetched without a check, so the buttons that lead here are added only when
    // AddressBookAvailable() is true. When the address book returns false, the write function is
    // not called and the activity is not put into edit mode.
    QString phone, name;
    if (AuditApp->Get<ITasks>().SelectPhoneFromAddressBook(dm->TaskID(), phone, name))
        write(phone, name);
}

// What a contract, a quote or an e-mail may name: the engagements and the quotes of the task's client, and the
// messages that the user sent.
const Sql kClientEngagements{"select A.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME from VIEW_AUDITS A "
                             "join VIEW_PM_TASKS T on T.CONTRACTOR_ID = A.CONTRACTOR_ID "
                             "where T.TASK_ID = :TASK_ID order by A.AUDIT_NAME"};
// Joined by the client and not by the task, so quotes that have nothing to do with this task are
// offered too. The newest come first, and QUOTE_ID settles the order within one date.
const Sql kClientQuotes{"select Q.QUOTE_ID, Q.QUOTE_DATE, Q.QUOTE_TOTAL from VIEW_FDOCS_QUOTES Q "
                        "join VIEW_PM_TASKS T on T.CONTRACTOR_ID = Q.CONTRACTOR_ID "
                        "where T.TASK_ID = :TASK_ID order by Q.QUOTE_DATE desc, Q.QUOTE_ID desc"};
// Takes no TASK_ID, unlike the two statements above: the list is the same for whatever task the
// activity belongs to.
const Sql kSentEmails{"select EMAIL_ID, EMAIL_SENT, EMAIL_TO, EMAIL_SUBJECT from VIEW_USER_MESSAGE_EMAIL_SENT "
                      "order by EMAIL_SENT desc, EMAIL_ID desc"};
const Sql kPhoneNumbers{"select CONTACT_ID, ACTIVITY_ID, CONTACT_PHONE, CONTACT_NAME, CONTACT_NOTE, CALL_STATUS "
                        "from VIEW_PM_TASK_ACT_PCALL_EXT_CONT where ACTIVITY_ID = :ACTIVITY_ID order by CONTACT_ID"};
const Sql kObjectives{"select OBJECTIVE_ID, OBJECTIVE_NAME from VIEW_PM_TASK_OBJECTIVES order by OBJECTIVE_NAME"};

// Shared by PHONECALL and PHONECALLEXT, whose Columns both start with these three names. A field
// added here has to be added to both lists.
TFields PhoneCallTime()
{
    return {Field{"PHONECALL_DATE", Tr("Date"), FieldType::Date},
            toTheMinute(Field{"PHONECALL_TIME", Tr("Time"), FieldType::Time}),
            Minutes("PHONECALL_DURATION", Tr("Duration"))};
}

// Lets a kind append its own fields to a shared group, keeping the order. Both lists are taken by
// value, so moving the fields out of the second one does not touch the caller's.
TFields operator+(TFields first, TFields second)
{
    for (Field& field : second)
        first.push_back(std::move(field));
    return first;
}

Layout EmailLayout(TPMTasksActivityFrame& frame, TActivityPart part)
{
    // The button's handler runs long after this function has returned, so it captures a copy of
    // this pointer and no local by reference.
    TPMTasksActivityDM* dm = &frame.DM();
    Input email{"RECIPIENT_EMAIL"};
    if (AddressBookAvailable())
        email.button("address-book", part == TActivityPart::Edit ? Tr("Select email") : Tr("Select e-mail"), [dm] {
            QString address, name;
            if (!AuditApp->Get<ITasks>().SelectEmailFromAddressBook(dm->TaskID(), address, name))
                return;
            // Edit mode starts only once an address has been chosen, so leaving the address book
            // without one does not mark the activity as changed. Address and name are then written
            // together and replace both earlier values.
            dm->Activity.edit();
            dm->Activity.setValues({{"RECIPIENT_EMAIL", address}, {"RECIPIENT_NAME", name}});
        });
    Column own{email, "RECIPIENT_NAME"};
    // The Fields hook of EMAIL gives EMAIL_ID its lookup in the Edit part only and hides it in the
    // other, so the control is added under the same condition.
    if (part == TActivityPart::Edit)
        own.add("EMAIL_ID");
    return own;
}

// The part is ignored, since both parts show the same controls for this kind.
Layout PhoneCallLayout(TPMTasksActivityFrame& frame, TActivityPart)
{
    TPMTasksActivityDM* dm = &frame.DM();
    Input phone{"CONTACT_PHONE"};
    if (AddressBookAvailable())
        phone.button("address-book", Tr("Select contact"), [dm] {
            SelectPhone(dm, [dm](const QString& number, const QString& name) {
                dm->Activity.edit();
                dm->Activity.setValues({{"CONTACT_PHONE", number}, {"CONTACT_NAME", name}});
            });
        });
    return Column{Across{"PHONECALL_DATE", "PHONECALL_TIME", "PHONECALL_DURATION"}, phone, "CONTACT_NAME"};
}

// The Data hook of PHONECALLEXT. It makes the list that OBJECTIVE_ID looks up and the editable
// list of numbers, which the layout and SaveOwnData later fetch under the name "PhoneNumbers".
void PhoneNumbers(TPMTasksActivityDM& dm)
{
    ReadOnlyList(dm, "Objectives", kObjectives,
                 {Field{"OBJECTIVE_ID", FieldType::BigInt}, Field{"OBJECTIVE_NAME", Tr("Objective")}});
    DataSet& numbers = dm.AddKindDataSet("PhoneNumbers");
    // Being cached, the edits stay in memory until the SaveOwnData hook applies them. That happens
    // after the activity has been written, so the rows do not reach the database before the
    // activity to which their ACTIVITY_ID refers.
    numbers.define(
        {.select = kPhoneNumbers,
         .writeTo = "VIEW_PM_TASK_ACT_PCALL_EXT_CONT",
         .key = {"CONTACT_ID", "GEN_PM_TASK_ACT_PCALL_EXT_ID"},
         .cached = true},
        {Field{"CONTACT_ID", FieldType::BigInt}.hidden(), Field{"ACTIVITY_ID", FieldType::BigInt}.hidden(),
         Field{"CONTACT_PHONE", Tr("Phone"), FieldType::String, 30},
         Field{"CONTACT_NAME", Tr("Name"), FieldType::String, 60},
         Field{"CALL_STATUS", Tr("Status"), FieldType::Integer}.choices(PickList<TTaskPhoneCallStatus>()).initially(0),
         Field{"CONTACT_NOTE", Tr("Note"), FieldType::String, 255}});
    // Ties the numbers to the current activity; the detail column is also the parameter by which
    // kPhoneNumbers selects its rows.
    numbers.setMaster(&dm.Activity, "ACTIVITY_ID", "ACTIVITY_ID");
}

Layout PhoneCallExtLayout(TPMTasksActivityFrame& frame, TActivityPart part)
{
    TPMTasksActivityDM* dm = &frame.DM();
    // Refers to the set held for the data module, not to a local, so the action below may capture
    // it by reference. The Data hook must already have made it.
    DataSet& numbers = dm->KindDataSet("PhoneNumbers");
    MenuItems buttons;
    Grid grid{"grPhoneNumbers", numbers};
    grid.columns({"CONTACT_PHONE", "CONTACT_NAME", "CALL_STATUS", GridColumn{"CONTACT_NOTE"}.stretch()});
    if (AddressBookAvailable()) {
        auto* addContact = new Action(&frame, "acAddContact", Tr("Add contact"), "address-book", [dm, &numbers] {
            SelectPhone(dm, [dm, &numbers](const QString& phone, const QString& name) {
                // The activity goes into edit mode as well, although only a row of the list is
                // added, so a change to the numbers alone still counts as an edit of the activity.
                dm->Activity.edit();
                numbers.append({{"CONTACT_PHONE", phone}, {"CONTACT_NAME", name}});
            });
        });
        // Given as a condition and not as a value, so it can be asked again when the read-only
        // state changes after the layout has been built.
        addContact->enabledWhen([dm] { return !dm->ReadOnly(); });
        buttons.push_back(addContact);
    }
    // Without the address book the list of buttons is empty, and numbers are typed into the grid
    // by hand.
    grid.navigator(buttons);
    Column own{Across{"PHONECALL_DATE", "PHONECALL_TIME", "PHONECALL_DURATION"}, "OBJECTIVE_ID"};
    // The initial part leaves the result at the 0 that NewRecord sets. StageFollows() also
    // attaches its handler in the Edit part only, so the stage moves just where the result can be
    // chosen.
    if (part == TActivityPart::Edit)
        own.add("PHONECALL_RESULT").add(Input{"TALKED_ABOUT"}.memo().lines(2));
    own.add(Group{Tr("Phone numbers"), grid.lines(5)});
    return own;
}

// The twelve kinds, in the order in which they are offered. They are made on first use, since the statements of
// this and other files are declared from them.
const std::vector<TKindDefinition>& Kinds()
{
    // Registered kinds hold references to these elements, so the vector must stay as it was built.
    // A new kind is a new row, and its place here decides its place among the choices. The
    // designated initialisers have to follow the order of the members in TKindDefinition. Captions
    // are only marked for translation here, because the table is first built during static
    // initialisation, before a translator can be installed.
    static const std::vector<TKindDefinition> kinds{
        {.Code = "COMPLETE",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Complete"),
         .View = "VIEW_PM_TASK_ACT_COMPLETE",
         .Columns = "FINAL_RESOLUTION",
         .Final = true,
         .Fields = [](TPMTasksActivityDM&) -> TFields {
             return {Field{"FINAL_RESOLUTION", Tr("Resolution"), FieldType::Integer}.required().choices(
                 PickList<TTaskFinalResolution>())};
         },
         .NewRecord = [](TPMTasksActivityDM& dm) { dm.Activity.set("ACTIVITY_STAGE", 1); },
         // The result tells how the task ended.
         .BeforePost =
             [](TPMTasksActivityDM& dm) {
                 // Runs on each post, so the caption of the chosen resolution replaces whatever
                 // ACTIVITY_RESULT held. A null resolution is not converted and leaves the result
                 // as it was.
                 const Value resolution = dm.Activity["FINAL_RESOLUTION"];
                 if (!resolution.isNull())
                     dm.Activity.set("ACTIVITY_RESULT", CaptionOf(TTaskFinalResolution(resolution.toInt())));
             },
         .OwnLayout = Below({"FINAL_RESOLUTION"})},
        {.Code = "CONTRACT",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Contract"),
         .View = "VIEW_PM_TASK_ACT_CONTRACT",
         .Columns = "ENGAGEMENT_ID",
         .Data =
             [](TPMTasksActivityDM& dm) {
                 // The name has to match the one that the Fields hook below asks for; the :TASK_ID
                 // of the statement limits the list to the client of this task.
                 ReadOnlyList(dm, "Engagements", kClientEngagements,
                              {Field{"AUDIT_ID", FieldType::BigInt}, Field{"AUDIT_SHIF", Tr("Code")},
                               Field{"AUDIT_NAME", Tr("Engagement")}});
             },
         .Fields = [](TPMTasksActivityDM& dm) -> TFields {
             // The activity stores AUDIT_ID while the user sees AUDIT_NAME; the last list names
             // the columns shown when picking.
             return {Field{"ENGAGEMENT_ID", Tr("Contract"), FieldType::BigInt}.lookup(
                 dm.KindDataSet("Engagements"), "AUDIT_ID", "AUDIT_NAME", {"AUDIT_SHIF", "AUDIT_NAME"})};
         },
         .OwnLayout = Below({"ENGAGEMENT_ID"})},
        {.Code = "DELETE.REQUEST", .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Request for deletion")},
        // The message sent is picked among the user's own, once the activity is edited as a whole.
        {.Code = "EMAIL",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Send e-mail"),
         .View = "VIEW_PM_TASK_ACT_EMAIL",
         .Columns = "RECIPIENT_EMAIL, RECIPIENT_NAME, EMAIL_ID",
         .Data =
             [](TPMTasksActivityDM& dm) {
                 // The list is made in the Edit part only, and the Fields hook tests the same
                 // condition before it asks for the list. The two conditions have to change
                 // together, or the lookup would ask for a set that was not added.
                 if (IsEdit(dm))
                     ReadOnlyList(dm, "SentEmails", kSentEmails,
                                  {Field{"EMAIL_ID", FieldType::BigInt},
                                   Field{"EMAIL_SENT", Tr("Sent"), FieldType::DateTime}, Field{"EMAIL_TO", Tr("To")},
                                   Field{"EMAIL_SUBJECT", Tr("Subject")}});
             },
         .Fields = [](TPMTasksActivityDM& dm) -> TFields {
             // Defined in both parts, since EMAIL_ID is in Columns and is read either way; in the
             // initial part it is merely hidden.
             Field sent{"EMAIL_ID", Tr("Sent email"), FieldType::BigInt};
             if (IsEdit(dm))
                 sent.lookup(dm.KindDataSet("SentEmails"), "EMAIL_ID", "EMAIL_SUBJECT",
                             {"EMAIL_SENT", "EMAIL_TO", "EMAIL_SUBJECT"});
             else
                 sent.hidden();
             return {Field{"RECIPIENT_EMAIL", Tr("E-mail"), FieldType::String, 255},
                     Field{"RECIPIENT_NAME", Tr("Recipient"), FieldType::String, 60}, std::move(sent)};
         },
         .OwnLayout = EmailLayout},
        {.Code = "FEEDBACK",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Will contact us"),
         .View = "VIEW_PM_TASK_ACT_FEEDBACK",
         .Columns = "FEEDBACK_UNTIL",
         .Fields = [](TPMTasksActivityDM&) -> TFields {
             return {Field{"FEEDBACK_UNTIL", Tr("Wait until"), FieldType::Date}.required()};
         },
         .OwnLayout = Below({"FEEDBACK_UNTIL"})},
        {.Code = "LETTER", .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Send a letter")},
        {.Code = "MEETING",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Meeting"),
         .View = "VIEW_PM_TASK_ACT_MEETING",
         .Columns = "MEETING_DATE, MEETING_LOCATION, MEETING_DURATION, MEETING_STATUS, EVENT_ID",
         .Fields = [](TPMTasksActivityDM&) -> TFields {
             // EVENT_ID has no control in the layout, but it needs a field because the statement
             // reads it. PHONECALL, PHONECALLEXT and REMINDER treat it in the same way.
             return {toTheMinute(Field{"MEETING_DATE", Tr("Date and time"), FieldType::DateTime}),
                     Field{"MEETING_LOCATION", Tr("Location"), FieldType::String, 255},
                     Minutes("MEETING_DURATION", Tr("Duration")),
                     Field{"MEETING_STATUS", Tr("Meeting status"), FieldType::Integer}.choices(
                         PickList<TTaskMeetingStatus>()),
                     Field{"EVENT_ID", FieldType::BigInt}.hidden()};
         },
         .NewRecord =
             [](TPMTasksActivityDM& dm) {
                 // MeetingStatusStage() also reads a null status as 0, so a new meeting and one
                 // without a status come out at the same stage.
                 dm.Activity.set("MEETING_STATUS", 0);
                 // Only a meeting created as the next step of another activity starts with 60
                 // minutes; in the Edit part this hook leaves the duration unset.
                 if (!IsEdit(dm))
                     dm.Activity.set("MEETING_DURATION", 60);
             },
         .OwnLayout = [](TPMTasksActivityFrame&, TActivityPart part) -> Layout {
             Column own{"MEETING_DATE", "MEETING_LOCATION", "MEETING_DURATION"};
             // As the next step, a meeting keeps the status 0 from NewRecord, since there is no
             // control here to change it.
             if (part == TActivityPart::Edit)
                 own.add("MEETING_STATUS");
             return own;
         },
         .FrameCreated = StageFollows("MEETING_STATUS", MeetingStatusStage)},
        {.Code = "MORE_INFO", .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "More information")},
        {.Code = "PHONECALL",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Phone call"),
         .View = "VIEW_PM_TASK_ACT_PHONECALL",
         .Columns = "PHONECALL_DATE, PHONECALL_TIME, PHONECALL_DURATION, CONTACT_PHONE, CONTACT_NAME, "
                    "UPDATE_NOMENCLATURE_REQUEST, EVENT_ID",
         .Fields = [](TPMTasksActivityDM&) -> TFields {
             return PhoneCallTime() +
                    TFields{Field{"CONTACT_PHONE", Tr("Phone"), FieldType::String, 30},
                            Field{"CONTACT_NAME", Tr("Name"), FieldType::String, 60},
                            Field{"UPDATE_NOMENCLATURE_REQUEST", Tr("Update nomenclature"), FieldType::Integer}
                                .boolean()
                                .hidden(),
                            Field{"EVENT_ID", FieldType::BigInt}.hidden()};
         },
         .NewRecord =
             [](TPMTasksActivityDM& dm) {
                 dm.Activity.set("PHONECALL_DURATION", 10);
                 // The duration of 10 minutes applies to both parts, but this flag is set only in
                 // the Edit part; in the initial part the hook leaves it unset.
                 if (IsEdit(dm))
                     dm.Activity.set("UPDATE_NOMENCLATURE_REQUEST", 0);
             },
         .OwnLayout = PhoneCallLayout},
        {.Code = "PHONECALLEXT",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Phone call (extended)"),
         .View = "VIEW_PM_TASK_ACT_PCALL_EXT",
         .Columns = "PHONECALL_DATE, PHONECALL_TIME, PHONECALL_DURATION, OBJECTIVE_ID, TALKED_ABOUT, PHONECALL_RESULT, "
                    "EVENT_ID",
         .Data = PhoneNumbers,
         .Fields = [](TPMTasksActivityDM& dm) -> TFields {
             return PhoneCallTime() +
                    TFields{Field{"OBJECTIVE_ID", Tr("Objective"), FieldType::BigInt}.lookup(
                                dm.KindDataSet("Objectives"), "OBJECTIVE_ID", "OBJECTIVE_NAME"),
                            Field{"TALKED_ABOUT", Tr("Talked about"), FieldType::String, 1024},
                            Field{"PHONECALL_RESULT", Tr("Phone call result"), FieldType::Integer}.choices(
                                PickList<TTaskPhoneCallResult>()),
                            Field{"EVENT_ID", FieldType::BigInt}.hidden()};
         },
         .NewRecord =
             [](TPMTasksActivityDM& dm) {
                 // Set in both parts. The initial part shows no control for the result, so a call
                 // created as a next step is stored with the result 0.
                 dm.Activity.set("PHONECALL_DURATION", 10);
                 dm.Activity.set("PHONECALL_RESULT", 0);
             },
         .SaveOwnData =
             [](TPMTasksActivityDM& dm) {
                 DataSet& numbers = dm.KindDataSet("PhoneNumbers");
                 // A row still being typed in the grid is not yet among the cached changes.
                 // Without this post, the last number entered would be left out of the updates
                 // applied below.
                 if (numbers.isEditing())
                     numbers.post();
                 applyUpdates({&numbers});
             },
         .OwnLayout = PhoneCallExtLayout,
         .FrameCreated = StageFollows("PHONECALL_RESULT", PhoneCallResultStage)},
        {.Code = "QUOTE",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Quote"),
         .View = "VIEW_PM_TASK_ACT_QUOTE",
         .Columns = "QUOTE_ID",
         .Data =
             [](TPMTasksActivityDM& dm) {
                 ReadOnlyList(dm, "Quotes", kClientQuotes,
                              {Field{"QUOTE_ID", Tr("Quote"), FieldType::BigInt},
                               Field{"QUOTE_DATE", Tr("Date"), FieldType::Date},
                               Field{"QUOTE_TOTAL", Tr("Total sum"), FieldType::Decimal, 2}.money()});
             },
         .Fields = [](TPMTasksActivityDM& dm) -> TFields {
             // A quote has no name to show, so QUOTE_ID serves as both the stored key and the
             // displayed text; the date and the total help to tell quotes apart in the list.
             return {Field{"QUOTE_ID", Tr("Quote"), FieldType::BigInt}.lookup(
                 dm.KindDataSet("Quotes"), "QUOTE_ID", "QUOTE_ID", {"QUOTE_ID", "QUOTE_DATE", "QUOTE_TOTAL"})};
         },
         .OwnLayout = Below({"QUOTE_ID"})},
        {.Code = "REMINDER",
         .Caption = QT_TRANSLATE_NOOP("TTaskActivityType", "Reminder"),
         .View = "VIEW_PM_TASK_ACT_REMINDER",
         .Columns = "REMIND_DATE, REMIND_TIME, REMIND_MIN_BEFORE, EVENT_ID",
         .Fields = [](TPMTasksActivityDM&) -> TFields {
             return {Field{"REMIND_DATE", Tr("Date"), FieldType::Date}.required(),
                     toTheMinute(Field{"REMIND_TIME", Tr("Time"), FieldType::Time}),
                     Minutes("REMIND_MIN_BEFORE", Tr("Remind before")), Field{"EVENT_ID", FieldType::BigInt}.hidden()};
         },
         .OwnLayout = [](TPMTasksActivityFrame&, TActivityPart) -> Layout {
             // The same in both parts, so the part is ignored. REMIND_DATE is the only required
             // field here; the time and the minutes may stay empty.
             return Column{Across{"REMIND_DATE", "REMIND_TIME"}, "REMIND_MIN_BEFORE"};
         }},
    };
    return kinds;
}

// Gives one set of macros for each row with a view. FEEDBACK gives view =
// VIEW_PM_TASK_ACT_FEEDBACK and own = FEEDBACK_UNTIL. DELETE.REQUEST, LETTER and MORE_INFO have no
// view and are skipped, which leaves nine variants of the twelve rows.
std::vector<Macros> OwnDataVariants()
{
    std::vector<Macros> variants;
    for (const TKindDefinition& kind : Kinds())
        if (kind.View)
            variants.push_back({{"view", kind.View}, {"own", kind.Columns}});
    return variants;
}

// A kind with data of its own reads its view: the columns that VIEW_PM_TASK_ACTIVITY gives, and its own.
const Sql kOwnDataActivity{"select ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, EMPLOYEE_NAME, ACTIVITY_DATE, "
                           "ACTIVITY_CREATED, ACTIVITY_NOTE, ACTIVITY_STAGE, ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE, "
                           "NEXT_ACTIVITY_ID, NEW_ASSIGNEE, &own from &view where ACTIVITY_ID = :ACTIVITY_ID",
                           OwnDataVariants()};

/// A kind of the table.
class TDefinedKind final : public TTaskActivityType
{
public:
    // Keeps a reference, so the definition has to outlive the kind. Rows of Kinds() do; a
    // temporary would leave it dangling.
    explicit TDefinedKind(const TKindDefinition& kind) : FKind(kind) {}

    bool IsFinalActivity() const override { return FKind.Final; }
    QString GetActivityType() const override { return FKind.Code; }
    // Translated at each call, so the caption follows the translator installed at that moment.
    QString GetActivityCaption() const override { return Tr(FKind.Caption); }
    SqlText SelectStatement() const override
    {
        // The macros are built from the same two members as in OwnDataVariants(), so each
        // statement asked for here is one of those declared. For FEEDBACK, the column list ends in
        // "NEW_ASSIGNEE, FEEDBACK_UNTIL" and the statement reads VIEW_PM_TASK_ACT_FEEDBACK.
        return FKind.View ? kOwnDataActivity.with({{"view", FKind.View}, {"own", FKind.Columns}})
                          : TTaskActivityType::SelectStatement();
    }
    // Tests the same member as SelectStatement(), which keeps the view that is written the same as
    // the one that is read.
    QString View() const override { return FKind.View ? FKind.View : TTaskActivityType::View(); }
    TFields OwnFields(TPMTasksActivityDM& dm) const override { return FKind.Fields ? FKind.Fields(dm) : TFields{}; }
    void DefineData(TPMTasksActivityDM& dm) const override { Run(FKind.Data, dm); }
    void NewRecord(TPMTasksActivityDM& dm) const override { Run(FKind.NewRecord, dm); }
    void BeforePost(TPMTasksActivityDM& dm) const override { Run(FKind.BeforePost, dm); }
    void SaveOwnData(TPMTasksActivityDM& dm) const override { Run(FKind.SaveOwnData, dm); }
    Layout OwnLayout(TPMTasksActivityFrame& frame, TActivityPart part) const override
    {
        return FKind.OwnLayout ? FKind.OwnLayout(frame, part) : Layout(Column{});
    }
    void FrameCreated(TPMTasksActivityFrame& frame) const override { Run(FKind.FrameCreated, frame); }

private:
    // Calling an empty std::function throws std::bad_function_call, and most rows leave some hooks
    // empty, so the check is needed for kinds such as LETTER, which has none.
    template <class Hook, class Argument>
    static void Run(const Hook& hook, Argument& argument)
    {
        if (hook)
            hook(argument);
    }

    const TKindDefinition& FKind;
};

} // namespace

// A null counts as 0. Both ends of the range are included, so a status numbered between
// tmsDeferred and tmsHeld completes the activity, and one outside them leaves it active.
// Renumbering the enumerators or adding one in between changes which statuses complete a meeting.
int MeetingStatusStage(const Value& status)
{
    const int value = status.isNull() ? 0 : status.toInt();
    return value >= tmsDeferred && value <= tmsHeld ? tasCompleted : tasActive;
}

// Works like MeetingStatusStage(), with the range from tpcrBusy to tpcrSuccess: a busy line
// completes the activity just as a successful call does.
int PhoneCallResultStage(const Value& result)
{
    const int value = result.isNull() ? 0 : result.toInt();
    return value >= tpcrBusy && value <= tpcrSuccess ? tasCompleted : tasActive;
}

// Follows the order of the table and leaves out the kinds without a view of their own. The
// pointers are to string literals and stay valid for the whole run.
std::vector<const char*> ActivityKindViews()
{
    std::vector<const char*> views;
    for (const TKindDefinition& kind : Kinds())
        if (kind.View)
            views.push_back(kind.View);
    return views;
}

// Has to run before the factory is asked for one of these codes. A second run replaces each kind
// with an equal one but destroys the first objects, so references obtained earlier from the
// factory would dangle.
void RegisterTaskActivityKinds()
{
    for (const TKindDefinition& kind : Kinds())
        TTaskActivityFactory::RegisterActivity(std::make_unique<TDefinedKind>(kind));
}

} // namespace quenley
