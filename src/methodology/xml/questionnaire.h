#pragma once

#include "methodology/xml/item_document.h"

// A questionnaire's questions and its answers are each stored as the text of a root element.

namespace quenley {

struct TXMLBRMPQuestionType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLGuid ID{this, "ID"}; ///< What the answers point to.
    TXMLText Code{this, "Code"};
    TXMLTextChild QuestionText{this, "QuestionText"};
    TXMLInteger DefaultScore{this, "DefaultScore"};
    TXMLFloat Weight{this, "Weight"};
    TXMLBoolean InfoItem{this, "InfoItem"}; ///< It takes no answer.
    TXMLChildren<TXMLBRMPQuestionType> Questions{this, "Questions", "Question"};
    TXMLText Hint{this, "Hint"};

    /// A collection calls this on each question that it adds.
    void Initialize() const { ID = QString(); }
};

using TXMLBRMPQuestionsType = TXMLCollection<TXMLBRMPQuestionType>;

inline TXMLBRMPQuestionsType GetQuestions(const xml::Document& document)
{
    return {document.ensureRoot("Questions"), "Question"};
}

inline TXMLBRMPQuestionsType NewQuestions()
{
    return GetQuestions(xml::Document());
}

struct TXMLBRMPQuestionnaireDocumentType : TXMLBRMPBaseDocumentType
{
    using TXMLBRMPBaseDocumentType::TXMLBRMPBaseDocumentType;

    TXMLChildren<TXMLBRMPQuestionType> Questions{this, "Questions", "Question"};
};

inline TXMLBRMPQuestionnaireDocumentType GetQuestionnaireDocument(const xml::Document& document)
{
    return TXMLBRMPQuestionnaireDocumentType(document.ensureRoot("Document"));
}

struct TXMLQuestionnaireAnswer : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLText ID{this, "ID"};                 ///< The question's.
    TXMLLenientInteger Score{this, "Score"}; ///< A damaged one counts as 0, as a missing one does.
    TXMLTextChild AnswerText{this, "AnswerText"};
    TXMLTextChild Comment{this, "Comment"};
};

using TXMLQuestionnaireAnswers = TXMLCollection<TXMLQuestionnaireAnswer>;

inline TXMLQuestionnaireAnswers GetAnswers(const xml::Document& document)
{
    return {document.ensureRoot("Answers"), "Answer"};
}

inline TXMLQuestionnaireAnswers NewAnswers()
{
    return GetAnswers(xml::Document());
}

} // namespace quenley
