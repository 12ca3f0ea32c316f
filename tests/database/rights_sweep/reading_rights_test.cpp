/*
 * Checks on a real server that what a team member can read of an engagement's papers follows his
 * access levels, whichever search, report view or procedure he goes through. The fixture builds
 * one engagement through db, then the tests open separate connections as READER, DENIED or LEADER
 * and compare what each gets. DENIED's expected lists are READER's without what depends on a
 * denied section. The last tests switch papers to inactive and try to change a paper's settings
 * through a reference, reading the stored values back through db after each attempt.
 */
#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// On the server, an engagement led by LEADER whose papers all speak of cash: the checklists A1 and C1 with a question
/// each (A1's answered with a note), the question of C1 referring to the engagement letter A2, and the program B11
/// whose procedure refers to A2 and C1, as does the procedure of B21. Every paper has a comment, a note and a file.
/// READER may read everything; DENIED may read all but the sections A and B.2.
class ReadingRights : public testing::Test
{
protected:
    // The order matters: the engagement and the users come first, then the team and its levels,
    // then the papers' contents. The lines must exist before the references that start from them.
    ReadingRights()
    {
        engagement = addBareEngagement(db, addSampleMethodology());
        leader = services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        const qint64 reader = services.addUser("READER", {{"Audits", aclRead}});
        const qint64 denied = services.addUser("DENIED", {{"Audits", aclRead}});
        for (qint64 employee : {leader, reader, denied})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
                       {{"A", engagement}, {"E", employee}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
        // The level is set on the engagement's top step and reaches the papers below it: READER's
        // 2 shows up later as his level for A2. DENIED gets 3, more than READER, so whatever he
        // misses is due to the two sections closed to him next.
        for (auto [employee, level] : {std::pair{leader, 4}, {reader, 2}, {denied, 3}})
            setSection(root, employee, level);
        // Level 1 closes a section to DENIED. A holds A1 and A2, and B.2 holds B21, which leaves
        // him B11 and C1 of the papers filled below.
        for (const char* section : {"A", "B.2"})
            setSection(db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :S",
                                 {{"A", engagement}, {"S", section}}),
                       denied, 1);

        // Only these four papers get a file, a comment and a note. B21 gets none of them, so the
        // lists of files and notes below have four entries at most.
        for (const char* code : {"A1", "A2", "B11", "C1"}) {
            const Value folder = db.scalar("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:I, :A)",
                                           {{"I", paper(code)}, {"A", engagement}});
            insertRow(db, "AD_ATTACHMENT_FILES",
                      {{"FOLDER_ID", folder}, {"FILE_NAME", QString("Cash %1.pdf").arg(code)}}, "FILE_ID");
            // Writes the comment whether or not the view already has a row for the paper.
            db.execute("update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) "
                       "values (:I, :A, 'cash counted') matching (ITEM_ID, AUDIT_ID)",
                       {{"I", paper(code)}, {"A", engagement}});
            db.execute("insert into AD_DOCUMENT_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) values (:I, :A, 'cash')",
                       {{"I", paper(code)}, {"A", engagement}});
        }
        const Value askedInA = line("AS_IT_CHECKLIST_ITEMS", "A1", "Q-A1");
        const Value askedInC = line("AS_IT_CHECKLIST_ITEMS", "C1", "Q-C1");
        // The note gives Q-A1 a second place where the word occurs, next to its name.
        db.execute("insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
                   "values (:Q, :A, 1, 'cash seen')",
                   {{"Q", askedInA}, {"A", engagement}});
        // The question lies in C1, which DENIED may read, but points to A2, which he may not.
        refer("AS_IT_CHKLIST_REF_ITEMS", askedInC, "A2");
        const Value step = line("AS_IT_PROGRAM_ITEMS", "B11", "P-B11");
        refer("AS_IT_PROGRAM_REF_ITEMS", step, "A2");
        refer("AS_IT_PROGRAM_REF_ITEMS", step, "C1");
        // B21 refers to C1 alone, so the engagement has three program references in all: A2 and C1
        // from B11, and C1 once more from B21.
        refer("AS_IT_PROGRAM_REF_ITEMS", line("AS_IT_PROGRAM_ITEMS", "B21", "P-B21"), "C1");
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
                   {{"A", engagement}, {"E", leader}});
    }

    // Gives an employee a level for one step of the engagement, be it the top step or a section.
    void setSection(const Value& section, qint64 employee, int level)
    {
        db.execute("execute procedure SET_ACL_STEP(:S, :A, :E, :L, 1, 1)",
                   {{"S", section}, {"A", engagement}, {"E", employee}, {"L", level}});
    }

    // Looks the paper up by its code within this engagement. Codes stay readable in the tests,
    // while the ID is known only once the engagement has been made.
    Value paper(const QString& code)
    {
        return db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                         {{"A", engagement}, {"C", code}});
    }

    /// A question or a procedure of the paper, about cash.
    Value line(const QString& table, const QString& code, const QString& lineCode)
    {
        // Every line gets the same name, so a search for the word finds each question and
        // procedure. The ID of the new row is returned for answers and references to hang on.
        return insertRow(db, table,
                         {{"AUDIT_ID", engagement},
                          {"STEPITEM_ID", paper(code)},
                          {"ITEM_SHIF", lineCode},
                          {"ITEM_NAME", "Cash at year end"}},
                         "ITEM_ID");
    }

    // Links the line given by its ID to the paper given by its code. The table name goes into the
    // text, as a statement parameter can stand only for a value.
    void refer(const QString& table, const Value& from, const QString& code)
    {
        db.execute(
            QString("insert into %1 (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO) values (:F, :A, :S, 0)").arg(table),
            {{"F", from}, {"A", engagement}, {"S", paper(code)}});
    }

    /// The first column of what the login's statement returns, sorted.
    QStringList firstColumn(const QString& login, const QString& sql)
    {
        // The statement must run on a connection of the login's own, because the rows depend on
        // who is connected; db would not show what the member sees.
        Connection connection(db.options(login));
        Transaction read(connection);
        QStringList values;
        // All the common parameters are handed over each time, although most statements name only
        // :A.
        for (const Value& value : read.column(SqlText::dynamic(sql), params()))
            values << value.toString();
        // Sorting frees the tests from the server's row order, so expected lists must be written
        // in sorted order. Duplicates are kept and therefore count in the comparison.
        values.sort();
        return values;
    }

    // Runs one statement as the login and returns the error text, or "no error" if it went through
    // and was committed.
    std::string errorAs(const QString& login, const QString& sql, Params more = {})
    {
        Connection connection(db.options(login));
        Transaction write(connection);
        // The commit belongs inside the guarded call: an error raised only at commit is reported
        // as well, and a statement that succeeds is visible to db afterwards.
        return errorOf([&] {
            more.merge(params());
            write.execute(SqlText::dynamic(sql), more);
            write.commit();
        });
    }

    // The values that the tests' statements share: the engagement, the ID of the letter A2 and
    // READER's number. They are looked up through db, so the login under test needs no right to
    // find them.
    Params params() { return {{"A", engagement}, {"LETTER", paper("A2")}, {"READER_ID", readerID()}}; }

    Value readerID()
    {
        return db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'READER'");
    }

    /// The letter's stored and effective level for READER, and its four flags.
    QStringList letterSettings()
    {
        return db.rows("select L.ACCESS_LEVEL, L.ACTUAL_ACCESS_LEVEL, I.ITEM_ACTIVE, I.ITEM_VISIBLE, I.ITEM_TBD, "
                       "I.ITEM_TBC from AS_AUDIT_STEP_ITEMS I join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID "
                       "and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = :E where I.ITEM_ID = :I and I.AUDIT_ID = :A",
                       {{"E", readerID()}, {"I", paper("A2")}, {"A", engagement}});
    }

    // The services own the database that db refers to, so they must be declared, and thus
    // constructed, before it.
    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 engagement = -1;
    qint64 leader = -1;
};

TEST_F(ReadingRights, AMemberFindsAndGetsForReportsOnlyThePapersHeMayRead)
{
    // The word is in capitals here and in small letters elsewhere, yet both find "Cash" and
    // "cash". The grouping lists a paper once, however many of its parts contain the word.
    const QString search = "from SEARCH_DOCUMENTS(:A, 'CASH', 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0) group by ITEM_SHIF";
    const QString lines = "(:A, 'cash', 1, 1, 1, 1)";
    // One statement and the sorted first column that each of the two members must get from it.
    struct Case
    {
        QString sql;
        QStringList reader, denied;
    };
    // For references both ends count. Of the three program references DENIED loses B11's to A2,
    // because the paper lies in A, and B21's to C1, because the procedure lies in B.2; a single C1
    // is left. The one checklist reference leads to A2, so his list there is empty.
    const std::vector<Case> cases{
        {"select ITEM_SHIF " + search, {"A1", "A2", "B11", "B12", "C1"}, {"B11", "B12", "C1"}},
        // The question of A1 holds it in its name and in its note.
        {"select ITEM_SHIF from SEARCH_CHECKLISTS" + lines, {"Q-A1", "Q-A1", "Q-C1"}, {"Q-C1"}},
        {"select ITEM_SHIF from SEARCH_PROGRAMS" + lines, {"P-B11", "P-B21"}, {"P-B11"}},
        {"select FILE_NAME from VIEW_AD_ATTACHED_FILES where AUDIT_ID = :A and FILE_NAME containing 'cash'",
         {"Cash A1.pdf", "Cash A2.pdf", "Cash B11.pdf", "Cash C1.pdf"},
         {"Cash B11.pdf", "Cash C1.pdf"}},
        {"select ITEM_SHIF from VIEW_REP_AUDIT_DOCUMENTS where AUDIT_ID = :A and COMMENT containing 'cash'",
         {"A1", "A2", "B11", "C1"},
         {"B11", "C1"}},
        {"select ITEM_SHIF from VIEW_REP_CHECKLIST_DETAILS where AUDIT_ID = :A and CHECKLIST_ITEM is not null",
         {"A1", "C1"},
         {"C1"}},
        {"select ITEM_SHIF from VIEW_REP_CHECKLIST_REFS where AUDIT_ID = :A", {"A2"}, {}},
        {"select ITEM_SHIF from VIEW_REP_PROGRAM_REFS where AUDIT_ID = :A", {"A2", "C1", "C1"}, {"C1"}},
        // A reference's settings: the papers referred to, by a question or procedure that the member may read.
        {"select distinct I.ITEM_SHIF from VIEW_ACL_IT_CHECKLIST_REF_ITEMS V join TM_AUDIT_STEP_ITEMS I "
         "on I.ITEM_ID = V.STEPITEM_ID and I.AUDIT_ID = V.AUDIT_ID where V.AUDIT_ID = :A",
         {"A2"},
         {}},
        {"select distinct I.ITEM_SHIF from VIEW_ACL_IT_PROGRAM_REF_ITEMS V join TM_AUDIT_STEP_ITEMS I "
         "on I.ITEM_ID = V.STEPITEM_ID and I.AUDIT_ID = V.AUDIT_ID where V.AUDIT_ID = :A",
         {"A2", "C1"},
         {"C1"}},
        {"select I.ITEM_SHIF from VIEW_USER_AS_IT_CHK_REF_IT_SET V join TM_AUDIT_STEP_ITEMS I "
         "on I.ITEM_ID = V.STEPITEM_ID and I.AUDIT_ID = V.AUDIT_ID where V.AUDIT_ID = :A",
         {"A2"},
         {}},
        {"select I.ITEM_SHIF from VIEW_USER_AS_IT_PRG_REF_IT_SET V join TM_AUDIT_STEP_ITEMS I "
         "on I.ITEM_ID = V.STEPITEM_ID and I.AUDIT_ID = V.AUDIT_ID where V.AUDIT_ID = :A",
         {"A2", "C1", "C1"},
         {"C1"}},
        {"select DOCUMENT_NOTE from VIEW_AD_DOCUMENT_DATA where AUDIT_ID = :A and DOCUMENT_NOTE is not null",
         {"cash", "cash", "cash", "cash"},
         {"cash", "cash"}},
        // The questions of each checklist and the procedures of each program from the first, as their reports read
        // them.
        {"select G.ITEM_SHIF from TM_AUDIT_STEP_ITEMS I cross join REPORT_GET_AS_CHECKLIST_ITEMS(:A, "
         "(select first 1 Q.ITEM_ID from TM_IT_CHECKLIST_ITEMS Q where Q.AUDIT_ID = :A and Q.STEPITEM_ID = I.ITEM_ID), "
         "0) G where I.AUDIT_ID = :A and I.ITEM_SHIF in ('A1', 'C1')",
         {"Q-A1", "Q-C1"},
         {"Q-C1"}},
        {"select G.ITEM_SHIF from TM_AUDIT_STEP_ITEMS I cross join REPORT_GET_AS_PROGRAM_ITEMS(:A, "
         "(select first 1 P.ITEM_ID from TM_IT_PROGRAM_ITEMS P where P.AUDIT_ID = :A and P.STEPITEM_ID = I.ITEM_ID), "
         "0) G where I.AUDIT_ID = :A and I.ITEM_SHIF in ('B11', 'B21')",
         {"P-B11", "P-B21"},
         {"P-B11"}},
    };
    for (const Case& test : cases) {
        // The statement is the only label that a case has, so it is put into the failure message.
        SCOPED_TRACE(test.sql.toStdString());
        EXPECT_EQ(firstColumn("READER", test.sql), test.reader);
        EXPECT_EQ(firstColumn("DENIED", test.sql), test.denied);
    }
}

TEST_F(ReadingRights, AnInactiveProgramsReportHasItsDataForWhoMayReadItAndNothingForAnother)
{
    // B11 and B21 are switched off to test their own report, and C1 to have a reference that leads
    // to an inactive paper. A2 stays active for comparison.
    db.execute(
        "update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_SHIF in ('B11', 'B21', 'C1')",
        {{"A", engagement}});
    const QString header =
        "select ITEM_SHIF from VIEW_REP_PROGRAM_DETAILS where AUDIT_ID = :A and ITEM_SHIF in ('B11', 'B21')";
    EXPECT_EQ(firstColumn("READER", header), QStringList({"B11", "B21"}));
    EXPECT_EQ(firstColumn("DENIED", header), QStringList({"B11"})) << "B21 lies in a section denied to him";
    // Every reference, each saying whether its paper is effective.
    const QString references = "select ITEM_SHIF || IS_ACTIVE from VIEW_REP_PROGRAM_REFS where AUDIT_ID = :A";
    // The last digit is the flag: A2 with 1 reads "A21", and C1 with 0 reads "C10", twice because
    // B11 and B21 both refer to it.
    EXPECT_EQ(firstColumn("READER", references), QStringList({"A21", "C10", "C10"}));
    // Of B11's two references only the one to C1 is left to him, and it is listed although both
    // papers are inactive.
    EXPECT_EQ(firstColumn("DENIED", references), QStringList({"C10"}));
}

TEST_F(ReadingRights, AnInactivePapersFilesAreFoundByWhoMayReadItThoughThePaperIsNot)
{
    // One inactive paper lies in the section denied to DENIED and one outside it, so the lists
    // below can tell the effect of the flag from that of the right.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_SHIF in ('A1', 'C1')",
               {{"A", engagement}});
    const QString files = "select FILE_NAME from VIEW_AD_ATTACHED_FILES where AUDIT_ID = :A";
    const QString papers =
        "select distinct ITEM_SHIF from SEARCH_DOCUMENTS(:A, 'cash', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0)";
    // All four files are still listed: being inactive takes no file away from a member who may
    // read its paper.
    EXPECT_EQ(firstColumn("READER", files), QStringList({"Cash A1.pdf", "Cash A2.pdf", "Cash B11.pdf", "Cash C1.pdf"}));
    EXPECT_EQ(firstColumn("DENIED", files), QStringList({"Cash B11.pdf", "Cash C1.pdf"}));
    // The four papers with a file, less the inactive A1 and C1.
    EXPECT_EQ(firstColumn("READER", papers), QStringList({"A2", "B11"})) << "search offers the active papers alone";
}

TEST_F(ReadingRights, AReferenceShowsThePapersSettingsAndOnlyTheLeaderOrAControllerSetsThem)
{
    // In both templates %1 is the name of the procedure. This one asks for level 1 for READER,
    // different from the 2 he has, so a change would show.
    const QString setLevel = "execute procedure %1(:LETTER, :A, :READER_ID, 1, 0, 0)";
    // The flags asked for are 0, 1, 1, 0 where all four are now 1, so the first and the last would
    // change.
    const QString setFlags = "execute procedure %1(:LETTER, :A, 0, 1, 1, 0)";
    const QStringList before{"2|2|1|1|1|1"};
    // Everything after this compares with these values: level 2, stored and effective, then the
    // four flags, all set. If they differ at the start, the rest would prove nothing.
    ASSERT_EQ(letterSettings(), before);
    EXPECT_EQ(firstColumn("READER", "select ACTUAL_ACCESS_LEVEL from VIEW_ACL_IT_CHECKLIST_REF_ITEMS "
                                    "where AUDIT_ID = :A and STEPITEM_ID = :LETTER and EMPLOYEE_ID = :READER_ID"),
              QStringList{"2"})
        << "the reference lists the paper's levels";

    for (const char* kind : {"CHECKLIST", "PROGRAM"}) {
        SCOPED_TRACE(kind);
        // For CHECKLIST the two names become SET_ACL_IT_CHECKLIST_REF_ITEM and
        // SET_AS_CHECKLIST_REF_ACTIVE.
        const QString levels = setLevel.arg(QString("SET_ACL_IT_%1_REF_ITEM").arg(kind));
        const QString flags = setFlags.arg(QString("SET_AS_%1_REF_ACTIVE").arg(kind));
        // READER may read the letter and asks only about his own level, and is refused all the
        // same.
        EXPECT_THAT(errorAs("READER", levels), HasSubstr("NotAlowedToSetACLs"));
        EXPECT_THAT(errorAs("READER", flags), HasSubstr("NotAlowedToSetACLs"));
        EXPECT_THAT(errorAs("DENIED", flags), HasSubstr("NotAlowedToSetACLs"));
        EXPECT_EQ(letterSettings(), before);

        // The leader's level for a reference leaves who may open the paper as it was.
        EXPECT_EQ(errorAs("LEADER", levels), "no error");
        // The call was accepted with level 1, but READER's level for the paper itself is still 2.
        EXPECT_EQ(letterSettings(), before);
    }
    // This stays outside the loop because it does change the paper; within it, the second round
    // would no longer find the values it started from.
    EXPECT_EQ(errorAs("LEADER", setFlags.arg("SET_AS_CHECKLIST_REF_ACTIVE")), "no error");
    EXPECT_EQ(letterSettings(), QStringList{"2|2|0|1|1|0"}) << "the flags set for a reference are the paper's";
    // The procedure reports no error for such a paper, so only the stored flag, read next, shows
    // that nothing was changed.
    EXPECT_EQ(
        errorAs("LEADER", "execute procedure SET_AS_PROGRAM_REF_ACTIVE(:B22, :A, 0, 0, 0, 0)", {{"B22", paper("B22")}}),
        "no error");
    EXPECT_EQ(db.scalar("select ITEM_ACTIVE from AS_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", paper("B22")}, {"A", engagement}})
                  .toInt(),
              1)
        << "a paper that no procedure refers to is not a reference's";

    // Comes last, since a finished engagement refuses the change even to its leader, who could
    // make it a moment ago.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(errorAs("LEADER", setFlags.arg("SET_AS_PROGRAM_REF_ACTIVE")), HasSubstr("AuditIsCompleted"));
}

} // namespace
} // namespace quenley::test
