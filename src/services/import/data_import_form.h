#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/messages.h"
#include "services/import/data_import.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Lists the import specifications of a type, to run one and, in edit mode, to change them.
class TVelDataImportForm : public TVelTemplateFormSDIRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TVelDataImportForm)

public:
    explicit TVelDataImportForm(TDataImport& AImport);

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void DoCreate() override;
    void AfterConstruction() override;

private:
    void DefineList();
    void FillImports();
    void SetEditMode(bool Value);
    void StoreRow();
    void RefusePreset() const;

    /// Null for no row, and for a new one that is not posted yet.
    TDataImportItem* Current() const { return FItems.value(mtImports.currentId()); }
    /// Posts the row first. Throws Abort when there is none.
    TDataImportItem& Posted();
    FileRequest SpecificationFile(const QString& Title);

    void Import();
    void Save();
    void Cancel();
    void Copy();
    void LoadFromFile();
    void SaveToFile();

    TDataImport& FImport;
    const bool FMayEdit;
    bool FEditMode = false;
    DataSet mtImports;
    QHash<RowId, TDataImportItem*> FItems;
    DataGrid grImports{"grImports"};

    const Rule InEditMode = [this] { return FEditMode; };
    const Rule HasRow = [this] { return !mtImports.isEmpty(); };
    const Rule IsOwnRow = [this] { return HasRow() && !mtImports["IS_SYSTEM"].toBool(); };
    const Rule HasData = [this] { return Current() && Current()->HasImport(); };

    Action acImport{
        this, "acImport", tr("Import"), "import", {.shortcut = "F5", .run = [this] { Import(); }, .enabled = HasRow}};
    Action acEditImport{
        this,
        "acEditImport",
        tr("Edit"),
        "edit",
        {.shortcut = "F4", .run = [this] { Posted().Edit(); }, .enabled = IsOwnRow, .visible = InEditMode}};
    Action acCopy{
        this, "acCopy", tr("Copy"), "duplicate", {.run = [this] { Copy(); }, .enabled = HasRow, .visible = InEditMode}};
    Action acLoadFromFile{this,
                          "acLoadFromFile",
                          tr("Load"),
                          "load",
                          {.shortcut = "Ctrl+O",
                           .hint = tr("Load import specification"),
                           .run = [this] { LoadFromFile(); },
                           .enabled = IsOwnRow,
                           .visible = InEditMode}};
    Action acSaveToFile{this,
                        "acSaveToFile",
                        tr("Save"),
                        "save-as",
                        {.shortcut = "Ctrl+S",
                         .hint = tr("Save import specification"),
                         .run = [this] { SaveToFile(); },
                         .enabled = HasData,
                         .visible = InEditMode}};
    Action acEditMode{this,
                      "acEditMode",
                      tr("Settings"),
                      "settings",
                      {.shortcut = "Ctrl+T",
                       .hint = tr("Activate edit settings mode"),
                       .run = [this] { SetEditMode(true); },
                       .visible = [this] { return FMayEdit && !FEditMode; }}};
    Action acSave{
        this, "acSave", tr("Save"), "save", {.shortcut = "Alt+S", .run = [this] { Save(); }, .visible = InEditMode}};
    Action acCancel{this,
                    "acCancel",
                    tr("Cancel"),
                    "cancel",
                    {.shortcut = "Alt+C", .run = [this] { Cancel(); }, .visible = InEditMode}};
    Action acClose{
        this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }, .visible = std::not_fn(InEditMode)}};
};

} // namespace quenley
