#pragma once

#include "core/modules/engagement.h"
#include "engagement/views/grid_items_frame.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

#include <QCoreApplication>

namespace quenley {

/// The engagement's sections and working papers in one grid, hidden, inactive and switched-off ones included, to pick
/// papers or sections by ID, one or several. Picking where a new paper goes, it lists only the sections the member
/// may add to, by the rule the server applies.
class TAuditDataMethodsSelectItemsID : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsSelectItemsID)

public:
    enum class TWanted { Items, Sections, TargetSections };

    TAuditDataMethodsSelectItemsID(IAuditDataMethod& engagement, TWanted wanted, bool multiple);

    /// The chosen rows of the wanted kind, once the window closed with Select; otherwise none.
    std::vector<qint64> Selected() const { return FSelected; }
    TAuditDataGridItemsFrame& Frame() const { return *fr; }

protected:
    Layout BuildLayout() override;
    void AfterShowHook() override;

private:
    void Select();
    /// A double click or Enter: Select, on a paper's row only when papers are wanted.
    void Activate();

    TWanted FWanted;
    bool FMultiple;
    std::vector<qint64> FSelected;
    TAuditDataGridItemsFrame* fr;

public:
    Action acSelect;
    Action acCancel;
};

/// The pickers of one engagement: -1 or none when nothing of the kind was chosen.
qint64 SelectItemID(IAuditDataMethod& engagement);
std::vector<qint64> SelectItemIDs(IAuditDataMethod& engagement);
qint64 SelectStepID(IAuditDataMethod& engagement);
std::vector<qint64> SelectStepIDs(IAuditDataMethod& engagement);
qint64 SelectTargetStepID(IAuditDataMethod& engagement);

} // namespace quenley
