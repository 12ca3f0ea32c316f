#include "util/databases/dialogs/tools_dialog.h"

#include "platform/system/collation.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>

namespace quenley {

namespace {

class TCollatedRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override { return collate(text(0), other.text(0)) < 0; }
};

} // namespace

TFDToolsDialog::TFDToolsDialog(const QString& caption, int helpContext)
    : QDialog(dialogParent()), FView(new LayoutView(this))
{
    setWindowTitle(caption);
    setHelpContext(*this, helpContext);

    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins({});
    frame->setSpacing(0);
    frame->addWidget(FView);
}

void TFDToolsDialog::Build(const Layout& layout, QSize size)
{
    FView->build(layout);
    FFitHeight = size.height() == 0;
    resize(size.width() * fontMetrics().horizontalAdvance(u'0'),
           FFitHeight ? sizeHint().height() : size.height() * fontMetrics().height());
}

/// Until the dialog is on the screen its pages keep the height of items that the constructor hid, so the fit follows
/// the showing, before the dialog is painted, and keeps its centre. Items shown or hidden later, such as a server's
/// name and port, make it grow or give their room back.
void TFDToolsDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible || !std::exchange(FFitHeight, false))
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    FHeight.fit(*this, true);
}

bool TFDToolsDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest)
        FHeight.follow(*this);
    return handled;
}

void TFDToolsDialog::AddSidePicture(QWidget& picture)
{
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, &picture);
}

bool TFDToolsDialog::RequireUserName(QLineEdit& box)
{
    if (!box.text().isEmpty())
        return true;
    showInformation(tr("Please enter username."));
    box.setFocus();
    return false;
}

TToolsListView::TToolsListView(const QString& name, const QStringList& columns)
{
    setObjectName(name);
    setHeaderLabels(columns);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setTextElideMode(Qt::ElideMiddle);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    showEmptyText(*this);
}

QTreeWidgetItem& TToolsListView::AddRow(int index, const QStringList& texts)
{
    auto* row = new TCollatedRow(this, texts);
    row->setData(0, Qt::UserRole, index);
    sortItems(0, Qt::AscendingOrder);
    return *row;
}

int TToolsListView::SelectedIndex() const
{
    const QTreeWidgetItem* row = selectedItems().value(0);
    return row ? row->data(0, Qt::UserRole).toInt() : -1;
}

} // namespace quenley
