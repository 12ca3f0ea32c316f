/*
 * Lets the user choose one paper from the engagement's tree and hands its ID to the caller. The
 * Select action, Enter and a double click all end in Select(), which stores the focused item's ID
 * before it closes the window with mrOk. SelectItem() runs the window modally and turns any other
 * result into -1.
 */
#include "engagement/search/select_item_tree_form.h"

#include "core/modules/engagement_elements.h"
#include "engagement/views/steps_frame.h"

#include <QKeyEvent>
#include <QTreeWidget>

namespace quenley {

TAuditDataMethodsSelectItems::TAuditDataMethodsSelectItems(IAuditDataMethod& engagement)
    // Wide enough for every command of the tree's toolbar, as the engagement's own tree offers them.
    : TTemplateSDIForm({.Caption = tr("Select"), .Icon = "select", .HelpContext = 290000, .Size = {124, 36}}),
      frSteps(new TAuditDataStepsFrame(engagement)),
      acSelect(this, "acSelect", tr("Select"), "apply",
               {.shortcut = "F5", .run = [this] { Select(); }, .enabled = [this] { return CanSelect(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); })
{
    frSteps->setObjectName("frSteps");
    frSteps->acHidden.setChecked(true);
    frSteps->SetRootStep(true);
    // Qt sends key presses to the tree itself but mouse events to its viewport, so the filter has
    // to sit on both to catch Enter and double clicks.
    frSteps->Tree().installEventFilter(this);
    frSteps->Tree().viewport()->installEventFilter(this);
}

Layout TAuditDataMethodsSelectItems::BuildLayout()
{
    return Column{Item{frSteps}.noCaption().stretch(1), Buttons{Stretch{}, Button{acSelect}.primary(), acCancel}};
}

bool TAuditDataMethodsSelectItems::CanSelect() const
{
    return frSteps->FocusedItem() != nullptr;
}

void TAuditDataMethodsSelectItems::Select()
{
    if (!CanSelect())
        return;
    FSelectedID = frSteps->FocusedItem()->ID();
    Close(mrOk);
}

bool TAuditDataMethodsSelectItems::eventFilter(QObject* watched, QEvent* event)
{
    QTreeWidget& tree = frSteps->Tree();
    const bool enter = watched == &tree && event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    const bool doubleClick = watched == tree.viewport() && event->type() == QEvent::MouseButtonDblClick;
    if ((enter || doubleClick) && CanSelect()) {
        if (doubleClick) {
            // The position is relative to the viewport, as itemAt() expects. A double click on
            // blank space or on a node without an item goes on to the usual handling, so it never
            // chooses the paper focused before.
            QTreeWidgetItem* node = tree.itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (!node || !frSteps->ItemOf(node))
                return TTemplateSDIForm::eventFilter(watched, event);
            // Select() reads the focused item, so the node under the mouse has to become current
            // first.
            tree.setCurrentItem(node);
        }
        Select();
        // Ends the event here; passed on, it would still reach the tree's own handling.
        return true;
    }
    return TTemplateSDIForm::eventFilter(watched, event);
}

qint64 SelectItem(IAuditDataMethod& engagement)
{
    TInstance<TAuditDataMethodsSelectItems> picker(engagement);
    if (picker.ShowModal() != mrOk)
        return -1;
    return picker.SelectedID();
}

} // namespace quenley
