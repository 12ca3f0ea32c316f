/*
 * Fits the general form for stored items to a TDataImport, which owns the specifications. Changes
 * and deletions collect in that list until StoreItems saves them together, while ReloadItems
 * throws them away.
 */
#pragma once

#include "services/import/data_import.h"
#include "ui/templates/data/stored_items_form.h"

namespace quenley {

/// Lists the import specifications of a type, to run one and, in edit mode, to change them.
class TVelDataImportForm : public TVelStoredItemsForm<TDataImportItem>
{
    Q_DECLARE_TR_FUNCTIONS(TVelDataImportForm)

public:
    explicit TVelDataImportForm(TDataImport& AImport);

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;

    RowId FillRows() override;
    TDataImportItem& AddItem() override;
    // Takes the item out of the list at once; its database row goes only with StoreItems.
    void DeleteItem(const TDataImportItem& Item) override { FImport.Delete(Item); }
    void StoreItems() override { FImport.Save(); }
    void ReloadItems() override;
    FileRequest ItemFile(TDataImportItem& Item, const QString& Title) override;
    Action& OpenCommand() override { return acImport; }

private:
    // Not owned: the import list must outlive the form.
    TDataImport& FImport;

    Action acImport{this,
                    "acImport",
                    tr("Import"),
                    "import",
                    {.shortcut = "F5", .run = [this] { Posted().Execute(); }, .enabled = HasRow}};
};

} // namespace quenley
