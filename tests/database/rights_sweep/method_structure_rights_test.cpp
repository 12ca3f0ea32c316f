#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

const QDateTime kMarkedOn(QDate(2026, 3, 2), QTime(9, 0));

/// The codes of the sections that hold work signed off for the caller; the root's is FA.
const QString kSignedSections = "select list(S.STEP_SHIF, ' ') from (select S.STEP_SHIF from "
                                "GET_USER_SIGNED_SECTIONS(:A) G join TM_AUDIT_STEPS S on S.STEP_ID = G.STEP_ID "
                                "and S.AUDIT_ID = :A order by S.STEP_SHIF) S";

/// What the structure editor of an engagement writes when a member who may edit its approach changes papers where he
/// has full access: each change in one transaction of his own, as the editor saves it. MEMBER has full access to
/// sections B and C; B11 is open here, as a paper that another completed keeps its approach. The team leader needs no
/// team row's flag, only the permission to edit approaches: OKAFOR, the manager, holds it and NAIR does not; both have
/// full access and no flag.
TEST_F(RightsSweepOnServer, TheApproachOfPapersWithFullAccessChangesForWhoMayEditIt)
{
    letEditTheApproach({"MEMBER"});
    const Value c1 = paper(engagement, "C1"), b11 = paper(engagement, "B11"), b22 = paper(engagement, "B22");
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", b11}});
    const Params on{{"A", engagement},
                    {"C1", c1},
                    {"B11", b11},
                    {"B22", b22},
                    {"C", section(engagement, "C")},
                    {"ROOT", db.scalar("select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and "
                                       "STEPITEM_ID = :I and PARENT_ID is null",
                                       {{"A", engagement}, {"I", c1}})},
                    {"Q", questionsOf(engagement, "C1").front()},
                    {"Q2", questionsOf(engagement, "C1").back()},
                    {"P", proceduresOf(engagement, "B11").back()}};
    const auto runs = [&](const QString& login, const QStringList& statements) {
        return errorOf([&] {
            Connection connection(db.options(login));
            Transaction work(connection);
            for (const QString& statement : statements)
                work.execute(SqlText::dynamic(statement), on);
            work.commit();
        });
    };
    const QString newPaper =
        "insert into TM_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
        "select :A, NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID', 1), :C, -1, ITEM_TYPE, '%1', 'New %1' from TM_AUDIT_STEP_ITEMS "
        "where AUDIT_ID = :A and ITEM_ID = :%2";
    const QString newPaperID = "(select ITEM_ID from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = '%1')";
    const struct
    {
        const char* what;
        QStringList statements;
        const char* stored; ///< a query that then gives 1
    } changes[] = {
        {"a new question with a reference to a paper",
         {"insert into TM_IT_CHECKLIST_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME) "
          "values (:A, NEXT_KEY('GEN_IT_CHECKLIST_ITEMS_ID', 1), :C1, :ROOT, 99, 'Cut-off tested')",
          "insert into TM_IT_CHKLIST_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO) select :A, ITEM_ID, :B11, 0 "
          "from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_NAME = 'Cut-off tested'"},
         "select count(*) from AS_IT_CHKLIST_REF_ITEMS R join AS_IT_CHECKLIST_ITEMS L on L.ITEM_ID = R.ITEM_ID and "
         "L.AUDIT_ID = R.AUDIT_ID where R.AUDIT_ID = :A and L.ITEM_NAME = 'Cut-off tested' and R.STEPITEM_ID = :B11"},
        {"a question moved first and renamed",
         {"update TM_IT_CHECKLIST_ITEMS set ITEM_NO = -5, ITEM_NAME = 'Moved' where AUDIT_ID = :A and ITEM_ID = :Q2"},
         "select count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q2 and ITEM_NO = -5"},
        {"a question deleted with its reference",
         {"delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
         "select 1 - count(*) from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a new procedure with a new objective",
         {"insert into TM_IT_PROGRAM_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME) "
          "select :A, NEXT_KEY('GEN_IT_PROGRAM_ITEMS_ID', 1), :B11, PARENT_ID, 99, 'Count the cash' "
          "from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P",
          "insert into TM_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
          "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 9, 'Existence')",
          "insert into TM_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID) select :A, L.ITEM_ID, T.TARGET_ID "
          "from TM_IT_PROGRAM_ITEMS L join TM_IT_PROGRAM_TARGETS T on T.AUDIT_ID = L.AUDIT_ID and T.ITEM_ID = :B11 "
          "and T.TARGET_DESC = 'Existence' where L.AUDIT_ID = :A and L.ITEM_NAME = 'Count the cash'"},
         "select count(*) from AS_IT_PROGRAM_ITEM_TARGETS G join AS_IT_PROGRAM_TARGETS T on T.TARGET_ID = G.TARGET_ID "
         "and T.AUDIT_ID = G.AUDIT_ID where G.AUDIT_ID = :A and T.TARGET_DESC = 'Existence'"},
        {"the objective deleted from the procedure that it was linked to",
         {"delete from TM_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11 and TARGET_DESC = 'Existence'"},
         "select 1 - count(*) from AS_IT_PROGRAM_ITEM_TARGETS G join AS_IT_PROGRAM_ITEMS L on L.ITEM_ID = G.ITEM_ID "
         "and L.AUDIT_ID = G.AUDIT_ID where G.AUDIT_ID = :A and L.ITEM_NAME = 'Count the cash'"},
        {"a procedure deleted",
         {"delete from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P"},
         "select 1 - count(*) from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"a new checklist with its details and root",
         {newPaper.arg("C9", "C1"),
          QString("insert into TM_IT_CHECKLIST_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_NAME) "
                  "values (:A, NEXT_KEY('GEN_IT_CHECKLIST_ITEMS_ID', 1), %1, 0, 'New C9')")
              .arg(newPaperID.arg("C9")),
          QString("update or insert into TM_IT_CHECKLIST_DETAILS (AUDIT_ID, ITEM_ID, CHECKLIST_ITEM) values (:A, %1, "
                  "(select ITEM_ID from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_NAME = 'New C9')) "
                  "matching (ITEM_ID, AUDIT_ID)")
              .arg(newPaperID.arg("C9"))},
         "select count(*) from AS_IT_CHECKLIST_DETAILS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and "
         "I.AUDIT_ID = D.AUDIT_ID where D.AUDIT_ID = :A and I.ITEM_SHIF = 'C9'"},
        {"a new file paper, its file named and renamed",
         {newPaper.arg("C8", "B22"),
          QString("insert into TM_IT_FILE_DETAILS (AUDIT_ID, ITEM_ID, FILE_NAME, FILE_TYPE) "
                  "values (:A, %1, 'count.xlsx', 'aftCustom')")
              .arg(newPaperID.arg("C8")),
          QString("update TM_IT_FILE_DETAILS set FILE_NAME = 'cash count.xlsx' where AUDIT_ID = :A and ITEM_ID = %1")
              .arg(newPaperID.arg("C8"))},
         "select count(*) from AS_IT_FILE_DETAILS where AUDIT_ID = :A and FILE_NAME = 'cash count.xlsx'"},
        {"a checklist deleted with its questions and their references",
         {"delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1"},
         "select 1 - count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :C1"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_EQ(runs("MEMBER", change.statements), "no error");
        EXPECT_EQ(db.scalar(change.stored, on).toInt(), 1);
    }

    // The team leader, who may edit approaches, as the controller of the root that the engagement makes of him: he
    // renames also the procedure that NAIR completed. One who may not edit approaches is refused.
    const QStringList lead{
        "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Led' where AUDIT_ID = :A and STEPITEM_ID = :B11 "
        "and PARENT_ID is not null",
        "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Led' where AUDIT_ID = :A and ITEM_ID = :B11"};
    const char* const leaderEdits = "select count(*) from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E "
                                    "and coalesce(EDIT_METHOD, 0) = 0";
    for (const char* leader : {"NAIR", "OKAFOR"}) {
        SCOPED_TRACE(leader);
        const Params as{{"A", engagement}, {"E", employeeOf(leader)}};
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", as);
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 4, 1, 1)",
                   Params(as).set("ID", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", as)));
        ASSERT_EQ(db.scalar(leaderEdits, as).toInt(), 1);
        EXPECT_THAT(runs(leader, lead),
                    testing::HasSubstr(leader == QString("NAIR") ? "ERRNOPERMISSIONS" : "no error"));
    }
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :B11 union "
                      "select distinct ITEM_NAME from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11 "
                      "and PARENT_ID is not null",
                      on),
              QStringList{"Led"});
}

/// The engagement's structure, its sections, papers and references with their names, places and order, changes only
/// for a member whose login may edit approaches ("AuditMethods" at write), as the engagement's windows offer it to no
/// other: the team row's right alone, which every leader, manager and partner is given, does not do. NAIR, whose login
/// holds nothing but "Work on engagements", and READING, who leads the team with "AuditMethods" at read, both with the
/// team row's right and full access, are refused each change; MEMBER, with the right and the permission, and OKAFOR,
/// who leads the team with the permission and no team row's right, make each of them. Each change is tried in a
/// transaction of its own, which is then taken back.
TEST_F(RightsSweepOnServer, TheStructureChangesOnlyForAMemberWhoseLoginMayEditApproaches)
{
    const auto lead = letReadingLeadTheTeam();
    // B11 is open here: a paper that another completed keeps its approach, references included.
    const Value b11 = paper(engagement, "B11");
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", b11}});
    const Params on{{"A", engagement},
                    {"B", section(engagement, "B")},
                    {"C", section(engagement, "C")},
                    {"C1", paper(engagement, "C1")},
                    {"C3", paper(engagement, "C3")},
                    {"A2", letter},
                    {"Q", questionsOf(engagement, "C1").front()},
                    {"P", proceduresOf(engagement, "B11").back()}};
    ASSERT_EQ(db.scalar("select count(*) from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q "
                        "and STEPITEM_ID = :A2",
                        on)
                  .toInt(),
              1);

    const struct
    {
        const char* what;
        QString statement;
        const char* stored; ///< a query that then gives 1 in the same transaction, through the team's views
    } changes[] = {
        {"a section renamed", "update TM_AUDIT_STEPS set STEP_NAME = 'Renamed' where AUDIT_ID = :A and STEP_ID = :C",
         "select count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :C and STEP_NAME = 'Renamed'"},
        {"a section put first", "update TM_AUDIT_STEPS set STEP_NO = 0 where AUDIT_ID = :A and STEP_ID = :C",
         "select count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :C and STEP_NO = 0"},
        {"a section added under another",
         "execute procedure ADD_AS_STEP(:A, NEXT_KEY('GEN_AUDIT_STEPS_ID', 1), 'C.9', 'Added', -1, :C, 1, 1, null)",
         "select count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_NAME = 'Added'"},
        {"a section added alone",
         "insert into TM_AUDIT_STEPS (AUDIT_ID, STEP_ID, STEP_NAME) values (:A, NEXT_KEY('GEN_AUDIT_STEPS_ID', 1), 'Added')",
         "select count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_NAME = 'Added'"},
        {"a section moved", "execute procedure UPDATE_AS_STEP_PARENT(:A, :C, :B)",
         "select count(*) from TM_AUDIT_STEP_LINKS where AUDIT_ID = :A and ID_FROM = :C and ID_TO = :B "
         "and DISTANCE = 1"},
        {"a section deleted", "delete from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :C",
         "select 1 - count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :C"},
        {"a section renamed in the grid",
         "execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :C, 0, 'C', 'Renamed', null, null)",
         "select count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :C and STEP_NAME = 'Renamed'"},
        {"a paper renamed",
         "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Renamed' where AUDIT_ID = :A and ITEM_ID = :C1",
         "select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1 and ITEM_NAME = 'Renamed'"},
        {"a paper put last", "update TM_AUDIT_STEP_ITEMS set ITEM_NO = 9 where AUDIT_ID = :A and ITEM_ID = :C1",
         "select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1 and ITEM_NO = 9"},
        {"a paper moved", "update TM_AUDIT_STEP_ITEMS set STEP_ID = :B where AUDIT_ID = :A and ITEM_ID = :C3",
         "select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C3 and STEP_ID = :B"},
        {"a paper added",
         "insert into TM_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_NAME) "
         "values (:A, NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID', 1), :C, -1, 'sitLink', 'Added')",
         "select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_NAME = 'Added'"},
        {"a paper deleted", "delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C3",
         "select 1 - count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C3"},
        {"a paper renamed in the grid",
         "execute procedure UPDATE_AS_AUDIT_GRID_ITEMS(:A, :C1, 1, 'C1', 'Renamed', null, null)",
         "select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1 and ITEM_NAME = 'Renamed'"},
        {"a question's reference added", "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :A, :C3, null)",
         "select count(*) from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :C3"},
        {"a question's reference written",
         "insert into TM_IT_CHKLIST_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO) values (:A, :Q, :C3, 5)",
         "select count(*) from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :C3"},
        {"a question's reference put last",
         "update TM_IT_CHKLIST_REF_ITEMS set ITEM_NO = 9 where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :A2",
         "select count(*) from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :A2 "
         "and ITEM_NO = 9"},
        {"a question's reference removed", "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:Q, :A, :A2)",
         "select 1 - count(*) from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :A2"},
        {"a question's reference deleted",
         "delete from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :A2",
         "select 1 - count(*) from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and STEPITEM_ID = :A2"},
        {"a procedure's reference added", "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:P, :A, :C3)",
         "select count(*) from TM_IT_PROGRAM_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :P and STEPITEM_ID = :C3"},
        {"a procedure's reference written",
         "insert into TM_IT_PROGRAM_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO) values (:A, :P, :C3, 5)",
         "select count(*) from TM_IT_PROGRAM_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :P and STEPITEM_ID = :C3"},
    };
    const auto tries = [&](const QString& login, const auto& change) {
        return changeAs(login, change.statement, change.stored, on);
    };
    expectOnlyMemberMakes(changes, on,
                          testing::AnyOf(testing::HasSubstr("ERRNOPERMISSIONS"), testing::HasSubstr("no permission")));
    lead(employeeOf("OKAFOR"));
    ASSERT_EQ(db.scalar("select coalesce(EDIT_METHOD, 0) from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                        {{"A", engagement}, {"E", employeeOf("OKAFOR")}})
                  .toInt(),
              0);
    for (const auto& change : changes)
        EXPECT_EQ(tries("OKAFOR", change), "no error") << change.what;
}

/// What a paper holds of the approach, its questions, procedures, objectives, conclusions, details and the settings of
/// its kind, changes only through the paper's editor, which the engagement's windows open only for a member whose login
/// may edit approaches ("AuditMethods" at write): NAIR, who holds nothing but "Work on engagements", and READING, who
/// leads the team with "AuditMethods" at read, both with the team row's right and full access, are refused each change;
/// MEMBER, with the right and the permission, and OKAFOR, who leads the team with the permission and no team row's
/// right, make each of them. The work on the papers stays with every member at full access, and the settings of what a
/// checklist refers to with the team leader: NAIR answers, notes, completes and stores a file paper's document, READING
/// sets what the team sees of a paper referred to. Each change is tried in a transaction of its own, then taken back.
TEST_F(RightsSweepOnServer, APapersContentChangesOnlyForAMemberWhoseLoginMayEditApproaches)
{
    const auto lead = letReadingLeadTheTeam();
    // B11 is open here, as a paper that another completed keeps its approach; MEMBER, denied section A, has full
    // access to the questionnaire A11 in it.
    const Value b11 = paper(engagement, "B11"), a11 = paper(engagement, "A11");
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", b11}});
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 3, 1, 0)",
               {{"I", a11}, {"A", engagement}, {"E", employeeOf("MEMBER")}});
    const Params on{{"A", engagement},
                    {"B11", b11},
                    {"A11", a11},
                    {"A2", letter},
                    {"B12", paper(engagement, "B12")},
                    {"B22", paper(engagement, "B22")},
                    {"C1", paper(engagement, "C1")},
                    {"C2", paper(engagement, "C2")},
                    {"C3", paper(engagement, "C3")},
                    {"Q", questionsOf(engagement, "C1").back()},
                    {"P", proceduresOf(engagement, "B11").back()}};
    ASSERT_EQ(
        db.scalar("select count(*) from AS_IT_LEADSCHEDULE_FSITEMS where AUDIT_ID = :A and ITEM_ID = :B12", on).toInt(),
        1);
    const QString inProgram = "from TM_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11";

    const struct
    {
        const char* what;
        QString statement;
        QString stored; ///< a query that then gives 1 in the same transaction, through the team's views
    } changes[] = {
        {"a question reworded",
         "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :Q",
         "select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and ITEM_NAME = 'Reworded'"},
        {"a question weighed anew",
         "update TM_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 7 where AUDIT_ID = :A and ITEM_ID = :Q",
         "select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and ITEM_WEIGHT_ON_Y = 7"},
        {"a question added",
         "insert into TM_IT_CHECKLIST_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME) "
         "select :A, NEXT_KEY('GEN_IT_CHECKLIST_ITEMS_ID', 1), :C1, PARENT_ID, 99, 'Added' from TM_IT_CHECKLIST_ITEMS "
         "where AUDIT_ID = :A and ITEM_ID = :Q",
         "select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :C1 and ITEM_NAME = 'Added'"},
        {"a question deleted", "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q",
         "select 1 - count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a conclusion added",
         "insert into TM_IT_CHKLIST_CONCLUSIONS (AUDIT_ID, ITEM_ID, CONCLUSION_POINTS, CONCLUSION_DESC) "
         "values (:A, :C1, 77, 'Added')",
         "select count(*) from TM_IT_CHKLIST_CONCLUSIONS where AUDIT_ID = :A and ITEM_ID = :C1 "
         "and CONCLUSION_POINTS = 77"},
        {"a checklist's settings",
         "update TM_IT_CHECKLIST_DETAILS set IS_HTML = 1 where AUDIT_ID = :A and ITEM_ID = :C1",
         "select count(*) from TM_IT_CHECKLIST_DETAILS where AUDIT_ID = :A and ITEM_ID = :C1 and IS_HTML = 1"},
        {"a procedure reworded",
         "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :P",
         "select count(*) from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P and ITEM_NAME = 'Reworded'"},
        {"a procedure added",
         "insert into TM_IT_PROGRAM_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME) "
         "select :A, NEXT_KEY('GEN_IT_PROGRAM_ITEMS_ID', 1), :B11, PARENT_ID, 99, 'Added' from TM_IT_PROGRAM_ITEMS "
         "where AUDIT_ID = :A and ITEM_ID = :P",
         "select count(*) from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11 and ITEM_NAME = 'Added'"},
        {"a procedure deleted", "delete from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P",
         "select 1 - count(*) from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"an objective added",
         "insert into TM_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
         "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 9, 'Added')",
         "select count(*) " + inProgram + " and TARGET_DESC = 'Added'"},
        {"an objective reworded",
         "update TM_IT_PROGRAM_TARGETS set TARGET_DESC = 'Reworded' where AUDIT_ID = :A and "
         "TARGET_ID = (select min(TARGET_ID) " +
             inProgram + ")",
         "select count(*) " + inProgram + " and TARGET_DESC = 'Reworded'"},
        {"an objective taken from a procedure",
         "delete from TM_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P",
         "select 1 - sign(count(*)) from TM_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"an objective given to a procedure",
         "insert into TM_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID) select :A, :P, max(TARGET_ID) " +
             inProgram,
         "select count(*) from TM_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P and TARGET_ID = "
         "(select max(TARGET_ID) " +
             inProgram + ")"},
        {"a lead schedule's line taken away",
         "execute procedure UPDATE_AS_IT_LS_FSITEMS(:B12, :A, (select FSITEM_ID from TM_IT_LEADSCHEDULE_FSITEMS "
         "where AUDIT_ID = :A and ITEM_ID = :B12), 0)",
         "select 1 - count(*) from TM_IT_LEADSCHEDULE_FSITEMS where AUDIT_ID = :A and ITEM_ID = :B12"},
        {"a lead schedule's settings",
         "update TM_IT_LEADSCHEDULE_DETAILS set LS_REPORT_LEVEL = -1 where AUDIT_ID = :A and ITEM_ID = :B12",
         "select count(*) from TM_IT_LEADSCHEDULE_DETAILS where AUDIT_ID = :A and ITEM_ID = :B12 "
         "and LS_REPORT_LEVEL = -1"},
        {"a questionnaire's border value",
         "update TM_IT_QUESTIONNAIRE_DETAILS set BORDER_VALUE = 9 where AUDIT_ID = :A and ITEM_ID = :A11",
         "select count(*) from TM_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A and ITEM_ID = :A11 "
         "and BORDER_VALUE = 9"},
        {"a workbook made read-only",
         "update TM_IT_SPREADSHEET_DETAILS set SPREADSHEET_READONLY = 1 where AUDIT_ID = :A and ITEM_ID = :B22",
         "select count(*) from TM_IT_SPREADSHEET_DETAILS where AUDIT_ID = :A and ITEM_ID = :B22 "
         "and SPREADSHEET_READONLY = 1"},
        {"a link's address",
         "update TM_IT_LINK_DETAILS set LINK_URL = 'https://example.test/' where AUDIT_ID = :A and ITEM_ID = :C3",
         "select count(*) from TM_IT_LINK_DETAILS where AUDIT_ID = :A and ITEM_ID = :C3 "
         "and LINK_URL = 'https://example.test/'"},
        {"a file paper's file renamed",
         "update TM_IT_FILE_DETAILS set FILE_NAME = 'Renamed.txt' where AUDIT_ID = :A and ITEM_ID = :C2",
         "select count(*) from TM_IT_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :C2 and FILE_NAME = 'Renamed.txt'"},
    };
    const auto tries = [&](const QString& login, const QString& statement, const QString& stored) {
        return changeAs(login, statement, stored, on);
    };
    expectOnlyMemberMakes(changes, on, testing::HasSubstr("ERRNOPERMISSIONS"));

    const struct
    {
        const char* login;
        const char* what;
        QString statement;
        QString stored;
    } work[] = {
        {"NAIR", "an answer",
         "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) values (:Q, :A, 0) "
         "matching (ITEM_ID, AUDIT_ID)",
         "select count(*) from VIEW_USER_AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and ITEM_VALUE = 0"},
        {"NAIR", "a procedure's note",
         "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) values (:P, :A, 'Seen') "
         "matching (ITEM_ID, AUDIT_ID)",
         "select count(*) from VIEW_USER_AD_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P "
         "and ITEM_NOTE = 'Seen'"},
        {"NAIR", "a question completed",
         "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) values (:Q, :A, 1) "
         "matching (ITEM_ID, AUDIT_ID)",
         "select count(*) from VIEW_USER_AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and COMPLETED = 1"},
        {"NAIR", "a file paper's document",
         "update VIEW_USER_FILE_DETAILS set FILE_DATA = 'signed' where AUDIT_ID = :A and ITEM_ID = :C2",
         "select count(*) from VIEW_USER_FILE_DETAILS where AUDIT_ID = :A and ITEM_ID = :C2 "
         "and cast(FILE_DATA as varchar(10)) = 'signed'"},
        {"READING", "what the team sees of a paper referred to",
         "execute procedure SET_AS_CHECKLIST_REF_ACTIVE(:A2, :A, 1, 1, 1, 1)",
         "select count(*) from VIEW_USER_AS_IT_CHK_REF_IT_SET where AUDIT_ID = :A and ITEM_ID = :Q "
         "and STEPITEM_ID = :A2 and ITEM_TBD = 1 and ITEM_TBC = 1"},
    };
    for (const auto& each : work)
        EXPECT_EQ(tries(each.login, each.statement, each.stored), "no error") << each.login << ": " << each.what;

    lead(employeeOf("OKAFOR"));
    ASSERT_EQ(db.scalar("select coalesce(EDIT_METHOD, 0) from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                        {{"A", engagement}, {"E", employeeOf("OKAFOR")}})
                  .toInt(),
              0);
    for (const auto& change : changes)
        EXPECT_EQ(tries("OKAFOR", change.statement, change.stored), "no error") << change.what;
}

/// A section takes a new or moved section or paper only from a member who could add to it in the engagement's windows:
/// full access as its marks leave it. Section C, checked by the manager, takes nothing, not even from HARLOW, its
/// controller; B.2, which OKAFOR completed, takes more from him and from HARLOW, not from MEMBER; B.1, which holds the
/// completed B11 but is open itself, takes it from MEMBER. Each goes from section B, where all of them may change it.
TEST_F(RightsSweepOnServer, ASectionTakesNewSectionsAndPapersOnlyAsItsMarksAllow)
{
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A", {{"A", engagement}});
    sign("AD_AUDIT_STEPS", "STEP_ID", section(engagement, "C").toInt64(), engagement, "CHECKED", staff.manager,
         QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const struct
    {
        const char* what;
        const char* sql;
        const char* placed; ///< how many of it are then under :T
    } placements[] = {
        {"a new section", "execute procedure ADD_AS_STEP(:A, null, :CODE, 'Added', -1, :T, 1, 1, null)",
         "select count(*) from VIEW_AS_AUDIT_STEPS where AUDIT_ID = :A and PARENT_ID = :T and STEP_SHIF = :CODE"},
        {"a section moved there", "execute procedure UPDATE_AS_STEP_PARENT(:A, :S, :T)",
         "select count(*) from VIEW_AS_AUDIT_STEPS where AUDIT_ID = :A and PARENT_ID = :T and STEP_ID = :S"},
        {"a new link",
         "insert into TM_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
         "values (:A, NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID', 1), :T, -1, 'sitLink', :CODE, 'Bank portal')",
         "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and STEP_ID = :T and ITEM_SHIF = :CODE"},
        {"a paper moved there", "update TM_AUDIT_STEP_ITEMS set STEP_ID = :T where AUDIT_ID = :A and ITEM_ID = :P",
         "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and STEP_ID = :T and ITEM_ID = :P"},
    };
    const struct
    {
        const char* login;
        const char* target;
        bool stored;
    } cases[] = {
        {"MEMBER", "B.1", true},  {"MEMBER", "C", false},  {"HARLOW", "C", false},
        {"MEMBER", "B.2", false}, {"OKAFOR", "B.2", true}, {"HARLOW", "B.2", true},
    };
    const Value fieldwork = section(engagement, "B");
    int run = 0;
    for (const auto& attempt : cases) {
        SCOPED_TRACE(std::string(attempt.login) + " into " + attempt.target);
        const QString code = QString("Z%1").arg(++run);
        db.execute("execute procedure ADD_AS_STEP(:A, null, :CODE, 'To move', -1, :B, 1, 1, null)",
                   {{"A", engagement}, {"CODE", code + "S"}, {"B", fieldwork}});
        db.execute(
            "insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
            "ITEM_NAME) values (:A, NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID', 1), :B, -1, 'sitLink', :CODE, 'To move')",
            {{"A", engagement}, {"CODE", code + "P"}, {"B", fieldwork}});
        const Params on{
            {"A", engagement},
            {"T", section(engagement, attempt.target)},
            {"CODE", code},
            {"S", section(engagement, code + "S")},
            {"P", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                            {{"A", engagement}, {"CODE", code + "P"}})}};
        for (const auto& placement : placements) {
            SCOPED_TRACE(placement.what);
            EXPECT_THAT(runAs(attempt.login, placement.sql, on),
                        testing::HasSubstr(attempt.stored ? "no error" : "ERRNOPERMISSIONS"));
            EXPECT_EQ(db.scalar(placement.placed, on).toInt(), attempt.stored ? 1 : 0);
        }
    }
}

/// The place of a paper among its section's papers, or of a section among its siblings, belongs to the section that
/// holds them: arranging them, or deleting one, numbers anew also those that the member only reads. MEMBER has full
/// access to B.2 and to the engagement's root, but only reads B21 and is denied section A; he may number B21 and A
/// anew, and change nothing else of them, nor number A's own section and paper.
TEST_F(RightsSweepOnServer, APlaceAmongSiblingsChangesWithTheSectionThatHoldsThem)
{
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A", {{"A", engagement}});
    const Value b21 = paper(engagement, "B21");
    db.execute(
        "update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and ITEM_ID = :I and EMPLOYEE_ID = :E",
        {{"A", engagement}, {"I", b21}, {"E", employeeOf("MEMBER")}});
    const Params on{{"A", engagement},
                    {"B21", b21},
                    {"A1", paper(engagement, "A1")},
                    {"SA", section(engagement, "A")},
                    {"SA1", section(engagement, "A.1")}};
    const struct
    {
        const char* what;
        const char* sql;
        const char* stored; ///< 1 when the change was stored
        bool allowed;
    } changes[] = {
        {"B21 numbered anew", "update TM_AUDIT_STEP_ITEMS set ITEM_NO = 7 where AUDIT_ID = :A and ITEM_ID = :B21",
         "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :B21 and ITEM_NO = 7", true},
        {"B21 numbered anew and renamed",
         "update TM_AUDIT_STEP_ITEMS set ITEM_NO = 8, ITEM_NAME = 'Renamed' where AUDIT_ID = :A and ITEM_ID = :B21",
         "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :B21 and ITEM_NO = 8", false},
        {"section A numbered anew", "update TM_AUDIT_STEPS set STEP_NO = 9 where AUDIT_ID = :A and STEP_ID = :SA",
         "select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :SA and STEP_NO = 9", true},
        {"section A numbered anew and renamed",
         "update TM_AUDIT_STEPS set STEP_NO = 10, STEP_NAME = 'Renamed' where AUDIT_ID = :A and STEP_ID = :SA",
         "select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :SA and STEP_NO = 10", false},
        {"section A.1 numbered anew", "update TM_AUDIT_STEPS set STEP_NO = 11 where AUDIT_ID = :A and STEP_ID = :SA1",
         "select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :SA1 and STEP_NO = 11", false},
        {"A1 numbered anew", "update TM_AUDIT_STEP_ITEMS set ITEM_NO = 12 where AUDIT_ID = :A and ITEM_ID = :A1",
         "select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :A1 and ITEM_NO = 12", false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_THAT(runAs("MEMBER", change.sql, on),
                    testing::HasSubstr(change.allowed ? "no error" : "ERRNOPERMISSIONS"));
        EXPECT_EQ(db.scalar(change.stored, on).toInt(), change.allowed ? 1 : 0);
    }
}

/// The document of a file paper is the engagement's work on it, which its sign-off keeps: MEMBER, who may edit the
/// approach and has full access to the letter of representation C2, changes its document and settings while it is
/// open, and neither once OKAFOR completed it, also when he changes a setting with the document in one write, as the
/// paper's window in the structure editor saves both at once.
TEST_F(RightsSweepOnServer, AFilePapersDocumentChangesWithItsSettingsOnlyAsItsSignOffAllows)
{
    letEditTheApproach({"MEMBER"});
    const Params on{{"A", engagement}, {"I", paper(engagement, "C2")}};
    db.execute("update or insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_READONLY, FILE_DATA) "
               "values (:I, :A, 'representation.docx', 0, 'Signed by the directors') matching (ITEM_ID, AUDIT_ID)",
               on);
    const QString stored = "select FILE_NAME || '|' || FILE_READONLY || '|' || cast(FILE_DATA as varchar(100)) "
                           "from AS_IT_FILE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A";
    const struct
    {
        const char* what;
        const char* sql;
        const char* error; ///< empty when the write is allowed
        const char* after;
    } writes[] = {
        {"open: the document and its name",
         "update TM_IT_FILE_DETAILS set FILE_DATA = 'Draft', FILE_NAME = 'draft.docx' "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         "", "draft.docx|0|Draft"},
        {"open: the read-only flag",
         "update TM_IT_FILE_DETAILS set FILE_READONLY = 1 where ITEM_ID = :I and AUDIT_ID = :A", "",
         "draft.docx|1|Draft"},
        {"completed: the read-only flag",
         "update TM_IT_FILE_DETAILS set FILE_READONLY = 0 where ITEM_ID = :I and AUDIT_ID = :A", "ERRNOPERMISSIONS",
         "draft.docx|1|Draft"},
        {"completed: the document alone",
         "update TM_IT_FILE_DETAILS set FILE_DATA = 'Overwritten' where ITEM_ID = :I and AUDIT_ID = :A",
         "ERRNOPERMISSIONS", "draft.docx|1|Draft"},
        {"completed: the document with the read-only flag",
         "update TM_IT_FILE_DETAILS set FILE_DATA = 'Overwritten', FILE_READONLY = 0 "
         "where ITEM_ID = :I and AUDIT_ID = :A",
         "ERRNOPERMISSIONS", "draft.docx|1|Draft"},
        {"completed: the document with its name, as the editor saves it",
         "update or insert into TM_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_READONLY, "
         "FILE_ISTEMPLATE, FILE_DATA) values (:I, :A, 'forged.docx', 'aftDocument', 1, 1, 'Overwritten') "
         "matching (ITEM_ID, AUDIT_ID)",
         "ERRNOPERMISSIONS", "draft.docx|1|Draft"},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        if (QString(write.what).startsWith("completed"))
            signPaper(engagement, "C2", "COMPLETED", staff.manager, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        EXPECT_THAT(runAs("MEMBER", write.sql, on), testing::HasSubstr(*write.error ? write.error : "no error"));
        EXPECT_EQ(db.scalar(stored, on).toString(), write.after);
    }
}

/// A paper that bears a review mark keeps the approach that was reviewed: MEMBER, who may edit the approach and has
/// full access to the completion checklist C1 and the cash program B11, changes their questions, procedures and
/// settings while they are not checked, and nothing of them once the manager checked them, by any road of the
/// structure editor: a weight or a conclusion would change the reviewed score. The question's answer, which its
/// deletion would take, stays with its marks.
TEST_F(RightsSweepOnServer, ACheckedPapersApproachStaysAsItWasReviewed)
{
    letEditTheApproach({"MEMBER"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const Params on{{"A", engagement},
                    {"C1", paper(engagement, "C1")},
                    {"B11", paper(engagement, "B11")},
                    {"Q", question},
                    {"P", proceduresOf(engagement, "B11").back()}};
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_NOTE = 'Confirmed' "
               "where AUDIT_ID = :A and ITEM_ID = :Q",
               on);
    const QString approach =
        "select (select list(ITEM_ID || ':' || ITEM_NAME || ':' || ITEM_WEIGHT_ON_Y, ' ') from AS_IT_CHECKLIST_ITEMS "
        "where AUDIT_ID = :A and STEPITEM_ID = :C1), (select list(CONCLUSION_POINTS || '=' || CONCLUSION_DESC) from "
        "AS_IT_CHKLIST_CONCLUSIONS where AUDIT_ID = :A and ITEM_ID = :C1), (select list(ITEM_NAME) from "
        "AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11), (select count(*) from AS_IT_PROGRAM_TARGETS "
        "where AUDIT_ID = :A and ITEM_ID = :B11), (select list(ITEM_NOTE || CHECKED) from AD_IT_CHECKLIST_ITEMS "
        "where AUDIT_ID = :A and ITEM_ID = :Q), (select count(*) from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A "
        "and ITEM_ID = :Q) from RDB$DATABASE";
    const struct
    {
        const char* what;
        const char* sql;
    } changes[] = {
        {"a question's weight",
         "update TM_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 99 where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a conclusion", "update or insert into TM_IT_CHKLIST_CONCLUSIONS (AUDIT_ID, ITEM_ID, CONCLUSION_POINTS, "
                         "CONCLUSION_DESC) values (:A, :C1, 0, 'Accept') matching (AUDIT_ID, ITEM_ID, "
                         "CONCLUSION_POINTS)"},
        {"a new question",
         "insert into TM_IT_CHECKLIST_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, "
         "ITEM_NAME) select :A, NEXT_KEY('GEN_IT_CHECKLIST_ITEMS_ID', 1), :C1, PARENT_ID, 99, 'Added' "
         "from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a reference of a question, as the checklist's window adds it",
         "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :A, :B11, 'ciaBoth')"},
        {"a question deleted with its answer",
         "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a procedure renamed",
         "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Renamed' where AUDIT_ID = :A and ITEM_ID = :P"},
        {"a new objective", "insert into TM_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
                            "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 9, 'Existence')"},
    };
    // Before the review the weight is his to change; the other changes the approach's test above makes.
    EXPECT_EQ(runAs("MEMBER",
                    "update TM_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 7 where AUDIT_ID = :A and ITEM_ID = :Q", on),
              "no error");
    for (const char* code : {"C1", "B11"})
        signPaper(engagement, code, "CHECKED", staff.manager, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const QStringList before = db.rows(approach, on);
        EXPECT_THAT(runAs("MEMBER", change.sql, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(approach, on), before);
    }
}

/// A question or a procedure that is itself signed off keeps what was signed, also on a paper that is open: MEMBER,
/// who may edit the approach and has full access to C1 and B11, changes neither the question that the manager checked
/// nor the procedure that the partner checked, by text, weight, activity or rule, and deletes neither, alone or below
/// the line above it, which would take the signed answer and its marks along. The lines beside them stay his to change,
/// and the database's administrator still changes the signed ones.
TEST_F(RightsSweepOnServer, ASignedLineOfAnOpenPaperStaysWithItsAnswerAndMarks)
{
    letEditTheApproach({"MEMBER"});
    const qint64 question = questionsOf(engagement, "C1").front(), procedure = proceduresOf(engagement, "B11").back();
    const Params on{{"A", engagement},
                    {"C1", paper(engagement, "C1")},
                    {"B11", paper(engagement, "B11")},
                    {"Q", question},
                    {"Q2", questionsOf(engagement, "C1").back()},
                    {"P", procedure}};
    ASSERT_NE(question, questionsOf(engagement, "C1").back());
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_NOTE = 'Confirmed' "
               "where AUDIT_ID = :A and ITEM_ID = :Q",
               on);
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager,
         QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    sign("AD_IT_PROGRAM_ITEMS", "ITEM_ID", procedure, engagement, "CHECKED_BY_PARTNER", staff.partner,
         QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const QString stored =
        "select (select list(ITEM_ID || ':' || coalesce(PARENT_ID, 0) || ':' || ITEM_NAME || ':' || ITEM_WEIGHT_ON_Y, "
        "' ') from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :C1), (select list(ITEM_ID || ':' || "
        "ITEM_NAME, ' ') from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11), (select list(ITEM_NOTE "
        "|| ITEM_VALUE || CHECKED) from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q), (select "
        "list(CHECKED_BY_PARTNER) from AD_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P), (select count(*) from "
        "AS_AUDIT_ACTIVATOR_OBJECTS where AUDIT_ID = :A and OBJECT_ID in (:Q, :P)) from RDB$DATABASE";
    const auto parentOf = [&](const char* lines, const char* key) {
        return QString("delete from %1 where AUDIT_ID = :A and ITEM_ID = (select PARENT_ID from %1 where AUDIT_ID = "
                       ":A and ITEM_ID = :%2)")
            .arg(lines, key);
    };
    const struct
    {
        const char* what;
        QString sql;
    } changes[] = {
        {"the checked question deleted", "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its parent deleted with it", parentOf("TM_IT_CHECKLIST_ITEMS", "Q")},
        {"its text", "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its weight", "update TM_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 99 where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its rule", "execute procedure ADD_AS_AUDIT_ACT_OBJECTS(:Q, 3, :A, 1, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0)"},
        {"it deactivated", "update TM_IT_CHECKLIST_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"the checked procedure deleted", "delete from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"its parent deleted with it", parentOf("TM_IT_PROGRAM_ITEMS", "P")},
        {"its text", "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :P"},
        {"its rule", "execute procedure ADD_AS_AUDIT_ACT_OBJECTS(:P, 4, :A, 1, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0)"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const QStringList before = db.rows(stored, on);
        EXPECT_THAT(runAs("MEMBER", change.sql, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(stored, on), before);
    }
    EXPECT_EQ(runAs("MEMBER",
                    "update TM_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 7 where AUDIT_ID = :A and ITEM_ID = :Q2", on),
              "no error");
    EXPECT_EQ(runAs("MEMBER", "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q2", on),
              "no error");
    db.execute("update AS_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 5 where AUDIT_ID = :A and ITEM_ID = :Q", on);
    EXPECT_EQ(db.scalar("select ITEM_WEIGHT_ON_Y from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q", on)
                  .toInt(),
              5);
}

/// The same rules hold in a transaction that sees the database as it was when it began: MEMBER, in such a transaction
/// that began while C1's question and B11 bore no mark, changes neither once the manager checked the question and the
/// partner the program, as both checks read the marks committed since. Once the engagement is completed he changes
/// none of its lines, signed or not.
TEST_F(RightsSweepOnServer, ASnapshotThatBeganBeforeTheMarksChangesNothingSignedSinceNorAnythingOnceCompleted)
{
    letEditTheApproach({"MEMBER"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const Params on{{"A", engagement},
                    {"Q", question},
                    {"Q2", questionsOf(engagement, "C1").back()},
                    {"P", proceduresOf(engagement, "B11").back()}};
    const QString lines = "select (select list(ITEM_ID || ':' || ITEM_NAME, ' ') from AS_IT_CHECKLIST_ITEMS where "
                          "AUDIT_ID = :A), (select list(ITEM_ID || ':' || ITEM_NAME, ' ') from AS_IT_PROGRAM_ITEMS "
                          "where AUDIT_ID = :A) from RDB$DATABASE";
    const QStringList before = db.rows(lines, on);
    {
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_GT(
            work.scalar(SqlText::dynamic("select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A"), on).toInt(),
            0);
        sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager,
             QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        signPaper(engagement, "B11", "CHECKED_BY_PARTNER", staff.partner, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        for (const char* sql : {
                 "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :Q",
                 "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q",
                 "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :P",
             })
            EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(sql), on); }),
                        testing::HasSubstr("ERRNOPERMISSIONS"))
                << sql;
        work.commit();
    }
    EXPECT_EQ(db.rows(lines, on), before);

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
    for (const char* sql : {
             "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :Q2",
             "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q",
         })
        EXPECT_THAT(runAs("MEMBER", sql, on), testing::HasSubstr("ERRAUDITISCOMPLETED")) << sql;
    EXPECT_EQ(db.rows(lines, on), before);
}

/// A paper is not deleted with what was signed in it: MEMBER, who may edit the approach and has full access to C1 and
/// its section, deletes C1 neither while one of its questions bears a review mark, nor while the paper itself does,
/// nor in a snapshot that began before a question was checked; the signed answer stays. Unmarked, it is his to delete.
TEST_F(RightsSweepOnServer, APaperIsNotDeletedWithTheReviewedWorkInIt)
{
    letEditTheApproach({"MEMBER"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const Value c1 = paper(engagement, "C1");
    const Params on{{"A", engagement}, {"C1", c1}, {"Q", question}};
    const QString deletion = "delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1";
    const QString kept = "select (select count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = "
                         ":C1), (select list(ITEM_NOTE || CHECKED) from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and "
                         "ITEM_ID = :Q), (select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = "
                         ":C1) from RDB$DATABASE";
    const QDateTime monday(QDate(2026, 3, 2), QTime(9, 0));
    const auto unmark = [&](const char* table) {
        db.execute(QString("update %1 set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null where AUDIT_ID = :A and "
                           "ITEM_ID = :ID")
                       .arg(table),
                   {{"A", engagement}, {"ID", QString(table) == "AD_AUDIT_STEP_ITEMS" ? c1 : Value(question)}});
    };
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_NOTE = 'Confirmed' "
               "where AUDIT_ID = :A and ITEM_ID = :Q",
               on);
    {
        SCOPED_TRACE("a snapshot that began before the question was checked");
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_EQ(work.scalar(SqlText::dynamic("select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                               "ITEM_ID = :C1"),
                              on)
                      .toInt(),
                  1);
        sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, monday);
        const QStringList before = db.rows(kept, on);
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(deletion), on); }),
                    testing::HasSubstr("ERRNOPERMISSIONS"));
        work.rollback();
        EXPECT_EQ(db.rows(kept, on), before);
    }
    {
        SCOPED_TRACE("its question checked");
        const QStringList before = db.rows(kept, on);
        EXPECT_THAT(runAs("MEMBER", deletion, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(kept, on), before);
    }
    unmark("AD_IT_CHECKLIST_ITEMS");
    signPaper(engagement, "C1", "CHECKED", staff.manager, monday);
    {
        SCOPED_TRACE("the paper checked");
        const QStringList before = db.rows(kept, on);
        EXPECT_THAT(runAs("MEMBER", deletion, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(kept, on), before);
    }
    unmark("AD_AUDIT_STEP_ITEMS");
    EXPECT_EQ(runAs("MEMBER", deletion, on), "no error");
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :C1", on).toInt(),
              0);
}

/// A paper is not deleted with the work that a colleague prepared in it, as its windows keep that work: MEMBER, who may
/// edit the approach and has full access to B.1 and C, deletes neither the cash program B11 that NAIR completed, alone
/// or with its section, nor C1 while NAIR's completed question stands in it, also in a snapshot that began before she
/// completed it. The team leader at full access is refused as he is; as the controller of the root, and HARLOW, who
/// controls the papers, delete them, and MEMBER deletes the letter C2 that he completed himself. Nobody deletes one
/// once the engagement is completed. A1's checked questions, which refer to B11, lose those references first: a signed
/// reference keeps its paper by a rule of its own.
TEST_F(RightsSweepOnServer, APaperThatAColleagueCompletedIsDeletedOnlyByItsCompleterAndItsControllers)
{
    letEditTheApproach({"MEMBER", "HARLOW"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const Params on{{"A", engagement},
                    {"B11", paper(engagement, "B11")},
                    {"C1", paper(engagement, "C1")},
                    {"C2", paper(engagement, "C2")},
                    {"B1", section(engagement, "B.1")},
                    {"Q", question}};
    const QString deletion = "delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :%1";
    const QString sectionDeletion = "delete from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :B1";
    const QString kept =
        "select (select list(ITEM_SHIF, ' ') from (select ITEM_SHIF from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
        "and ITEM_ID in (:B11, :C1, :C2) order by ITEM_SHIF)), (select count(*) from AS_IT_PROGRAM_ITEMS where "
        "AUDIT_ID = :A and STEPITEM_ID = :B11), (select count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and "
        "STEPITEM_ID = :C1), (select list(ITEM_NOTE || COMPLETED || COMPLETED_BY) from AD_IT_CHECKLIST_ITEMS where "
        "AUDIT_ID = :A and ITEM_ID = :Q), (select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = "
        ":B1) from RDB$DATABASE";
    db.execute("delete from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11", on);
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_NOTE = 'Confirmed' "
               "where AUDIT_ID = :A and ITEM_ID = :Q",
               on);
    {
        SCOPED_TRACE("a snapshot that began before the question was completed");
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_EQ(
            work.scalar(SqlText::dynamic("select count(*) from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = "
                                         ":C1"),
                        on)
                .toInt(),
            1);
        sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "COMPLETED", staff.assistant, kMarkedOn);
        const QStringList before = db.rows(kept, on);
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(deletion.arg("C1")), on); }),
                    testing::HasSubstr("ERRNOPERMISSIONS"));
        work.rollback();
        EXPECT_EQ(db.rows(kept, on), before);
    }
    const QStringList before = db.rows(kept, on);
    for (const auto& [what, sql] : std::initializer_list<std::pair<const char*, QString>>{
             {"the completed program", deletion.arg("B11")},
             {"its section", sectionDeletion},
             {"the checklist with her completed question", deletion.arg("C1")}}) {
        EXPECT_THAT(runAs("MEMBER", sql, on), testing::HasSubstr("ERRNOPERMISSIONS")) << what;
        EXPECT_EQ(db.rows(kept, on), before) << what;
    }
    sign("AD_AUDIT_STEP_ITEMS", "ITEM_ID", on["C2"].toInt64(), engagement, "COMPLETED", employeeOf("MEMBER"),
         kMarkedOn);
    EXPECT_EQ(runAs("MEMBER", deletion.arg("C2"), on), "no error") << "his own completed letter";

    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", on);
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               Params(on).set("E", employeeOf("OKAFOR")));
    EXPECT_THAT(runAs("OKAFOR", deletion.arg("B11"), on), testing::HasSubstr("ERRNOPERMISSIONS"))
        << "the leader at full access";
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 4, 1, 1)",
               {{"ID", root}, {"A", engagement}, {"E", employeeOf("OKAFOR")}});
    EXPECT_EQ(runAs("OKAFOR", sectionDeletion, on), "no error") << "the leader as the root's controller";

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
    EXPECT_THAT(runAs("HARLOW", deletion.arg("C1"), on), testing::HasSubstr("ERRAUDITISCOMPLETED"));
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", on);
    EXPECT_EQ(runAs("HARLOW", deletion.arg("C1"), on), "no error") << "the controller";
    EXPECT_EQ(db.rows(kept, on), QStringList{"<null>|0|0|<null>|0"});
}

/// The approach's editors read the marks of an engagement's questions and procedures at once, to grey what the server
/// refuses for signed work: each login gets those of the papers that it may read and none of the others. MEMBER, who
/// is denied section A, gets the marked procedures of B11 and B21 but not A1's checked question; READER gets all
/// three; DENIED, OUTSIDER off the team and MEMBER on Brightwater Foods get none; NEWCOMER may not ask.
TEST_F(RightsSweepOnServer, TheMarksOfTheLinesGoOnlyToWhoMayReadTheirPaper)
{
    const auto marked = [&](const QString& login, qint64 audit) {
        QStringList papers;
        for (const QString& row : rowsAs(login,
                                         "select PAPER_ID, COMPLETED, COMPLETED_BY, CHECKED from "
                                         "GET_USER_MARKED_LINES(:A)",
                                         {{"A", audit}})) {
            const QStringList values = row.split('|');
            papers << db.scalar("select ITEM_SHIF from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                                {{"A", audit}, {"I", values[0]}})
                              .toString() +
                          QString(" completed:%1 by:%2 checked:%3").arg(values[1], values[2], values[3]);
        }
        papers.sort();
        return papers;
    };
    const QString nair = QString::number(employeeOf("NAIR"));
    const QString okafor = QString::number(employeeOf("OKAFOR"));
    const QStringList all{"A1 completed:1 by:" + nair + " checked:1", "B11 completed:1 by:" + nair + " checked:0",
                          "B21 completed:1 by:" + okafor + " checked:1"};
    EXPECT_EQ(marked("READER", engagement), all);
    EXPECT_EQ(marked("MEMBER", engagement), all.mid(1));
    for (const char* login : {"DENIED", "OUTSIDER"})
        EXPECT_EQ(marked(login, engagement), QStringList()) << login;
    EXPECT_EQ(marked("MEMBER", other), QStringList());
    EXPECT_THAT(runAs("NEWCOMER", "select * from GET_USER_MARKED_LINES(:A)", {{"A", engagement}}),
                testing::HasSubstr("no permission"));
}

/// A paper's kind says which of its tables hold its work: one that keeps signed work keeps its kind, as another kind
/// would show none of it, and stays active, as an inactive one leaves its work out of the engagement's. MEMBER, who
/// may edit the approach at full access, changes the kind or the activity neither of the cash program B11 that NAIR
/// completed, nor of C1 while its question bears the manager's mark, nor once C1 itself does; HARLOW, who controls
/// B11, still may, and MEMBER may of the open link C3. Its section, place and name move as before.
TEST_F(RightsSweepOnServer, APaperThatKeepsSignedWorkKeepsItsKindAndStaysActive)
{
    letEditTheApproach({"MEMBER", "HARLOW"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const Params on{{"A", engagement},
                    {"B11", paper(engagement, "B11")},
                    {"C1", paper(engagement, "C1")},
                    {"C3", paper(engagement, "C3")},
                    {"C", section(engagement, "C")},
                    {"Q", question}};
    const QString kind =
        "update TM_AUDIT_STEP_ITEMS set ITEM_TYPE = 'sitDocument' where AUDIT_ID = :A and ITEM_ID = :%1";
    const QString inactive = "update TM_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_ID = :%1";
    const QString kinds =
        "select list(ITEM_SHIF || ':' || ITEM_TYPE || ':' || ITEM_ACTIVE, ' ') from (select ITEM_SHIF, ITEM_TYPE, "
        "ITEM_ACTIVE from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID in (:B11, :C1, :C3) order by ITEM_SHIF)";
    const QString before = db.scalar(kinds, on).toString();
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, kMarkedOn);
    for (const QString& change : {kind, inactive}) {
        EXPECT_THAT(runAs("MEMBER", change.arg("B11"), on), testing::HasSubstr("ERRNOPERMISSIONS"))
            << "NAIR's program: " << change.toStdString();
        EXPECT_THAT(runAs("MEMBER", change.arg("C1"), on), testing::HasSubstr("ERRNOPERMISSIONS"))
            << "a checked question: " << change.toStdString();
    }
    EXPECT_THAT(runAs("HARLOW", kind.arg("C1"), on), testing::HasSubstr("ERRNOPERMISSIONS"))
        << "for the controller too";
    db.execute("update AD_IT_CHECKLIST_ITEMS set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null where AUDIT_ID = "
               ":A and ITEM_ID = :Q",
               on);
    signPaper(engagement, "C1", "CHECKED", staff.manager, kMarkedOn);
    EXPECT_THAT(runAs("MEMBER", kind.arg("C1"), on), testing::HasSubstr("ERRNOPERMISSIONS")) << "C1 checked";
    EXPECT_THAT(runAs("MEMBER", inactive.arg("C1"), on), testing::HasSubstr("ERRNOPERMISSIONS")) << "C1 checked";
    EXPECT_EQ(db.scalar(kinds, on).toString(), before);
    EXPECT_EQ(runAs("MEMBER",
                    "update TM_AUDIT_STEP_ITEMS set STEP_ID = :C, ITEM_NO = -1, ITEM_NAME = 'Cash' where AUDIT_ID = :A "
                    "and ITEM_ID = :B11",
                    on),
              "no error");
    EXPECT_EQ(runAs("HARLOW", kind.arg("B11"), on), "no error");
    EXPECT_EQ(runAs("MEMBER", kind.arg("C3"), on), "no error");
    EXPECT_EQ(runAs("MEMBER", inactive.arg("C3"), on), "no error");
    EXPECT_EQ(db.scalar(kinds, on).toString(), "B11:sitDocument:1 C1:sitChecklist:1 C3:sitDocument:0");

    // The team leader sets the checked C1 inactive also in the one change that renames it, as a paper's editor saves
    // its settings; its kind stays his to keep as anybody's.
    letEditTheApproach({"OKAFOR"});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               Params(on).set("E", employeeOf("OKAFOR")));
    EXPECT_THAT(runAs("OKAFOR", kind.arg("C1"), on), testing::HasSubstr("ERRNOPERMISSIONS")) << "the leader's kind";
    EXPECT_EQ(runAs("OKAFOR",
                    "update TM_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0, ITEM_NAME = 'Completion' where AUDIT_ID = :A "
                    "and ITEM_ID = :C1",
                    on),
              "no error");
    EXPECT_EQ(db.scalar(kinds, on).toString(), "B11:sitDocument:1 C1:sitChecklist:0 C3:sitDocument:0");
}

// A section that holds a paper with a colleague's completed or a reviewed line is kept active below the team leader,
// as the paper itself is: setting the section inactive takes the work in it out of the engagement's.
TEST_F(RightsSweepOnServer, ASectionThatHoldsSignedWorkStaysActiveBelowTheTeamLeader)
{
    letEditTheApproach({"MEMBER"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const Params on{{"A", engagement}, {"B", section(engagement, "B")}, {"C", section(engagement, "C")}};
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, kMarkedOn);
    const QString active = "select list(STEP_SHIF || ':' || STEP_ACTIVE, ' ') from (select STEP_SHIF, STEP_ACTIVE "
                           "from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID in (:B, :C) order by STEP_SHIF)";
    const QString before = db.scalar(active, on).toString();
    for (const char* key : {"B", "C"}) {
        EXPECT_THAT(runAs("MEMBER",
                          QStringLiteral("update TM_AUDIT_STEPS set STEP_ACTIVE = 0 where AUDIT_ID = :A "
                                         "and STEP_ID = :%1")
                              .arg(QLatin1StringView(key)),
                          on),
                    testing::HasSubstr("ERRNOPERMISSIONS"))
            << key;
    }
    EXPECT_EQ(db.scalar(active, on).toString(), before);

    // The member sets it inactive once nothing in it is signed off; the team leader whatever it holds.
    for (const char* table : {"AD_AUDIT_STEPS", "AD_AUDIT_STEP_ITEMS", "AD_IT_CHECKLIST_ITEMS", "AD_IT_PROGRAM_ITEMS"})
        db.execute(QStringLiteral("update %1 set COMPLETED = 0, CHECKED = 0, CHECKED_BY_MANAGER = 0, "
                                  "CHECKED_BY_PARTNER = 0 where AUDIT_ID = :A")
                       .arg(QLatin1StringView(table)),
                   on);
    EXPECT_EQ(runAs("MEMBER", "update TM_AUDIT_STEPS set STEP_ACTIVE = 0 where AUDIT_ID = :A and STEP_ID = :C", on),
              "no error");
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, kMarkedOn);
    letEditTheApproach({"OKAFOR"});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               Params(on).set("E", employeeOf("OKAFOR")));
    EXPECT_EQ(runAs("OKAFOR", "update TM_AUDIT_STEPS set STEP_ACTIVE = 0 where AUDIT_ID = :A and STEP_ID = :B", on),
              "no error");
    EXPECT_EQ(db.scalar(active, on).toString(), "B:0 C:0");
}

/// A section is not deleted with the signed work in it, its own marks or those of a section below it, as a paper is
/// not: MEMBER, who may edit the approach and has full access to B, deletes neither a section the manager checked, nor
/// one that holds such a section, nor one that OKAFOR completed, also in a snapshot that began before the mark; HARLOW,
/// who controls them, deletes the completed one and not the checked one. B.1 keeps NAIR's completed B11 by the papers'
/// own rule. Once nothing in it is signed, MEMBER deletes it.
TEST_F(RightsSweepOnServer, ASectionIsNotDeletedWithTheSignedWorkInIt)
{
    letEditTheApproach({"MEMBER", "HARLOW"});
    const auto add = [&](const char* code, const QString& parent) {
        db.execute("execute procedure ADD_AS_STEP(:A, null, :CODE, 'Signed alone', -1, :P, 1, 1, null)",
                   {{"A", engagement}, {"CODE", code}, {"P", section(engagement, parent)}});
        return section(engagement, code).toInt64();
    };
    for (const char* code : {"ZR", "ZP", "ZC", "ZS"})
        add(code, "B");
    add("ZQ", "ZP");
    for (const char* code : {"ZR", "ZQ"})
        sign("AD_AUDIT_STEPS", "STEP_ID", section(engagement, code).toInt64(), engagement, "CHECKED", staff.manager,
             kMarkedOn);
    sign("AD_AUDIT_STEPS", "STEP_ID", section(engagement, "ZC").toInt64(), engagement, "COMPLETED", staff.manager,
         kMarkedOn);
    const QString deletion = "delete from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :S";
    const struct
    {
        const char* login;
        const char* section;
        bool deleted;
    } attempts[] = {
        {"MEMBER", "ZR", false}, {"HARLOW", "ZR", false},  {"MEMBER", "ZP", false},
        {"MEMBER", "ZC", false}, {"MEMBER", "B.1", false}, {"HARLOW", "ZC", true},
    };
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(std::string(attempt.login) + " deleting " + attempt.section);
        const Params on{{"A", engagement}, {"S", section(engagement, attempt.section)}};
        EXPECT_THAT(runAs(attempt.login, deletion, on),
                    testing::HasSubstr(attempt.deleted ? "no error" : "ERRNOPERMISSIONS"));
        EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :S", on).toInt(),
                  attempt.deleted ? 0 : 1);
    }
    {
        SCOPED_TRACE("a snapshot that began before the section was checked");
        const Params on{{"A", engagement}, {"S", section(engagement, "ZS")}};
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_EQ(work.scalar(SqlText::dynamic("select count(*) from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID "
                                               "= :S"),
                              on)
                      .toInt(),
                  1);
        sign("AD_AUDIT_STEPS", "STEP_ID", on["S"].toInt64(), engagement, "CHECKED", staff.manager, kMarkedOn);
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(deletion), on); }),
                    testing::HasSubstr("ERRNOPERMISSIONS"));
        work.rollback();
    }
    db.execute("update AD_AUDIT_STEPS set CHECKED = 0, CHECKED_ON = null, CHECKED_BY = null where AUDIT_ID = :A",
               {{"A", engagement}});
    EXPECT_EQ(runAs("MEMBER", deletion, {{"A", engagement}, {"S", section(engagement, "ZP")}}), "no error");
    EXPECT_EQ(db.scalar("select list(STEP_SHIF, ' ') from (select STEP_SHIF from AS_AUDIT_STEPS where AUDIT_ID = :A "
                        "and STEP_SHIF starting with 'Z' order by STEP_SHIF)",
                        {{"A", engagement}})
                  .toString(),
              "ZR ZS");
}

/// The structure editor greys what the section guard refuses for signed work by the server's own list of the sections
/// that hold such work for the caller, with those above them, among the sections he has full access to. On the
/// fixture (its root FA) A1 is checked, B21 in B.2 has a checked procedure, and B11 in B.1 is NAIR's completion: A
/// for all but MEMBER, who is denied it, B.1 for all but NAIR, B.2 for all. READER, at read, gets none, and so do
/// DENIED, OUTSIDER off the team and NAIR on Brightwater Foods, which she is not on; NEWCOMER may not ask.
TEST_F(RightsSweepOnServer, TheSectionsThatHoldSignedWorkAreListedForTheirMemberAlone)
{
    const struct
    {
        const char* login;
        qint64 audit;
        const char* sections;
    } cases[] = {{"NAIR", engagement, "A B B.2 FA"},
                 {"MEMBER", engagement, "B B.1 B.2 FA"},
                 {"OKAFOR", engagement, "A B B.1 B.2 FA"},
                 {"HARLOW", engagement, "A B B.2 FA"},
                 {"READER", engagement, ""},
                 {"DENIED", engagement, ""},
                 {"OUTSIDER", engagement, ""},
                 {"NAIR", other, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(scalarAs(c.login, kSignedSections, {{"A", c.audit}}), c.sections) << c.login << " " << c.audit;
    EXPECT_THAT(runAs("NEWCOMER", "select * from GET_USER_SIGNED_SECTIONS(:A)", {{"A", engagement}}),
                testing::HasSubstr("no permission for EXECUTE"));
}

/// A section goes with its papers, whose own guard keeps the signed work in them: MEMBER, who may edit the approach,
/// with full access to B and C, deletes C neither while C1 or its question bears a review mark nor while C1 bears a
/// colleague's completion, nor B while B21 in B.2 below it bears OKAFOR's; each time the server's list for the
/// structure editor names the section. The team leader at full access is refused the same; READER and DENIED change no
/// section, and OUTSIDER reaches none. MEMBER deletes C once nothing in it is signed, and the list no longer names it.
TEST_F(RightsSweepOnServer, ASectionGoesOnlyWithoutThePapersSignedWorkAndItsListSaysSo)
{
    letEditTheApproach({"MEMBER", "READER", "DENIED", "OKAFOR"});
    const qint64 question = questionsOf(engagement, "C1").front();
    const qint64 c1 = paper(engagement, "C1").toInt64();
    const Params on{{"A", engagement},
                    {"B", section(engagement, "B")},
                    {"C", section(engagement, "C")},
                    {"B2", section(engagement, "B.2")},
                    {"B11", paper(engagement, "B11")}};
    const QString deletion = "delete from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :%1";
    const QString kept = "select list(STEP_SHIF, ' ') from (select STEP_SHIF from AS_AUDIT_STEPS "
                         "where AUDIT_ID = :A order by STEP_SHIF)";
    const auto clear = [&](const QString& table, const Value& id) {
        db.execute(
            QStringLiteral("update %1 set COMPLETED = 0, COMPLETED_BY = null, CHECKED = 0, "
                           "CHECKED_BY_MANAGER = 0, CHECKED_BY_PARTNER = 0 where AUDIT_ID = :A and ITEM_ID = :ID")
                .arg(table),
            {{"A", engagement}, {"ID", id}});
    };
    const auto signedSections = [&] { return scalarAs("MEMBER", kSignedSections, on).split(' '); };
    // A1's checked questions refer to B11: a signed reference keeps its paper by a rule of its own. B.2's own
    // completion is taken back, so that B21 alone keeps B.
    db.execute("delete from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11", on);
    db.execute("update AD_AUDIT_STEPS set COMPLETED = 0 where AUDIT_ID = :A and STEP_ID = :B2", on);
    const QString before = db.scalar(kept, on).toString();
    EXPECT_EQ(before, "A A.1 B B.1 B.2 C FA");

    const struct
    {
        const char* what;
        std::function<void()> sign, unsign;
        const char* key;
    } cases[] = {
        {"C1's question checked",
         [&] { sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, kMarkedOn); },
         [&] { clear("AD_IT_CHECKLIST_ITEMS", question); }, "C"},
        {"C1 checked", [&] { signPaper(engagement, "C1", "CHECKED", staff.manager, kMarkedOn); },
         [&] { clear("AD_AUDIT_STEP_ITEMS", c1); }, "C"},
        {"C1 completed by OKAFOR", [&] { signPaper(engagement, "C1", "COMPLETED", staff.manager, kMarkedOn); },
         [&] { clear("AD_AUDIT_STEP_ITEMS", c1); }, "C"},
        {"B21 below B completed by OKAFOR", [] {}, [] {}, "B"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        each.sign();
        EXPECT_THAT(signedSections(), testing::Contains(QString(each.key)));
        EXPECT_THAT(runAs("MEMBER", deletion.arg(QLatin1StringView(each.key)), on),
                    testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.scalar(kept, on).toString(), before);
        each.unsign();
    }

    signPaper(engagement, "C1", "CHECKED", staff.manager, kMarkedOn);
    for (const char* login : {"READER", "DENIED"})
        EXPECT_THAT(runAs(login, deletion.arg("C"), on), testing::HasSubstr("ERRNOPERMISSIONS")) << login;
    EXPECT_EQ(runAs("OUTSIDER", deletion.arg("C"), on), "no error") << "a statement that finds no section";
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               Params(on).set("E", employeeOf("OKAFOR")));
    EXPECT_THAT(runAs("OKAFOR", deletion.arg("C"), on), testing::HasSubstr("ERRNOPERMISSIONS")) << "the leader";
    EXPECT_EQ(db.scalar(kept, on).toString(), before);

    clear("AD_AUDIT_STEP_ITEMS", c1);
    EXPECT_THAT(signedSections(), testing::Not(testing::Contains(QString("C"))));
    EXPECT_EQ(runAs("MEMBER", deletion.arg("C"), on), "no error");
    EXPECT_EQ(db.scalar(kept, on).toString(), "A A.1 B B.1 B.2 FA");
}

/// An inactive section holds nothing of the engagement's work, so below the team leader a paper or a section that
/// keeps work signed off for the member goes into none, as it is set inactive by none: MEMBER, who may edit the
/// approach and has full access to B and C, moves neither NAIR's completed B11 nor B.1, which holds it, into an
/// inactive section of B, nor C1 with its checked question; he moves the open C3 there, and the team leader B11.
TEST_F(RightsSweepOnServer, WorkSignedOffGoesIntoNoInactiveSectionBelowTheTeamLeader)
{
    letEditTheApproach({"MEMBER"});
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", questionsOf(engagement, "C1").front(), engagement, "CHECKED",
         staff.manager, kMarkedOn);
    db.execute("execute procedure ADD_AS_STEP(:A, null, 'ZI', 'Set aside', -1, :P, 1, 0, null)",
               {{"A", engagement}, {"P", section(engagement, "B")}});
    const Params on{{"A", engagement},
                    {"ZI", section(engagement, "ZI")},
                    {"B1", section(engagement, "B.1")},
                    {"B11", paper(engagement, "B11")},
                    {"C1", paper(engagement, "C1")},
                    {"C3", paper(engagement, "C3")}};
    const QString paperMoved = "update TM_AUDIT_STEP_ITEMS set STEP_ID = :ZI, ITEM_NO = -1 where AUDIT_ID = :A and "
                               "ITEM_ID = :%1";
    const QString where = "select list(I.ITEM_SHIF || '@' || S.STEP_SHIF, ' ') from (select ITEM_SHIF, STEP_ID from "
                          "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID in (:B11, :C1, :C3) order by ITEM_SHIF) "
                          "I join AS_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = :A";
    for (const char* signedPaper : {"B11", "C1"})
        EXPECT_THAT(runAs("MEMBER", paperMoved.arg(QLatin1StringView(signedPaper)), on),
                    testing::HasSubstr("ERRNOPERMISSIONS"))
            << signedPaper;
    EXPECT_THAT(runAs("MEMBER", "execute procedure UPDATE_AS_STEP_PARENT(:A, :B1, :ZI)", on),
                testing::HasSubstr("ERRNOPERMISSIONS"))
        << "B.1, which holds B11";
    EXPECT_EQ(db.scalar("select count(*) from VIEW_AS_AUDIT_STEPS where AUDIT_ID = :A and PARENT_ID = :ZI", on).toInt(),
              0);
    EXPECT_EQ(runAs("MEMBER", paperMoved.arg("C3"), on), "no error");
    EXPECT_EQ(db.scalar(where, on).toString(), "B11@B.1 C1@C C3@ZI");

    letEditTheApproach({"OKAFOR"});
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               Params(on).set("E", employeeOf("OKAFOR")));
    EXPECT_EQ(runAs("OKAFOR", paperMoved.arg("B11"), on), "no error");
    EXPECT_EQ(db.scalar(where, on).toString(), "B11@ZI C1@C C3@ZI");
}

// A section's save that says the section was stored and finds no row is refused as gone, and so is a move of a section
// that has no row, but only to one who may change the engagement's copy: one who is not on the team learns nothing of
// the key.
TEST_F(RightsSweepOnServer, ASavedSectionThatIsGoneIsRefusedAsGoneOnlyToWhoMayChangeTheCopy)
{
    letEditTheApproach({"MEMBER"});
    const Params on{{"A", engagement}, {"C", section(engagement, "C")}};
    for (const char* const statement :
         {"execute procedure UPDATE_AS_STEP_MD(:A, 99999999, 'X', 'X', -1, :C, 1, 1, null, null, null, null, null, 1)",
          "execute procedure UPDATE_AS_STEP_PARENT(:A, 99999999, :C)"}) {
        SCOPED_TRACE(statement);
        EXPECT_THAT(runAs("MEMBER", statement, on), testing::HasSubstr("ERRROWGONE"));
        EXPECT_THAT(runAs("OUTSIDER", statement, on), testing::HasSubstr("ERRNOTATEAMMEMBER"));
        EXPECT_THAT(runAs("NAIR", statement, on), testing::HasSubstr("no permission for EXECUTE"));
    }
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEPS where STEP_ID = 99999999"), 0);
}

/// The engagement's parameters belong to its root and only the structure editor writes them, as the methodology's save
/// does: a new one, a value changed and one removed each change only for a member whose login may edit approaches,
/// beside the team row's flag or leadership and full access at the root. NAIR has the flag and no "AuditMethods";
/// READING leads with the flag and holds "AuditMethods" only to read; MEMBER has the flag and "AuditMethods" at write;
/// OKAFOR leads with it and no flag. Each has full access at the root here.
TEST_F(RightsSweepOnServer, TheEngagementsParametersChangeOnlyForAMemberWhoseLoginMayEditApproaches)
{
    const qint64 reading = services.addUser("READING", {{"Audits", aclWrite}, {"AuditMethods", aclRead}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", engagement}, {"E", reading}});
    const auto lead = [&](qint64 employee) {
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
                   {{"A", engagement}, {"E", employee}});
    };
    lead(reading);
    letEditTheApproach({"NAIR", "READING", "MEMBER"});
    for (const qint64 employee : {employeeOf("NAIR"), reading, employeeOf("MEMBER"), employeeOf("OKAFOR")})
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 0)",
                   {{"ID", root}, {"A", engagement}, {"E", employee}});
    db.execute("insert into AS_AUDIT_PARAMETERS (AUDIT_ID, PARAMETER_ID, STEP_ID, PARAMETER_NAME, PARAMETER_TYPE, "
               "PARAMETER_VALUE, PARAMETER_VARIABLE) values (:A, NEXT_KEY('GEN_AUDIT_PARAMETERS_ID', 1), :ROOT, "
               "'Sample size', 'ptInteger', '25', 0)",
               {{"A", engagement}, {"ROOT", root}});
    const Params on{
        {"A", engagement},
        {"ROOT", root},
        {"P", db.scalar("select PARAMETER_ID from AS_AUDIT_PARAMETERS where AUDIT_ID = :A and PARAMETER_NAME = "
                        "'Sample size'",
                        {{"A", engagement}})}};

    const struct
    {
        const char* what;
        QString statement;
        QString stored; ///< a query that then gives 1 in the same transaction, through the team's view
    } changes[] = {
        {"a parameter added",
         "update or insert into TM_AUDIT_PARAMETERS (AUDIT_ID, PARAMETER_ID, PARAMETER_NAME, PARAMETER_TYPE, "
         "PARAMETER_VALUE, PARAMETER_VARIABLE, STEP_ID) values (:A, NEXT_KEY('GEN_AUDIT_PARAMETERS_ID', 1), 'Threshold', "
         "'ptCurrency', '50000000', 1, :ROOT)",
         "select count(*) from TM_AUDIT_PARAMETERS where AUDIT_ID = :A and PARAMETER_NAME = 'Threshold'"},
        {"a parameter's value",
         "update or insert into TM_AUDIT_PARAMETERS (AUDIT_ID, PARAMETER_ID, PARAMETER_NAME, PARAMETER_TYPE, "
         "PARAMETER_VALUE, PARAMETER_VARIABLE, STEP_ID) values (:A, :P, 'Sample size', 'ptInteger', '60', 0, :ROOT)",
         "select count(*) from TM_AUDIT_PARAMETERS where AUDIT_ID = :A and PARAMETER_ID = :P "
         "and PARAMETER_VALUE = '60'"},
        {"a parameter removed", "delete from TM_AUDIT_PARAMETERS where PARAMETER_ID = :P and AUDIT_ID = :A",
         "select 1 - count(*) from TM_AUDIT_PARAMETERS where AUDIT_ID = :A and PARAMETER_ID = :P"},
    };
    const auto tries = [&](const QString& login, const QString& statement, const QString& stored) {
        return changeAs(login, statement, stored, on);
    };
    expectOnlyMemberMakes(changes, on, testing::HasSubstr("ERRNOPERMISSIONS"));
    lead(employeeOf("OKAFOR"));
    for (const auto& change : changes)
        EXPECT_EQ(tries("OKAFOR", change.statement, change.stored), "no error") << change.what;
    EXPECT_EQ(db.scalar("select list(PARAMETER_NAME || '=' || PARAMETER_VALUE) from AS_AUDIT_PARAMETERS "
                        "where AUDIT_ID = :A",
                        on)
                  .toString(),
              "Sample size=25");
}

/// A change of an engagement's approach that the tests below try under several logins.
struct TApproachChange
{
    const char* what;
    QString statement;
    QString stored; ///< a query that then gives 1 in the same transaction, through the team's views
};

/// The activation rules of sections, papers and lines change only on the dependencies pages of the structure editor's
/// section dialog and of the papers' editors, which the engagement's windows open only for a member whose login may
/// edit approaches ("AuditMethods" at write): NAIR, who holds nothing but "Work on engagements", and READING, who leads
/// the team with "AuditMethods" at read, both with the team row's right and full access, are refused each change, by
/// the procedures the page calls and by the team's views of the rules' statement lines; MEMBER, with the right and the
/// permission, and OKAFOR, who leads the team with the permission and no team row's right, make each of them.
TEST_F(RightsSweepOnServer, TheActivationRulesChangeOnlyForAMemberWhoseLoginMayEditApproaches)
{
    const auto lead = letReadingLeadTheTeam();
    const Params owner{{"A", engagement}};
    const auto first = [&](const QString& sql) { return db.scalar(sql, owner); };
    const Params on{{"A", engagement},
                    {"C", section(engagement, "C")},
                    {"C1", paper(engagement, "C1")},
                    {"Q", questionsOf(engagement, "C1").front()},
                    {"L", first("select min(ITEM_ID) from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A")},
                    {"L2", first("select max(ITEM_ID) from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A")},
                    {"R", first("select min(ITEM_ID) from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A")},
                    {"AS", first("select min(ASSERTION_ID) from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A")},
                    {"T", first("select min(TYPE_ID) from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :A")},
                    {"S", first("select min(SECTOR_ID) from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :A")}};
    for (const char* key : {"L", "L2", "R", "AS", "T", "S"})
        ASSERT_FALSE(on[key].isNull()) << key;
    // C1 has a rule and a statement line that activates it; its first question has no rule yet.
    db.execute(
        "update or insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID) values (:C1, 2, :A) "
        "matching (OBJECT_ID, OBJECT_TYPE, AUDIT_ID)",
        on);
    db.execute("delete from AS_AUDIT_ACTIVATOR_OBJECTS where OBJECT_ID = :Q and OBJECT_TYPE = 3 and AUDIT_ID = :A", on);
    db.execute("insert into AS_AUDIT_ACTIVATOR_SFPITEMS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ITEM_ID, IS_MATERIAL, "
               "IS_RISK_SIGNIFICANT) values (:C1, 2, :A, :L2, 1, 0)",
               on);
    const QString flags = "0, 1, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
    const QString ofLineRule = "where AUDIT_ID = :A and OBJECT_ID = :C1 and OBJECT_TYPE = 2 and ITEM_ID = :L2";
    const QString lineRule = "from TM_AUDIT_ACTIVATOR_SFPITEMS " + ofLineRule;

    const TApproachChange changes[] = {
        {"a question's rule added", "execute procedure ADD_AS_AUDIT_ACT_OBJECTS(:Q, 3, :A, " + flags,
         "select count(*) from VIEW_AS_AUDIT_ACTIVATOR_OBJ where AUDIT_ID = :A and OBJECT_ID = :Q and OBJECT_TYPE = 3"},
        {"a paper's rule changed", "execute procedure UPDATE_AS_AUDIT_ACT_OBJECTS(:C1, 2, :A, " + flags,
         "select count(*) from VIEW_AS_AUDIT_ACTIVATOR_OBJ where AUDIT_ID = :A and OBJECT_ID = :C1 and OBJECT_TYPE = 2 "
         "and ACTIVE_IN_PROJECT = 0"},
        {"a paper shown for a type of engagement",
         "execute procedure UPDATE_AS_AUDIT_ACT_OBJ_ENG_TYP(:C1, 2, :A, :T, 1, 1, 1)",
         "select count(*) from VIEW_AS_AUDIT_ACT_OBJ_ENG_TYPE where AUDIT_ID = :A and OBJECT_ID = :C1 and TYPE_ID = :T"},
        {"a paper shown for a sector", "execute procedure UPDATE_AS_AUDIT_ACT_OBJ_SECTORS(:C1, 2, :A, :S, 1, 1, 1)",
         "select count(*) from VIEW_AS_AUDIT_ACT_OBJ_SECT_TYPE where AUDIT_ID = :A and OBJECT_ID = :C1 "
         "and SECTOR_ID = :S"},
        {"a paper activated by a material line", "execute procedure UPDATE_AS_AUDIT_ACT_SFPITEMS(:L, :A, :C1, 2, 1, 0)",
         "select count(*) from TM_AUDIT_ACTIVATOR_SFPITEMS where AUDIT_ID = :A and OBJECT_ID = :C1 and ITEM_ID = :L"},
        {"a paper activated by an assertion of an income line",
         "execute procedure UPDATE_AS_AUDIT_ACT_ISITEMS_ATS(:R, :C1, 2, :A, :AS, 0, 1)",
         "select count(*) from TM_AUDIT_ACTIVATOR_ISITEMS_ATS where AUDIT_ID = :A and OBJECT_ID = :C1 "
         "and ASSERTION_ID = :AS"},
        {"a section's line written",
         "insert into TM_AUDIT_ACTIVATOR_SFPITEMS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ITEM_ID, IS_MATERIAL, "
         "IS_RISK_SIGNIFICANT) values (:C, 1, :A, :L, 1, 0)",
         "select count(*) from TM_AUDIT_ACTIVATOR_SFPITEMS where AUDIT_ID = :A and OBJECT_ID = :C and OBJECT_TYPE = 1"},
        {"a question's income line written",
         "insert into TM_AUDIT_ACTIVATOR_ISITEMS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ITEM_ID, IS_MATERIAL, "
         "IS_RISK_SIGNIFICANT) values (:Q, 3, :A, :R, 0, 1)",
         "select count(*) from TM_AUDIT_ACTIVATOR_ISITEMS where AUDIT_ID = :A and OBJECT_ID = :Q and OBJECT_TYPE = 3"},
        {"a paper's line assertion written",
         "insert into TM_AUDIT_ACTIVATOR_SFPITEMS_ATS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ITEM_ID, ASSERTION_ID, "
         "IS_MATERIAL, IS_RISK_SIGNIFICANT) values (:C1, 2, :A, :L, :AS, 1, 0)",
         "select count(*) from TM_AUDIT_ACTIVATOR_SFPITEMS_ATS where AUDIT_ID = :A and OBJECT_ID = :C1 "
         "and ASSERTION_ID = :AS"},
        {"a paper's line rule rewritten",
         "update TM_AUDIT_ACTIVATOR_SFPITEMS set IS_RISK_SIGNIFICANT = 1 " + ofLineRule,
         "select count(*) " + lineRule + " and IS_RISK_SIGNIFICANT = 1"},
        {"a paper's line rule deleted", "delete " + lineRule, "select 1 - count(*) " + lineRule},
    };
    const auto tries = [&](const QString& login, const TApproachChange& change) {
        return changeAs(login, change.statement, change.stored, on);
    };
    expectOnlyMemberMakes(changes, on,
                          testing::AnyOf(testing::HasSubstr("ERRNOPERMISSIONS"), testing::HasSubstr("no permission")));
    lead(employeeOf("OKAFOR"));
    for (const TApproachChange& change : changes)
        EXPECT_EQ(tries("OKAFOR", change), "no error") << change.what;
    EXPECT_EQ(db.scalar("select count(*) " + lineRule + " and IS_RISK_SIGNIFICANT = 0", on).toInt(), 1);
}

/// The engagement's types and sectors, assertions, indicators, statement lines with their formulas, the trial balance's
/// groups and the control activities' assessment weights change only in the structure editor and the lists' own
/// editors, which the engagement's windows open only for a member whose login may edit approaches: NAIR and READING,
/// both with the team row's right and full access at the root, are refused each change, MEMBER and OKAFOR, as leader,
/// make each of them. The chart of accounts keeps to the team row's right, as a trial balance's import creates accounts
/// without the permission and an offline copy's return brings them back.
TEST_F(RightsSweepOnServer, TheEngagementsReferenceListsChangeOnlyForAMemberWhoseLoginMayEditApproaches)
{
    const auto lead = letReadingLeadTheTeam();
    db.execute("insert into AS_AUDIT_METHOD_AUDIT_TYPE (TYPE_ID, AUDIT_ID, TYPE_CODE, TYPE_NAME) "
               "values (NEXT_KEY('GEN_AUDIT_METHOD_AUDIT_TYPE_ID', 1), :A, 'SP', 'Spare')",
               {{"A", engagement}});
    db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (ASSERTION_ID, AUDIT_ID, ASSERTION_CODE, ASSERTION_NAME) "
               "values (NEXT_KEY('GEN_AUDIT_RISK_ASSERTIONS_ID', 1), :A, 'SP', 'Spare')",
               {{"A", engagement}});
    const auto key = [&](const QString& sql) {
        const Value value = db.scalar(sql, {{"A", engagement}});
        EXPECT_FALSE(value.isNull()) << sql.toStdString();
        return value;
    };
    db.execute(
        "insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
        "select NEXT_KEY('GEN_AUDIT_TB_REPORTS_ID', 1), AUDIT_ID, ITEM_ID, 9, 'Spare', 0 from AS_AUDIT_TB_REPORTS "
        "where AUDIT_ID = :A and PARENT_ID is null",
        {{"A", engagement}});
    const Params on{
        {"A", engagement},
        {"SPARE_TYPE", key("select TYPE_ID from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :A and TYPE_CODE = 'SP'")},
        {"S", key("select min(SECTOR_ID) from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :A")},
        {"AS", key("select min(ASSERTION_ID) from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A")},
        {"SPARE_AS",
         key("select ASSERTION_ID from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A and ASSERTION_CODE = 'SP'")},
        {"FI", key("select min(FORMULA_ID) from AS_AUDIT_FINANCIAL_INDICATORS where AUDIT_ID = :A")},
        {"MI", key("select min(FORMULA_ID) from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A")},
        {"L", key("select min(ITEM_ID) from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A")},
        {"F", key("select min(ACCOUNTITEM_ID) from AS_AUDIT_ACCOUNT_ITEMS_FORMULAS where AUDIT_ID = :A")},
        {"BANK", bank},
        {"TB", key("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null")},
        {"SPARE_TB", key("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and ITEM_NAME = 'Spare'")}};

    const TApproachChange changes[] = {
        {"a type of engagement added",
         "execute procedure ADD_AS_AUDIT_METHOD_AUDIT_TYPE(NEXT_KEY('GEN_AUDIT_METHOD_AUDIT_TYPE_ID', 1), :A, 'AD', "
         "'Added', null)",
         "select count(*) from VIEW_AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :A and TYPE_NAME = 'Added'"},
        {"a type of engagement deleted", "execute procedure DELETE_AS_AUDIT_METHOD_AUDIT_T(:SPARE_TYPE, :A)",
         "select 1 - count(*) from VIEW_AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :A and TYPE_ID = :SPARE_TYPE"},
        {"a sector renamed", "execute procedure UPDATE_AS_AUDIT_METHOD_SECT_TYP(:S, :A, 'RN', 'Renamed', null)",
         "select count(*) from VIEW_AS_AUDIT_METHOD_SECT_TYPE where AUDIT_ID = :A and SECTOR_ID = :S "
         "and SECTOR_NAME = 'Renamed'"},
        {"a sector renamed by the column it changes",
         "execute procedure UPDATE_AS_AUDIT_METHOD_SECT_TYP(:S, :A, null, 'Named', null, ',SECTOR_NAME,')",
         "select count(*) from VIEW_AS_AUDIT_METHOD_SECT_TYPE where AUDIT_ID = :A and SECTOR_ID = :S "
         "and SECTOR_NAME = 'Named' and SECTOR_CODE is not null"},
        {"an assertion added",
         "insert into TM_AUDIT_RISK_ASSERTIONS (ASSERTION_ID, AUDIT_ID, ASSERTION_CODE, ASSERTION_NAME) "
         "values (NEXT_KEY('GEN_AUDIT_RISK_ASSERTIONS_ID', 1), :A, 'AD', 'Added')",
         "select count(*) from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A and ASSERTION_NAME = 'Added'"},
        {"an assertion renamed",
         "update TM_AUDIT_RISK_ASSERTIONS set ASSERTION_NAME = 'Renamed' where AUDIT_ID = :A and ASSERTION_ID = :AS",
         "select count(*) from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A and ASSERTION_ID = :AS "
         "and ASSERTION_NAME = 'Renamed'"},
        {"an assertion deleted",
         "delete from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A and ASSERTION_ID = :SPARE_AS",
         "select 1 - count(*) from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A and ASSERTION_ID = :SPARE_AS"},
        {"a financial indicator's formula",
         "update TM_AUDIT_FINANCIAL_INDICATORS set FORMULA_SOURCE = '1' where AUDIT_ID = :A and FORMULA_ID = :FI",
         "select count(*) from TM_AUDIT_FINANCIAL_INDICATORS where AUDIT_ID = :A and FORMULA_ID = :FI "
         "and FORMULA_SOURCE = '1'"},
        {"a materiality benchmark's range",
         "update TM_AUDIT_MATERIALITY_INDICATORS set FORMULA_RANGE_MAXP = 9 where AUDIT_ID = :A and FORMULA_ID = :MI",
         "select count(*) from TM_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A and FORMULA_ID = :MI "
         "and FORMULA_RANGE_MAXP = 9"},
        {"a statement line renamed",
         "update TM_AUDIT_ACCOUNT_ITEMS set ITEM_NAME = 'Renamed' where AUDIT_ID = :A and ITEM_ID = :L",
         "select count(*) from TM_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_ID = :L and ITEM_NAME = 'Renamed'"},
        {"an income line added",
         "insert into TM_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
         "values (NEXT_KEY('GEN_AUDIT_ACCOUNT_FSITEMS_ID', 1), :A, 99, 'AD', 'Added')",
         "select count(*) from TM_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A and ITEM_NAME = 'Added'"},
        {"a line's formula",
         "update TM_AUDIT_ACCOUNT_ITEMS_FORMULAS set ACCOUNT_FILTER = '9*' where AUDIT_ID = :A and ACCOUNTITEM_ID = :F",
         "select sign(count(*)) from TM_AUDIT_ACCOUNT_ITEMS_FORMULAS where AUDIT_ID = :A and ACCOUNTITEM_ID = :F "
         "and ACCOUNT_FILTER = '9*'"},
        {"a group of the trial balance added",
         "execute procedure UPDATE_AS_AUDIT_TB_REPORTS(null, :TB, :A, null, 'Added', 1)",
         "select count(*) from VIEW_USER_AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and ITEM_NAME = 'Added'"},
        {"a group of the trial balance renamed",
         "execute procedure UPDATE_AS_AUDIT_TB_REPORTS(:SPARE_TB, :TB, :A, 9, 'Renamed', 2)",
         "select count(*) from VIEW_USER_AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and ITEM_ID = :SPARE_TB "
         "and ITEM_NAME = 'Renamed' and CHILD_TYPE = 2"},
        {"a group of the trial balance deleted", "execute procedure DELETE_AS_AUDIT_TB_REPORTS(:SPARE_TB, :A)",
         "select 1 - count(*) from VIEW_USER_AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and ITEM_ID = :SPARE_TB"},
        {"the control activities' assessment weights",
         "update VIEW_AUDIT_CONTROL_ACTION_AS_W set WIS_EFFECTIVE_Y = 7 where AUDIT_ID = :A",
         "select count(*) from VIEW_AUDIT_CONTROL_ACTION_AS_W where AUDIT_ID = :A and WIS_EFFECTIVE_Y = 7"},
    };
    const auto tries = [&](const QString& login, const TApproachChange& change) {
        return changeAs(login, change.statement, change.stored, on);
    };
    expectOnlyMemberMakes(changes, on, testing::HasSubstr("ERRNOPERMISSIONS"));
    const TApproachChange account{
        "an account renamed",
        "update TM_AUDIT_ACCOUNTCHART set ACCOUNT_NAME = 'Renamed' where AUDIT_ID = :A and ACCOUNT_ID = :BANK",
        "select count(*) from TM_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_ID = :BANK "
        "and ACCOUNT_NAME = 'Renamed'"};
    EXPECT_EQ(tries("NAIR", account), "no error");
    lead(employeeOf("OKAFOR"));
    for (const TApproachChange& change : changes)
        EXPECT_EQ(tries("OKAFOR", change), "no error") << change.what;
}

} // namespace
} // namespace quenley::test
