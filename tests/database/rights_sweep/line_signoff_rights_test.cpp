#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

const QDateTime kMarkedOn(QDate(2026, 3, 2), QTime(9, 0));

/// A question or a procedure that a member completed keeps what he prepared, as the engagement's windows keep its
/// answer: one who may edit the approach at full access to the paper neither rewords, reweights, deactivates, gives a
/// rule to or deletes it, alone or with the line above it, nor adds or takes away its references and objectives. The
/// one who completed it and a controller of the paper still do, the team leader as the controller that he is of the
/// engagement's root, and nobody does once the engagement is completed. NAIR completed C1's first question and B11's
/// first procedure; B11 itself is open here, so that only the lines' own marks count.
TEST_F(RightsSweepOnServer, ACompletedLineKeepsWhatWasPreparedForAllButItsCompleterAndTheControllers)
{
    letEditTheApproach({"MEMBER", "HARLOW"});
    const qint64 question = questionsOf(engagement, "C1").front(), procedure = proceduresOf(engagement, "B11").front();
    const Params on{{"A", engagement},
                    {"C1", paper(engagement, "C1")},
                    {"B11", paper(engagement, "B11")},
                    {"A2", paper(engagement, "A2")},
                    {"B12", paper(engagement, "B12")},
                    {"Q", question},
                    {"Q2", questionsOf(engagement, "C1").back()},
                    {"P", procedure}};
    ASSERT_NE(question, questionsOf(engagement, "C1").back());
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :B11",
               on);
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 1, ITEM_NOTE = 'Confirmed' "
               "where AUDIT_ID = :A and ITEM_ID = :Q",
               on);
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "COMPLETED", staff.assistant, kMarkedOn);
    db.execute("insert into AS_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
               "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 9, 'Existence')",
               on);
    db.execute("insert into AS_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID) select :A, :P, TARGET_ID "
               "from AS_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11 and TARGET_DESC = 'Existence'",
               on);
    ASSERT_EQ(db.scalar("select count(*) from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q and "
                        "STEPITEM_ID = :A2",
                        on)
                  .toInt(),
              1);
    const QString stored =
        "select (select list(ITEM_ID || ':' || coalesce(PARENT_ID, 0) || ':' || ITEM_NAME || ':' || ITEM_WEIGHT_ON_Y, "
        "' ') from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :C1), (select list(ITEM_ID || ':' || "
        "ITEM_NAME, ' ') from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11), (select list(ITEM_NOTE "
        "|| ITEM_VALUE || COMPLETED || COMPLETED_BY) from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q), "
        "(select list(COMPLETED || COMPLETED_BY) from AD_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P), "
        "(select list(STEPITEM_ID || ITEM_READONLY) from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = "
        ":Q), (select list(STEPITEM_ID) from AS_IT_PROGRAM_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :P), (select "
        "list(TARGET_ID) from AS_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P), (select count(*) from "
        "AS_AUDIT_ACTIVATOR_OBJECTS where AUDIT_ID = :A and OBJECT_ID in (:Q, :P)), (select list(ITEM_ACTIVE) from "
        "AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q), (select list(ITEM_ACTIVE) from "
        "AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P) from RDB$DATABASE";
    const auto parentOf = [](const char* lines, const char* key) {
        return QString("delete from %1 where AUDIT_ID = :A and ITEM_ID = (select PARENT_ID from %1 where AUDIT_ID = "
                       ":A and ITEM_ID = :%2)")
            .arg(lines, key);
    };
    const struct
    {
        const char* what;
        QString sql;
    } changes[] = {
        {"the question deleted with its answer",
         "delete from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its parent deleted with it", parentOf("TM_IT_CHECKLIST_ITEMS", "Q")},
        {"its text", "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its weight", "update TM_IT_CHECKLIST_ITEMS set ITEM_WEIGHT_ON_Y = 99 where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its rule", "execute procedure ADD_AS_AUDIT_ACT_OBJECTS(:Q, 3, :A, 1, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0)"},
        {"it deactivated", "update TM_IT_CHECKLIST_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a reference added, as the checklist's window adds it",
         "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :A, :B11, 'ciaBoth')"},
        {"its reference removed, as the window removes it",
         "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:Q, :A, :A2)"},
        {"its reference made read-only in the structure editor",
         "update TM_IT_CHKLIST_REF_ITEMS set ITEM_READONLY = 1 where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"the procedure deleted", "delete from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"its text", "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :P"},
        {"it deactivated", "update TM_IT_PROGRAM_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :A and ITEM_ID = :P"},
        {"a reference added", "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:P, :A, :C1)"},
        {"its objective's link taken away",
         "delete from TM_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"the objective that it serves deleted",
         "delete from TM_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11 and TARGET_DESC = 'Existence'"},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const QStringList before = db.rows(stored, on);
        EXPECT_THAT(runAs("MEMBER", change.sql, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(stored, on), before);
    }
    // The structure editor's save writes every reference again as it stands.
    EXPECT_EQ(runAs("MEMBER",
                    "update TM_IT_CHKLIST_REF_ITEMS set ITEM_NO = ITEM_NO + 5, ITEM_READONLY = ITEM_READONLY "
                    "where AUDIT_ID = :A and ITEM_ID = :Q",
                    on),
              "no error");

    // The line beside it, and one that he completed himself, stay his to change.
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", questionsOf(engagement, "C1").back(), engagement, "COMPLETED",
         employeeOf("MEMBER"), kMarkedOn);
    for (const char* sql :
         {"update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'His own' where AUDIT_ID = :A and ITEM_ID = :Q2",
          "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q2, :A, :B11, 'ciaBoth')",
          "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Beside' where AUDIT_ID = :A and STEPITEM_ID = :B11 "
          "and PARENT_ID is not null and ITEM_ID <> :P"})
        EXPECT_EQ(runAs("MEMBER", sql, on), "no error") << sql;

    // The team leader at full access is refused as MEMBER is; as the controller of the root that the engagement
    // makes of its leader, he and the partner, who controls it, rename the completed lines.
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", on);
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               {{"A", engagement}, {"E", employeeOf("OKAFOR")}});
    const QString renameProcedure =
        "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Led' where AUDIT_ID = :A and ITEM_ID = :P";
    EXPECT_THAT(runAs("OKAFOR", renameProcedure, on), testing::HasSubstr("ERRNOPERMISSIONS"));
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 4, 1, 1)",
               {{"ID", root}, {"A", engagement}, {"E", employeeOf("OKAFOR")}});
    EXPECT_EQ(runAs("OKAFOR", renameProcedure, on), "no error");
    EXPECT_EQ(runAs("HARLOW",
                    "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Controlled' where AUDIT_ID = :A and ITEM_ID = :Q",
                    on),
              "no error");
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID in (:Q, :Q2) "
                      "union all select ITEM_NAME from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P "
                      "order by 1",
                      on),
              QStringList({"Controlled", "His own", "Led"}));
    EXPECT_EQ(db.rows("select ITEM_NOTE || ITEM_VALUE || COMPLETED || COMPLETED_BY from AD_IT_CHECKLIST_ITEMS "
                      "where AUDIT_ID = :A and ITEM_ID = :Q",
                      on),
              QStringList{QString("Confirmed11%1").arg(staff.assistant)});

    // Once the engagement is completed, nobody changes a line, his own or one he controls.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
    const QStringList before = db.rows(stored, on);
    for (const auto& [login, sql] : std::initializer_list<std::pair<const char*, const char*>>{
             {"MEMBER", "update TM_IT_CHECKLIST_ITEMS set ITEM_NAME = 'Late' where AUDIT_ID = :A and ITEM_ID = :Q2"},
             {"MEMBER", "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:Q2, :A, :B11)"},
             {"OKAFOR", "delete from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P"},
             {"HARLOW", "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :A, :B11, 'ciaBoth')"}})
        EXPECT_THAT(runAs(login, sql, on), testing::HasSubstr("ERRAUDITISCOMPLETED")) << login << ": " << sql;
    EXPECT_EQ(db.rows(stored, on), before);
}

/// Where a question stands in its checklist decides whether it is asked: below another question it is on only while
/// that one is on and answered as its activation asks, or is a caption. So a question that bears a review mark, or
/// that a colleague completed, keeps its place under its parent for one who may edit the approach at full access: he
/// moves neither it nor a line above it under another line, and changes no caption or activation above it, which
/// would switch the signed answer out of the paper's work; nor does he in a transaction that began before the mark.
/// He still renumbers it under its parent and moves an open question; a controller of the paper moves the completed
/// question, and nobody the checked one.
TEST_F(RightsSweepOnServer, ASignedQuestionKeepsItsParentSoItsAnswerStaysAsked)
{
    letEditTheApproach({"MEMBER", "HARLOW"});
    const std::vector<qint64> q = questionsOf(engagement, "C1");
    ASSERT_EQ(q.size(), 6u);
    const Params on{{"A", engagement}, {"C1", paper(engagement, "C1")},
                    {"HEAD", q[0]},    {"CHECKED", q[1]},
                    {"OPEN", q[2]},    {"HEAD2", q[3]},
                    {"DONE", q[4]},    {"LAST", q[5]}};
    ASSERT_EQ(db.scalar("select count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID in (:CHECKED, "
                        ":OPEN) and PARENT_ID = :HEAD",
                        on)
                  .toInt(),
              2);
    ASSERT_EQ(db.scalar("select count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID in (:DONE, "
                        ":LAST) and PARENT_ID = :HEAD2",
                        on)
                  .toInt(),
              2);
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", q[1], engagement, "CHECKED", staff.manager, kMarkedOn);
    sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", q[4], engagement, "COMPLETED", staff.assistant, kMarkedOn);
    const QString places = "select list(ITEM_ID || ':' || coalesce(PARENT_ID, 0) || ':' || ITEM_NO || ':' || "
                           "coalesce(ITEM_INFO_CAPTION, 0) || ':' || coalesce(ITEM_ACTIVATION_ON, ''), ' ') from "
                           "AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :C1";
    const auto set = [](const char* what, const char* line) {
        return QString("update TM_IT_CHECKLIST_ITEMS set %1 where AUDIT_ID = :A and ITEM_ID = :%2").arg(what, line);
    };
    const struct
    {
        const char* login;
        const char* what;
        QString sql;
    } refused[] = {
        {"MEMBER", "the checked question moved under the question beside it", set("PARENT_ID = :OPEN", "CHECKED")},
        {"MEMBER", "the checked question moved to another heading", set("PARENT_ID = :HEAD2", "CHECKED")},
        {"MEMBER", "the completed question moved under the question beside it", set("PARENT_ID = :LAST", "DONE")},
        {"MEMBER", "the heading above the checked question moved under another question",
         set("PARENT_ID = :HEAD2", "HEAD")},
        {"MEMBER", "the heading above the completed question no longer a caption",
         set("ITEM_INFO_CAPTION = 1 - coalesce(ITEM_INFO_CAPTION, 0)", "HEAD2")},
        {"MEMBER", "the heading above the completed question asked on another answer",
         set("ITEM_ACTIVATION_ON = 'ciaNo'", "HEAD2")},
        {"HARLOW", "the checked question moved by a controller", set("PARENT_ID = :OPEN", "CHECKED")},
    };
    for (const auto& change : refused) {
        SCOPED_TRACE(change.what);
        const QStringList before = db.rows(places, on);
        EXPECT_THAT(runAs(change.login, change.sql, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(places, on), before);
    }
    {
        SCOPED_TRACE("a snapshot that began before the question was checked");
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_GT(
            work.scalar(SqlText::dynamic("select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A"), on).toInt(),
            0);
        sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", q[5], engagement, "CHECKED", staff.manager, kMarkedOn);
        EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(set("PARENT_ID = :OPEN", "LAST")), on); }),
                    testing::HasSubstr("ERRNOPERMISSIONS"));
        work.commit();
    }
    for (const auto& [login, sql] :
         std::initializer_list<std::pair<const char*, QString>>{{"MEMBER", set("ITEM_NO = ITEM_NO + 10", "CHECKED")},
                                                                {"MEMBER", set("PARENT_ID = :HEAD2", "OPEN")},
                                                                {"HARLOW", set("PARENT_ID = :OPEN", "DONE")}})
        EXPECT_EQ(runAs(login, sql, on), "no error") << login << ": " << sql.toStdString();
    EXPECT_EQ(db.rows("select ITEM_ID || ':' || PARENT_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_ID "
                      "in (:CHECKED, :OPEN, :DONE, :LAST) order by ITEM_ID",
                      on),
              (QStringList{QString("%1:%2").arg(q[1]).arg(q[0]), QString("%1:%2").arg(q[2]).arg(q[3]),
                           QString("%1:%2").arg(q[4]).arg(q[2]), QString("%1:%2").arg(q[5]).arg(q[3])}));
}

/// A paper that another member completed keeps the approach that he prepared, as its working windows keep its work:
/// MEMBER, who may edit the approach with full access, adds no procedure or objective to the cash program B11 that NAIR
/// completed, and changes no question of the questionnaire A11 (kept whole, without marks of its own questions) once
/// she completed it, while he still renames B11 itself, whose name and place are the section's to change; HARLOW, who
/// controls both, still adds to them. A transaction that began before the completion finds it too, and nobody changes
/// either once the engagement is completed.
TEST_F(RightsSweepOnServer, ACompletedPapersApproachChangesOnlyForItsCompleterAndItsControllers)
{
    letEditTheApproach({"MEMBER", "HARLOW"});
    const Params on{{"A", engagement},
                    {"B11", paper(engagement, "B11")},
                    {"A11", paper(engagement, "A11")},
                    {"P", proceduresOf(engagement, "B11").back()}};
    db.execute("execute procedure SET_ACL_STEP_ITEM(:A11, :A, :E, 3, 1)", Params(on).set("E", employeeOf("MEMBER")));
    const QString newProcedure =
        "insert into TM_IT_PROGRAM_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, "
        "ITEM_NAME) select :A, NEXT_KEY('GEN_IT_PROGRAM_ITEMS_ID', 1), :B11, PARENT_ID, 99, '%1' "
        "from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A and ITEM_ID = :P";
    const QString questions = "update TM_IT_QUESTIONNAIRE_DETAILS set BORDER_VALUE = %1, QUESTIONNAIRE_DATA = "
                              "'<Questions/>' where AUDIT_ID = :A and ITEM_ID = :A11";
    const QString stored =
        "select (select list(ITEM_NAME, '|') from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :B11), "
        "(select count(*) from AS_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11), (select BORDER_VALUE || "
        "':' || char_length(QUESTIONNAIRE_DATA) from AS_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A and ITEM_ID = "
        ":A11) from RDB$DATABASE";
    const QStringList refused{
        newProcedure.arg("Added"),
        "insert into TM_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
        "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 9, 'Existence')",
        "update TM_IT_PROGRAM_ITEMS set ITEM_NAME = 'Reworded' where AUDIT_ID = :A and ITEM_ID = :P",
        questions.arg(7),
    };
    // Open, the questionnaire is his to change.
    EXPECT_EQ(runAs("MEMBER", questions.arg(6), on), "no error");
    {
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_GT(
            work.scalar(SqlText::dynamic("select count(*) from TM_IT_PROGRAM_ITEMS where AUDIT_ID = :A"), on).toInt(),
            0);
        signPaper(engagement, "A11", "COMPLETED", staff.assistant, kMarkedOn);
        const QStringList before = db.rows(stored, on);
        for (const QString& sql : refused)
            EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(sql), on); }),
                        testing::HasSubstr("ERRNOPERMISSIONS"))
                << "in the earlier snapshot: " << qPrintable(sql);
        work.commit();
        EXPECT_EQ(db.rows(stored, on), before);
    }
    const QStringList before = db.rows(stored, on);
    for (const QString& sql : refused)
        EXPECT_THAT(runAs("MEMBER", sql, on), testing::HasSubstr("ERRNOPERMISSIONS")) << qPrintable(sql);
    EXPECT_EQ(db.rows(stored, on), before);
    EXPECT_EQ(
        runAs("MEMBER", "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Cash' where AUDIT_ID = :A and ITEM_ID = :B11", on),
        "no error");
    EXPECT_EQ(runAs("HARLOW", newProcedure.arg("Controlled"), on), "no error");
    EXPECT_EQ(runAs("HARLOW", questions.arg(8), on), "no error");
    EXPECT_THAT(db.rows(stored, on).join("").toStdString(),
                testing::AllOf(testing::HasSubstr("|Controlled"), testing::HasSubstr("8:12")));

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
    EXPECT_THAT(runAs("HARLOW", newProcedure.arg("Late"), on), testing::HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(runAs("MEMBER", questions.arg(9), on), testing::HasSubstr("ERRAUDITISCOMPLETED"));
}

/// A question or a procedure that bears a review mark keeps the references and objectives that were reviewed, also on
/// a paper that is itself open, as it keeps its text: MEMBER, who may edit the approach with full access to C1 and
/// B11, neither adds nor takes away a reference of the question that the manager checked or of the procedure that the
/// partner checked, nor links or unlinks the procedure's objective, by the window's procedures or by the structure
/// editor's rows. A transaction that began before the marks finds them too. The question beside it keeps its
/// references his to change.
TEST_F(RightsSweepOnServer, AReviewedLinesReferencesAndObjectivesStayAsTheyWereReviewed)
{
    letEditTheApproach({"MEMBER"});
    const qint64 question = questionsOf(engagement, "C1").front(), procedure = proceduresOf(engagement, "B11").back();
    const Params on{{"A", engagement},
                    {"C1", paper(engagement, "C1")},
                    {"B11", paper(engagement, "B11")},
                    {"A2", paper(engagement, "A2")},
                    {"B12", paper(engagement, "B12")},
                    {"Q", question},
                    {"Q2", questionsOf(engagement, "C1").back()},
                    {"P", procedure}};
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :B11",
               on);
    db.execute("insert into AS_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
               "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 9, 'Existence')",
               on);
    db.execute("insert into AS_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID) select :A, :P, TARGET_ID "
               "from AS_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11 and TARGET_DESC = 'Existence'",
               on);
    db.execute("insert into AS_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC) "
               "values (:A, NEXT_KEY('GEN_IT_PROGTAM_TARGETS_ID', 1), :B11, 10, 'Completeness')",
               on);
    db.execute("insert into AS_IT_PROGRAM_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY) "
               "values (:A, :P, :C1, 0, 0)",
               on);
    const QString stored =
        "select (select list(STEPITEM_ID || ':' || ITEM_READONLY, ' ') from AS_IT_CHKLIST_REF_ITEMS where AUDIT_ID = "
        ":A and ITEM_ID in (:Q, :Q2)), (select list(STEPITEM_ID) from AS_IT_PROGRAM_REF_ITEMS where AUDIT_ID = :A and "
        "ITEM_ID = :P), (select list(TARGET_ID) from AS_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P), "
        "(select count(*) from AS_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11) from RDB$DATABASE";
    const QStringList before = db.rows(stored, on);

    const struct
    {
        const char* what;
        const char* sql;
    } changes[] = {
        {"a reference of the question added",
         "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :A, :B11, 'ciaBoth')"},
        {"its reference removed", "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:Q, :A, :A2)"},
        {"a reference of it written by the structure editor",
         "insert into TM_IT_CHKLIST_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO) values (:A, :Q, :B11, 3)"},
        {"its reference switched to another answer",
         "update TM_IT_CHKLIST_REF_ITEMS set ITEM_ACTIVATION_ON = 'ciaNo' where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"its reference deleted by the structure editor",
         "delete from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A and ITEM_ID = :Q"},
        {"a reference of the procedure added", "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:P, :A, :B12)"},
        {"its reference removed", "execute procedure REMOVE_AS_IT_PROGRAM_REFERENCE(:P, :A, :C1)"},
        {"its objective unlinked", "delete from TM_IT_PROGRAM_ITEM_TARGETS where AUDIT_ID = :A and ITEM_ID = :P"},
        {"the objective it serves deleted",
         "delete from TM_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11 and TARGET_DESC = 'Existence'"},
        {"another objective linked",
         "insert into TM_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID) select :A, :P, TARGET_ID from "
         "TM_IT_PROGRAM_TARGETS where AUDIT_ID = :A and ITEM_ID = :B11 and TARGET_DESC <> 'Existence'"},
    };
    {
        Connection member(db.options("MEMBER"));
        Transaction work(member, {.snapshot = true});
        EXPECT_GT(work.scalar(SqlText::dynamic("select count(*) from TM_IT_CHKLIST_REF_ITEMS where AUDIT_ID = :A"), on)
                      .toInt(),
                  0);
        sign("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", question, engagement, "CHECKED", staff.manager, kMarkedOn);
        sign("AD_IT_PROGRAM_ITEMS", "ITEM_ID", procedure, engagement, "CHECKED_BY_PARTNER", staff.partner, kMarkedOn);
        for (const auto& change : changes)
            EXPECT_THAT(errorOf([&] { work.execute(SqlText::dynamic(change.sql), on); }),
                        testing::HasSubstr("ERRNOPERMISSIONS"))
                << "in the earlier snapshot: " << change.what;
        work.commit();
    }
    EXPECT_EQ(db.rows(stored, on), before);
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_THAT(runAs("MEMBER", change.sql, on), testing::HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(stored, on), before);
    }
    EXPECT_EQ(runAs("MEMBER", "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q2, :A, :B11, 'ciaBoth')", on),
              "no error");
    EXPECT_EQ(runAs("MEMBER", "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:Q2, :A, :B11)", on), "no error");
    EXPECT_EQ(db.rows(stored, on), before);
}

} // namespace
} // namespace quenley::test
