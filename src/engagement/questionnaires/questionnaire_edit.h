#pragma once

#include "engagement/questionnaires/questionnaire_score.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/data/load_save_form.h"

#include <QLabel>

namespace quenley {

class TAuditDataItemQuestionnaire;

/// The answer editor of a questionnaire: answers, appraisals and comments, entered in the paper's answers document
/// itself, with the running total against the border value. Save stores the paper; the answers come from and go to
/// a respondent's workbook.
class TAuditDataItemsQuestionnaireEdit : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsQuestionnaireEdit)

public:
    explicit TAuditDataItemsQuestionnaireEdit(TAuditDataItemQuestionnaire& questionnaire);
    ~TAuditDataItemsQuestionnaireEdit() override;

    double TotalScore() const { return FTotalScore; }
    bool WarningShown() const { return !liWarning.isHidden(); }

    ObjectTree<xml::Element> Questions;
    DataGrid tlQuestions{"tlQuestions"};
    NumberEditor edBorderValue{"edBorderValue", tr("Border value"), 0, {.locked = true}};
    NumberEditor edTotalScore{"edTotalScore", tr("Total score"), 0, {.locked = true}};
    QLabel liWarning;

    Action acRecalc{this, "acRecalc", tr("Recalc"), "refresh", {.shortcut = "F9", .run = [this] { Recalc(); }}};
    Action acImport{
        this,
        "acImport",
        tr("Import"),
        "import",
        {.shortcut = "Ctrl+O", .hint = tr("Import the answers from a workbook"), .run = [this] { Import(); }}};
    Action acExport{
        this, "acExport", tr("Export"), "export", {.hint = tr("Export the questions to a workbook"), .run = [this] {
                                                       Export();
                                                   }}};

protected:
    Layout BuildLayout() override;
    /// The answers are typed in the list, so it takes the focus rather than the read-only border value above it.
    void DoCreate() override { tlQuestions.setFocus(); }
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    bool IsAnswerable(const xml::Element& question) const;
    TXMLQuestionnaireAnswer AnswerOf(const xml::Element& question);
    void Fill();
    void Recalc();
    void ShowTotal();
    void SetAppraisal(const xml::Element& question, const Value& typed);
    /// Every change of an answer, a score or a comment comes here.
    void AnswersEdited();
    /// The text dialog for the answer or the comment of the focused question.
    void EditLongText(const QString& column);
    void Import();
    void Export();

    TAuditDataItemQuestionnaire& FQuestionnaire;
    TQuestionnaireAnswerList FAnswerList;
    double FTotalScore = 0;
};

} // namespace quenley
