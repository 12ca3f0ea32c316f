/*
 * Shows the questions with their answers, comments and weighted scores on a read-only page placed
 * before the pages of the base form. Fill has the paper read its documents, indexes the answers by
 * question ID and then loads the tree, whose columns look each answer up in that index. Nothing is
 * typed here: EditAnswers opens the paper's editor and afterwards loads the whole window again.
 */
#include "engagement/questionnaires/questionnaire_form.h"

#include "engagement/questionnaires/questionnaire_item.h"
#include "platform/grid/grid.h"

#include <QLocale>

namespace quenley {

void StyleQuestionRow(const xml::Element& question, CellStyle& style)
{
    // A row without an element is left plain; the test must come before the question is read.
    style.bold = question && TXMLBRMPQuestionType(question).InfoItem();
}

QString WeightedScoreText(double score)
{
    // 4.5 becomes 4.50 or 4,50, with the decimal sign of the user's locale.
    return QLocale().toString(score, 'f', 2);
}

TAuditDataItemsQuestionnaireForm::TAuditDataItemsQuestionnaireForm(TAuditDataItemQuestionnaire& questionnaire,
                                                                   bool readOnly)
    : TTemplateItemEditForm(
          questionnaire, readOnly,
          {.Caption = tr("Questionnaire"), .Icon = "question", .HelpContext = 201119, .Size = {150, 36}}),
      Questions({.roots = [this] { return QuestionChildren(FQuestionnaire.Questions()); },
                 .children = [](const xml::Element& node) { return QuestionChildren(node); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E", .run = [this] { EditAnswers(); }, .enabled = [this] { return !IsReadOnly(); }}),
      FQuestionnaire(questionnaire)
{
    // Gives nothing for a question not yet answered, and the columns below then show an empty
    // cell.
    const auto answer = [this](const xml::Element& node) { return FAnswerList.Find(TXMLBRMPQuestionType(node).ID()); };
    Questions.field(Field{"Question", tr("Question"), FieldType::Memo},
                    [](const xml::Element& node) { return TXMLBRMPQuestionType(node).QuestionText(); });
    Questions.field(Field{"Answer", tr("Answer"), FieldType::Memo}, [answer](const xml::Element& node) {
        const auto found = answer(node);
        return found ? Value(found->AnswerText()) : Value();
    });
    Questions.field(Field{"Comment", tr("Comment"), FieldType::Memo}, [answer](const xml::Element& node) {
        const auto found = answer(node);
        return found ? Value(found->Comment()) : Value();
    });
    Questions.field(Field{"Score", tr("Score")}, [answer](const xml::Element& node) {
        const auto found = answer(node);
        return found ? Value(WeightedScoreText(found->Score() * TXMLBRMPQuestionType(node).Weight())) : Value();
    });
    Grid{tlQuestions, Questions}
        .columns({GridColumn{"Question"}.width(280).stretch(), GridColumn{"Answer"}.width(220),
                  GridColumn{"Comment"}.width(150),
                  GridColumn{"Score"}.width(70).align(Qt::AlignRight | Qt::AlignVCenter)})
        .readOnly()
        .unsortable()
        .alwaysExpanded()
        .wrapText()
        .rowSelect()
        .remember({})
        .style([this](const GridCell& cell, CellStyle& style) { StyleQuestionRow(Questions.node(cell.row), style); });

    edScore.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Flush with the paper's other pages, which are frames.
    lgQuestions.build(
        Column{Across{Item{edScore}.width(12).stretch(0), Stretch{}}, Item{tlQuestions}.noCaption().stretch(1)}
            .flush());
    lgQuestions.setObjectName("lgQuestions");
    lgRoot.insertTab(0, &lgQuestions, tr("Questions"));
    // The page is found by its object name and has to be a page of lgRoot itself, as indexOf knows
    // no deeper widgets. It is hidden rather than removed, so it still exists for the base form.
    lgRoot.setTabVisible(lgRoot.indexOf(lgRoot.findChild<QWidget*>("meOObjective")), false);
    lgRoot.setCurrentIndex(0);
}

TAuditDataItemsQuestionnaireForm::~TAuditDataItemsQuestionnaireForm()
{
    // The page, the grid and the score editor are members, yet a Qt parent deletes its children.
    // lgQuestions is declared last and so destroyed first; if the other two were still its
    // children, it would delete them and they would then be destroyed a second time as members.
    Questions.clear();
    lgRoot.removeTab(lgRoot.indexOf(&lgQuestions));
    tlQuestions.setParent(nullptr);
    edScore.setParent(nullptr);
}

Layout TAuditDataItemsQuestionnaireForm::BuildLayout()
{
    return Column{Buttons{acEdit, Stretch{}, acClose}, Item{lgRoot}.stretch(1)};
}

void TAuditDataItemsQuestionnaireForm::DoLoadData()
{
    TTemplateItemEditForm::DoLoadData();
    Fill();
}

void TAuditDataItemsQuestionnaireForm::Fill()
{
    // Emptied first, because both refer to elements of the documents about to be replaced.
    FAnswerList.Clear();
    Questions.clear();
    FQuestionnaire.CheckLoaded();
    FQuestionnaire.LoadQuestions();
    FQuestionnaire.LoadAnswers();
    // The stored total of the paper, not a sum of the rows shown. It is a whole number, while the
    // rows have two decimals.
    edScore.setValue(FQuestionnaire.TotalScore());
    // The list has to be complete before the tree reloads and asks it for answers.
    if (FQuestionnaire.AnswersLoaded())
        FAnswerList.Build(FQuestionnaire.Answers());
    Questions.reload();
    tlQuestions.expandAll();
}

void TAuditDataItemsQuestionnaireForm::UnloadData()
{
    TTemplateItemEditForm::UnloadData();
    // The list and the tree let go of the elements before the paper drops the documents that hold
    // them.
    FAnswerList.Clear();
    Questions.clear();
    FQuestionnaire.Unload();
}

void TAuditDataItemsQuestionnaireForm::EditAnswers()
{
    // The editor reads the documents anew whether it stores them or not, so the window shows what is stored now.
    FQuestionnaire.EditAnswers();
    DoLoadData();
}

} // namespace quenley
