/*
 * Writes a questionnaire as a workbook to be filled in, and brings the answers back by question
 * ID. Writer and reader share the column numbers and the hidden ID column, which ties a row to its
 * question whatever its position. Reading only collects ID and text pairs and changes no answer.
 * CheckWorkbookAnswersQuestions belongs before ApplyWorkbookAnswers, which empties the present
 * answers first and would leave them blank if no row matched.
 */
#include "engagement/questionnaires/answer_workbook.h"

#include "engagement/questionnaires/questionnaire_score.h"
#include "methodology/item_editors/exchange/line_sheet.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"

#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

// Sheet columns, counted from 1, so the table starts in the second. The reader takes acID to
// acAnswer as one range and expects them side by side in this order.
enum TAnswerColumn { acCode = 2, acQuestion = 3, acID = 4, acAnswer = 5 };
// Title, description and headings fill rows 1 to 3; this must agree with the three rows that start
// the values in WriteAnswerWorkbook.
constexpr int kFirstQuestionRow = 4;

struct TQuestionLine
{
    int Depth;
    TXMLBRMPQuestionType Question;
};

// Lists each question before its children, so the place in the list gives the sheet row: index 0
// is row 4, index 5 is row 9.
void CollectLines(const xml::Element& node, int depth, std::vector<TQuestionLine>& lines)
{
    for (const xml::Element& element : QuestionChildren(node)) {
        lines.push_back({depth, TXMLBRMPQuestionType(element)});
        CollectLines(element, depth + 1, lines);
    }
}

void WalkQuestions(const xml::Element& node, const std::function<void(const TXMLBRMPQuestionType&)>& visit)
{
    for (const xml::Element& element : QuestionChildren(node)) {
        visit(TXMLBRMPQuestionType(element));
        WalkQuestions(element, visit);
    }
}

/// What an answer cell shows. A number or a date is read as the cell shows it.
QString AnswerText(const Worksheet& sheet, int row, const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double)
        return sheet.cell(row, acAnswer).text();
    return value.toString();
}

} // namespace

QByteArray WriteAnswerWorkbook(const TAnswerWorkbookContent& content)
{
    std::vector<TQuestionLine> lines;
    CollectLines(content.Questions, 0, lines);
    // Five questions end in row 8. With none this is 3, the heading row, and the value range still
    // fits the three rows above the questions.
    const int lastRow = kFirstQuestionRow + int(lines.size()) - 1;

    Workbook workbook;
    Worksheet sheet = workbook.sheet(1);
    sheet.setName(TAnswerWorkbook::kSheetName);
    const double fontSize = sheet.cell(1, acCode).format().fontSize.value_or(10);

    CellValues values{
        {content.Title, {}, {}, {}},
        {content.Description, {}, {}, {}},
        {TAnswerWorkbook::tr("Code"), TAnswerWorkbook::tr("Question"), {}, TAnswerWorkbook::tr("Answer")}};
    for (const TQuestionLine& line : lines) {
        // An information item gets no ID, and the reader passes over rows without one.
        const bool answerable = !line.Question.InfoItem();
        values.append(QVariantList{line.Question.Code(), line.Question.QuestionText(),
                                   answerable ? QVariant(line.Question.ID()) : QVariant(), QVariant()});
    }
    sheet.range({1, acCode, lastRow, acAnswer}).setValues(values);

    sheet.range({1, acCode, 1, acAnswer}).merge();
    sheet.cell(1, acCode).setFormat({.fontSize = fontSize + 5, .bold = true});
    sheet.range({2, acCode, 2, acAnswer}).merge();
    sheet.setColumnWidth(acQuestion, 50);
    sheet.setColumnWidth(acAnswer, 50);
    sheet.setColumnHidden(acID, true);

    // Without questions the ranges below would run from row 4 back to row 3.
    if (!lines.empty()) {
        sheet.range({kFirstQuestionRow, acCode, lastRow, acID}).setFormat({.locked = true});
        sheet.range({kFirstQuestionRow, acQuestion, lastRow, acQuestion}).setFormat({.wrapped = true});
        sheet.range({kFirstQuestionRow, acAnswer, lastRow, acAnswer}).setFormat({.wrapped = true, .locked = false});
        // One call for each run of rows at one depth.
        for (size_t first = 0; first < lines.size();) {
            // Depths 0, 1, 1, 0 give the runs of row 4, rows 5 to 6 and row 7, of which only the
            // middle one is indented.
            size_t last = first;
            while (last + 1 < lines.size() && lines[last + 1].Depth == lines[first].Depth)
                ++last;
            if (lines[first].Depth > 0)
                sheet.range({kFirstQuestionRow + int(first), acQuestion, kFirstQuestionRow + int(last), acQuestion})
                    .setFormat({.indent = lines[first].Depth});
            first = last + 1;
        }
        // Comes after the column formats, so that the caption's lock replaces the unlocked state
        // of its answer cell. The merged ID and answer cells are empty, so no text is lost.
        for (size_t index = 0; index < lines.size(); ++index) {
            if (!lines[index].Question.InfoItem())
                continue;
            const int row = kFirstQuestionRow + int(index);
            CellRange caption = sheet.range({row, acQuestion, row, acAnswer});
            caption.merge();
            caption.setFormat({.fontSize = fontSize + 3, .bold = true, .locked = true});
        }
    }
    sheet.range({3, acCode, lastRow + 1, acAnswer}).drawGrid();
    sheet.fitRowHeights(1, lastRow + 1);
    return workbook.save(OfficeFormat::Xls);
}

TAnswerWorkbookRows ReadAnswerWorkbook(const QByteArray& content)
{
    std::optional<Workbook> workbook;
    try {
        workbook.emplace(content, OfficeFormat::Xls);
    } catch (const OfficeStopped&) {
        // Passed on as it is, not reported as a file that cannot be read.
        throw;
    } catch (const Error& error) {
        throw Error(TAnswerWorkbook::tr("The file cannot be read as a workbook. Nothing was imported.") + "\n" +
                    error.message());
    }
    const std::optional<Worksheet> sheet = workbook->findSheet(TAnswerWorkbook::kSheetName);
    if (!sheet)
        throw Error(TAnswerWorkbook::tr("The workbook has no sheet \"%1\". Nothing was imported.")
                        .arg(TAnswerWorkbook::kSheetName));
    TAnswerWorkbookRows rows;
    const int lastRow = sheet->usedRange().area().lastRow;
    // Read from row 1, so that index + 1 is the sheet row that AnswerText needs. The writer leaves
    // the ID cells of the first three rows empty, which skips them below.
    const CellValues cells = sheet->range({1, acID, lastRow, acAnswer}).values();
    for (int index = 0; index < int(cells.size()); ++index) {
        const QVariantList& row = cells[index];
        const QString id = row.isEmpty() ? QString() : SheetText(row[0]).trimmed();
        // Of several rows with one ID the first counts, even when its answer is empty.
        if (id.isEmpty() || rows.contains(id))
            continue;
        rows.emplace(id, AnswerText(*sheet, index + 1, row.size() > 1 ? row[1] : QVariant()));
    }
    return rows;
}

TAnswerWorkbookRows ReadAnswerWorkbookFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            TAnswerWorkbook::tr("\"%1\" cannot be read: %2").arg(QFileInfo(fileName).fileName(), file.errorString()));
    return ReadAnswerWorkbook(file.readAll());
}

void CheckWorkbookAnswersQuestions(const TAnswerWorkbookRows& rows, const xml::Element& questions)
{
    bool named = false;
    // One known ID is enough. Questions that the workbook lacks and IDs that the questionnaire
    // lacks are no error.
    WalkQuestions(questions,
                  [&](const TXMLBRMPQuestionType& question) { named = named || rows.contains(question.ID()); });
    if (!named)
        throw Error(TAnswerWorkbook::tr("The workbook answers none of the questions of this questionnaire. Nothing "
                                        "was imported."));
}

void ApplyWorkbookAnswers(const TAnswerWorkbookRows& rows, const xml::Element& questions,
                          const TXMLQuestionnaireAnswers& answers)
{
    TQuestionnaireAnswerList list(answers);
    for (const TXMLQuestionnaireAnswer& answer : answers.All()) {
        // Where several answers carry one ID, only the one that the list finds is emptied; the
        // others, and answers without an ID, keep their text.
        if (!answer.ID().isEmpty() && list.Find(answer.ID())->Element() == answer.Element())
            answer.AnswerText = QString();
    }
    // Runs after the emptying, so a question without a row in the workbook ends with no text in
    // its listed answer. A row with a blank answer cell is applied too, as an empty text.
    WalkQuestions(questions, [&](const TXMLBRMPQuestionType& question) {
        const auto row = rows.find(question.ID());
        if (row == rows.end())
            return;
        list.GetOrCreate(answers, question.ID()).AnswerText = row->second;
    });
}

} // namespace quenley
