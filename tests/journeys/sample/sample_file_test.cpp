#include "app/sample/sample_file.h"
#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/types/audit_types.h"
#include "core/types/crm_types.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/files/attachments_form.h"
#include "engagement/questionnaires/questionnaire_form.h"
#include "engagement/search/search_items_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "planning/universe/universe_forms.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/widgets/calendar/recurrence.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/office/spreadsheet_editor.h"
#include "ui/templates/base/form_utils.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/command_line.h"
#include "util/procs/compression.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

namespace quenley {
namespace {

using test::errorOf;
using test::FocusPaper;
using test::GridDriver;
using test::OpenEngagement;
using test::TestApp;
using test::TestServer;
using test::UiDriver;

/// The rows of a query on one line: "a|b, c|d".
QString RowsOf(Connection& connection, const char* sql)
{
    QStringList lines;
    for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql))) {
        QStringList values;
        for (int i = 0; i < std::ssize(row.columns()); ++i)
            values << row[i].orElse("<null>").toString();
        lines << values.join('|');
    }
    return lines.join(", ");
}

/// The firm as a few lines that a reader can check at a glance.
QStringList FirmOf(Connection& connection)
{
    const auto rows = [&](const char* sql) { return RowsOf(connection, sql); };
    return {
        rows("select ORGANISATION_NAME from ORGANISATIONS where DEFAULT_RECORD = 1"),
        rows("select EMPLOYEE_FIRSTNAME || ' ' || EMPLOYEE_LASTNAME from EMPLOYEE "
             "where EMPLOYEE_EMAIL like '%@harlowfinch.example' order by EMPLOYEE_LASTNAME"),
        rows("select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS A join EMPLOYEE E on E.EMPLOYEE_ID = A.EMPLOYEE_ID "
             "where E.EMPLOYEE_EMAIL like '%@harlowfinch.example' order by 1"),
        rows("select CONTRACTOR_NAME from CRM_CONTRACTORS order by 1"),
        rows("select STEP_SHIF || ' ' || STEP_NAME from AUDIT_STEPS S where not exists "
             "(select 1 from AUDIT_STEP_LINKS L where L.ID_FROM = S.STEP_ID and L.DISTANCE = 1)"),
        // Captions in the windows: the clients are active ones, the audit a subsequent one and under way.
        rows("select C.CONTRACTOR_STATUS from CRM_CONTRACTORS C order by C.CONTRACTOR_NAME"),
        rows("select AUDIT_TYPE, AUDIT_STAGE from AUDIT_AUDITS"),
        rows("select A.AUDIT_SHIF, C.CONTRACTOR_NAME, "
             "(select count(*) from AUDIT_TEAMS T where T.AUDIT_ID = A.AUDIT_ID), "
             "(select count(*) from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = A.AUDIT_ID) "
             "from AUDIT_AUDITS A join CRM_CONTRACTORS C on C.CONTRACTOR_ID = A.CONTRACTOR_ID"),
        rows("select I.ITEM_SHIF, C.EMPLOYEE_LASTNAME, K.EMPLOYEE_LASTNAME, P.EMPLOYEE_LASTNAME "
             "from AD_AUDIT_STEP_ITEMS D "
             "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
             "left join EMPLOYEE C on C.EMPLOYEE_ID = D.COMPLETED_BY "
             "left join EMPLOYEE K on K.EMPLOYEE_ID = D.CHECKED_BY "
             "left join EMPLOYEE P on P.EMPLOYEE_ID = D.CHECKED_BY_PARTNER_BY "
             "where D.COMPLETED = 1 order by I.ITEM_SHIF"),
        // The letter's paper was completed after the client returned the letter.
        rows("select F.FILE_NAME, iif(octet_length(F.FILE_DATA) > 100, 'with content', 'empty'), "
             "F.FILE_DESCRIPTION, cast(D.COMPLETED_ON as date) "
             "from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = F.FOLDER_ID "
             "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
             "where I.ITEM_SHIF = 'A2'"),
        // Its internal audit: the server's scores of the assessment, and the plans drawn up on it.
        rows("select E.ENTITY_CODE, R.ASSESSMENT_SCORE, R.ACCEPTED_RISKLEVEL from AUDITED_ENTITY_RISK_ASSESSMENTS R "
             "join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = R.ENTITY_ID order by R.ASSESSMENT_SCORE desc"),
        rows("select S.SPLAN_NAME, P.PLAN_NAME, (select count(*) from AUDITED_ENTITY_WEEK_PLAN W where "
             "W.PLAN_ID = P.PLAN_ID), (select sum(HOURS_FOR_AUDIT) from AUDITED_ENTITY_PLAN A where "
             "A.PLAN_ID = P.PLAN_ID) from RA_STRATEGIC_PLAN S join RA_PLANS P on P.STRATEGIC_PLAN_ID = S.SPLAN_ID"),
        // Every list of the firm's own has rows: the clients' classifications, the characteristics of its services
        // with their values, its tickmarks and the tags of its tasks.
        rows("select (select count(*) from CRM_ACTIVITY_TYPES) || ' ' || (select count(*) from "
             "CRM_SECTORS_OF_ECONOMY) || ' ' || (select count(*) from CRM_OWNERSHIP_TYPE) || ' ' || (select count(*) "
             "from CRM_MARKET_TYPE) || ' ' || (select count(*) from CRM_CONTRACTOR_OFFICE_TYPES) || ' ' || (select "
             "count(*) from CRM_NOM_PRODUCT_CHARACT) || ' ' || (select count(*) from CRM_NOM_PRODUCT_CHARACT_IT) || "
             "' ' || (select count(*) from NOM_TICKMARKS) || ' ' || (select count(*) from NOM_TAGS) from RDB$DATABASE"),
        // The catalogue that risks and controls are classified by, which the methodology's risks and controls use,
        // the options of the services with their prices, the firm's processes and what its events book.
        rows("select (select count(*) from RISK_CATEGORIES) || ' ' || (select count(*) from RISK_CATEGORY_TYPES) || "
             "' ' || (select count(*) from CONTROL_COMPONENTS) || ' ' || (select count(*) from CONTROL_PRINCIPLES) || "
             "' ' || (select count(*) from CONTROL_FOCUS) || ' ' || (select count(*) from METHOD_RISK_REGISTER where "
             "RISK_TYPE is not null) || ' ' || (select count(*) from METHOD_CONTROL_ACTIONS where ACTION_FOCUS is not "
             "null) || ' ' || (select count(*) from CRM_PRODUCT_OPTIONS) || ' ' || (select count(*) from "
             "CRM_PRODUCT_PRICES_OPTIONS) || ' ' || (select count(*) from NOM_AUDITEE_PROCESS_ITEMS) || ' ' || "
             "(select count(*) from PM_RESOURCES) from RDB$DATABASE"),
        // The clients' addresses and how they are classified.
        rows("select C.CONTRACTOR_CODE, A.ADDRESS_CITY_NAME, S.SECTOR_CODE, T.TYPE_CODE, W.OWNERSHIP_CODE, "
             "(select list(MARKET_CODE) from (select M.MARKET_CODE from CRM_CONTRACTORS_MARKETS L join "
             "CRM_MARKET_TYPE M on M.MARKET_ID = L.MARKET_ID where L.CONTRACTOR_ID = C.CONTRACTOR_ID order by 1)) "
             "from CRM_CONTRACTORS C "
             "left join CRM_CONTRACTORS_EXT_ADDRESS A on A.CONTRACTOR_ID = C.CONTRACTOR_ID and A.IS_REG_ADDRESS = 1 "
             "left join CRM_CONTRACTORS_ANALYTIC N on N.CONTRACTOR_ID = C.CONTRACTOR_ID "
             "left join CRM_SECTORS_OF_ECONOMY S on S.SECTOR_ID = N.SECTOR_ID "
             "left join CRM_ACTIVITY_TYPES T on T.TYPE_ID = N.ACTIVITY_TYPE_ID "
             "left join CRM_OWNERSHIP_TYPE W on W.OWNERSHIP_ID = N.OWNERSHIP_ID order by C.CONTRACTOR_CODE"),
        // The engagement's type, sector, office, fieldwork and note, which its window shows.
        rows("select T.TYPE_CODE, S.SECTOR_CODE, O.OFFICE_NAME, A.AUDIT_PLANNED_FIELDWORK_START, "
             "iif(A.AUDIT_NOTE is null, 'no note', 'a note') from AUDIT_AUDITS A "
             "left join AS_AUDIT_METHOD_AUDIT_TYPE T on T.AUDIT_ID = A.AUDIT_ID and T.TYPE_ID = A.AUDIT_TYPE_ID "
             "left join AS_AUDIT_METHOD_SECTOR_TYPE S on S.AUDIT_ID = A.AUDIT_ID and S.SECTOR_ID = A.SECTOR_ID "
             "left join ORGANISATION_OFFICES O on O.OFFICE_ID = A.OFFICE_ID"),
        // Each client as its editor shows it: VAT ID, phone and premises.
        rows("select C.CONTRACTOR_CODE, C.CONTRACTOR_VATID, C.CONTRACTOR_TEL, (select list(OFFICE_NAME, '; ') from "
             "(select P.OFFICE_NAME from VIEW_CRM_CONTRACTOR_OFFICES P where P.CONTRACTOR_ID = C.CONTRACTOR_ID "
             "order by 1)) from CRM_CONTRACTORS C order by C.CONTRACTOR_CODE"),
        // The client's premises that the engagement covers, and the office that serves them.
        rows("select P.OFFICE_NAME, O.OFFICE_NAME from VIEW_AUDIT_CONTRACT_CONTR_OFCS C join "
             "VIEW_CRM_CONTRACTOR_OFFICES P on P.OFFICE_ID = C.CONTRACTOR_OFFICE_ID join ORGANISATION_OFFICES O on "
             "O.OFFICE_ID = C.OFFICE_ID order by 1"),
        // The holidays of the calendar that the staff's positions follow, each on a weekday, in the year of the
        // fieldwork and the next.
        rows("select count(*), min(HOLIDAY_DATE), max(HOLIDAY_DATE), sum(iif(extract(weekday from HOLIDAY_DATE) "
             "between 1 and 5, 1, 0)) from HR_WORKCALENDAR_HOLIDAYS H join EMPLOYEE_POSITIONS P on "
             "P.CALENDAR_ID = H.CALENDAR_ID where P.EMPLOYEE_ID = (select EMPLOYEE_ID from EMPLOYEE where "
             "EMPLOYEE_LASTNAME = 'Nair')"),
        // The firm's own import specifications, by the windows that list them.
        rows("select T.TYPE_NAME, S.SPECIFICATION_TYPE from SMI_SPECIFICATIONS S join SMI_TYPES T on "
             "T.TYPE_ID = S.TYPE_ID order by 1"),
        // The kinds of leave, which of them the staff choose themselves, and what their tasks set out to do.
        rows("select LEAVE_CODE, AVAILABLE_TO_EMPLOYEE, REQUIRES_APPROVAL, iif(LEAVE_DESCRIPTION > '', 'described', "
             "'bare') from HR_PLANNED_LEAVE order by LEAVE_CODE"),
        rows("select count(*) from PM_TASK_OBJECTIVES")};
}

/// The methodology and the work done on it, beyond the outline.
QStringList ContentOf(Connection& connection)
{
    const auto rows = [&](const char* sql) { return RowsOf(connection, sql); };
    return {
        rows("select list(distinct ITEM_TYPE) from AUDIT_STEP_ITEMS"),
        // Every reference list has rows.
        rows("select (select count(*) from AUDIT_METHOD_SECTOR_TYPE) || ' ' || "
             "(select count(*) from AUDIT_METHOD_AUDIT_TYPE) || ' ' || (select count(*) from AUDIT_RISK_ASSERTIONS) "
             "|| ' ' || (select count(*) from AUDIT_ACCOUNTCHART) || ' ' || (select count(*) from "
             "AUDIT_ACCOUNT_ITEMS) || ' ' || (select count(*) from AUDIT_ACCOUNT_ISITEMS) || ' ' || "
             "(select count(*) from AUDIT_TB_REPORTS) || ' ' || (select count(*) from AUDIT_MATERIALITY_INDICATORS) "
             "|| ' ' || (select count(*) from AUDIT_FINANCIAL_INDICATORS) || ' ' || (select count(*) from "
             "AUDIT_SCHEDULE_TASK) || ' ' || (select count(*) from METHOD_RISK_REGISTER) || ' ' || (select count(*) "
             "from METHOD_CONTROL_ACTIONS) || ' ' || (select count(*) from METHOD_CONTROL_ACTIONS_AS_WEI) "
             "from RDB$DATABASE"),
        rows("select I.ITEM_SHIF, count(*) from IT_CHECKLIST_ITEMS Q join AUDIT_STEP_ITEMS I "
             "on I.ITEM_ID = Q.STEPITEM_ID group by 1 order by 1"),
        rows("select I.ITEM_SHIF, count(*) from IT_PROGRAM_ITEMS Q join AUDIT_STEP_ITEMS I "
             "on I.ITEM_ID = Q.STEPITEM_ID group by 1 order by 1"),
        // The programs' objectives, and in the engagement's copy the procedures that serve each.
        rows("select I.ITEM_SHIF, T.TARGET_NO, (select count(*) from AS_IT_PROGRAM_ITEM_TARGETS S "
             "where S.AUDIT_ID = T.AUDIT_ID and S.TARGET_ID = T.TARGET_ID) from AS_IT_PROGRAM_TARGETS T "
             "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = T.ITEM_ID and I.AUDIT_ID = T.AUDIT_ID order by 1, 2"),
        // The acceptance checklist: answers, and the notes on them.
        rows("select sum(iif(D.ITEM_VALUE = 1, 1, 0)), sum(iif(D.ITEM_VALUE = 0, 1, 0)), "
             "sum(iif(D.ITEM_VALUE = -1 and D.ITEM_NOTE is not null, 1, 0)), count(D.ITEM_NOTE) "
             "from AD_IT_CHECKLIST_ITEMS D join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = D.ITEM_ID and "
             "Q.AUDIT_ID = D.AUDIT_ID join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = Q.STEPITEM_ID and "
             "I.AUDIT_ID = Q.AUDIT_ID where I.ITEM_SHIF = 'A1'"),
        rows("select QUESTIONNAIRE_SCORE, "
             "(char_length(QUESTIONNAIRE_ANSWERS) - char_length(replace(QUESTIONNAIRE_ANSWERS, '<Answer ', ''))) / 8 "
             "from AD_IT_QUESTIONNAIRE_DETAILS"),
        // The letter of representation under its own name, in the methodology and in the engagement's copy.
        rows("select F.FILE_NAME, iif(F.FILE_DATA is null, 'empty', 'with content'), L.LINK_URL from "
             "AUDIT_STEP_ITEMS I join IT_FILE_DETAILS F on F.ITEM_ID = I.ITEM_ID cross join IT_LINK_DETAILS L"),
        rows("select FILE_NAME from AS_IT_FILE_DETAILS"),
        // The numbers that the plan and its report show: the template's from 1 in tree order, a workflow's after them
        // in its own order, so that no number repeats.
        rows("select list(S.TASK_NO, ' ') from (select S.TASK_NO from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T "
             "on T.TASK_ID = S.TASK_ID order by S.TASK_NO, T.TASK_ID) S")};
}

const QStringList kContent{
    "sitChecklist,sitDocument,sitFile,sitLeadSchedule,sitLink,sitProgram,sitQuestionnaire,sitSpreadSheet",
    "3 2 5 10 8 3 3 2 1 4 2 2 1",
    "A1|10, C1|7",
    "B11|5, B21|5",
    "B11|0|2, B11|1|1, B11|2|1, B21|0|2, B21|1|2",
    "4|1|1|3",
    "9|3",
    "Letter of representation.txt|with content|https://www.legislation.gov.uk/ukpga/2006/46/contents",
    "Letter of representation.txt",
    "1 2 3 4 5 6 7 8",
};

const QStringList kFirm{
    "Harlow & Finch",
    "Margaret Harlow, Priya Nair, Daniel Okafor",
    "HARLOW, NAIR, OKAFOR",
    "Brightwater Foods Ltd, Calder Mills Ltd",
    "FA Financial statement audit",
    QString("%1, %1").arg(ctsActive),
    QString("%1|%2").arg(atSubsequent).arg(cstActive),
    "CM-2025|Calder Mills Ltd|4|10",
    "A1|Nair|Okafor|Harlow, A2|Okafor|<null>|<null>, B11|Nair|<null>|<null>, B22|Nair|<null>|<null>",
    "Signed engagement letter.txt|with content|Returned by the client on 21 January|2026-01-22",
    "BIL|6.8000|5, QC|6.2000|5, ENG|4.7000|3, IT|4.3000|3, HR|2.5000|1",
    "Internal audit 2026-2028|Annual plan 2026|6|200",
    "4 3 3 3 4 2 5 5 4",
    "4 9 5 7 8 2 2 3 3 4 2",
    "BRIGHT|Morley|G47|RET|LTD|UK, CALDER|Halifax|C13|MAN|LTD|EXP,UK",
    "S|C|Head office|2026-02-02|a note",
    "BRIGHT|GB306158274|0113 555 0172|Howley Park bakery; Morley cold store, "
    "CALDER|GB193847562|01422 555 0134|Dean Clough mill; Hebden Bridge dye works",
    "Dean Clough mill|Head office, Hebden Bridge dye works|Head office",
    "16|2026-01-01|2027-12-28|16",
    "Data.IncomeStatementReport|SMI, Data.StatementFPReport|SMI",
    "AL|1|1|described, PL|0|1|described, SL|0|0|described, ST|1|1|described, UL|1|1|described",
    "5",
};

/// The occurrences of the firm's events on the holidays of the calendar that the staff follow, "caption date".
QStringList EventsOnHolidays(Connection& connection)
{
    Transaction& read = connection.defaultTransaction();
    const std::vector<Value> holidays =
        read.column(SqlText::dynamic("select HOLIDAY_DATE from HR_WORKCALENDAR_HOLIDAYS where CALENDAR_ID = 0"));
    QStringList found;
    for (const Query& event : read.query(
             SqlText::dynamic("select EVENT_CAPTION, EVENT_START, EVENT_FINISH, RECURRENCE_INFO from PM_EVENTS"))) {
        const QDateTime start = event["EVENT_START"].toDateTime();
        const qint64 duration = start.secsTo(event["EVENT_FINISH"].toDateTime());
        const QString rule = event["RECURRENCE_INFO"].orElse("").toString();
        const auto series = calendar::Recurrence::parse(rule.isEmpty() ? "RRULE:FREQ=DAILY;COUNT=1" : rule);
        for (const Value& holiday : holidays) {
            const QDateTime day(holiday.toDate(), QTime(0, 0));
            if (!series.occurrences(start, duration, day, day.addDays(1)).empty())
                found << event["EVENT_CAPTION"].toString() + " " + holiday.toDate().toString(Qt::ISODate);
        }
    }
    return found;
}

/// What a full validation of the file reports; nothing when it is sound.
QString Validation(const QString& file)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start("gfix", {"-v", "-full", "-user", "SYSDBA", file});
    if (!gfix.waitForFinished(60'000) || gfix.exitCode() != 0)
        return "gfix failed: " + QString::fromLocal8Bit(gfix.readAll());
    return QString::fromLocal8Bit(gfix.readAll()).trimmed();
}

/// The cells of the sheet as LibreOffice, a reader of its own, calculates them.
QString CellsOf(const QByteArray& workbook, const QTemporaryDir& folder)
{
    replaceFile(folder.filePath("ageing.xlsx"), workbook);
    const ProcessResult converted =
        runProcess({.program = "soffice",
                    .arguments = {"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless",
                                  "--convert-to", "csv", "--outdir", folder.path(), folder.filePath("ageing.xlsx")}});
    EXPECT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    return QString::fromUtf8(readFile(folder.filePath("ageing.csv")));
}

/// The text of the document as LibreOffice reads it.
QString TextOf(const QByteArray& document, const QTemporaryDir& folder)
{
    replaceFile(folder.filePath("letter.docx"), document);
    const ProcessResult converted = runProcess(
        {.program = "soffice",
         .arguments = {"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless", "--convert-to",
                       "txt:Text (encoded):UTF8", "--outdir", folder.path(), folder.filePath("letter.docx")}});
    EXPECT_EQ(converted.exitCode, 0) << converted.output.toStdString();
    return QString::fromUtf8(readFile(folder.filePath("letter.txt"))).remove(QChar::ByteOrderMark);
}

TEST(SampleFile, IsANewDatabaseThatHoldsTheFirmAndPassesAFullValidation)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("firm/Harlow.fdb");

    ASSERT_EQ(QProcess::execute(findProgram("quenley"), {"--samplefile=" + file}), 0);

    Connection connection({.database = file, .user = "SYSDBA"});
    EXPECT_EQ(FirmOf(connection), kFirm);
    EXPECT_EQ(ContentOf(connection), kContent);
    EXPECT_EQ(EventsOnHolidays(connection), QStringList{}) << "the repeating events skip the bank holidays";
    // Last year's and this year's trial balances balance, in each of the six columns' pairs, and the balance sheet's
    // two sides are equal in the final statement, for this year and the last.
    for (const char* table : {"AD_TB_PREVIOUS", "AD_TB_START"})
        EXPECT_EQ(RowsOf(connection, qPrintable(QString("select sum(NS_DT - NS_KT), sum(OB_DT - OB_KT), "
                                                        "sum(KS_DT - KS_KT) from %1 T join AS_AUDIT_TB_REPORTS R on "
                                                        "R.ITEM_ID = T.REPORT_ID and R.PARENT_ID is null")
                                                    .arg(table))),
                  "0.00|0.00|0.00")
            << table;
    EXPECT_EQ(RowsOf(connection, "select L.ITEM_SHIF, S.CURRENT_VALUE, S.PREVIOUS_VALUE from AD_ACCOUNTITEMS_REPORT S "
                                 "join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = S.ACCOUNTITEM_ID and L.AUDIT_ID = "
                                 "S.AUDIT_ID where S.RDTYPE = 0 and L.PARENT_ID is null order by L.ITEM_NO"),
              "A|70|62, L|70|62");
    // Both statements number their lines as their editor saves them, from 1, and in the list of both the income
    // statement follows the statement of financial position without sharing a number with it.
    EXPECT_EQ(RowsOf(connection, "select ITEM_NO, ITEM_CODE from AUDIT_ACCOUNT_FSITEMS order by ITEM_NO, ITEM_CODE"),
              "1|A, 2|A1, 3|A2, 4|L, 5|L1, 6|L2, 7|L3, 8|L4, 9|R, 10|K, 11|O");
    EXPECT_EQ(RowsOf(connection, "select AUDIT_ID, ITEM_NO from AS_AUDIT_ACCOUNT_FSITEMS group by AUDIT_ID, ITEM_NO "
                                 "having count(*) > 1 or min(ITEM_NO) < 1"),
              "");
    // The staff have accounts with the levels of their roles, and no server logins in an embedded file.
    EXPECT_EQ(connection.defaultTransaction().column(SqlText::dynamic(
                  "select trim(A.EMPLOYEE_ACCOUNT) || ' ' || U.ACL_SHIF || ' ' || U.USERACL_TYPE from "
                  "EMPLOYEE_ACCOUNTS A join ACL_USERS U on U.EMPLOYEE_ID = A.EMPLOYEE_ID where U.ACL_SHIF in "
                  "('Audits', 'AuditEdit', 'Methods', 'AuditMethods') order by 1")),
              (std::vector<Value>{"HARLOW AuditEdit W", "HARLOW AuditMethods W", "HARLOW Audits W", "HARLOW Methods W",
                                  "NAIR Audits W", "NAIR Methods R", "OKAFOR AuditEdit W", "OKAFOR AuditMethods W",
                                  "OKAFOR Audits W", "OKAFOR Methods R"}));
    const QByteArray workbook =
        DecompressStream(connection.defaultTransaction()
                             .scalar(SqlText::dynamic("select SPREADSHEET_DATA from AD_IT_SPREADSHEET_DETAILS"))
                             .toBytes());
    const QString cells = CellsOf(workbook, folder);
    EXPECT_TRUE(cells.contains("Northgate Retail,10870,0,0,0,0,10870")) << cells.toStdString();
    EXPECT_TRUE(cells.contains("Total,34055,7225,0,2240,4680,48200")) << cells.toStdString();
    EXPECT_TRUE(cells.contains("Provision: half of what is over 90 days,,,,,,2340")) << cells.toStdString();
    // The ageing agrees to the trade debtors of the trial balance, and names the customers of the sales journal.
    EXPECT_EQ(RowsOf(connection, "select distinct cast(S.KS_DT as integer) from AD_TB_START S join "
                                 "AS_AUDIT_ACCOUNTCHART C on C.AUDIT_ID = S.AUDIT_ID and C.ACCOUNT_ID = S.ACCOUNT_ID "
                                 "where C.ACCOUNT_SHIF = '1100'"),
              "48200");
    for (const Value& customer :
         connection.defaultTransaction().column(SqlText::dynamic("select distinct DOC_CONTRACTOR from AD_DOC_DIARY")))
        EXPECT_TRUE(cells.contains(customer.toString() + ",")) << customer.toString().toStdString() << " is not aged";
    // Nothing that a list shows beside a name is left blank: each paper of the methodology states its objective,
    // each job position and the default price list have a code, the price list its currency, and each office of
    // the firm in this country its postal code.
    EXPECT_EQ(RowsOf(connection, "select ITEM_SHIF from AUDIT_STEP_ITEMS where coalesce(ITEM_DESC, '') = '' "
                                 "order by ITEM_SHIF"),
              "");
    EXPECT_EQ(RowsOf(connection, "select POSITION_NAME from HR_POSITIONS where coalesce(POSITION_CODE, '') = ''"), "");
    EXPECT_EQ(RowsOf(connection, "select PRICELIST_CODE, PRICELIST_CURRENCY from CRM_PRICELISTS"), "STD|GBP");
    EXPECT_EQ(RowsOf(connection, "select OFFICE_NAME from ORGANISATION_OFFICES where ADDRESS_COUNTRY_CODE = 'GB' "
                                 "and coalesce(ADDRESS_POSTAL_CODE, '') = ''"),
              "");
    // The client's VAT returns are declared under its own VAT number, and its misstatements tell of the goods the
    // journal sold and of a debtor the ageing holds, by what it owes.
    EXPECT_EQ(RowsOf(connection, "select distinct VATID from (select VATID from AD_RD_DDS_PRODAGBI union all select "
                                 "VATID from AD_RD_DDS_POKUPKI union all select VATID from AD_RD_VAT_DOCUMENTS)"),
              QString("GB193847562"));
    const QString goods =
        RowsOf(connection, "select lower(DOC_DESC) from AD_DOC_DIARY where DOC_NUMBER = '20417'").split(' ').last();
    EXPECT_TRUE(RowsOf(connection, "select ERROR_NOTE from AD_ACCOUNTITEM_ERRORS").contains(" " + goods + " "))
        << goods.toStdString();
    const QString related = RowsOf(connection, "select INFOERROR from AD_DOCUMENT_INFOERRORS");
    const QRegularExpressionMatch owed =
        QRegularExpression("(\\d[\\d,]*) is owed by a related party, ([^,.]+)").match(related);
    ASSERT_TRUE(owed.hasMatch()) << related.toStdString();
    EXPECT_TRUE(QRegularExpression("\\n" + QRegularExpression::escape(owed.captured(2)) + ",[\\d,]*," +
                                   owed.captured(1).remove(',') + "\\r?\\n")
                    .match(cells)
                    .hasMatch())
        << related.toStdString() << "\n"
        << cells.toStdString();
    // The methodology's own sheet is the one every client's engagement starts from: it names no client.
    const QString blank =
        CellsOf(DecompressStream(connection.defaultTransaction()
                                     .scalar(SqlText::dynamic("select SPREADSHEET_DATA from AS_IT_SPREADSHEET_DETAILS"))
                                     .toBytes()),
                folder);
    EXPECT_TRUE(blank.startsWith("Trade receivables at the year end")) << blank.toStdString();
    EXPECT_FALSE(blank.contains("Calder")) << blank.toStdString();
    // The engagement letter: the methodology's form leaves the client to fill, and the engagement's own is the one
    // that went to Calder Mills' directors.
    const auto letter = [&](const char* sql) {
        return TextOf(DecompressStream(connection.defaultTransaction().scalar(SqlText::dynamic(sql)).toBytes()),
                      folder);
    };
    const QString sent = letter("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS");
    for (const char* words : {"Calder Mills Ltd\nDean Clough Mills, Mill 4", "year ended 31 December 2025",
                              "Our fee for the audit is 14,500 pounds", "Yours faithfully"})
        EXPECT_TRUE(sent.contains(words)) << words << "\n" << sent.toStdString();
    // The letter went out once the partner had accepted the audit, and the order names it by the date it bears.
    const QRegularExpressionMatch dated = QRegularExpression("\\n(\\d{1,2} [A-Z][a-z]+ 20\\d\\d)\\n").match(sent);
    ASSERT_TRUE(dated.hasMatch()) << sent.toStdString();
    const QDate sentOn = QLocale(QLocale::English).toDate(dated.captured(1), "d MMMM yyyy");
    EXPECT_GT(sentOn, connection.defaultTransaction()
                          .scalar(SqlText::dynamic(
                              "select cast(D.CHECKED_BY_PARTNER_ON as date) from AD_AUDIT_STEP_ITEMS D join "
                              "AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID "
                              "where I.ITEM_SHIF = 'A1'"))
                          .toDate());
    EXPECT_EQ(RowsOf(connection, "select ORDER_NOTE from FDOCS_ORDERS"),
              "As the engagement letter of " + dated.captured(1) + " sets out.");
    // What the team did for the engagement and what it was ordered on fall after the year audited and by the planned
    // end of the audit.
    EXPECT_EQ(
        RowsOf(connection,
               "select W, D from (select 'order' W, O.ORDER_DATE D, O.ENGAGEMENT_ID A from FDOCS_ORDERS O union "
               "all select 'time', R.RECORD_DATE, E.AUDIT_ID from TIMESHEET_WORKRECORDS R join "
               "AD_AUDIT_TIMESHEET_RECORDS E on E.RECORD_ID = R.RECORD_ID union all select 'finding', "
               "F.IDENTIFIED_ON, F.AUDIT_ID from AD_DOCUMENT_ASCERTAINMENTS F union all select 'sign-off', "
               "cast(S.COMPLETED_ON as date), S.AUDIT_ID from AD_AUDIT_STEP_ITEMS S where S.COMPLETED = 1 "
               "union all select 'plan ' || T.TASK_TITLE, T.START_DATE, P.AUDIT_ID from AD_AUDIT_SCHEDULE_TASK P "
               "join PM_TASKS T on T.TASK_ID = P.TASK_ID union all select 'plan ' || T.TASK_TITLE, T.DUE_DATE, "
               "P.AUDIT_ID from AD_AUDIT_SCHEDULE_TASK P join PM_TASKS T on T.TASK_ID = P.TASK_ID union all select "
               "'plan begun ' || T.TASK_TITLE, cast(T.ACTUAL_START as date), P.AUDIT_ID from "
               "AD_AUDIT_SCHEDULE_TASK P join PM_TASKS T on T.TASK_ID = P.TASK_ID union all select 'plan ended ' "
               "|| T.TASK_TITLE, cast(T.ACTUAL_FINISH as date), P.AUDIT_ID from AD_AUDIT_SCHEDULE_TASK P join "
               "PM_TASKS T on T.TASK_ID = P.TASK_ID) "
               "join AUDIT_AUDITS on AUDIT_ID = A where D <= AUDIT_PERIOD_TO or D > AUDIT_PLANNED_END_DATE"),
        "");
    // The firm's other work falls in the year it did that audit in, which is not the day the file was written.
    EXPECT_EQ(RowsOf(connection,
                     "select W, D from (select 'task ' || TASK_TITLE W, START_DATE D from PM_TASKS union all select "
                     "'task ' || TASK_TITLE, DUE_DATE from PM_TASKS union all select 'event ' || EVENT_CAPTION, "
                     "cast(EVENT_START as date) from PM_EVENTS union all select 'quote', QUOTE_DATE from FDOCS_QUOTES "
                     "union all select 'quote', QUOTE_VALID_TO from FDOCS_QUOTES) where D is null or D not between "
                     "(select dateadd(1 day to AUDIT_PERIOD_TO) from AUDIT_AUDITS) and "
                     "(select dateadd(1 year to AUDIT_PERIOD_TO) from AUDIT_AUDITS)"),
              "");
    // Nor does any other date that the firm's work holds, whoever stamped it: only the stamps of the writing itself,
    // the bank holidays of the calendar, which runs into the next year, and the moment a sample's row was marked
    // reviewed, which the server keeps, are of the day the file was written.
    Transaction& read = connection.defaultTransaction();
    const QDate yearOfTheWork =
        read.scalar(SqlText::dynamic("select dateadd(1 year to AUDIT_PERIOD_TO) from AUDIT_AUDITS")).toDate();
    QStringList later;
    for (const Query& column : read.query(SqlText::dynamic(
             "select trim(F.RDB$RELATION_NAME) T, trim(F.RDB$FIELD_NAME) C from RDB$RELATION_FIELDS F join "
             "RDB$FIELDS D on D.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE join RDB$RELATIONS R on R.RDB$RELATION_NAME = "
             "F.RDB$RELATION_NAME where D.RDB$FIELD_TYPE in (12, 35) and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and "
             "R.RDB$VIEW_BLR is null and R.RDB$RELATION_TYPE = 0 and F.RDB$FIELD_NAME not in ('CREATEDON', "
             "'MODIFIEDON') and F.RDB$RELATION_NAME not starting 'HR_WORKCALENDAR_' and F.RDB$RELATION_NAME not "
             "starting 'CORE_' and F.RDB$RELATION_NAME not starting 'IBE$' and not (F.RDB$RELATION_NAME = "
             "'AD_SAMPLES_RECORDS' and F.RDB$FIELD_NAME = 'REVIEWED_ON')"))) {
        const QString name = column["T"].toString() + "." + column["C"].toString();
        const qint64 rows = read.scalar(SqlText::dynamic(QString("select count(*) from %1 where %2 > :LAST")
                                                             .arg(column["T"].toString(), column["C"].toString())),
                                        {{"LAST", yearOfTheWork}})
                                .toInt64();
        if (rows > 0)
            later << name;
    }
    EXPECT_EQ(later, QStringList()) << "after " << yearOfTheWork.toString(Qt::ISODate).toStdString();
    // A paper is signed once the signer's time of that day on it, or on the engagement at large, is over.
    EXPECT_EQ(RowsOf(connection,
                     "select I.ITEM_SHIF, S.MARK, R.WORK_DESCRIPTION from (select ITEM_ID, AUDIT_ID, 'completed' MARK, "
                     "COMPLETED_ON ON_, COMPLETED_BY BY_ from AD_AUDIT_STEP_ITEMS where COMPLETED = 1 union all select "
                     "ITEM_ID, AUDIT_ID, 'checked', CHECKED_ON, CHECKED_BY from AD_AUDIT_STEP_ITEMS where CHECKED = 1 "
                     "union all select ITEM_ID, AUDIT_ID, 'checked by the partner', CHECKED_BY_PARTNER_ON, "
                     "CHECKED_BY_PARTNER_BY from AD_AUDIT_STEP_ITEMS where CHECKED_BY_PARTNER = 1) S "
                     "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = S.ITEM_ID and I.AUDIT_ID = S.AUDIT_ID "
                     "join AD_AUDIT_TIMESHEET_RECORDS E on E.AUDIT_ID = S.AUDIT_ID "
                     "join TIMESHEET_WORKRECORDS R on R.RECORD_ID = E.RECORD_ID and R.EMPLOYEE_ID = S.BY_ "
                     "and R.RECORD_DATE = cast(S.ON_ as date) and R.END_TIME > cast(S.ON_ as time) "
                     "left join AD_ITEM_TIMESHEET_RECORDS P on P.RECORD_ID = R.RECORD_ID "
                     "where P.ITEM_ID is null or P.ITEM_ID = S.ITEM_ID"),
              "");
    // A task of the plan that is done was completed by the one it was given to.
    EXPECT_EQ(RowsOf(connection, "select T.TASK_TITLE from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK P on P.TASK_ID = "
                                 "T.TASK_ID where T.TASK_STATUS in (3, 6) and T.COMPLETED_BY is distinct from "
                                 "T.ASSIGNEE_ID"),
              "");
    // A finding comes of the work on its paper: not before the first time recorded on that paper.
    EXPECT_EQ(RowsOf(connection,
                     "select F.ASCERTAINMENT_CODE, F.IDENTIFIED_ON from AD_DOCUMENT_ASCERTAINMENTS F where "
                     "F.IDENTIFIED_ON < (select min(R.RECORD_DATE) from AD_ITEM_TIMESHEET_RECORDS I join "
                     "TIMESHEET_WORKRECORDS R on R.RECORD_ID = I.RECORD_ID where I.AUDIT_ID = F.AUDIT_ID and "
                     "I.ITEM_ID = F.ITEM_ID)"),
              "");
    const QString form = letter("select DOCUMENT_DATA from IT_DOCUMENT_DETAILS");
    EXPECT_TRUE(form.contains("audit the financial statements of [Client name]")) << form.toStdString();
    EXPECT_FALSE(form.contains("Calder")) << form.toStdString();
    connection.close();
    EXPECT_EQ(Validation(file), "");

    // The methodology is written beside the file as a package, with its papers' contents and its lists.
    const ProcessResult listed =
        runProcess({.program = "7zz", .arguments = {"l", "-ba", "-slt", folder.filePath("firm/Harlow.brm")}});
    EXPECT_EQ(listed.exitCode, 0);
    int documents = 0, contents = 0;
    for (const QString& line : listed.output.split('\n')) {
        documents += line.startsWith("Path = ") && line.endsWith(".xml") && line.at(7).isDigit();
        contents += line.startsWith("Path = ") && line.endsWith(".dat");
    }
    EXPECT_EQ(documents, 10);
    EXPECT_EQ(contents, 3); // the blank workbook, the engagement letter's form and the letter of representation
    for (const char* list : {"Risks.xml", "ProjectPlan.xml", "AccountChart.xml", "TBReports.xml"})
        EXPECT_TRUE(listed.output.contains(QString("Path = ") + list)) << list;
}

TEST(SampleFile, OnAServerTheStaffLogOnWithTheirOwnPasswords)
{
    TestApp services(TestApp::Server);
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    // Each works with the level of their role on the ageing analysis: the assistant in full, the others control.
    for (const auto& [login, level] : {std::pair{"HARLOW", 4}, {"OKAFOR", 4}, {"NAIR", 3}}) {
        Connection connection(services.database().options(login));
        EXPECT_EQ(connection.defaultTransaction()
                      .scalar(SqlText::dynamic("select L.ACTUAL_ACCESS_LEVEL from TM_AUDIT_STEP_ITEMS I cross join "
                                               "GET_USER_ACL_STEP_ITEM(I.ITEM_ID, I.AUDIT_ID) L "
                                               "where I.AUDIT_ID = :A and I.ITEM_SHIF = 'B22'"),
                              {{"A", firm.engagement}})
                      .toInt(),
                  level)
            << login;
    }
    // The partner and the manager set up engagements on the server; the assistant may not.
    for (const auto& [login, refusal] : {std::pair{"HARLOW", ""}, {"OKAFOR", ""}, {"NAIR", "no permission"}}) {
        Connection connection(services.database().options(login));
        const std::string outcome = errorOf([&] {
            connection.defaultTransaction().scalar(SqlText::dynamic("select ORGANISATION_ID from ORGANISATIONS_COPY"));
        });
        if (*refusal)
            EXPECT_THAT(outcome, testing::HasSubstr(refusal)) << login;
        else
            EXPECT_EQ(outcome, "no error") << login;
    }
    EXPECT_THROW(writeSampleFirm(VelDM->cnVel), Error);
}

// The partner, who plans the firm's year, adds the client she plans for to the audit universe through its window;
// the server lets the assistant, who may only read the shared lists, change none of it.
TEST(SampleFile, OnAServerThePartnerPutsAClientIntoTheAuditUniverseWhichTheAssistantMayOnlyRead)
{
    TestApp app(TestApp::Server);
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("HARLOW");
    auto& db = app.database();
    const QString entities = "select E.ENTITY_CODE, E.ENTITY_NAME from NOM_AUDITED_ENTITIES E join NOM_AUDIT_UNIVERSE "
                             "U on U.UNIVERSE_ID = E.UNIVERSE_ID where U.UNIVERSE_CODE = 'HF' order by E.ENTITY_ID";
    const QStringList before = db.rows(entities);
    auto& universes = app.open<TAuditNomAuditUniversesForm>("acNomAuditUniverses");
    GridDriver(universes.dgMainGrid).select("UNIVERSE_CODE", "HF");
    app.ui.expectDialog<TAuditNomAuditedEntitiesForm>([&](TAuditNomAuditedEntitiesForm& form) {
        GridDriver(form.dgMainGrid).append({{"ENTITY_CODE", "BWF"}, {"ENTITY_NAME", "Brightwater Foods Ltd"}});
        app.ui.trigger(form, "acSave");
    });
    app.ui.trigger(universes, "acEdit");
    universes.close();
    EXPECT_EQ(db.rows(entities), before + QStringList{"BWF|Brightwater Foods Ltd"});

    const Value universe = db.scalar("select UNIVERSE_ID from NOM_AUDIT_UNIVERSE where UNIVERSE_CODE = 'HF'");
    Connection assistant(db.options("NAIR"));
    EXPECT_EQ(assistant.defaultTransaction()
                  .scalar(SqlText::dynamic("select count(*) from NOM_AUDITED_ENTITIES where UNIVERSE_ID = :U"),
                          {{"U", universe}})
                  .toInt(),
              before.size() + 1);
    for (const char* const write :
         {"insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID) values ('X', 'X', :U)",
          "update NOM_AUDITED_ENTITIES set ENTITY_NAME = 'X' where UNIVERSE_ID = :U",
          "delete from NOM_AUDIT_UNIVERSE where UNIVERSE_ID = :U"}) {
        const std::string outcome = errorOf([&] {
            Transaction writing(assistant);
            writing.execute(SqlText::dynamic(write), {{"U", universe}});
            writing.commit();
        });
        EXPECT_THAT(outcome, testing::HasSubstr("no permission")) << write;
    }
    EXPECT_EQ(db.rows(entities), before + QStringList{"BWF|Brightwater Foods Ltd"});
}

TEST(SampleFile, LeavesAFileThatIsThereAlone)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("Harlow.fdb");
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own");
    existing.close();

    // Nor does it write the database when the package beside it would replace a file.
    const QString other = folder.filePath("Other.fdb");
    replaceFile(SamplePackageOf(other), "the user's package");
    for (const QString& target : {file, other}) {
        QProcess program;
        program.start(findProgram("quenley"), {"--samplefile=" + target});
        ASSERT_TRUE(program.waitForFinished(60'000));
        EXPECT_NE(program.exitCode(), 0);
        EXPECT_TRUE(program.readAllStandardError().contains("exists already"));
    }
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(readFile(SamplePackageOf(other)), "the user's package");
}

// Writing the file is work for a terminal too: a session without any screen writes it all the same.
TEST(SampleFile, IsWrittenWithoutAScreen)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("Harlow.fdb");
    QProcessEnvironment noScreen = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        noScreen.remove(variable);

    QProcess program;
    program.setProcessEnvironment(noScreen);
    program.start(findProgram("quenley"), {"--SampleFile=" + file});
    ASSERT_TRUE(program.waitForFinished(120'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    Connection connection({.database = file, .user = "SYSDBA"});
    EXPECT_EQ(FirmOf(connection), kFirm);
}

TEST(SampleFile, TheSampleSwitchOpensAFreshCopyEachTime)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startWith({"--sample"}));
    EXPECT_EQ(FirmOf(VelDM->cnVel), kFirm);
    // The administrator who has opened it is on the engagement's team.
    EXPECT_EQ(VelDM->cnVel.defaultTransaction().scalar(
                  SqlText::dynamic("select count(*) from VIEW_CURRENT_EMPLOYEE_TEAMS T join AUDIT_AUDITS A "
                                   "on A.AUDIT_ID = T.AUDIT_ID where A.AUDIT_SHIF = 'CM-2025'")),
              1);
    VelDM->cnVel.defaultTransaction().execute(
        SqlText::dynamic("delete from CRM_CONTRACTORS where CONTRACTOR_CODE = 'BRIGHT'"));
    app.stop();

    ASSERT_TRUE(app.startWith({"--sample"}));
    EXPECT_EQ(FirmOf(VelDM->cnVel), kFirm);
    EXPECT_EQ(app.mainWindow().isVisible(), true);
}

TEST(SampleFile, WithTheLogonOneOfTheStaffLogsOnToTheFreshCopyAndARestartKeepsIt)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    UiDriver& ui = app.ui;
    const auto logOnAs = [&](const QString& login) {
        ui.expectDialog<TFDLogonDialog>([&ui, login](QWidget& logon) {
            EXPECT_EQ(ui.text(logon, "cbDatabases"), "Sample firm");
            ui.type(logon, "edUser", login);
            ui.trigger(logon, "acLogin");
        });
    };
    logOnAs("nair");
    ASSERT_TRUE(app.startWith({"--sample", "--logon"}));
    EXPECT_EQ(VelServices->GetUser().GetUserAccount(), "NAIR");
    const QString copy = VelDM->cnVel.options().database;
    EXPECT_TRUE(copy.endsWith("/Sample.fdb")) << copy.toStdString();
    {
        Connection administrator({.database = copy, .user = "SYSDBA"});
        Transaction writing(administrator);
        writing.execute(SqlText::dynamic("execute procedure CORE_UPDATE_PARAM('CUSTOM', 'Kept', '', '')"));
        writing.commit();
    }
    app.stop();

    // As a restart does: the same switches but the one that writes the copy.
    EXPECT_EQ(ProgramArguments().mid(1), QStringList{"--logon"});
    logOnAs("HARLOW");
    ASSERT_TRUE(app.startWith(ProgramArguments().mid(1)));
    EXPECT_EQ(VelServices->GetUser().GetUserAccount(), "HARLOW");
    EXPECT_EQ(VelDM->cnVel.options().database, copy);
    EXPECT_EQ(VelDM->cnVel.defaultTransaction().scalar(
                  SqlText::dynamic("select count(*) from VIEW_CORE_PARAMETERS where PARAM_NAME = 'Kept'")),
              1);
}

// What was written into the sample is what its windows show: the product reads it as it reads its own work.
TEST(SampleFile, ItsEngagementsPapersOpenWithTheWorkDoneOnThem)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    UiDriver& ui = app.ui;
    ASSERT_TRUE(app.startWith({"--sample"}));
    TAuditDataStepsForm& form = OpenEngagement(app, "Calder Mills Ltd");
    EXPECT_EQ(form.windowTitle(), "Calder Mills Ltd(2025)") << "the caption of its tab, with no blank before the year";

    ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
        EXPECT_EQ(window.StatusText(), "Score: 0 - Accept the engagement (0)");
        ui.trigger(window, "acClose");
    });
    ui.trigger(FocusPaper(form, "A", "A1"), "acItemView");

    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& window) {
        EXPECT_EQ(GridDriver(window.tlQuestions).rows({"Answer", "Score"}),
                  (QStringList{"Yes|4.00", "  Yes, since 2023|1.00", "|", "|", "Yes|4.00", "|"}));
        ui.trigger(window, "acClose");
    });
    ui.trigger(FocusPaper(form, "A.1", "A11"), "acItemView");

    const QTemporaryDir saved;
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& window) {
        QTreeWidget& files = window.Frame().Tree();
        ASSERT_EQ(files.topLevelItemCount(), 1);
        files.setCurrentItem(files.topLevelItem(0));
        ui.expectFile(saved.filePath("letter.txt"));
        ui.trigger(window.Frame(), "acFSaveToFile");
        ui.trigger(window, "acClose");
    });
    ui.trigger(FocusPaper(form, "A", "A2"), "acItemAttachments");
    EXPECT_TRUE(readFile(saved.filePath("letter.txt")).startsWith("Calder Mills Ltd accepts the terms"));

    // The letter opens in the document editor with the words sent.
    ui.expectMessage("The document is completed.", "Yes");
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& window) {
        ASSERT_TRUE(ui.waitUntil([&] { return window.Editor().session(); }));
        const QString text = dynamic_cast<TextDocument&>(window.Editor().document()).text();
        EXPECT_TRUE(text.contains("Our fee for the audit is 14,500 pounds")) << text.toStdString();
        ui.trigger(window, "acClose");
    });
    ui.trigger(FocusPaper(form, "A", "A2"), "acItemEdit");

    ui.expectMessage("The document is completed.", "Yes");
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& window) {
        auto& workbook = dynamic_cast<Workbook&>(window.Editor().document());
        EXPECT_EQ(workbook.sheet(1).cell(7, 1).value(), "Northgate Retail");
        EXPECT_EQ(workbook.sheet(1).cell(10, 7).value(), 48200);
        ui.trigger(window, "acCancel");
    });
    ui.trigger(FocusPaper(form, "B.2", "B22"), "acItemEdit");
}

TEST(SampleFile, SearchFindsItsQuestionsProceduresAndFilesOnTheirTabs)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    UiDriver& ui = app.ui;
    ASSERT_TRUE(app.startWith({"--sample"}));
    OpenEngagement(app, "Calder Mills Ltd");
    ui.find<QLineEdit>(app.mainWindow(), "dxbAuditSearch").setFocus();
    ui.press(app.mainWindow(), "Ctrl+D");
    auto* form = TFormUtils::FindForm<TAuditDataMethodsSearchItems>();
    ASSERT_TRUE(form);
    const auto found = [&](const char* tab, const char* text, const char* column) {
        ui.click(*form, tab);
        ui.type(*form, "edFilter", text);
        ui.trigger(*form, "acFind");
        return GridDriver(UiDriver::find<DataGrid>(*form, QString("gr") + tab)).rows({column});
    };
    EXPECT_THAT(found("Checklists", "directors", "ITEM_NAME"),
                testing::UnorderedElementsAre("Has the fee for the audit been agreed with the directors?",
                                              "Have we reason to doubt the integrity of the directors?",
                                              "Has the letter of representation been signed by the directors?"));
    UiDriver::screenshot(*form, "engagement-search-checklists");
    EXPECT_THAT(
        found("Programs", "confirmation", "ITEM_NAME"),
        testing::UnorderedElementsAre("Obtain a bank confirmation for every account open during the year.",
                                      "Agree the year-end bank reconciliations to the confirmations and the ledger.",
                                      "Send confirmation requests for the ten largest balances."));
    EXPECT_EQ(found("Files", "signed", "FILE_NAME"), QStringList{"Signed engagement letter.txt"});
    ui.trigger(*form, "acFind");
    EXPECT_EQ(GridDriver(form->grFiles).rows({"FILE_NAME"}), QStringList{"Signed engagement letter.txt"});
    form->close();
}

} // namespace
} // namespace quenley
