/*
 * Lets a user fill in a questionnaire in a tree grid whose columns read and write the paper's
 * answers document directly, joined to the questions by ID through FAnswerList. DoLoadData has the
 * paper read both documents anew, and Fill then rebuilds the answer list, the tree and the total
 * in that order. A typed value enters the document at once and is reported through AnswersEdited,
 * while the total is adjusted as appraisals change. DoSaveData gives the paper the rounded total
 * and has it store everything. An imported workbook goes through the paper too and ends in Fill.
 */
#include "engagement/questionnaires/questionnaire_edit.h"

#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "engagement/questionnaires/questionnaire_form.h"
#include "engagement/questionnaires/questionnaire_item.h"
#include "platform/data/errors.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"

#include <QLocale>

namespace quenley {
namespace {

QString XLSFilter()
{
    return TAuditDataItemsQuestionnaireEdit::tr("XLS Files (*.xls)|*.xls");
}

TXMLBRMPQuestionType QuestionOf(const xml::Element& node)
{
    return TXMLBRMPQuestionType(node);
}

/// An empty cell is no appraisal, which counts as 0.
std::optional<int> AppraisalOf(const Value& typed)
{
    // Blank text gives 0 and "3" gives 3, while "2.5" and "abc" give nullopt because toInt takes
    // whole numbers alone. The validator refuses on nullopt.
    const QString text = typed.toString().trimmed();
    bool ok = text.isEmpty();
    const int appraisal = ok ? 0 : text.toInt(&ok);
    return ok ? std::optional(appraisal) : std::nullopt;
}

} // namespace

TAuditDataItemsQuestionnaireEdit::TAuditDataItemsQuestionnaireEdit(TAuditDataItemQuestionnaire& questionnaire)
    : TTemplatePDBSDIForm(
          {.Caption = tr("Edit questionnaire"), .Icon = "question", .HelpContext = 201119, .Size = {140, 38}}),
      Questions({.roots = [this] { return QuestionChildren(FQuestionnaire.Questions()); },
                 .children = [](const xml::Element& node) { return QuestionChildren(node); }}),
      FQuestionnaire(questionnaire)
{
    // The answers are edited in the paper's document, not in data sets.
    TrackChanges({});
    // Only looks an answer up and never adds one, so drawing the grid leaves the document as it
    // is. The setters go through AnswerOf, which does add.
    const auto found = [this](const xml::Element& node) { return FAnswerList.Find(QuestionOf(node).ID()); };
    Questions.field(Field{"Question", tr("Question"), FieldType::Memo},
                    [](const xml::Element& node) { return QuestionOf(node).QuestionText(); });
    Questions.field(
        Field{"Answer", tr("Answer"), FieldType::Memo},
        [found](const xml::Element& node) {
            const auto answer = found(node);
            return answer ? Value(answer->AnswerText()) : Value();
        },
        [this](const xml::Element& node, const Value& value) {
            AnswerOf(node).AnswerText = value.toString();
            AnswersEdited();
        });
    // Text that is no whole number is refused and stays in the cell to be put right, rather than counting as 0.
    Questions.field(
        Field{"Appraisal", tr("Appraisal")}.onValidate([](const Value& typed) {
            if (!AppraisalOf(typed))
                throw ValidationError(tr("The appraisal must be a whole number, not \"%1\".").arg(typed.toString()),
                                      {"Appraisal"});
        }),
        [found](const xml::Element& node) {
            const auto answer = found(node);
            return answer ? Value(QString::number(answer->Score())) : Value();
        },
        [this](const xml::Element& node, const Value& value) { SetAppraisal(node, value); });
    // A caption takes no answer, so its weight means nothing.
    Questions.field(Field{"Weight", tr("Weight")}, [](const xml::Element& node) {
        return QuestionOf(node).InfoItem() ? Value() : Value(WeightedScoreText(QuestionOf(node).Weight()));
    });
    // The appraisal times the question's weight: 3 at a weight of 1.5 shows as 4.50 or 4,50,
    // depending on the locale. Without an answer the cell is empty rather than 0.
    Questions.field(Field{"Score", tr("Score")}, [found](const xml::Element& node) {
        const auto answer = found(node);
        return answer ? Value(WeightedScoreText(answer->Score() * QuestionOf(node).Weight())) : Value();
    });
    Questions.field(
        Field{"Comment", tr("Comment"), FieldType::Memo},
        [found](const xml::Element& node) {
            const auto answer = found(node);
            return answer ? Value(answer->Comment()) : Value();
        },
        [this](const xml::Element& node, const Value& value) {
            AnswerOf(node).Comment = value.toString();
            AnswersEdited();
        });

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Grid{tlQuestions, Questions}
        .columns(
            {GridColumn{"Question"}.width(300).stretch().readOnly(),
             GridColumn{"Answer"}.width(230).button([this] { EditLongText("Answer"); }, {}, tr("Edit the answer")),
             GridColumn{"Appraisal"}.width(70).align(right), GridColumn{"Weight"}.width(60).align(right).readOnly(),
             GridColumn{"Score"}.width(60).align(right).readOnly(),
             GridColumn{"Comment"}.width(170).button([this] { EditLongText("Comment"); }, {}, tr("Edit the comment"))})
        .updateOnly()
        .unsortable()
        .expanded()
        .wrapText()
        .remember({})
        .canEdit([this](const GridCell& cell) {
            // Captions and questions without an ID stay closed in every column, because AnswerOf
            // would have no ID to file the entry under.
            return IsAnswerable(Questions.node(cell.row)) &&
                   (cell.is("Answer") || cell.is("Appraisal") || cell.is("Comment"));
        })
        .style([this](const GridCell& cell, CellStyle& style) { StyleQuestionRow(Questions.node(cell.row), style); })
        .onActivate([this] {
            // Whatever column has the focus is passed on; EditLongText itself ignores those other
            // than Answer and Comment.
            if (const GridColumn* column = tlQuestions.currentColumn())
                EditLongText(column->name());
        });

    liWarning.setObjectName("liWarning");
    liWarning.setText(tr("Warning"));
    liWarning.setToolTip(tr("The total score does not exceed the border value."));
    QFont bold = liWarning.font();
    bold.setBold(true);
    liWarning.setFont(bold);
    liWarning.setForegroundRole(QPalette::Link);
    edBorderValue.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edTotalScore.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TAuditDataItemsQuestionnaireEdit::~TAuditDataItemsQuestionnaireEdit()
{
    // The tree's accessors read FAnswerList, which is declared after Questions and so destroyed
    // before it. Emptying the tree here leaves no rows that could still ask for an answer.
    Questions.clear();
}

Layout TAuditDataItemsQuestionnaireEdit::BuildLayout()
{
    return Column{Across{Item{edBorderValue}.width(10), Item{edTotalScore}.width(10), Button{acRecalc}.iconOnly(),
                         Item{liWarning}, Stretch{}},
                  Item{tlQuestions}.stretch(1), SaveCancelButtons({acImport, acExport})};
}

bool TAuditDataItemsQuestionnaireEdit::IsAnswerable(const xml::Element& question) const
{
    // The null test comes first, since the other two read the element and there may be no current
    // question.
    return question && !QuestionOf(question).InfoItem() && !QuestionOf(question).ID().isEmpty();
}

TXMLQuestionnaireAnswer TAuditDataItemsQuestionnaireEdit::AnswerOf(const xml::Element& question)
{
    // Adds an answer to the document when the question has none yet, so it is called just for a
    // real edit of a question that passed IsAnswerable.
    return FAnswerList.GetOrCreate(FQuestionnaire.Answers(), QuestionOf(question).ID());
}

void TAuditDataItemsQuestionnaireEdit::DoLoadData()
{
    // The list and the tree refer to elements of the documents that the loads below discard, so
    // both are emptied first.
    FAnswerList.Clear();
    Questions.clear();
    // Comes before the loads because they rely on what the paper learned about its row when it was
    // loaded.
    FQuestionnaire.CheckLoaded();
    FQuestionnaire.LoadQuestions();
    FQuestionnaire.LoadAnswers();
    edBorderValue.setValue(FQuestionnaire.BorderValue());
    Fill();
    if (const QString problem = FQuestionnaire.AnswersProblem(); !problem.isEmpty())
        showWarning(problem);
}

void TAuditDataItemsQuestionnaireEdit::Fill()
{
    // Also run after an import, when the answers document has been replaced. The list is built
    // before the tree reloads, since the tree's columns look their answers up in it. If the paper
    // holds no answers document the list stays empty.
    FAnswerList.Clear();
    if (FQuestionnaire.AnswersLoaded())
        FAnswerList.Build(FQuestionnaire.Answers());
    Questions.clear();
    Questions.reload();
    tlQuestions.expandAll();
    Recalc();
}

void TAuditDataItemsQuestionnaireEdit::Recalc()
{
    // Sums the whole questionnaire afresh, replacing the total that SetAppraisal keeps by adding
    // differences, and with it any rounding error those additions gathered. Without questions or
    // answers the total is 0.
    FTotalScore = 0;
    if (FQuestionnaire.HasQuestions() && !FAnswerList.IsEmpty())
        FTotalScore = QuestionnaireTotal(FQuestionnaire.Questions(), FAnswerList);
    ShowTotal();
}

void TAuditDataItemsQuestionnaireEdit::ShowTotal()
{
    // The warning is judged on the rounded total, the same number that is displayed and that
    // DoSaveData stores, so the three agree.
    const int rounded = RoundedScore(FTotalScore);
    edTotalScore.setValue(rounded);
    liWarning.setVisible(ScoreWarning(FQuestionnaire.BorderValue(), rounded));
}

void TAuditDataItemsQuestionnaireEdit::SetAppraisal(const xml::Element& question, const Value& typed)
{
    // Only the difference goes into the total: raising an appraisal from 2 to 5 at a weight of 1.5
    // adds 4.5, and clearing it again takes off 7.5. This holds only while FTotalScore already
    // contains the old score.
    const TXMLQuestionnaireAnswer answer = AnswerOf(question);
    const int appraisal = AppraisalOf(typed).value_or(0);
    // Adjusted, not recomputed.
    FTotalScore += (appraisal - answer.Score()) * QuestionOf(question).Weight();
    // Must follow the adjustment above, which still needs the old score.
    answer.Score = appraisal;
    AnswersEdited();
    ShowTotal();
}

void TAuditDataItemsQuestionnaireEdit::AnswersEdited()
{
    // The paper marks its answers document as edited, and the form separately notes that it has
    // something to save.
    FQuestionnaire.AnswersEdited();
    NoteChange();
}

void TAuditDataItemsQuestionnaireEdit::EditLongText(const QString& column)
{
    const xml::Element question = Questions.current();
    // A question without an ID could keep no answer: nothing would find it again.
    if (!IsAnswerable(question) || (column != "Answer" && column != "Comment"))
        return;
    const auto answer = FAnswerList.Find(QuestionOf(question).ID());
    QString text = !answer ? QString() : column == "Answer" ? answer->AnswerText() : answer->Comment();
    if (!VelServices->GetDialogs().EditText(text, {.Caption = column == "Answer" ? tr("Answer") : tr("Comment")}))
        return;
    // AnswerOf is reached only once the dialog was confirmed, so cancelling leaves no empty answer
    // behind.
    if (column == "Answer")
        AnswerOf(question).AnswerText = text;
    else
        AnswerOf(question).Comment = text;
    AnswersEdited();
    // The text went straight into the document and not through the tree's setters, so the grid has
    // to be told to draw it.
    Questions.repaint();
}

void TAuditDataItemsQuestionnaireEdit::Import()
{
    const QString file = askOpenFile({.title = tr("Import"), .filter = XLSFilter()});
    if (file.isEmpty())
        return;
    // The workbook is read first, so that one that cannot be read changes nothing.
    const TAnswerWorkbookRows rows = ReadAnswerWorkbookFile(file);
    // Checked before LoadAnswers, so that a workbook of another questionnaire is refused while the
    // edits in this window are still there.
    CheckWorkbookAnswersQuestions(rows, FQuestionnaire.Questions());
    // The rows are applied to the stored answers read anew, not to edits in this window that were
    // never saved.
    FQuestionnaire.LoadAnswers();
    FQuestionnaire.TakeWorkbookAnswers(rows);
    // TakeWorkbookAnswers has already marked the paper's answers as edited, so only the form is
    // told here.
    NoteChange();
    Fill();
}

void TAuditDataItemsQuestionnaireEdit::Export()
{
    const QString file = askSaveFile(
        {.title = tr("Export"), .filter = XLSFilter(), .fileName = "questionnaire.xls", .extension = "xls"});
    if (!file.isEmpty())
        FQuestionnaire.ExportToXLSFile(file);
}

void TAuditDataItemsQuestionnaireEdit::DoSaveData()
{
    // A cell still being edited must reach its setter first; otherwise its text would be missing
    // from the document and its appraisal from the total rounded below.
    tlQuestions.commitEditor();
    tlQuestions.post();
    // The paper needs the new total before Save, which writes it. If Save throws, the old one is
    // put back, so the paper does not report a score that was never stored.
    const int before = FQuestionnaire.TotalScore();
    FQuestionnaire.SetTotalScore(RoundedScore(FTotalScore));
    try {
        FQuestionnaire.Save();
    } catch (...) {
        FQuestionnaire.SetTotalScore(before);
        throw;
    }
}

void TAuditDataItemsQuestionnaireEdit::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    // The documents themselves stay with the paper, whose EditAnswers reads the answers again if
    // the window was not closed with OK.
    FAnswerList.Clear();
    Questions.clear();
}

} // namespace quenley
