/*
 * Checks that copying an engagement brings along its checklist, program and questionnaire content,
 * and the given answers only on request. The fixture fills and saves one item of each kind in a
 * sample methodology, makes an engagement from it and answers one question by SQL. The items must
 * be saved first, because the engagement is made from what the methodology has stored. The test
 * then reduces source and copy to text lists and compares them.
 */
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

class LineKindCopies : public testing::Test
{
protected:
    LineKindCopies()
    {
        const auto method = TAuditStructMethods::GetMethod(methodID);
        auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
        TAuditStructChecklistItem& question = checklist.Checklist().Add();
        question.Name = "Known client?";
        question.ItemDefaultValue = itsYes;
        question.Add().Name = "Identity checked?";
        checklist.Conclusion().Set(1, "Accept");
        checklist.Save();

        auto& program = loadedItem<TAuditStructProgram>(*method, "B11");
        TAuditStructProgramItem& procedure = program.Program().Add();
        procedure.Name = "Count the cash";
        procedure.ItemObjectives = {program.Objectives().New("Existence")};
        procedure.RefElements.Add(TAuditRefStepItem::To(itemWithCode(*method, "B12")));
        program.Save();

        auto& questionnaire = loadedItem<TAuditStructQuestionnaire>(*method, "A11");
        AddQuestion(questionnaire.Questions().Element()).QuestionText = "Tone at the top";
        questionnaire.SetBorderValue(5);
        questionnaire.Save();

        auditID = addBareEngagement(
            db, methodID,
            {{"ORGANISATION_ID", insertRow(db, "ORGANISATIONS", {{"ORGANISATION_NAME", "Firm"}}, "ORGANISATION_ID")}});
        // The update needs an answer row that the new engagement already has. Value 0 differs from
        // the default, which reads as 1, so a copied answer can be told from a fresh one.
        db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 0, ITEM_NOTE = 'Seen the passport'"
                   " where AUDIT_ID = :ID and ITEM_ID = (select ITEM_ID from IT_CHECKLIST_ITEMS"
                   " where ITEM_NAME = 'Known client?')",
                   {{"ID", auditID}});
    }

    qint64 copy(const QString& options)
    {
        return db
            .scalar("execute procedure COPY_AUDIT(:OLD, null, null, :OPTIONS)",
                    {{"OLD", auditID}, {"OPTIONS", options}})
            .toInt64();
    }

    /// What an engagement holds of the three kinds, in one list.
    QStringList content(qint64 audit)
    {
        const Params id{{"ID", audit}};
        // The left join keeps a question without an answer row and shows it as '-'. The note needs
        // coalesce too, since joining text with null gives null for the whole line.
        QStringList all =
            db.rows("select C.ITEM_NAME || '=' || coalesce(A.ITEM_VALUE, '-') || ':' ||"
                    " coalesce(A.ITEM_NOTE, '') from AS_IT_CHECKLIST_ITEMS C"
                    " left join AD_IT_CHECKLIST_ITEMS A on A.ITEM_ID = C.ITEM_ID and A.AUDIT_ID = C.AUDIT_ID"
                    " where C.AUDIT_ID = :ID and C.PARENT_ID is not null order by C.ITEM_ID",
                    id);
        all << db.rows("select CONCLUSION_DESC from AS_IT_CHKLIST_CONCLUSIONS where AUDIT_ID = :ID", id);
        all << db.rows("select P.ITEM_NAME || '>' || T.TARGET_DESC from AS_IT_PROGRAM_ITEM_TARGETS L"
                       " join AS_IT_PROGRAM_ITEMS P on P.ITEM_ID = L.ITEM_ID and P.AUDIT_ID = L.AUDIT_ID"
                       " join AS_IT_PROGRAM_TARGETS T on T.TARGET_ID = L.TARGET_ID and T.AUDIT_ID = L.AUDIT_ID"
                       " where L.AUDIT_ID = :ID",
                       id);
        // The join also matches AUDIT_ID, so a reference whose target is not in the same
        // engagement drops out of the list.
        all << db.rows("select S.ITEM_SHIF from AS_IT_PROGRAM_REF_ITEMS R join AS_AUDIT_STEP_ITEMS S"
                       " on S.ITEM_ID = R.STEPITEM_ID and S.AUDIT_ID = R.AUDIT_ID where R.AUDIT_ID = :ID",
                       id);
        all << db.rows("select BORDER_VALUE || ':' || position('Tone at the top' in QUESTIONNAIRE_DATA)"
                       " from AS_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :ID and QUESTIONNAIRE_DATA is not null",
                       id);
        return all;
    }

    // Members are initialised in this order, so app must stay ahead of db, which refers to its
    // database.
    TestApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
};

TEST_F(LineKindCopies, TakeTheKindsContentAndTheAnswersOnlyWhenAsked)
{
    QStringList old = content(auditID);
    ASSERT_EQ(old.mid(0, 2), (QStringList{"Known client?=0:Seen the passport", "Identity checked?=-1:"}));
    const QStringList rest = old.mid(2);
    // The fourth entry is the questionnaire's, a border value of 5 and a text position. It is
    // compared only between engagements, as the position depends on the stored format.
    ASSERT_EQ(rest.size(), 4);
    EXPECT_EQ(rest.mid(0, 3), (QStringList{"Accept", "Count the cash>Existence", "B12"}));

    EXPECT_EQ(content(copy("CHKLSTIT;")), old);
    // The second question had no answer of its own, so its line stays "Identity checked?=-1:"
    // either way.
    old[0] = "Known client?=1:"; // the default answer, and no note
    EXPECT_EQ(content(copy("")), old);
}

} // namespace
} // namespace quenley::test
