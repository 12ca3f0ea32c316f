#pragma once

#include "util/databases/database_item.h"
#include "util/databases/dialogs/tools_dialog.h"

namespace quenley {

/// Lists the offline copies of a database, imports a received package and deletes a copy.
class TFDOfflineDBListDialog : public TFDToolsDialog
{
    Q_DECLARE_TR_FUNCTIONS(TFDOfflineDBListDialog)

public:
    explicit TFDOfflineDBListDialog(TDatabaseItem& database);

private:
    void Fill();
    void Import();
    void Delete();

    TDatabaseItem& FDatabase;
    TToolsListView lvOffline{"lvOffline", {tr("Name"), tr("Date")}};
    Action acImport{this, "acImport", tr("&Import"), "import", [this] { Import(); }};
    Action acDelete{this,
                    "acDelete",
                    tr("&Delete"),
                    "delete",
                    {.run = [this] { Delete(); }, .enabled = [this] { return lvOffline.SelectedIndex() >= 0; }}};
};

} // namespace quenley
