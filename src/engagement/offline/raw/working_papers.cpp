/*
 * Pairs the queries that read an engagement's working papers on the server with the statements
 * that store the same rows on an offline copy, and registers the pairs as families of raw files. A
 * pair is a TSection; FamilyOf turns a list of them into one family, whose export writes a file
 * per section and whose import applies the files in the same order. Queries that differ only in a
 * view, table or column share one Sql with macro variants picked by number, so the variants' order
 * matters. So does the sections' order: rows come after the folders and tickmarks that they name.
 */
#include "engagement/offline/raw/working_papers.h"

#include "core/database/raw_sections.h"
#include "core/modules/engagement.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

namespace quenley {
namespace {

// The folders and files of a paper's own records are those of the records that the member may read; the views of
// folders and files keep to the folders that he may see besides.
const Sql kFolders{
    "select F.FOLDER_ID, F.OBJECT_TYPE from &owners D "
    "join VIEW_AD_ATTACHMENT_FOLDERS F on F.FOLDER_ID = D.FOLDER_ID where D.AUDIT_ID = :AUDIT_ID "
    "union select F.FOLDER_ID, F.OBJECT_TYPE from VIEW_USER_AUDIT_TICKMARKS D "
    "join VIEW_AD_ATTACHMENT_FOLDERS F on F.FOLDER_ID = D.FOLDER_ID where D.AUDIT_ID = :AUDIT_ID and &tickmarks",
    {{{"owners", "VIEW_USER_AD_AUDIT_STEP_ITEMS"}, {"tickmarks", "1 = 1"}},
     {{"owners", "VIEW_USER_AD_IT_CHECKLIST_ITEMS"}, {"tickmarks", "1 = 0"}},
     {{"owners", "VIEW_USER_AD_IT_PROGRAM_ITEMS"}, {"tickmarks", "1 = 0"}}}};
// The halves are joined by union all, so the "not exists" clause does what the plain union does in
// kFolders: a folder shared by a tickmark and a readable paper gives its files in the first half
// alone. With two files in a folder of one paper and one tickmark, that is two rows, not four.
// Variants 1 and 2 switch the tickmark half off with "1 = 0", because variant 0 already carries
// the tickmarks' files.
const Sql kFiles{
    "select F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED, "
    "F.FILE_MIME_TYPE, F.FILE_SIZE from &owners D "
    "join VIEW_AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID where D.AUDIT_ID = :AUDIT_ID "
    "union all select F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, "
    "F.FILE_PINNED, F.FILE_MIME_TYPE, F.FILE_SIZE from VIEW_USER_AUDIT_TICKMARKS D "
    "join VIEW_AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID where D.AUDIT_ID = :AUDIT_ID and &tickmarks "
    "and not exists (select 1 from VIEW_USER_AD_AUDIT_STEP_ITEMS P "
    "where P.AUDIT_ID = D.AUDIT_ID and P.FOLDER_ID = D.FOLDER_ID)",
    {{{"owners", "VIEW_USER_AD_AUDIT_STEP_ITEMS"}, {"tickmarks", "1 = 1"}},
     {{"owners", "VIEW_USER_AD_IT_CHECKLIST_ITEMS"}, {"tickmarks", "1 = 0"}},
     {{"owners", "VIEW_USER_AD_IT_PROGRAM_ITEMS"}, {"tickmarks", "1 = 0"}}}};
// Used by the papers, the checklists and the programs alike. Matching on FOLDER_ID turns a folder
// that arrives a second time, from another family or a repeated import, into an update instead of
// a second row.
const Sql kInstallFolder{"/* owner */ update or insert into AD_ATTACHMENT_FOLDERS (FOLDER_ID, OBJECT_TYPE) "
                         "values (:FOLDER_ID, :OBJECT_TYPE) matching (FOLDER_ID)"};
// A file that is already there has all its listed columns overwritten, the contents included, so
// applying the same rows twice leaves the same result.
const Sql kInstallFile{"/* owner */ update or insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, "
                       "FILE_DESCRIPTION, FILE_DATA, FILE_PINNED, FILE_MIME_TYPE, FILE_SIZE) values (:FILE_ID, "
                       ":FOLDER_ID, :FILE_NAME, :FILE_DESCRIPTION, :FILE_DATA, :FILE_PINNED, :FILE_MIME_TYPE, "
                       ":FILE_SIZE) matching (FILE_ID)"};

// The marks are a macro and not a constant because adjacent string literals are joined at compile
// time, which lets the list stand in the middle of a statement. Papers, checklists and programs
// all read and store these twelve columns, so a column added here needs to exist in the three
// views and the three tables.
#define REVIEW_MARKS                                                                                                   \
    "COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_MANAGER, "                     \
    "CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY"
// The parameters for REVIEW_MARKS, name for name and in the same order. SQL pairs columns with
// values by position, so two names swapped here alone would put, say, the manager's mark into the
// partner's column.
#define REVIEW_MARK_VALUES                                                                                             \
    ":COMPLETED, :COMPLETED_ON, :COMPLETED_BY, :CHECKED, :CHECKED_ON, :CHECKED_BY, :CHECKED_BY_MANAGER, "              \
    ":CHECKED_BY_MANAGER_ON, :CHECKED_BY_MANAGER_BY, :CHECKED_BY_PARTNER, :CHECKED_BY_PARTNER_ON, "                    \
    ":CHECKED_BY_PARTNER_BY"

// FOLDER_ID is read from the same view that supplies the owners of kFolders.variant(0) and
// kFiles.variant(0), so the folders exported are chosen from those that these rows name.
const Sql kStates{"select ITEM_ID, AUDIT_ID, " REVIEW_MARKS ", FOLDER_ID, COMMENT, DOCUMENT_NUMBER "
                  "from VIEW_USER_AD_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID order by ITEM_ID"};
// An item is identified within its engagement: item 7 of audit 1 and item 7 of audit 2 are two
// rows, which is why both columns are matched here and in the other statements for papers' rows.
const Sql kInstallState{"/* owner */ update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, " REVIEW_MARKS
                        ", FOLDER_ID, COMMENT, DOCUMENT_NUMBER) values (:ITEM_ID, :AUDIT_ID, " REVIEW_MARK_VALUES
                        ", :FOLDER_ID, :COMMENT, :DOCUMENT_NUMBER) matching (ITEM_ID, AUDIT_ID)"};

// The free texts of a paper: a view, its table and its columns.
const std::vector<Macros> kTexts{
    {{"view", "VIEW_DOC_CONCLUSIONS"},
     {"table", "AD_DOCUMENT_CONCLUSIONS"},
     {"columns", "DOCUMENT_CONCLUSION"},
     {"values", ":DOCUMENT_CONCLUSION"}},
    {{"view", "VIEW_DOC_CONTROLLER_COMMENTS"},
     {"table", "AD_DOCUMENT_CONTROLLER_COMMENTS"},
     {"columns", "CONTROLLER_COMMENT"},
     {"values", ":CONTROLLER_COMMENT"}},
    {{"view", "VIEW_DOC_CUSTOMER_QUESTIONS"},
     {"table", "AD_DOCUMENT_CUSTOMER_QUESTIONS"},
     {"columns", "QUESTIONS, QUESTIONS_DISCUSSED"},
     {"values", ":QUESTIONS, :QUESTIONS_DISCUSSED"}},
    {{"view", "VIEW_DOC_MORE_INFO"},
     {"table", "AD_DOCUMENT_MORE_INFO"},
     {"columns", "DOCUMENT_MORE_INFO"},
     {"values", ":DOCUMENT_MORE_INFO"}},
    {{"view", "VIEW_DOC_NEXTAUDIT_NOTES"},
     {"table", "AD_DOCUMENT_NEXTAUDIT_NOTES"},
     {"columns", "NEXTAUDIT_NOTE"},
     {"values", ":NEXTAUDIT_NOTE"}},
    {{"view", "VIEW_DOC_NOTES"},
     {"table", "AD_DOCUMENT_NOTES"},
     {"columns", "DOCUMENT_NOTE"},
     {"values", ":DOCUMENT_NOTE"}},
    {{"view", "VIEW_DOC_PREVAUDIT_QUESTIONS"},
     {"table", "AD_DOCUMENT_PREVAUDIT_QUESTIONS"},
     {"columns", "QUESTIONS, QUESTIONS_DISCUSSED"},
     {"values", ":QUESTIONS, :QUESTIONS_DISCUSSED"}},
    {{"view", "VIEW_DOC_PROCEDURES"},
     {"table", "AD_DOCUMENT_PROCEDURES"},
     {"columns", "DOCUMENT_PROCEDURES"},
     {"values", ":DOCUMENT_PROCEDURES"}},
    {{"view", "VIEW_DOC_REFERENCES"},
     {"table", "AD_DOCUMENT_REFERENCES"},
     {"columns", "DOCUMENT_REFERENCES"},
     {"values", ":DOCUMENT_REFERENCES"}},
    {{"view", "VIEW_DOC_TEAM_QUESTIONS"},
     {"table", "AD_DOCUMENT_TEAM_QUESTIONS"},
     {"columns", "QUESTIONS, QUESTIONS_DISCUSSED"},
     {"values", ":QUESTIONS, :QUESTIONS_DISCUSSED"}},
    {{"view", "VIEW_DOC_TYPE_INFO"},
     {"table", "AD_DOCUMENT_TYPE_INFO"},
     {"columns", "DOCUMENT_TYPE_INFO"},
     {"values", ":DOCUMENT_TYPE_INFO"}},
};
/// The file of each, in the order of kTexts.
const char* const kTextSuffixes[] = {"-conclusion", "-ccomment", "-cquestions", "-moreinfo", "-nextudit", "-notes",
                                     "-pq",         "-proc",     "-ref",        "-tq",       "-type"};
// One query per entry of kTexts, numbered from 0. Constants of one source file are initialised in
// the order of their definitions, so kTexts has to stay above this line.
const Sql kTextRows{"select ITEM_ID, AUDIT_ID, &columns from &view where AUDIT_ID = :AUDIT_ID order by ITEM_ID",
                    kTexts};
// Takes the same variant number as kTextRows. Variant 2, for example, stores QUESTIONS and
// QUESTIONS_DISCUSSED from :QUESTIONS and :QUESTIONS_DISCUSSED in AD_DOCUMENT_CUSTOMER_QUESTIONS,
// so "columns" and "values" of an entry must list the same names in the same order.
const Sql kInstallText{"/* owner */ update or insert into &table (ITEM_ID, AUDIT_ID, &columns) "
                       "values (:ITEM_ID, :AUDIT_ID, &values) matching (ITEM_ID, AUDIT_ID)",
                       kTexts};

// The tickmarks that the member may read, where they were made and the papers they refer to.
const Sql kTickmarks{
    "select TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY, MODIFIED_BY, FOLDER_ID "
    "from VIEW_USER_AUDIT_TICKMARKS where AUDIT_ID = :AUDIT_ID order by TICKMARK_ID"};
const Sql kInstallTickmark{
    "/* owner */ update or insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, "
    "TICKMARK_TEXT, CREATED_BY, FOLDER_ID) values (:TICKMARK_ID, :AUDIT_ID, "
    ":TICKMARK_SYMBOLS, :TICKMARK_TEXT, :CREATED_BY, :FOLDER_ID) matching (TICKMARK_ID, AUDIT_ID)"};
const Sql kTickmarkLinks{"select TICKMARK_ID, AUDIT_ID, ITEM_ID from VIEW_USER_AD_TICKMARKS_ITEMS_S "
                         "where AUDIT_ID = :AUDIT_ID order by TICKMARK_ID, ITEM_ID"};
// The whole row is its own key, so a link that exists already is merely matched and nothing in it
// changes. The same holds for kInstallTickmarkPlace.
const Sql kInstallTickmarkLink{"/* owner */ update or insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                               "values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID) matching (TICKMARK_ID, AUDIT_ID, ITEM_ID)"};
// The join keeps a place only if its tickmark is among those that kTickmarks exports. Without it
// the copy could receive places of tickmarks that it does not have. AUDIT_ID belongs to the join
// because a tickmark is identified by both columns.
const Sql kTickmarkPlaces{
    "select S.TICKMARK_ID, S.ITEM_ID, S.AUDIT_ID from VIEW_USER_AUDIT_STEP_ITEM_TM S "
    "join VIEW_USER_AUDIT_TICKMARKS T on T.TICKMARK_ID = S.TICKMARK_ID and T.AUDIT_ID = S.AUDIT_ID "
    "where S.AUDIT_ID = :AUDIT_ID order by S.TICKMARK_ID, S.ITEM_ID"};
const Sql kInstallTickmarkPlace{
    "/* owner */ update or insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, "
    "ITEM_ID) values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID) "
    "matching (TICKMARK_ID, AUDIT_ID, ITEM_ID)"};

const Sql kAccessToSections{"select STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL "
                            "from VIEW_USER_AUDIT_ACL_STEPS_ROW where AUDIT_ID = :AUDIT_ID"};
// EMPLOYEE_ID is part of the key, since a section has a row per member. Matching on less would let
// one member's level overwrite another's.
const Sql kInstallAccessToSection{"/* owner */ update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, "
                                  "ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL) values (:STEP_ID, :AUDIT_ID, "
                                  ":EMPLOYEE_ID, :ACCESS_LEVEL, :CAN_SAVE, :ACTUAL_ACCESS_LEVEL) "
                                  "matching (AUDIT_ID, STEP_ID, EMPLOYEE_ID)"};
const Sql kAccessToPapers{"select ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL "
                          "from VIEW_USER_AUDIT_ACL_ITEMS_ROW where AUDIT_ID = :AUDIT_ID"};
// The counterpart of kInstallAccessToSection for single papers, with ITEM_ID in the place of
// STEP_ID; the three access columns have to stay alike in both.
const Sql kInstallAccessToPaper{"/* owner */ update or insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, "
                                "ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL) values (:ITEM_ID, :AUDIT_ID, "
                                ":EMPLOYEE_ID, :ACCESS_LEVEL, :CAN_SAVE, :ACTUAL_ACCESS_LEVEL) "
                                "matching (AUDIT_ID, ITEM_ID, EMPLOYEE_ID)"};
// The kinds of papers, each with rows of its own.
const Sql kChecklistRows{"select ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE, FOLDER_ID, " REVIEW_MARKS
                         " from VIEW_USER_AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :AUDIT_ID order by ITEM_ID"};
// A checklist's marks are stored with its rows, apart from those that kInstallState writes to
// AD_AUDIT_STEP_ITEMS, so neither statement replaces the other.
const Sql kInstallChecklistRow{
    "/* owner */ update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, "
    "ITEM_NOTE, FOLDER_ID, " REVIEW_MARKS ") values (:ITEM_ID, :AUDIT_ID, :ITEM_VALUE, "
    ":ITEM_NOTE, :FOLDER_ID, " REVIEW_MARK_VALUES ") matching (ITEM_ID, AUDIT_ID)"};
const Sql kProgramRows{"select ITEM_ID, AUDIT_ID, ITEM_NOTE, FOLDER_ID, " REVIEW_MARKS
                       " from VIEW_USER_AD_IT_PROGRAM_ITEMS where AUDIT_ID = :AUDIT_ID order by ITEM_ID"};
const Sql kInstallProgramRow{"/* owner */ update or insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE, "
                             "FOLDER_ID, " REVIEW_MARKS
                             ") values (:ITEM_ID, :AUDIT_ID, :ITEM_NOTE, :FOLDER_ID, " REVIEW_MARK_VALUES
                             ") matching (ITEM_ID, AUDIT_ID)"};
// The engagement's own built-in documents; one that the engagement has not changed comes with the methodology's copy.
const Sql kDocumentRows{
    "select ITEM_ID, AUDIT_ID, %prefix%_DATA from &view where AUDIT_ID = :AUDIT_ID order by ITEM_ID",
    {{{"view", "VIEW_USER_AD_IT_DOC_DETAILS"}, {"prefix", "DOCUMENT"}},
     {{"view", "VIEW_USER_AD_IT_HTML_DETAILS"}, {"prefix", "HTML"}}}};
// The %prefix% form lets a macro run straight into the text after it: variant 0 gives
// DOCUMENT_DATA and :DOCUMENT_DATA, variant 1 gives HTML_DATA and :HTML_DATA. The variants must
// stand in the same order as those of kDocumentRows, or one kind's data would be sent to the
// other's table.
const Sql kInstallDocument{"/* owner */ update or insert into &table (ITEM_ID, AUDIT_ID, %prefix%_DATA) "
                           "values (:ITEM_ID, :AUDIT_ID, :%prefix%_DATA) matching (ITEM_ID, AUDIT_ID)",
                           {{{"table", "AD_IT_DOCUMENT_DETAILS"}, {"prefix", "DOCUMENT"}},
                            {{"table", "AD_IT_HTML_DETAILS"}, {"prefix", "HTML"}}}};
const Sql kSpreadsheetRows{"select ITEM_ID, AUDIT_ID, SPREADSHEET_DATA, SPREADSHEET_SIZE "
                           "from VIEW_USER_AD_IT_SPREADSHEET_DET where AUDIT_ID = :AUDIT_ID order by ITEM_ID"};
// The size is carried over as it was read, not worked out again from the data, so the two columns
// have to travel together.
const Sql kInstallSpreadsheet{"/* owner */ update or insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, "
                              "SPREADSHEET_DATA, SPREADSHEET_SIZE) values (:ITEM_ID, :AUDIT_ID, :SPREADSHEET_DATA, "
                              ":SPREADSHEET_SIZE) matching (ITEM_ID, AUDIT_ID)"};
const Sql kQuestionnaireRows{"select ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE "
                             "from VIEW_USER_AD_IT_QUESTNAIRE_DET where AUDIT_ID = :AUDIT_ID order by ITEM_ID"};
const Sql kInstallQuestionnaire{"/* owner */ update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, "
                                "QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE) values (:ITEM_ID, :AUDIT_ID, "
                                ":QUESTIONNAIRE_ANSWERS, :QUESTIONNAIRE_SCORE) matching (ITEM_ID, AUDIT_ID)"};
const Sql kLeadScheduleRows{
    "select ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL from VIEW_USER_AD_IT_LS_DETAILS "
    "where AUDIT_ID = :AUDIT_ID order by ITEM_ID"};
const Sql kInstallLeadSchedule{
    "/* owner */ update or insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, "
    "LS_TYPE, LS_REPORT_LEVEL) values (:ITEM_ID, :AUDIT_ID, :LS_DATA, :LS_TYPE, "
    ":LS_REPORT_LEVEL) matching (ITEM_ID, AUDIT_ID)"};
// As with kTickmarkPlaces, the join leaves out cells whose tickmark the member may not read and
// which would not be on the copy.
const Sql kLeadScheduleTickmarks{
    "select C.TICKMARK_ID, C.ITEM_ID, C.AUDIT_ID, C.ACCOUNT_ID, C.ACCOUNT_VALUE from VIEW_USER_IT_LEADSCHEDULE_TM C "
    "join VIEW_USER_AUDIT_TICKMARKS T on T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID "
    "where C.AUDIT_ID = :AUDIT_ID order by C.TICKMARK_ID"};
// All five columns form the key, so one tickmark may stand on several accounts of a schedule, and
// on several values of one account. Firebird's matching treats two nulls as equal, so a row with a
// null in one of them is found again instead of being added twice.
const Sql kInstallLeadScheduleTickmark{
    "/* owner */ update or insert into AD_IT_LEADSCHEDULE_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, "
    "ACCOUNT_VALUE) values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID, :ACCOUNT_ID, :ACCOUNT_VALUE) "
    "matching (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE)"};
// A file item's document is part of the engagement's copy of the methodology; what the engagement made of it comes
// over that row.
const Sql kFileDocuments{"select ITEM_ID, AUDIT_ID, FILE_DATA from VIEW_USER_FILE_DETAILS where AUDIT_ID = :AUDIT_ID "
                         "order by ITEM_ID"};
// A plain update: where the engagement's copy of the methodology has not yet put the row there, no
// row is touched and the document is not stored, without an error. This family must therefore be
// applied after the methodology.
const Sql kInstallFileDocument{"/* owner */ update AS_IT_FILE_DETAILS set FILE_DATA = :FILE_DATA "
                               "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

/// A file of a family: its suffix, the rows that the member reads for it on the server and the statement that stores
/// one on the copy.
struct TSection
{
    // Appended to the family's base name on export and on import, so it has to be unique within
    // its family; two equal suffixes would name the same file.
    const char* Suffix;
    // Takes :AUDIT_ID as its only parameter, which FamilyOf supplies.
    SqlText Rows;
    // Its parameters bear the names of columns that Rows selects, so a column renamed or dropped
    // in one has to change in the other.
    SqlText Install;
};
using TSections = std::vector<TSection>;

// The main family: seventeen sections, of which eleven are free texts. The order is that of
// dependence, since the states name folders, the links name tickmarks and the files name folders.
TSections WorkingPaperSections()
{
    TSections sections{{"-folders", kFolders.variant(0), kInstallFolder}, {"", kStates, kInstallState}};
    // One index picks the suffix, the query and the statement, so kTextSuffixes and kTexts must
    // keep step: index 2 joins "-cquestions" with VIEW_DOC_CUSTOMER_QUESTIONS and its table. The
    // loop runs over the suffixes, so a text added without a suffix would be left out.
    for (int text = 0; text < std::ssize(kTextSuffixes); ++text)
        sections.push_back({kTextSuffixes[text], kTextRows.variant(text), kInstallText.variant(text)});
    // Tickmarks go before the two sections below, whose rows refer to them by TICKMARK_ID.
    sections.push_back({"-tm", kTickmarks, kInstallTickmark});
    sections.push_back({"-tm-wp", kTickmarkLinks, kInstallTickmarkLink});
    sections.push_back({"-sitm", kTickmarkPlaces, kInstallTickmarkPlace});
    sections.push_back({"-files", kFiles.variant(0), kInstallFile});
    return sections;
}

// Kept apart from WorkingPaperSections so that access can be registered with an order of its own.
TSections AccessSections()
{
    return {{"-st", kAccessToSections, kInstallAccessToSection}, {"-it", kAccessToPapers, kInstallAccessToPaper}};
}

/// The families of the kinds of papers, by the kinds' IDs, in the order of the kinds.
std::vector<std::pair<const char*, TSections>> KindSections()
{
    // A kind's position decides its order number, so inserting one moves those after it.
    // Checklists and programs use variants 1 and 2 of the folders and files, which match the
    // numbering in kFolders and kFiles; the other kinds' rows have no FOLDER_ID and so bring no
    // such sections.
    return {
        {"sitChecklist",
         {{"-folders", kFolders.variant(1), kInstallFolder},
          {"", kChecklistRows, kInstallChecklistRow},
          {"-files", kFiles.variant(1), kInstallFile}}},
        {"sitProgram",
         {{"-folders", kFolders.variant(2), kInstallFolder},
          {"", kProgramRows, kInstallProgramRow},
          {"-files", kFiles.variant(2), kInstallFile}}},
        {"sitDocument", {{"", kDocumentRows.variant(0), kInstallDocument.variant(0)}}},
        {"sitSpreadSheet", {{"", kSpreadsheetRows, kInstallSpreadsheet}}},
        {"sitHTML", {{"", kDocumentRows.variant(1), kInstallDocument.variant(1)}}},
        {"sitQuestionnaire", {{"", kQuestionnaireRows, kInstallQuestionnaire}}},
        {"sitLeadSchedule",
         {{"", kLeadScheduleRows, kInstallLeadSchedule},
          {"-tm", kLeadScheduleTickmarks, kInstallLeadScheduleTickmark}}},
        {"sitFile", {{"", kFileDocuments, kInstallFileDocument}}},
    };
}

// Export and import are built from one list, so that what is written under a suffix is read back
// under it. Neither commits: the transaction belongs to the caller, and so does the decision about
// what happens when a section fails halfway.
TRawFileFamily FamilyOf(QString name, int order, TSections sections)
{
    // Both functions outlive this call and may be copied, so they share ownership of one constant
    // list instead of each holding its own.
    auto shared = std::make_shared<const TSections>(std::move(sections));
    return {
        .Name = std::move(name),
        .Step = TOfflineDataStep::odsEngagementData,
        .Order = order,
        .Export =
            [shared](IAuditDataMethod& engagement, Transaction& read, const QString& base) {
                for (const TSection& section : *shared)
                    WriteRawSection(read, section.Rows, {{"AUDIT_ID", engagement.AuditID()}}, base + section.Suffix);
            },
        .Import =
            [shared](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                // Applies the files strictly in list order, which is what puts folders and
                // tickmarks in place first. AUDIT_ID is handed over for each section, even for
                // kInstallFolder and kInstallFile, which have no such parameter.
                for (const TSection& section : *shared)
                    ApplyRawSection(write, section.Install, base + section.Suffix,
                                    {{"AUDIT_ID", engagement.AuditID()}});
            }};
}

} // namespace

// Reads the constants above, so it has to be called after static initialisation, not from another
// source file's static initialiser.
void RegisterWorkingPaperRawFiles()
{
    RegisterRawFileFamily(FamilyOf("WorkingPapers", rfoWorkingPapers, WorkingPaperSections()));
    // The eight kinds take consecutive numbers from here, rfoWorkingPaperKinds to
    // rfoWorkingPaperKinds + 7, so that range has to stay free of other families' orders.
    int order = rfoWorkingPaperKinds;
    // The temporary list lives until the loop ends, and the reference is not const, so the
    // sections can be moved out of it. The first pass registers "WorkingPapers-sitChecklist".
    for (auto& [kind, sections] : KindSections())
        RegisterRawFileFamily(FamilyOf(QString("WorkingPapers-") + kind, order++, std::move(sections)));
    RegisterRawFileFamily(FamilyOf("WorkingPapers-acl", rfoAccess, AccessSections()));
}

} // namespace quenley
