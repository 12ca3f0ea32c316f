#include "app/sample/sample_firm.h"

#include "app/sample/sample_letter.h"
#include "app/sample/sample_methodology.h"
#include "app/sample/sample_planning.h"
#include "app/sample/sample_workbook.h"
#include "app/sample/sample_year.h"
#include "core/rights/acl_dm.h"
#include "core/types/audit_types.h"
#include "core/types/crm_types.h"
#include "methodology/xml/questionnaire.h"
#include "platform/system/error.h"
#include "platform/xml/xml.h"
#include "util/procs/compression.h"

#include <QCoreApplication>
#include <QDateTime>

#include <array>

namespace quenley {
namespace {

const char* const kTrialBalanceColumns[] = {"NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"};

qint64 addClient(SampleDatabase& db, const Record& values)
{
    return insertRow(db, "CRM_CONTRACTORS", values, "CONTRACTOR_ID").toInt64();
}

/// Each auditor logs on under their surname, with the levels of their role; in the whole year each also keeps a
/// timesheet, a calendar and tasks.
void addAccounts(Connection& connection, const SampleStaff& staff, const SamplePasswords& passwords, SampleScope scope)
{
    std::map<QString, TACLType> assistant{{"Audits", aclWrite},         {"Contractors", aclRead},
                                          {"Methods", aclRead},         {"HR", aclRead},
                                          {"ReportTemplates", aclRead}, {"Nomenclatures", aclRead}};
    // Each writes to clients through the office's account, and keeps the message queue, where a message that could
    // not go out waits to be sent again.
    if (scope == SampleScope::WholeYear)
        assistant.insert(
            {{"Timesheet", aclWrite}, {"PMEvents", aclWrite}, {"PMTasks", aclWrite}, {"Messaging", aclRead}});
    // The manager and the partner set engagements up and staff them; the assistant works on those she is on.
    std::map<QString, TACLType> manager = assistant;
    manager["Contractors"] = aclWrite;
    manager["AuditEdit"] = aclWrite;
    manager["AuditMethods"] = aclWrite;
    // The partner plans the firm's year, and puts the clients she plans for into the audit universe, a shared list.
    std::map<QString, TACLType> partner = manager;
    partner["Methods"] = aclWrite;
    partner["Planning"] = aclWrite;
    partner["Nomenclatures"] = aclWrite;
    // The partner bills the client for the year: she reads the whole team's time and invoices it.
    if (scope == SampleScope::WholeYear)
        partner.insert({{"TimesheetReports", aclRead}, {"TimesheetInvoicing", aclWrite}});

    const bool onServer = !connection.options().isEmbedded();
    if (onServer && !passwords)
        throw Error(QCoreApplication::translate("SampleFirm", "The staff's logins on a server need passwords."));
    TVelACLDM accounts(connection);
    const std::tuple<const char*, qint64, const std::map<QString, TACLType>&> logins[] = {
        {"HARLOW", staff.partner, partner}, {"OKAFOR", staff.manager, manager}, {"NAIR", staff.assistant, assistant}};
    for (const auto& [login, employee, levels] : logins) {
        if (onServer && !accounts.UserExists(login))
            accounts.UserCreate(login, passwords(login));
        accounts.SaveLevels(employee, QMap<QString, TACLType>(levels));
        accounts.StoreAccount(employee, login, uatFirebird);
    }
}

/// The member's level at the root of the engagement, which the sections and papers below inherit: 3 full, 4 controller.
void giveLevel(SampleDatabase& db, const SampleFirm& firm, qint64 employee, int level)
{
    db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = :LEVEL where AUDIT_ID = :AUDIT_ID and STEP_ID = :ROOT and "
               "EMPLOYEE_ID = :EMPLOYEE_ID",
               {{"LEVEL", level}, {"AUDIT_ID", firm.engagement}, {"ROOT", firm.method}, {"EMPLOYEE_ID", employee}});
}

/// The question of the engagement's copy of a checklist, by its text.
qint64 questionID(SampleDatabase& db, qint64 engagement, const QString& text)
{
    return db
        .scalar("select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_NAME = :NAME",
                {{"AUDIT_ID", engagement}, {"NAME", text}})
        .toInt64();
}

/// Yes is 1, no 0, not applicable -1.
void answerChecklist(SampleDatabase& db, qint64 engagement, const SampleYears& years)
{
    const std::tuple<const char*, int, const char*> answers[] = {
        {"Are the firm and every member of the team independent of the client?", 1,
         "Confirmations signed by the whole team on 12 January 2026."},
        {"Do the fees from the client stay below 10% of the firm's income?", 1, nullptr},
        {"Has the fee for the audit been agreed with the directors?", 1, "Fee of 14,500 pounds, see the letter."},
        {"Have we reason to doubt the integrity of the directors?", 0, nullptr},
        {"Has the previous auditor answered our professional clearance letter?", -1,
         "Not applicable: we audited the company last year."},
        {"Has the team the experience of the client's industry?", 1, nullptr},
    };
    for (const auto& [question, value, note] : answers)
        db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = :VALUE, ITEM_NOTE = :NOTE "
                   "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
                   {{"ITEM_ID", questionID(db, engagement, question)},
                    {"AUDIT_ID", engagement},
                    {"VALUE", value},
                    {"NOTE", note ? Value(years.text(note)) : Value()}});
}

/// Three of the five questions that take an answer, as the assistant left them on the first visit.
void answerQuestionnaire(SampleDatabase& db, qint64 engagement, qint64 item, const SampleYears& years)
{
    const Params key{{"ITEM_ID", item}, {"AUDIT_ID", engagement}};
    const xml::Document questions = xml::Document::fromText(
        db.scalar("select QUESTIONNAIRE_DATA from AS_IT_QUESTIONNAIRE_DETAILS where ITEM_ID = :ITEM_ID and "
                  "AUDIT_ID = :AUDIT_ID",
                  key)
            .toString());
    std::map<QString, QString> idOfCode;
    const std::function<void(const TXMLBRMPQuestionsType&)> collect = [&](const TXMLBRMPQuestionsType& list) {
        for (const TXMLBRMPQuestionType& question : list.All()) {
            idOfCode[question.Code()] = question.ID();
            collect(question.Questions());
        }
    };
    collect(GetQuestions(questions));

    const TXMLQuestionnaireAnswers answers = NewAnswers();
    double total = 0;
    const std::tuple<const char*, int, double, const char*, const char*> given[] = {
        {"1", 2, 2, "Yes", "The managing director raises it at every staff meeting."},
        {"1.1", 1, 1, "Yes, since 2023", "Signed by 41 of the 42 staff; the new starter signs in February."},
        {"4", 2, 2, "Yes", "Prepared by the bookkeeper and initialled by the finance director."},
    };
    for (const auto& [code, score, weight, text, comment] : given) {
        TXMLQuestionnaireAnswer answer = answers.Add();
        answer.ID = idOfCode.at(code);
        answer.Score = score;
        answer.AnswerText = years.text(text);
        answer.Comment = comment;
        total += score * weight;
    }
    Params row = key;
    row.set("ANSWERS", answers.Element().toXml()).set("SCORE", qRound(total));
    db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, "
               "QUESTIONNAIRE_SCORE) values (:ITEM_ID, :AUDIT_ID, :ANSWERS, :SCORE) matching (ITEM_ID, AUDIT_ID)",
               row);
}

/// The client's trial balance as received, in the engagement's main group, and last year's closing balances; both
/// balance. The balance sheet accounts open the year with what they closed the last one with, so that the check
/// against the previous year ties; the profit and loss accounts open at nothing, last year's result having gone to the
/// retained earnings, which open with it.
void addTrialBalance(SampleDatabase& db, qint64 engagement)
{
    const Value root = db.scalar("select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :AUDIT_ID and "
                                 "PARENT_ID is null order by ITEM_NO, ITEM_ID",
                                 {{"AUDIT_ID", engagement}});
    enum class Opening { CarriedForward, ClosedToReserves, TakesLastYearsResult };
    struct Balances
    {
        const char* code;
        int previousDebit, previousCredit, turnoverDebit, turnoverCredit;
        Opening opening;
    };
    // The year's sales go through the debtors, whose receipts go to the bank. The bank pays the suppliers, last year's
    // accruals, the overheads and the petty cash, which pays overheads too.
    const Balances balances[] = {{"1100", 41750, 0, 412900, 406450, Opening::CarriedForward},
                                 {"1200", 19980, 0, 406450, 402820, Opening::CarriedForward},
                                 {"1230", 400, 0, 1200, 1250, Opening::CarriedForward},
                                 {"2100", 0, 18630, 233380, 236150, Opening::CarriedForward},
                                 {"2300", 0, 3400, 3400, 4200, Opening::CarriedForward},
                                 {"3000", 0, 10000, 0, 0, Opening::CarriedForward},
                                 {"3100", 0, 11600, 0, 0, Opening::TakesLastYearsResult},
                                 {"4000", 0, 388400, 0, 412900, Opening::ClosedToReserves},
                                 {"5000", 221300, 0, 236150, 0, Opening::ClosedToReserves},
                                 {"6000", 148600, 0, 170290, 0, Opening::ClosedToReserves}};
    int lastYearsResult = 0;
    for (const Balances& balance : balances)
        if (balance.opening == Opening::ClosedToReserves)
            lastYearsResult += balance.previousCredit - balance.previousDebit;
    // Opening, turnover and closing balance, each debit and credit.
    const auto insert = [&](const char* table, const Value& account, const std::array<int, 6>& amounts) {
        Params row{{"ACCOUNT_ID", account}, {"AUDIT_ID", engagement}, {"REPORT_ID", root}};
        for (int i = 0; i < 6; ++i)
            row.set(kTrialBalanceColumns[i], amounts[i]);
        db.execute(QString("insert into %1 (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, "
                           "KS_KT) values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, "
                           ":KS_DT, :KS_KT)")
                       .arg(QLatin1String(table)),
                   row);
    };
    for (const Balances& balance : balances) {
        const Value account = db.scalar("select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :AUDIT_ID and "
                                        "ACCOUNT_SHIF = :CODE",
                                        {{"AUDIT_ID", engagement}, {"CODE", balance.code}});
        // Last year's trial balance is kept by its closing balances alone.
        insert("AD_TB_PREVIOUS", account, {0, 0, 0, 0, balance.previousDebit, balance.previousCredit});
        const bool closed = balance.opening == Opening::ClosedToReserves;
        const int openingDebit = closed ? 0 : balance.previousDebit;
        const int openingCredit =
            closed ? 0
                   : balance.previousCredit + (balance.opening == Opening::TakesLastYearsResult ? lastYearsResult : 0);
        const int closing = openingDebit - openingCredit + balance.turnoverDebit - balance.turnoverCredit;
        insert("AD_TB_START", account,
               {openingDebit, openingCredit, balance.turnoverDebit, balance.turnoverCredit, qMax(closing, 0),
                qMax(-closing, 0)});
    }
}

/// Planning is done and reviewed, fieldwork has begun, and completion has not. The work is written as the staff did
/// it, past the checks of what the one who writes the file may do now.
void addWorkDone(SampleDatabase& db, const SampleFirm& firm)
{
    const auto paper = [&](const char* code) {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_SHIF = :CODE",
                    {{"AUDIT_ID", firm.engagement}, {"CODE", code}})
            .toInt64();
    };
    const auto sign = [&](qint64 item, const QString& mark, qint64 by, const QDateTime& on) {
        db.execute(QString("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %1, %1_ON, %1_BY) "
                           "values (:ITEM_ID, :AUDIT_ID, 1, :MARKED_ON, :MARKED_BY) matching (ITEM_ID, AUDIT_ID)")
                       .arg(mark),
                   {{"ITEM_ID", item}, {"AUDIT_ID", firm.engagement}, {"MARKED_ON", on}, {"MARKED_BY", by}});
    };
    const SampleStaff& staff = firm.staff;
    const SampleYears& years = firm.years;
    const qint64 acceptance = paper("A1");
    // Each at the end of the time its signer recorded on it that day.
    sign(acceptance, "COMPLETED", staff.assistant, years.atWork(2026, 1, 14, 11, 5));
    sign(acceptance, "CHECKED", staff.manager, years.atWork(2026, 1, 15, 16, 10));
    sign(acceptance, "CHECKED_BY_PARTNER", staff.partner, years.atWork(2026, 1, 16, 16, 45));
    db.execute("update AD_AUDIT_STEP_ITEMS set COMMENT = :COMMENT where ITEM_ID = :ITEM_ID and "
               "AUDIT_ID = :AUDIT_ID",
               {{"ITEM_ID", acceptance},
                {"AUDIT_ID", firm.engagement},
                {"COMMENT", "No threats to independence; the fee is below 5% of the firm's income."}});

    const qint64 letter = paper("A2");
    // The letter as sent to the directors, stored as the document editor stores it.
    db.execute("update or insert into AD_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) "
               "values (:ITEM_ID, :AUDIT_ID, :DATA) matching (ITEM_ID, AUDIT_ID)",
               {{"ITEM_ID", letter},
                {"AUDIT_ID", firm.engagement},
                {"DATA", CompressStream(sampleEngagementLetter(true, years))}});
    // Once the client had returned it signed.
    sign(letter, "COMPLETED", staff.manager, years.atWork(2026, 1, 22, 11, 0));
    const Value folder = db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('WorkingPaper') "
                                   "returning FOLDER_ID");
    db.execute(
        "update AD_AUDIT_STEP_ITEMS set FOLDER_ID = :FOLDER_ID where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
        {{"FOLDER_ID", folder}, {"ITEM_ID", letter}, {"AUDIT_ID", firm.engagement}});
    db.execute(
        "insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA) "
        "values (:FOLDER_ID, :NAME, :DESCRIPTION, :DATA)",
        {{"FOLDER_ID", folder},
         {"NAME", "Signed engagement letter.txt"},
         {"DESCRIPTION", "Returned by the client on 21 January"},
         // Compressed, as the attachments window stores a file.
         {"DATA", CompressStream(years
                                     .text("Calder Mills Ltd accepts the terms of the audit of its accounts for the "
                                           "year ended 31 December 2025.\nSigned for the company: Helen Royd, "
                                           "director.\n")
                                     .toUtf8())}});

    sign(paper("B11"), "COMPLETED", staff.assistant, years.atWork(2026, 2, 3, 15, 20));

    answerChecklist(db, firm.engagement, years);
    answerQuestionnaire(db, firm.engagement, paper("A11"), years);
    // The workbook is stored as the spreadsheet editor stores it: the engagement's own copy, compressed.
    db.execute("update or insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA) "
               "values (:ITEM_ID, :AUDIT_ID, :DATA) matching (ITEM_ID, AUDIT_ID)",
               {{"ITEM_ID", paper("B22")},
                {"AUDIT_ID", firm.engagement},
                {"DATA", CompressStream(sampleAgeingWorkbook(true, years))}});
    sign(paper("B22"), "COMPLETED", staff.assistant, years.atWork(2026, 2, 5, 12, 40));
    addTrialBalance(db, firm.engagement);
}

} // namespace

SampleFirm writeSampleFirm(Connection& connection, const SamplePasswords& passwords, SampleScope scope,
                           SampleYears years)
{
    SampleDatabase db(connection);
    SampleFirm firm{};
    firm.years = years;
    firm.organisation = addSampleOrganisation(db);
    firm.staff = addSampleStaff(db, firm.organisation, years);
    firm.client = addClient(db, {{"CONTRACTOR_CODE", "CALDER"},
                                 {"CONTRACTOR_NAME", "Calder Mills Ltd"},
                                 {"CONTRACTOR_SHORTNAME", "Calder Mills"},
                                 {"CONTRACTOR_VATID", "GB193847562"},
                                 {"CONTRACTOR_TEL", "01422 555 0134"},
                                 {"CONTRACTOR_EMAIL", "accounts@caldermills.example"},
                                 {"CONTRACTOR_REPRESENTATIVE", "Helen Royd"},
                                 {"CONTRACTOR_STATUS", ctsActive},
                                 {"OFFICE_ID", firm.organisation.headOffice},
                                 {"DEPARTMENT_ID", firm.organisation.assurance},
                                 {"ACCOUNT_MANAGER_ID", firm.staff.manager}});
    firm.otherClient = addClient(db, {{"CONTRACTOR_CODE", "BRIGHT"},
                                      {"CONTRACTOR_NAME", "Brightwater Foods Ltd"},
                                      {"CONTRACTOR_SHORTNAME", "Brightwater Foods"},
                                      {"CONTRACTOR_VATID", "GB306158274"},
                                      {"CONTRACTOR_TEL", "0113 555 0172"},
                                      {"CONTRACTOR_EMAIL", "finance@brightwater.example"},
                                      {"CONTRACTOR_REPRESENTATIVE", "Tom Ashworth"},
                                      {"CONTRACTOR_STATUS", ctsActive},
                                      {"OFFICE_ID", firm.organisation.headOffice},
                                      {"ACCOUNT_MANAGER_ID", firm.staff.partner}});
    for (const auto& [client, postalCode, city, line] :
         {std::tuple{firm.client, "HX3 5AX", "Halifax", "Dean Clough Mills, Mill 4"},
          {firm.otherClient, "LS27 0BN", "Morley", "Unit 9, Howley Park Road"}})
        insertRow(db, "CRM_CONTRACTORS_EXT_ADDRESS",
                  {{"CONTRACTOR_ID", client},
                   {"IS_REG_ADDRESS", 1},
                   {"ADDRESS_COUNTRY_CODE", "GB"},
                   {"ADDRESS_CITY_NAME", city},
                   {"ADDRESS_POSTAL_CODE", postalCode},
                   {"ADDRESS_LINE", line}},
                  "CONTRACTOR_ID");
    firm.method = addSampleMethodology();
    fillSampleMethodology(db, firm.method);
    firm.engagement = addSampleEngagement(db, firm.method,
                                          {{"CONTRACTOR_ID", firm.client},
                                           {"ORGANISATION_ID", firm.organisation.id},
                                           {"AUDIT_SHIF", years.text("CM-2025")},
                                           {"AUDIT_NAME", years.text("Calder Mills Ltd, year ended 31 December 2025")},
                                           {"AUDIT_NOTE", "Our second year. The directors mean to refinance the "
                                                          "bank loan in the spring, and the lender will ask for "
                                                          "the signed accounts by 31 March."},
                                           // The firm audited the year before too, and fieldwork is under way.
                                           {"AUDIT_TYPE", atSubsequent},
                                           {"AUDIT_STAGE", cstActive},
                                           {"AUDIT_PERIOD", years.year(2025)},
                                           {"AUDIT_PERIOD_FROM", years.date(2025, 1, 1)},
                                           {"AUDIT_PERIOD_TO", years.date(2025, 12, 31)},
                                           {"AUDIT_START_DATE", years.workday(2026, 1, 12)},
                                           {"AUDIT_PLANNED_END_DATE", years.workday(2026, 3, 27)},
                                           {"AUDIT_PREVIOUS_AUDITOR", "Harlow & Finch"},
                                           {"AUDIT_PREVIOUS_PERIOD", years.year(2024)},
                                           {"AUDIT_CONTRACTUAL_HOURS", 120},
                                           {"AUDIT_CONTRACTUAL_AMOUNT", 14500},
                                           {"AUDIT_PLANNED_FIELDWORK_START", years.workday(2026, 2, 2)},
                                           {"AUDIT_PLANNED_FIELDWORK_END", years.workday(2026, 2, 13)},
                                           {"OFFICE_ID", firm.organisation.headOffice},
                                           {"AUDIT_TEAM_LEADER", firm.staff.manager},
                                           {"AUDIT_MANAGER", firm.staff.manager},
                                           {"AUDIT_PARTNER", firm.staff.partner},
                                           {"DEPARTMENT_ID", firm.organisation.assurance},
                                           {"AUDIT_ACCOUNTING_TYPE", aatTB6Cols},
                                           {"AUDIT_REPORTING_CURRENCY", "GBP"}});
    // A statutory audit of a manufacturer, by the types and sectors of the engagement's copy of the methodology.
    db.execute("update AUDIT_AUDITS set "
               "AUDIT_TYPE_ID = (select TYPE_ID from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :AUDIT_ID and "
               "TYPE_CODE = 'S'), "
               "SECTOR_ID = (select SECTOR_ID from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :AUDIT_ID and "
               "SECTOR_CODE = 'C') where AUDIT_ID = :AUDIT_ID",
               {{"AUDIT_ID", firm.engagement}});
    addTeamMember(db, firm.engagement, firm.staff.partner);
    addTeamMember(db, firm.engagement, firm.staff.assistant);
    // Whoever opens the file as its administrator works in the engagement too, and controls it as its manager does.
    const qint64 administrator = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT").toInt64();
    addTeamMember(db, firm.engagement, administrator, true);
    giveLevel(db, firm, firm.staff.partner, 4);
    giveLevel(db, firm, firm.staff.assistant, 3);
    giveLevel(db, firm, administrator, 4);
    addAccounts(connection, firm.staff, passwords, scope);
    addWorkDone(db, firm);
    addSamplePlanning(db, years);
    if (scope == SampleScope::WholeYear)
        addSampleYear(connection, firm, passwords);
    return firm;
}

} // namespace quenley
