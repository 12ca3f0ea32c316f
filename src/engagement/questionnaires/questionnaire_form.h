#pragma once

#include "engagement/files/item_edit_form.h"
#include "engagement/questionnaires/questionnaire_score.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/layout/layout_view.h"

namespace quenley {

class TAuditDataItemQuestionnaire;

/// The questions of a questionnaire with their answers, read-only, and the stored total, before the paper's other
/// pages. "Edit" opens the answer editor; after it stored something the window shows the stored state anew.
class TAuditDataItemsQuestionnaireForm : public TTemplateItemEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsQuestionnaireForm)

public:
    TAuditDataItemsQuestionnaireForm(TAuditDataItemQuestionnaire& questionnaire, bool readOnly);
    ~TAuditDataItemsQuestionnaireForm() override;

    ObjectTree<xml::Element> Questions;
    DataGrid tlQuestions{"tlQuestions"};
    NumberEditor edScore{"edScore", tr("Total score"), 0, {.locked = true}};

    Action acEdit;
    Action acClose{this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }}};

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void UnloadData() override;

private:
    void Fill();
    void EditAnswers();

    TAuditDataItemQuestionnaire& FQuestionnaire;
    TQuestionnaireAnswerList FAnswerList;
    LayoutView lgQuestions;
};

/// The look of a question's row in both windows: captions stand out.
void StyleQuestionRow(const xml::Element& question, CellStyle& style);
/// A question's weighted score with two decimals, as the windows show it.
QString WeightedScoreText(double score);

} // namespace quenley
