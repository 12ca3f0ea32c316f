// The working papers' part of an offline return: written on the copy from its stamps and change log, merged on the
// server through the merge views and procedures of engagement/offline_merge.sql, which judge each row as the member's
// own views do.

#include "engagement/offline/exchange/working_paper_changes.h"

#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <map>
#include <set>

namespace quenley {
namespace {

// The suffixes of a paper's free texts, in the order of their files; the variants of kNewTexts, kChangedTexts (the
// copy's tables) and kMergeText (the server's merge views) follow it.
const char* const kTexts[] = {"-conclusion", "-ccomment", "-cquestions", "-moreinfo", "-nextudit", "-notes",
                              "-pq",         "-proc",     "-ref",        "-tq",       "-type"};
// A text's table; a changed row names the columns that the copy changed (CHANGED_COLUMNS).
#define TEXT_TABLE(TABLE, COLUMNS)                                                                                     \
    {                                                                                                                  \
        {"table", TABLE}, {"columns", COLUMNS},                                                                        \
        {                                                                                                              \
            "changed", RAW_CHANGED_COLUMNS(TABLE, "'ITEM_ID', T.ITEM_ID, 'AUDIT_ID', T.AUDIT_ID")                      \
        }                                                                                                              \
    }
const std::vector<Macros> kTextTables{TEXT_TABLE("AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION"),
                                      TEXT_TABLE("AD_DOCUMENT_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT"),
                                      TEXT_TABLE("AD_DOCUMENT_CUSTOMER_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"),
                                      TEXT_TABLE("AD_DOCUMENT_MORE_INFO", "DOCUMENT_MORE_INFO"),
                                      TEXT_TABLE("AD_DOCUMENT_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE"),
                                      TEXT_TABLE("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"),
                                      TEXT_TABLE("AD_DOCUMENT_PREVAUDIT_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"),
                                      TEXT_TABLE("AD_DOCUMENT_PROCEDURES", "DOCUMENT_PROCEDURES"),
                                      TEXT_TABLE("AD_DOCUMENT_REFERENCES", "DOCUMENT_REFERENCES"),
                                      TEXT_TABLE("AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS, QUESTIONS_DISCUSSED"),
                                      TEXT_TABLE("AD_DOCUMENT_TYPE_INFO", "DOCUMENT_TYPE_INFO")};
#undef TEXT_TABLE
// A text's value as a later return writes it over the server's (S): each column where the copy changed it.
#define TEXT_KEPT(COLUMN) RAW_CHANGED_VALUE(COLUMN, ":" COLUMN, "S." COLUMN)
const std::vector<Macros> kTextViews{{{"view", "VIEW_USER_AD_DOC_CONCLUSIONS_S"},
                                      {"columns", "DOCUMENT_CONCLUSION"},
                                      {"values", ":DOCUMENT_CONCLUSION"},
                                      {"kept", TEXT_KEPT("DOCUMENT_CONCLUSION")}},
                                     {{"view", "VIEW_USER_AD_DOC_CONT_COMMENT_S"},
                                      {"columns", "CONTROLLER_COMMENT"},
                                      {"values", ":CONTROLLER_COMMENT"},
                                      {"kept", TEXT_KEPT("CONTROLLER_COMMENT")}},
                                     {{"view", "VIEW_USER_AD_DOC_CUST_QUESTIO_S"},
                                      {"columns", "QUESTIONS, QUESTIONS_DISCUSSED"},
                                      {"values", ":QUESTIONS, :QUESTIONS_DISCUSSED"},
                                      {"kept", TEXT_KEPT("QUESTIONS") ", " TEXT_KEPT("QUESTIONS_DISCUSSED")}},
                                     {{"view", "VIEW_USER_AD_DOC_MORE_INFO_S"},
                                      {"columns", "DOCUMENT_MORE_INFO"},
                                      {"values", ":DOCUMENT_MORE_INFO"},
                                      {"kept", TEXT_KEPT("DOCUMENT_MORE_INFO")}},
                                     {{"view", "VIEW_USER_AD_DOC_NEXTAU_NOTES_S"},
                                      {"columns", "NEXTAUDIT_NOTE"},
                                      {"values", ":NEXTAUDIT_NOTE"},
                                      {"kept", TEXT_KEPT("NEXTAUDIT_NOTE")}},
                                     {{"view", "VIEW_USER_AD_DOC_NOTES_S"},
                                      {"columns", "DOCUMENT_NOTE"},
                                      {"values", ":DOCUMENT_NOTE"},
                                      {"kept", TEXT_KEPT("DOCUMENT_NOTE")}},
                                     {{"view", "VIEW_USER_AD_DOC_PREVAUDIT_QU_S"},
                                      {"columns", "QUESTIONS, QUESTIONS_DISCUSSED"},
                                      {"values", ":QUESTIONS, :QUESTIONS_DISCUSSED"},
                                      {"kept", TEXT_KEPT("QUESTIONS") ", " TEXT_KEPT("QUESTIONS_DISCUSSED")}},
                                     {{"view", "VIEW_USER_AD_DOC_PROCEDURES_S"},
                                      {"columns", "DOCUMENT_PROCEDURES"},
                                      {"values", ":DOCUMENT_PROCEDURES"},
                                      {"kept", TEXT_KEPT("DOCUMENT_PROCEDURES")}},
                                     {{"view", "VIEW_USER_AD_DOC_REFERENCES_S"},
                                      {"columns", "DOCUMENT_REFERENCES"},
                                      {"values", ":DOCUMENT_REFERENCES"},
                                      {"kept", TEXT_KEPT("DOCUMENT_REFERENCES")}},
                                     {{"view", "VIEW_USER_AD_DOC_TEAM_QUES_S"},
                                      {"columns", "QUESTIONS, QUESTIONS_DISCUSSED"},
                                      {"values", ":QUESTIONS, :QUESTIONS_DISCUSSED"},
                                      {"kept", TEXT_KEPT("QUESTIONS") ", " TEXT_KEPT("QUESTIONS_DISCUSSED")}},
                                     {{"view", "VIEW_USER_AD_DOC_TYPE_INFO_S"},
                                      {"columns", "DOCUMENT_TYPE_INFO"},
                                      {"values", ":DOCUMENT_TYPE_INFO"},
                                      {"kept", TEXT_KEPT("DOCUMENT_TYPE_INFO")}}};
#undef TEXT_KEPT

// On the copy, as its owner. A new row that names a paper that the copy made, or a tickmark made on one, says so
// (NAMES_ROW_LEFT_ON_COPY): the paper stays on the copy, as the engagement's copy of the methodology does, and under
// its key the server may have a paper that a colleague added meanwhile. A changed row came with the engagement and
// names the server's paper.
#define PAPER_LEFT_ON_COPY RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY("T.ITEM_ID", "T.AUDIT_ID"))
const Sql kNewFolders{"/* owner */ select distinct FOLDER_ID from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID "
                      "and CREATEDON is not null and FOLDER_ID is not null order by FOLDER_ID"};
// A new row names what the copy changed since it made it, which a later return writes.
const Sql kNewStates{
    "/* owner */ select T.ITEM_ID, T.AUDIT_ID, T.FOLDER_ID, T.COMMENT, T.DOCUMENT_NUMBER, "
    "" PAPER_LEFT_ON_COPY ", " RAW_CHANGED_COLUMNS(
        "AD_AUDIT_STEP_ITEMS",
        "'ITEM_ID', T.ITEM_ID, 'AUDIT_ID', T.AUDIT_ID") " "
                                                        "from AD_AUDIT_STEP_ITEMS T "
                                                        "where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is not null order by T.ITEM_ID"};
// A changed row names the columns that the copy changed (CHANGED_COLUMNS, null where its log cannot tell); one whose
// comment and number the copy left as they were (only a mark changed) does not come back.
const Sql kChangedStates{
    "/* owner */ select T.ITEM_ID, T.AUDIT_ID, T.FOLDER_ID, T.COMMENT, T.DOCUMENT_NUMBER, C.CHANGED_COLUMNS "
    "from AD_AUDIT_STEP_ITEMS T "
    "left join OFFLINE_CHANGED_COLUMNS(:AUDIT_ID, 'AD_AUDIT_STEP_ITEMS') C on C.ITEM_ID = T.ITEM_ID "
    "where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is null and T.MODIFIEDON is not null "
    "and (C.CHANGED_COLUMNS is null or position(',COMMENT,' in C.CHANGED_COLUMNS) > 0 "
    "or position(',DOCUMENT_NUMBER,' in C.CHANGED_COLUMNS) > 0) order by T.ITEM_ID"};
// One file for each mark, the variants in the order of kMarkFiles.
const std::vector<Macros> kMarks{
    {{"mark", "COMPLETED"}}, {{"mark", "CHECKED"}}, {{"mark", "CHECKED_BY_MANAGER"}}, {{"mark", "CHECKED_BY_PARTNER"}}};
const char* const kMarkFiles[] = {"-completed", "-checked", "-checked_m", "-checked_p"};
const Sql kChangedMarks{
    "/* owner */ select M.ITEM_ID, cast(:AUDIT_ID as bigint) as AUDIT_ID, M.%mark%, M.%mark%_ON, "
    "" RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY(
        "M.ITEM_ID",
        ":AUDIT_ID")) " "
                      "from OFFLINE_CHANGED_MARKS(:AUDIT_ID, 'AD_AUDIT_STEP_ITEMS') M where M.%mark%_FOUND = 1 "
                      "order by M.ITEM_ID",
    kMarks};
const Sql kNewTexts{"/* owner */ select T.ITEM_ID, T.AUDIT_ID, &columns, &changed, " PAPER_LEFT_ON_COPY
                    " from &table T "
                    "where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is not null order by T.ITEM_ID",
                    kTextTables};
const Sql kChangedTexts{"/* owner */ select T.ITEM_ID, T.AUDIT_ID, &columns, &changed from &table T "
                        "where T.AUDIT_ID = :AUDIT_ID and T.CREATEDON is null and T.MODIFIEDON is not null "
                        "order by T.ITEM_ID",
                        kTextTables};
#define TICKMARK_COLUMNS                                                                                               \
    "TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY, MODIFIEDBY as MODIFIED_BY, FOLDER_ID"
// A new one names the columns that the copy changed since it made it, which a later return writes.
// clang-format off
const Sql kNewTickmarks{"/* owner */ select " TICKMARK_COLUMNS ", "
                        RAW_LEFT_ON_COPY_IF(RAW_TICKMARK_ON_PAPER_MADE_ON_COPY("T.TICKMARK_ID", "T.AUDIT_ID")) ", "
                        RAW_CHANGED_COLUMNS("AD_TICKMARKS", "'TICKMARK_ID', T.TICKMARK_ID, 'AUDIT_ID', T.AUDIT_ID") " "
                        "from AD_TICKMARKS T where AUDIT_ID = :AUDIT_ID and CREATEDON is not null "
                        "order by TICKMARK_ID"};
// clang-format on
// A changed tickmark names the columns that the copy changed: its symbols, its text or both.
const Sql kChangedTickmarks{"/* owner */ select " TICKMARK_COLUMNS ", " RAW_CHANGED_COLUMNS(
    "AD_TICKMARKS", "'TICKMARK_ID', T.TICKMARK_ID, 'AUDIT_ID', T.AUDIT_ID") " from AD_TICKMARKS T "
                                                                            "where AUDIT_ID = :AUDIT_ID and "
                                                                            "CREATEDON is null and MODIFIEDON is "
                                                                            "not null order by TICKMARK_ID"};
const std::vector<Macros> kTickmarkLinks{{{"table", "AD_TICKMARKS_ITEMS"}},
                                         {{"table", "AD_AUDIT_STEP_ITEMS_TICKMARKS"}}};
const Sql kNewLinks{"/* owner */ select T.TICKMARK_ID, T.AUDIT_ID, T.ITEM_ID, " RAW_LEFT_ON_COPY_IF(
                        RAW_PAPER_MADE_ON_COPY("T.ITEM_ID", "T.AUDIT_ID") " or " RAW_TICKMARK_ON_PAPER_MADE_ON_COPY(
                            "T.TICKMARK_ID", "T.AUDIT_ID")) " from &table T where T.AUDIT_ID = :AUDIT_ID "
                                                            "and T.CREATEDON is not null order by 1, 3",
                    kTickmarkLinks};
const Sql kChangedLinks{"/* owner */ select TICKMARK_ID, AUDIT_ID, ITEM_ID from &table where AUDIT_ID = :AUDIT_ID "
                        "and CREATEDON is null and MODIFIEDON is not null order by TICKMARK_ID, ITEM_ID",
                        kTickmarkLinks};
// Files by their own stamps, in the folders of the engagement's papers and of its tickmarks.
// A changed file names the columns that the copy changed (CHANGED_COLUMNS), and a new one those that it changed since
// it made it, which a later return writes.
const std::vector<Macros> kFileStamps{
    {{"stamps", "F.CREATEDON is not null"},
     {"changed", RAW_CHANGED_COLUMNS("AD_ATTACHMENT_FILES", "'FILE_ID', F.FILE_ID")}},
    {{"stamps", "F.CREATEDON is null and F.MODIFIEDON is not null"},
     {"changed", RAW_CHANGED_COLUMNS("AD_ATTACHMENT_FILES", "'FILE_ID', F.FILE_ID")}}};
const Sql kPaperFiles{"/* owner */ select D.ITEM_ID, D.AUDIT_ID, F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, "
                      "F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED, &changed, "
                      "" RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY(
                          "D.ITEM_ID", "D.AUDIT_ID")) " "
                                                      "from AD_AUDIT_STEP_ITEMS D "
                                                      "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID "
                                                      "where D.AUDIT_ID = :AUDIT_ID and &stamps order by F.FILE_ID",
                      kFileStamps};
const Sql kTickmarkFiles{
    "/* owner */ select T.TICKMARK_ID, T.AUDIT_ID, F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, "
    "F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED, &changed, "
    "" RAW_LEFT_ON_COPY_IF(RAW_TICKMARK_ON_PAPER_MADE_ON_COPY(
        "T.TICKMARK_ID", "T.AUDIT_ID")) " "
                                        "from AD_TICKMARKS T "
                                        "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = T.FOLDER_ID "
                                        "where T.AUDIT_ID = :AUDIT_ID and &stamps order by F.FILE_ID",
    kFileStamps};

// On the server, as the merging member.
const Sql kMergeState{"insert into VIEW_USER_AD_AUDIT_STEP_ITEMS_S (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
                      "values (:ITEM_ID, :AUDIT_ID, :COMMENT, :DOCUMENT_NUMBER)"};
const Sql kMergeFolder{"select FOLDER_ID from OFFLINE_MERGE_PAPER_FOLDER(:ITEM_ID, :AUDIT_ID, :FOLDER_ID)"};
// A state row or a text that the copy made comes back at every return: the first writes it whole, a later one, which
// finds the row that an earlier one brought, only what the copy changed since, over the server's own (S).
// clang-format off
const Sql kStatePresent{"select count(*) from VIEW_USER_AD_AUDIT_STEP_ITEMS_S "
                        "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kChangeMadeState{"insert into VIEW_USER_AD_AUDIT_STEP_ITEMS_S (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
                           "select S.ITEM_ID, S.AUDIT_ID, "
                           RAW_CHANGED_VALUE("COMMENT", ":COMMENT", "S.COMMENT") ", "
                           RAW_CHANGED_VALUE("DOCUMENT_NUMBER", ":DOCUMENT_NUMBER", "S.DOCUMENT_NUMBER") " "
                           "from VIEW_USER_AD_AUDIT_STEP_ITEMS_S S where S.ITEM_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID"};
// clang-format on
const TRowWithoutKey kMadeState{.Object = "AD_AUDIT_STEP_ITEMS",
                                .Key = {"ITEM_ID"},
                                .Present = kStatePresent,
                                .Counted = "AD_AUDIT_STEP_ITEMS",
                                .Change = kChangeMadeState};
const QStringList kStateColumns{"COMMENT", "DOCUMENT_NUMBER"};
const Sql kTextPresent{"select count(*) from &view where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID", kTextViews};
const Sql kChangeMadeText{"insert into &view (ITEM_ID, AUDIT_ID, &columns) select S.ITEM_ID, S.AUDIT_ID, &kept "
                          "from &view S where S.ITEM_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID",
                          kTextViews};
const Sql kMergeText{"insert into &view (ITEM_ID, AUDIT_ID, &columns) values (:ITEM_ID, :AUDIT_ID, &values)",
                     kTextViews};
const Sql kMergeNewTickmark{"select NEW_TICKMARK_ID from OFFLINE_MERGE_NEW_TICKMARK(:TICKMARK_ID, :AUDIT_ID, :ITEM_ID, "
                            ":TICKMARK_SYMBOLS, :TICKMARK_TEXT, :FOLDER_ID, :CHANGED_COLUMNS)"};
const Sql kMergeTickmark{"execute procedure OFFLINE_MERGE_TICKMARK(:TICKMARK_ID, :AUDIT_ID, :TICKMARK_SYMBOLS, "
                         ":TICKMARK_TEXT, :IS_DELETE, :CHANGED_COLUMNS)"};
const Sql kKnownTickmark{"select NEW_ID from GET_GTT_ID_PAIR_DEF(:TICKMARK_ID, 'AD_TICKMARKS', null)"};
const Sql kMergeLink{"execute procedure OFFLINE_MERGE_TICKMARK_LINK(:TICKMARK_ID, :AUDIT_ID, :ITEM_ID, :IS_DELETE)"};
// A link is recorded by the server's key of its tickmark and its paper, as OFFLINE_MERGE_TICKMARK_LINK records it.
const Sql kLinkBroughtBefore{
    "select BROUGHT from OFFLINE_MERGE_BROUGHT_BEFORE(:AUDIT_ID, 'AD_TICKMARKS_ITEMS', :ROW_KEY)"};
// The server's link of that tickmark and paper where a login other than the one merging made it, by its stamp.
const Sql kLinkOfAnother{"select count(*) from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :TICKMARK_ID "
                         "and AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID and MADE_BY_CALLER = 0"};
const Sql kMergeFile{"select NEW_FILE_ID from OFFLINE_MERGE_FILE(:AUDIT_ID, :ITEM_ID, :TICKMARK_ID, :FILE_ID, "
                     ":FILE_NAME, :FILE_DESCRIPTION, :FILE_DATA, :FILE_PINNED, :IS_UPDATE, :CHANGED_COLUMNS)"};
const Sql kMergeMark{"insert into VIEW_USER_AD_AUDIT_ITEM_MARKS_S (ITEM_ID, AUDIT_ID, %mark%, %mark%_ON) "
                     "values (:ITEM_ID, :AUDIT_ID, :%mark%, :%mark%_ON)",
                     kMarks};

QString Tr(const char* text)
{
    return QCoreApplication::translate("TWorkingPaperChanges", text);
}

/// Calls `onRow` with each row of the file, as it is read; nothing when there is no such file. With `leftOnCopy`, a row
/// that the copy marked as naming what it keeps (NAMES_ROW_LEFT_ON_COPY) is left out and counted under it.
template <class OnRow>
void ForEachRow(Transaction& write, const QString& fileName, const QString& leftOnCopy, OnRow onRow)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Tr("%1 cannot be read: %2").arg(fileName, file.errorString()));
    NamingDamageOf(fileName, [&] {
        TableFileReader reader(file);
        while (reader.next()) {
            const Record row = reader.record();
            if (leftOnCopy.isEmpty() || !NamesRowLeftOnCopy(write, row, leftOnCopy))
                onRow(row);
        }
    });
}

/// Runs the statement with its parameters taken from `fixed`, else from the row's column of the same name, else null;
/// a row read with its blobs left in the file hands them over through `blobs`.
void Run(Query& statement, const Record& row, const Record& fixed, const TRawRowBlobs& blobs = {})
{
    for (const QString& name : statement.parameterNames()) {
        const Value* value = fixed.find(name);
        if (!value)
            value = row.find(name);
        statement.set(name, value ? *value : Value());
    }
    if (blobs)
        blobs(statement);
    // A selectable procedure does its work as its rows are fetched.
    statement.execute();
    while (!statement.columns().empty() && statement.next()) {
    }
}

void Apply(Transaction& write, const SqlText& sql, const QString& fileName, const Record& fixed,
           const QString& leftOnCopy)
{
    Query statement(write, sql);
    ForEachRow(write, fileName, leftOnCopy, [&](const Record& row) { Run(statement, row, fixed); });
}

/// ForEachRow for a section with blobs, a paper's texts or attached files: each row's blobs stay in the file until
/// `onRow` hands them to the statement that writes it, which reads them from there a piece at a time.
template <class OnRow>
void ForEachStreamedRow(Transaction& write, const QString& fileName, const QString& leftOnCopy, OnRow onRow)
{
    ForEachRawRow(fileName, [&](const Record& row, const TRawRowBlobs& blobs) {
        if (leftOnCopy.isEmpty() || !NamesRowLeftOnCopy(write, row, leftOnCopy))
            onRow(row, blobs);
    });
}

/// Runs the statement for each row of an attached files' section, each file streamed from the section into it. With
/// `leftOnCopy`, as ForEachRow takes it; `skip` leaves out a row that it names.
void ApplyFiles(Transaction& write, const SqlText& sql, const QString& fileName, const Record& fixed,
                const QString& leftOnCopy, const std::function<bool(const Record&)>& skip = {})
{
    Query statement(write, sql);
    ForEachStreamedRow(write, fileName, leftOnCopy, [&](const Record& row, const TRawRowBlobs& blobs) {
        if (!skip || !skip(row))
            Run(statement, row, fixed, blobs);
    });
}

/// A changed row that came with the engagement, a paper's state or text: where the server has it, `change` writes the
/// columns that the row names as changed (all where it names none) over the server's own, in the statement, so that a
/// colleague's change of the others stays; else `merge` writes it whole, as it came.
void MergeChangedRow(Transaction& write, const SqlText& present, Query& change, Query& merge, const Record& row,
                     const Record& audit, const TRawRowBlobs& blobs)
{
    const bool there = write.scalar(present, Record{row}.merge(audit)).toInt64() > 0;
    Run(there ? change : merge, row, audit, blobs);
}

} // namespace

void ExportOfflineWorkingPaperDataToRawFile(Transaction& read, qint64 auditID, const QString& base)
{
    const Params audit{{"AUDIT_ID", auditID}};
    WriteRawSection(read, kNewFolders, audit, base + "-folders-i");
    WriteRawSection(read, kNewStates, audit, base + "-i");
    WriteRawSection(read, kChangedStates, audit, base + "-u");
    for (int mark = 0; mark < 4; ++mark)
        WriteRawSection(read, kChangedMarks.variant(mark), audit, base + kMarkFiles[mark]);
    for (int text = 0; text < static_cast<int>(std::size(kTexts)); ++text) {
        WriteRawSection(read, kNewTexts.variant(text), audit, base + kTexts[text] + "-i");
        WriteRawSection(read, kChangedTexts.variant(text), audit, base + kTexts[text] + "-u");
    }
    WriteRawSection(read, kNewTickmarks, audit, base + "-tm-i");
    WriteRawSection(read, kChangedTickmarks, audit, base + "-tm-u");
    WriteDeletedKeysSection(read, "AD_TICKMARKS", {"TICKMARK_ID", "AUDIT_ID"}, auditID, base + "-tm-d");
    WriteRawSection(read, kNewLinks.variant(0), audit, base + "-tm-wp-i");
    WriteRawSection(read, kChangedLinks.variant(0), audit, base + "-tm-wp-u");
    WriteDeletedKeysSection(read, "AD_TICKMARKS_ITEMS", {"TICKMARK_ID", "AUDIT_ID", "ITEM_ID"}, auditID,
                            base + "-tm-wp-d");
    WriteRawSection(read, kNewLinks.variant(1), audit, base + "-sitm-i");
    WriteRawSection(read, kChangedLinks.variant(1), audit, base + "-sitm-u");
    WriteRawSection(read, kPaperFiles.variant(0), audit, base + "-files-i");
    WriteRawSection(read, kPaperFiles.variant(1), audit, base + "-files-u");
    WriteDeletedKeysSection(read, "AD_ATTACHMENT_FILES", {"FILE_ID"}, auditID, base + "-files-d");
    WriteRawSection(read, kTickmarkFiles.variant(0), audit, base + "-tm-files-i");
    WriteRawSection(read, kTickmarkFiles.variant(1), audit, base + "-tm-files-u");
}

void ImportOfflineWorkingPaperDataFromRawFileNew(Transaction& write, qint64 auditID, const QString& base)
{
    const Record audit{{"AUDIT_ID", auditID}};
    {
        // A paper that the copy gave a state row, and so a folder: the server's folder of the paper, made when it
        // has none, is paired with the copy's. A row without a folder has nothing to pair.
        Query state(write, kMergeState);
        Query folder(write, kMergeFolder);
        ForEachStreamedRow(
            write, base + "-i", "AD_AUDIT_STEP_ITEMS", [&](const Record& row, const TRawRowBlobs& blobs) {
                ApplyReturnedRow(write, kMadeState, state, ChangedAmong(row, kStateColumns).merge(audit), blobs);
                if (!row["FOLDER_ID"].isNull())
                    Run(folder, row, audit);
            });
    }
    for (int text = 0; text < static_cast<int>(std::size(kTexts)); ++text) {
        const char* table = kTextTables[text][0].second;
        const SqlText present = kTextPresent.variant(text), change = kChangeMadeText.variant(text);
        const TRowWithoutKey made{
            .Object = table, .Key = {"ITEM_ID"}, .Present = present, .Counted = table, .Change = change};
        Query merge(write, kMergeText.variant(text));
        ForEachStreamedRow(write, base + kTexts[text] + "-i", table, [&](const Record& row, const TRawRowBlobs& blobs) {
            ApplyReturnedRow(write, made, merge, Record{row}.merge(audit), blobs);
        });
    }

    // A tickmark is made again on the paper it was made on, under the server's key, which its links and files follow.
    // One that the server did not make, nor an earlier return bring, stays on the copy: its key is the copy's and may
    // be a colleague's tickmark on the server, so its links and files are left out too.
    std::map<qint64, Value> paperOf;
    ForEachRow(write, base + "-sitm-i", {},
               [&](const Record& row) { paperOf.try_emplace(row["TICKMARK_ID"].toInt64(), row["ITEM_ID"]); });
    std::set<qint64> leftOut;
    {
        Query tickmark(write, kMergeNewTickmark);
        ForEachRow(write, base + "-tm-i", {}, [&](const Record& row) {
            const auto paper = paperOf.find(row["TICKMARK_ID"].toInt64());
            if (!NamesRowLeftOnCopy(write, row, "AD_TICKMARKS"))
                Run(tickmark, row, Record{audit}.set("ITEM_ID", paper == paperOf.end() ? Value() : paper->second));
            if (write.scalar(kKnownTickmark, row).isNull())
                leftOut.insert(row["TICKMARK_ID"].toInt64());
        });
    }
    const auto ofTickmarkLeftOut = [&](const Record& row, const QString& counted) {
        if (!leftOut.contains(row["TICKMARK_ID"].toInt64()))
            return false;
        CountNotApplied(write, counted);
        return true;
    };
    {
        Query link(write, kMergeLink);
        const Record adding = Record{audit}.set("IS_DELETE", 0);
        ForEachRow(write, base + "-tm-wp-i", "AD_TICKMARKS_ITEMS", [&](const Record& row) {
            if (!ofTickmarkLeftOut(row, "AD_TICKMARKS_ITEMS"))
                Run(link, row, adding);
        });
    }
    ApplyFiles(write, kMergeFile, base + "-files-i", Record{audit}.set("TICKMARK_ID", {}).set("IS_UPDATE", 0),
               "AD_ATTACHMENT_FILES");
    ApplyFiles(write, kMergeFile, base + "-tm-files-i", Record{audit}.set("ITEM_ID", {}).set("IS_UPDATE", 0),
               "AD_ATTACHMENT_FILES", [&](const Record& row) { return ofTickmarkLeftOut(row, "AD_ATTACHMENT_FILES"); });
}

void ImportOfflineWorkingPaperDataFromRawFileUpdated(Transaction& write, qint64 auditID, const QString& base)
{
    const Record audit{{"AUDIT_ID", auditID}};
    {
        Query state(write, kMergeState);
        Query change(write, kChangeMadeState);
        ForEachStreamedRow(write, base + "-u", {}, [&](const Record& row, const TRawRowBlobs& blobs) {
            MergeChangedRow(write, kStatePresent, change, state, row, audit, blobs);
        });
    }
    for (int text = 0; text < static_cast<int>(std::size(kTexts)); ++text) {
        Query merge(write, kMergeText.variant(text));
        Query change(write, kChangeMadeText.variant(text));
        ForEachStreamedRow(write, base + kTexts[text] + "-u", {}, [&](const Record& row, const TRawRowBlobs& blobs) {
            MergeChangedRow(write, kTextPresent.variant(text), change, merge, row, audit, blobs);
        });
    }
    Apply(write, kMergeTickmark, base + "-tm-u", Record{audit}.set("IS_DELETE", 0), {});
    ApplyFiles(write, kMergeFile, base + "-files-u", Record{audit}.set("TICKMARK_ID", {}).set("IS_UPDATE", 1), {});
    ApplyFiles(write, kMergeFile, base + "-tm-files-u", Record{audit}.set("ITEM_ID", {}).set("IS_UPDATE", 1), {});
}

void ImportOfflineWorkingPaperDataFromRawFileDeleted(Transaction& write, qint64 auditID, const QString& base)
{
    const Record audit{{"AUDIT_ID", auditID}};
    {
        // A tickmark that the copy made is deleted where an earlier return brought it; the copy's key of one that no
        // return brought may be another tickmark's on the server.
        Query tickmark(write, kMergeTickmark);
        const Record deleting = Record{audit}.set("IS_DELETE", 1);
        ForEachRow(write, base + "-tm-d", {}, [&](const Record& row) {
            const Value* made = row.find(u"MADE_OFFLINE");
            if (made && made->toInt() == 1 && write.scalar(kKnownTickmark, row).isNull())
                return;
            Run(tickmark, row, deleting);
        });
    }
    {
        // A link that the copy made goes only where an earlier return brought it: made and deleted between two
        // returns, it never reached the server, whose link of the same tickmark and paper is a colleague's. Nor does
        // it go where that return found the link there already, made by a colleague: the copy undoes only what it made.
        Query link(write, kMergeLink);
        const Record deleting = Record{audit}.set("IS_DELETE", 1);
        ForEachRow(write, base + "-tm-wp-d", {}, [&](const Record& row) {
            const Value* made = row.find(u"MADE_OFFLINE");
            if (made && made->toInt() == 1) {
                const qint64 tickmark = PairedID(write, row["TICKMARK_ID"].toInt64(), "AD_TICKMARKS");
                const QString name = QString::number(tickmark) + '|' + row["ITEM_ID"].toString();
                if (write.scalar(kLinkBroughtBefore, {{"AUDIT_ID", auditID}, {"ROW_KEY", name}}).toInt() != 1)
                    return;
                const Params server{{"TICKMARK_ID", tickmark}, {"AUDIT_ID", auditID}, {"ITEM_ID", row["ITEM_ID"]}};
                if (write.scalar(kLinkOfAnother, server).toInt64() > 0) {
                    CountNotApplied(write, "AD_TICKMARKS_ITEMS");
                    return;
                }
            }
            Run(link, row, deleting);
        });
    }
}

void ImportOfflineWorkingPaperDataFromRawFileState(Transaction& write, qint64 auditID, const QString& base)
{
    const Record audit{{"AUDIT_ID", auditID}};
    for (int mark = 0; mark < 4; ++mark) {
        const QString column = kMarks[mark][0].second;
        Query statement(write, kMergeMark.variant(mark));
        ForEachRow(write, base + kMarkFiles[mark], {}, [&](const Record& row) {
            if (row[column].toInt64() == 1 && !NamesRowLeftOnCopy(write, row, "AD_AUDIT_STEP_ITEMS_MARKS"))
                Run(statement, row, audit);
        });
    }
}

} // namespace quenley
