/*
 * Fills a check list from the registered copy options and turns the ticked ones back into a string
 * of keys. Each item carries its index in the registry, which links the caption shown to the key
 * returned, whatever row sorting gives it.
 */
#include "engagement/lifecycle/copy_options_frame.h"

#include "core/modules/audit_copy_options.h"
#include "platform/widgets/guard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quenley {

namespace {

constexpr int kIndexRole = Qt::UserRole;

} // namespace

TAuditDataMethodsCopyOptionsFrame::TAuditDataMethodsCopyOptionsFrame(QWidget* parent)
    : QWidget(parent), clbOptions(new QListWidget(this))
{
    clbOptions->setObjectName("clbOptions");
    for (int index = 0; index < TAuditCopyOptions::Count(); ++index) {
        auto* item = new QListWidgetItem(TAuditCopyOptions::GetValue(index), clbOptions);
        // The row is no guide to the option once the list is sorted: option 0 may stand in row 4,
        // and GetOptionsString still finds its key by this index.
        item->setData(kIndexRole, index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    clbOptions->sortItems();

    auto* all = new QPushButton(tr("All"), this);
    all->setObjectName("btnAll");
    connect(all, &QPushButton::clicked, this, guarded([this] { btnAllClick(); }));
    auto* none = new QPushButton(tr("None"), this);
    none->setObjectName("btnNone");
    connect(none, &QPushButton::clicked, this, guarded([this] { btnNoneClick(); }));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(clbOptions);
}

QString TAuditDataMethodsCopyOptionsFrame::GetOptionsString() const
{
    // Ticked options with keys A and C give "A;C;", the last one with its semicolon too.
    QString options;
    for (int row = 0; row < clbOptions->count(); ++row) {
        const QListWidgetItem* item = clbOptions->item(row);
        if (item->checkState() == Qt::Checked)
            options += TAuditCopyOptions::GetItem(item->data(kIndexRole).toInt()) + ';';
    }
    return options;
}

void TAuditDataMethodsCopyOptionsFrame::SetAllChecked(bool checked)
{
    // Holds back the list's own signals until the method returns, so that the ticks change as one
    // step for its listeners.
    const QSignalBlocker blocker(clbOptions);
    for (int row = 0; row < clbOptions->count(); ++row)
        clbOptions->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace quenley
