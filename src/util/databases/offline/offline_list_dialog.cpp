#include "util/databases/offline/offline_list_dialog.h"

#include "platform/data/value_format.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QHeaderView>

namespace quenley {

void TDatabaseItem::ManageOfflineDatabases()
{
    TFDOfflineDBListDialog(*this).exec();
    FHasOffline.reset();
}

TFDOfflineDBListDialog::TFDOfflineDBListDialog(TDatabaseItem& database)
    : TFDToolsDialog(tr("Offline databases"), 9105), FDatabase(database)
{
    Build(Column{lvOffline, Buttons{acImport, acDelete, Stretch{}, acClose}}, {72, 20});
    // A copy is known by its name: the date keeps the room a date needs, the name has the rest.
    QHeaderView& header = *lvOffline.header();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(0, QHeaderView::Stretch);
    header.setSectionResizeMode(1, QHeaderView::Fixed);
    header.resizeSection(1, 150);
    Fill();
}

void TFDOfflineDBListDialog::Fill()
{
    lvOffline.clear();
    for (int index = 0; const TXMLOfflineDataItem& copy : FDatabase.OfflineItems().Items())
        lvOffline.AddRow(index++, {copy.Name(), formatValue(copy.Date().date())}).setIcon(0, icon("offline"));
}

void TFDOfflineDBListDialog::Import()
{
    const QString package = askOpenFile({.title = tr("Import offline data"),
                                         .filter = tr("Offline data (*.offline)|*.offline"),
                                         .extension = "offline"});
    if (package.isEmpty())
        return;
    {
        const WaitCursor wait;
        FDatabase.ImportOfflineData(package);
        Fill();
    }
    showInformation(tr("Import completed."));
}

void TFDOfflineDBListDialog::Delete()
{
    const QTreeWidgetItem& row = *lvOffline.currentItem();
    if (!confirm(tr("Delete offline data: %1 / %2?").arg(row.text(0), row.text(1))))
        return;
    FDatabase.DeleteOfflineData(lvOffline.SelectedIndex());
    Fill();
}

} // namespace quenley
