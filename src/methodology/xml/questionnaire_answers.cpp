/*
 * Reads stored answers once, on construction, and decides what text goes back to storage.
 */
#include "methodology/xml/questionnaire_answers.h"

#include <QCoreApplication>

namespace quenley {

TStoredQuestionnaireAnswers::TStoredQuestionnaireAnswers(const std::optional<QString>& stored) : FStored(stored)
{
    if (!stored)
        return;
    // The root is fetched only to make a wrong one fail here. FDocument is assigned last, so after
    // a failure it is still empty.
    try {
        xml::Document document = xml::Document::fromBytes(stored->toUtf8());
        GetAnswers(document);
        FDocument = document;
    } catch (const Error& error) {
        FProblem = QCoreApplication::translate("TStoredQuestionnaireAnswers",
                                               "The stored answers cannot be read, and are kept as they are until "
                                               "you answer anew. %1")
                       .arg(QString::fromUtf8(error.what()));
    }
}

QString TStoredQuestionnaireAnswers::TextToStore() const
{
    // Once edited, the new answers replace the damaged text.
    if (IsDamaged() && !FEdited)
        return *FStored;
    return Answers().Element().toXml();
}

} // namespace quenley
