/*
 * Matches answers to questions by ID and turns them into the weighted total and the whole number
 * stored for it. TQuestionnaireAnswerList is built once from the answers document, then
 * QuestionnaireTotal walks the question tree and looks each question up in it. The list has to be
 * built again when the document is replaced, because its entries point into the old one.
 */
#include "engagement/questionnaires/questionnaire_score.h"

#include "methodology/item_editors/questionnaire/questionnaire_item.h"

#include <cmath>

namespace quenley {

void TQuestionnaireAnswerList::Build(const TXMLQuestionnaireAnswers& answers)
{
    // Clearing first lets one list be built again for another document without keeping entries of
    // the last.
    FAnswers.clear();
    // try_emplace leaves an existing entry alone, which is what makes the first of several answers
    // with one ID count.
    for (const TXMLQuestionnaireAnswer& answer : answers.All()) {
        const QString id = answer.ID();
        if (!id.isEmpty())
            FAnswers.try_emplace(id, answer);
    }
}

std::optional<TXMLQuestionnaireAnswer> TQuestionnaireAnswerList::Find(const QString& questionID) const
{
    const auto found = FAnswers.find(questionID);
    if (found == FAnswers.end())
        return std::nullopt;
    return found->second;
}

// The answers passed in must be the ones the list was built from; otherwise Find misses an answer
// the document already has and a second one with the same ID is appended.
TXMLQuestionnaireAnswer TQuestionnaireAnswerList::GetOrCreate(const TXMLQuestionnaireAnswers& answers,
                                                              const QString& questionID)
{
    if (std::optional<TXMLQuestionnaireAnswer> answer = Find(questionID))
        return *answer;
    const TXMLQuestionnaireAnswer answer = answers.Add();
    answer.ID = questionID;
    return FAnswers.try_emplace(questionID, answer).first->second;
}

std::vector<xml::Element> QuestionChildren(const xml::Element& node)
{
    // A null node, or a question without a list below it, yields no children, and this ends the
    // recursion in QuestionnaireTotal.
    const xml::Element list = node ? QuestionList(node) : xml::Element();
    if (!list)
        return {};
    const QList<xml::Element> children = list.children("Question");
    return {children.begin(), children.end()};
}

double QuestionnaireTotal(const xml::Element& questions, const TQuestionnaireAnswerList& answers)
{
    double total = 0;
    for (const xml::Element& element : QuestionChildren(questions)) {
        const TXMLBRMPQuestionType question(element);
        if (const std::optional<TXMLQuestionnaireAnswer> answer = answers.Find(question.ID()))
            total += answer->Score() * question.Weight();
        // Children count on their own, even below a question without an answer. A question of
        // weight 2 scored 3, with a child of weight 1 scored 4, gives 6 + 4 = 10.
        total += QuestionnaireTotal(element, answers);
    }
    return total;
}

// 2.5 becomes 2 and 3.5 becomes 4. With a border value of 2, a total of 2.5 therefore still falls
// short in ScoreWarning, which compares the rounded number.
int RoundedScore(double total)
{
    // The default rounding mode takes halves to the even neighbour.
    return int(std::nearbyint(total));
}

} // namespace quenley
