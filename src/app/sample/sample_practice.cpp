#include "app/sample/sample_practice.h"

#include "app/sample/sample_fieldwork.h"

#include "platform/data/decimal.h"
#include "platform/system/iso_codes.h"
#include "platform/widgets/calendar/recurrence.h"
#include "practice/timesheet/timesheet_rules.h"
#include "util/languages/interface_language.h"

#include <QSettings>

namespace quenley {
namespace {

/// Where the audit's close-down starts, a week before its planned end: on this day of March.
constexpr int kClearanceDay = 20;

QDateTime clearanceMeeting(const SampleYears& years)
{
    return years.atWork(2026, 3, kClearanceDay, 14);
}

/// Brightwater Foods took the proposal it was given on 18 February; its take-on starts the Monday after.
QDate takeOnOfBrightwater(const SampleYears& years)
{
    return years.date(2026, 2, 23);
}

/// The bank holidays of England in the year of the engagement's fieldwork and the next, which its work runs into.
std::vector<std::pair<QDate, QString>> bankHolidays(const SampleYears& years)
{
    std::vector<std::pair<QDate, QString>> holidays = SampleBankHolidays(years.year(2026));
    for (auto& holiday : SampleBankHolidays(years.year(2027)))
        holidays.push_back(std::move(holiday));
    return holidays;
}

/// The rule of a series that starts at `first`, without its occurrences on the bank holidays: nobody is in then.
QString onWorkingDays(const QString& rule, const QDateTime& first, qint64 duration, const SampleYears& years)
{
    calendar::Recurrence series = calendar::Recurrence::parse(rule);
    for (const auto& [date, name] : bankHolidays(years)) {
        const QDateTime day(date, QTime(0, 0));
        for (const calendar::OccurrenceTime& occurrence : series.occurrences(first, duration, day, day.addDays(1)))
            series = calendar::Recurrence::parse(series.withException(occurrence.start));
    }
    return series.text();
}

void addEvent(SampleDatabase& db, const SampleYears& years, const QString& caption, const QDateTime& start,
              const QDateTime& finish, const Value& client, const QString& location = {}, const QString& rule = {})
{
    db.scalar("execute procedure ADD_PM_EVENT(null, :CAPTION, null, :LOCATION, :TYPE, :START, :FINISH, 2, null, "
              "0, 0, 0, null, null, -1, :RULE, null, null, null, :CONTRACTOR_ID, 0)",
              {{"CAPTION", caption},
               {"LOCATION", Value::textOrNull(location)},
               {"TYPE", rule.isEmpty() ? 0 : 1},
               {"START", start},
               {"FINISH", finish},
               {"RULE", rule.isEmpty() ? Value() : Value(onWorkingDays(rule, start, start.secsTo(finish), years))},
               {"CONTRACTOR_ID", client}});
}

/// The calendar of whoever opens the file: a briefing every working day from the year's first, which any working
/// day's view shows, the week's check of the timesheets, and the meetings of the audit. The repeating ones skip the
/// bank holidays.
void addEvents(SampleDatabase& db, const SampleFirm& firm)
{
    const SampleYears& years = firm.years;
    const auto at = [&](int month, int day, int hour, int minute = 0) {
        return years.atWork(2026, month, day, hour, minute);
    };
    const QDate firstWorkingDay = SampleFirstWorkingDay(years.year(2026));
    addEvent(db, years, "Morning briefing", {firstWorkingDay, QTime(9, 0)}, {firstWorkingDay, QTime(9, 15)}, {},
             "Meeting room 2", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    addEvent(db, years, "Timesheets of the week checked", at(1, 9, 16), at(1, 9, 16, 30), {}, {},
             "RRULE:FREQ=WEEKLY;BYDAY=FR");
    addEvent(db, years, "Planning meeting with the directors of Calder Mills", at(1, 12, 10), at(1, 12, 12),
             firm.client, "Calder Mills, Dean Clough, Halifax");
    addEvent(db, years, "Bank confirmations due back", at(2, 3, 9), at(2, 3, 9, 30), firm.client);
    addEvent(db, years, "Proposal to Brightwater Foods", at(2, 18, 11), at(2, 18, 12), firm.otherClient,
             "Brightwater Foods, Howley Park, Morley");
    const QDateTime clearance = clearanceMeeting(years);
    addEvent(db, years, "Clearance meeting with the directors of Calder Mills", clearance, clearance.addSecs(2 * 3600),
             firm.client, "Calder Mills, Dean Clough, Halifax");
}

/// The staff's own calendars, each written under the login of its owner, who is the event's one attendee: the
/// audit's meetings that each of them goes to, and their own days of work on it, as their time records them.
void addStaffEvents(const SampleLogins& staff, const SampleFirm& firm)
{
    const SampleYears& years = firm.years;
    const auto at = [&](int month, int day, int hour, int minute = 0) {
        return years.atWork(2026, month, day, hour, minute);
    };
    const QString atTheClient = "Calder Mills, Dean Clough, Halifax";
    const QDateTime clearance = clearanceMeeting(years);
    for (SampleDatabase* attendee : {&staff.partner, &staff.manager, &staff.assistant})
        addEvent(*attendee, years, "Planning meeting with the directors of Calder Mills", at(1, 12, 10), at(1, 12, 12),
                 firm.client, atTheClient);
    addEvent(staff.manager, years, "Bank confirmations due back", at(2, 3, 9), at(2, 3, 9, 30), firm.client);
    addEvent(staff.assistant, years, "Cash and bank at Calder Mills", at(2, 3, 9), at(2, 3, 17), firm.client,
             atTheClient);
    addEvent(staff.assistant, years, "Receivables: ageing analysis with the credit controller", at(2, 5, 9, 30),
             at(2, 5, 10, 30), firm.client, atTheClient);
    for (SampleDatabase* attendee : {&staff.partner, &staff.manager})
        addEvent(*attendee, years, "Clearance meeting with the directors of Calder Mills", clearance,
                 clearance.addSecs(2 * 3600), firm.client, atTheClient);
}

/// The engagement's plan, made from the methodology's template, with the dates and people the manager gave it, and
/// when the work of each began and ended as the staff's time and sign-offs tell it. Left to itself the plan would
/// take the moment the file is written for those.
void addPlan(SampleDatabase& db, const SampleFirm& firm)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:AUDIT_ID)", {{"AUDIT_ID", firm.engagement}});
    const SampleYears& years = firm.years;
    const auto at = [&](int month, int day, int hour, int minute = 0) {
        return years.atWork(2026, month, day, hour, minute);
    };
    constexpr int kPlanned = 0, kInProgress = 2, kCompleted = 3;
    const std::tuple<const char*, qint64, QDate, QDate, int, QDateTime, QDateTime> tasks[] = {
        {"Planning", firm.staff.manager, years.workday(2026, 1, 12), years.workday(2026, 1, 16), kCompleted,
         at(1, 12, 9), at(1, 16, 16, 45)},
        {"Fieldwork",
         firm.staff.manager,
         years.workday(2026, 2, 2),
         years.workday(2026, 2, 13),
         kInProgress,
         at(2, 2, 9),
         {}},
        {"Cash and bank", firm.staff.assistant, years.workday(2026, 2, 2), years.workday(2026, 2, 6), kCompleted,
         at(2, 3, 9), at(2, 3, 17)},
        {"Completion", firm.staff.partner, years.workday(2026, 3, 16), years.workday(2026, 3, 27), kPlanned, {}, {}}};
    for (const auto& [title, assignee, start, due, status, started, finished] : tasks)
        db.execute("update VIEW_USER_ENGAGEMENT_TASKS set ASSIGNEE_ID = :ASSIGNEE, START_DATE = :START, "
                   "DUE_DATE = :DUE, TASK_STATUS = :STATUS, ACTUAL_START = :STARTED, ACTUAL_FINISH = :FINISHED "
                   "where AUDIT_ID = :AUDIT_ID and TASK_TITLE = :TITLE",
                   {{"ASSIGNEE", assignee},
                    {"START", start},
                    {"DUE", due},
                    {"STATUS", status},
                    {"STARTED", started.isValid() ? Value(started) : Value()},
                    {"FINISHED", finished.isValid() ? Value(finished) : Value()},
                    {"AUDIT_ID", firm.engagement},
                    {"TITLE", title}});
    // Each finished task was completed by the one it was given to, not by whoever writes the file.
    db.execute("update PM_TASKS set COMPLETED_BY = ASSIGNEE_ID where TASK_STATUS in (3, 6) and TASK_ID in "
               "(select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :AUDIT_ID)",
               {{"AUDIT_ID", firm.engagement}});
    // The plan was made on the engagement's first day, and each change of a task when its work began or ended, or
    // else when the plan was made.
    const QDateTime made = at(1, 12, 9);
    db.execute("update AD_AUDIT_PLAN set PLAN_CREATED_ON = :MADE where AUDIT_ID = :AUDIT_ID",
               {{"MADE", made}, {"AUDIT_ID", firm.engagement}});
    db.execute("update PM_TASK_STATUS_CHANGE C set C.CHANGE_DATE = coalesce((select iif(C.NEW_STATUS in (3, 6), "
               "T.ACTUAL_FINISH, iif(C.NEW_STATUS = 2, T.ACTUAL_START, null)) from PM_TASKS T where T.TASK_ID = "
               "C.TASK_ID), :MADE) where C.TASK_ID in (select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = "
               ":AUDIT_ID)",
               {{"MADE", made}, {"AUDIT_ID", firm.engagement}});
}

struct TemplateTask
{
    const char* title;
    qint64 assignee;
    int startOffset, dueOffset, hours;
};

/// A workflow template offered in one module, its tasks below a first one that they follow.
qint64 addWorkflow(SampleDatabase& db, const Value& group, const char* code, const char* name, const char* module,
                   const char* description, const std::vector<TemplateTask>& tasks)
{
    const Value workflow = insertRow(db, "VIEW_PM_WORKFLOWS",
                                     {{"WORKFLOW_CODE", code},
                                      {"WORKFLOW_NAME", name},
                                      {"GROUP_ID", group},
                                      {"WORKFLOW_DESCRIPTION", description},
                                      {"IN_ALL_DEPARTMENTS", 1}},
                                     "WORKFLOW_ID");
    insertRow(db, "VIEW_PM_WORKFLOW_MODULES", {{"WORKFLOW_ID", workflow}, {"MODULE_ID", module}}, "WORKFLOW_ID");
    Value parent;
    int number = 1; // as the workflow editor numbers a template's tasks
    for (const TemplateTask& task : tasks) {
        const Value id = insertRow(db, "VIEW_PM_WORKFLOW_TASKS",
                                   {{"WORKFLOW_ID", workflow},
                                    {"TASK_NO", number++},
                                    {"TASK_TITLE", task.title},
                                    {"TASK_DURATION", task.hours},
                                    {"TASK_STATUS", 1},
                                    {"TASK_PRIORITY", 2},
                                    {"PARENT_TASK_ID", parent},
                                    {"TASK_START_OFFSET", task.startOffset},
                                    {"TASK_DUE_OFFSET", task.dueOffset},
                                    {"ASSIGNEE_EMPLOYEE_ID", task.assignee ? Value(task.assignee) : Value()},
                                    {"ASSIGNEE_RESPONSIBLE_PERSON", task.assignee ? 0 : 1}},
                                   "TASK_ID");
        if (parent.isNull())
            parent = id;
    }
    return workflow.toInt64();
}

/// The close-down of the audit and the take-on of a new client, each run once. A run dates its tasks from the day it
/// is made; the manager gave the close-down's the days from the clearance meeting in the plan, and the take-on was run
/// from its first day.
void addWorkflows(SampleDatabase& db, const SampleFirm& firm)
{
    const SampleStaff& staff = firm.staff;
    const Value group = insertRow(db, "VIEW_PM_WORKFLOW_GROUPS", {{"GROUP_NAME", "Audit"}}, "GROUP_ID");
    const std::vector<TemplateTask> closeDownTasks{{"Close-down", 0, 0, 7, 0},
                                                   {"Letter of representation signed", staff.manager, 0, 3, 2},
                                                   {"Partner's final review", staff.partner, 3, 6, 6},
                                                   {"Auditor's report signed and sent", staff.partner, 6, 7, 1}};
    const qint64 closeDown = addWorkflow(db, group, "CLOSE", "Close-down of an audit", "Engagements",
                                         "From the clearance meeting to the signed report.", closeDownTasks);
    // The take-on belongs to no group, as the window first shows.
    const qint64 takeOn = addWorkflow(db, {}, "TAKEON", "New client take-on", "Contractors",
                                      "Identity, independence and the engagement letter before any work.",
                                      {{"Client take-on", 0, 0, 14, 0},
                                       {"Identity of the owners checked", staff.assistant, 0, 3, 1},
                                       {"Independence confirmed", staff.manager, 0, 5, 1},
                                       {"Engagement letter sent", staff.manager, 5, 14, 2}});
    const QString closeDownTitle = firm.years.text("Close-down of Calder Mills 2025");
    db.scalar("select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(:WORKFLOW_ID, :AUDIT_ID, :TITLE, null)",
              {{"WORKFLOW_ID", closeDown}, {"AUDIT_ID", firm.engagement}, {"TITLE", closeDownTitle}});
    // Counted in the days of the year that it was written for from the clearance meeting, each on a weekday.
    const auto fromClearance = [&](int days) { return firm.years.workday(2026, 3, kClearanceDay + days); };
    for (const TemplateTask& task : closeDownTasks)
        db.execute("update VIEW_USER_ENGAGEMENT_TASKS set START_DATE = :START, DUE_DATE = :DUE "
                   "where AUDIT_ID = :AUDIT_ID and TASK_TITLE = :TITLE",
                   {{"START", fromClearance(task.startOffset)},
                    {"DUE", fromClearance(task.dueOffset)},
                    {"AUDIT_ID", firm.engagement},
                    {"TITLE", &task == &closeDownTasks.front() ? closeDownTitle : QString(task.title)}});
    db.scalar("select TASK_ID from WF_CREATE_FROM_CONTRACTOR(:WORKFLOW_ID, :CONTRACTOR_ID, 'Take-on of Brightwater "
              "Foods', null, :START, :DUE)",
              {{"WORKFLOW_ID", takeOn},
               {"CONTRACTOR_ID", firm.otherClient},
               {"START", takeOnOfBrightwater(firm.years)},
               {"DUE", takeOnOfBrightwater(firm.years)}});
}

/// The firm's services at the prices of 2026, as the price list window stores them.
std::map<QString, qint64> addProducts(SampleDatabase& db, const SampleFirm& firm)
{
    const Value hour = insertRow(db, "VIEW_CRM_PRODUCT_UNITS", {{"UNIT_NAME", "hour"}}, "UNIT_ID");
    const Value job = insertRow(db, "VIEW_CRM_PRODUCT_UNITS", {{"UNIT_NAME", "job"}}, "UNIT_ID");
    const Value group = insertRow(
        db, "VIEW_CRM_PRODUCT_GROUPS",
        {{"GROUP_CODE", "ASR"}, {"GROUP_NAME", "Audit and assurance"}, {"DEPARTMENT_ID", firm.organisation.assurance}},
        "GROUP_ID");
    // The list that serves wherever none is named, in the firm's own currency. The standard currencies come when the
    // program first opens the file, so that one is stored now, named as they will be.
    for (const IsoCurrency& currency : isoCurrencies(CurrentLanguageCode()))
        if (currency.code == "GBP")
            db.execute("insert into VIEW_NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL) values "
                       "(:CODE, :NAME, :SYMBOL)",
                       {{"CODE", currency.code}, {"NAME", currency.name}, {"SYMBOL", currency.symbol}});
    db.execute("update VIEW_CRM_PRICELISTS set PRICELIST_CODE = 'STD', PRICELIST_CURRENCY = 'GBP' "
               "where PRICELIST_ID = 0");
    const Value version = insertRow(db, "VIEW_CRM_PRICELIST_VERSIONS",
                                    {{"PRICELIST_ID", 0},
                                     {"VERSION_CODE", firm.years.text("2026")},
                                     {"VERSION_NAME", firm.years.text("Prices of 2026")},
                                     {"VERSION_VALID_FROM", firm.years.date(2026, 1, 1)}},
                                    "VERSION_ID");
    constexpr int kByQuantity = 1, kFixed = 2;
    std::map<QString, qint64> products;
    // The tax return belongs to no group, as the window first shows.
    for (const auto& [code, name, unit, price, calculation, parent] :
         {std::tuple{"SA", "Statutory audit", job, 14500, kFixed, group},
          {"AH", "Audit work by the hour", hour, 95, kByQuantity, group},
          {"CT", "Corporation tax return", job, 1800, kFixed, Value()}}) {
        const qint64 product = insertRow(db, "VIEW_CRM_PRODUCTS",
                                         {{"PRODUCT_CODE", code},
                                          {"PRODUCT_NAME", name},
                                          {"PRODUCT_TYPE", 1},
                                          {"PARENT_ID", parent},
                                          {"DEPARTMENT_ID", firm.organisation.assurance},
                                          {"UNIT_ID", unit}},
                                         "PRODUCT_ID")
                                   .toInt64();
        db.execute("execute procedure UPDATE_CRM_PRODUCT_PRICES(:PRODUCT_ID, :VERSION_ID, :PRICE, 1, null, null, "
                   ":CALCULATION)",
                   {{"PRODUCT_ID", product}, {"VERSION_ID", version}, {"PRICE", price}, {"CALCULATION", calculation}});
        products[code] = product;
    }
    // What a client may add to a service, priced in the same list.
    for (const auto& [product, code, name, description, price] :
         {std::tuple{"SA", "GRP", "Group consolidation",
                     "Audit of the consolidated statements and the subsidiaries' returns", 4200},
          {"SA", "LND", "Report to the lender", "Agreed-upon procedures on the covenants of a loan", 1150},
          {"CT", "RDC", "Research and development claim", "The enhanced relief claimed with the return", 900}}) {
        const Value option = insertRow(db, "VIEW_CRM_PRODUCT_OPTIONS",
                                       {{"PRODUCT_ID", products.at(product)},
                                        {"OPTION_CODE", code},
                                        {"OPTION_NAME", name},
                                        {"OPTION_DESCRIPTION", description}},
                                       "OPTION_ID");
        db.execute("update VIEW_CRM_PRODUCT_PRICES_OPTS set OPTION_PRICE = :PRICE "
                   "where OPTION_ID = :OPTION_ID and VERSION_ID = :VERSION_ID",
                   {{"PRICE", price}, {"OPTION_ID", option}, {"VERSION_ID", version}});
    }
    return products;
}

/// The lists by which the firm classifies its clients and its services, its tickmarks and the tags of its tasks.
void addClassifications(SampleDatabase& db)
{
    const std::tuple<const char*, const char*, std::vector<std::pair<const char*, const char*>>> lists[] = {
        {"VIEW_CRM_ACTIVITY_TYPES",
         "TYPE",
         {{"MAN", "Manufacturing"}, {"RET", "Retail"}, {"SRV", "Services"}, {"CHA", "Charity"}}},
        {"VIEW_CRM_SECTORS_OF_ECONOMY",
         "SECTOR",
         {{"C13", "Manufacture of textiles"}, {"G47", "Retail trade"}, {"M69", "Legal and accounting activities"}}},
        {"VIEW_CRM_OWNERSHIP_TYPE",
         "OWNERSHIP",
         {{"LTD", "Private limited company"},
          {"PLC", "Public limited company"},
          {"LLP", "Limited liability partnership"}}},
        {"VIEW_CRM_MARKET_TYPE", "MARKET", {{"UK", "Domestic"}, {"EU", "European Union"}, {"EXP", "Export"}}}};
    for (const auto& [view, prefix, rows] : lists) {
        for (const auto& [code, name] : rows)
            insertRow(db, view,
                      {{QString("%1_CODE").arg(QLatin1String(prefix)), code},
                       {QString("%1_NAME").arg(QLatin1String(prefix)), name}},
                      QString("%1_ID").arg(QLatin1String(prefix)));
    }
    const std::tuple<const char*, const char*, std::vector<std::pair<const char*, const char*>>> characteristics[] = {
        {"SIZE", "Size of the client", {{"S", "Small company"}, {"M", "Medium-sized company"}, {"L", "Large company"}}},
        {"BASIS", "Basis of the fee", {{"FIX", "Fixed fee"}, {"HRS", "By the hour"}}}};
    for (const auto& [code, name, values] : characteristics) {
        const Value characteristic =
            insertRow(db, "VIEW_CRM_NOM_PRODUCT_CHARACT",
                      {{"CHARACTERISTICS_CODE", code}, {"CHARACTERISTICS_NAME", name}}, "CHARACTERISTICS_ID");
        for (const auto& [valueCode, valueName] : values)
            insertRow(db, "VIEW_CRM_NOM_PRODUCT_CHARAC_IT",
                      {{"CHARACTERISTICS_ID", characteristic},
                       {"CHARACTERISTIC_CODE", valueCode},
                       {"CHARACTERISTIC_NAME", valueName}},
                      "CHARACTERISTIC_ID");
    }
    for (const char* name : {"Head office", "Factory", "Warehouse", "Shop"})
        insertRow(db, "VIEW_CRM_CONTRACTOR_OFFICE_TYPE", {{"TYPE_NAME", name}}, "TYPE_ID");
    for (const char* name : {"Urgent", "Waiting for the client", "Year end", "Review"})
        insertRow(db, "VIEW_NOM_TAGS", {{"TAG_NAME", name}}, "TAG_ID");
    for (const auto& [symbols, code, description] :
         {std::tuple{"V", "VCH", "Vouched to the invoice or another source document"},
          {"A", "ADD", "Added and agreed: the total is right"},
          {"TB", "TB", "Agreed to the trial balance"},
          {"C", "CNF", "Agreed to a confirmation from a third party"},
          {"PY", "PY", "Agreed to last year's working papers"}})
        db.execute("insert into VIEW_NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                   "values (:SYMBOLS, :CODE, :DESCRIPTION)",
                   {{"SYMBOLS", symbols}, {"CODE", code}, {"DESCRIPTION", description}});
}

/// Where the clients work, by the kinds of premises above. Calder Mills' audit covers both of its sites, served from
/// the firm's head office.
void addPremises(SampleDatabase& db, const SampleFirm& firm)
{
    const auto type = [&](const char* name) {
        return db.scalar("select TYPE_ID from VIEW_CRM_CONTRACTOR_OFFICE_TYPE where TYPE_NAME = :NAME",
                         {{"NAME", name}});
    };
    const std::tuple<qint64, const char*, const char*, const char*, const char*, const char*, const char*> premises[] =
        {{firm.client, "Dean Clough mill", "Head office", "Halifax", "HX3 5AX", "Dean Clough Mills, Mill 4",
          "01422 555 0134"},
         {firm.client, "Hebden Bridge dye works", "Factory", "Hebden Bridge", "HX7 8AD", "Victoria Road",
          "01422 555 0190"},
         {firm.otherClient, "Howley Park bakery", "Factory", "Morley", "LS27 0BN", "Unit 9, Howley Park Road",
          "0113 555 0172"},
         {firm.otherClient, "Morley cold store", "Warehouse", "Morley", "LS27 0QS", "Unit 14, Howley Park Road",
          "0113 555 0185"}};
    for (const auto& [client, name, kind, city, postalCode, line, phone] : premises) {
        const Value premise = insertRow(db, "VIEW_CRM_CONTRACTOR_OFFICES",
                                        {{"CONTRACTOR_ID", client},
                                         {"OFFICE_NAME", name},
                                         {"OFFICE_TYPE_ID", type(kind)},
                                         {"ADDRESS_COUNTRY_CODE", "GB"},
                                         {"ADDRESS_CITY_NAME", city},
                                         {"ADDRESS_POSTAL_CODE", postalCode},
                                         {"ADDRESS_LINE", line},
                                         {"ADDRESS_PHONE", phone}},
                                        "OFFICE_ID");
        if (client == firm.client)
            db.execute("insert into VIEW_AUDIT_CONTRACT_CONTR_OFCS (AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE) "
                       "values (:AUDIT_ID, :PREMISE, :OFFICE_ID, :NOTE)",
                       {{"AUDIT_ID", firm.engagement},
                        {"PREMISE", premise},
                        {"OFFICE_ID", firm.organisation.headOffice},
                        {"NOTE", kind == QLatin1String("Factory") ? "Stock count at the year end"
                                                                  : "Fieldwork and the ledgers"}});
    }
}

/// The bank holidays on the calendar that every position follows unless it names another.
void addHolidays(SampleDatabase& db, const SampleYears& years)
{
    for (const auto& [date, name] : bankHolidays(years))
        db.execute("insert into VIEW_HR_WORKCALENDAR_HOLIDAYS (CALENDAR_ID, HOLIDAY_DATE, HOLIDAY_NAME) "
                   "values (0, :DATE, :NAME)",
                   {{"DATE", date}, {"NAME", name}});
}

/// The clients' sector, activity, ownership and markets, from the lists above.
void classifyClients(SampleDatabase& db, const SampleFirm& firm)
{
    const auto key = [&](const char* table, const char* prefix, const char* code) {
        return db.scalar(
            QString("select %2_ID from %1 where %2_CODE = :CODE").arg(QLatin1String(table), QLatin1String(prefix)),
            {{"CODE", code}});
    };
    for (const auto& [client, sector, activity, markets] :
         {std::tuple{firm.client, "C13", "MAN", std::vector<const char*>{"UK", "EXP"}},
          {firm.otherClient, "G47", "RET", std::vector<const char*>{"UK"}}}) {
        db.execute("insert into CRM_CONTRACTORS_ANALYTIC (CONTRACTOR_ID, SECTOR_ID, ACTIVITY_TYPE_ID, OWNERSHIP_ID) "
                   "values (:CONTRACTOR_ID, :SECTOR_ID, :ACTIVITY_TYPE_ID, :OWNERSHIP_ID)",
                   {{"CONTRACTOR_ID", client},
                    {"SECTOR_ID", key("CRM_SECTORS_OF_ECONOMY", "SECTOR", sector)},
                    {"ACTIVITY_TYPE_ID", key("CRM_ACTIVITY_TYPES", "TYPE", activity)},
                    {"OWNERSHIP_ID", key("CRM_OWNERSHIP_TYPE", "OWNERSHIP", "LTD")}});
        for (const char* market : markets)
            db.execute("insert into CRM_CONTRACTORS_MARKETS (CONTRACTOR_ID, MARKET_ID) values (:CONTRACTOR_ID, :ID)",
                       {{"CONTRACTOR_ID", client}, {"ID", key("CRM_MARKET_TYPE", "MARKET", market)}});
    }
}

void addLines(SampleDatabase& db, const char* view, const char* key, const Value& document,
              const std::vector<std::tuple<qint64, int, const char*>>& lines)
{
    int number = 0;
    for (const auto& [product, quantity, note] : lines)
        insertRow(db, view,
                  {{key, document},
                   {"ITEM_NO", number++},
                   {"PRODUCT_ID", product},
                   {"PRODUCT_QTY", quantity},
                   {"PRODUCT_DISCOUNT", 0},
                   {"PRODUCT_NOTE", Value::textOrNull(note)}},
                  "ITEM_ID");
}

Value addContact(SampleDatabase& db, qint64 client, const char* name, const char* position, const char* email,
                 const char* phone)
{
    return insertRow(db, "VIEW_CRM_CONTRACTOR_EMPLOYEES",
                     {{"CONTRACTOR_ID", client},
                      {"EMPLOYEE_NAME", name},
                      {"EMPLOYEE_POSITION", position},
                      {"EMPLOYEE_EMAIL", email},
                      {"EMPLOYEE_PHONE", phone}},
                     "EMPLOYEE_ID");
}

/// The manager writes the clients' contacts, the quote and the order; the partner approves the quote.
void addQuoteAndOrder(SampleDatabase& manager, SampleDatabase& partner, const SampleFirm& firm,
                      const std::map<QString, qint64>& products)
{
    const SampleYears& years = firm.years;
    const Value director =
        addContact(manager, firm.client, "Helen Royd", "Director", "helen.royd@caldermills.example", "01422 555 0134");
    const Value financeDirector = addContact(manager, firm.otherClient, "Tom Ashworth", "Finance director",
                                             "tom.ashworth@brightwater.example", "0113 555 0871");
    const Value quote = insertRow(manager, "VIEW_FDOCS_QUOTES",
                                  {{"QUOTE_DATE", years.workday(2026, 2, 10)},
                                   {"QUOTE_VALID_TO", years.workday(2026, 3, 31)},
                                   {"CONTRACTOR_ID", firm.otherClient},
                                   {"QUOTE_NOTES", years.text("Audit of the accounts for the year ending 30 June "
                                                              "2026, and the company's tax return.")},
                                   {"QUOTE_STATE", 1},
                                   {"PRICELIST_ID", 0},
                                   {"ATTENTION_OF", financeDirector}},
                                  "QUOTE_ID");
    addLines(manager, "VIEW_FDOCS_QUOTE_ITEMS", "QUOTE_ID", quote,
             {{products.at("SA"), 1, "First year: includes the opening balances"}, {products.at("CT"), 1, nullptr}});
    partner.execute("update VIEW_FDOCS_QUOTES set QUOTE_STATE = 2 where QUOTE_ID = :QUOTE_ID", {{"QUOTE_ID", quote}});

    // Taken once the directors had returned the engagement letter signed.
    const Value order = insertRow(manager, "VIEW_FDOCS_ORDERS",
                                  {{"ORDER_DATE", years.workday(2026, 1, 22)},
                                   {"ORDER_NO", 1001},
                                   {"CONTRACTOR_ID", firm.client},
                                   {"CONTRACTOR_EMPLOYEE_ID", director},
                                   {"EMPLOYEE_ID", firm.staff.manager},
                                   {"ORDER_TITLE", years.text("Audit of the year 2025")},
                                   {"ORDER_NOTE", years.text("As the engagement letter of 19 January 2026 sets out.")},
                                   {"ENGAGEMENT_ID", firm.engagement},
                                   {"PRICELIST_ID", 0},
                                   {"ORDER_STAGE", 1},
                                   {"IS_BILLABLE", 1},
                                   {"IS_REGULAR", 1}},
                                  "ORDER_ID");
    addLines(manager, "VIEW_FDOCS_ORDER_ITEMS", "ORDER_ID", order,
             {{products.at("SA"), 1, nullptr}, {products.at("AH"), 12, "Stock count and the year-end visit"}});
}

/// The time that an employee spent on the engagement, as his timesheet records it, and the paper it went on where
/// that paper is still open to him.
/// The minutes that audit work is billed in.
constexpr int kAuditWorkRoundedTo = 15;

struct TimeRecord
{
    int month, day; ///< of the year of work
    QTime start, end;
    const char* work;
    const char* paper = nullptr;
};

void recordTime(SampleDatabase& db, const SampleFirm& firm, const Value& activity,
                const std::vector<TimeRecord>& records)
{
    for (const TimeRecord& record : records) {
        // To bill as the timesheet rounds what a user records: up to the activity's quarter hour.
        const qint64 billing =
            RoundedBillingTime(MinutesBetween(record.start, record.end), Value(), kAuditWorkRoundedTo);
        Params values{{"AUDIT_ID", firm.engagement}, {"DAY", firm.years.workday(2026, record.month, record.day)},
                      {"START", record.start},       {"END", record.end},
                      {"ACTIVITY_ID", activity},     {"WORK", record.work},
                      {"BILLING", billing}};
        // As the engagement's timesheet records it, or the paper's where it went on one.
        if (record.paper)
            db.scalar("select NEW_RECORD_ID from TIMESHEET_ADD_AD_ITEM_REC(null, :ITEM_ID, :AUDIT_ID, :DAY, :START, "
                      ":END, null, null, :ACTIVITY_ID, :WORK, null, 1, :BILLING)",
                      values.set("ITEM_ID", samplePaper(db, firm.engagement, record.paper)));
        else
            db.scalar("select NEW_RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :AUDIT_ID, :DAY, :START, :END, "
                      "null, null, :ACTIVITY_ID, :WORK, null, 1, :BILLING)",
                      values);
    }
}

/// The office's account on the test mail server on this computer, which needs no login, so that the sample keeps no
/// password. Such a server has a certificate of its own making, which the account accepts.
void addMailAccount(SampleDatabase& db)
{
    db.scalar("select NEW_ACCOUNT_ID from ADD_MESSAGE_ACCOUNTS(null, 'Office', 'e-mail', null, null, "
              "'localhost', 'office@harlowfinch.example', 'Harlow & Finch', 1, 0, 0, 1, :PORT)",
              {{"PORT", QSettings().value(kSampleMailPortKey, kSampleMailPort).toInt()}});
}

/// The leave that the staff take besides holidays and sickness, and what their tasks set out to do.
void addLeaveAndObjectives(SampleDatabase& db)
{
    for (const auto& [code, name, ownChoice, review, description] :
         {std::tuple{"ST", "Study leave", true, false,
                     "The days of each professional examination and two revision days before it."},
          {"PL", "Parental leave", false, true,
           "Maternity, paternity, adoption and shared parental leave, as agreed with the partner."},
          {"UL", "Unpaid leave", true, true, "Agreed with the partner. Holiday does not accrue on it."}}) {
        insertRow(db, "VIEW_HR_PLANNED_LEAVE",
                  {{"LEAVE_CODE", code},
                   {"LEAVE_NAME", name},
                   {"AVAILABLE_TO_EMPLOYEE", ownChoice},
                   {"REQUIRES_APPROVAL", true},
                   {"REQUIRES_REVIEW", review},
                   {"LEAVE_DESCRIPTION", description}},
                  "LEAVE_ID");
    }
    for (const char* objective :
         {"Agree the audit timetable", "Request the year-end schedules", "Chase the bank confirmations",
          "Discuss the findings with management", "Agree the fee and the invoice"})
        insertRow(db, "VIEW_PM_TASK_OBJECTIVES", {{"OBJECTIVE_NAME", objective}}, "OBJECTIVE_ID");
}

} // namespace

void addSamplePractice(SampleDatabase& db, const SampleLogins& staff, const SampleFirm& firm)
{
    addLeaveAndObjectives(db);
    addEvents(db, firm);
    addStaffEvents(staff, firm);
    addPlan(db, firm);
    addWorkflows(db, firm);
    addClassifications(db);
    classifyClients(db, firm);
    addPremises(db, firm);
    addHolidays(db, firm.years);
    const std::map<QString, qint64> products = addProducts(db, firm);
    addMailAccount(db);
    const Value audit = insertRow(db, "VIEW_TIMESHEET_ACTIVITIES",
                                  {{"ACTIVITY_CODE", "AUD"},
                                   {"ACTIVITY_NAME", "Audit work"},
                                   {"ACTIVITY_PRICE", 95},
                                   {"ACTIVITY_ROUND_QTY_TO", kAuditWorkRoundedTo},
                                   {"ACTIVITY_PRICE_FORMATION", 1},
                                   {"ACTIVITY_USE_IN_PLAN", 1},
                                   {"PRODUCT_ID", products.at("AH")}},
                                  "ACTIVITY_ID");
    addQuoteAndOrder(staff.manager, staff.partner, firm, products);
    recordTime(staff.manager, firm, audit,
               {{1, 12, QTime(9, 0), QTime(12, 30), "Planning meeting and the audit strategy"},
                {1, 15, QTime(14, 0), QTime(16, 0), "Review of the acceptance checklist"},
                {2, 9, QTime(10, 0), QTime(12, 0), "Sales cut-off: the December invoices", "B21"}});
    recordTime(staff.assistant, firm, audit,
               {{1, 14, QTime(9, 0), QTime(11, 0), "Client acceptance checklist"},
                {2, 3, QTime(9, 0), QTime(17, 0), "Cash: bank confirmations and reconciliations", "B12"},
                {2, 5, QTime(9, 30), QTime(15, 30), "Receivables: ageing analysis", "B21"}});
    recordTime(staff.partner, firm, audit, {{1, 16, QTime(15, 0), QTime(16, 0), "Review of the acceptance"}});
    // Whoever opens the file works on the engagement too.
    recordTime(db, firm, audit,
               {{2, 10, QTime(9, 0), QTime(11, 30),
                 "Control environment: walk-through with the finance "
                 "director",
                 "A11"}});
}

} // namespace quenley
