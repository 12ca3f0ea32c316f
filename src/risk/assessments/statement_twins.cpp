/*
 * Composes the SQL by which the two statements are read, saved, sent offline and brought back, and
 * hands it out as two descriptions of the same shape. The macros hold what both statements have in
 * common, and the constants fill in the procedure, view and column names of one or the other.
 * StatementFPTwin and IncomeStatementTwin then gather the constants with the texts and identifiers
 * of their statement, so that shared code can work from a TStatementTwin without asking which
 * statement it has. A change to a macro therefore reaches both statements.
 */
#include "risk/assessments/statement_twins.h"

#include "core/database/raw_sections.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// The arguments must be string literals, as the compiler joins them with the text around them. R
// brings the figures and the place in the tree, L what the team decided. The join is an inner one,
// so a line missing from either side is not shown.
#define LINES(PROCEDURE, VIEW)                                                                                         \
    "select R.ITEM_ID, R.PARENT_ID, R.ITEM_NO, R.ITEM_LEVEL, R.CURRENT_VALUE, R.PREVIOUS_VALUE, R.PREPREVIOUS_VALUE, " \
    "L.ITEM_SHIF, L.ITEM_NAME, L.AUDIT_ID, L.IS_MATERIAL, L.IN_DISTRIBUTION, L.USED_MATERIALITY, L.CHANGING_REASON, "  \
    "L.NOTE, L.CONTROL_ACTION, L.ASSERTIONS from " PROCEDURE "(:AUDIT_ID, 1) R join " VIEW                             \
    " L on L.AUDIT_ID = :AUDIT_ID and L.ITEM_ID = R.ITEM_ID order by R.ITEM_NO"
// The links are tested in a subquery, so a risk linked twice to the line still comes once. Unlike
// the macros below that take a COLUMN, this one names ACCOUNTITEM_ID itself, and the link views of
// both statements have to offer the line under that name.
#define RISKS(VIEW)                                                                                                     \
    "select R.RISK_ID, R.RISK_NAME, R.RISK_LIKELIHOOD, R.RISK_IMPACT, R.RISK_DESCRIPTION from VIEW_USER_RISK_REGISTER " \
    "R where R.AUDIT_ID = :AUDIT_ID and R.RISK_ID in (select L.RISK_ID from " VIEW " L where L.AUDIT_ID = :AUDIT_ID "   \
    "and L.ACCOUNTITEM_ID = :ITEM_ID) order by R.RISK_NAME"
// The arguments go by position and have to keep the order of the procedure's parameters. All but
// the last are columns that LINES selects; CHANGED_COLUMNS is not among them and has to be bound
// separately.
#define SAVE(PROCEDURE)                                                                                                \
    "execute procedure " PROCEDURE "(:ITEM_ID, :AUDIT_ID, :IS_MATERIAL, :IN_DISTRIBUTION, :USED_MATERIALITY, "         \
    ":CHANGING_REASON, :NOTE, :CONTROL_ACTION, :CHANGED_COLUMNS)"
// The selected ITEM_ID is the paper's, while the parameter :ITEM_ID is the line's and is compared
// with COLUMN. A paper that the view repeats for a line with the same four values is listed once.
#define ACTIVATED(VIEW, COLUMN)                                                                                        \
    "select distinct ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_TYPE from " VIEW " where AUDIT_ID = :AUDIT_ID and " COLUMN    \
    " = :ITEM_ID order by ITEM_SHIF"

// Each pair from here on differs only in its arguments. Where the line's column is one of them, it
// is ACCOUNTITEM_ID for the financial position and ACCOUNTISITEM_ID for the income statement.
const Sql kSFPLines{LINES("GET_RD_SFP", "VIEW_USER_RD_SFP_ASSESSMENT")};
const Sql kISLines{LINES("GET_RD_IS", "VIEW_USER_RD_IS_ASSESSMENT")};
const Sql kSFPRisks{RISKS("VIEW_USER_RD_RISK_SFPITEMS")};
const Sql kISRisks{RISKS("VIEW_USER_RD_RISK_ISITEMS")};
const Sql kSFPSave{SAVE("UPDATE_AD_ACCOUNTITEMS_MAT")};
const Sql kISSave{SAVE("UPDATE_AD_INCOMESTATEMENT_MAT")};
// The column names are also the parameter names of RAW_APPLY, so a row read here can be bound
// there by name. A column added to one has to be added to the other, and to the offline macros
// below.
#define RAW(VIEW, COLUMN)                                                                                              \
    "select " COLUMN ", AUDIT_ID, IS_MATERIAL, IN_DISTRIBUTION, USED_MATERIALITY, CHANGING_REASON, NOTE, "             \
    "DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING from " VIEW " where AUDIT_ID = :AUDIT_ID order by " COLUMN
// COLUMN serves twice: as a column, and after the colon as a parameter, so "ACCOUNTITEM_ID" also
// yields :ACCOUNTITEM_ID.
#define RAW_APPLY(VIEW, COLUMN)                                                                                        \
    "insert into " VIEW " (" COLUMN ", AUDIT_ID, IS_MATERIAL, IN_DISTRIBUTION, USED_MATERIALITY, CHANGING_REASON, "    \
    "NOTE, DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING) values (:" COLUMN ", :AUDIT_ID, :IS_MATERIAL, "                \
    ":IN_DISTRIBUTION, :USED_MATERIALITY, :CHANGING_REASON, :NOTE, :DO_ANALYTICAL_PROCEDURE, :DO_CONTROL_TESTING)"

// Rows are read through one view and written through another: this one ends in MATERIALITY, that
// of kSFPRawApply in MATERIAL_S.
const Sql kSFPRaw{RAW("VIEW_USER_AD_SFP_MATERIALITY", "ACCOUNTITEM_ID")};
const Sql kISRaw{RAW("VIEW_USER_AD_IS_MATERIALITY", "ACCOUNTISITEM_ID")};
const Sql kSFPRawApply{RAW_APPLY("VIEW_USER_AD_SFP_MATERIAL_S", "ACCOUNTITEM_ID")};
const Sql kISRawApply{RAW_APPLY("VIEW_USER_AD_IS_MATERIAL_S", "ACCOUNTISITEM_ID")};
const Sql kSFPActivated{ACTIVATED("VIEW_USER_SFP_R_ACTIVATED_ITS", "ACCOUNTITEM_ID")};
const Sql kISActivated{ACTIVATED("VIEW_USER_IS_R_ACTIVATED_ITS", "ACCOUNTISITEM_ID")};

// A line's row that the copy made carries its creation stamp; one that came with the engagement and was changed there
// only its change stamp.
#define OFFLINE_ROWS(TABLE, COLUMN)                                                                                    \
    "/* owner */ select " COLUMN ", AUDIT_ID, IS_MATERIAL, IN_DISTRIBUTION, USED_MATERIALITY, CHANGING_REASON, NOTE, " \
    "DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING, " RAW_CHANGED_COLUMNS(                                               \
        TABLE, "'" COLUMN "', T." COLUMN                                                                               \
               ", 'AUDIT_ID', T.AUDIT_ID") " from " TABLE " T where AUDIT_ID = :AUDIT_ID and &which order by " COLUMN
// Each entry replaces &which, and its index is what callers pass to variant(). A row with both
// stamps falls under 0 alone, one with only MODIFIEDON under 1, and one with neither is not
// selected. The vector has to stand above the statements that take it, as constants of one source
// file are initialised in the order they are written.
const std::vector<Macros> kOfflineRowsVariants{{{"which", "CREATEDON is not null"}},
                                               {{"which", "CREATEDON is null and MODIFIEDON is not null"}}};
// clang-format off
#define OFFLINE_UPDATE(VIEW, COLUMN)                                                                                   \
    "update " VIEW " set "                                                                                             \
    RAW_SET_CHANGED("IS_MATERIAL") ", "                                                                                \
    RAW_SET_CHANGED("IN_DISTRIBUTION") ", "                                                                            \
    RAW_SET_CHANGED("USED_MATERIALITY") ", "                                                                           \
    RAW_SET_CHANGED("CHANGING_REASON") ", "                                                                            \
    RAW_SET_CHANGED("NOTE") ", "                                                                                       \
    RAW_SET_CHANGED("DO_ANALYTICAL_PROCEDURE") ", "                                                                    \
    RAW_SET_CHANGED("DO_CONTROL_TESTING") " "                                                                          \
    "where " COLUMN " = :" COLUMN " and AUDIT_ID = :AUDIT_ID"
// clang-format on
const Sql kSFPOfflineRows{OFFLINE_ROWS("AD_ACCOUNTITEMS_MATERIALITY", "ACCOUNTITEM_ID"), kOfflineRowsVariants};
const Sql kISOfflineRows{OFFLINE_ROWS("AD_INCOMESTATEMENT_MATERIALITY", "ACCOUNTISITEM_ID"), kOfflineRowsVariants};
// The line and the engagement only find the row and are never set; the seven columns that are set
// are those that the raw rows carry besides the key.
const Sql kSFPOfflineUpdate{OFFLINE_UPDATE("VIEW_USER_AD_SFP_MATERIAL_S", "ACCOUNTITEM_ID")};
const Sql kISOfflineUpdate{OFFLINE_UPDATE("VIEW_USER_AD_IS_MATERIAL_S", "ACCOUNTISITEM_ID")};
// A count gives one row even where nothing matches, so an absent line reads as 0 and not as an
// empty result.
#define OFFLINE_PRESENT(VIEW, COLUMN)                                                                                  \
    "select count(*) from " VIEW " where " COLUMN " = :" COLUMN " and AUDIT_ID = :AUDIT_ID"
// Looks through the same view as the update above, so both see the same rows.
const Sql kSFPOfflinePresent{OFFLINE_PRESENT("VIEW_USER_AD_SFP_MATERIAL_S", "ACCOUNTITEM_ID")};
const Sql kISOfflinePresent{OFFLINE_PRESENT("VIEW_USER_AD_IS_MATERIAL_S", "ACCOUNTISITEM_ID")};

} // namespace

// The values fill TStatementTwin by position: nine statements, nine texts, then the help context.
// Two neighbouring texts put in the wrong order would still compile. The table, line column and
// view named here have to match those inside the offline and raw statements.
const TStatementTwin& StatementFPTwin()
{
    // Built at the first call and kept until the program ends, so the reference may be held.
    // QT_TRANSLATE_NOOP only marks a text for translation; whoever shows it has to translate it in
    // the context "TAuditDataAssessments".
    static const TStatementTwin twin{
        kSFPLines,
        kSFPRisks,
        kSFPSave,
        kSFPActivated,
        kSFPRaw,
        kSFPRawApply,
        kSFPOfflineRows,
        kSFPOfflineUpdate,
        kSFPOfflinePresent,
        "AD_ACCOUNTITEMS_MATERIALITY",
        "ACCOUNTITEM_ID",
        "VIEW_USER_AD_SFP_MATERIAL_S",
        "SFP",
        QT_TRANSLATE_NOOP("TAuditDataAssessments", "Statement of financial position analysis"),
        QT_TRANSLATE_NOOP("TAuditDataAssessments", "Statement of financial positions analysis"),
        "StatementFPAnalysis",
        "StatementFPReport",
        QT_TRANSLATE_NOOP("TAuditDataAssessments", "Statement of Financial Position"),
        202401};
    return twin;
}

// The order of the values is the same as above. The lines' data set is called "Statement" here and
// "StatementFPReport" there, so shared code has to take the name from the twin.
const TStatementTwin& IncomeStatementTwin()
{
    static const TStatementTwin twin{kISLines,
                                     kISRisks,
                                     kISSave,
                                     kISActivated,
                                     kISRaw,
                                     kISRawApply,
                                     kISOfflineRows,
                                     kISOfflineUpdate,
                                     kISOfflinePresent,
                                     "AD_INCOMESTATEMENT_MATERIALITY",
                                     "ACCOUNTISITEM_ID",
                                     "VIEW_USER_AD_IS_MATERIAL_S",
                                     "IS",
                                     QT_TRANSLATE_NOOP("TAuditDataAssessments", "Income statement analysis"),
                                     QT_TRANSLATE_NOOP("TAuditDataAssessments", "Income statement analysis"),
                                     "IncomeStatementAnalysis",
                                     "Statement",
                                     QT_TRANSLATE_NOOP("TAuditDataAssessments", "Income Statement"),
                                     202402};
    return twin;
}

} // namespace quenley
