#pragma once

#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class IAuditDataMethod;
class TAuditDataStepsFrame;

/// "Select": the engagement's tree of sections and working papers, hidden ones included, to choose one paper.
class TAuditDataMethodsSelectItems : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsSelectItems)

public:
    explicit TAuditDataMethodsSelectItems(IAuditDataMethod& engagement);

    /// The paper focused when Select was pressed; -1 otherwise.
    qint64 SelectedID() const { return FSelectedID; }
    TAuditDataStepsFrame& Frame() const { return *frSteps; }

protected:
    Layout BuildLayout() override;
    /// A double click or Enter on a paper selects it, in place of opening it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CanSelect() const;
    void Select();

    TAuditDataStepsFrame* frSteps;
    qint64 FSelectedID = -1;

public:
    Action acSelect;
    Action acCancel;
};

/// -1 when nothing was chosen.
qint64 SelectItem(IAuditDataMethod& engagement);

} // namespace quenley
