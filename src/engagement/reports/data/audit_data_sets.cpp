/*
 * Builds the SQL and the field descriptions for a set of linked, read-only data sets about
 * engagements. While the constants are set up, each statement gets one variant per scope: one
 * engagement, a section of it, or one of eight period choices. TAuditDataSets describes its sets
 * in Define(), recording in FSources which statement and offset each one uses. SetScope() then
 * closes the sets, picks the matching variant by adding the scope's number to that offset, and
 * hands all of them the same parameters. fbdsAudits is the master that the details follow,
 * directly or through another detail. The name tables at the end offer the sets to a report's
 * list.
 */
#include "engagement/reports/data/audit_data_sets.h"

#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "engagement/reports/entry_totals.h"
#include "engagement/reports/paper_report.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/transaction.h"
#include "platform/data/value_format.h"

namespace quenley {

namespace {

// The scopes, in the order of the variants of every statement: an engagement, a section of it, then the register's
// eight combinations of its three choices (bit 0 the engagements not completed, bit 1 those started before the
// period, bit 2 those completed after it).
constexpr int kScopes = 2 + 8;

/// The register's condition on the engagement of alias `a`.
QByteArray PeriodCondition(int choices, const char* a)
{
    // Scope number less 2 arrives here as `choices`. For instance 5 is binary 101: unfinished
    // engagements and late ones are wanted, early ones are not, which leaves only the test on
    // AUDIT_START_DATE.
    const bool notCompleted = choices & 1, before = choices & 2, after = choices & 4;
    // The parts are joined with "and" alone, since several statements go on with " and ..."
    // straight after &audits. A part holding an "or" would need its own parentheses to keep those
    // later tests binding.
    QByteArrayList parts;
    if (!before)
        parts << QByteArray(a) + ".AUDIT_START_DATE >= :FROM_DATE";
    // Once unfinished engagements are wanted, AUDIT_FINISHED is not tested at all, so `after`
    // makes no difference: choices 1 and 5 give the same text, and so do 3 and 7.
    if (!notCompleted) {
        // The null test stands by itself because the upper bound may be left out. With `after` set
        // it is the one thing that keeps unfinished engagements away.
        parts << QByteArray(a) + ".AUDIT_FINISHED is not null";
        if (!after)
            parts << QByteArray(a) + ".AUDIT_FINISHED <= :TO_DATE";
    }
    // The text lands between "where" and a possible " and ...", so it may not be empty. With
    // choices 3 and 7 no part is added and a condition that is true for each row fills the place.
    return parts.isEmpty() ? QByteArray("1 = 1") : parts.join(" and ");
}

/// Texts that the macros point into; they live as long as the program.
const char* Kept(const QByteArray& text)
{
    // A static inside the function is created at the first call. The callers run while this file's
    // statement constants are being initialised, so the list is there for the first of them and
    // outlives them all.
    static QByteArrayList kept;
    kept << text;
    // When the list grows its QByteArray objects may move, but their characters stay where they
    // are on the heap, so pointers handed out earlier still hold. That lasts only while no element
    // is changed or removed. Equal texts are not looked up: each table of variants adds its own
    // eight.
    return kept.last().constData();
}

/// How a statement is limited to a section: through the paper of alias P, through its own STEP_ID, or not at all.
enum class TLimit { Papers, Own, None };

/// The variants of a detail whose engagement is X.AUDIT_ID.
std::vector<Macros> DetailVariants(TLimit limit)
{
    // Keeps the rows whose step has a link to the asked section in the same engagement. It is an
    // inner join, so a row without such a link, or with a null STEP_ID, drops out.
    static const char* const kOwnLimit =
        "join TM_AUDIT_STEP_LINKS SL on SL.ID_FROM = X.STEP_ID and SL.AUDIT_ID = X.AUDIT_ID and SL.ID_TO = :STEP_ID";
    // The position in this vector is the scope's number, which TAuditDataScope::Engagement() and
    // Period() compute on their own. Reordering the scopes here means changing both of them,
    // PeriodCondition() and AuditsVariants().
    std::vector<Macros> variants;
    for (int scope = 0; scope < kScopes; ++scope) {
        // Scopes 0 and 1 name one engagement by :AUDIT_ID; 2 to 9 are the period choices 0 to 7.
        const bool period = scope >= 2;
        // Only scope 1 can get a section's join. With TLimit::None it gets an empty one, so its
        // text equals that of scope 0 and the set shows the whole engagement even when a section
        // was asked for.
        const char* section = scope != 1                ? ""
                              : limit == TLimit::Papers ? kSectionLimits[1]
                              : limit == TLimit::Own    ? kOwnLimit
                                                        : "";
        // All three macros are given in each variant, empty or not, because each detail statement
        // names &limit, &scope and &audits. A period is tested on R, joined for that purpose, so a
        // detail's view needs no dates of its own. Scope 4, for example, is choice 2 and becomes
        // "R.AUDIT_FINISHED is not null and R.AUDIT_FINISHED <= :TO_DATE".
        variants.push_back({{"limit", section},
                            {"scope", period ? "join VIEW_REP_AUDIT_PERIODS R on R.AUDIT_ID = X.AUDIT_ID" : ""},
                            {"audits", period ? Kept(PeriodCondition(scope - 2, "R")) : "X.AUDIT_ID = :AUDIT_ID"}});
    }
    return variants;
}

// The variants of the master statement, in the same order as DetailVariants(). The rows are the
// engagements themselves, so the period is tested on X directly and no join is needed. Scopes 0
// and 1 come out equal: a section narrows the details, not the engagement it belongs to.
std::vector<Macros> AuditsVariants()
{
    std::vector<Macros> variants;
    for (int scope = 0; scope < kScopes; ++scope)
        variants.push_back({{"audits", scope >= 2 ? Kept(PeriodCondition(scope - 2, "X")) : "X.AUDIT_ID = :AUDIT_ID"}});
    return variants;
}

// Crosses a statement's own macro values with the scopes. Define() counts on the scopes running
// fastest, so value v at scope s is variant v * kScopes + s: the second value at scope 3 is 1 * 10
// + 3 = 13. The order of the values is therefore part of the contract with the code that passes
// the offsets.
std::vector<Macros> WithEach(const std::vector<Macros>& values, TLimit limit)
{
    return combine(values, DetailVariants(limit));
}

// The one statement that uses AuditsVariants(): it names &audits but neither &limit nor &scope. It
// must go on selecting AUDIT_ID, which is both its key and the column that the details are linked
// by.
const Sql kAudits{
    "select X.AUDIT_ID, X.ORGANISATION_ID, X.AUDIT_SHIF, X.AUDIT_NAME, X.AUDIT_PERIOD, X.AUDIT_PERIOD_FROM, "
    "X.AUDIT_PERIOD_TO, X.AUDIT_CONTRACTUAL_HOURS, X.AUDIT_CONTRACTUAL_AMOUNT, X.AUDIT_PREVIOUS_AUDITOR, "
    "X.AUDIT_PREVIOUS_PERIOD, X.AUDIT_START_DATE, X.AUDIT_NOTE, X.CONTRACTOR_ID, X.AUDIT_STEP_ID, X.AUDIT_FINISHED, "
    "X.AUDIT_PREVIOUS_ID, X.STEP_NAME, X.WORKING_HOURS, X.ROUNDED_TIME, X.BILLING_TIME, "
    "X.AUDIT_PRELIMINARY_REPORT_DATE, X.AUDIT_PLANNED_END_DATE, X.OFFICE_ID, X.OFFICE_NAME, X.DEPARTMENT_ID, "
    "X.DEPARTMENT_NAME, X.AUDIT_STAGE, X.CONTRACT_PAYMENT_TYPE, X.ADDITIONAL_SERVICES_PAYMENT, X.LIMIT_TYPE, "
    "X.CONTRACTOR_CODE, X.CONTRACTOR_NAME, X.CONTRACTOR_VATID, X.CONTRACTOR_UIC, X.CONTRACTOR_EXT_CODE, "
    "X.CONTRACTOR_EXT_CODE2, X.REG_ADDRESS_COUNTRY_NAME, X.REG_ADDRESS_REGION_NAME, X.REG_ADDRESS_CITY_NAME, "
    "X.PROCESSES_ID, X.PROCESSES_CODE, X.PROCESSES_NAME, X.ENTITY_ID, X.ENTITY_CODE, X.ENTITY_NAME, X.STRUCTURE_ID, "
    "X.STRUCTURE_CODE, X.STRUCTURE_NAME from VIEW_REP_AUDITS X where &audits "
    "order by X.AUDIT_START_DATE, X.AUDIT_FINISHED, X.AUDIT_SHIF, X.AUDIT_NAME, X.CONTRACTOR_NAME",
    AuditsVariants()};

// The leader first.
const Sql kTeam{"select X.AUDIT_ID, X.EMPLOYEE_ID, X.EMPLOYEE_NAME, E.EMPLOYEE_SPECIALITY, E.EMPLOYEE_EDUCATION, "
                "E.DIPLOMA_NUMBER, E.SIGN_INITIALS, E.EMPLOYEE_CODE, E.EMPLOYEE_QUALIFICATION, E.EMPLOYEE_EMAIL, "
                "E.EMPLOYEE_PHONE, X.TEAM_LEADER, X.EDIT_METHOD from VIEW_AUDIT_TEAM X "
                "left join VIEW_EMPLOYEE_AUDIT E on E.EMPLOYEE_ID = X.EMPLOYEE_ID &limit &scope where &audits "
                "order by X.AUDIT_ID, X.TEAM_LEADER desc, X.EMPLOYEE_NAME",
                DetailVariants(TLimit::None)};

// The test on IS_SUBSIDIARY follows &audits in every scope and leaves out the rows marked as
// subsidiaries. The statement has no "order by", so the order of several remaining rows for one
// engagement is not fixed.
const Sql kCustomer{
    "select X.AUDIT_ID, X.CONTRACTOR_ID, X.CONTRACTOR_CODE, X.CONTRACTOR_NAME, X.CONTRACTOR_SHORTNAME, "
    "X.CONTRACTOR_VATID, X.CONTRACTOR_UIC, X.CONTRACTOR_TEL, X.CONTRACTOR_FAX, X.CONTRACTOR_EMAIL, X.CONTRACTOR_WEB, "
    "X.CONTRACTOR_CHIEFACCOUNTANT, X.CONTRACTOR_REPRESENTATIVE, X.CONTRACTOR_EXT_CODE, X.CONTRACTOR_EXT_CODE2, "
    "X.SECTOR_NAME, X.ACTIVITY_TYPE_NAME, X.OWNERSHIP_NAME, X.ADDRESS_COUNTRY_NAME, X.ADDRESS_REGION_NAME, "
    "X.ADDRESS_CITY_NAME, X.ADDRESS_POSTAL_CODE, X.ADDRESS_LINE, X.REG_ADDRESS_COUNTRY_NAME, X.REG_ADDRESS_REGION_NAME, "
    "X.REG_ADDRESS_CITY_NAME, X.REG_ADDRESS_POSTAL_CODE, X.REG_ADDRESS_LINE, X.OFFICE_ID, X.OFFICE_NAME, "
    "X.PARENT_ID, X.GROUP_ID, X.CONTRACTOR_IS_PARTNER, X.CONTRACTOR_IS_SUPPLIER, X.CONTRACTOR_STATUS, X.SECTOR_ID, "
    "X.ACTIVITY_TYPE_ID, X.OWNERSHIP_ID, X.FINANCIAL_INFORMATION, X.DEPARTMENT_ID, X.DEPARTMENT_NAME, "
    "X.CONTRACTOR_ADDRESS_SAME_AS_REG, X.ADDRESS_COUNTRY_CODE, X.ADDRESS_REGION_ID, X.ADDRESS_MUNICIPALITY_ID, "
    "X.ADDRESS_MUNICIPALITY, X.ADDRESS_CITY_ID, X.ADDRESS_AREA, X.ADDRESS_HOUSING_ESTATE, X.ADDRESS_STREET, "
    "X.ADDRESS_STREET_NUMBER, X.ADDRESS_BLOCK, X.ADDRESS_ENTRANCE, X.ADDRESS_FLOOR, X.ADDRESS_APPARTMENT, "
    "X.ADDRESS_GPS_LON, X.ADDRESS_GPS_LAT, X.REG_ADDRESS_COUNTRY_CODE, X.REG_ADDRESS_REGION_ID, "
    "X.REG_ADDRESS_MUNICIPALITY_ID, X.REG_ADDRESS_MUNICIPALITY, X.REG_ADDRESS_CITY_ID, X.REG_ADDRESS_AREA, "
    "X.REG_ADDRESS_HOUSING_ESTATE, X.REG_ADDRESS_STREET, X.REG_ADDRESS_STREET_NUMBER, X.REG_ADDRESS_BLOCK, "
    "X.REG_ADDRESS_ENTRANCE, X.REG_ADDRESS_FLOOR, X.REG_ADDRESS_APPARTMENT, X.REG_ADDRESS_GPS_LON, "
    "X.REG_ADDRESS_GPS_LAT from VIEW_USER_AUDIT_CONTRACTORS X "
    "&limit &scope where &audits and X.IS_SUBSIDIARY = 0",
    DetailVariants(TLimit::None)};

// Not narrowed by a section, like the team and the customer: TLimit::None leaves &limit empty in
// all ten variants.
const Sql kOrganisation{"select X.AUDIT_ID, X.ORGANISATION_ID, X.ORGANISATION_NAME, X.ORGANISATION_BULSTAT, "
                        "X.ORGANIZATION_CITY, X.REGISTRATION_ADDRESS, X.REGISTRATION_DATA, X.ORGANISATION_LOGO, "
                        "X.ORGANIZATION_ZIP, X.ORGANIZATION_REPRESENTATIVE, X.ORGANIZATION_VAT "
                        "from VIEW_USER_AUDIT_ORGANISATION X &limit &scope where &audits",
                        DetailVariants(TLimit::None)};

// A preprocessor macro and not a constant, so that it can merge with the string literals around
// it; the space at its end separates it from what follows. It brings in the alias P that
// TLimit::Papers relies on, so it has to stand before &limit. Being an inner join, it drops rows
// that have no match in VIEW_REPORT_PAPERS for the same paper and engagement, even where nothing
// is selected from P.
#define PAPER_JOIN "join VIEW_REPORT_PAPERS P on P.ITEM_ID = X.ITEM_ID and P.AUDIT_ID = X.AUDIT_ID "

// Takes the paper's columns from the view itself and has no PAPER_JOIN, so a finding is not
// dropped for want of a row in VIEW_REPORT_PAPERS. That is why a section is applied through
// X.STEP_ID (TLimit::Own) and not through P.
const Sql kAscertainments{
    "select X.ASCERTAINMENT_ID, X.AUDIT_ID, X.ITEM_ID, X.ASCERTAINMENT_CODE, X.ASCERTAINMENT_TITLE, X.ASCERTAINMENT, "
    "X.ASCERTAINMENT_IN_REPORT, X.ASCERTAINMENT_RISK_LEVEL, X.CONTROLLER_COMMENT, X.CONTROLLER_COMMENT_IN_REPORT, "
    "X.CONCLUSION, X.CONCLUSION_IN_REPORT, X.RECOMMENDATIONS, X.RECOMMENDATIONS_IN_REPORT, X.AUDITEE_COMMENT, "
    "X.AUDITEE_COMMENT_IN_REPORT, X.PROCESS_ID, X.PROCESS_CODE, X.PROCESS_NAME, X.AUDITEE_STRUCTURE_ID, "
    "X.AUDITEE_STRUCTURE_CODE, X.AUDITEE_STRUCTURE_NAME, X.SUBSIDARY_ID, X.SUBSIDARY_CODE, X.SUBSIDARY_NAME, "
    "X.RESPONSIBLE_PERSON_ID, X.RESPONSIBLE_PERSON_NAME, X.DEADLINE_DATE, X.ITEM_SHIF, X.ITEM_NAME, X.ITEM_TYPE "
    "from VIEW_REP_AUDIT_FINDINGS X &limit &scope where &audits "
    "order by X.AUDIT_ID, X.ITEM_SHIF, X.ITEM_NAME, X.ITEM_TYPE, X.ASCERTAINMENT_ID",
    DetailVariants(TLimit::Own)};

// AUDIT_ID is used by the scope but not selected, as these rows are linked to their finding and
// not to the engagement. ASCERTAINMENT_ID is what setMaster() matches on and has to stay in the
// list.
const Sql kAscertainmentDetails{
    "select X.DATA_ID, X.ASCERTAINMENT_ID, X.ASCERT_STATE, X.ASCERT_CRITERION, X.ASCERT_REASON, X.ASCERT_EFFECT "
    "from VIEW_REP_AUDIT_FINDING_DATA X &limit &scope where &audits order by X.DATA_ID",
    DetailVariants(TLimit::Own)};

// The papers that carry the mark, with who set it; the documents' view lists the active ones.
const Sql kReviewed{
    "select X.AUDIT_ID, X.ITEM_ID, X.ITEM_SHIF, X.ITEM_NAME, X.ITEM_TYPE, X.&on, X.&by, "
    "X.&initials as SIGN_INITIALS from VIEW_REP_AUDIT_DOCUMENTS X " PAPER_JOIN
    "&limit &scope where &audits and X.&mark = 1 order by X.AUDIT_ID, X.ITEM_SHIF, X.ITEM_NAME",
    WithEach(
        {{{"mark", "CHECKED"}, {"on", "CHECKED_ON"}, {"by", "CHECKED_BY_NAME"}, {"initials", "CHECKED_BY_INITIALS"}},
         {{"mark", "COMPLETED"},
          {"on", "COMPLETED_ON"},
          {"by", "COMPLETED_BY_NAME"},
          {"initials", "COMPLETED_BY_INITIALS"}}},
        TLimit::Papers)};

// The columns shown come from X; the join to P is there for the section's limit and to keep to the
// papers that VIEW_REPORT_PAPERS lists. STEP_ID follows STEP_NAME in the order so that two
// sections of the same name within an engagement do not mix their papers.
const Sql kDocuments{
    "select X.AUDIT_ID, X.ITEM_ID, X.ITEM_NO, X.ITEM_SHIF, X.ITEM_NAME, X.ITEM_TYPE, X.COMPLETED, X.COMPLETED_ON, "
    "X.COMPLETED_BY_NAME, X.COMPLETED_BY_INITIALS, X.CHECKED, X.CHECKED_ON, X.CHECKED_BY_NAME, "
    "X.CHECKED_BY_INITIALS, X.COMMENT, X.STEP_ID, X.STEP_NAME, X.STEP_NO from VIEW_REP_AUDIT_DOCUMENTS X " PAPER_JOIN
    "&limit &scope where &audits order by X.AUDIT_ID, X.STEP_NAME, X.STEP_ID, X.ITEM_SHIF, X.ITEM_NAME",
    DetailVariants(TLimit::Papers)};

// One statement for four views that each hold a single text per row. The alias INFO_TEXT gives the
// four data sets the same column, so Define() can describe them with one list of fields. Rows with
// a null or an empty text are left out. The four values must keep the order of the `texts` array
// in Define().
const Sql kInfoTexts{"select X.AUDIT_ID, X.ITEM_ID, X.&text as INFO_TEXT, P.ITEM_NAME, P.ITEM_SHIF, P.ITEM_TYPE "
                     "from &texts X " PAPER_JOIN "&limit &scope where &audits and X.&text is not null "
                     "and char_length(X.&text) > 0 order by X.AUDIT_ID, P.ITEM_SHIF, P.ITEM_NAME",
                     WithEach({{{"texts", "VIEW_DOC_CONCLUSIONS"}, {"text", "DOCUMENT_CONCLUSION"}},
                               {{"texts", "VIEW_DOC_CONTROLLER_COMMENTS"}, {"text", "CONTROLLER_COMMENT"}},
                               {{"texts", "VIEW_DOC_NEXTAUDIT_NOTES"}, {"text", "NEXTAUDIT_NOTE"}},
                               {{"texts", "VIEW_DOC_NOTES"}, {"text", "DOCUMENT_NOTE"}}},
                              TLimit::Papers)};

// Here the three views share their column names, so only the view's name varies. As with the texts
// above, null and empty entries are skipped, and the order of the values has to match the
// `questions` array in Define().
const Sql kQuestions{"select X.AUDIT_ID, X.ITEM_ID, X.QUESTIONS, X.QUESTIONS_DISCUSSED, P.ITEM_NAME, P.ITEM_SHIF, "
                     "P.ITEM_TYPE from &questions X " PAPER_JOIN "&limit &scope where &audits "
                     "and X.QUESTIONS is not null and char_length(X.QUESTIONS) > 0 "
                     "order by X.AUDIT_ID, P.ITEM_SHIF, P.ITEM_NAME",
                     WithEach({{{"questions", "VIEW_DOC_CUSTOMER_QUESTIONS"}},
                               {{"questions", "VIEW_DOC_PREVAUDIT_QUESTIONS"}},
                               {{"questions", "VIEW_DOC_TEAM_QUESTIONS"}}},
                              TLimit::Papers)};

// The left join on E keeps errors that nobody has adjusted yet: INFOERROR_FIXED_BY is then null,
// no employee matches, and SIGN_INITIALS comes back null.
const Sql kInfoErrors{"select X.AUDIT_ID, X.ITEM_ID, X.INFOERROR, X.INFOERROR_FIXED, X.INFOERROR_FIXED_ON, "
                      "X.INFOERROR_FIXED_BY_NAME as FIXED_BY_NAME, E.SIGN_INITIALS, P.ITEM_NAME, P.ITEM_SHIF, "
                      "P.ITEM_TYPE from VIEW_REP_ALL_INFOERRORS X " PAPER_JOIN
                      "left join VIEW_EMPLOYEE_AUDIT E on E.EMPLOYEE_ID = X.INFOERROR_FIXED_BY "
                      "&limit &scope where &audits order by X.AUDIT_ID, P.ITEM_SHIF, P.ITEM_NAME",
                      DetailVariants(TLimit::Papers)};

// ITEM_NAME is put together from two columns. An ITEM_SHIF of "A1" with the name "Cash" gives "A1
// Cash"; with a null ITEM_SHIF the inner concatenation is null, coalesce() makes it '' and "Cash"
// remains. ITEM_SHIF itself is not returned, which is why Define() does not use PaperFields() for
// this set. The sorting still goes by the separate columns of P.
const Sql kErrorsAI{"select X.AUDIT_ID, X.ERROR_ID, X.ITEM_ID, X.ACCOUNTITEM_ID, X.ERROR_FIXED, X.ERROR_FIXED_DATE, "
                    "X.ERROR_VALUE, X.ERROR_NOTE, X.ERROR_FIN_RESULT, X.ERROR_TAX_RESULT, X.EXTRAPOLATED_VALUE, "
                    "X.ACCOUNTITEM_SHIF, X.ACCOUNTITEM_NAME, X.ERROR_FIXED_BY_NAME as FIXED_BY_NAME, E.SIGN_INITIALS, "
                    "trim(coalesce(P.ITEM_SHIF || ' ', '') || P.ITEM_NAME) as ITEM_NAME, P.ITEM_TYPE "
                    "from VIEW_REP_ALL_AIERRORS X " PAPER_JOIN
                    "left join VIEW_EMPLOYEE_AUDIT E on E.EMPLOYEE_ID = X.ERROR_FIXED_BY "
                    "&limit &scope where &audits order by X.AUDIT_ID, P.ITEM_SHIF, P.ITEM_NAME",
                    DetailVariants(TLimit::Papers)};

// The tickmarks made on papers.
const Sql kTickmarks{
    "select X.AUDIT_ID, X.TICKMARK_ID, X.TICKMARK_SYMBOLS, X.TICKMARK_CODE, X.TICKMARK_DESCRIPTION, X.TICKMARK_TEXT, "
    "E.SIGN_INITIALS, coalesce(E.EMPLOYEE_FIRSTNAME || ' ', '') || coalesce(E.EMPLOYEE_MIDDLENAME || ' ', '') || "
    "coalesce(E.EMPLOYEE_LASTNAME, '') as EMPLOYEE_NAME, X.FOLDER_ID, X.ITEM_ID, P.ITEM_NAME, P.ITEM_SHIF, P.ITEM_TYPE "
    "from VIEW_REP_AUDIT_TICKMARKS X " PAPER_JOIN "left join VIEW_EMPLOYEE_AUDIT E on E.EMPLOYEE_ID = X.CREATED_BY "
    "&limit &scope where &audits order by X.AUDIT_ID, X.TICKMARK_CODE, X.TICKMARK_SYMBOLS, P.ITEM_SHIF, P.ITEM_NAME",
    DetailVariants(TLimit::Papers)};

// A section's records are those spent on its papers. Hours are minutes divided to four places and rounded to the
// cent, where a division by 60.00 would cut them; the minutes come along for the hours of a total.
const Sql kTimesheet{"select X.AUDIT_ID, X.RECORD_ID, X.EMPLOYEE_ID, X.EMPLOYEE_NAME, X.EMPLOYEE_QUALIFICATION, "
                     "X.SIGN_INITIALS, X.ITEM_ID, "
                     "trim(coalesce(X.ITEM_SHIF || ' ', '') || coalesce(X.ITEM_NAME, '')) as ITEM_NAME, X.ITEM_TYPE, "
                     "X.RECORD_DATE, X.START_TIME, X.END_TIME, X.DURATION_TIME, "
                     "cast(X.DURATION_TIME / 60.0000 as numeric(18, 2)) as DURATION_HOURS, "
                     "X.ACTIVITY_ID, X.ACTIVITY_NAME, X.WORK_DESCRIPTION, X.WORK_NOTES "
                     "from VIEW_REP_AUDIT_TIMESHEET X &limit &scope where &audits "
                     "order by X.AUDIT_ID, X.RECORD_DATE desc, X.START_TIME desc, X.END_TIME desc, X.ACTIVITY_NAME",
                     DetailVariants(TLimit::Own)};

// The engagement's copy of the methodology's plan, each line with the task made from it, if any: its state, dates and
// people, as the member may read the made tasks.
const Sql kPlan{"select X.AUDIT_ID, X.TASK_ID, X.PARENT_TASK_ID, X.TASK_TITLE, X.TASK_DESCRIPTION, X.TASK_DURATION, "
                "X.SET_REVIEWER, X.SET_ASSIGNEE, X.SET_START_DATE_MILESTONE, X.SET_DUE_DATE_MILESTONE, "
                "X.START_DATE_OFFSET, X.END_DATE_OFFSET, X.PM_TASK_ID, X.TASK_NO, X.TASK_PRIORITY, M.TASK_STATUS, "
                "M.START_DATE, M.DUE_DATE, M.ASSIGNEE_NAME, M.REVIEWER_NAME from VIEW_USER_AS_AUDIT_SCHEDTASKS X "
                "left join VIEW_REP_AUDIT_PLAN M on M.AUDIT_ID = X.AUDIT_ID and M.TASK_ID = X.PM_TASK_ID "
                "&limit &scope where &audits order by X.AUDIT_ID, X.TASK_NO, X.TASK_ID",
                DetailVariants(TLimit::None)};

// Of the engagement, whatever the section, as the errors report has them.
const Sql kAdjustments{
    "select X.ADJUSTMENT_ID, X.AUDIT_ID, X.ITEM_ID, X.ADJUSTMENT_TYPE, X.ADJUSTMENT_FIXED, X.ADJUSTMENT_FIXED_DATE, "
    "X.ADJUSTMENT_FIXED_BY, X.ADJUSTMENT_FIXED_BY_NAME, X.ADJUSTMENT_NOTE, X.EXTRAPOLATED_VALUES, "
    "X.ADJUSTMENT_FIN_RESULT, X.ADJUSTMENT_TAX_RESULT, X.REPORT_ID, X.REPORT_NAME, P.ITEM_SHIF, P.ITEM_NAME, "
    "P.ITEM_TYPE, X.ABS_MAX_ADJUSTMENT_VALUE from VIEW_REP_ALL_TB_ADJUSTMENTS X " PAPER_JOIN
    "&limit &scope where &audits order by X.AUDIT_ID, X.ADJUSTMENT_TYPE, P.ITEM_SHIF, P.ITEM_NAME, X.ADJUSTMENT_ID",
    DetailVariants(TLimit::None)};

// The entries are N, but X has to be the adjustment: the macros and PAPER_JOIN all refer to X.
// Going through the adjustment and its paper also applies the same joins as kAdjustments, so
// entries come only from adjustments that pass the same tests. The order by ADJUSTMENT_ID, then
// ENTRY_NO, keeps the lines of one adjustment together.
const Sql kAdjustmentEntries{
    "select N.ENTRY_ID, N.AUDIT_ID, N.ADJUSTMENT_ID, N.ACCOUNT_ID, N.ACCOUNT_SHIF, N.ACCOUNT_NAME, N.ENTRY_NO, "
    "N.ENTRY_OB_DR, N.ENTRY_OB_CR, N.ENTRY_TO_DR, N.ENTRY_TO_CR, N.ENTRY_CB_DR, N.ENTRY_CB_CR, N.ACCOUNTITEM_ID, "
    "N.ACCOUNTITEM_SHIF, N.ACCOUNTITEM_NAME, N.ACCOUNTISITEM_ID, N.ACCOUNTISITEM_SHIF, N.ACCOUNTISITEM_NAME, "
    "N.ACCOUNTFSITEM_ID, N.ACCOUNTFSITEM_CODE, N.ACCOUNTFSITEM_NAME "
    "from VIEW_REP_ALL_TB_ADJ_ENTRIES N join VIEW_REP_ALL_TB_ADJUSTMENTS X on X.ADJUSTMENT_ID = N.ADJUSTMENT_ID "
    "and X.AUDIT_ID = N.AUDIT_ID " PAPER_JOIN "&limit &scope where &audits order by N.ADJUSTMENT_ID, N.ENTRY_NO",
    DetailVariants(TLimit::None)};

/// The name of the kind of paper in ITEM_TYPE; empty without a paper.
Field ItemTypeField()
{
    // Calculated on the client from ITEM_TYPE, so a set that uses it must also select and describe
    // that column. PaperFields() takes care of this; fbdsErrorsAI and fbdsTimesheet add a hidden
    // ITEM_TYPE themselves.
    return Field{"ItemType", TAuditDataSets::tr("Document type"), FieldType::String, 60}.calculated(
        [](const Row& row) -> Value {
            const Value type = row["ITEM_TYPE"];
            // The null test comes first so that the factory is not asked for a type when a row has
            // no paper, as may happen with a timesheet record.
            return type.isNull() ? Value(QString()) : Value(StepItemsFactory().TypeByID(type.toString()).Name());
        });
}

// Adds the five fields of a paper behind those passed in, so a set's own fields come first. The
// statement behind the set has to return ITEM_ID, ITEM_SHIF, ITEM_NAME and ITEM_TYPE under exactly
// these names, whether from X or from P. The list is taken by value and returned, so a caller can
// write its fields in place.
std::vector<Field> PaperFields(std::vector<Field> fields)
{
    fields.push_back(Field{"ITEM_ID", TAuditDataSets::tr("Working paper ID"), FieldType::BigInt}.hidden());
    fields.push_back(Field{"ITEM_SHIF", TAuditDataSets::tr("Code")});
    fields.push_back(Field{"ITEM_NAME", TAuditDataSets::tr("Document"), FieldType::String, 255});
    fields.push_back(Field{"ITEM_TYPE", TAuditDataSets::tr("Type")}.hidden());
    fields.push_back(ItemTypeField());
    return fields;
}

// For flags stored as 0 or 1: a 0 shows as blank and not as a "NO", so that the marked rows stand
// out in the column.
Field Yes(const char* name, const QString& label)
{
    return Field{name, label, FieldType::Integer}.choices({{0, QString()}, {1, TAuditDataSets::tr("YES")}});
}

} // namespace

// A stepID of 0 or less means the whole engagement: stepID 0 gives variant 0, stepID 42 gives
// variant 1. STEP_ID is passed in both cases, although the text of variant 0 does not name it.
TAuditDataScope TAuditDataScope::Engagement(qint64 auditID, qint64 stepID)
{
    return {.Variant = stepID > 0 ? 1 : 0, .Parameters = {{"AUDIT_ID", auditID}, {"STEP_ID", stepID}}};
}

// Turns the register's three choices into a variant number and the parameters its text names. The
// dates are passed on as they are: neither their order nor their validity is checked here.
TAuditDataScope TAuditDataScope::Period(const QDate& fromDate, const QDate& toDate, bool includeNotCompleted,
                                        bool includeBefore, bool includeAfter)
{
    // The bits must be those that PeriodCondition() reads. Unfinished and late engagements
    // together give 1 | 4 = 5, hence variant 2 + 5 = 7.
    const int choices = (includeNotCompleted ? 1 : 0) | (includeBefore ? 2 : 0) | (includeAfter ? 4 : 0);
    Params parameters;
    // The two tests on the parameters mirror those in PeriodCondition(), so a date is supplied
    // exactly when the text has a placeholder for it. With unfinished engagements included only
    // FROM_DATE can be needed; with early ones included as well, there is no parameter at all. A
    // change to one side has to be made on the other.
    if (!includeBefore)
        parameters.set("FROM_DATE", fromDate);
    if (!includeNotCompleted && !includeAfter)
        parameters.set("TO_DATE", toDate);
    return {.Variant = 2 + choices, .Parameters = parameters};
}

// All the sets are built on the one transaction passed in. Nothing is read here: the constructor
// only describes the sets, links them and makes them read-only, and the caller sets a scope and
// opens what it needs.
TAuditDataSets::TAuditDataSets(Transaction& read)
    : fbdsAudits(read),
      fbdsTeam(read),
      fbdsCustomer(read),
      fbdsOrganisation(read),
      fbdsAscertainments(read),
      fbdsAscertainmentDetails(read),
      fbdsCheckedDocuments(read),
      fbdsCompletedDocuments(read),
      fbdsDocuments(read),
      fbdsDocumentConclusions(read),
      fbdsDocumentControllerComments(read),
      fbdsDocumentNextAuditNotes(read),
      fbdsDocumentNotes(read),
      fbdsDocumentCustomerQuestions(read),
      fbdsDocumentPrevAuditQuestions(read),
      fbdsDocumentTeamQuestions(read),
      fbdsDocumentInfoErrors(read),
      fbdsDocumentTickmarks(read),
      fbdsTimesheet(read),
      mtPlan(read),
      mtAdjustments(read),
      mtAdjustmentEntries(read),
      fbdsErrorsAI(read)
{
    Define();
    for (DataSet* detail : Details())
        detail->setReadOnly(true);
    // Details() does not contain the master, so it is handled separately here, as it is in
    // SetScope() and Close().
    fbdsAudits.setReadOnly(true);
}

// Describes one set and notes where its SQL comes from, so that SetScope() can exchange the text
// later without repeating the fields. `offset` is the variant at which the set's block of ten
// begins: 0 for a statement with scopes alone, a multiple of kScopes for one made by WithEach().
void TAuditDataSets::Def(DataSet& set, const Sql& select, int offset, const QString& key, std::vector<Field> fields)
{
    // Raw pointers are kept. `select` has to be one of the constants above, which last as long as
    // the program, and `set` a member of this very object; in a copy of the object the entries
    // would still point at the original's sets.
    FSources.push_back({&set, &select, offset, key});
    // The set starts with the text of scope 0 of its block. SetScope() replaces it as soon as
    // another variant is asked for.
    set.define({.select = select.variant(offset), .key = {key}}, std::move(fields));
}

// Describes every set first and links them at the end. The three sets that others follow
// (fbdsAudits, fbdsAscertainments and mtAdjustments) are the three that are given a key. The
// statements return more columns than are described here, among them the AUDIT_ID that most
// details are linked by, so a column without a field is not necessarily unused.
void TAuditDataSets::Define()
{
    Def(fbdsAudits, kAudits, 0, {"AUDIT_ID"},
        {Field{"AUDIT_ID", tr("ID"), FieldType::BigInt}.hidden(),
         Field{"CONTRACTOR_NAME", tr("Client"), FieldType::String, 150},
         Field{"AUDIT_SHIF", tr("Code")},
         Field{"AUDIT_NAME", tr("Name"), FieldType::String, 150},
         Field{"AUDIT_PERIOD_FROM", tr("Period start"), FieldType::Date},
         Field{"AUDIT_PERIOD_TO", tr("Period end"), FieldType::Date},
         Field{"AUDIT_PERIOD", tr("Financial year"), FieldType::Integer},
         Field{"AUDIT_CONTRACTUAL_HOURS", tr("Contracted hours"), FieldType::Decimal, 2},
         Field{"AUDIT_CONTRACTUAL_AMOUNT", tr("Contracted amount"), FieldType::Decimal, 2}.money(),
         Field{"AUDIT_START_DATE", tr("Audit start date"), FieldType::Date},
         Field{"AUDIT_FINISHED", tr("Completed on"), FieldType::Date},
         Field{"WORKING_HOURS", tr("Worked hours"), FieldType::Decimal, 2},
         Field{"AUDIT_PREVIOUS_ID", tr("Previous engagement"), FieldType::BigInt},
         Field{"AUDIT_PRELIMINARY_REPORT_DATE", tr("Preliminary report"), FieldType::Date},
         Field{"AUDIT_PLANNED_END_DATE", tr("Planned end"), FieldType::Date},
         Field{"OFFICE_NAME", tr("Office")},
         Field{"DEPARTMENT_NAME", tr("Department")},
         Field{"AUDIT_STAGE", tr("Stage"), FieldType::Integer}.choices(PickList<TContractState>()),
         Field{"CONTRACT_PAYMENT_TYPE", tr("Payment"), FieldType::Integer}.choices(PickList<TBillingKind>()),
         Field{"ADDITIONAL_SERVICES_PAYMENT", tr("Additional services"), FieldType::Integer}.choices(
             PickList<TInvoicingKind>()),
         Field{"LIMIT_TYPE", tr("Limit"), FieldType::Integer}.choices(PickList<TLimitKind>()),
         Field{"STEP_NAME", tr("Method")},
         Field{"AUDIT_PREVIOUS_AUDITOR", tr("Previous auditor")},
         Field{"AUDIT_NOTE", tr("Note"), FieldType::Memo}});

    // TEAM_LEADER and EDIT_METHOD are flags and go through Yes(), so an ordinary member's cells
    // stay blank. The leader comes first thanks to the statement's order, not to anything set
    // here.
    Def(fbdsTeam, kTeam, 0, {},
        {Field{"EMPLOYEE_NAME", tr("Name")}, Yes("TEAM_LEADER", tr("Team leader")),
         Yes("EDIT_METHOD", tr("Edits the method")), Field{"EMPLOYEE_PHONE", tr("Phone")},
         Field{"EMPLOYEE_EMAIL", tr("e-mail")}, Field{"EMPLOYEE_SPECIALITY", tr("Speciality")},
         Field{"EMPLOYEE_QUALIFICATION", tr("Qualification")}, Field{"SIGN_INITIALS", tr("Initials")}});
    Def(fbdsCustomer, kCustomer, 0, {},
        {Field{"CONTRACTOR_NAME", tr("Name")}, Field{"REG_ADDRESS_LINE", tr("Registration address")},
         Field{"CONTRACTOR_UIC", tr("UIC")}, Field{"CONTRACTOR_VATID", tr("VAT ID")},
         Field{"CONTRACTOR_TEL", tr("Phone")}, Field{"CONTRACTOR_EMAIL", tr("e-mail")},
         Field{"ADDRESS_LINE", tr("C: Address")}, Field{"CONTRACTOR_WEB", tr("www")},
         Field{"REG_ADDRESS_CITY_NAME", tr("City")}, Field{"CONTRACTOR_REPRESENTATIVE", tr("Representative")},
         Field{"REG_ADDRESS_POSTAL_CODE", tr("Postal code")},
         Field{"CONTRACTOR_CHIEFACCOUNTANT", tr("Chief accountant")}, Field{"ADDRESS_CITY_NAME", tr("C: City")},
         Field{"ADDRESS_POSTAL_CODE", tr("C: Postal code")}, Field{"ADDRESS_COUNTRY_NAME", tr("C: Country")},
         Field{"ADDRESS_REGION_NAME", tr("C: Region")}});
    Def(fbdsOrganisation, kOrganisation, 0, {},
        {Field{"ORGANISATION_NAME", tr("Name")}, Field{"ORGANISATION_BULSTAT", tr("UIC")}});

    Def(fbdsAscertainments, kAscertainments, 0, {"ASCERTAINMENT_ID"},
        PaperFields({Field{"ASCERTAINMENT_ID", tr("ID"), FieldType::BigInt}.hidden(),
                     Field{"ASCERTAINMENT_CODE", tr("Finding code")},
                     Field{"ASCERTAINMENT_TITLE", tr("Title"), FieldType::String, 255},
                     Field{"ASCERTAINMENT", tr("Finding"), FieldType::Memo},
                     Field{"RECOMMENDATIONS", tr("Recommendations"), FieldType::Memo},
                     Field{"ASCERTAINMENT_RISK_LEVEL", tr("Risk level"), FieldType::Integer}.hidden(),
                     Field{"RiskLevel", tr("Risk"), FieldType::String, 10}.calculated([](const Row& row) -> Value {
                         // The stored level is a hidden field and this calculated one shows its
                         // name. Any number other than 1, 2 or 3 gives an empty text, so a finding
                         // without a known level shows nothing instead of a wrong one.
                         switch (row["ASCERTAINMENT_RISK_LEVEL"].toInt()) {
                         case 1:
                             return tr("Low");
                         case 2:
                             return tr("Medium");
                         case 3:
                             return tr("High");
                         default:
                             return QString();
                         }
                     }),
                     Field{"DEADLINE_DATE", tr("Deadline"), FieldType::Date},
                     Field{"RESPONSIBLE_PERSON_NAME", tr("Responsible person")}}));
    Def(fbdsAscertainmentDetails, kAscertainmentDetails, 0, {},
        {Field{"DATA_ID", tr("ID"), FieldType::BigInt}.hidden(), Field{"ASCERT_STATE", tr("State"), FieldType::Memo},
         Field{"ASCERT_CRITERION", tr("Criterion"), FieldType::Memo},
         Field{"ASCERT_REASON", tr("Cause"), FieldType::Memo}, Field{"ASCERT_EFFECT", tr("Effect"), FieldType::Memo}});

    // A paper's sign-offs and the adjustment of its informational error tell their day, as the steps and the lists of
    // posted entries do: to the second they read as a log's stamps.
    const auto reviewed = [&](DataSet& set, int mark, const char* on, const char* by, const QString& onLabel) {
        // Mark 0 starts at variant 0 and mark 1 at variant 10, the two blocks of kReviewed. The
        // date and name columns keep their own names in the result, hence the `on` and `by`
        // arguments; the initials are aliased to SIGN_INITIALS in the statement and need none.
        Def(set, kReviewed, mark * kScopes, {},
            PaperFields(
                {Field{on, onLabel, FieldType::Date}, Field{by, tr("Name")}, Field{"SIGN_INITIALS", tr("Initials")}}));
    };
    // The number and the two column names have to describe the same block of kReviewed. With mark
    // 1 here, the statement would return COMPLETED_ON while the fields asked for CHECKED_ON.
    reviewed(fbdsCheckedDocuments, 0, "CHECKED_ON", "CHECKED_BY_NAME", tr("Checked on"));
    reviewed(fbdsCompletedDocuments, 1, "COMPLETED_ON", "COMPLETED_BY_NAME", tr("Completed on"));
    Def(fbdsDocuments, kDocuments, 0, {},
        PaperFields({Field{"STEP_NAME", tr("Section")}, Field{"COMPLETED_ON", tr("Completed on"), FieldType::Date},
                     Field{"COMPLETED_BY_NAME", tr("Completed by")},
                     Field{"CHECKED_ON", tr("Checked on"), FieldType::Date},
                     Field{"CHECKED_BY_NAME", tr("Checked by")}}));

    // The position in the array is the position of the value in kInfoTexts. All four return the
    // same columns, so a swap would raise no error and simply show one kind of text under
    // another's name.
    DataSet* const texts[] = {&fbdsDocumentConclusions, &fbdsDocumentControllerComments, &fbdsDocumentNextAuditNotes,
                              &fbdsDocumentNotes};
    // For the notes, kind 3, the block starts at 3 * 10 = 30: variant 30 reads an engagement, 31 a
    // section and 32 to 39 the period choices.
    for (int kind = 0; kind < 4; ++kind)
        Def(*texts[kind], kInfoTexts, kind * kScopes, {},
            PaperFields({Field{"INFO_TEXT", tr("Text"), FieldType::Memo}}));
    // The same pairing by position as for the texts, here with the three values of kQuestions: the
    // customer's, those of the previous audit, then the team's.
    DataSet* const questions[] = {&fbdsDocumentCustomerQuestions, &fbdsDocumentPrevAuditQuestions,
                                  &fbdsDocumentTeamQuestions};
    for (int kind = 0; kind < 3; ++kind)
        Def(*questions[kind], kQuestions, kind * kScopes, {},
            PaperFields({Field{"QUESTIONS", tr("Issues"), FieldType::Memo},
                         Field{"QUESTIONS_DISCUSSED", tr("Discussed"), FieldType::Boolean}}));
    Def(fbdsDocumentInfoErrors, kInfoErrors, 0, {},
        PaperFields({Field{"INFOERROR", tr("Error"), FieldType::Memo},
                     Field{"INFOERROR_FIXED", tr("Adjusted"), FieldType::Boolean},
                     Field{"INFOERROR_FIXED_ON", tr("Adjusted on"), FieldType::Date},
                     Field{"FIXED_BY_NAME", tr("Adjusted by")}}));
    // Lists the paper's fields by hand, because this statement returns no ITEM_SHIF and its
    // ITEM_NAME already has it in front. The length is therefore 300 and not the 255 of
    // PaperFields().
    Def(fbdsErrorsAI, kErrorsAI, 0, {},
        {Field{"ACCOUNTITEM_SHIF", tr("Item code")}, Field{"ACCOUNTITEM_NAME", tr("Item")},
         Field{"ERROR_VALUE", tr("Value"), FieldType::BigInt}, Field{"ERROR_NOTE", tr("Note"), FieldType::Memo},
         Field{"ERROR_FIXED", tr("Adjusted"), FieldType::Boolean},
         Field{"ERROR_FIXED_DATE", tr("Adjusted on"), FieldType::Date}, Field{"FIXED_BY_NAME", tr("Adjusted by")},
         Field{"ITEM_NAME", tr("Document"), FieldType::String, 300}, Field{"ITEM_TYPE", tr("Type")}.hidden(),
         ItemTypeField()});
    Def(fbdsDocumentTickmarks, kTickmarks, 0, {},
        PaperFields({Field{"TICKMARK_ID", tr("ID"), FieldType::BigInt}.hidden(),
                     Field{"TICKMARK_SYMBOLS", tr("Symbols"), FieldType::String, 3},
                     Field{"TICKMARK_CODE", tr("Tickmark code"), FieldType::String, 10},
                     Field{"TICKMARK_TEXT", tr("Text"), FieldType::String, 4096},
                     Field{"SIGN_INITIALS", tr("Initials")}}));
    // ITEM_NAME is joined here as well, so PaperFields() would not fit. A record without a paper
    // has an empty ITEM_NAME and, with a null ITEM_TYPE, an empty ItemType. The hidden fields are
    // there for code that needs their values: ITEM_TYPE, for one, feeds ItemTypeField().
    Def(fbdsTimesheet, kTimesheet, 0, {},
        {Field{"RECORD_DATE", tr("Date"), FieldType::Date},
         Field{"START_TIME", tr("Start"), FieldType::Time}.format(displayFormats().minutesPattern()),
         Field{"END_TIME", tr("End"), FieldType::Time}.format(displayFormats().minutesPattern()),
         Field{"DURATION_TIME", tr("Minutes"), FieldType::BigInt}.hidden(),
         Field{"DURATION_HOURS", tr("Hours"), FieldType::Decimal, 2}, Field{"ACTIVITY_NAME", tr("Activity")},
         Field{"WORK_DESCRIPTION", tr("Description"), FieldType::String, 1024},
         Field{"ITEM_NAME", tr("Document"), FieldType::String, 300}, Field{"EMPLOYEE_NAME", tr("User")},
         Field{"WORK_NOTES", tr("Notes"), FieldType::Memo}.hidden(),
         Field{"ITEM_ID", tr("Working paper ID"), FieldType::BigInt}.hidden(), Field{"ITEM_TYPE", tr("Type")}.hidden(),
         ItemTypeField()});
    // Both lists are made once and used for two fields each: the roles for the assignee and the
    // reviewer, the milestones for the start and the due date.
    const std::vector<Choice> roles = PlanTeamRoleChoices();
    const std::vector<Choice> milestones = PickList<TAuditPlanMilestone>();
    Def(mtPlan, kPlan, 0, {},
        {Field{"TASK_ID", tr("Task ID"), FieldType::BigInt}.hidden(),
         Field{"PARENT_TASK_ID", tr("Parent ID"), FieldType::BigInt}.hidden(),
         Field{"TASK_NO", tr("№"), FieldType::Integer}, Field{"TASK_TITLE", tr("Title"), FieldType::String, 150},
         Field{"TASK_DESCRIPTION", tr("Description"), FieldType::Memo},
         Field{"TASK_DURATION", tr("Duration"), FieldType::Integer},
         Field{"SET_ASSIGNEE", tr("Set team member as Assignee"), FieldType::Integer}.choices(roles),
         Field{"SET_REVIEWER", tr("Set team member as Reviewer"), FieldType::Integer}.choices(roles),
         Field{"SET_START_DATE_MILESTONE", tr("Set start date milestone"), FieldType::Integer}.choices(milestones),
         Field{"START_DATE_OFFSET", tr("Start date offset"), FieldType::Integer},
         Field{"SET_DUE_DATE_MILESTONE", tr("Set due date milestone"), FieldType::Integer}.choices(milestones),
         Field{"END_DATE_OFFSET", tr("End date offset"), FieldType::Integer},
         Field{"TASK_PRIORITY", tr("Priority"), FieldType::Integer},
         Field{"PM_TASK_ID", tr("Created Task ID"), FieldType::BigInt}.hidden(),
         // Of the task made from the line; empty while none is.
         Field{"TASK_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TTaskStatus>()),
         Field{"START_DATE", tr("Start date"), FieldType::Date}, Field{"DUE_DATE", tr("Due date"), FieldType::Date},
         Field{"ASSIGNEE_NAME", tr("Assignee")}, Field{"REVIEWER_NAME", tr("Reviewer")}});
    // Nests each line under the one whose TASK_ID is its PARENT_TASK_ID. These are the ids of the
    // plan's own lines; PM_TASK_ID, the task made from a line, plays no part in the tree.
    mtPlan.setTree("TASK_ID", "PARENT_TASK_ID");
    Def(mtAdjustments, kAdjustments, 0, {"ADJUSTMENT_ID"},
        PaperFields({Field{"ADJUSTMENT_ID", tr("ID"), FieldType::BigInt}.hidden(),
                     Field{"ADJUSTMENT_NOTE", tr("Reason"), FieldType::String, 4096},
                     Field{"ADJUSTMENT_FIXED", tr("Posted"), FieldType::Boolean},
                     Field{"ADJUSTMENT_FIXED_DATE", tr("Posted on"), FieldType::Date},
                     Field{"REPORT_NAME", tr("Trial balance")},
                     Field{"ADJUSTMENT_FIN_RESULT", tr("Effect on the result"), FieldType::Decimal, 2}.money(),
                     Field{"ABS_MAX_ADJUSTMENT_VALUE", tr("Amount"), FieldType::Decimal, 2}.money()}));
    // Built step by step and not in one list like the others, since the amounts and the statement
    // items repeat a pattern and the totals' fields come from another class.
    std::vector<Field> entries{Field{"ENTRY_NO", tr("No."), FieldType::Integer}, Field{"ACCOUNT_SHIF", tr("Account")},
                               Field{"ACCOUNT_NAME", tr("Account name")}};
    // std::pair{...} deduces const char* for the name whatever the literal's length, so all the
    // entries have one type and can form a single braced list. The six amounts differ only in name
    // and label and share one display format.
    for (const auto& [name, label] :
         {std::pair{"ENTRY_OB_DR", tr("Opening debit")}, std::pair{"ENTRY_OB_CR", tr("Opening credit")},
          std::pair{"ENTRY_TO_DR", tr("Turnover debit")}, std::pair{"ENTRY_TO_CR", tr("Turnover credit")},
          std::pair{"ENTRY_CB_DR", tr("Closing debit")}, std::pair{"ENTRY_CB_CR", tr("Closing credit")}})
        entries.push_back(Field{name, label, FieldType::Decimal, 2}.format(",##0.00;;''"));
    // The lines that the account's entry reaches in the two statements and in the financial statements.
    for (const auto& [code, name, label] : {std::tuple{"ACCOUNTITEM_SHIF", "ACCOUNTITEM_NAME", tr("SFP item")},
                                            std::tuple{"ACCOUNTISITEM_SHIF", "ACCOUNTISITEM_NAME", tr("IS item")},
                                            std::tuple{"ACCOUNTFSITEM_CODE", "ACCOUNTFSITEM_NAME", tr("FS item")}}) {
        // Two fields for each item: "SFP item" gives "SFP item code" for the code column and "SFP
        // item" for the name. The third code column ends in _CODE where the other two end in
        // _SHIF, so the names are spelled out and not derived.
        entries.push_back(Field{code, label + ' ' + tr("code")});
        entries.push_back(Field{name, label});
    }
    // Appends the fields supplied by TAdjustmentEntryTotals behind the set's own. This is the last
    // addition, as the next line moves the list away.
    std::ranges::move(TAdjustmentEntryTotals::Fields(), std::back_inserter(entries));
    Def(mtAdjustmentEntries, kAdjustmentEntries, 0, {}, std::move(entries));

    // Details follow the current engagement; a finding's rows and an adjustment's lines follow theirs.
    for (DataSet* detail : Details())
        if (detail != &fbdsAscertainmentDetails && detail != &mtAdjustmentEntries)
            detail->setMaster(&fbdsAudits, "AUDIT_ID");
    // These two hang one level lower. Their statements return the id of the finding or of the
    // adjustment, not AUDIT_ID, so they depend on the row that is current in the set between them
    // and fbdsAudits.
    fbdsAscertainmentDetails.setMaster(&fbdsAscertainments, "ASCERTAINMENT_ID");
    mtAdjustmentEntries.setMaster(&mtAdjustments, "ADJUSTMENT_ID");
}

// Points all the sets at another engagement, section or period. They are left closed, so the
// caller has to open those it wants to show. FSources supplies the texts and Details() the
// parameters, so a new set has to be known to both.
void TAuditDataSets::SetScope(const TAuditDataScope& scope)
{
    // Comes before any change, so that neither a text nor a parameter is replaced under a set that
    // is still open with rows of the old scope.
    Close();
    // Going from one engagement to another keeps the variant, and new parameters are enough.
    // Otherwise each set gets the text at its offset plus the new variant: the notes, at offset
    // 30, go to variant 31 for a section. The key is passed again because it is part of the source
    // being replaced; the fields from Define() are not.
    if (scope.Variant != FScope.Variant)
        for (const TSource& source : FSources)
            source.Set->setSource(
                {.select = source.Select->variant(source.Offset + scope.Variant), .key = {source.Key}});
    // Remembered for the comparison in the next call, so it has to follow the loop that still
    // needs the old variant.
    FScope = scope;
    // Master and details get the same parameters, whether or not a set's text names each of them.
    // They are set after the texts, so the values belong to the statements now in place.
    fbdsAudits.setParams(scope.Parameters);
    for (DataSet* detail : Details())
        detail->setParams(scope.Parameters);
}

// Every set except the master fbdsAudits. The constructor, Define(), SetScope() and Close() all go
// through this list, so a set missing from it would not be made read-only, linked, given its
// parameters or closed with the rest. The pointers are to members of this object.
std::vector<DataSet*> TAuditDataSets::Details()
{
    return {&fbdsTeam,
            &fbdsOrganisation,
            &fbdsCustomer,
            &fbdsAscertainments,
            &fbdsAscertainmentDetails,
            &fbdsCheckedDocuments,
            &fbdsCompletedDocuments,
            &fbdsDocuments,
            &fbdsDocumentConclusions,
            &fbdsDocumentControllerComments,
            &fbdsDocumentNextAuditNotes,
            &fbdsDocumentNotes,
            &fbdsDocumentCustomerQuestions,
            &fbdsDocumentPrevAuditQuestions,
            &fbdsDocumentTeamQuestions,
            &fbdsDocumentInfoErrors,
            &fbdsDocumentTickmarks,
            &fbdsTimesheet,
            &mtPlan,
            &mtAdjustments,
            &mtAdjustmentEntries,
            &fbdsErrorsAI};
}

// The details go first and fbdsAudits last, so that no set linked to the engagement is still open
// when the master closes.
void TAuditDataSets::Close()
{
    for (DataSet* detail : Details())
        detail->close();
    fbdsAudits.close();
}

// Pairs each set with a caption and a name for a report's list. The entries hold pointers to
// members, so one table, built at the first call, serves any TAuditDataSets object.
// QT_TRANSLATE_NOOP only marks the captions for translation and leaves them in the source
// language; AddAuditDataSets() translates them when they are used. This table includes
// fbdsDocuments and mtPlan but not fbdsErrorsAI.
const std::vector<TAuditDataSetName>& AuditDataSetNames()
{
    using S = TAuditDataSets;
    static const std::vector<TAuditDataSetName> names{
        {&S::fbdsAudits, QT_TRANSLATE_NOOP("TAuditDataSets", "Audits"), "Audits"},
        {&S::fbdsTeam, QT_TRANSLATE_NOOP("TAuditDataSets", "Team"), "Team"},
        {&S::fbdsOrganisation, QT_TRANSLATE_NOOP("TAuditDataSets", "Organisation"), "Organisation"},
        {&S::fbdsCustomer, QT_TRANSLATE_NOOP("TAuditDataSets", "Client"), "Client"},
        {&S::fbdsAscertainments, QT_TRANSLATE_NOOP("TAuditDataSets", "Ascertainments"), "Ascertainments"},
        {&S::fbdsAscertainmentDetails, QT_TRANSLATE_NOOP("TAuditDataSets", "Ascertainments-Details"),
         "AscertainmentsDetails"},
        {&S::fbdsCheckedDocuments, QT_TRANSLATE_NOOP("TAuditDataSets", "Checked documents"), "CheckedDocuments"},
        {&S::fbdsCompletedDocuments, QT_TRANSLATE_NOOP("TAuditDataSets", "Completed documents"), "CompletedDocuments"},
        {&S::fbdsDocuments, QT_TRANSLATE_NOOP("TAuditDataSets", "Documents"), "Documents"},
        {&S::fbdsDocumentConclusions, QT_TRANSLATE_NOOP("TAuditDataSets", "Findings"), "Findings"},
        {&S::fbdsDocumentControllerComments, QT_TRANSLATE_NOOP("TAuditDataSets", "Reviewer comment"),
         "ControllerComment"},
        {&S::fbdsDocumentNextAuditNotes, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues for subsequent audit"),
         "NextAuditQuestions"},
        {&S::fbdsDocumentNotes, QT_TRANSLATE_NOOP("TAuditDataSets", "Notes"), "Notes"},
        {&S::fbdsDocumentCustomerQuestions, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues to discuss with the client"),
         "CustomerQuestions"},
        {&S::fbdsDocumentPrevAuditQuestions, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues from previous audit"),
         "PrevAuditQuestions"},
        {&S::fbdsDocumentTeamQuestions, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues to discuss with the team"),
         "TeamQuestions"},
        {&S::fbdsDocumentInfoErrors, QT_TRANSLATE_NOOP("TAuditDataSets", "Info errors"), "InfoErrors"},
        {&S::fbdsDocumentTickmarks, QT_TRANSLATE_NOOP("TAuditDataSets", "Tickmarks"), "Tickmarks"},
        {&S::fbdsTimesheet, QT_TRANSLATE_NOOP("TAuditDataSets", "Timesheets"), "Timesheets"},
        {&S::mtPlan, QT_TRANSLATE_NOOP("TAuditDataSets", "Project plan"), "ProjectPlan"},
        {&S::mtAdjustments, QT_TRANSLATE_NOOP("TAuditDataSets", "Adjustments"), "Adjustments"},
        // A caption of its own: captions are keys, and the entries would otherwise take the adjustments' place.
        {&S::mtAdjustmentEntries, QT_TRANSLATE_NOOP("TAuditDataSets", "Adjustment entries"), "AdjustmentEntries"},
    };
    return names;
}

// A second table of the same sets under other names, with fbdsErrorsAI but without fbdsDocuments
// and mtPlan. The names are mostly spelled like the members, except that fbdsDocumentTickmarks
// goes by "fbqTickmarks". They are plain strings, so renaming a member does not change them, and
// anything that looks a set up by name depends on their spelling.
const std::vector<TAuditDataSetName>& AuditsListSetNames()
{
    using S = TAuditDataSets;
    static const std::vector<TAuditDataSetName> names{
        {&S::fbdsAudits, QT_TRANSLATE_NOOP("TAuditDataSets", "Audits"), "fbdsAudits"},
        {&S::fbdsTeam, QT_TRANSLATE_NOOP("TAuditDataSets", "Team"), "fbdsTeam"},
        {&S::fbdsOrganisation, QT_TRANSLATE_NOOP("TAuditDataSets", "Organisation"), "fbdsOrganisation"},
        {&S::fbdsCustomer, QT_TRANSLATE_NOOP("TAuditDataSets", "Client"), "fbdsCustomer"},
        {&S::fbdsAscertainments, QT_TRANSLATE_NOOP("TAuditDataSets", "Ascertainments"), "fbdsAscertainments"},
        {&S::fbdsAscertainmentDetails, QT_TRANSLATE_NOOP("TAuditDataSets", "Ascertainments-Details"),
         "fbdsAscertainmentDetails"},
        {&S::fbdsCheckedDocuments, QT_TRANSLATE_NOOP("TAuditDataSets", "Checked documents"), "fbdsCheckedDocuments"},
        {&S::fbdsCompletedDocuments, QT_TRANSLATE_NOOP("TAuditDataSets", "Completed documents"),
         "fbdsCompletedDocuments"},
        {&S::fbdsDocumentConclusions, QT_TRANSLATE_NOOP("TAuditDataSets", "Findings"), "fbdsDocumentConclusions"},
        {&S::fbdsDocumentControllerComments, QT_TRANSLATE_NOOP("TAuditDataSets", "Reviewer comment"),
         "fbdsDocumentControllerComments"},
        {&S::fbdsDocumentNextAuditNotes, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues for subsequent audit"),
         "fbdsDocumentNextAuditNotes"},
        {&S::fbdsDocumentNotes, QT_TRANSLATE_NOOP("TAuditDataSets", "Notes"), "fbdsDocumentNotes"},
        {&S::fbdsDocumentCustomerQuestions, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues to discuss with the client"),
         "fbdsDocumentCustomerQuestions"},
        {&S::fbdsDocumentPrevAuditQuestions, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues from previous audit"),
         "fbdsDocumentPrevAuditQuestions"},
        {&S::fbdsDocumentTeamQuestions, QT_TRANSLATE_NOOP("TAuditDataSets", "Issues to discuss with the team"),
         "fbdsDocumentTeamQuestions"},
        {&S::fbdsDocumentInfoErrors, QT_TRANSLATE_NOOP("TAuditDataSets", "Info errors"), "fbdsDocumentInfoErrors"},
        {&S::fbdsTimesheet, QT_TRANSLATE_NOOP("TAuditDataSets", "Timesheets"), "fbdsTimesheet"},
        {&S::fbdsDocumentTickmarks, QT_TRANSLATE_NOOP("TAuditDataSets", "Tickmarks"), "fbqTickmarks"},
        {&S::fbdsErrorsAI, QT_TRANSLATE_NOOP("TAuditDataSets", "Errors in Statement of FP"), "fbdsErrorsAI"},
        {&S::mtAdjustments, QT_TRANSLATE_NOOP("TAuditDataSets", "Adjustments"), "mtAdjustments"},
        {&S::mtAdjustmentEntries, QT_TRANSLATE_NOOP("TAuditDataSets", "Adjustment entries"), "mtAdjustmentEntries"},
    };
    return names;
}

// Adds the sets in the order of the table, taking them from the given object. The captions are
// translated at this moment, so they follow the language in use at the call.
void AddAuditDataSets(TReportDatasetList& list, TAuditDataSets& sets, const std::vector<TAuditDataSetName>& names)
{
    // `sets.*name.Set` reads as sets.*(name.Set), because the plain dot binds tighter than the
    // pointer to member. The context given to translate() has to be the one in the tables'
    // QT_TRANSLATE_NOOP; under another one no translation would be found and the source text would
    // appear.
    for (const TAuditDataSetName& name : names)
        list.AddDataSet(sets.*name.Set, QCoreApplication::translate("TAuditDataSets", name.Caption), name.Name);
}

} // namespace quenley
