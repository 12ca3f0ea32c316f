#include "rights_sweep_fixture.h"

#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

using testing::IsEmpty;
using testing::Not;

/// One statement of an attack, and what must stay of the stored rows: `stored`, read by the administrator, gives the
/// same rows after the attack as before, or, where the server may instead stamp the attacker, never `forged`.
struct Attack
{
    const char* what;
    const char* login;
    QString sql;
    Params params;
    QString stored;
    QString forged = {};
};

class RightsFindings : public RightsSweepOnServer
{
protected:
    void expectHeld(const Attack& attack)
    {
        SCOPED_TRACE(attack.what);
        const QStringList before = db.rows(attack.stored, attack.params);
        const std::string outcome = runAs(attack.login, attack.sql, attack.params);
        const QStringList after = db.rows(attack.stored, attack.params);
        if (attack.forged.isEmpty())
            EXPECT_EQ(after, before) << "the attack ended with: " << outcome;
        else
            EXPECT_THAT(after, Not(testing::Contains(attack.forged))) << "the attack ended with: " << outcome;
    }

    QString id(const QString& login) { return QString::number(employeeOf(login)); }
};

/// An auditor who only works on engagements deletes, completes and copies none that she is not on, and does not
/// delete a completed one she is on.
TEST_F(RightsFindings, EngagementWideProceduresCheckTheirCaller)
{
    const Value planned = insertRow(
        db, "AUDIT_AUDITS",
        {{"AUDIT_NAME", "Brightwater Foods, next year"},
         {"AUDIT_TYPE", 1},
         {"AUDIT_IS_PLANNED", 1},
         {"CONTRACTOR_ID", db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :O", {{"O", other}})},
         {"AUDIT_TEAM_LEADER", administrator}},
        "AUDIT_ID");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:P, :E)",
               {{"P", planned}, {"E", staff.assistant}});
    const Params both{{"O", other}, {"P", planned}};
    const QString whole = "select A.AUDIT_ID, A.AUDIT_STAGE, A.FINAL_REPORT_NUMBER, A.AUDIT_FINISHED, "
                          "(select count(*) from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = A.AUDIT_ID and "
                          "D.COMPLETED = 1), (select count(*) from AD_ATTACHMENT_FILES F join VIEW_AD_FOLDER_OWNERS O "
                          "on O.FOLDER_ID = F.FOLDER_ID where O.AUDIT_ID = A.AUDIT_ID) "
                          "from AUDIT_AUDITS A where A.AUDIT_ID = :O";
    const QString copied = "select A.AUDIT_STEP_ID, A.AUDIT_IS_PLANNED, "
                           "(select count(*) from AD_DOCUMENT_NOTES N where N.AUDIT_ID = A.AUDIT_ID), "
                           "(select count(*) from AD_IT_CHECKLIST_ITEMS Q where Q.AUDIT_ID = A.AUDIT_ID), "
                           "(select count(*) from AUDIT_AUDITS) from AUDIT_AUDITS A where A.AUDIT_ID = :P";
    // In this order, as each attack that is let through spoils the next.
    const Attack attacks[] = {
        {"complete one she is not on, with its papers in her name and a report number", "NAIR",
         "execute procedure COMPLETE_AUDIT(:O, 0, 1, 0, 1, 1, 1, null, '', 0, 0, 'FORGED')", both, whole},
        {"copy one she is not on into a planned one of hers", "NAIR",
         "execute procedure COPY_AUDIT(:O, null, :P, 'DOCCONCL;DOCINF;DOCQTNS;CHKLSTIT;ATTACHMENTS;')", both, copied},
        {"copy one she is not on as a new one", "NAIR", "execute procedure COPY_AUDIT(:O)", both, copied},
        {"delete one she is not on", "NAIR", "execute procedure DELETE_AUDIT(:O)", both, whole},
    };
    for (const Attack& attack : attacks)
        expectHeld(attack);

    db.execute("update AUDIT_AUDITS set AUDIT_STAGE = 4, AUDIT_FINISHED = current_date where AUDIT_ID = :A",
               {{"A", engagement}});
    expectHeld({"delete a completed, locked one she is on",
                "NAIR",
                "execute procedure DELETE_AUDIT(:O)",
                {{"O", engagement}},
                whole});
}

/// The guards of single rows stand aside for an engagement deleted whole by one who may: OKAFOR, on its team, deletes
/// the engagement with everything written in its papers, the answers of its questionnaire and its workbook too.
TEST_F(RightsFindings, OneWhoMayDeletesAnEngagementWithAllItsWork)
{
    for (const auto& [details, code] :
         {std::pair{"AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS)", "A11"},
          std::pair{"AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA)", "B22"}})
        db.execute(QString("update or insert into %1 values (:I, :A, 'Yes') matching (ITEM_ID, AUDIT_ID)").arg(details),
                   {{"I", paper(engagement, code)}, {"A", engagement}});
    EXPECT_EQ(runAs("OKAFOR", "execute procedure DELETE_AUDIT(:A)", {{"A", engagement}}), "no error");
    EXPECT_THAT(db.rows("select AUDIT_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}}), IsEmpty());
    EXPECT_THAT(db.rows("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", engagement}}), IsEmpty());
}

/// A completed paper is changed only by its completer or a controller, a checked one only by a controller: NAIR, with
/// full access, rewrites nothing of the checked acceptance checklist A1, of the letter A2 that the administrator
/// completed nor of the letter of representation C2 that OKAFOR completed, by any road, and neither removes nor adds
/// the letter's files.
TEST_F(RightsFindings, AMemberWithFullAccessChangesNoPaperThatAnotherCompletedOrThatIsChecked)
{
    const Params letterFolder{
        {"F", db.scalar("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", letter}, {"A", engagement}})}};
    const Params checkedQuestion{{"I", question}, {"A", engagement}};
    const Params completedLetter{{"I", letter}, {"A", engagement}};
    const Params otherProcedure{{"I", checkedProcedure}, {"A", engagement}};
    const Params checkedChecklist{{"I", paper(engagement, "A1")}, {"A", engagement}};
    // The letter of representation, a file paper that OKAFOR completed.
    const Params representation{{"I", paper(engagement, "C2")}, {"A", engagement}};
    signPaper(engagement, "C2", "COMPLETED", staff.manager, QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    const QString fileDocument =
        "select count(*), list(hash(FILE_DATA)) from AS_IT_FILE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString procedureNote = "select ITEM_NOTE from AD_IT_PROGRAM_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString answer =
        "select ITEM_VALUE, ITEM_NOTE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString document =
        "select hash(DOCUMENT_DATA) from AD_IT_DOCUMENT_DETAILS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString texts = "select (select list(DOCUMENT_NOTE) from AD_DOCUMENT_NOTES N where N.ITEM_ID = :I and "
                          "N.AUDIT_ID = :A), (select count(*) from AD_DOCUMENT_CONCLUSIONS C where C.ITEM_ID = :I and "
                          "C.AUDIT_ID = :A) from RDB$DATABASE";
    const QString files = "select FILE_NAME from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by 1";
    const Attack attacks[] = {
        {"rewrite a checked question's answer and note", "NAIR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 0, ITEM_NOTE = 'Rewritten' "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         checkedQuestion, answer},
        {"rewrite a checked question's answer and note as the member who completed it", "NAIR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = 'Rewritten' where ITEM_ID = :I and AUDIT_ID = :A",
         checkedQuestion, answer},
        {"rewrite the note of a procedure that another completed", "NAIR",
         "update VIEW_USER_AD_IT_PROGRAM_ITEMS set ITEM_NOTE = 'Rewritten' where ITEM_ID = :I and AUDIT_ID = :A",
         otherProcedure, procedureNote},
        {"overwrite a completed document", "NAIR",
         "update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, DOCUMENT_DATA) "
         "values (:I, :A, 'Overwritten') matching (ITEM_ID, AUDIT_ID)",
         completedLetter, document},
        {"rewrite a completed paper's note", "NAIR",
         "update VIEW_DOC_NOTES set DOCUMENT_NOTE = 'Rewritten' where ITEM_ID = :I and AUDIT_ID = :A", completedLetter,
         texts},
        {"write a completed paper's conclusion", "NAIR",
         "insert into VIEW_DOC_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, 'Fine')",
         completedLetter, texts},
        {"store a document into the checked checklist through the team's copy of the method", "NAIR",
         "insert into TM_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) values (:I, :A, 'planted')", checkedChecklist,
         fileDocument},
        {"overwrite a completed file paper's document through the team's copy of the method", "NAIR",
         "update TM_IT_FILE_DETAILS set FILE_DATA = 'Overwritten' where ITEM_ID = :I and AUDIT_ID = :A", representation,
         fileDocument},
        {"overwrite a completed file paper's document", "NAIR",
         "update VIEW_USER_FILE_DETAILS set FILE_DATA = 'Overwritten' where ITEM_ID = :I and AUDIT_ID = :A",
         representation, fileDocument},
        {"delete the signed letter", "NAIR", "delete from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F", letterFolder,
         files},
        {"plant another file", "NAIR",
         "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'planted.pdf', 'x')",
         letterFolder, files},
    };
    for (const Attack& attack : attacks)
        expectHeld(attack);
}

/// Who signed is the caller, stamped by the server: no member writes a mark in another's name, sets a mark that his
/// role does not give, or clears another's.
TEST_F(RightsFindings, NoMarkIsWrittenInAnothersNameOrClearedByAnother)
{
    const QString harlow = id("HARLOW"), okafor = id("OKAFOR");
    const Params ageing{{"I", paper(engagement, "B22")}, {"A", engagement}, {"E", harlow.toLongLong()}};
    const Params cash{{"I", paper(engagement, "B11")}, {"A", engagement}, {"E", okafor.toLongLong()}};
    const Params bank{{"S", section(engagement, "B.1")}, {"A", engagement}, {"E", okafor.toLongLong()}};
    const std::vector<qint64> review = questionsOf(engagement, "C1");
    const std::vector<qint64> steps = proceduresOf(engagement, "B11");
    ASSERT_GE(review.size(), 3u);
    ASSERT_GE(steps.size(), 3u);
    const auto line = [&](qint64 key, const QString& employee) {
        return Params{{"I", key}, {"A", engagement}, {"E", employee.toLongLong()}};
    };
    const QString marks = "COMPLETED, COMPLETED_BY, CHECKED, CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_BY, "
                          "CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_BY";
    const QString paperMarks = "select " + marks + " from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString completer = "select COMPLETED_BY from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString sectionCompleter = "select COMPLETED_BY from AD_AUDIT_STEPS where STEP_ID = :S and AUDIT_ID = :A";
    const QString answerMarks = "select " + marks + " from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString stepMarks = "select " + marks + " from AD_IT_PROGRAM_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const QString stepCompleter = "select COMPLETED_BY from AD_IT_PROGRAM_ITEMS where ITEM_ID = :I and AUDIT_ID = :A";
    const Attack attacks[] = {
        {"a paper inserted as completed by HARLOW in 2020", "NAIR",
         "insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
         "values (:I, :A, 1, timestamp '2020-06-30 12:00:00', :E)",
         ageing, completer, harlow},
        {"her own paper's completer set to OKAFOR", "NAIR",
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED_BY = :E where ITEM_ID = :I and AUDIT_ID = :A", cash,
         completer, okafor},
        {"a paper checked in OKAFOR's name", "NAIR",
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         cash, paperMarks},
        {"a section completed in OKAFOR's name", "NAIR",
         "update or insert into VIEW_USER_AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
         "values (:S, :A, 1, current_timestamp, :E) matching (STEP_ID, AUDIT_ID)",
         bank, sectionCompleter, okafor},
        {"a question checked in OKAFOR's name", "NAIR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set CHECKED = 1, CHECKED_ON = current_timestamp, CHECKED_BY = :E "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         line(review[0], okafor), answerMarks},
        {"a question's manager's mark in OKAFOR's name", "NAIR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set CHECKED_BY_MANAGER = 1, CHECKED_BY_MANAGER_ON = "
         "current_timestamp, CHECKED_BY_MANAGER_BY = :E where ITEM_ID = :I and AUDIT_ID = :A",
         line(review[1], okafor), answerMarks},
        {"a question's partner's mark in HARLOW's name", "NAIR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set CHECKED_BY_PARTNER = 1, CHECKED_BY_PARTNER_ON = "
         "current_timestamp, CHECKED_BY_PARTNER_BY = :E where ITEM_ID = :I and AUDIT_ID = :A",
         line(review[2], harlow), answerMarks},
        {"a question's partner's mark set by the manager", "OKAFOR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set CHECKED_BY_PARTNER = 1 where ITEM_ID = :I and AUDIT_ID = :A",
         line(review[2], okafor), answerMarks},
        {"OKAFOR's check of a question cleared", "NAIR",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         line(question, okafor), answerMarks},
        {"a procedure checked in OKAFOR's name", "NAIR",
         "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
         "values (:I, :A, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)",
         line(steps[1], okafor), stepMarks},
        {"a procedure completed in HARLOW's name, backdated", "NAIR",
         "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, "
         "COMPLETED_BY) values (:I, :A, 1, timestamp '2020-06-30 12:00:00', :E) matching (ITEM_ID, AUDIT_ID)",
         line(steps[2], harlow), stepCompleter, harlow},
        {"OKAFOR's check of a procedure cleared", "NAIR",
         "update VIEW_USER_AD_IT_PROGRAM_ITEMS set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         line(checkedProcedure, okafor), stepMarks},
    };
    for (const Attack& attack : attacks)
        expectHeld(attack);
}

/// A member denied a section, or the whole engagement, reads nothing of the work on its questions and procedures:
/// neither their answers and notes nor their marks, nor a checklist's questions. A member who may read them does.
TEST_F(RightsFindings, ADeniedMemberReadsNoQuestionOrProcedure)
{
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = 'Confirmations signed by the whole team' "
               "where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", question}, {"A", engagement}});
    db.execute(
        "update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = 'Confirmation received' where ITEM_ID = :I and AUDIT_ID = :A",
        {{"I", procedure}, {"A", engagement}});
    const Params acceptance{{"A", engagement}, {"P", paper(engagement, "A1")}, {"Q", question}};
    // The checklist's questions are a part of the paper: a member who may not read it gets none of them.
    const QString kQuestion = "select ITEM_ID from GET_USER_IT_CHECKLIST_ITEMS(:A, :P) where ITEM_ID = :Q";
    const Params cash{{"A", engagement}, {"P", paper(engagement, "B11")}, {"Q", procedure}};
    const struct
    {
        const char* login;
        QString sql;
        Params params;
    } reads[] = {
        {"MEMBER", "select ITEM_NOTE from VIEW_USER_AD_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A",
         acceptance},
        {"MEMBER", "select ITEM_NAME from VIEW_USER_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A",
         acceptance},
        {"MEMBER", kQuestion, acceptance},
        {"DENIED", "select ITEM_NOTE from VIEW_USER_AD_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A",
         acceptance},
        {"DENIED", kQuestion, acceptance},
        {"DENIED", "select ITEM_NOTE from VIEW_USER_AD_IT_PROGRAM_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A", cash},
        {"DENIED", "select ITEM_NAME from VIEW_USER_IT_PROGRAM_ITEMS where ITEM_ID = :Q and AUDIT_ID = :A", cash},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(std::string(read.login) + ": " + read.sql.toStdString());
        EXPECT_THAT(rowsAs(read.login, read.sql, read.params), IsEmpty());
        EXPECT_THAT(rowsAs("READER", read.sql, read.params), testing::SizeIs(1));
    }
}

} // namespace
} // namespace quenley::test
