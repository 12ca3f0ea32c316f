#pragma once

#include "methodology/xml/questionnaire.h"

#include <map>
#include <optional>
#include <vector>

// The score rule of a questionnaire, which its windows and its workbook share.

namespace quenley {

/// The answers of a questionnaire by the ID of the question they answer. An answer without an ID answers nothing,
/// and of several with one ID the first in the document counts. The list only points into the answers document.
class TQuestionnaireAnswerList
{
public:
    TQuestionnaireAnswerList() = default;
    explicit TQuestionnaireAnswerList(const TXMLQuestionnaireAnswers& answers) { Build(answers); }

    void Build(const TXMLQuestionnaireAnswers& answers);
    void Clear() { FAnswers.clear(); }
    bool IsEmpty() const { return FAnswers.empty(); }
    std::optional<TXMLQuestionnaireAnswer> Find(const QString& questionID) const;
    /// The question's answer; a new one, appended to the document, when it has none.
    TXMLQuestionnaireAnswer GetOrCreate(const TXMLQuestionnaireAnswers& answers, const QString& questionID);

private:
    std::map<QString, TXMLQuestionnaireAnswer> FAnswers;
};

/// The questions of a list, at the top level or below a question, in document order.
std::vector<xml::Element> QuestionChildren(const xml::Element& node);
/// The sum, over the questions at every depth that have an answer, of its score times the question's weight.
double QuestionnaireTotal(const xml::Element& questions, const TQuestionnaireAnswerList& answers);
/// The whole number that is stored for a total: the nearest, halves to the even neighbour.
int RoundedScore(double total);
/// Whether a total falls short of the border value, which it must exceed.
inline bool ScoreWarning(int borderValue, int roundedTotal)
{
    return borderValue >= roundedTotal;
}

} // namespace quenley
