#include "engagement/offline/raw/working_papers.h"

#include "core/database/raw_sections.h"
#include "core/modules/engagement.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

namespace quenley {
namespace {

// On the copy, as its owner: what was made there ("-i", CREATEDON set) and what was there before and changed
// ("-u", only MODIFIEDON set). A row keeps its folder either way, for the files attached to it there. A row of a
// question, a procedure or a paper that the copy made says so (NAMES_ROW_LEFT_ON_COPY): those stay on the copy, as the
// engagement's copy of the methodology does, and under their key the server may have a colleague's.
#define QUESTION_LEFT_ON_COPY(ROW) RAW_LEFT_ON_COPY_IF(RAW_QUESTION_MADE_ON_COPY(ROW ".ITEM_ID", ROW ".AUDIT_ID"))
#define PROCEDURE_LEFT_ON_COPY(ROW) RAW_LEFT_ON_COPY_IF(RAW_PROCEDURE_MADE_ON_COPY(ROW ".ITEM_ID", ROW ".AUDIT_ID"))
#define PAPER_LEFT_ON_COPY(ROW) RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY(ROW ".ITEM_ID", ROW ".AUDIT_ID"))
// Each names the columns that the copy changed (CHANGED_COLUMNS): a row that the copy made, since it made it, which a
// later return writes; a changed one whose every change went back already does not come again.
#define KIND_TABLE(TABLE, COLUMNS, LEFT)                                                                               \
    {                                                                                                                  \
        {"table", TABLE}, {"columns", COLUMNS}, {"left", LEFT},                                                        \
        {                                                                                                              \
            "changed", RAW_CHANGED_COLUMNS(TABLE, "'ITEM_ID', T.ITEM_ID, 'AUDIT_ID', T.AUDIT_ID")                      \
        }                                                                                                              \
    }
const std::vector<Macros> kKindTables{
    KIND_TABLE("AD_IT_CHECKLIST_ITEMS", "ITEM_VALUE, ITEM_NOTE, FOLDER_ID", QUESTION_LEFT_ON_COPY("T")),
    KIND_TABLE("AD_IT_PROGRAM_ITEMS", "ITEM_NOTE, FOLDER_ID", PROCEDURE_LEFT_ON_COPY("T")),
    KIND_TABLE("AD_IT_DOCUMENT_DETAILS", "DOCUMENT_DATA", PAPER_LEFT_ON_COPY("T")),
    KIND_TABLE("AD_IT_SPREADSHEET_DETAILS", "SPREADSHEET_DATA, SPREADSHEET_SIZE", PAPER_LEFT_ON_COPY("T")),
    KIND_TABLE("AD_IT_HTML_DETAILS", "HTML_DATA", PAPER_LEFT_ON_COPY("T")),
    KIND_TABLE("AD_IT_QUESTIONNAIRE_DETAILS", "QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE", PAPER_LEFT_ON_COPY("T")),
    KIND_TABLE("AD_IT_LEADSCHEDULE_DETAILS", "LS_DATA, LS_TYPE, LS_REPORT_LEVEL", PAPER_LEFT_ON_COPY("T")),
    KIND_TABLE("AS_IT_FILE_DETAILS", "FILE_DATA", PAPER_LEFT_ON_COPY("T")),
};
#undef KIND_TABLE
enum { kChecklist, kProgram, kDocument, kSpreadsheet, kHtml, kQuestionnaire, kLeadSchedule, kFile };
const std::vector<Macros> kMade{{{"made", "CREATEDON is not null"}},
                                {{"made", "CREATEDON is null and MODIFIEDON is not null"}}};
const Sql kChangedRows{"/* owner */ select T.ITEM_ID, T.AUDIT_ID, &columns, &changed, &left from &table T "
                       "where T.AUDIT_ID = :AUDIT_ID and &made "
                       "order by T.ITEM_ID",
                       combine(kKindTables, kMade)};
// A changed question or procedure names the columns that the copy changed (CHANGED_COLUMNS, null where its log cannot
// tell); one of which the copy changed neither the answer, the note nor the folder (only a mark) does not come back.
const Sql kChangedLines{"/* owner */ select T.ITEM_ID, T.AUDIT_ID, &columns, C.CHANGED_COLUMNS, &left from &table T "
                        "left join OFFLINE_CHANGED_COLUMNS(:AUDIT_ID, &logged) C on C.ITEM_ID = T.ITEM_ID "
                        "where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is null and T.MODIFIEDON is not null "
                        "and (C.CHANGED_COLUMNS is null or &changed) order by T.ITEM_ID",
                        {{{"table", "AD_IT_CHECKLIST_ITEMS"},
                          {"logged", "'AD_IT_CHECKLIST_ITEMS'"},
                          {"columns", "ITEM_VALUE, ITEM_NOTE, FOLDER_ID"},
                          {"left", QUESTION_LEFT_ON_COPY("T")},
                          {"changed", "position(',ITEM_VALUE,' in C.CHANGED_COLUMNS) > 0 "
                                      "or position(',ITEM_NOTE,' in C.CHANGED_COLUMNS) > 0 "
                                      "or position(',FOLDER_ID,' in C.CHANGED_COLUMNS) > 0"}},
                         {{"table", "AD_IT_PROGRAM_ITEMS"},
                          {"logged", "'AD_IT_PROGRAM_ITEMS'"},
                          {"columns", "ITEM_NOTE, FOLDER_ID"},
                          {"left", PROCEDURE_LEFT_ON_COPY("T")},
                          {"changed", "position(',ITEM_NOTE,' in C.CHANGED_COLUMNS) > 0 "
                                      "or position(',FOLDER_ID,' in C.CHANGED_COLUMNS) > 0"}}}};
const Sql kChangedFiles{
    "/* owner */ select D.ITEM_ID, D.AUDIT_ID, F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, "
    "F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED, &changed, &left from &table D "
    "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID where D.AUDIT_ID = :AUDIT_ID and F.&made "
    "order by F.FILE_ID",
    combine({{{"table", "AD_IT_CHECKLIST_ITEMS"}, {"left", QUESTION_LEFT_ON_COPY("D")}},
             {{"table", "AD_IT_PROGRAM_ITEMS"}, {"left", PROCEDURE_LEFT_ON_COPY("D")}}},
            {{{"made", "CREATEDON is not null"},
              {"changed", RAW_CHANGED_COLUMNS("AD_ATTACHMENT_FILES", "'FILE_ID', F.FILE_ID")}},
             {{"made", "CREATEDON is null and F.MODIFIEDON is not null"},
              {"changed", RAW_CHANGED_COLUMNS("AD_ATTACHMENT_FILES", "'FILE_ID', F.FILE_ID")}}})};
// A question's or a procedure's marks that the copy set or cleared, the newest of each from its log, one file for each
// mark as the paper's are. A line that the copy made stays on the copy with its marks.
const std::vector<Macros> kLineMarkTables{
    {{"logged", "'AD_IT_CHECKLIST_ITEMS'"},
     {"left", RAW_LEFT_ON_COPY_IF(RAW_QUESTION_MADE_ON_COPY("M.ITEM_ID", ":AUDIT_ID"))}},
    {{"logged", "'AD_IT_PROGRAM_ITEMS'"},
     {"left", RAW_LEFT_ON_COPY_IF(RAW_PROCEDURE_MADE_ON_COPY("M.ITEM_ID", ":AUDIT_ID"))}}};
const std::vector<Macros> kLineMarks{
    {{"mark", "COMPLETED"}}, {{"mark", "CHECKED"}}, {{"mark", "CHECKED_BY_MANAGER"}}, {{"mark", "CHECKED_BY_PARTNER"}}};
const char* const kLineMarkFiles[] = {"-completed", "-checked", "-checked_m", "-checked_p"};
const Sql kChangedLineMarks{"/* owner */ select M.ITEM_ID, cast(:AUDIT_ID as bigint) as AUDIT_ID, M.%mark%, "
                            "M.%mark%_ON, &left from OFFLINE_CHANGED_MARKS(:AUDIT_ID, &logged) M "
                            "where M.%mark%_FOUND = 1 order by M.ITEM_ID",
                            combine(kLineMarkTables, kLineMarks)};
// A cell's tickmark names its tickmark by the copy's key; TICKMARK_MADE_OFFLINE says that the copy made it, so that the
// server looks for the tickmark that the return made of it.
const Sql kNewCellTickmarks{"/* owner */ select T.TICKMARK_ID, T.ITEM_ID, T.AUDIT_ID, T.ACCOUNT_ID, T.ACCOUNT_VALUE, "
                            "iif(exists (select 1 from AD_TICKMARKS K where K.TICKMARK_ID = T.TICKMARK_ID "
                            "and K.AUDIT_ID = T.AUDIT_ID and K.CREATEDON is not null), 1, 0) as TICKMARK_MADE_OFFLINE, "
                            "" PAPER_LEFT_ON_COPY("T") " from AD_IT_LEADSCHEDULE_TICKMARKS T "
                                                       "where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is not null"};

// On the server, inside the return's transaction, through the views that skip what the member may not change.
const Sql kPutDetail{
    "update or insert into &view (ITEM_ID, AUDIT_ID, &columns) values (:ITEM_ID, :AUDIT_ID, &values) "
    "matching (ITEM_ID, AUDIT_ID)",
    {{{"view", "VIEW_USER_AD_IT_DOC_DETAILS_S"}, {"columns", "DOCUMENT_DATA"}, {"values", ":DOCUMENT_DATA"}},
     {{"view", "VIEW_USER_AD_IT_SPREADSH_DET_S"},
      {"columns", "SPREADSHEET_DATA, SPREADSHEET_SIZE"},
      {"values", ":SPREADSHEET_DATA, :SPREADSHEET_SIZE"}},
     {{"view", "VIEW_USER_AD_IT_HTML_DETAILS_S"}, {"columns", "HTML_DATA"}, {"values", ":HTML_DATA"}},
     {{"view", "VIEW_USER_AD_IT_QUESTNAIR_DET_S"},
      {"columns", "QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE"},
      {"values", ":QUESTIONNAIRE_ANSWERS, :QUESTIONNAIRE_SCORE"}},
     {{"view", "VIEW_USER_AD_IT_LS_DETAILS_S"},
      {"columns", "LS_DATA, LS_TYPE, LS_REPORT_LEVEL"},
      {"values", ":LS_DATA, :LS_TYPE, :LS_REPORT_LEVEL"}}}};
enum { kPutDocument, kPutSpreadsheet, kPutHtml, kPutQuestionnaire, kPutLeadSchedule };
// The views of kPutDetail and kPutElement in their order, under which a row that is not applied is counted.
const char* const kDetailViews[] = {"VIEW_USER_AD_IT_DOC_DETAILS_S", "VIEW_USER_AD_IT_SPREADSH_DET_S",
                                    "VIEW_USER_AD_IT_HTML_DETAILS_S", "VIEW_USER_AD_IT_QUESTNAIR_DET_S",
                                    "VIEW_USER_AD_IT_LS_DETAILS_S"};
const char* const kElementViews[] = {"VIEW_USER_AD_IT_CHECKLIST_IT_S", "VIEW_USER_AD_IT_PROGRAM_ITEMS_S"};
// A paper that the server no longer shows the member, because a colleague deleted it meanwhile or he may no longer
// read it, takes nothing, and is counted as one that the view skips is; in the latter case the copy sends it again.
// The row is the engagement's copy of the methodology's, which the copy may change in other columns than the
// document: one whose change names no document (CHANGED_COLUMNS) brings none, which would be the package's own over a
// colleague's newer one.
const Sql kPutFileDocument{
    "execute block (ITEM_ID bigint = :ITEM_ID, AUDIT_ID bigint = :AUDIT_ID, FILE_DATA blob sub_type binary = "
    ":FILE_DATA, CHANGED_COLUMNS varchar(4000) = :CHANGED_COLUMNS) as begin "
    "if (not " RAW_COPY_CHANGED(
        "FILE_DATA") ") then exit; "
                     "update VIEW_USER_AD_IT_FILE_DETAILS_S set FILE_DATA = :FILE_DATA where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID; "
                     "if (row_count = 0) then execute procedure OFFLINE_MERGE_NOT_APPLIED('VIEW_USER_AD_IT_FILE_DETAILS_S', "
                     "'AS_IT_FILE_DETAILS', 'ITEM_ID', :ITEM_ID, 'AUDIT_ID', :AUDIT_ID, :ITEM_ID); end"};
const Sql kPutCellTickmark{"insert into VIEW_USER_AD_IT_LS_TICKMARKS_S (TICKMARK_ID, ITEM_ID, AUDIT_ID, ACCOUNT_ID, "
                           "ACCOUNT_VALUE) values (:TICKMARK_ID, :ITEM_ID, :AUDIT_ID, :ACCOUNT_ID, :ACCOUNT_VALUE)"};
const Sql kKnownTickmark{"select NEW_ID from GET_GTT_ID_PAIR_DEF(:TICKMARK_ID, 'AD_TICKMARKS', null)"};
constexpr const char* kCellTickmarksView = "VIEW_USER_AD_IT_LS_TICKMARKS_S";
const Sql kPutElement{
    "update or insert into &view (ITEM_ID, AUDIT_ID, &columns) values (:ITEM_ID, :AUDIT_ID, &values) "
    "matching (ITEM_ID, AUDIT_ID)",
    {{{"view", "VIEW_USER_AD_IT_CHECKLIST_IT_S"},
      {"columns", "ITEM_VALUE, ITEM_NOTE"},
      {"values", ":ITEM_VALUE, :ITEM_NOTE"}},
     {{"view", "VIEW_USER_AD_IT_PROGRAM_ITEMS_S"}, {"columns", "ITEM_NOTE"}, {"values", ":ITEM_NOTE"}}}};
const QStringList kLineColumns[] = {{"ITEM_VALUE", "ITEM_NOTE"}, {"ITEM_NOTE"}};
// A line's working row that the copy made comes back at every return: the first writes it whole, a later one, which
// finds the row that an earlier one brought, only the answer or note that the copy changed since.
const Sql kLinePresent{"select count(*) from &view where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
                       {{{"view", "VIEW_USER_AD_IT_CHECKLIST_IT_S"}}, {{"view", "VIEW_USER_AD_IT_PROGRAM_ITEMS_S"}}}};
const Sql kChangeMadeLine{"update &view set &set where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
                          {{{"view", "VIEW_USER_AD_IT_CHECKLIST_IT_S"},
                            {"set", RAW_SET_CHANGED("ITEM_VALUE") ", " RAW_SET_CHANGED("ITEM_NOTE")}},
                           {{"view", "VIEW_USER_AD_IT_PROGRAM_ITEMS_S"}, {"set", RAW_SET_CHANGED("ITEM_NOTE")}}}};
const char* const kLineTables[] = {"AD_IT_CHECKLIST_ITEMS", "AD_IT_PROGRAM_ITEMS"};
// Only a mark set is applied, in the merging member's name; those that are not are counted under the kind's object.
const Sql kMergeLineMark{
    "insert into &view (ITEM_ID, AUDIT_ID, %mark%, %mark%_ON) "
    "values (:ITEM_ID, :AUDIT_ID, :%mark%, :%mark%_ON)",
    combine({{{"view", "VIEW_USER_AD_IT_CHKLIST_MARKS_S"}}, {{"view", "VIEW_USER_AD_IT_PROGRAM_MARKS_S"}}},
            kLineMarks)};
const char* const kLineMarkObjects[] = {"AD_IT_CHECKLIST_ITEMS_MARKS", "AD_IT_PROGRAM_ITEMS_MARKS"};
// Maps the copy's folder of a row to the server's, which is made for it when it has none.
const Sql kMapElementFolder{"execute procedure OFFLINE_MAP_ELEMENT_FOLDER(:KIND, :ITEM_ID, :AUDIT_ID, :FOLDER_ID)"};
const std::vector<Macros> kElementFiles{{{"view", "VIEW_USER_AD_ATT_FILES_CI_S"}, {"lines", "'AS_IT_CHECKLIST_ITEMS'"}},
                                        {{"view", "VIEW_USER_AD_ATT_FILES_PI_S"}, {"lines", "'AS_IT_PROGRAM_ITEMS'"}}};
const Sql kPutElementFile{"insert into &view (ITEM_ID, AUDIT_ID, FILE_ID, FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, "
                          "FILE_DATA, FILE_PINNED) values (:ITEM_ID, :AUDIT_ID, :FILE_ID, (select NEW_ID from "
                          "GET_GTT_ID_PAIR_DEF(:FOLDER_ID, 'AD_ATTACHMENT_FOLDERS', :FOLDER_ID)), :FILE_NAME, "
                          ":FILE_DESCRIPTION, :FILE_DATA, :FILE_PINNED)",
                          kElementFiles};
// A changed file, in the columns that the copy changed; one that the server no longer has, because a colleague
// deleted it meanwhile, or no longer shows the member, is not applied, and counted; in the latter case the copy sends
// it again.
// clang-format off
const Sql kChangeElementFile{
    "execute block (FILE_ID bigint = :FILE_ID, ITEM_ID bigint = :ITEM_ID, AUDIT_ID bigint = :AUDIT_ID, "
    "FILE_NAME varchar(255) = :FILE_NAME, FILE_DESCRIPTION varchar(1024) = :FILE_DESCRIPTION, "
    "FILE_DATA blob sub_type binary = :FILE_DATA, FILE_PINNED smallint = :FILE_PINNED, "
    "CHANGED_COLUMNS varchar(4000) = :CHANGED_COLUMNS) as begin "
    "update &view set "
    RAW_SET_CHANGED("FILE_NAME") ", "
    RAW_SET_CHANGED("FILE_DESCRIPTION") ", "
    RAW_SET_CHANGED("FILE_DATA") ", "
    RAW_SET_CHANGED("FILE_PINNED") " "
    "where FILE_ID = :FILE_ID and ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID; "
    "if (row_count = 0) then execute procedure OFFLINE_MERGE_NOT_APPLIED('AD_ATTACHMENT_FILES', "
    "'AD_ATTACHMENT_FILES', 'FILE_ID', :FILE_ID, null, null, :ITEM_ID, &lines); end",
    kElementFiles};
const Sql kKnownFile{"select NEW_ID from GET_GTT_ID_PAIR_DEF(:FILE_ID, 'AD_ATTACHMENT_FILES', null)"};
// clang-format on

SqlText Created(int kind)
{
    return kChangedRows.variant(kind * 2);
}

SqlText Changed(int kind)
{
    return kChangedRows.variant(kind * 2 + 1);
}

Params Engagement(IAuditDataMethod& engagement)
{
    return {{"AUDIT_ID", engagement.AuditID()}};
}

/// The tickmarks put offline on the cells of lead schedules. A tickmark that the copy made goes on its cell as the
/// tickmark that this return or an earlier one made of it; one that the server did not make (a symbol that only the
/// copy has) stays on the copy with its cell, which is counted: under the copy's key the server may have a colleague's
/// tickmark on the same schedule.
void PutCellTickmarks(Transaction& write, const QString& fileName, qint64 auditID)
{
    Query put(write, kPutCellTickmark);
    NamingDamageOf(fileName, [&] {
        for (Record row : ReadRawSection(fileName)) {
            if (NamesRowLeftOnCopy(write, row, kCellTickmarksView))
                continue;
            const Value* made = row.find(u"TICKMARK_MADE_OFFLINE");
            if (made && made->toInt() == 1 && write.scalar(kKnownTickmark, row).isNull()) {
                CountNotApplied(write, kCellTickmarksView);
                continue;
            }
            put.execute(row.set("AUDIT_ID", auditID));
        }
    });
}

/// The kinds with a question's or a procedure's rows, which have folders and files of their own.
TRawFileFamily ElementChanges(const char* kind, int table)
{
    return {
        .Name = QString("WorkingPapers-") + kind,
        .ReturnOrder = rroWorkingPaperKinds + table,
        .ExportOffline =
            [table](IAuditDataMethod& engagement, Transaction& read, const QString& base) {
                WriteRawSection(read, Created(table), Engagement(engagement), base + "-i");
                WriteRawSection(read, kChangedLines.variant(table), Engagement(engagement), base + "-u");
                WriteRawSection(read, kChangedFiles.variant(table * 2), Engagement(engagement), base + "-files-i");
                WriteRawSection(read, kChangedFiles.variant(table * 2 + 1), Engagement(engagement), base + "-files-u");
                for (int mark = 0; mark < 4; ++mark)
                    WriteRawSection(read, kChangedLineMarks.variant(table * 4 + mark), Engagement(engagement),
                                    base + kLineMarkFiles[mark]);
            },
        // The folders of both the new rows and the changed ones are mapped before any file comes: a row that was
        // there before may have got its first file, and so its first folder, on the copy.
        .ImportNew =
            [kind, table](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                const Params mapping{{"KIND", kind}, {"AUDIT_ID", engagement.AuditID()}};
                const Params fixed = Engagement(engagement);
                ApplyRawSection(write, kMapElementFolder, base + "-i", mapping);
                {
                    const SqlText present = kLinePresent.variant(table), change = kChangeMadeLine.variant(table);
                    const TRowWithoutKey made{.Object = kLineTables[table],
                                              .Key = {"ITEM_ID"},
                                              .Present = present,
                                              .Counted = kElementViews[table],
                                              .Change = change};
                    Query put(write, kPutElement.variant(table));
                    // Each note streamed from the section into the statement that stores it.
                    ForEachRawRow(base + "-i", [&](const Record& row, const TRawRowBlobs& blobs) {
                        if (!NamesRowLeftOnCopy(write, row, kElementViews[table]))
                            ApplyReturnedRow(write, made, put, ChangedAmong(row, kLineColumns[table]).merge(fixed),
                                             blobs);
                    });
                }
                ApplyRawSection(write, kMapElementFolder, base + "-u", mapping);
                // A file that an earlier return brought is changed where it went then, in what the copy changed since.
                Query add(write, kPutElementFile.variant(table));
                Query change(write, kChangeElementFile.variant(table));
                // Each file streamed from the section into the statement that stores it.
                ForEachRawRow(base + "-files-i", [&](const Record& read, const TRawRowBlobs& blobs) {
                    if (NamesRowLeftOnCopy(write, read, "AD_ATTACHMENT_FILES"))
                        return;
                    Record row = Record{read}.merge(fixed);
                    const Value* changed = row.find(QString::fromLatin1(kChangedColumns));
                    const Value known = write.scalar(kKnownFile, row);
                    Query& statement = known.isNull() || !changed || changed->isNull() ? add : change;
                    if (&statement == &change && changed->toString() == QLatin1String(","))
                        return;
                    if (&statement == &change)
                        row.set("FILE_ID", known);
                    statement.set(row);
                    blobs(statement);
                    statement.execute();
                });
            },
        .ImportUpdated =
            [table](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                const Params fixed = Engagement(engagement);
                // Where the server has the line, only the answer or note that the copy changed is written over its own,
                // in the statement, so that a colleague's change of the other stays; else the line as it came. Each
                // note is streamed from the section into the statement.
                Query put(write, kPutElement.variant(table));
                Query change(write, kChangeMadeLine.variant(table));
                const SqlText present = kLinePresent.variant(table);
                ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
                    if (NamesRowLeftOnCopy(read))
                        return;
                    Record row = Record{read}.merge(fixed);
                    // An older copy's file names no changed columns: its line is written whole.
                    if (!row.find(QString::fromLatin1(kChangedColumns)))
                        row.set(QString::fromLatin1(kChangedColumns), {});
                    Query& statement = write.scalar(present, row).toInt64() > 0 ? change : put;
                    statement.set(row);
                    blobs(statement);
                    statement.execute();
                });
                ApplyRawSection(write, kChangeElementFile.variant(table), base + "-files-u", Engagement(engagement));
            },
        // The lines' marks go once everything else of the lines is there, and before the papers' marks, which would
        // keep a completion off the lines of a paper checked first.
        .ImportDeleted =
            [table](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                for (int mark = 0; mark < 4; ++mark) {
                    const QString column = kLineMarks[mark][0].second;
                    Query statement(write, kMergeLineMark.variant(table * 4 + mark));
                    NamingDamageOf(base + kLineMarkFiles[mark], [&] {
                        for (Record row : ReadRawSection(base + kLineMarkFiles[mark]))
                            if (row[column].toInt64() == 1 && !NamesRowLeftOnCopy(write, row, kLineMarkObjects[table]))
                                statement.execute(row.set("AUDIT_ID", engagement.AuditID()));
                    });
                }
            }};
}

/// The kinds with one row of a paper's own.
TRawFileFamily DetailChanges(const char* kind, int table, int put)
{
    return {.Name = QString("WorkingPapers-") + kind,
            .ReturnOrder = rroWorkingPaperKinds + table,
            .ExportOffline =
                [table](IAuditDataMethod& engagement, Transaction& read, const QString& base) {
                    WriteRawSection(read, Created(table), Engagement(engagement), base + "-i");
                    WriteRawSection(read, Changed(table), Engagement(engagement), base + "-u");
                    if (table == kLeadSchedule)
                        WriteRawSection(read, kNewCellTickmarks, Engagement(engagement), base + "-tm-i");
                },
            .ImportNew =
                [table, put](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                    ApplyRawSection(write, kPutDetail.variant(put), base + "-i", Engagement(engagement),
                                    kDetailViews[put]);
                    // A tickmark put offline on a cell of a schedule that was there before comes too.
                    if (table == kLeadSchedule)
                        PutCellTickmarks(write, base + "-tm-i", engagement.AuditID());
                },
            .ImportUpdated =
                [put](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                    ApplyRawSection(write, kPutDetail.variant(put), base + "-u", Engagement(engagement));
                },
            .ImportDeleted = [](IAuditDataMethod&, Transaction&, const QString&) {}};
}

} // namespace

void RegisterWorkingPaperChanges()
{
    RegisterRawFileFamily(ElementChanges("sitChecklist", kChecklist));
    RegisterRawFileFamily(ElementChanges("sitProgram", kProgram));
    RegisterRawFileFamily(DetailChanges("sitDocument", kDocument, kPutDocument));
    RegisterRawFileFamily(DetailChanges("sitSpreadSheet", kSpreadsheet, kPutSpreadsheet));
    RegisterRawFileFamily(DetailChanges("sitHTML", kHtml, kPutHtml));
    RegisterRawFileFamily(DetailChanges("sitQuestionnaire", kQuestionnaire, kPutQuestionnaire));
    RegisterRawFileFamily(DetailChanges("sitLeadSchedule", kLeadSchedule, kPutLeadSchedule));
    // A file item's document is changed on the copy, never made there.
    RegisterRawFileFamily({.Name = "WorkingPapers-sitFile",
                           .ReturnOrder = rroWorkingPaperKinds + int(kFile),
                           .ExportOffline =
                               [](IAuditDataMethod& engagement, Transaction& read, const QString& base) {
                                   WriteRawSection(read, Changed(kFile), Engagement(engagement), base + "-u");
                               },
                           .ImportNew = [](IAuditDataMethod&, Transaction&, const QString&) {},
                           .ImportUpdated =
                               [](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                                   ApplyRawSection(write, kPutFileDocument, base + "-u", Engagement(engagement));
                               },
                           .ImportDeleted = [](IAuditDataMethod&, Transaction&, const QString&) {}});
}

} // namespace quenley
