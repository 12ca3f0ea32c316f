#pragma once

#include "core/modules/data_import.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quenley {

class DataSet;
class TDataImport;
class TDataImportItem;

/// An engine of import specifications. An object serves one run or edit of one specification.
class TBaseDataImportItem
{
public:
    explicit TBaseDataImportItem(TDataImportItem& AItem);
    virtual ~TBaseDataImportItem() = default;

    /// Takes the specification's bytes; throws an Error that says why when the kind cannot run them.
    virtual void LoadImportFromStream(const QByteArray& AData) = 0;
    /// Lets the user edit the specification: its new bytes, or nothing when the user kept the old ones.
    virtual std::optional<QByteArray> EditImport() = 0;
    /// Runs it into the target, asking the user for what it needs. True when it ran to the end.
    virtual bool Execute() = 0;
    /// Runs it on a file without asking anything. Throws an Error when the kind cannot do so.
    virtual TImportResult Run(const QString& SourceFile) = 0;

    /// Reads the specification, as the item's bytes.
    void LoadImport();

protected:
    bool FShowProgress;
    bool FShowErrorLog;
    DataSet& FDataSet;
    TAllowedImportOperations FAllowed;
    TDataImportItem& FItem;
};

/// The kinds by the names that are stored with the specifications.
class TDataImportTypes
{
public:
    /// The class has its name as the constant ImportType, and the file dialog's filter and default extension as
    /// ImportFilter() and ImportDefaultExt(). The first registration of a name wins.
    template <class Kind>
    void RegisterDataImportClass()
    {
        FImports.try_emplace(Kind::ImportType, Entry{[](TDataImportItem& Item) { return std::make_unique<Kind>(Item); },
                                                     Kind::ImportFilter(), Kind::ImportDefaultExt()});
    }
    template <class Kind>
    void UnRegisterDataImportClass()
    {
        FImports.erase(Kind::ImportType);
    }

    QStringList GetImportTypesList() const;
    /// Null when the kind is not registered.
    std::unique_ptr<TBaseDataImportItem> NewImport(const QString& AImportType, TDataImportItem& AItem) const;
    bool Has(const QString& AImportType) const { return FImports.contains(AImportType); }
    QString ImportFilter(const QString& AImportType) const;
    QString ImportDefaultExt(const QString& AImportType) const;

private:
    struct Entry
    {
        std::function<std::unique_ptr<TBaseDataImportItem>(TDataImportItem&)> Make;
        QString Filter;
        QString DefaultExt;
    };
    std::map<QString, Entry> FImports;
};

TDataImportTypes& DataImportTypes();

/// One specification: a built-in preset, stored in the database, or new.
class TDataImportItem
{
public:
    static constexpr qint64 NotStored = -1;

    explicit TDataImportItem(TDataImport& AOwner) : FOwner(AOwner) {}
    TDataImportItem(TDataImport& AOwner, qint64 AID, QString AName, QString AImportType, bool AHasImport,
                    bool AIsSystem = false, QString ASystemID = {});

    TDataImport& Owner() const { return FOwner; }
    /// Of a preset, -1 for the first of its type, -2 for the second and so on.
    qint64 ID() const { return FID; }
    bool IsSystem() const { return FIsSystem; }
    const QString& SystemID() const { return FSystemID; }
    void SetSystemID(const QString& Value) { FSystemID = Value; }

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FChanged |= std::exchange(FName, Value) != Value; }
    /// The name of its kind.
    const QString& ImportType() const { return FImportType; }
    void SetImportType(const QString& Value) { FChanged |= std::exchange(FImportType, Value) != Value; }
    bool HasImport() const { return FHasImport; }
    bool Changed() const { return FChanged; }

    /// False when the kind is not registered or the user cancelled.
    bool Execute();
    /// True when the user changed the specification.
    bool Edit();
    /// Throws an Error for a kind that is not registered.
    TImportResult Run(const QString& SourceFile);

    /// The bytes. They are read anew each time, and kept only from a change until that is stored.
    QByteArray ImportData() const;
    void SetImportData(const QByteArray& Data);
    /// Does nothing when the file does not exist. A file that the kind cannot run is refused with an Error that
    /// says why, and the specification stays as it was.
    void LoadImportFromFile(const QString& AFileName);
    void SaveImportToFile(const QString& AFileName) const;

private:
    friend class TDataImport;

    TDataImport& FOwner;
    qint64 FID = NotStored;
    QString FName;
    QString FImportType;
    bool FHasImport = false;
    bool FIsSystem = false;
    QString FSystemID;
    bool FChanged = true;
    std::optional<QByteArray> FData;
};

/// The specifications of one import type, with the data set they fill.
class TDataImport : public IDataImport
{
public:
    TDataImport(const QString& AType, DataSet& ADataSet, TAllowedImportOperations AAllowed = kAllImportOperations);
    TDataImport(const QString& ACategory, const QString& AType, DataSet& ADataSet,
                TAllowedImportOperations AAllowed = kAllImportOperations)
        : TDataImport(ACategory + '.' + AType, ADataSet, AAllowed)
    {
    }
    Q_DISABLE_COPY_MOVE(TDataImport)

    bool ShowProgress = true;
    bool ShowErrorLog = true;

    const QString& Type() const { return FType; }
    DataSet& Target() const { return FDataSet; }
    TAllowedImportOperations AllowedOperations() const { return FAllowed; }

    void ShowImports() override;
    QStringList Names() override;
    TImportResult Run(const QString& Name, const QString& SourceFile) override;
    void LoadItemsTo(QMenu& Menu) override;
    void SetShowErrorLog(bool Value) override { ShowErrorLog = Value; }

    /// Runs the specification with that index; -1 shows the list.
    void ItemClick(int Index);
    /// Loads first when that has not been done. The first of exactly that name, or null.
    TDataImportItem* FindItem(const QString& AName);

    /// The presets of the user's language come first, then the stored specifications in the order of their ids.
    void Load();
    /// Forgets the specifications and what was changed.
    void Unload();
    bool Loaded() const { return FLoaded; }
    int Count() const { return int(FImportItems.size()); }
    TDataImportItem& GetItem(int Index) const { return *FImportItems.at(Index); }
    TDataImportItem& Add(std::unique_ptr<TDataImportItem> AItem);
    void Delete(int Index);
    /// Ignores a specification of another list.
    void Delete(const TDataImportItem& AItem);
    /// Stores all changes, or after an error none; they are then still changes.
    void Save();

    /// The bytes of a preset, as shipped.
    QByteArray PresetData(const TDataImportItem& AItem) const;

private:
    void EnsureLoaded();
    void LoadPresets();

    QString FType;
    DataSet& FDataSet;
    TAllowedImportOperations FAllowed;
    bool FLoaded = false;
    std::vector<std::unique_ptr<TDataImportItem>> FImportItems;
    QList<qint64> FDeletedItems;
};

/// Registers the service with its two kinds of specifications.
void RegisterDataImport();

} // namespace quenley
