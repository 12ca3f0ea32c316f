#include "rights_sweep_fixture.h"

#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// What is written in the papers of Calder Mills beside their sign-off: the engagement letter A2 (completed by the
/// administrator) has its signed document, a conclusion, the fixture's note, file and tickmark; A1 (completed by NAIR,
/// checked by OKAFOR and HARLOW) and B21 (completed by OKAFOR) have a conclusion each; B11 (completed by NAIR) has a
/// folder; the ageing workbook B22 and the questionnaire A11 are open and answered, and B22 has a reviewer's comment
/// and issues brought over from the previous engagement.
class ContentRightsOnServer : public RightsSweepOnServer
{
protected:
    ContentRightsOnServer()
    {
        a1 = paper(engagement, "A1").toInt64();
        b11 = paper(engagement, "B11").toInt64();
        b21 = paper(engagement, "B21").toInt64();
        b22 = paper(engagement, "B22").toInt64();
        a11 = paper(engagement, "A11").toInt64();
        db.execute("update or insert into AS_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) "
                   "values (:I, :A, 'blank letter') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", letter}, {"A", engagement}});
        db.execute("insert into AD_IT_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) values (:I, :A, 'signed')",
                   {{"I", letter}, {"A", engagement}});
        for (qint64 item : {letter, a1, b21})
            writeBeforeReview(engagement, item, [&] {
                db.execute("insert into AD_DOCUMENT_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) "
                           "values (:I, :A, 'Agreed')",
                           {{"I", item}, {"A", engagement}});
            });
        db.execute("update or insert into AS_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID) values (:I, :A) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"I", b22}, {"A", engagement}});
        db.execute("update or insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA) "
                   "values (:I, :A, 'ageing') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", b22}, {"A", engagement}});
        db.execute("update or insert into AS_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID) values (:I, :A) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"I", a11}, {"A", engagement}});
        db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS) "
                   "values (:I, :A, 'Yes') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", a11}, {"A", engagement}});
        db.execute("insert into AD_DOCUMENT_CONTROLLER_COMMENTS (ITEM_ID, AUDIT_ID, CONTROLLER_COMMENT) "
                   "values (:I, :A, 'Tie to the ledger')",
                   on(b22));
        db.execute("insert into AD_DOCUMENT_PREVAUDIT_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS) "
                   "values (:I, :A, 'Old debts')",
                   on(b22));
        letterFolder = folderOf(letter);
        b11Folder = db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)", {{"I", b11}, {"A", engagement}})
                        .toInt64();
        letterFile =
            db.scalar("select first 1 FILE_ID from AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", letterFolder}})
                .toInt64();
        // The manager left the workbook open in the outside program four hours ago.
        db.execute("insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCK_UPDATED, LOCKED_BY, IS_CLIENT_EMPLOYEE) "
                   "values (:K, dateadd(-4 hour to current_timestamp), :E, 0)",
                   {{"K", documentKey(b22)}, {"E", employeeOf("OKAFOR")}});
        tickmark =
            db.scalar("select TICKMARK_ID from AD_AUDIT_STEP_ITEMS_TICKMARKS where ITEM_ID = :I and AUDIT_ID = :A",
                      {{"I", letter}, {"A", engagement}})
                .toInt64();
    }

    qint64 folderOf(qint64 item)
    {
        return db
            .scalar("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                    {{"I", item}, {"A", engagement}})
            .toInt64();
    }

    /// Everything that is written in the engagement's papers, read as the administrator.
    QStringList content()
    {
        const Params audit{{"A", engagement}};
        QStringList all;
        for (
            const char* sql : {
                "select ITEM_ID, DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A order by 1",
                "select ITEM_ID, SPREADSHEET_DATA from AD_IT_SPREADSHEET_DETAILS where AUDIT_ID = :A order by 1",
                "select ITEM_ID, QUESTIONNAIRE_ANSWERS from AD_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A",
                "select ITEM_ID, DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where AUDIT_ID = :A order by 1",
                "select ITEM_ID, DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A order by 1",
                "select ITEM_ID, CONTROLLER_COMMENT from AD_DOCUMENT_CONTROLLER_COMMENTS where AUDIT_ID = :A",
                "select ITEM_ID, QUESTIONS, QUESTIONS_DISCUSSED from AD_DOCUMENT_PREVAUDIT_QUESTIONS where AUDIT_ID = :A",
                "select F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, F.FILE_DATA from AD_ATTACHMENT_FILES F "
                "join VIEW_AD_FOLDER_OWNERS O on O.FOLDER_ID = F.FOLDER_ID where O.AUDIT_ID = :A order by 1",
                "select TICKMARK_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT from AD_TICKMARKS where AUDIT_ID = :A order by 1",
                "select TICKMARK_ID, ITEM_ID from AD_AUDIT_STEP_ITEMS_TICKMARKS where AUDIT_ID = :A order by 1",
                "select TICKMARK_ID, ITEM_ID from AD_TICKMARKS_ITEMS where AUDIT_ID = :A order by 1",
            })
            all << db.rows(sql, audit);
        return all;
    }

    Params on(qint64 item) const { return {{"I", item}, {"A", engagement}}; }
    /// The lock keys of a paper's document and of an attached file, as every client builds them.
    QString documentKey(qint64 item) const
    {
        return "AD_FILE-%d" + QString::number(item) + "-" + QString::number(engagement);
    }
    static Params lockOf(const QString& key) { return {{"K", key}}; }

    qint64 a1 = -1, b11 = -1, b21 = -1, b22 = -1, a11 = -1;
    qint64 letterFolder = -1, b11Folder = -1, tickmark = -1, letterFile = -1;
};

const char* const kOverwriteDocument =
    "update VIEW_USER_DOCUMENT_DETAILS set DOCUMENT_DATA = 'forged' where ITEM_ID = :I and AUDIT_ID = :A";
const char* const kWriteConclusion =
    "update or insert into VIEW_DOC_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) "
    "values (:I, :A, 'Rewritten') matching (ITEM_ID, AUDIT_ID)";
const char* const kWriteReviewerComment =
    "update or insert into VIEW_DOC_CONTROLLER_COMMENTS (ITEM_ID, AUDIT_ID, CONTROLLER_COMMENT) "
    "values (:I, :A, 'Rewritten') matching (ITEM_ID, AUDIT_ID)";
const char* const kWritePreviousIssues =
    "update or insert into VIEW_DOC_PREVAUDIT_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS) "
    "values (:I, :A, 'Rewritten') matching (ITEM_ID, AUDIT_ID)";
const char* const kLock = "execute procedure CORE_LOCK_OBJECT(:K)";
const char* const kWriteNote = "update or insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) "
                               "values (:I, :A, 'Rewritten') matching (ITEM_ID, AUDIT_ID)";

/// A member with full access who did not sign, a manager below a controller, a controller on a checked paper, a
/// reader and a denied member, each trying what their level or the papers' sign-off forbids: every attempt is refused
/// and nothing that is written changes.
TEST_F(ContentRightsOnServer, WritesThatTheSignOffForbidsAreRefusedAndChangeNothing)
{
    const QStringList before = content();
    const Params letterFolderParams{{"F", letterFolder}};
    const Params letterTickmark{{"T", tickmark}, {"A", engagement}, {"I", letter}, {"O", b22}};
    const struct
    {
        const char* login;
        const char* what;
        QString sql;
        Params params;
        const char* refusal;
    } attacks[] = {
        // The engagement letter, completed by another.
        {"NAIR", "overwrites the completed letter", kOverwriteDocument, on(letter), "ERRNOPERMISSIONS"},
        {"NAIR", "rewrites its conclusion", kWriteConclusion, on(letter), "ERRNOPERMISSIONS"},
        {"NAIR", "rewrites its note", kWriteNote, on(letter), "ERRNOPERMISSIONS"},
        {"NAIR", "deletes its note", "delete from VIEW_DOC_NOTES where ITEM_ID = :I and AUDIT_ID = :A", on(letter),
         "ERRNOPERMISSIONS"},
        {"NAIR", "deletes the signed letter's file", "delete from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F",
         letterFolderParams, "ERRNOPERMISSIONS"},
        {"NAIR", "plants another file",
         "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'letter.txt', 'forged')",
         letterFolderParams, "ERRNOPERMISSIONS"},
        {"NAIR", "replaces the file's content",
         "update VIEW_AD_ATTACHMENT_FILES set FILE_DATA = 'forged' where FOLDER_ID = :F", letterFolderParams,
         "ERRNOPERMISSIONS"},
        {"NAIR", "rewrites its tickmark", "execute procedure UPDATE_AD_TICKMARKS(:T, :A, 'v', 'forged')",
         letterTickmark, "ERRNOPERMISSIONS"},
        {"NAIR", "rewrites its tickmark through the view",
         "update VIEW_USER_AD_TICKMARKS_S set TICKMARK_TEXT = 'forged' where TICKMARK_ID = :T and AUDIT_ID = :A",
         letterTickmark, "ERRNOPERMISSIONS"},
        {"NAIR", "deletes its tickmark", "execute procedure DELETE_AD_TICKMARKS(:T, :A)", letterTickmark,
         "ERRNOPERMISSIONS"},
        {"NAIR", "links its tickmark to another paper",
         "insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :O)",
         letterTickmark, "ERRNOPERMISSIONS"},
        {"NAIR", "puts a new tickmark on it",
         "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'forged')", on(letter),
         "ERRNOPERMISSIONS"},
        // A1 is checked: nobody changes it, neither its completer, nor the manager who checked it, nor a controller.
        {"NAIR", "rewrites the checked checklist's conclusion", kWriteConclusion, on(a1), "ERRNOPERMISSIONS"},
        {"OKAFOR", "rewrites the checked checklist's conclusion", kWriteConclusion, on(a1), "ERRNOPERMISSIONS"},
        {"HARLOW", "rewrites the checked checklist's conclusion", kWriteConclusion, on(a1), "ERRNOPERMISSIONS"},
        // B21 is the manager's completed paper.
        {"NAIR", "rewrites the manager's conclusion", kWriteConclusion, on(b21), "ERRNOPERMISSIONS"},
        // On an open paper the reviewer's comment is a controller's, the issues brought over the team leader's.
        {"NAIR", "writes the reviewer's comment", kWriteReviewerComment, on(b22), "ERRNOPERMISSIONS"},
        {"OKAFOR", "deletes the reviewer's comment",
         "delete from VIEW_DOC_CONTROLLER_COMMENTS where ITEM_ID = :I and AUDIT_ID = :A", on(b22), "ERRNOPERMISSIONS"},
        {"NAIR", "rewrites the issues brought over", kWritePreviousIssues, on(b22), "ERRNOPERMISSIONS"},
        {"HARLOW", "rewrites the issues brought over", kWritePreviousIssues, on(b22), "ERRNOPERMISSIONS"},
        {"OKAFOR", "deletes the issues brought over",
         "delete from VIEW_DOC_PREVAUDIT_QUESTIONS where ITEM_ID = :I and AUDIT_ID = :A", on(b22), "ERRNOPERMISSIONS"},
        // A reader of open papers.
        {"READER", "writes a note", kWriteNote, on(b22), "ERRNOPERMISSIONS"},
        {"READER", "overwrites the workbook",
         "update VIEW_USER_SPREADSHEET_DETAILS set SPREADSHEET_DATA = 'forged' where ITEM_ID = :I and AUDIT_ID = :A",
         on(b22), "ERRNOPERMISSIONS"},
        {"READER", "overwrites the answers",
         "update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS) "
         "values (:I, :A, 'No') matching (ITEM_ID, AUDIT_ID)",
         on(a11), "ERRNOPERMISSIONS"},
        {"READER",
         "files a paper in B11",
         "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) values (:F, 'x')",
         {{"F", b11Folder}},
         "ERRNOPERMISSIONS"},
        // A denied member writes into papers as their key tells him.
        {"DENIED", "writes the answers",
         "update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS) "
         "values (:I, :A, 'No') matching (ITEM_ID, AUDIT_ID)",
         on(a11), "ERRNOPERMISSIONS"},
        {"DENIED", "writes the document",
         "update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) values (:I, :A, 'x') "
         "matching (ITEM_ID, AUDIT_ID)",
         on(b22), "ERRNOPERMISSIONS"},
        {"DENIED", "puts a tickmark on an open paper",
         "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'x')", on(b22), "ERRNOPERMISSIONS"},
        // A lock is taken to change what it guards: none for a paper or a file that the member may not change, nor the
        // takeover of a lock left behind.
        {"NAIR", "locks the completed letter", kLock, lockOf(documentKey(letter)), "ERRNOPERMISSIONS"},
        {"NAIR", "locks its file", kLock, lockOf("AD_ATTACHMENT_FILES-" + QString::number(letterFile)),
         "ERRNOPERMISSIONS"},
        {"READER", "takes over the workbook's lock", "execute procedure CORE_UPDATE_LOCK_OBJECT(:K)",
         lockOf(documentKey(b22)), "ERRNOPERMISSIONS"},
        {"DENIED", "locks the workbook's lead schedule", kLock,
         lockOf("AD_LEADSCHEDULE-%d" + QString::number(b22) + "-" + QString::number(engagement)), "ERRNOPERMISSIONS"},
        {"OUTSIDER", "locks a paper of an engagement he is not on", kLock, lockOf(documentKey(a11)),
         "ERRNOTATEAMMEMBER"},
        // A paper's files are not reached through the folder of another paper.
        {"NAIR",
         "moves the letter's file into her own folder",
         "update VIEW_AD_ATTACHMENT_FILES set FOLDER_ID = :B where FOLDER_ID = :F",
         {{"F", letterFolder}, {"B", b11Folder}},
         ""},
    };
    for (const auto& attack : attacks) {
        SCOPED_TRACE(std::string(attack.login) + " " + attack.what);
        const std::string outcome = runAs(attack.login, attack.sql, attack.params);
        EXPECT_NE(outcome, "no error");
        EXPECT_THAT(outcome, HasSubstr(attack.refusal));
    }
    EXPECT_EQ(content(), before);
}

/// The completer changes his own completed document and its files, a controller a document completed by another until
/// it is checked, the manager his own completed paper; a member with full access works in an open workbook and
/// questionnaire. Who stored a file is the caller, whatever the row says.
TEST_F(ContentRightsOnServer, TheCompleterAndAControllerChangeASignedPaperAndEveryoneWithFullAccessAnOpenOne)
{
    const Value okafor = employeeOf("OKAFOR");
    const Value nair = employeeOf("NAIR");
    signPaper(engagement, "A2", "COMPLETED", nair.toInt64(), QDateTime(QDate(2026, 1, 19), QTime(11, 0)));
    const struct
    {
        const char* login;
        const char* what;
        QString sql;
        Params params;
    } writes[] = {
        {"NAIR", "overwrites the letter that she completed", kOverwriteDocument, on(letter)},
        {"NAIR", "rewrites its note", kWriteNote, on(letter)},
        {"NAIR",
         "adds a file to it, in the manager's name",
         "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA, LAST_UPDATED_BY, IS_CLIENT_EMPLOYEE) "
         "values (:F, 'minutes.txt', 'Met the board', :E, 1)",
         {{"F", letterFolder}, {"E", okafor}}},
        {"NAIR", "rewrites her own paper's conclusion", kWriteConclusion, on(b11)},
        {"NAIR",
         "files into her own paper",
         "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'till.txt', 'Counted')",
         {{"F", b11Folder}}},
        {"NAIR", "writes the open workbook",
         "update VIEW_USER_SPREADSHEET_DETAILS set SPREADSHEET_DATA = 'aged' where ITEM_ID = :I and AUDIT_ID = :A",
         on(b22)},
        {"NAIR", "answers the open questionnaire",
         "update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS) "
         "values (:I, :A, 'No') matching (ITEM_ID, AUDIT_ID)",
         on(a11)},
        {"NAIR", "puts a tickmark on the letter",
         "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, 'v', 'Agreed to the minutes')",
         on(letter)},
        {"OKAFOR", "rewrites his own paper's conclusion", kWriteConclusion, on(b21)},
        {"HARLOW", "writes the reviewer's comment", kWriteReviewerComment, on(b22)},
        {"NAIR", "locks the letter that she completed", kLock, lockOf(documentKey(letter))},
        {"NAIR", "locks its file", kLock, lockOf("AD_ATTACHMENT_FILES-" + QString::number(letterFile))},
        {"NAIR", "takes over the workbook's lock", "execute procedure CORE_UPDATE_LOCK_OBJECT(:K)",
         lockOf(documentKey(b22))},
        {"READER", "locks what is no paper's", kLock, lockOf("REPORT-7")},
        {"NAIR", "marks the issues brought over discussed",
         "update VIEW_DOC_PREVAUDIT_QUESTIONS set QUESTIONS_DISCUSSED = 1 where ITEM_ID = :I and AUDIT_ID = :A",
         on(b22)},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(std::string(write.login) + " " + write.what);
        EXPECT_EQ(runAs(write.login, write.sql, write.params), "no error");
    }
    EXPECT_EQ(
        db.rows("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where ITEM_ID = :I and AUDIT_ID = :A", on(letter)),
        QStringList{"forged"});
    EXPECT_EQ(db.rows("select ITEM_ID, DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where AUDIT_ID = :A "
                      "and DOCUMENT_CONCLUSION = 'Rewritten' order by 1",
                      {{"A", engagement}}),
              (QStringList{QString("%1|Rewritten").arg(b11), QString("%1|Rewritten").arg(b21)}));
    EXPECT_EQ(db.rows("select FILE_NAME, LAST_UPDATED_BY, IS_CLIENT_EMPLOYEE from AD_ATTACHMENT_FILES "
                      "where FILE_NAME in ('minutes.txt', 'till.txt') order by 1",
                      {}),
              (QStringList{"minutes.txt|" + nair.toString() + "|0", "till.txt|" + nair.toString() + "|0"}));
    EXPECT_EQ(db.rows("select CREATED_BY from AD_TICKMARKS where TICKMARK_TEXT = 'Agreed to the minutes'", {}),
              QStringList{nair.toString()});
    EXPECT_EQ(db.rows("select CONTROLLER_COMMENT from AD_DOCUMENT_CONTROLLER_COMMENTS where ITEM_ID = :I "
                      "and AUDIT_ID = :A",
                      on(b22)),
              QStringList{"Rewritten"});

    // The issues brought over are the team leader's to write, whatever his level.
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               {{"E", okafor}, {"A", engagement}});
    EXPECT_EQ(runAs("OKAFOR", kWritePreviousIssues, on(b22)), "no error");
    EXPECT_EQ(db.rows("select QUESTIONS, QUESTIONS_DISCUSSED from AD_DOCUMENT_PREVAUDIT_QUESTIONS where ITEM_ID = :I "
                      "and AUDIT_ID = :A",
                      on(b22)),
              QStringList{"Rewritten|1"});

    // The controller overwrites a document that another member completed, but not once it bears a review mark; once the
    // engagement is completed nobody does.
    signPaper(engagement, "A2", "COMPLETED", administrator, QDateTime(QDate(2026, 1, 19), QTime(11, 0)));
    EXPECT_EQ(runAs("HARLOW", kOverwriteDocument, on(letter)), "no error");
    signPaper(engagement, "A2", "CHECKED_BY_MANAGER", okafor.toInt64(), QDateTime(QDate(2026, 1, 20), QTime(9, 0)));
    EXPECT_THAT(runAs("HARLOW", kOverwriteDocument, on(letter)), HasSubstr("ERRNOPERMISSIONS"));
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("HARLOW", kOverwriteDocument, on(letter)), HasSubstr("ERRAUDITISCOMPLETED"));
}

/// A document that the methodology makes read-only is stored by nobody, not even a controller, but as it stands: a
/// paper saved after its document was viewed writes back what it read.
TEST_F(ContentRightsOnServer, NobodyChangesADocumentThatTheMethodologyMakesReadOnly)
{
    db.execute("update AS_IT_SPREADSHEET_DETAILS set SPREADSHEET_READONLY = 1 where ITEM_ID = :I and AUDIT_ID = :A",
               on(b22));
    db.execute("update AS_IT_DOCUMENT_DETAILS set DOCUMENT_READONLY = 1 where ITEM_ID = :I and AUDIT_ID = :A",
               on(letter));
    const QString workbook = "update VIEW_USER_SPREADSHEET_DETAILS set SPREADSHEET_DATA = %1 "
                             "where ITEM_ID = :I and AUDIT_ID = :A";
    const QString document = "update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) "
                             "values (:I, :A, %1) matching (ITEM_ID, AUDIT_ID)";
    EXPECT_THAT(runAs("NAIR", workbook.arg("'forged'"), on(b22)), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("HARLOW", workbook.arg("'forged'"), on(b22)), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("HARLOW", document.arg("'forged'"), on(letter)), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(runAs("NAIR", workbook.arg("SPREADSHEET_DATA"), on(b22)), "no error");
    EXPECT_EQ(runAs("HARLOW", document.arg("'signed'"), on(letter)), "no error");
    EXPECT_EQ(
        db.rows("select SPREADSHEET_DATA from AD_IT_SPREADSHEET_DETAILS where ITEM_ID = :I and AUDIT_ID = :A", on(b22)),
        QStringList{"ageing"});
    EXPECT_EQ(
        db.rows("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where ITEM_ID = :I and AUDIT_ID = :A", on(letter)),
        QStringList{"signed"});
}

/// What is written in a paper shows to the members who may read it, whatever its sign-off, and to nobody else.
TEST_F(ContentRightsOnServer, AReaderReadsWhatIsWrittenInThePapersAndADeniedMemberNothing)
{
    const struct
    {
        const char* content;
        QString sql;
        Params params;
    } reads[] = {
        {"the letter", "select DOCUMENT_DATA from VIEW_USER_DOCUMENT_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
         on(letter)},
        {"its conclusion", "select DOCUMENT_CONCLUSION from VIEW_DOC_CONCLUSIONS where ITEM_ID = :I and AUDIT_ID = :A",
         on(letter)},
        {"its note", "select DOCUMENT_NOTE from VIEW_DOC_NOTES where ITEM_ID = :I and AUDIT_ID = :A", on(letter)},
        {"its files", "select FILE_DATA from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", letterFolder}}},
        {"its tickmark",
         "select TICKMARK_TEXT from VIEW_USER_AUDIT_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
         {{"T", tickmark}, {"A", engagement}}},
        {"its tickmark on the paper",
         "select TICKMARK_TEXT from VIEW_USER_AUDIT_STEP_ITEM_TM where ITEM_ID = :I and AUDIT_ID = :A", on(letter)},
        {"its tickmark to write",
         "select TICKMARK_TEXT from VIEW_USER_AD_TICKMARKS_S where TICKMARK_ID = :T and AUDIT_ID = :A",
         {{"T", tickmark}, {"A", engagement}}},
        {"the tickmark's files",
         "select FILE_NAME from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F",
         {{"F", db.scalar("select FOLDER_ID from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
                          {{"T", tickmark}, {"A", engagement}})}}},
        {"the workbook",
         "select SPREADSHEET_DATA from VIEW_USER_SPREADSHEET_DETAILS where ITEM_ID = :I and AUDIT_ID = :A", on(b22)},
        {"the answers",
         "select QUESTIONNAIRE_ANSWERS from VIEW_USER_AD_IT_QUESTNAIRE_DET where ITEM_ID = :I and "
         "AUDIT_ID = :A",
         on(a11)},
        {"the checked checklist's conclusion",
         "select DOCUMENT_CONCLUSION from VIEW_DOC_CONCLUSIONS where ITEM_ID = :I and AUDIT_ID = :A", on(a1)},
    };
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
               {{"T", tickmark}, {"A", engagement}, {"I", b22}});
    for (const auto& read : reads) {
        SCOPED_TRACE(read.content);
        EXPECT_THAT(rowsAs("READER", read.sql, read.params), testing::SizeIs(1));
        EXPECT_THAT(rowsAs("DENIED", read.sql, read.params), IsEmpty());
    }
    // The links of a tickmark go with it: MEMBER, denied section A, sees none of the letter's, though B22 is his.
    for (const QString view : {"VIEW_USER_AD_TM_ITEMS_DETAILS", "VIEW_USER_AD_TICKMARKS_ITEMS_S"}) {
        SCOPED_TRACE(view.toStdString());
        const QString sql = "select ITEM_ID from " + view + " where TICKMARK_ID = :T and AUDIT_ID = :A";
        EXPECT_THAT(rowsAs("READER", sql, {{"T", tickmark}, {"A", engagement}}), testing::SizeIs(1));
        EXPECT_THAT(rowsAs("MEMBER", sql, {{"T", tickmark}, {"A", engagement}}), IsEmpty());
    }
    // A message about a paper is sent only by one who may read it.
    EXPECT_THAT(runAs("DENIED",
                      "select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q('Letter', 'client@example.com', null, null, "
                      "'See attached', null, :A, :I, 'TAuditDataItemFileSend', null)",
                      on(letter)),
                HasSubstr("ERRNOPERMISSIONS"));
}

} // namespace
} // namespace quenley::test
