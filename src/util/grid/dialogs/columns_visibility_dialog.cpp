#include "util/grid/dialogs/columns_visibility_dialog.h"

#include "platform/grid/data_grid.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/icons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quenley {

TDBGridEhCoumnsVisibility::TDBGridEhCoumnsVisibility(DataGrid& grid) : QDialog(grid.window()), FGrid(grid)
{
    setObjectName("DBGridEhCoumnsVisibility");
    setWindowTitle(tr("Column visibility"));
    setWindowIcon(icon("columns"));
    // The list's own topic, or else the one on working with tables, which tells how columns are chosen.
    const int listTopic = helpContext(&grid);
    setHelpContext(*this, listTopic ? listTopic : 130);
    vstFields = new QTreeWidget;
    vstFields->setObjectName("vstFields");
    vstFields->setHeaderHidden(true);
    vstFields->setRootIsDecorated(false);
    vstFields->setUniformRowHeights(true);
    // Internal columns are the program's own, never the user's to show.
    std::vector<GridColumn*> columns;
    for (GridColumn* column : grid.columns().all()) {
        if (!column->spec().internal)
            columns.push_back(column);
    }
    std::ranges::stable_sort(columns, [](const GridColumn* a, const GridColumn* b) {
        return a->caption().compare(b->caption(), Qt::CaseInsensitive) < 0;
    });
    for (GridColumn* column : columns) {
        auto* node = new QTreeWidgetItem(vstFields, {column->caption()});
        node->setData(0, Qt::UserRole, column->name());
        node->setCheckState(0, column->spec().hidden ? Qt::Unchecked : Qt::Checked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vstFields);
    layout->addWidget(buttons);
    resize(360, 480);
}

void TDBGridEhCoumnsVisibility::accept()
{
    for (int index = 0; index < vstFields->topLevelItemCount(); ++index) {
        const QTreeWidgetItem& node = *vstFields->topLevelItem(index);
        if (GridColumn* column = FGrid.columns().find(node.data(0, Qt::UserRole).toString()))
            column->hidden(node.checkState(0) != Qt::Checked);
    }
    QDialog::accept();
}

bool ShowColumnsVisibilityDialog(DataGrid& grid)
{
    TDBGridEhCoumnsVisibility dialog(grid);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quenley
