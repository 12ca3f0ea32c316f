#pragma once

#include "methodology/xml/questionnaire.h"

#include <QCoreApplication>

#include <map>

// The workbook in which a respondent answers a questionnaire: the sheet "Questions" with a row per question, depth
// first, and an empty answer cell beside each question that takes an answer. The question's ID stands in a hidden
// column, so that rows may be moved or deleted: it, not the row, ties an answer to its question.

namespace quenley {

struct TAnswerWorkbookContent
{
    QString Title;       ///< the questionnaire's code and name
    QString Description; ///< under the title
    xml::Element Questions;
};

/// The answer texts of a filled-in workbook by question ID; of two rows with one ID the upper counts.
using TAnswerWorkbookRows = std::map<QString, QString>;

class TAnswerWorkbook
{
    Q_DECLARE_TR_FUNCTIONS(TAnswerWorkbook)

public:
    static constexpr const char* kSheetName = "Questions";
};

/// The workbook in the Excel 97-2003 format.
QByteArray WriteAnswerWorkbook(const TAnswerWorkbookContent& content);
/// Content that no office reads as a workbook, and a workbook without the sheet, are errors.
TAnswerWorkbookRows ReadAnswerWorkbook(const QByteArray& content);
/// As ReadAnswerWorkbook; a file that cannot be read is an error too.
TAnswerWorkbookRows ReadAnswerWorkbookFile(const QString& fileName);

/// A workbook none of whose rows names a question of `questions` is another questionnaire's, or one whose rows the
/// respondent all deleted: taking it would empty every answer's text, so it is an error and nothing changes.
void CheckWorkbookAnswersQuestions(const TAnswerWorkbookRows& rows, const xml::Element& questions);
/// Gives every question that the workbook lists the text of its row, adding an answer where it has none; every other
/// answer that counts loses its text. Appraisals and comments stay.
void ApplyWorkbookAnswers(const TAnswerWorkbookRows& rows, const xml::Element& questions,
                          const TXMLQuestionnaireAnswers& answers);

} // namespace quenley
