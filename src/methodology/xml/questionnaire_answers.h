#pragma once

#include "methodology/xml/questionnaire.h"

#include <optional>

namespace quenley {

/// A questionnaire's answers as an engagement stores them: the text of the root element, or null for none.
///
/// Stored text that cannot be read does not stop the item from opening: the answers start empty, Problem() says why
/// for the user, and the stored text is written back unchanged until the user enters an answer.
class TStoredQuestionnaireAnswers
{
public:
    explicit TStoredQuestionnaireAnswers(const std::optional<QString>& stored);

    TXMLQuestionnaireAnswers Answers() const { return GetAnswers(FDocument); }
    bool IsDamaged() const { return !FProblem.isEmpty(); }
    const QString& Problem() const { return FProblem; }

    /// Call it when the user enters an answer, a score or a comment.
    void MarkEdited() { FEdited = true; }
    /// What to store: the answers, or the stored text while it is damaged and nothing was entered.
    QString TextToStore() const;

private:
    xml::Document FDocument;
    std::optional<QString> FStored;
    QString FProblem;
    bool FEdited = false;
};

} // namespace quenley
