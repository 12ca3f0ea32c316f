#pragma once

#include "methodology/item_editors/pages/item_pages.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The editor of a questionnaire item: its questions, edited in place in the item's questions document, and the border
/// value. Save writes the pages into the item, whose Edit then stores it.
class TAuditStructQuestionnaireForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructQuestionnaireForm)

public:
    /// The top node is the "Questions" element, which stands for the item; the others are questions.
    ObjectTree<xml::Element> Questions;
    DataGrid vst{"vst"};
    TAuditMethodFrameStepItemGeneral* fraGeneral;
    NumberEditor dxiBorderValue{"dxiBorderValue", tr("Border value")};

    /// Moves a question above, onto (as its last sub-question) or below another; false when that is not allowed.
    bool MoveQuestion(const xml::Element& question, const xml::Element& target, DropPosition position);

protected:
    explicit TAuditStructQuestionnaireForm(TAuditStructQuestionnaire& item);
    ~TAuditStructQuestionnaireForm() override;

    Layout BuildLayout() override;
    void DoCreate() override;

private:
    xml::Element Top() { return FItem.Questions().Element(); }
    bool IsQuestion(const xml::Element& node) const { return node && node.name() == "Question"; }
    void AddNode();
    void RemoveNode();
    void EditCell(const Row& row);
    bool CanDrop(const GridDrop& drop) const;
    void Import();
    void Export();
    void SaveExecute();

    TAuditStructQuestionnaire& FItem;
    TAuditMethodFrameStepItemActivator* fraActivator;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acImport{
        this, "acImport", tr("Import"), "import", {.hint = tr("Import from XLS file"), .run = [this] { Import(); }}};
    Action acExport{
        this, "acExport", tr("Export"), "export", {.hint = tr("Export to XLS file"), .run = [this] { Export(); }}};
    Action acNodeAdd{&vst,
                     "acNodeAdd",
                     tr("Add"),
                     "add",
                     {.run = [this] { AddNode(); }, .enabled = [this] { return bool(Questions.current()); }}};
    Action acNodeRemove{&vst,
                        "acNodeRemove",
                        tr("Remove"),
                        "remove",
                        {.run = [this] { RemoveNode(); }, .enabled = [this] { return bool(Questions.current()); }}};
};

} // namespace quenley
