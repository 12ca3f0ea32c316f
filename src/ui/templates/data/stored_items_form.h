#pragma once

#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/templates/base/template_form.h"
#include "util/procs/colors.h"
#include "util/procs/text_procs.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <vector>

namespace quenley {

/// What a list of stored items calls by its own names: the kind, its bytes and their file.
template <class Item>
struct StoredItemMembers
{
    const QString& (Item::*kind)() const;
    void (Item::*setKind)(const QString&);
    bool (Item::*hasData)() const;
    QByteArray (Item::*data)() const;
    void (Item::*setData)(const QByteArray&);
    void (Item::*loadFile)(const QString&);
    void (Item::*saveFile)(const QString&) const;
};

/// The names and words by which one list of stored items differs from another.
struct StoredItemsWording
{
    QString grid;
    QString nameField;
    QString kindField;
    QString editAction;
    QString editIcon;
    QString editModeCaption;
    /// The titles of the file dialogs, and the hints of their commands.
    QString loadFile;
    QString saveFile;
};

/// Lists the named items of one type that are kept in the database, each of a kind and with the bytes that the kind
/// reads, to use one and, in edit mode, to change them. Built-in items are shown darker and cannot be changed, only
/// copied. The list is edited in memory: Save stores it, Cancel reads it again. The lists are the firm's, and no return
/// of an offline copy carries them back: there they are for choosing only.
template <class Item>
class TVelStoredItemsForm : public TVelTemplateFormSDIRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TVelStoredItemsForm)

protected:
    static constexpr int NameLength = 150;
    static constexpr int KindLength = 30;

    TVelStoredItemsForm(const TWindowInfo& info, bool mayEdit, StoredItemsWording wording,
                        StoredItemMembers<Item> members)
        : TVelTemplateFormSDIRibbon(info),
          FWording(std::move(wording)),
          FMembers(members),
          FMayEdit(mayEdit && !VelServices->GetDBConnection().IsOffline()),
          grList(FWording.grid)
    {
        setFocusProxy(&grList);
    }

    /// Adds the items' rows, through AddRow; the row to stand on, or kNoRow for the first.
    virtual RowId FillRows() = 0;
    /// A new, empty item of the set.
    virtual Item& AddItem() = 0;
    virtual void DeleteItem(const Item& item) = 0;
    virtual void StoreItems() = 0;
    /// Forgets the changes and reads the set again.
    virtual void ReloadItems() = 0;
    /// The file dialog for the item's kind; throws Abort when the kind is not registered.
    virtual FileRequest ItemFile(Item& item, const QString& title) = 0;
    /// Enter and a double click run it outside edit mode.
    virtual Action& OpenCommand() = 0;

    void DefineList(const std::vector<Choice>& kinds, const QString& initialKind)
    {
        mtList.createTable(
            {Field{FWording.nameField, tr("Name"), FieldType::String, NameLength}.required(),
             Field{FWording.kindField, tr("Type"), FieldType::String, KindLength}.required().choices(kinds).initially(
                 initialKind),
             Field{"IS_SYSTEM", FieldType::Boolean}.initially(false)});
        mtList.beforeInsert.add([none = kinds.empty()] {
            if (none)
                throw Abort();
        });
        mtList.beforeEdit.add([this] { RefuseBuiltIn(); });
        mtList.afterPost.add([this] { StoreRow(); });
        mtList.beforeRemove.add([this] {
            RefuseBuiltIn();
            if (const Item* item = FItems.take(mtList.currentId()))
                DeleteItem(*item);
        });
    }

    /// The grid of the list, with its built-in rows darker and closed to editing.
    Grid ListGrid()
    {
        Grid grid{grList, mtList};
        grid.navigator()
            .style([this](const GridCell& cell, CellStyle& style) {
                if (cell.row["IS_SYSTEM"].toBool())
                    style.background = BuiltInShade(palette().color(QPalette::Base));
            })
            .canEdit([](const GridCell& cell) { return !cell.row["IS_SYSTEM"].toBool(); });
        return grid;
    }

    /// The ground a shade darker, or on a dark palette, where a shade off near black would leave it as it was, as far
    /// towards white.
    static QColor BuiltInShade(const QColor& ground)
    {
        return ground.lightnessF() < 0.5f ? mixColors(ground, Qt::white, 0.04) : DarkenColor(ground, 4);
    }

    void DoCreate() override { Fill(); }

    void AfterConstruction() override
    {
        TVelTemplateFormSDIRibbon::AfterConstruction();
        SetEditMode(false);
        ShowChosen();
    }

    RowId AddRow(Item& item)
    {
        const RowId added = mtList.load({{FWording.nameField, item.Name()},
                                         {FWording.kindField, (item.*FMembers.kind)()},
                                         {"IS_SYSTEM", item.IsSystem()}});
        FItems.insert(added, &item);
        return added;
    }

    /// Null for a new row that is not posted yet.
    Item* ItemAt(RowId row) const { return FItems.value(row); }
    /// Null for no row, and for a new one that is not posted yet.
    Item* Current() const { return ItemAt(mtList.currentId()); }

    /// Posts the row first. Throws Abort when there is none.
    Item& Posted()
    {
        grList.post();
        if (!Current())
            throw Abort();
        return *Current();
    }

    // The actions below are made from these, so they come first.
    const StoredItemsWording FWording;
    const StoredItemMembers<Item> FMembers;
    const bool FMayEdit;
    bool FEditMode = false;
    RowId FChosen = kNoRow; ///< What FillRows() put the list on.
    DataSet mtList;
    DataGrid grList;

    const Rule InEditMode = [this] { return FEditMode; };
    const Rule HasRow = [this] { return !mtList.isEmpty(); };
    const Rule IsOwnRow = [this] { return HasRow() && !mtList["IS_SYSTEM"].toBool(); };
    const Rule HasData = [this] { return Current() && (Current()->*FMembers.hasData)(); };

    Action acEditMode{this,
                      "acEditMode",
                      FWording.editModeCaption,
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
    Action acEditItem{
        this,
        FWording.editAction,
        tr("Edit"),
        FWording.editIcon,
        {.shortcut = "F4", .run = [this] { Posted().Edit(); }, .enabled = IsOwnRow, .visible = InEditMode}};
    Action acCopy{
        this, "acCopy", tr("Copy"), "duplicate", {.run = [this] { Copy(); }, .enabled = HasRow, .visible = InEditMode}};
    Action acLoadFromFile{this,
                          "acLoadFromFile",
                          tr("Load"),
                          "load",
                          {.shortcut = "Ctrl+O",
                           .hint = FWording.loadFile,
                           .run = [this] { LoadFromFile(); },
                           .enabled = IsOwnRow,
                           .visible = InEditMode}};
    Action acSaveToFile{this,
                        "acSaveToFile",
                        tr("Save"),
                        "save-as",
                        {.shortcut = "Ctrl+S",
                         .hint = FWording.saveFile,
                         .run = [this] { SaveToFile(); },
                         .enabled = HasData,
                         .visible = InEditMode}};

private:
    void Fill()
    {
        {
            const DataSet::Batch batch(mtList);
            mtList.clear();
            FItems.clear();
            FChosen = FillRows();
        }
        ShowChosen();
    }

    /// The grid shows the rows by name, so the chosen one may be the first filled and yet not the first shown, and a
    /// grid takes a cursor left on the first row filled for one left nowhere. It is put on that row of the grid, again
    /// once the user's layout of the grid is read.
    void ShowChosen()
    {
        const std::vector<Row> shown = grList.shownRows();
        const auto found = std::ranges::find_if(shown, [this](const Row& row) { return row.id() == FChosen; });
        grList.moveToRow(found == shown.end() ? 0 : int(found - shown.begin()));
    }

    void SetEditMode(bool value)
    {
        FEditMode = value;
        mtList.setReadOnly(!value);
        grList.setReadOnly(!value);
        grList.setOption(&GridOptions::newItemRow, value);
        // While the list is edited, a double click edits the cell and Enter confirms it.
        grList.handlers().activate = value ? std::function<void()>() : [this] { OpenCommand().execute(); };
    }

    void RefuseBuiltIn() const
    {
        if (mtList["IS_SYSTEM"].toBool())
            throw Abort();
    }

    /// A new item gets a key at once, so that it can be referred to before it is stored.
    void StoreRow()
    {
        Item*& item = FItems[mtList.currentId()];
        if (!item) {
            item = &AddItem();
            item->SetSystemID(NewGUIDHex());
        }
        item->SetName(mtList[FWording.nameField].toString());
        (item->*FMembers.setKind)(mtList[FWording.kindField].toString());
    }

    /// After an error the window stays in edit mode, with the changes.
    void Save()
    {
        grList.post();
        StoreItems();
        SetEditMode(false);
        Fill();
    }

    void Cancel()
    {
        grList.cancel();
        SetEditMode(false);
        FItems.clear();
        ReloadItems();
        Fill();
    }

    void Copy()
    {
        const Item& source = Posted();
        const QByteArray data = (source.*FMembers.data)();
        mtList.append({{FWording.nameField, tr("Copy of %1").arg(source.Name()).left(NameLength)},
                       {FWording.kindField, (source.*FMembers.kind)()}});
        if ((source.*FMembers.hasData)())
            (Current()->*FMembers.setData)(data);
    }

    void LoadFromFile()
    {
        if (const QString path = askOpenFile(ItemFile(Posted(), FWording.loadFile)); !path.isEmpty())
            (Current()->*FMembers.loadFile)(path);
    }

    void SaveToFile()
    {
        FileRequest request = ItemFile(Posted(), FWording.saveFile);
        request.fileName = safeFileName(Current()->Name()) + '.' + request.extension;
        if (const QString path = askSaveFile(request); !path.isEmpty())
            (Current()->*FMembers.saveFile)(path);
    }

    QHash<RowId, Item*> FItems;
};

} // namespace quenley
