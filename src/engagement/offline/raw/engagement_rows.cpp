/*
 * Carries an engagement's database rows from the server into an offline copy through raw sections,
 * each kept under a common base name plus a suffix. Exporting selects rows by engagement ID;
 * importing feeds each section to an install statement whose parameters bear the names of selected
 * columns, so a query and its install statement have to change together. Import order matters:
 * rows that others refer to go in first, and several statements store null where the target is
 * absent from the copy. Committing is left to the caller.
 */
#include "engagement/offline/raw/engagement_rows.h"

#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

namespace quenley {
namespace {

// Some columns travel without being installed as they are: kInstallEngagement writes null for
// AUDIT_PREVIOUS_ID, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID and AUDIT_ANNUAL_PLAN_ID, and has no
// place for HAS_METHOD.
const Sql kEngagement{
    "select AUDIT_ID, ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, "
    "AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT, AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD, "
    "AUDIT_START_DATE, AUDIT_NOTE, CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_FINISHED, AUDIT_PREVIOUS_ID, AUDIT_IS_PROJECT, "
    "AUDIT_TYPE, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID, AUDIT_TEAM_LEADER, AUDIT_ANNUAL_PLAN_ID, "
    "AUDIT_PLANNED_HOURS, AUDIT_IS_PLANNED, AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, "
    "AUDITEE_PROCESSES_ID, AUDIT_ACCOUNTING_TYPE, AUDIT_ACC_USE_CONTROLTB, AUDIT_REPORTING_CURRENCY, "
    "AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID, AUDIT_TYPE_ID, SECTOR_ID, "
    "AUDIT_PARTNER, AUDIT_MANAGER, ENGAGEMENT_TYPE, ENGAGEMENT_DIRECTION, AUDIT_STAGE, SMALL_TEAM, HAS_METHOD "
    "from VIEW_USER_AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID"};
const Sql kOptions{"select AUDIT_ID, DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION "
                   "from VIEW_USER_AUDIT_AUDITS_OPTS where AUDIT_ID = :AUDIT_ID"};
const Sql kCurrency{"select CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL from VIEW_USER_AUDIT_CURRENCY "
                    "where AUDIT_ID = :AUDIT_ID"};
// The catalogue that risks and control activities are classified by, as name, rows and their installation on the copy:
// parents before children.
struct CatalogueList
{
    // Appended to the base name by both export and import. It has to differ from the other
    // suffixes in use here, such as -org or -team, or two lists would claim the same section.
    const char* suffix;
    Sql rows;
    // Updates the row with the same key or inserts it, so a second engagement that brings the same
    // catalogue does not double it.
    Sql install;
};

// Array order is the install order. A type carries its CATEGORY_ID and a focus its PRINCIPLE_ID,
// so with -ctrl-focus above -ctrl-princ the focus rows would arrive before the principles they
// name. An entry added here is both exported and imported without further change, since both
// functions loop over the array.
const CatalogueList kCatalogue[] = {
    {"-risk-cat",
     Sql{"select CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME from VIEW_USER_AUDIT_RISK_CATEGORIES "
         "where AUDIT_ID = :AUDIT_ID order by CATEGORY_ID"},
     Sql{"/* owner */ update or insert into RISK_CATEGORIES (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) "
         "values (:CATEGORY_ID, :CATEGORY_CODE, :CATEGORY_NAME) matching (CATEGORY_ID)"}},
    {"-risk-type",
     Sql{"select TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME from VIEW_USER_AUDIT_RISK_CAT_TYPES "
         "where AUDIT_ID = :AUDIT_ID order by TYPE_ID"},
     Sql{"/* owner */ update or insert into RISK_CATEGORY_TYPES (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) "
         "values (:TYPE_ID, :CATEGORY_ID, :TYPE_CODE, :TYPE_NAME) matching (TYPE_ID)"}},
    {"-ctrl-comp",
     Sql{"select COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME from VIEW_USER_AUDIT_CTRL_COMPONENTS "
         "where AUDIT_ID = :AUDIT_ID order by COMPONENT_ID"},
     Sql{"/* owner */ update or insert into CONTROL_COMPONENTS (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) "
         "values (:COMPONENT_ID, :COMPONENT_CODE, :COMPONENT_NAME) matching (COMPONENT_ID)"}},
    {"-ctrl-princ",
     Sql{"select PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME from VIEW_USER_AUDIT_CTRL_PRINCIPLES "
         "where AUDIT_ID = :AUDIT_ID order by PRINCIPLE_ID"},
     Sql{"/* owner */ update or insert into CONTROL_PRINCIPLES (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, "
         "PRINCIPLE_NAME) values (:PRINCIPLE_ID, :CONTROL_ID, :PRINCIPLE_CODE, :PRINCIPLE_NAME) "
         "matching (PRINCIPLE_ID)"}},
    {"-ctrl-focus",
     Sql{"select FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME from VIEW_USER_AUDIT_CTRL_FOCUS "
         "where AUDIT_ID = :AUDIT_ID order by FOCUS_ID"},
     Sql{"/* owner */ update or insert into CONTROL_FOCUS (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) "
         "values (:FOCUS_ID, :PRINCIPLE_ID, :FOCUS_CODE, :FOCUS_NAME) matching (FOCUS_ID)"}}};

// The organisation is found through the engagement, so the query takes AUDIT_ID and not
// ORGANISATION_ID. The latter comes back in the row and is the key that kInstallOrganisation
// matches on.
const Sql kOrganisation{"select ORGANISATION_ID, ORGANISATION_NAME, ORGANISATION_BULSTAT, REGISTRATION_ADDRESS, "
                        "REGISTRATION_DATA, DEFAULT_RECORD, ORGANISATION_LOGO, ORGANISATION_LOGO_MIME_TYPE, "
                        "ORGANIZATION_ZIP, ORGANIZATION_REPRESENTATIVE, ORGANIZATION_VAT, ORGANISATION_COUNTRY_CODE, "
                        "ORGANISATION_REGION_NAME, DEFAULT_ACCOUNTING_TYPE, ORGANIZATION_CITY, ORGANIZATION_TYPE_NAME, "
                        "DEFAULT_ACC_USE_CONTROLTB from VIEW_USER_AUDIT_FIRM_ROW where AUDIT_ID = :AUDIT_ID"};
// One section serves two installs: kInstallEmployee takes the personal columns, and kInstallMember
// takes EMPLOYEE_ID to make the team row. EDIT_METHOD is read from the server, but the copy gets 1
// whatever it says.
const Sql kTeam{"select EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, EMPLOYEE_CODE, "
                "EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER, EMPLOYEE_SPECIALITY, "
                "EMPLOYEE_QUALIFICATION, EMPLOYEE_EDUCATION, DIPLOMA_NUMBER, SIGN_INITIALS, EDIT_METHOD, AUDIT_ID "
                "from VIEW_USER_AUDIT_TEAM where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_ID"};
const Sql kClient{"select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, "
                  "CONTRACTOR_TEL, CONTRACTOR_EMAIL, CONTRACTOR_WEB, CONTRACTOR_CHIEFACCOUNTANT, OFFICE_ID, PARENT_ID, "
                  "GROUP_ID, CONTRACTOR_EXT_CODE, CONTRACTOR_FAX, CONTRACTOR_IS_PARTNER, CONTRACTOR_IS_SUPPLIER, "
                  "CONTRACTOR_EXT_CODE2, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_SHORTNAME, CONTRACTOR_STATUS, "
                  "DEPARTMENT_ID, CONTRACTOR_ADDRESS_SAME_AS_REG, ACCOUNT_MANAGER_ID, CONTRACTOR_LANGUAGE "
                  "from VIEW_USER_AUDIT_CLIENT_ROW where AUDIT_ID = :AUDIT_ID"};
const Sql kContacts{"select EMPLOYEE_ID, EMPLOYEE_NAME, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, "
                    "EMPLOYEE_POSITION, EMPLOYEE_DESC, CONTRACTOR_ID from VIEW_USER_AUDIT_CLIENT_CONTACTS "
                    "where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_ID"};
// Every folder key that the server has handed out, and so every one that the package can hold once it is read last.
const Sql kFolderKeys{"select NEXT_KEY('GEN_AD_ATTACHMENT_FOLDERS_ID', 0) as FOLDER_ID from RDB$DATABASE"};

// Raises the copy's generator to the server's value and never lowers it. gen_id with 0 reads
// without moving; with the server at 500 and the copy at 120 it adds 380 and reaches 500, while a
// copy at 650 stays there. Running it again with the same value therefore changes nothing.
// Firebird generators stand outside transactions, so a rollback does not undo the rise.
const Sql kLiftFolders{"/* owner */ execute block (TOP_ID bigint = :FOLDER_ID) as "
                       "declare AT_ID bigint; begin AT_ID = gen_id(GEN_AD_ATTACHMENT_FOLDERS_ID, 0); "
                       "if (TOP_ID > AT_ID) then AT_ID = gen_id(GEN_AD_ATTACHMENT_FOLDERS_ID, TOP_ID - AT_ID); end"};
// The office, parent, group, department and account manager are looked up in the copy. A lookup
// without a row gives null, so the client can be installed although, say, its parent did not come
// along. A client with the same CONTRACTOR_ID is overwritten, these nulls included. The section's
// CONTRACTOR_UIC goes into the column CONTRACTOR_BULSTAT.
const Sql kInstallClient{
    "/* owner */ update or insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, "
    "CONTRACTOR_VATID, CONTRACTOR_BULSTAT, CONTRACTOR_TEL, CONTRACTOR_EMAIL, CONTRACTOR_WEB, "
    "CONTRACTOR_CHIEFACCOUNTANT, OFFICE_ID, PARENT_ID, GROUP_ID, CONTRACTOR_EXT_CODE, CONTRACTOR_FAX, "
    "CONTRACTOR_IS_PARTNER, CONTRACTOR_IS_SUPPLIER, CONTRACTOR_EXT_CODE2, CONTRACTOR_REPRESENTATIVE, "
    "CONTRACTOR_SHORTNAME, CONTRACTOR_STATUS, DEPARTMENT_ID, CONTRACTOR_ADDRESS_SAME_AS_REG, ACCOUNT_MANAGER_ID, "
    "CONTRACTOR_LANGUAGE) values (:CONTRACTOR_ID, :CONTRACTOR_CODE, :CONTRACTOR_NAME, :CONTRACTOR_VATID, "
    ":CONTRACTOR_UIC, :CONTRACTOR_TEL, :CONTRACTOR_EMAIL, :CONTRACTOR_WEB, :CONTRACTOR_CHIEFACCOUNTANT, "
    "(select OFFICE_ID from ORGANISATION_OFFICES where OFFICE_ID = :OFFICE_ID), "
    "(select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_ID = :PARENT_ID), "
    "(select GROUP_ID from CRM_CONTRACTOR_GROUPS where GROUP_ID = :GROUP_ID), :CONTRACTOR_EXT_CODE, :CONTRACTOR_FAX, "
    ":CONTRACTOR_IS_PARTNER, :CONTRACTOR_IS_SUPPLIER, :CONTRACTOR_EXT_CODE2, :CONTRACTOR_REPRESENTATIVE, "
    ":CONTRACTOR_SHORTNAME, :CONTRACTOR_STATUS, "
    "(select DEPARTMENT_ID from ORGANISATION_STRUCTURE where DEPARTMENT_ID = :DEPARTMENT_ID), "
    ":CONTRACTOR_ADDRESS_SAME_AS_REG, (select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_ID = :ACCOUNT_MANAGER_ID), "
    ":CONTRACTOR_LANGUAGE) matching (CONTRACTOR_ID)"};
// CONTRACTOR_ID is stored as it comes, without a lookup, so the client has to be installed before
// its contacts.
const Sql kInstallContact{"/* owner */ update or insert into CRM_CONTRACTOR_EMPLOYEES (EMPLOYEE_ID, CONTRACTOR_ID, "
                          "EMPLOYEE_NAME, EMPLOYEE_POSITION, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, "
                          "EMPLOYEE_DESC) values (:EMPLOYEE_ID, :CONTRACTOR_ID, :EMPLOYEE_NAME, :EMPLOYEE_POSITION, "
                          ":EMPLOYEE_EMAIL, :EMPLOYEE_PHONE, :EMPLOYEE_MOBILE, :EMPLOYEE_DESC) matching (EMPLOYEE_ID)"};
const Sql kInstallCurrency{"/* owner */ update or insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) "
                           "values (:CURRENCY_CODE, :CURRENCY_NAME) matching (CURRENCY_CODE)"};
// Only the country is looked up here, becoming null where the copy's NOM_COUNTRIES lacks the code;
// the remaining values are stored as they come. A row with the same ORGANISATION_ID is
// overwritten, logo included.
const Sql kInstallOrganisation{
    "/* owner */ update or insert into ORGANISATIONS (ORGANISATION_ID, ORGANISATION_NAME, ORGANISATION_BULSTAT, "
    "REGISTRATION_ADDRESS, REGISTRATION_DATA, DEFAULT_RECORD, ORGANISATION_LOGO, ORGANISATION_LOGO_MIME_TYPE, "
    "ORGANIZATION_ZIP, ORGANIZATION_REPRESENTATIVE, ORGANIZATION_VAT, ORGANISATION_COUNTRY_CODE, "
    "ORGANISATION_REGION_NAME, DEFAULT_ACCOUNTING_TYPE, ORGANIZATION_CITY, ORGANIZATION_TYPE_NAME, "
    "DEFAULT_ACC_USE_CONTROLTB) values (:ORGANISATION_ID, :ORGANISATION_NAME, :ORGANISATION_BULSTAT, "
    ":REGISTRATION_ADDRESS, :REGISTRATION_DATA, :DEFAULT_RECORD, :ORGANISATION_LOGO, :ORGANISATION_LOGO_MIME_TYPE, "
    ":ORGANIZATION_ZIP, :ORGANIZATION_REPRESENTATIVE, :ORGANIZATION_VAT, "
    "(select COUNTRY_CODE from NOM_COUNTRIES where COUNTRY_CODE = :ORGANISATION_COUNTRY_CODE), "
    ":ORGANISATION_REGION_NAME, :DEFAULT_ACCOUNTING_TYPE, :ORGANIZATION_CITY, :ORGANIZATION_TYPE_NAME, "
    ":DEFAULT_ACC_USE_CONTROLTB) matching (ORGANISATION_ID)"};
// An employee whom the copy knows already keeps what it knows of him.
const Sql kInstallEmployee{
    "/* owner */ execute block (EMPLOYEE_ID bigint = :EMPLOYEE_ID, "
    "FIRST_NAME type of column EMPLOYEE.EMPLOYEE_FIRSTNAME = :EMPLOYEE_FIRSTNAME, "
    "MIDDLE_NAME type of column EMPLOYEE.EMPLOYEE_MIDDLENAME = :EMPLOYEE_MIDDLENAME, "
    "LAST_NAME type of column EMPLOYEE.EMPLOYEE_LASTNAME = :EMPLOYEE_LASTNAME, "
    "CODE type of column EMPLOYEE.EMPLOYEE_SHIF = :EMPLOYEE_CODE, "
    "EMAIL type of column EMPLOYEE.EMPLOYEE_EMAIL = :EMPLOYEE_EMAIL, "
    "PHONE type of column EMPLOYEE.EMPLOYEE_PHONE = :EMPLOYEE_PHONE, "
    "MOBILE type of column EMPLOYEE.EMPLOYEE_MOBILE = :EMPLOYEE_MOBILE, "
    "MESSENGER type of column EMPLOYEE.EMPLOYEE_MESSENGER = :EMPLOYEE_MESSENGER, "
    "SPECIALITY type of column EMPLOYEE_AUDIT.EMPLOYEE_SPECIALITY = :EMPLOYEE_SPECIALITY, "
    "QUALIFICATION type of column EMPLOYEE_AUDIT.EMPLOYEE_QUALIFICATION = :EMPLOYEE_QUALIFICATION, "
    "EDUCATION type of column EMPLOYEE_AUDIT.EMPLOYEE_EDUCATION = :EMPLOYEE_EDUCATION, "
    "DIPLOMA type of column EMPLOYEE_AUDIT.DIPLOMA_NUMBER = :DIPLOMA_NUMBER, "
    "INITIALS type of column EMPLOYEE_AUDIT.SIGN_INITIALS = :SIGN_INITIALS) as begin "
    "if (not exists (select 1 from EMPLOYEE where EMPLOYEE_ID = :EMPLOYEE_ID)) then "
    "insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, EMPLOYEE_SHIF, "
    "EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER) values (:EMPLOYEE_ID, :FIRST_NAME, "
    ":MIDDLE_NAME, :LAST_NAME, :CODE, :EMAIL, :PHONE, :MOBILE, :MESSENGER); "
    "if (not exists (select 1 from EMPLOYEE_AUDIT where EMPLOYEE_ID = :EMPLOYEE_ID)) then "
    "insert into EMPLOYEE_AUDIT (EMPLOYEE_ID, EMPLOYEE_SPECIALITY, EMPLOYEE_QUALIFICATION, EMPLOYEE_EDUCATION, "
    "DIPLOMA_NUMBER, SIGN_INITIALS) values (:EMPLOYEE_ID, :SPECIALITY, :QUALIFICATION, :EDUCATION, :DIPLOMA, "
    ":INITIALS); end"};
// References fall into three groups. Organisation, client, team leader, partner, manager,
// processes, currency and calendar are looked up and become null where the copy has no such row.
// The previous engagement, audited entity, auditee structure and annual plan are set to null
// outright. AUDIT_STEP_ID, AUDIT_TYPE_ID and SECTOR_ID are stored as given. If the team leader is
// 12 and the copy's EMPLOYEE has no 12, AUDIT_TEAM_LEADER ends up null and the engagement is still
// installed.
const Sql kInstallEngagement{
    "/* owner */ update or insert into AUDIT_AUDITS (AUDIT_ID, ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, "
    "AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT, AUDIT_PREVIOUS_AUDITOR, "
    "AUDIT_PREVIOUS_PERIOD, AUDIT_START_DATE, AUDIT_NOTE, CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_FINISHED, "
    "AUDIT_PREVIOUS_ID, AUDIT_IS_PROJECT, AUDIT_TYPE, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID, AUDIT_TEAM_LEADER, "
    "AUDIT_ANNUAL_PLAN_ID, AUDIT_PLANNED_HOURS, AUDIT_IS_PLANNED, AUDIT_PRELIMINARY_REPORT_DATE, "
    "AUDIT_PLANNED_END_DATE, AUDITEE_PROCESSES_ID, AUDIT_ACCOUNTING_TYPE, AUDIT_ACC_USE_CONTROLTB, "
    "AUDIT_REPORTING_CURRENCY, AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID, "
    "AUDIT_TYPE_ID, SECTOR_ID, AUDIT_PARTNER, AUDIT_MANAGER, ENGAGEMENT_TYPE, ENGAGEMENT_DIRECTION, AUDIT_STAGE, "
    "SMALL_TEAM) values (:AUDIT_ID, (select ORGANISATION_ID from ORGANISATIONS where ORGANISATION_ID = "
    ":ORGANISATION_ID), :AUDIT_SHIF, :AUDIT_NAME, :AUDIT_PERIOD, :AUDIT_PERIOD_FROM, :AUDIT_PERIOD_TO, "
    ":AUDIT_CONTRACTUAL_HOURS, :AUDIT_CONTRACTUAL_AMOUNT, :AUDIT_PREVIOUS_AUDITOR, :AUDIT_PREVIOUS_PERIOD, "
    ":AUDIT_START_DATE, :AUDIT_NOTE, (select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_ID = "
    ":CONTRACTOR_ID), :AUDIT_STEP_ID, :AUDIT_FINISHED, null, :AUDIT_IS_PROJECT, :AUDIT_TYPE, null, null, "
    "(select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_ID = :AUDIT_TEAM_LEADER), null, :AUDIT_PLANNED_HOURS, "
    ":AUDIT_IS_PLANNED, :AUDIT_PRELIMINARY_REPORT_DATE, :AUDIT_PLANNED_END_DATE, "
    "(select PROCESSES_ID from NOM_AUDITEE_PROCESSES where PROCESSES_ID = :AUDITEE_PROCESSES_ID), "
    ":AUDIT_ACCOUNTING_TYPE, :AUDIT_ACC_USE_CONTROLTB, (select CURRENCY_CODE from NOM_CURRENCY where CURRENCY_CODE = "
    ":AUDIT_REPORTING_CURRENCY), :AUDIT_PLANNED_FIELDWORK_START, :AUDIT_PLANNED_FIELDWORK_END, "
    "(select CALENDAR_ID from HR_WORKCALENDAR where CALENDAR_ID = :CALENDAR_ID), :AUDIT_TYPE_ID, :SECTOR_ID, "
    "(select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_ID = :AUDIT_PARTNER), "
    "(select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_ID = :AUDIT_MANAGER), :ENGAGEMENT_TYPE, :ENGAGEMENT_DIRECTION, "
    ":AUDIT_STAGE, :SMALL_TEAM) matching (AUDIT_ID)"};
const Sql kInstallOptions{"/* owner */ update or insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES, "
                          "DISABLE_STATEMENT_CALCULATION) values (:AUDIT_ID, :DISABLE_DEPENDENCIES, "
                          ":DISABLE_STATEMENT_CALCULATION) matching (AUDIT_ID)"};
// The copy is the member's own: each may change its methodology there.
const Sql kInstallMember{"/* owner */ update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) "
                         "values (:AUDIT_ID, :EMPLOYEE_ID, 1) matching (AUDIT_ID, EMPLOYEE_ID)"};

} // namespace

// Writes one section per query, all limited to this engagement. base is a name to extend, not a
// folder: with "15/eng" the engagement's own row goes to "15/eng" and its options to "15/eng-opt".
void ExportEngagementDataToRawFile(Transaction& read, qint64 auditID, const QString& base)
{
    const Params engagement{{"AUDIT_ID", auditID}};
    // The first pair spells out its type so that the plain braces after it can be read as pairs
    // too. Pointers avoid copying the statements, which live as long as the program.
    for (const auto& [sql, suffix] : {std::pair<const Sql*, const char*>{&kEngagement, ""},
                                      {&kOptions, "-opt"},
                                      {&kCurrency, "-currency"},
                                      {&kOrganisation, "-org"},
                                      {&kTeam, "-team"},
                                      {&kClient, "-client"},
                                      {&kContacts, "-cli-emp"}})
        WriteRawSection(read, *sql, engagement, base + suffix);
    for (const CatalogueList& list : kCatalogue)
        WriteRawSection(read, list.rows, engagement, base + list.suffix);
}

// Kept apart from the engagement's export so that the caller can run it last: a folder key handed
// out after this reading would lie above the value written. The query needs no engagement, hence
// the empty parameters, but base must be the one the import gets.
void WriteFolderKeys(Transaction& read, const QString& base)
{
    WriteRawSection(read, kFolderKeys, {}, base + "-keys");
}

// Installs what the two export functions wrote. A changed order can fail quietly: a lookup that
// finds no row yields null and no error, so an engagement installed before its organisation would
// lose ORGANISATION_ID. The engagement parameters go only to the statements that name :AUDIT_ID.
void ImportEngagementDataFromRawFile(Transaction& write, qint64 auditID, const QString& base)
{
    const Params engagement{{"AUDIT_ID", auditID}};
    // Before the client and the engagement make their folders, so that no folder made here takes a server's key.
    ApplyRawSection(write, kLiftFolders, base + "-keys");
    // Before the contacts, which store the client's ID unchecked, and before the engagement, which
    // looks the client up.
    ApplyRawSection(write, kInstallClient, base + "-client");
    ApplyRawSection(write, kInstallContact, base + "-cli-emp");
    // Has to precede the engagement, whose AUDIT_REPORTING_CURRENCY is looked up in NOM_CURRENCY.
    ApplyRawSection(write, kInstallCurrency, base + "-currency");
    // Before the risks and control activities that name them.
    for (const CatalogueList& list : kCatalogue)
        ApplyRawSection(write, list.install, base + list.suffix);
    ApplyRawSection(write, kInstallOrganisation, base + "-org");
    // Reads the team section a first time, for the employees themselves, who have to exist before
    // the engagement looks up its leader, partner and manager. kInstallEmployee tests EMPLOYEE and
    // EMPLOYEE_AUDIT separately, so an employee with a row in the first alone still gets one in
    // the second.
    ApplyRawSection(write, kInstallEmployee, base + "-team");
    ApplyRawSection(write, kInstallEngagement, base, engagement);
    ApplyRawSection(write, kInstallOptions, base + "-opt", engagement);
    // Reads the team section a second time, now for membership. It comes last because each row
    // joins an engagement and an employee, both installed above.
    ApplyRawSection(write, kInstallMember, base + "-team", engagement);
}

} // namespace quenley
