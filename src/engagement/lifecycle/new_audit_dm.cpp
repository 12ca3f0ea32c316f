/*
 * Loads, edits and saves one engagement with its contract terms, team, premises, products, stages,
 * options and workflows. The constructor defines the data sets, DoLoadData opens the engagement's
 * row or inserts a new one, and OpenDetails then opens what hangs on its key. TakeAuditRow copies
 * the key, client and approach from the row into fields that the other methods use as parameters.
 * Changes of plan, price list, date or department reopen the lists that depend on them. DoSaveData
 * posts open edits, checks the required fields, applies the cached terms and copies the approach
 * where the engagement has none.
 */
#include "engagement/lifecycle/new_audit_dm.h"

#include "core/modules/products.h"
#include "core/types/pick_lists.h"
#include "platform/data/changed_columns.h"
#include "platform/data/errors.h"

#include <QDate>
#include <QScopeGuard>
#include <QThread>

namespace quenley {
namespace {

const Sql kMethods{"select STEP_ID, STEP_NAME, NAMESPACE_ID from VIEW_AUDIT_METHODS order by STEP_NAME"};
// As the team's list shows them, those employed today first.
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_NAME, POSITION_NAME, IS_EMPLOYED from VIEW_EMPLOYEE_WITH_POSITION "
                     "order by IS_EMPLOYED desc, EMPLOYEE_NAME"};
// The caller's client of a new engagement, or the engagement's own.
const Sql kContractors{"select CONTRACTOR_ID, CONTRACTOR_NAME from VIEW_CRM_CONTRACTORS "
                       "where CONTRACTOR_ID = :CONTRACTOR_ID "
                       "or CONTRACTOR_ID = (select CONTRACTOR_ID from VIEW_AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)"};
const Sql kCurrencies{"select CURRENCY_CODE, CURRENCY_NAME from VIEW_NOM_CURRENCY order by CURRENCY_CODE"};
const Sql kCalendars{"select CALENDAR_ID, CALENDAR_NAME from VIEW_HR_WORKCALENDAR order by CALENDAR_NAME"};
const Sql kDepartments{"select DEPARTMENT_ID, DEPARTMENT_NAME from VIEW_ORGANISATION_STRUCTURE "
                       "order by DEPARTMENT_NAME"};
const Sql kOffices{"select OFFICE_ID, OFFICE_NAME from VIEW_ORGANISATION_OFFICES order by OFFICE_NAME"};
const Sql kPricelists{"select PRICELIST_ID, PRICELIST_NAME from VIEW_CRM_PRICELISTS order by PRICELIST_NAME"};
// Versions of all price lists together, since the contract terms and each premise may name a
// different price list; the set is therefore opened once with the fixed lists.
const Sql kPricelistVersions{"select VERSION_ID, PRICELIST_ID, VERSION_NAME from VIEW_CRM_PRICELIST_VERSIONS "
                             "order by VERSION_VALID_FROM"};
// The price list's products in its own order, with the prices of the contract's version, or else of the version valid
// when the engagement starts. Of the products that belong to a department, those of the engagement's department, and
// by the firm's setting of its parents, take part; without a department the engagement sees them all.
const Macros kAnyDepartment{{"above", ""}, {"departments", "1 = 1"}};
// The cast gives the parameter a type for its null test. With department 5 the products of 5 and
// those of no department pass; with a null department the first test is true and all of them do.
const Macros kOwnDepartment{{"above", ""},
                            {"departments", "(cast(:DEPARTMENT_ID as bigint) is null or P.DEPARTMENT_ID is null or "
                                            "P.DEPARTMENT_ID = :DEPARTMENT_ID)"}};
// Climbs from the engagement's department through PARENT_ID until no parent row is found. If 9
// lies under 4 and 4 under 1, department 9 yields 9, 4 and 1, and products of those three pass, as
// do products of no department.
const Macros kDepartmentAndAbove{
    {"above", "with recursive ABOVE (DEPARTMENT_ID, PARENT_ID) as (select DEPARTMENT_ID, PARENT_ID "
              "from ORGANISATION_STRUCTURE where DEPARTMENT_ID = :DEPARTMENT_ID union all "
              "select D.DEPARTMENT_ID, D.PARENT_ID from ORGANISATION_STRUCTURE D join ABOVE on "
              "D.DEPARTMENT_ID = ABOVE.PARENT_ID) "},
    {"departments", "(cast(:DEPARTMENT_ID as bigint) is null or P.DEPARTMENT_ID is null or "
                    "P.DEPARTMENT_ID in (select DEPARTMENT_ID from ABOVE))"}};
// The sets at the end are picked by position with the number that DepartmentFilter returns: no
// filter, own department, department and those above. Their order must stay in step with the
// filter's values. The left joins keep products that have no group or unit.
const Sql kProducts{"&above select P.PRODUCT_ID, P.PRODUCT_CODE, P.PRODUCT_NAME, P.PRODUCT_TYPE, P.PRODUCT_PRICE, "
                    "P.PRODUCT_QTY, G.GROUP_NAME, U.UNIT_NAME "
                    "from GET_CRM_PRODUCT_PRICES(:PRICELIST_ID, :VERSION_ID, :ON_DATE) P "
                    "left join VIEW_CRM_PRODUCT_GROUPS G on G.GROUP_ID = P.PARENT_ID "
                    "left join CRM_PRODUCT_UNITS U on U.UNIT_ID = P.UNIT_ID "
                    "where P.PRODUCT_TYPE > 0 and &departments order by P.ROW_NO",
                    {kAnyDepartment, kOwnDepartment, kDepartmentAndAbove}};

// Opened with a null key this finds no row, which is how a new engagement starts empty. HAS_METHOD
// and AUDIT_IS_PROJECT are read but not written back; HAS_METHOD decides at the save whether the
// approach is still to be copied.
const Sql kAudit{
    "select AUDIT_ID, ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, "
    "AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT, AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD, "
    "AUDIT_START_DATE, AUDIT_NOTE, CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_FINISHED, AUDIT_PREVIOUS_ID, ENGAGEMENT_TYPE, "
    "AUDIT_TYPE, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID, AUDIT_TEAM_LEADER, AUDIT_ANNUAL_PLAN_ID, AUDIT_PLANNED_HOURS, "
    "AUDIT_IS_PLANNED, AUDIT_IS_PROJECT, AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, AUDITEE_PROCESSES_ID, "
    "AUDIT_ACCOUNTING_TYPE, AUDIT_REPORTING_CURRENCY, AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END, "
    "CALENDAR_ID, AUDIT_TYPE_ID, SECTOR_ID, AUDIT_MANAGER, AUDIT_PARTNER, AUDIT_ACC_USE_CONTROLTB, AUDIT_STAGE, "
    "DEPARTMENT_ID, OFFICE_ID, FOLDER_ID, INCLUDES_SUBSIDIARIES, SMALL_TEAM, FINAL_REPORT_NUMBER, HAS_METHOD "
    "from VIEW_AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID"};

// The values that ADD_AUDIT and UPDATE_AUDIT take in the same order, right after the key. A
// procedure call matches its arguments by position, so a value added, dropped or moved here
// changes both calls and must agree with both procedures.
#define QUENLEY_AUDIT_ROW_VALUES                                                                                       \
    ":ORGANISATION_ID, :AUDIT_SHIF, :AUDIT_NAME, :AUDIT_PERIOD, :AUDIT_PERIOD_FROM, :AUDIT_PERIOD_TO, "                \
    ":AUDIT_CONTRACTUAL_HOURS, :AUDIT_CONTRACTUAL_AMOUNT, :AUDIT_PREVIOUS_AUDITOR, :AUDIT_PREVIOUS_PERIOD, "           \
    ":AUDIT_START_DATE, :AUDIT_NOTE, :CONTRACTOR_ID, :AUDIT_STEP_ID, :AUDIT_FINISHED, :AUDIT_PREVIOUS_ID, "            \
    ":ENGAGEMENT_TYPE, :AUDIT_TYPE, :AUDITED_ENTITY_ID, :AUDITEE_STRUCTURE_ID, :AUDIT_TEAM_LEADER, "                   \
    ":AUDIT_ANNUAL_PLAN_ID, :AUDIT_PLANNED_HOURS, :AUDIT_IS_PLANNED, :AUDIT_PRELIMINARY_REPORT_DATE, "                 \
    ":AUDIT_PLANNED_END_DATE, :AUDITEE_PROCESSES_ID, :AUDIT_ACCOUNTING_TYPE, :AUDIT_REPORTING_CURRENCY, "              \
    ":AUDIT_PLANNED_FIELDWORK_START, :AUDIT_PLANNED_FIELDWORK_END, :CALENDAR_ID, :AUDIT_TYPE_ID, :SECTOR_ID, "         \
    ":AUDIT_MANAGER, :AUDIT_PARTNER, :AUDIT_ACC_USE_CONTROLTB, :AUDIT_STAGE, :DEPARTMENT_ID, :OFFICE_ID"

// FOLDER_ID is not among these values, so a folder reaches the stored row through the update.
const Sql kAddAudit{"execute procedure ADD_AUDIT(:AUDIT_ID, " QUENLEY_AUDIT_ROW_VALUES
                    ", :INCLUDES_SUBSIDIARIES, :SMALL_TEAM, :FINAL_REPORT_NUMBER)"};
/// What the dialog writes of a stored engagement, as UPDATE_AUDIT takes it: it writes only the columns named as
/// changed, and a colleague's change of another one, stored while the dialog stood open, is kept.
const Sql kUpdateAudit{"execute procedure UPDATE_AUDIT(:OLD_AUDIT_ID, " QUENLEY_AUDIT_ROW_VALUES
                       ", :FOLDER_ID, :INCLUDES_SUBSIDIARIES, :SMALL_TEAM, :FINAL_REPORT_NUMBER, :CHANGED_COLUMNS)"};
// The names that changedColumns compares for the update. They cover the shared values above plus
// the four that the update adds; a column written but not named here would never be reported as
// changed, and its new value would not be stored. A new column therefore goes into the statement
// and into this list.
const char* const kAuditColumns[] = {"ORGANISATION_ID",
                                     "AUDIT_SHIF",
                                     "AUDIT_NAME",
                                     "AUDIT_PERIOD",
                                     "AUDIT_PERIOD_FROM",
                                     "AUDIT_PERIOD_TO",
                                     "AUDIT_CONTRACTUAL_HOURS",
                                     "AUDIT_CONTRACTUAL_AMOUNT",
                                     "AUDIT_PREVIOUS_AUDITOR",
                                     "AUDIT_PREVIOUS_PERIOD",
                                     "AUDIT_START_DATE",
                                     "AUDIT_NOTE",
                                     "CONTRACTOR_ID",
                                     "AUDIT_STEP_ID",
                                     "AUDIT_FINISHED",
                                     "AUDIT_PREVIOUS_ID",
                                     "ENGAGEMENT_TYPE",
                                     "AUDIT_TYPE",
                                     "AUDITED_ENTITY_ID",
                                     "AUDITEE_STRUCTURE_ID",
                                     "AUDIT_TEAM_LEADER",
                                     "AUDIT_ANNUAL_PLAN_ID",
                                     "AUDIT_PLANNED_HOURS",
                                     "AUDIT_IS_PLANNED",
                                     "AUDIT_PRELIMINARY_REPORT_DATE",
                                     "AUDIT_PLANNED_END_DATE",
                                     "AUDITEE_PROCESSES_ID",
                                     "AUDIT_ACCOUNTING_TYPE",
                                     "AUDIT_REPORTING_CURRENCY",
                                     "AUDIT_PLANNED_FIELDWORK_START",
                                     "AUDIT_PLANNED_FIELDWORK_END",
                                     "CALENDAR_ID",
                                     "AUDIT_TYPE_ID",
                                     "SECTOR_ID",
                                     "AUDIT_MANAGER",
                                     "AUDIT_PARTNER",
                                     "AUDIT_ACC_USE_CONTROLTB",
                                     "AUDIT_STAGE",
                                     "DEPARTMENT_ID",
                                     "OFFICE_ID",
                                     "FOLDER_ID",
                                     "INCLUDES_SUBSIDIARIES",
                                     "SMALL_TEAM",
                                     "FINAL_REPORT_NUMBER"};
#undef QUENLEY_AUDIT_ROW_VALUES

const Sql kCopyOrganisation{"select ORGANISATION_ID from ORGANISATIONS_COPY"};
const Sql kOrganisationDefaults{"select DEFAULT_ACCOUNTING_TYPE, DEFAULT_ACC_USE_CONTROLTB from VIEW_ORGANISATIONS "
                                "where ORGANISATION_ID = :ORGANISATION_ID"};

// For a new engagement the types come from the approach chosen, found by STEP_ID.
const Macros kOfMethod{{"source", "VIEW_AUDIT_METHOD_AUDIT_TYPE"}, {"owner", "STEP_ID = :STEP_ID"}};
// For a stored engagement they come from what is kept under its own AUDIT_ID, so a different
// approach in the field does not alter this list.
const Macros kOfAudit{{"source", "VIEW_AS_AUDIT_METHOD_AUDIT_TYPE"}, {"owner", "AUDIT_ID = :AUDIT_ID"}};
// The place of a set in this list is the number given to variant: 0 for a new engagement, 1 for a
// stored one. The sectors below follow the same order.
const Sql kAuditTypes{"select TYPE_ID, TYPE_CODE, TYPE_NAME from &source where &owner order by TYPE_CODE, TYPE_NAME",
                      {kOfMethod, kOfAudit}};
const Macros kSectorsOfMethod{{"source", "VIEW_AUDIT_METHOD_SECTOR_TYPE"}, {"owner", "STEP_ID = :STEP_ID"}};
const Macros kSectorsOfAudit{{"source", "VIEW_AS_AUDIT_METHOD_SECT_TYPE"}, {"owner", "AUDIT_ID = :AUDIT_ID"}};
const Sql kSectors{"select SECTOR_ID, SECTOR_CODE, SECTOR_NAME from &source where &owner "
                   "order by SECTOR_CODE, SECTOR_NAME",
                   {kSectorsOfMethod, kSectorsOfAudit}};
// Joining text with null gives null in SQL, hence a coalesce around each part with its space. Code
// "A1", name "Bank" and period 2023 give "A1 Bank 2023"; without a code it is "Bank 2023", and
// trim removes a space left at either end. The engagement itself is kept out, so that it cannot
// precede itself.
const Sql kPreviousAudits{"select AUDIT_ID, trim(coalesce(AUDIT_SHIF || ' ', '') || coalesce(AUDIT_NAME, '') "
                          "|| coalesce(' ' || AUDIT_PERIOD, '')) as AUDIT_TITLE, AUDIT_START_DATE, AUDIT_PERIOD "
                          "from VIEW_AUDIT_AUDITS where CONTRACTOR_ID = :CONTRACTOR_ID and AUDIT_ID <> :AUDIT_ID "
                          "order by AUDIT_PERIOD desc, AUDIT_NAME"};
const Sql kContractorOffices{"select OFFICE_ID, OFFICE_NAME from VIEW_CRM_CONTRACTOR_OFFICES "
                             "where CONTRACTOR_ID = :CONTRACTOR_ID order by OFFICE_NAME"};

const Sql kOptions{"select AUDIT_ID, DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION, OPTIONS_CHOSEN "
                   "from VIEW_AUDIT_AUDITS_OPTS "
                   "where AUDIT_ID = :AUDIT_ID"};
// OPTIONS_CHOSEN is read with the options but not passed here; in the row it serves to mark the
// options as touched.
const Sql kUpdateOptions{"execute procedure UPDATE_AUDIT_AUDITS_OPTIONS(:AUDIT_ID, :DISABLE_DEPENDENCIES, "
                         ":DISABLE_STATEMENT_CALCULATION)"};
const Sql kTeam{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_NAME, SIGN_INITIALS, TEAM_LEADER, MANAGER, PARTNER, "
                "TEAM_MEMBER, EDIT_METHOD, POSITION_ID, EMPLOYEE_RELEASED from GET_AUDIT_TEAM(:AUDIT_ID)"};
// Takes the two rights that the dialog can edit, with the list of those really changed.
const Sql kUpdateTeamMember{
    "execute procedure UPDATE_AUDIT_TEAMMEMBER(:AUDIT_ID, :EMPLOYEE_ID, :TEAM_MEMBER, :EDIT_METHOD, :CHANGED_COLUMNS)"};
const Sql kPositions{"select POSITION_ID, POSITION_NAME from VIEW_HR_POSITIONS"};
// May find no row: the terms are a record of their own, and OpenDetails then starts one in memory.
const Sql kContractParams{"select AUDIT_ID, CONTRACT_PAYMENT_TYPE, ADDITIONAL_SERVICES_PAYMENT, INVOICE_PAYMENT_DELAY, "
                          "PRICELIST_ID, PRICELIST_VERSION_ID, LIMIT_TYPE, LIMIT_HOURS, LIMIT_AMOUNT, TERMS_CHOSEN "
                          "from VIEW_AUDIT_CONTRACT_PARAMS where AUDIT_ID = :AUDIT_ID"};
/// The terms of an engagement that has none yet, as the dialog starts them: nothing agreed.
Record NewTerms()
{
    // Used twice: OpenDetails starts the row with these values, and the write compares the row
    // with them to find what was set. Both must see the same values, or untouched terms would
    // count as changed. A term not named here starts as null.
    return {{"CONTRACT_PAYMENT_TYPE", 0}, {"ADDITIONAL_SERVICES_PAYMENT", 0}, {"LIMIT_TYPE", 0}, {"TERMS_CHOSEN", 0}};
}
/// How often a save writes the first terms while another's row of them stands uncommitted, and how long it waits
/// between: a second in all.
constexpr int kTermsAttempts = 6;
// No pause follows the last attempt, so six attempts make five pauses: 5 * 200 ms = 1000 ms.
constexpr unsigned long kTermsPauseMs = 200;
// The terms that can be named as changed; AUDIT_ID is left out, being the key. All nine names with
// their commas come to 156 characters, which fits the varchar(200) in the statement below. Longer
// or further names must still fit there.
const char* const kTermsColumns[] = {"CONTRACT_PAYMENT_TYPE", "ADDITIONAL_SERVICES_PAYMENT",
                                     "INVOICE_PAYMENT_DELAY", "PRICELIST_ID",
                                     "PRICELIST_VERSION_ID",  "LIMIT_TYPE",
                                     "LIMIT_HOURS",           "LIMIT_AMOUNT",
                                     "TERMS_CHOSEN"};
// Builds one assignment of the merge: the new value if the column is named in the list, else the
// value already stored. With ",LIMIT_TYPE," the limit type is replaced and LIMIT_HOURS keeps what
// T holds. The commas on both sides make the test match whole names. COLUMN has to be a string
// literal, as the parts are joined by the compiler.
#define QUENLEY_TERM(COLUMN)                                                                                           \
    COLUMN " = iif(position('," COLUMN ",' in cast(:CHANGED_COLUMNS as varchar(200))) > 0, :" COLUMN ", T." COLUMN ")"
// The row that the dialog started for an engagement without terms, written at its save. A colleague's dialog, open at
// the same time, may have stored the engagement's terms since: the row is then his, and takes of this one only the
// terms set here.
// clang-format off
const Sql kAddTerms{
    "merge into VIEW_AUDIT_CONTRACT_PARAMS T using RDB$DATABASE on T.AUDIT_ID = :AUDIT_ID "
    "when matched then update set "
    QUENLEY_TERM("CONTRACT_PAYMENT_TYPE") ", " QUENLEY_TERM("ADDITIONAL_SERVICES_PAYMENT") ", "
    QUENLEY_TERM("INVOICE_PAYMENT_DELAY") ", " QUENLEY_TERM("PRICELIST_ID") ", " QUENLEY_TERM("PRICELIST_VERSION_ID") ", "
    QUENLEY_TERM("LIMIT_TYPE") ", " QUENLEY_TERM("LIMIT_HOURS") ", " QUENLEY_TERM("LIMIT_AMOUNT") ", "
    QUENLEY_TERM("TERMS_CHOSEN") " "
    "when not matched then insert (AUDIT_ID, CONTRACT_PAYMENT_TYPE, ADDITIONAL_SERVICES_PAYMENT, INVOICE_PAYMENT_DELAY, "
    "PRICELIST_ID, PRICELIST_VERSION_ID, LIMIT_TYPE, LIMIT_HOURS, LIMIT_AMOUNT, TERMS_CHOSEN) "
    "values (:AUDIT_ID, :CONTRACT_PAYMENT_TYPE, :ADDITIONAL_SERVICES_PAYMENT, :INVOICE_PAYMENT_DELAY, :PRICELIST_ID, "
    ":PRICELIST_VERSION_ID, :LIMIT_TYPE, :LIMIT_HOURS, :LIMIT_AMOUNT, :TERMS_CHOSEN)"};
// clang-format on
#undef QUENLEY_TERM
// One row for each premise of the client that the contract covers, with the office that serves it
// and, if need be, a price list of its own.
const Sql kPremises{"select AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE, PRICELIST_ID, PRICELIST_VERSION_ID "
                    "from VIEW_AUDIT_CONTRACT_CONTR_OFCS where AUDIT_ID = :AUDIT_ID"};
const Sql kContractProducts{
    "select ITEM_ID, AUDIT_ID, PRODUCT_ID, CONTRACTED_PRICE, INCLUDED_QTY, "
    "CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE, HIDE_IN_REPORT, PRODUCT_PAYMENT_TYPE "
    "from VIEW_AUDIT_CONTRACT_PRODUCTS where AUDIT_ID = :AUDIT_ID order by PRODUCT_PAYMENT_TYPE"};
const Sql kStages{"select STAGE_ID, AUDIT_ID, STAGE_CODE, STAGE_NAME, STAGE_DEADLINE, STAGE_PAYMENT_VALUE, "
                  "STAGE_ADVANCE_PAYMENT from VIEW_AUDIT_CONTRACT_STAGES where AUDIT_ID = :AUDIT_ID "
                  "order by STAGE_CODE, STAGE_NAME"};

// The year plans, with the strategic plan each belongs to; those of no strategic plan first.
const Sql kAnnualPlans{"select PLAN_ID, PLAN_FULLNAME, STRATEGIC_PLAN_FULLNAME from VIEW_RA_PLANS "
                       "order by SPLAN_YEAR nulls first, SPLAN_CODE, SPLAN_NAME, PLAN_CODE, PLAN_NAME, PLAN_YEAR, "
                       "PLAN_VERSION"};
// The entities come from a procedure that takes the plan, so the list has to be reopened whenever
// the plan changes.
const Sql kAuditedEntities{"select ENTITY_ID, ENTITY_FULLNAME, UNIVERSE_NAME, AUDITEE_STRUCTURE_ID "
                           "from GET_AUDIT_PLAN_AUDITEE_ENTITIES(:AUDIT_ANNUAL_PLAN_ID)"};
// The client's structures and process lists, then the organisation's own.
const Sql kStructures{"select STRUCTURE_ID, STRUCTURE_CODE, STRUCTURE_NAME, "
                      "iif(CONTRACTOR_ID is null, 1, 0) as IS_COMMON from NOM_AUDITEE_STRUCTURES "
                      "where CONTRACTOR_ID = :CONTRACTOR_ID or CONTRACTOR_ID is null "
                      "order by 4, STRUCTURE_CODE, STRUCTURE_NAME"};
// "order by 4" means the fourth selected column, IS_COMMON: 0 for the client's own rows, 1 for the
// shared ones. A column put in before it would change the sorting without any error. The
// structures above are sorted in the same way.
const Sql kProcessLists{"select PROCESSES_ID, PROCESSES_CODE, PROCESSES_NAME, "
                        "iif(CONTRACTOR_ID is null, 1, 0) as IS_COMMON from NOM_AUDITEE_PROCESSES "
                        "where CONTRACTOR_ID = :CONTRACTOR_ID or CONTRACTOR_ID is null "
                        "order by 4, PROCESSES_CODE, PROCESSES_NAME"};
// One row for a plan and entity, holding the hours for an ordinary audit and those for a follow-up
// side by side; GetHoursFromPlan picks one.
const Sql kHoursFromPlan{
    "select E.HOURS_FOR_AUDIT, E.HOURS_FOR_FOLLOWUP from AUDITED_ENTITY_PLAN E "
    "join RA_PLANS P on P.PLAN_ID = E.PLAN_ID where E.PLAN_ID = :PLAN_ID and E.ENTITY_ID = :ENTITY_ID"};
// The workflow groups as a tree, with the workflows under them; a group's key is negated, so as not to meet a
// workflow's.
const Sql kWorkflows{
    "select cast(-G.GROUP_ID as bigint) as NODE_ID, cast(-G.PARENT_ID as bigint) as PARENT_NODE, "
    "cast(G.GROUP_NAME as varchar(81)) as NODE_NAME, cast(null as bigint) as WORKFLOW_ID, "
    "cast(:AUDIT_ID as bigint) as AUDIT_ID, "
    "cast(0 as smallint) as AVAILABLE, cast(1 as smallint) as IS_GROUP from VIEW_PM_WORKFLOW_GROUPS G "
    "union all "
    "select W.WORKFLOW_ID, -W.GROUP_ID, trim(coalesce(W.WORKFLOW_CODE || ' ', '') || W.WORKFLOW_NAME), W.WORKFLOW_ID, "
    "W.AUDIT_ID, W.AVAILABLE, 0 from VIEW_AUDIT_CONTRACT_WF W where W.AUDIT_ID = :AUDIT_ID "
    "order by 7 desc, 3"};
// A group's row carries a null WORKFLOW_ID, which matches nothing here, so a tick on a group
// changes no stored workflow.
const Sql kUpdateWorkflow{"update VIEW_AUDIT_CONTRACT_WF set AVAILABLE = :AVAILABLE "
                          "where AUDIT_ID = :AUDIT_ID and WORKFLOW_ID = :WORKFLOW_ID"};
// Read from the table by key, to see a folder stored since the dialog read its row.
const Sql kStoredFolder{"select FOLDER_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID"};
const Sql kNewFolder{"select FOLDER_ID from NEW_ENGAGEMENT_FOLDER"};
// Gives the engagement its own copy of the approach; DoSaveData calls it when the row says that
// there is none yet.
const Sql kCopyMethod{"execute procedure COPY_METHOD(:ASTEP_ID, :AAUDIT_ID)"};
const Sql kUpdateTeam{"execute procedure UPDATE_AUDIT_TEAM(:AUDIT_ID)"};

} // namespace

// A new engagement knows its client and has -1 for its key; a stored one knows its key and has -1
// for its client until its row is read. FIsNew stays as given, even after the new row has been
// inserted. No data set is opened here; that is left to DoLoadData.
TAuditDataMethodsNewAuditDM::TAuditDataMethodsNewAuditDM(qint64 auditID, qint64 contractorID, bool isNew)
    : FAuditID(isNew ? -1 : auditID), FContractorID(isNew ? contractorID : -1), FIsNew(isNew)
{
    DefineLists();
    DefineAudit();
    DefineDetails();
}

// Defines the lists that the fields choose from. They are shared: the price lists serve both the
// terms and the premises, the offices serve the engagement, its premises and its products.
void TAuditDataMethodsNewAuditDM::DefineLists()
{
    fbqMethods.define({.select = kMethods}, {Field{"STEP_ID", FieldType::BigInt}, Field{"STEP_NAME", tr("Approach")}});
    fbqEmployees.define({.select = kEmployees},
                        {Field{"EMPLOYEE_ID", FieldType::BigInt}, Field{"EMPLOYEE_NAME", tr("Name")},
                         Field{"POSITION_NAME", tr("Position")},
                         Field{"IS_EMPLOYED", tr("Employment status"), FieldType::Integer}.choicesFrom(
                             {tr("Released"), tr("Employeed")})});
    fbqContractors.define({.select = kContractors});
    fbqPositions.define({.select = kPositions});
    fbqCurrencies.define({.select = kCurrencies},
                         {Field{"CURRENCY_CODE", tr("Code")}, Field{"CURRENCY_NAME", tr("Currency")}});
    fbqCalendars.define({.select = kCalendars});
    fbqDepartments.define({.select = kDepartments});
    fbqOffices.define({.select = kOffices});
    fbqPricelists.define({.select = kPricelists});
    fbqPricelistVersions.define({.select = kPricelistVersions});
    // The department setting is read here, once for the life of this object; a later change of the
    // setting shows in the next dialog.
    fbqProducts.define({.select = kProducts.variant(DepartmentFilter())},
                       {Field{"PRODUCT_ID", FieldType::BigInt}, Field{"PRODUCT_CODE", tr("Code")},
                        Field{"PRODUCT_NAME", tr("Product")}, Field{"PRODUCT_PRICE", tr("Price")}.format("0.00"),
                        Field{"PRODUCT_QTY", tr("Quantity")}.format("0.##"),
                        Field{"PRODUCT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TProductType>()),
                        Field{"GROUP_NAME", tr("Group")}, Field{"UNIT_NAME", tr("Unit")}});
    // The variant is fixed by FIsNew and not by the present state of the row: a new engagement
    // keeps offering the types of the chosen approach after its insert, as its own copy is made
    // only at the save.
    fbqAuditTypes.define({.select = kAuditTypes.variant(FIsNew ? 0 : 1)},
                         {Field{"TYPE_ID", FieldType::BigInt}, Field{"TYPE_CODE", tr("Code")},
                          Field{"TYPE_NAME", tr("Type of engagement")}});
    fbqSectors.define(
        {.select = kSectors.variant(FIsNew ? 0 : 1)},
        {Field{"SECTOR_ID", FieldType::BigInt}, Field{"SECTOR_CODE", tr("Code")}, Field{"SECTOR_NAME", tr("Sector")}});
    fbqPreviousAudits.define({.select = kPreviousAudits});
    fbqContractorOffices.define({.select = kContractorOffices});
    fbqAnnualPlans.define({.select = kAnnualPlans},
                          {Field{"PLAN_ID", FieldType::BigInt}, Field{"PLAN_FULLNAME", tr("Plan")},
                           Field{"STRATEGIC_PLAN_FULLNAME", tr("Strategic plan")}});
    fbqAuditedEntities.define({.select = kAuditedEntities},
                              {Field{"ENTITY_ID", FieldType::BigInt}, Field{"ENTITY_FULLNAME", tr("Audited entity")},
                               Field{"UNIVERSE_NAME", tr("Audit universe")}});
    fbqStructures.define({.select = kStructures},
                         {Field{"STRUCTURE_ID", FieldType::BigInt}, Field{"STRUCTURE_CODE", tr("Code")},
                          Field{"STRUCTURE_NAME", tr("Name")}, Field{"IS_COMMON", tr("Common")}.boolean()});
    fbqProcessLists.define({.select = kProcessLists},
                           {Field{"PROCESSES_ID", FieldType::BigInt}, Field{"PROCESSES_CODE", tr("Code")},
                            Field{"PROCESSES_NAME", tr("Name")}, Field{"IS_COMMON", tr("Common")}.boolean()});
    // These sets are there to choose from, and nothing in the dialog may write to them.
    for (DataSet* list : {&fbqMethods, &fbqEmployees, &fbqContractors, &fbqCurrencies, &fbqCalendars, &fbqDepartments,
                          &fbqOffices, &fbqPricelists, &fbqPricelistVersions, &fbqProducts, &fbqPositions,
                          &fbqAuditTypes, &fbqSectors, &fbqPreviousAudits, &fbqContractorOffices, &fbqAnnualPlans,
                          &fbqAuditedEntities, &fbqStructures, &fbqProcessLists})
        list->setReadOnly(true);
}

// Sets up the engagement's own row: its fields with their lookups, the statements that write it,
// and the handlers that keep dependent lists and the cached keys in step with it.
void TAuditDataMethodsNewAuditDM::DefineAudit()
{
    // The leader, manager and partner are chosen from the team's list as it stands grouped: an engagement keeps them
    // when they leave, so those released are offered too, under their own title.
    const auto TeamRole = [this](const char* name, const QString& label) {
        return Field{name, label, FieldType::BigInt}
            .lookup(fbqEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME", {"EMPLOYEE_NAME", "POSITION_NAME"})
            .lookupGroups("IS_EMPLOYED");
    };
    // The key names the sequence that new numbers come from, so an appended row has its number
    // before it is written. The row is read again after each write, which brings back what the
    // server itself has set.
    fbdsAudit.define(
        {.select = kAudit,
         .key = {"AUDIT_ID", "GEN_AUDIT_AUDITS_ID"},
         .insert = kAddAudit,
         .update = kUpdateAudit,
         .refreshAfterWrite = true},
        {Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"ORGANISATION_ID", FieldType::BigInt}.hidden(),
         Field{"AUDIT_SHIF", tr("Code")}, Field{"AUDIT_NAME", tr("Engagement name")},
         Field{"AUDIT_PERIOD", tr("Financial year"), FieldType::Integer}.format("0"),
         Field{"AUDIT_PERIOD_FROM", tr("Start"), FieldType::Date}, Field{"AUDIT_PERIOD_TO", tr("End"), FieldType::Date},
         Field{"AUDIT_CONTRACTUAL_HOURS", tr("Hours")}, Field{"AUDIT_CONTRACTUAL_AMOUNT", tr("Amount")}.money(),
         Field{"AUDIT_PREVIOUS_AUDITOR", tr("Previous auditor name")},
         Field{"AUDIT_PREVIOUS_PERIOD", tr("Previous financial year"), FieldType::Integer}.format("0"),
         Field{"AUDIT_START_DATE", tr("Start"), FieldType::Date}, Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo},
         Field{"CONTRACTOR_ID", tr("Client"), FieldType::BigInt}
             .lookup(fbqContractors, "CONTRACTOR_ID", "CONTRACTOR_NAME")
             .readOnly(),
         Field{"AUDIT_STEP_ID", tr("Approach"), FieldType::BigInt}.lookup(fbqMethods, "STEP_ID", "STEP_NAME"),
         Field{"AUDIT_PREVIOUS_ID", tr("Preceding audit"), FieldType::BigInt}.lookup(fbqPreviousAudits, "AUDIT_ID",
                                                                                     "AUDIT_TITLE"),
         // What the Previous tab shows of the chosen preceding engagement.
         Field{"PREVIOUS_START_DATE", tr("Start date"), FieldType::Date}.lookedUp(
             "AUDIT_PREVIOUS_ID", fbqPreviousAudits, "AUDIT_ID", "AUDIT_START_DATE"),
         Field{"PREVIOUS_PERIOD", tr("Period"), FieldType::Integer}.format("0").lookedUp(
             "AUDIT_PREVIOUS_ID", fbqPreviousAudits, "AUDIT_ID", "AUDIT_PERIOD"),
         Field{"AUDIT_TYPE", tr("Audit type"), FieldType::Integer}.choices(PickList<TAuditType>()),
         Field{"ENGAGEMENT_TYPE", tr("Engagement type"), FieldType::Integer}.choices(PickList<TEngagementKind>()),
         Field{"AUDIT_STAGE", tr("Stage"), FieldType::Integer}.choices(PickList<TContractState>()),
         TeamRole("AUDIT_TEAM_LEADER", tr("Team leader")), TeamRole("AUDIT_MANAGER", tr("Manager")),
         TeamRole("AUDIT_PARTNER", tr("Partner")),
         Field{"AUDIT_IS_PLANNED", tr("Planned (without a loaded approach)")}.boolean(),
         Field{"AUDIT_PLANNED_HOURS", tr("Planned hours"), FieldType::Integer},
         Field{"AUDIT_PRELIMINARY_REPORT_DATE", tr("Preliminary report"), FieldType::Date},
         Field{"AUDIT_PLANNED_END_DATE", tr("Planned end"), FieldType::Date},
         Field{"AUDIT_ACCOUNTING_TYPE", tr("Trial balance type"), FieldType::Integer}.choices(
             PickList<TAuditAccountingType>()),
         Field{"AUDIT_REPORTING_CURRENCY", tr("Reporting currency")}.lookup(
             fbqCurrencies, "CURRENCY_CODE", "CURRENCY_CODE", {"CURRENCY_CODE", "CURRENCY_NAME"}),
         Field{"AUDIT_PLANNED_FIELDWORK_START", tr("From"), FieldType::Date},
         Field{"AUDIT_PLANNED_FIELDWORK_END", tr("To"), FieldType::Date},
         Field{"CALENDAR_ID", tr("Calendar"), FieldType::BigInt}.lookup(fbqCalendars, "CALENDAR_ID", "CALENDAR_NAME"),
         Field{"AUDIT_TYPE_ID", tr("Type of engagement"), FieldType::BigInt}.lookup(
             fbqAuditTypes, "TYPE_ID", "TYPE_NAME", {"TYPE_CODE", "TYPE_NAME"}),
         Field{"SECTOR_ID", tr("Sector"), FieldType::BigInt}.lookup(fbqSectors, "SECTOR_ID", "SECTOR_NAME",
                                                                    {"SECTOR_CODE", "SECTOR_NAME"}),
         Field{"AUDIT_ACC_USE_CONTROLTB", tr("Use Control TB")}.boolean(),
         Field{"DEPARTMENT_ID", tr("Department"), FieldType::BigInt}.lookup(fbqDepartments, "DEPARTMENT_ID",
                                                                            "DEPARTMENT_NAME"),
         Field{"OFFICE_ID", tr("Office"), FieldType::BigInt}.lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME"),
         Field{"INCLUDES_SUBSIDIARIES", tr("Includes subsidiaries")}.boolean(),
         Field{"SMALL_TEAM", tr("Small team (all team members have more permissions)")}.boolean(),
         Field{"FINAL_REPORT_NUMBER", tr("Final report number")},
         Field{"AUDIT_ANNUAL_PLAN_ID", tr("Annual plan"), FieldType::BigInt}.lookup(
             fbqAnnualPlans, "PLAN_ID", "PLAN_FULLNAME", {"PLAN_FULLNAME", "STRATEGIC_PLAN_FULLNAME"}),
         Field{"AUDITED_ENTITY_ID", tr("Audited entity"), FieldType::BigInt}.lookup(
             fbqAuditedEntities, "ENTITY_ID", "ENTITY_FULLNAME", {"ENTITY_FULLNAME", "UNIVERSE_NAME"}),
         Field{"AUDITEE_STRUCTURE_ID", tr("Auditee structure"), FieldType::BigInt}.lookup(
             fbqStructures, "STRUCTURE_ID", "STRUCTURE_NAME", {"STRUCTURE_CODE", "STRUCTURE_NAME", "IS_COMMON"}),
         Field{"AUDITEE_PROCESSES_ID", tr("Processes"), FieldType::BigInt}.lookup(
             fbqProcessLists, "PROCESSES_ID", "PROCESSES_NAME", {"PROCESSES_CODE", "PROCESSES_NAME", "IS_COMMON"})});
    // The list of changes belongs to the update alone: the insert writes the whole row and its
    // statement has no such parameter.
    fbdsAudit.beforeWrite.add([](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set({{"CHANGED_COLUMNS", changedColumns(change.row, kAuditColumns)}});
    });
    // Both columns are parameters of the product query: the date picks the valid price version
    // where the contract names none, and the department limits the products offered.
    for (const char* column : {"AUDIT_START_DATE", "DEPARTMENT_ID"})
        fbdsAudit.onChange(column, [this] { RefreshProductPrices(); });
    // The entities follow the plan chosen.
    fbdsAudit.onChange("AUDIT_ANNUAL_PLAN_ID", [this] { RefreshAuditedEntities(); });

    // Checks the period before the row is written. It compares only when both dates are there, so
    // a period may be open at either end, and one that starts and ends on the same day passes.
    fbdsAudit.beforePost.add(this, [this] {
        const QDate from = fbdsAudit["AUDIT_PERIOD_FROM"].toDate();
        const QDate to = fbdsAudit["AUDIT_PERIOD_TO"].toDate();
        if (from.isValid() && to.isValid() && to < from)
            throw Error(tr("Start date is after End date."));
    });
    // After each write the cached key, client and approach are taken anew, so methods that use
    // them do not work with values from before the write.
    fbdsAudit.afterPost.add(this, [this] { TakeAuditRow(); });
}

// Sets up the records that hang on the engagement. Options, team and workflows have update
// statements only, so their rows can be changed but not added here; premises, products and stages
// are written as ordinary rows. The terms are cached and reach the database in a separate step of
// the save.
void TAuditDataMethodsNewAuditDM::DefineDetails()
{
    // The tick is the one field open to the user: the name is read-only and the others are hidden.
    fbdsWorkflows.define(
        {.select = kWorkflows, .key = {"NODE_ID"}, .update = kUpdateWorkflow},
        {Field{"NODE_ID", FieldType::BigInt}.hidden(), Field{"PARENT_NODE", FieldType::BigInt}.hidden(),
         Field{"NODE_NAME", tr("Workflow")}.readOnly(), Field{"AVAILABLE", tr("Available")}.boolean(),
         Field{"IS_GROUP", FieldType::Integer}.hidden(), Field{"WORKFLOW_ID", FieldType::BigInt}.hidden(),
         Field{"AUDIT_ID", FieldType::BigInt}.hidden()});
    // Group 7 becomes node -7 and workflow 7 stays node 7; if that workflow belongs to group 7,
    // its parent is -7. Without the changed sign both would be node 7 and the tree could not tell
    // them apart.
    fbdsWorkflows.setTree("NODE_ID", "PARENT_NODE");
    // The price list and its version are the other two parameters of the product query.
    for (const char* column : {"PRICELIST_ID", "PRICELIST_VERSION_ID"})
        fbdsContractParams.onChange(column, [this] { RefreshProductPrices(); });

    fbdsOptions.define({.select = kOptions, .key = {"AUDIT_ID"}, .update = kUpdateOptions},
                       {Field{"DISABLE_DEPENDENCIES", tr("Disable dependencies"), FieldType::Integer}.boolean(),
                        Field{"OPTIONS_CHOSEN", FieldType::Integer}.hidden()});
    // An option set here is written, even when it is set back as it was, and the server marks the options as chosen:
    // a planned engagement keeps them when another engagement fills it.
    fbdsOptions.afterSet.add([this](const Field& field) {
        // The flag is left out of the test, since setting it comes through this same handler and
        // would otherwise set it again.
        if (field.name() != "OPTIONS_CHOSEN")
            fbdsOptions.set("OPTIONS_CHOSEN", 1);
    });

    // Membership and the right to edit the method are the columns a user can change; the other
    // visible ones are read-only.
    fbdsTeam.define({.select = kTeam, .key = {"EMPLOYEE_ID"}, .update = kUpdateTeamMember},
                    {Field{"EMPLOYEE_ID", FieldType::BigInt}.hidden(), Field{"EMPLOYEE_CODE", tr("Code")}.readOnly(),
                     Field{"EMPLOYEE_NAME", tr("Name"), FieldType::String, 92}.readOnly(),
                     Field{"SIGN_INITIALS", tr("Initials")}.readOnly(), Field{"TEAM_MEMBER", tr("Member")}.boolean(),
                     Field{"EDIT_METHOD", tr("Edit method")}.boolean(),
                     Field{"POSITION_ID", tr("Position"), FieldType::BigInt}
                         .lookup(fbqPositions, "POSITION_ID", "POSITION_NAME")
                         .readOnly(),
                     Field{"EMPLOYEE_RELEASED", tr("Employment status"), FieldType::Integer}
                         .choicesFrom({tr("Employeed"), tr("Released")})
                         .readOnly(),
                     Field{"TEAM_LEADER", FieldType::Integer}.hidden(), Field{"MANAGER", FieldType::Integer}.hidden(),
                     Field{"PARTNER", FieldType::Integer}.hidden()});
    // A member's save writes what the dialog changed of him: what a colleague changed of him meanwhile stays, and one
    // whom the colleague took off the team is not put back by a change of his leave.
    fbdsTeam.beforeWrite.add([](const Change& change, Query& statement) {
        // The list has a comma before and after each name, so a whole name can be looked up in it.
        // Membership is reported as IS_MEMBER although the column is TEAM_MEMBER. A row where both
        // changed gives ",IS_MEMBER,EDIT_METHOD,"; a lone "," names nothing.
        QString changed = ",";
        if (change.row["TEAM_MEMBER"] != change.row.oldValue("TEAM_MEMBER"))
            changed += "IS_MEMBER,";
        if (change.row["EDIT_METHOD"] != change.row.oldValue("EDIT_METHOD"))
            changed += "EDIT_METHOD,";
        statement.set(Params{{"CHANGED_COLUMNS", changed}});
    });

    // A post of this set stays in memory until applyUpdates runs in DoSaveData. The first terms of
    // an engagement go through the merge, while a row that was already stored is updated in the
    // view.
    fbdsContractParams.define(
        {.select = kContractParams,
         .writeTo = "VIEW_AUDIT_CONTRACT_PARAMS",
         .key = {"AUDIT_ID"},
         .insert = kAddTerms,
         .cached = true},
        {Field{"CONTRACT_PAYMENT_TYPE", tr("Payment type"), FieldType::Integer}.choicesFrom(
             {tr("Unassigned"), tr("One time"), tr("Monthly"), tr("Yearly"), tr("In stages")}),
         Field{"ADDITIONAL_SERVICES_PAYMENT", tr("Additional products payment"), FieldType::Integer}.choicesFrom(
             {tr("Unassigned"), tr("Immediately"), tr("With next invoice"), tr("End of the month")}),
         Field{"INVOICE_PAYMENT_DELAY", tr("Payment delay (days)"), FieldType::Integer},
         Field{"PRICELIST_ID", tr("Pricelist"), FieldType::BigInt}.lookup(fbqPricelists, "PRICELIST_ID",
                                                                          "PRICELIST_NAME"),
         Field{"PRICELIST_VERSION_ID", tr("Pricelist version"), FieldType::BigInt}.lookup(fbqPricelistVersions,
                                                                                          "VERSION_ID", "VERSION_NAME"),
         Field{"LIMIT_TYPE", tr("Limit type"), FieldType::Integer}.choices(PickList<TLimitKind>()),
         Field{"LIMIT_HOURS", tr("Hours limit"), FieldType::Integer}, Field{"LIMIT_AMOUNT", tr("Amount limit")}.money(),
         Field{"TERMS_CHOSEN", FieldType::Integer}.hidden()});
    // The terms set here are those that differ from how the dialog started the row.
    fbdsContractParams.beforeWrite.add([](const Change& change, Query& statement) {
        // The merge alone has the parameter for changed columns; an update of stored terms is left
        // as it is.
        if (change.kind != ChangeKind::Insert)
            return;
        const Record started = NewTerms();
        QString changed = ",";
        // A column missing from the starting values is compared with null. Payment type 2 and a
        // limit of 40 hours give ",CONTRACT_PAYMENT_TYPE,LIMIT_HOURS,TERMS_CHOSEN,", the last
        // because setting a term also sets that flag from 0 to 1.
        for (const char* column : kTermsColumns) {
            const Value* initial = started.find(QString(column));
            if (change.row[column] != (initial ? *initial : Value()))
                changed += QString(column) + ',';
        }
        statement.set({{"CHANGED_COLUMNS", changed}});
    });
    // A term set here is agreed, even when it is set back to "Unassigned" or "No limit": a planned engagement keeps
    // it when another engagement fills it, where a row that nobody touched takes the other's terms.
    fbdsContractParams.afterSet.add([this](const Field& field) {
        // While OpenDetails starts the row, FAppendingTerms holds this back; otherwise the
        // starting values themselves would mark the terms as agreed. The key is no term, and the
        // flag must not lead to setting itself again.
        if (!FAppendingTerms && field.name() != "TERMS_CHOSEN" && field.name() != "AUDIT_ID")
            fbdsContractParams.set("TERMS_CHOSEN", 1);
    });

    // The key is the engagement together with the client's premise, so a premise can stand in the
    // contract once. AddPremises looks for the premise before it appends one.
    fbdsPremises.define(
        {.select = kPremises,
         .writeTo = "VIEW_AUDIT_CONTRACT_CONTR_OFCS",
         .key = {"AUDIT_ID;CONTRACTOR_OFFICE_ID"},
         .scope = {"AUDIT_ID"}},
        {Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"CONTRACTOR_OFFICE_ID", tr("Contractor premise"), FieldType::BigInt}.required().lookup(
             fbqContractorOffices, "OFFICE_ID", "OFFICE_NAME"),
         Field{"OFFICE_ID", tr("Office"), FieldType::BigInt}.required().lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME"),
         Field{"NOTE", tr("Note"), FieldType::String, 255},
         Field{"PRICELIST_ID", tr("Pricelist"), FieldType::BigInt}.lookup(fbqPricelists, "PRICELIST_ID",
                                                                          "PRICELIST_NAME"),
         Field{"PRICELIST_VERSION_ID", tr("Pricelist version"), FieldType::BigInt}.lookup(
             fbqPricelistVersions, "VERSION_ID", "VERSION_NAME")});

    // Each line has a number of its own, so the same product may stand in several lines, for
    // instance once for each premise. The starting values apply to lines that the user adds in the
    // grid.
    fbdsProducts.define(
        {.select = kContractProducts,
         .writeTo = "VIEW_AUDIT_CONTRACT_PRODUCTS",
         .key = {"ITEM_ID", "GEN_AUDIT_CONTRACT_PRODUCTS_ID"},
         .scope = {"AUDIT_ID"}},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"PRODUCT_ID", tr("Product"), FieldType::BigInt}.required().lookup(
             fbqProducts, "PRODUCT_ID", "PRODUCT_NAME",
             {"PRODUCT_CODE", "PRODUCT_NAME", "PRODUCT_PRICE", "PRODUCT_QTY", "PRODUCT_TYPE", "GROUP_NAME",
              "UNIT_NAME"}),
         Field{"CONTRACTED_PRICE", tr("Contracted price")}, Field{"INCLUDED_QTY", tr("Included qty")},
         Field{"CONTRACTOR_OFFICE_ID", tr("Contractor premise"), FieldType::BigInt}.lookup(fbqContractorOffices,
                                                                                           "OFFICE_ID", "OFFICE_NAME"),
         Field{"OFFICE_ID", tr("Office"), FieldType::BigInt}.lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME"),
         Field{"NOTE", tr("Note"), FieldType::String, 255},
         Field{"HIDE_IN_REPORT", tr("Hide in work report")}.boolean().initially(false),
         Field{"PRODUCT_PAYMENT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TPaymentType>()).initially(0)});

    // Stages are plain rows with a number from their own sequence, tied to the engagement by
    // AUDIT_ID.
    fbdsStages.define({.select = kStages,
                       .writeTo = "VIEW_AUDIT_CONTRACT_STAGES",
                       .key = {"STAGE_ID", "GEN_AUDIT_CONTRACT_STAGES_ID"},
                       .scope = {"AUDIT_ID"}},
                      {Field{"STAGE_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                       Field{"STAGE_CODE", tr("Code")}, Field{"STAGE_NAME", tr("Name"), FieldType::String, 60},
                       Field{"STAGE_DEADLINE", tr("Deadline"), FieldType::Date},
                       Field{"STAGE_PAYMENT_VALUE", tr("Payment amount")}.money(),
                       Field{"STAGE_ADVANCE_PAYMENT", tr("Advance payment")}.money()});
}

// Goes from the fixed lists to the engagement's row and then to the details. The lists that depend
// on the engagement get their parameters here but are opened in OpenDetails, when the key and
// client are known from the row.
void TAuditDataMethodsNewAuditDM::DoLoadData()
{
    // The lists that depend on the engagement are read again once its row is there.
    const Params unknown{{"CONTRACTOR_ID", Value::idOrNull(FContractorID)},
                         {"AUDIT_ID", Value::idOrNull(FAuditID)},
                         {"STEP_ID", Value()}};
    for (DataSet* list : {&fbqContractors, &fbqPreviousAudits, &fbqContractorOffices, &fbqAuditTypes, &fbqSectors})
        list->setParams(unknown);
    // No plan is known yet; RefreshAuditedEntities gives the real one once the row is there.
    fbqAuditedEntities.setParam("AUDIT_ANNUAL_PLAN_ID", Value());
    fbqProducts.setParams(
        {{"VERSION_ID", Value()}, {"PRICELIST_ID", Value()}, {"ON_DATE", Value()}, {"DEPARTMENT_ID", Value()}});
    for (DataSet* list : {&fbqStructures, &fbqProcessLists})
        list->setParam("CONTRACTOR_ID", Value::idOrNull(FContractorID));
    // None of these depends on the engagement, so they are opened before its row and stay as read.
    for (DataSet* list : {&fbqMethods, &fbqEmployees, &fbqCurrencies, &fbqCalendars, &fbqDepartments, &fbqOffices,
                          &fbqPricelists, &fbqPricelistVersions, &fbqPositions})
        list->open();

    fbdsAudit.open({{"AUDIT_ID", Value::idOrNull(FAuditID)}});
    // A new engagement finds no row under its unknown key and gets one appended. A stored one that
    // finds no row is not replaced by a new one: TakeAuditRow does nothing then, and the check
    // below refuses.
    if (FIsNew && fbdsAudit.isEmpty())
        AppendNewAudit();
    else
        TakeAuditRow();
    // Reached with an empty set when the view shows no row, be it a stored engagement or one that
    // was inserted and could not be read back. It has to stand before OpenDetails, which takes its
    // parameters from that row.
    if (fbdsAudit.isEmpty())
        throw Error(tr("You have no permission to perform this action."));
    OpenDetails();
}

// The row is inserted at once, in the update transaction, so that the details can refer to it.
void TAuditDataMethodsNewAuditDM::AppendNewAudit()
{
    // The organisation comes first, as the defaults are looked up by its number.
    const Value organisation = UpdateTransaction.scalar(kCopyOrganisation);
    const std::optional<Record> defaults =
        UpdateTransaction.row(kOrganisationDefaults, {{"ORGANISATION_ID", organisation}});
    // In 2025 a new engagement starts with the financial year 2025 and the previous year 2024.
    const int year = QDate::currentDate().year();
    // If the organisation has no row of defaults, the trial balance type stays null and the
    // control trial balance is off.
    fbdsAudit.append();
    fbdsAudit.setValues({{"ORGANISATION_ID", organisation},
                         {"AUDIT_ACCOUNTING_TYPE", defaults ? (*defaults)["DEFAULT_ACCOUNTING_TYPE"] : Value()},
                         {"AUDIT_ACC_USE_CONTROLTB", defaults ? (*defaults)["DEFAULT_ACC_USE_CONTROLTB"] : Value(0)},
                         {"AUDIT_PERIOD", year},
                         {"AUDIT_PREVIOUS_PERIOD", year - 1},
                         {"AUDIT_TYPE", 0},
                         {"ENGAGEMENT_TYPE", 0},
                         {"AUDIT_STAGE", 0},
                         {"CALENDAR_ID", 0},
                         {"AUDIT_IS_PLANNED", 0},
                         {"SMALL_TEAM", 0},
                         {"INCLUDES_SUBSIDIARIES", 0},
                         {"CONTRACTOR_ID", Value::idOrNull(FContractorID)}});
    // The row is read again by its key once it is written.
    fbdsAudit.setParam("AUDIT_ID", fbdsAudit["AUDIT_ID"]);
    // Runs the insert and reads the row back. The handler after the post then calls TakeAuditRow,
    // so FAuditID is the real key when control returns to DoLoadData, which does not call it again
    // on this path.
    fbdsAudit.post();
}

// Copies into fields what the row now says of key, client and approach. It runs after each post,
// at the load of a stored engagement and again during the save.
void TAuditDataMethodsNewAuditDM::TakeAuditRow()
{
    // With no row the former values stay, so DoLoadData can still tell the missing row by the
    // empty set.
    if (fbdsAudit.isEmpty())
        return;
    FAuditID = fbdsAudit["AUDIT_ID"].toInt64();
    FContractorID = fbdsAudit["CONTRACTOR_ID"].toId();
    FMethodID = fbdsAudit["AUDIT_STEP_ID"].toId();
    // True once the engagement has its own copy of the approach, which keeps DoSaveData from
    // copying it again.
    FHasMethod = fbdsAudit["HAS_METHOD"].toInt() == 1;
}

// Needs FAuditID and FContractorID from TakeAuditRow. The terms have to be open before the product
// prices are read at the end, because the price list and its version are taken from them.
void TAuditDataMethodsNewAuditDM::OpenDetails()
{
    const Params audit{{"AUDIT_ID", FAuditID}};
    fbqContractors.open({{"CONTRACTOR_ID", Value::idOrNull(FContractorID)}, {"AUDIT_ID", FAuditID}});
    fbqPreviousAudits.open({{"CONTRACTOR_ID", Value::idOrNull(FContractorID)}, {"AUDIT_ID", FAuditID}});
    fbqContractorOffices.open({{"CONTRACTOR_ID", Value::idOrNull(FContractorID)}});
    RefreshMethodOptionDatasets();
    fbdsOptions.open(audit);
    fbdsTeam.open(audit);
    fbdsContractParams.open(audit);
    // An engagement without terms gets a starting row, so that the dialog has something to edit.
    // The set is cached, so this row stays in memory until the save.
    if (fbdsContractParams.isEmpty()) {
        FAppendingTerms = true;
        // Clears the flag at the end of this block even if the append throws; a flag left set
        // would keep later edits from being marked as agreed.
        const auto appended = qScopeGuard([this] { FAppendingTerms = false; });
        fbdsContractParams.append(NewTerms().set("AUDIT_ID", FAuditID));
    }
    fbdsPremises.open(audit);
    fbdsProducts.open(audit);
    fbdsStages.open(audit);
    fbdsWorkflows.open(audit);
    fbqStructures.open({{"CONTRACTOR_ID", Value::idOrNull(FContractorID)}});
    fbqProcessLists.open({{"CONTRACTOR_ID", Value::idOrNull(FContractorID)}});
    fbqAnnualPlans.open();
    // The plan is in the engagement's row by now, so the list can be read with its real parameter.
    RefreshAuditedEntities();
    RefreshProductPrices();
}

// Returns the place of a variant in kProducts. Without the products module there is no setting to
// ask, and no filter applies.
int TAuditDataMethodsNewAuditDM::DepartmentFilter()
{
    return HasModule<ICRMProducts>() ? int(AuditApp->Get<ICRMProducts>().ProductsDepartmentFilter()) : int(pfNone);
}

void TAuditDataMethodsNewAuditDM::RefreshProductPrices()
{
    // The start date or department can change while the terms are not open, and there is no price
    // list to read then. OpenDetails calls this again after it has opened them.
    if (!fbdsContractParams.isOpen())
        return;
    // Two values come from the terms and two from the engagement, each as it stands in the dialog,
    // saved or not. The prices therefore follow an edit at once.
    fbqProducts.open({{"VERSION_ID", fbdsContractParams["PRICELIST_VERSION_ID"]},
                      {"PRICELIST_ID", fbdsContractParams["PRICELIST_ID"]},
                      {"ON_DATE", fbdsAudit["AUDIT_START_DATE"]},
                      {"DEPARTMENT_ID", fbdsAudit["DEPARTMENT_ID"]}});
}

Value TAuditDataMethodsNewAuditDM::PricelistPrice(const Value& productID) const
{
    // Looks in the product list as last read, without asking the server. A product missing there,
    // for example one of another department under the filter, gives null and not a price of zero.
    const Row price = fbqProducts.find("PRODUCT_ID", productID);
    return price ? price["PRODUCT_PRICE"] : Value();
}

void TAuditDataMethodsNewAuditDM::RefreshAuditedEntities()
{
    // Without a plan the parameter is null; the list is still reopened, so entities of a plan
    // chosen before do not stay on offer.
    fbqAuditedEntities.open({{"AUDIT_ANNUAL_PLAN_ID", fbdsAudit["AUDIT_ANNUAL_PLAN_ID"]}});
}

// Returns the engagement's folder number and finds one if the row has none. The number is set in
// the row but not posted here, so it is stored with the next post of the engagement.
Value TAuditDataMethodsNewAuditDM::EnsureFolder()
{
    // A negative key means that no engagement row has been taken yet, so there is nothing to give
    // a folder to; the result is then whatever the row holds, null included.
    if (!fbdsAudit["FOLDER_ID"].isNull() || FAuditID < 0)
        return fbdsAudit["FOLDER_ID"];
    // The dialog's row may be older than the stored one. A folder that a colleague has stored
    // meanwhile is taken over, and a new number is drawn only if there is still none.
    Value folder = UpdateTransaction.scalar(kStoredFolder, {{"AUDIT_ID", FAuditID}});
    if (folder.isNull())
        folder = UpdateTransaction.scalar(kNewFolder);
    fbdsAudit.edit();
    fbdsAudit.set("FOLDER_ID", folder);
    return folder;
}

// Fills the planned hours from the annual plan's line for the chosen entity. Both keys are needed
// to find it; if one is missing, or the plan has no such line, the hours already entered stay.
void TAuditDataMethodsNewAuditDM::GetHoursFromPlan()
{
    const Value plan = fbdsAudit["AUDIT_ANNUAL_PLAN_ID"];
    const Value entity = fbdsAudit["AUDITED_ENTITY_ID"];
    if (plan.isNull() || entity.isNull())
        return;
    const std::optional<Record> hours =
        UpdateTransaction.row(kHoursFromPlan, {{"PLAN_ID", plan}, {"ENTITY_ID", entity}});
    if (!hours)
        return;
    // The null test keeps an engagement without a type from being taken for a follow-up through
    // the number that null converts to.
    const bool followUp = fbdsAudit["AUDIT_TYPE"].toInt() == atFollowUp && !fbdsAudit["AUDIT_TYPE"].isNull();
    fbdsAudit.edit();
    // A follow-up takes its own hours and any other type the audit hours: with 120 and 30 in the
    // plan, a follow-up gets 30. The row is left in editing, for the user to keep or change the
    // figure.
    fbdsAudit.set("AUDIT_PLANNED_HOURS", (*hours)[followUp ? "HOURS_FOR_FOLLOWUP" : "HOURS_FOR_AUDIT"]);
}

// Writes the engagement's row ahead of the full save, without the checks on name, approach and
// leader that DoSaveData makes; the check of the period still runs before the post.
void TAuditDataMethodsNewAuditDM::PostMainDataset()
{
    if (fbdsAudit.isEditing())
        fbdsAudit.post();
}

void TAuditDataMethodsNewAuditDM::RefreshMethodOptionDatasets()
{
    // A new engagement offers the types and sectors of the approach just chosen, posted or not.
    const qint64 method = fbdsAudit.isOpen() && !fbdsAudit.isEmpty() ? fbdsAudit["AUDIT_STEP_ID"].toId() : FMethodID;
    // Both keys are passed, though each variant uses one of them: STEP_ID for a new engagement,
    // AUDIT_ID for a stored one. The caller need not know which is in force.
    const Params owner{{"STEP_ID", Value::idOrNull(method)}, {"AUDIT_ID", FAuditID}};
    fbqAuditTypes.open(owner);
    fbqSectors.open(owner);
}

// Four cases: (true, false) adds everybody, (true, true) adds those still employed, (false, false)
// removes everybody, (false, true) removes those released. The team leader is never removed.
void TAuditDataMethodsNewAuditDM::SetMembers(bool member, bool byRelease)
{
    const qint64 leader = fbdsAudit["AUDIT_TEAM_LEADER"].toId();
    // Takes the whole run over the rows as one batch of changes.
    const DataSet::Batch batch(fbdsTeam);
    for (const Row& row : fbdsTeam.rows()) {
        const bool released = row["EMPLOYEE_RELEASED"].toInt() == 1;
        // Rows that already stand as asked are passed over, so nothing is written for them.
        if (row["TEAM_MEMBER"].toBool() == member)
            continue;
        if (member && byRelease && released)
            continue;
        // The leader stays even if released. With leader 3 and released members 3 and 8, the case
        // (false, true) removes 8 alone.
        if (!member && (row["EMPLOYEE_ID"].toInt64() == leader || (byRelease && !released)))
            continue;
        // Membership is the one column touched, so the write names just IS_MEMBER as changed and
        // leaves the right to edit the method as stored.
        fbdsTeam.update(row.id(), {{"TEAM_MEMBER", member ? 1 : 0}});
    }
    fbdsTeam.first();
}

// Adds the given client premises to the contract, each with the office named or a default one.
void TAuditDataMethodsNewAuditDM::AddPremises(const QList<qint64>& contractorOffices, Value office)
{
    if (contractorOffices.isEmpty())
        return;
    // Read again so that premises stored since the list was opened can be shown by name in the new
    // rows.
    fbqContractorOffices.refresh();
    // Without a usable office the first of the list is taken, which is the first by name. If there
    // are no offices at all, the value stays as passed.
    if (office.toId() < 1 && !fbqOffices.isEmpty())
        office = fbqOffices.rowAt(0)["OFFICE_ID"];
    for (const qint64 contractorOffice : contractorOffices) {
        // A premise already in the contract keeps its row, office and note; a second one would
        // break the key of engagement and premise.
        if (!fbdsPremises.find("CONTRACTOR_OFFICE_ID", contractorOffice))
            fbdsPremises.append(
                {{"AUDIT_ID", FAuditID}, {"CONTRACTOR_OFFICE_ID", contractorOffice}, {"OFFICE_ID", office}});
    }
}

// Adds one product line for each given premise. Unlike AddPremises it does not look for lines
// already there, so a second call with the same premises adds further lines.
void TAuditDataMethodsNewAuditDM::AddProductsForOffices(const QList<qint64>& contractorOffices, Value product)
{
    fbqContractorOffices.refresh();
    if (contractorOffices.isEmpty())
        return;
    // Without a usable product the first one offered is taken, in the price list's own order and
    // after the department filter.
    if (product.toId() < 1 && !fbqProducts.isEmpty())
        product = fbqProducts.rowAt(0)["PRODUCT_ID"];
    // The price and quantity are not set here. The report and payment values are given outright,
    // equal to the starting values of a line added by hand.
    for (const qint64 contractorOffice : contractorOffices)
        fbdsProducts.append({{"AUDIT_ID", FAuditID},
                             {"PRODUCT_ID", product},
                             {"CONTRACTOR_OFFICE_ID", contractorOffice},
                             {"HIDE_IN_REPORT", 0},
                             {"PRODUCT_PAYMENT_TYPE", 0}});
}

// The order matters: open edits are posted, the required fields checked, the terms written, and
// the row read again before it is decided whether to copy the approach.
void TAuditDataMethodsNewAuditDM::DoSaveData()
{
    // Takes in what the user is still typing, so the checks below see the final values. A set that
    // is not being edited is passed over. For the terms the post goes no further than memory.
    for (DataSet* data : {&fbdsAudit, &fbdsTeam, &fbdsContractParams, &fbdsProducts, &fbdsPremises, &fbdsOptions,
                          &fbdsStages, &fbdsWorkflows})
        if (data->isEditing())
            data->post();

    // A name of spaces alone counts as empty.
    if (fbdsAudit["AUDIT_NAME"].toString().trimmed().isEmpty())
        throw Error(tr("Enter name of engagement"));
    // A planned engagement may do without an approach; one that is not planned needs it, as the
    // copy below is made from it.
    const bool planned = fbdsAudit["AUDIT_IS_PLANNED"].toBool();
    if (!planned && fbdsAudit["AUDIT_STEP_ID"].toId() < 1)
        throw Error(tr("Not planned audits must have method"));
    // Asked of planned engagements too.
    if (fbdsAudit["AUDIT_TEAM_LEADER"].toId() < 1)
        throw Error(tr("You must choose a team leader"));
    // Written only now, so that a dialog standing open holds no row of the terms that another one would meet. One
    // that gives the engagement its first terms at the very moment another does meets the other's row before it is
    // committed, and writes again once that save has ended, which is a moment: it then takes of that row only the
    // terms set here. Where the other save stays open longer, the user is told of a change at the same moment, and
    // his next save does the same.
    for (int attempt = 1;; ++attempt) {
        // Success leaves the loop at once. Where the terms are unchanged or no other save is in
        // the way, the first attempt is also the last.
        try {
            fbdsContractParams.applyUpdates();
            break;
        } catch (const DatabaseError& error) {
            // A unique violation is the sign of another first row of terms for this engagement.
            // Any other database error would not go away by waiting and is passed on unchanged.
            if (error.kind() != DatabaseError::Kind::UniqueViolation)
                throw;
            // Checked before the pause, so the sixth failure is reported at once, as a conflict
            // with another user's change.
            if (attempt == kTermsAttempts)
                throw error.asConflict();
            // The wait blocks the calling thread, so attempts and pause have to stay small.
            QThread::msleep(kTermsPauseMs);
        }
    }

    // HAS_METHOD may have changed since the dialog read it, for instance through a colleague's
    // save. Reading the row again and taking it over keeps the approach from being copied a second
    // time.
    fbdsAudit.refreshRow();
    TakeAuditRow();
    // A planned engagement stays without a copy. When it is later saved as not planned, this is
    // the step that gives it the approach.
    if (!planned && !FHasMethod)
        UpdateTransaction.execute(kCopyMethod, {{"ASTEP_ID", fbdsAudit["AUDIT_STEP_ID"]}, {"AAUDIT_ID", FAuditID}});
    // Runs at every save that gets this far, planned or not, and after the team's own rows have
    // been posted.
    UpdateTransaction.execute(kUpdateTeam, {{"AUDIT_ID", FAuditID}});
}

void TAuditDataMethodsNewAuditDM::DoUnloadData()
{
    DatasetList.Close();
}

} // namespace quenley
