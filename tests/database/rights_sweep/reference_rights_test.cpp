#include "rights_sweep_fixture.h"

#include <gmock/gmock.h>

#include <set>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A line's references to other papers belong to the engagement's approach. MEMBER holds the permission to edit
/// approaches; he changes this engagement's references once his team row lets him edit its method, only on lines of
/// papers where he has full access, and only while it is open, and not of a line that another member completed, whose
/// references it keeps. He is denied section A (A1) and here reads B21 only; B11 is open here, as a paper that another
/// completed keeps its approach.
/// C1's questions refer to the letter A2 and A1's to B11; B11's and B21's procedures refer to A2 too, and so does
/// Brightwater Foods' first question of C1, an engagement that he is not on.
TEST_F(RightsSweepOnServer, ALinesReferencesChangeOnlyForAMemberWhoMayEditTheMethodOfItsPaper)
{
    const qint64 member = employeeOf("MEMBER");
    db.execute("update AD_AUDIT_STEP_ITEMS set COMPLETED = 0, COMPLETED_ON = null, COMPLETED_BY = null "
               "where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", engagement}, {"I", paper(engagement, "B11")}});
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 2, 0)",
               {{"I", paper(engagement, "B21")}, {"A", engagement}, {"E", member}});
    for (const char* program : {"B11", "B21"})
        for (const qint64 step : proceduresOf(engagement, program))
            db.execute("insert into AS_IT_PROGRAM_REF_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO) "
                       "values (:S, :A, :P, 0)",
                       {{"S", step}, {"A", engagement}, {"P", letter}});
    const qint64 otherQuestion = questionsOf(other, "C1").front();
    db.execute("insert into AS_IT_CHKLIST_REF_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO) values (:Q, :A, :P, 0)",
               {{"Q", otherQuestion}, {"A", other}, {"P", paper(other, "A2")}});

    const auto references = [&] {
        std::set<QString> all;
        for (const char* table : {"AS_IT_CHKLIST_REF_ITEMS", "AS_IT_PROGRAM_REF_ITEMS"})
            for (const QString& row :
                 db.rows(QString("select AUDIT_ID || ':' || ITEM_ID || '>' || STEPITEM_ID from %1").arg(table)))
                all.insert(row);
        return all;
    };
    const auto reference = [](qint64 audit, qint64 line, qint64 target) {
        return QString("%1:%2>%3").arg(audit).arg(line).arg(target);
    };
    const QString removeQuestionsReference = "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:I, :A, :P)";
    const QString removeProceduresReference = "execute procedure REMOVE_AS_IT_PROGRAM_REFERENCE(:I, :A, :P)";
    const QString addQuestionsReference = "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:I, :A, :P, 'ciaBoth')";
    const QString addProceduresReference = "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:I, :A, :P)";
    const qint64 b11 = paper(engagement, "B11").toInt64();
    const std::vector<qint64> c1 = questionsOf(engagement, "C1"), programB11 = proceduresOf(engagement, "B11");
    ASSERT_GE(c1.size(), 2u);
    ASSERT_GE(programB11.size(), 3u);
    const qint64 deniedQuestion = questionsOf(engagement, "A1").front();
    const qint64 readOnlyProcedure = proceduresOf(engagement, "B21").front();

    std::set<QString> expected = references();
    const struct
    {
        const char* what;
        QString sql;
        qint64 audit, line, target;
        std::function<void()> before;
        const char* outcome; ///< "no error" or the refusal
    } attempts[] = {
        {"without the right to edit the method", removeQuestionsReference, engagement, c1[0], letter, [] {},
         "ERRNOPERMISSIONS"},
        {"of his own open engagement", removeQuestionsReference, engagement, c1[0], letter,
         [&] {
             db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                        {{"A", engagement}, {"E", member}});
         },
         "no error"},
        {"a procedure's, of his own open engagement", removeProceduresReference, engagement, programB11[1], letter,
         [] {}, "no error"},
        {"of the procedure that NAIR completed", removeProceduresReference, engagement, programB11[0], letter, [] {},
         "ERRNOPERMISSIONS"},
        {"of a section he is denied", removeQuestionsReference, engagement, deniedQuestion, b11, [] {},
         "ERRNOPERMISSIONS"},
        {"a new one in a section he is denied", addQuestionsReference, engagement, deniedQuestion, letter, [] {},
         "ERRNOPERMISSIONS"},
        {"of a program he only reads", removeProceduresReference, engagement, readOnlyProcedure, letter, [] {},
         "ERRNOPERMISSIONS"},
        {"a new one of his own open engagement", addQuestionsReference, engagement, c1[0], b11, [] {}, "no error"},
        // A reference shows the paper it names: one he may not read is answered as one that is not there.
        {"a new one to a paper of a section he is denied", addQuestionsReference, engagement, c1[1],
         paper(engagement, "A1").toInt64(), [] {}, "ERRREFERENCEGONE"},
        {"a procedure's new one to a paper of a section he is denied", addProceduresReference, engagement,
         programB11[1], paper(engagement, "A1").toInt64(), [] {}, "ERRREFERENCEGONE"},
        {"a new one to a paper that is not there", addQuestionsReference, engagement, c1[1], 1999999999, [] {},
         "ERRREFERENCEGONE"},
        {"of an engagement he is not on", removeQuestionsReference, other, otherQuestion, paper(other, "A2").toInt64(),
         [] {}, "ERRNOTATEAMMEMBER"},
        {"of his engagement once completed", removeQuestionsReference, engagement, c1[1], letter,
         [&] {
             db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
                        {{"A", engagement}});
         },
         "ERRAUDITISCOMPLETED"},
        {"a procedure's, of his engagement once completed", removeProceduresReference, engagement, programB11[2],
         letter, [] {}, "ERRAUDITISCOMPLETED"},
    };
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        attempt.before();
        const std::string outcome =
            runAs("MEMBER", attempt.sql, {{"I", attempt.line}, {"A", attempt.audit}, {"P", attempt.target}});
        EXPECT_THAT(outcome, HasSubstr(attempt.outcome));
        if (outcome == "no error") {
            const QString line = reference(attempt.audit, attempt.line, attempt.target);
            if (attempt.sql.contains("REMOVE"))
                expected.erase(line);
            else
                expected.insert(line);
        }
        EXPECT_EQ(references(), expected);
    }
}

/// A methodology's reference lists are the firm's: changed only under "Methods" at write. OKAFOR, the manager, reads
/// the methodologies; MEMBER works on engagements and edits their approach, and does not read the library. Neither
/// writes a row of the sample methodology's lists, nor runs a procedure that takes its section, though both may change
/// their engagement's copy of them. Nor does either add, change or remove a parameter of the methodology.
TEST_F(RightsSweepOnServer, WhoDoesNotWriteTheMethodologiesChangesNoneOfTheirLists)
{
    db.execute("insert into AUDIT_PARAMETERS (STEP_ID, PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE, "
               "PARAMETER_VARIABLE) values (:M, 'Sample size', 'ptInteger', '25', 0)",
               {{"M", method}});
    SweepTarget target;
    target.rows = {{"STEP_ID", {method}}, {"METHOD_ID", {method}}};
    target.onlyListed = true;
    const QStringList ofSection{"STEP_ID", "METHOD_ID", "OWNER_ID", "ASTEP_ID", "ROOT_ID"};
    for (const QString& parameter : ofSection)
        target.arguments[parameter] = method;
    std::set<QString> takeTheSection;
    for (const SweptObject& object : objects)
        if (object.kind == SweptObject::Procedure &&
            std::ranges::any_of(object.inputs, [&](const QString& input) { return ofSection.contains(input); }))
            takeTheSection.insert(object.name + " execute");
    for (const char* login : {"OKAFOR", "MEMBER"}) {
        SCOPED_TRACE(login);
        SweepResult result = sweepAs(login, target);
        std::erase_if(result, [&](const auto& entry) {
            return entry.first.endsWith(" execute") && !takeTheSection.contains(entry.first);
        });
        // Reading is open to them; the engagement's copy (TM_*) has its own guards, and a methodology is copied into
        // an engagement by whoever makes one.
        const QStringList open = unexpected(result, {"* select", "TM_*", "COPY_METHOD"});
        EXPECT_THAT(open, testing::IsEmpty()) << describe(result, open).toStdString();
        for (const char* change : {"AUDIT_PARAMETERS insert", "AUDIT_PARAMETERS update", "AUDIT_PARAMETERS delete"})
            EXPECT_TRUE(result.contains(change)) << change << " was not tried";
    }
}

} // namespace
} // namespace quenley::test
