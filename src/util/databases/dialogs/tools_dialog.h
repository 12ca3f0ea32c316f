#pragma once

#include "platform/widgets/fitted_height.h"
#include "platform/widgets/layout/layout_view.h"
#include "util/downloads/remote_support.h"

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

namespace quenley {

/// The base of the dialogs that work before there is a database, and so without stored window settings.
class TFDToolsDialog : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDToolsDialog)

protected:
    TFDToolsDialog(const QString& caption, int helpContext);

    /// `size` is in characters and lines; the dialog is never smaller than its content needs. A height of 0 is the
    /// height of what the dialog shows, from when it opens, once the constructor has shown or hidden its items.
    void Build(const Layout& layout, QSize size);
    LayoutView& View() const { return *FView; }
    /// Puts a picture to the left of the content, from edge to edge.
    void AddSidePicture(QWidget& picture);

    /// False, after telling the user and giving the box the focus, when it is empty.
    static bool RequireUserName(QLineEdit& box);

    void setVisible(bool visible) override;
    bool event(QEvent* event) override;

    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { reject(); }};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { reject(); }};
    Action acRemoteSupport{this, "acRemoteSupport", tr("Remote support"), "remote-support", StartRemoteSupport};

private:
    LayoutView* FView;
    bool FFitHeight = false;
    FittedHeight FHeight;
};

/// A short read-only list, sorted by its first column. Each row remembers the position of what it shows.
class TToolsListView : public QTreeWidget
{
public:
    TToolsListView(const QString& name, const QStringList& columns);

    QTreeWidgetItem& AddRow(int index, const QStringList& texts);
    /// -1 when no row is selected.
    int SelectedIndex() const;
};

} // namespace quenley
