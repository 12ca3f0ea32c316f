/*
 * Lets the user answer the questions of one checklist in a grid. Shortcuts and activated cells all
 * lead to Answer, which stores the value, rebuilds the question's part of the tree and refreshes
 * the score. The column names "Yes", "No" and "NA" tie the grid to the answer values:
 * AnswerOfColumn translates them both for drawing in StyleCell and for input in ActivateCell, so a
 * renamed column must be changed in each place that spells it.
 */
#include "engagement/checklists/checklist_form.h"

#include "core/types/pick_lists.h"
#include "platform/widgets/theme/icons.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

/// The answer that a column gives, or none for another column.
std::optional<TItemTriState> AnswerOfColumn(const QString& column)
{
    if (column == "Yes")
        return itsYes;
    if (column == "No")
        return itsNo;
    // N/A is a value of its own, itsNone; a column that takes no answer is told apart by the empty
    // optional.
    if (column == "NA")
        return itsNone;
    return std::nullopt;
}

TAuditDataItemChecklistItems& Question(TAuditDataTreeElement& element)
{
    // The cast is not checked at run time, so the form's tree must hold nothing but checklist
    // questions.
    return static_cast<TAuditDataItemChecklistItems&>(element);
}

} // namespace

TAuditDataItemsChecklistForm::TAuditDataItemsChecklistForm(TAuditDataItemChecklist& item, bool readOnly)
    : TAuditDataTreeItemForm(
          item, readOnly, {.Caption = tr("Checklist"), .Icon = "checklist", .HelpContext = 201121, .Size = {150, 40}},
          tr("Questions"), AppProperties().ChecklistProperties, {}, tr("Print checklist")),
      acAnswerYes(&tlQuestions, "acAnswerYes", tr("Yes"), "ok",
                  {.shortcut = "Ctrl+1",
                   .run = [this] { AnswerFocused(itsYes); },
                   .enabled = [this] { return FocusedAnswerable(); }}),
      acAnswerNo(&tlQuestions, "acAnswerNo", tr("No"), "cancel",
                 {.shortcut = "Ctrl+2",
                  .run = [this] { AnswerFocused(itsNo); },
                  .enabled = [this] { return FocusedAnswerable(); }}),
      acAnswerNA(&tlQuestions, "acAnswerNA", tr("N/A"), "clear",
                 {.shortcut = "Ctrl+3",
                  .run = [this] { AnswerFocused(itsNone); },
                  .enabled = [this] { return FocusedAnswerable(); }}),
      acAnswerColumn(&tlQuestions, "acAnswerColumn", tr("Answer"), "check",
                     {.shortcut = "Space",
                      .run =
                          [this] {
                              // Either can be missing, as when no row has the focus. On the
                              // "State" column the key does nothing, since ActivateCell finds no
                              // answer for it.
                              if (TAuditDataItemChecklistItems* question = FocusedQuestion();
                                  question && tlQuestions.currentColumn())
                                  ActivateCell(*question, *tlQuestions.currentColumn());
                          }}),
      FChecklist(item)
{
    // These fields give empty text on purpose: the cells are drawn as icons by StyleCell, from the
    // question itself.
    for (const auto& [name, caption] : {std::pair{"Yes", tr("Yes")}, {"No", tr("No")}, {"NA", tr("N/A")}})
        Elements.field(Field{name, caption}, [](const TNode&) { return QString(); });
    Elements.field(Field{"State", tr("References")}, [](const TNode&) { return QString(); });
    tlQuestions.addActions({&acAnswerYes, &acAnswerNo, &acAnswerNA});
    tlQuestions.setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TAuditDataItemsChecklistForm::Show(TAuditDataItemChecklist& item, bool readOnly)
{
    TInstance<TAuditDataItemsChecklistForm>(item, readOnly).ShowModal();
}

bool TAuditDataItemsChecklistForm::ShowsElement(const TAuditDataTreeElement& element) const
{
    return static_cast<const TAuditDataItemChecklistItems&>(element).Shown();
}

std::vector<GridColumn> TAuditDataItemsChecklistForm::KindColumns()
{
    return {GridColumn{"Yes"}.width(25).titleHint(tr("Answer")), GridColumn{"No"}.width(25).titleHint(tr("Answer")),
            GridColumn{"NA"}.width(25).titleHint(tr("Answer")),
            GridColumn{"State"}.width(22).iconOnly().titleIcon(icon("link"))};
}

void TAuditDataItemsChecklistForm::StyleCell(TAuditDataTreeElement& element, const GridCell& cell, CellStyle& style)
{
    const TAuditDataItemChecklistItems& question = Question(element);
    // Handled first because "State" has no answer and would be dropped by the test below; it also
    // applies to caption rows.
    if (cell.is("State")) {
        style.icon = IconOf(question.RefItems().ItemsState());
        return;
    }
    const std::optional<TItemTriState> answer = AnswerOfColumn(cell.column.name());
    if (!answer || question.InfoCaption)
        return;
    // Only the column of the current value gets an icon. With itsNo stored, the "No" cell shows
    // "step-failed" while "Yes" and "NA" stay blank.
    if (question.Value == *answer)
        style.icon = icon(*answer == itsYes ? "success" : *answer == itsNo ? "step-failed" : "remove");
    style.alignment = Qt::AlignCenter;
}

void TAuditDataItemsChecklistForm::ActivateCell(TAuditDataTreeElement& element, const GridColumn& column)
{
    if (const std::optional<TItemTriState> answer = AnswerOfColumn(column.name()))
        Answer(Question(element), *answer);
}

TAuditDataItemChecklistItems* TAuditDataItemsChecklistForm::FocusedQuestion() const
{
    TAuditDataTreeElement* element = Focused();
    return element ? &Question(*element) : nullptr;
}

bool TAuditDataItemsChecklistForm::FocusedAnswerable() const
{
    const TAuditDataItemChecklistItems* question = FocusedQuestion();
    // The pointer is tested first, as the later conditions read the question. This is what greys
    // out the three answer actions.
    return question && CanAnswer() && !EditProps() && question->Enabled() && !question->InfoCaption &&
           CanEditAt(question->AccessPermissions());
}

void TAuditDataItemsChecklistForm::AnswerFocused(TItemTriState value)
{
    if (TAuditDataItemChecklistItems* question = FocusedQuestion())
        Answer(*question, value);
}

void TAuditDataItemsChecklistForm::Answer(TAuditDataItemChecklistItems& question, TItemTriState value)
{
    // Giving the same answer again returns here, so pressing Ctrl+1 twice stores "Yes" once and
    // does not rebuild the tree.
    if (!CanAnswer() || EditProps() || !question.Enabled() || question.InfoCaption || question.Value == value)
        return;
    // When storing fails, the grid and the status line are redrawn from what the question now
    // holds before the error goes on to the caller; the tree is not rebuilt.
    try {
        question.SetValue(value);
    } catch (...) {
        Elements.repaint();
        UpdateStatus();
        throw;
    }
    // The children that the answer switches on come in at their places, those it switches off go.
    Rebuild(&question);
    Elements.repaint();
    // The reference list is refreshed only if it belongs to this question; that of another
    // question is left alone.
    if (Shown() == &question)
        ShowReferences(&question, false);
    UpdateStatus();
}

QString TAuditDataItemsChecklistForm::StatusLine()
{
    const QString conclusion = FChecklist.Conclusion();
    // The dash belongs to the conclusion and goes with it: a score of 12 gives "Score: 12 -
    // Medium" with the conclusion "Medium", and "Score: 12" without one.
    return tr("Score: %1%2").arg(FChecklist.Score()).arg(conclusion.isEmpty() ? QString() : " - " + conclusion);
}

} // namespace quenley
