#pragma once

#include "methodology/model/tree/step_node.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/editors/memo_editor.h"
#include "ui/templates/base/template_form.h"

#include <QPointer>

namespace quenley {

/// The details of a section, and on a second page its activation rule. The caller fills the fields and reads them
/// back; Save writes the rule, for which the section must be stored.
class TAuditStructStepEdit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructStepEdit)

public:
    TStepDetails Details() const;
    void SetDetails(const TStepDetails& details);
    /// Hides the section's identity across installations, which a new methodology does not have yet.
    void HideMethodGroup();

    LineEditor edCode{Field{"edCode", tr("Code"), FieldType::String, 20}};
    LineEditor edName{Field{"edName", tr("Name"), FieldType::String, 255}};
    MemoEditor meDesc{Field{"meDesc", tr("Description"), FieldType::Memo, 4096}};
    NumberEditor seMDRevision{"seMDRevision", tr("Revision")};
    NumberEditor seMDUID{"seMDUID", tr("UID")};
    ComboEditor cbMDMethod{Field{"cbMDMethod", tr("Method"), FieldType::BigInt}};

protected:
    /// With a section, its rule is on the "Dependencies" page.
    explicit TAuditStructStepEdit(TStepNode* step = nullptr);
    ~TAuditStructStepEdit() override;

    Layout BuildLayout() override;

private:
    void acSaveExecute();

    QPointer<TStepNode> FStep;
    QWidget* fraActivator = nullptr;
    bool FShowMethod = true;
    Action mtMDGetID{this,
                     "mtMDGetID",
                     tr("Get ID"),
                     "key",
                     {.hint = tr("Use the section's ID as its UID"),
                      .run = [this] { seMDUID.setValue(FStep->ID()); },
                      .enabled = [this] { return bool(FStep); }}};
    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { acSaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

/// Asks for a new subsection and stores it; null when the user cancels.
TStepNode* NewStep(TStepNode& parent);
/// Shows the section's details and stores what the user changed; false when the user cancels.
bool EditStep(TStepNode& step);

} // namespace quenley
