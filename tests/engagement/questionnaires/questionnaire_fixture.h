/*
 * Sets up an engagement whose questionnaire A11 can be filled straight through SQL and read back
 * either from the paper or from the tables. A derived class calls startEngagement() first, since
 * it sets the auditID and itemID that the other queries use. Rows written by storeQuestions() and
 * storeAnswers() reach a paper only when it loads, which lets a test play a colleague who stores
 * meanwhile.
 */
#pragma once

#include "engagement/model/engagement_fixture.h"
#include "engagement/questionnaires/questionnaire_item.h"
#include "engagement/questionnaires/questionnaires.h"
#include "engagement/views/popup_menus.h"

#include <QTemporaryDir>

namespace quenley::test {

/// Four questions of A11: 1 (weight 1.5) with 1.1 (weight 2) below it, the caption 2 and 3 (weight 1).
inline const QString kQuestions = R"(<Questions>
<Question ID="Q1" Code="1" Weight="1.5"><QuestionText><![CDATA[Does management set the tone?]]></QuestionText>
<Questions><Question ID="Q11" Code="1.1" Weight="2"><QuestionText><![CDATA[Is there a code of conduct?]]></QuestionText></Question></Questions>
</Question>
<Question ID="Q2" Code="2" InfoItem="true"><QuestionText><![CDATA[Governance]]></QuestionText></Question>
<Question ID="Q3" Code="3" Weight="1"><QuestionText><![CDATA[Does the board meet monthly?]]></QuestionText></Question>
</Questions>)";

/// "ID=text/score/comment" of each answer, in document order.
inline QStringList answersOf(const TXMLQuestionnaireAnswers& answers)
{
    // An answer "Weekly" to Q3 with appraisal 7 and no comment gives "Q3=Weekly/7/". Two answers
    // with the same ID are both listed.
    QStringList all;
    for (const TXMLQuestionnaireAnswer& answer : answers.All())
        all << QString("%1=%2/%3/%4").arg(answer.ID(), answer.AnswerText()).arg(answer.Score()).arg(answer.Comment());
    return all;
}

/// An engagement on the sample methodology whose questionnaire A11 the tests fill.
class QuestionnaireFixture : public EngagementFixture
{
protected:
    // The engagement is not started here, so that a derived constructor can add its users or
    // register more before it does so.
    explicit QuestionnaireFixture(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterEngagementMenus();
        RegisterEngagementQuestionnaires();
    }

    void startEngagement(Record columns = {})
    {
        // Both IDs are set together; the item is looked up within this engagement only, as its key
        // is the pair of the two.
        auditID = addBareEngagement(db, methodID, std::move(columns));
        itemID = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'A11' and AUDIT_ID = :A",
                           {{"A", auditID}})
                     .toInt64();
    }

    /// The engagement's copy of the questions, as the methodology gave it.
    void storeQuestions(const QString& questions = kQuestions, int borderValue = 5)
    {
        // A second call replaces the row, so a test can swap the questions that its constructor
        // stored.
        db.execute("update or insert into AS_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_DATA, "
                   "BORDER_VALUE) values (:I, :A, :D, :B) matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID}, {"A", auditID}, {"D", questions}, {"B", borderValue}});
    }

    void storeAnswers(const QString& answers, int score)
    {
        // The score is stored as given and not worked out from the answers, so the caller must
        // pass one that fits.
        db.execute("update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, "
                   "QUESTIONNAIRE_SCORE) values (:I, :A, :D, :S) matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID}, {"A", auditID}, {"D", answers}, {"S", score}});
    }

    // The cast to a reference throws if A11 is a paper of another class, rather than handing on a
    // null pointer.
    TAuditDataItemQuestionnaire& a11() { return dynamic_cast<TAuditDataItemQuestionnaire&>(paper("A.1", "A11")); }

    /// "answers|score" as stored; "-" for none.
    QString stored()
    {
        const QStringList rows = db.rows("select coalesce(QUESTIONNAIRE_ANSWERS, '-') || '|' || QUESTIONNAIRE_SCORE "
                                         "from AD_IT_QUESTIONNAIRE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
                                         {{"I", itemID}, {"A", auditID}});
        // No row at all gives "-", while a row without answers and with the score 4 gives "-|4".
        return rows.value(0, "-");
    }

    /// The stored answers, as answersOf() gives them.
    QStringList storedAnswers()
    {
        // Reads the table and not the paper, so edits that were never saved do not show up here.
        const Value text = db.scalar("select QUESTIONNAIRE_ANSWERS from AD_IT_QUESTIONNAIRE_DETAILS "
                                     "where ITEM_ID = :I and AUDIT_ID = :A",
                                     {{"I", itemID}, {"A", auditID}});
        return text.isNull() ? QStringList{} : answersOf(GetAnswers(xml::Document::fromText(text.toString())));
    }

    // Stays -1 until startEngagement() has found the item.
    qint64 itemID = -1;
    // The directory is removed with the fixture, along with the workbooks a test wrote into it.
    QTemporaryDir folder;
};

} // namespace quenley::test
