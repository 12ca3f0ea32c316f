/*
 * Keeps the import specifications of one type in a single list, built from shipped preset files
 * and from database rows, and runs, edits and saves them. The list loads itself on first use
 * through EnsureLoaded. To run or edit, an item asks the registry for a new engine of its kind,
 * hands it the specification's bytes and lets it work on the owner's data set. Changed bytes stay
 * in the item until Save writes them; otherwise ImportData fetches them anew from the file or the
 * database.
 */
#include "services/import/data_import.h"

#include "core/database/vel_dm.h"
#include "platform/archive/gzip.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/data/value.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/actions/action.h"
#include "services/import/data_import_form.h"
#include "util/languages/interface_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace quenley {
namespace {

const Sql kTypeID{"select TYPE_ID from SMI_TYPES where TYPE_NAME = :TYPE_NAME"};
// Reports only whether a file is there. The bytes themselves are left out of the list and read by
// ImportData when they are needed.
const Sql kStoredSpecifications{R"(
    select SPECIFICATION_ID, SPECIFICATION_NAME, SPECIFICATION_TYPE, SPECIFICATION_FILE is not null as HAS_IMPORT
    from SMI_SPECIFICATIONS
    where TYPE_ID = :TYPE_ID
    order by SPECIFICATION_ID)"};
const Sql kGetType{"select TYPE_ID from SMI_GET_TYPE_ID(:TYPE_NAME)"};
const Sql kInsertSpecification{R"(
    insert into SMI_SPECIFICATIONS (SPECIFICATION_ID, TYPE_ID, SPECIFICATION_NAME, SPECIFICATION_TYPE)
    values (:SPECIFICATION_ID, :TYPE_ID, :SPECIFICATION_NAME, :SPECIFICATION_TYPE))"};
const Sql kUpdateSpecification{"update SMI_SPECIFICATIONS set SPECIFICATION_NAME = :SPECIFICATION_NAME, "
                               "SPECIFICATION_TYPE = :SPECIFICATION_TYPE where SPECIFICATION_ID = :SPECIFICATION_ID"};
const Sql kStoreFile{
    "update SMI_SPECIFICATIONS set SPECIFICATION_FILE = :SPECIFICATION_FILE where SPECIFICATION_ID = :SPECIFICATION_ID"};
const Sql kSpecificationFile{
    "select SPECIFICATION_FILE from SMI_SPECIFICATIONS where SPECIFICATION_ID = :SPECIFICATION_ID"};
const Sql kDeleteSpecification{"delete from SMI_SPECIFICATIONS where SPECIFICATION_ID = :SPECIFICATION_ID"};

constexpr int MostMenuItems = 15;

QString tr(const char* text)
{
    return QCoreApplication::translate("TDataImport", text);
}

/// The shipped file of that name, in any letter case and with any extension; empty when there is none.
QString PresetFile(const QString& Name)
{
    const QDir Folder(resourcePath("import"));
    for (const QFileInfo& File : Folder.entryInfoList(QDir::Files)) {
        // completeBaseName drops only the last extension, so "a.b.txt" is compared as "a.b".
        if (File.completeBaseName().compare(Name, Qt::CaseInsensitive) == 0)
            return File.absoluteFilePath();
    }
    return {};
}

} // namespace

// The owner's settings are copied here, so changing ShowProgress or ShowErrorLog later does not
// affect an engine that exists already. The item and the data set are held by reference and must
// outlive the engine.
TBaseDataImportItem::TBaseDataImportItem(TDataImportItem& AItem)
    : FShowProgress(AItem.Owner().ShowProgress),
      FShowErrorLog(AItem.Owner().ShowErrorLog),
      FDataSet(AItem.Owner().Target()),
      FAllowed(AItem.Owner().AllowedOperations()),
      FItem(AItem)
{
}

void TBaseDataImportItem::LoadImport()
{
    // A specification without bytes, such as a new one, leaves the engine in the state its
    // constructor gave it.
    if (const QByteArray Data = FItem.ImportData(); !Data.isEmpty())
        LoadImportFromStream(Data);
}

// The registry

TDataImportTypes& DataImportTypes()
{
    // Created at the first call, so a kind can register at any point of the start-up.
    static TDataImportTypes Types;
    return Types;
}

QStringList TDataImportTypes::GetImportTypesList() const
{
    QStringList Names;
    // The map is ordered by key, so the names come out sorted, whatever the order of registration.
    for (const auto& [Name, Entry] : FImports)
        Names << Name;
    return Names;
}

std::unique_ptr<TBaseDataImportItem> TDataImportTypes::NewImport(const QString& AImportType,
                                                                 TDataImportItem& AItem) const
{
    const auto Found = FImports.find(AImportType);
    return Found == FImports.end() ? nullptr : Found->second.Make(AItem);
}

QString TDataImportTypes::ImportFilter(const QString& AImportType) const
{
    const auto Found = FImports.find(AImportType);
    return Found == FImports.end() ? QString() : Found->second.Filter;
}

QString TDataImportTypes::ImportDefaultExt(const QString& AImportType) const
{
    const auto Found = FImports.find(AImportType);
    return Found == FImports.end() ? QString() : Found->second.DefaultExt;
}

// One specification

TDataImportItem::TDataImportItem(TDataImport& AOwner, qint64 AID, QString AName, QString AImportType, bool AHasImport,
                                 bool AIsSystem, QString ASystemID)
    : FOwner(AOwner),
      FID(AID),
      FName(std::move(AName)),
      FImportType(std::move(AImportType)),
      FHasImport(AHasImport),
      FIsSystem(AIsSystem),
      FSystemID(std::move(ASystemID)),
      FChanged(false)
{
}

// Each call makes a new engine, so nothing carries over from an earlier run. An unknown kind ends
// quietly with false here, whereas Run throws.
bool TDataImportItem::Execute()
{
    const auto Kind = DataImportTypes().NewImport(FImportType, *this);
    if (!Kind)
        return false;
    Kind->LoadImport();
    return Kind->Execute();
}

bool TDataImportItem::Edit()
{
    const auto Kind = DataImportTypes().NewImport(FImportType, *this);
    if (!Kind)
        return false;
    Kind->LoadImport();
    const std::optional<QByteArray> Edited = Kind->EditImport();
    // Only a missing value means that the user kept the old bytes. An empty array counts as an
    // edit and is taken over.
    if (Edited)
        SetImportData(*Edited);
    return Edited.has_value();
}

TImportResult TDataImportItem::Run(const QString& SourceFile)
{
    const auto Kind = DataImportTypes().NewImport(FImportType, *this);
    if (!Kind)
        throw Error(tr("The import specification \"%1\" is of the kind \"%2\", which this program does not know.")
                        .arg(FName, FImportType));
    Kind->LoadImport();
    return Kind->Run(SourceFile);
}

QByteArray TDataImportItem::ImportData() const
{
    // A change that is not saved yet goes before what is stored, so a run or an export already
    // uses it.
    if (FData)
        return *FData;
    // Has to come before the test of the id, because presets have negative ids too and would
    // otherwise read as empty.
    if (FIsSystem)
        return FOwner.PresetData(*this);
    if (FID < 0)
        return {};
    const QByteArray Stored = VelDM->fdtVel.scalar(kSpecificationFile, {{"SPECIFICATION_ID", FID}}).toBytes();
    return Stored.isEmpty() ? Stored : gunzip(Stored);
}

void TDataImportItem::SetImportData(const QByteArray& Data)
{
    // Save writes the file column only for items that hold bytes here, and then lets go of them.
    FData = Data;
    FChanged = true;
    FHasImport = true;
}

void TDataImportItem::LoadImportFromFile(const QString& AFileName)
{
    if (!QFile::exists(AFileName))
        return;
    const QByteArray Data = readFile(AFileName);
    // This engine serves only as a trial: it parses the bytes and is discarded. The item takes
    // them over only after that has succeeded. For a kind that is not registered there is no
    // trial, and the bytes are accepted as they are.
    if (const auto Kind = DataImportTypes().NewImport(FImportType, *this)) {
        try {
            Kind->LoadImportFromStream(Data);
        } catch (const Abort&) {
            // An Abort goes on unchanged instead of being wrapped in the message about the file.
            throw;
        } catch (const Error& Fault) {
            throw Error(tr("\"%1\" cannot be loaded, so the import specification \"%2\" stays as it was.\n\n%3")
                            .arg(QDir::toNativeSeparators(AFileName), FName, Fault.message()));
        }
    }
    SetImportData(Data);
}

void TDataImportItem::SaveImportToFile(const QString& AFileName) const
{
    replaceFile(AFileName, ImportData());
}

// The specifications of a type

TDataImport::TDataImport(const QString& AType, DataSet& ADataSet, TAllowedImportOperations AAllowed)
    : FType(AType), FDataSet(ADataSet), FAllowed(AAllowed)
{
}

void TDataImport::ShowImports()
{
    EnsureLoaded();
    TInstance<TVelDataImportForm>(*this).ShowModal();
}

QStringList TDataImport::Names()
{
    EnsureLoaded();
    QStringList Names;
    for (const auto& Item : FImportItems)
        Names << Item->Name();
    return Names;
}

TImportResult TDataImport::Run(const QString& Name, const QString& SourceFile)
{
    TDataImportItem* Item = FindItem(Name);
    if (!Item)
        throw Error(tr("There is no import specification \"%1\" for \"%2\".").arg(Name, FType));
    return Item->Run(SourceFile);
}

void TDataImport::LoadItemsTo(QMenu& Menu)
{
    EnsureLoaded();
    Menu.clear();
    for (int Index = 0; Index < std::min(Count(), MostMenuItems); ++Index) {
        // A single ampersand would mark a shortcut letter in the menu, so "A&B" becomes "A&&B" and
        // is shown as "A&B".
        const QString Caption = QString(GetItem(Index).Name()).replace('&', "&&");
        // The action keeps the index and not the item, since Load replaces the item objects.
        // ItemClick checks the range again when the entry is chosen.
        Menu.addAction(new Action(&Menu, QString("acImport%1").arg(Index), Caption, "import",
                                  [this, Index] { ItemClick(Index); }));
    }
}

void TDataImport::ItemClick(int Index)
{
    EnsureLoaded();
    // Any other index outside the list is ignored.
    if (Index == -1)
        ShowImports();
    else if (Index >= 0 && Index < Count())
        GetItem(Index).Execute();
}

TDataImportItem* TDataImport::FindItem(const QString& AName)
{
    EnsureLoaded();
    // After Load the presets stand first, so a preset hides a stored specification of the same
    // name. Letter case counts.
    const auto Found = std::ranges::find_if(FImportItems, [&](const auto& Item) { return Item->Name() == AName; });
    return Found == FImportItems.end() ? nullptr : Found->get();
}

void TDataImport::EnsureLoaded()
{
    if (!FLoaded)
        Load();
}

void TDataImport::Load()
{
    FImportItems.clear();
    FDeletedItems.clear();
    // The list must be empty at this point: presets take their ids from Count(), so the first gets
    // -1 and the second -2.
    LoadPresets();
    Transaction& Read = VelDM->fdtVel;
    const Value TypeID = Read.scalar(kTypeID, {{"TYPE_NAME", FType}});
    // A type without an id has no stored specifications, and the list then holds just the presets.
    if (!TypeID.isNull()) {
        for (const Query& Stored : Read.query(kStoredSpecifications, {{"TYPE_ID", TypeID}})) {
            Add(std::make_unique<TDataImportItem>(
                *this, Stored["SPECIFICATION_ID"].toInt64(), Stored["SPECIFICATION_NAME"].toString(),
                Stored["SPECIFICATION_TYPE"].toString(), Stored["HAS_IMPORT"].toBool()));
        }
    }
    // Set last, so that after a failed query the next use loads again from the start.
    FLoaded = true;
}

/// A damaged installation must not keep the user from the stored specifications.
void TDataImport::LoadPresets()
{
    const QString Language = CurrentLanguageCode().toUpper();
    // For the type "A.B" and the language code "de" the name looked for is "DataImport_DE_A_B".
    const QString Index = PresetFile(QString("DataImport_%1_%2").arg(Language, QString(FType).replace('.', '_')));
    if (Index.isEmpty())
        return;
    try {
        // A byte order mark left in place would become part of the first line's system id.
        const QStringList Lines = QString::fromUtf8(readFile(Index)).remove(QChar::ByteOrderMark).split('\n');
        for (QString Line : Lines) {
            Line = Line.trimmed();
            const qsizetype Equals = Line.indexOf('=');
            const qsizetype Point = Line.indexOf('.');
            // A line reads as id, point, kind, equals sign, name. In "ab.Kind=My name" the point
            // is at 2 and the equals sign at 7, which gives "ab", the 4 characters "Kind" and "My
            // name". Lines of another shape are skipped, and a further equals sign belongs to the
            // name.
            if (Equals <= 0 || Point <= 0 || Point > Equals)
                continue;
            const QString SystemID = Line.left(Point);
            const QString Kind = Line.mid(Point + 1, Equals - Point - 1);
            Add(std::make_unique<TDataImportItem>(*this, -(Count() + 1), Line.mid(Equals + 1), Kind, true, true,
                                                  SystemID));
        }
    } catch (const Error& Failure) {
        qWarning("%s", Failure.what());
    }
}

QByteArray TDataImport::PresetData(const TDataImportItem& AItem) const
{
    try {
        // The system id "ab" with the language code "de" leads to the file "ab_DE". A missing or
        // unreadable file gives empty bytes.
        const QString File = PresetFile(AItem.SystemID() + '_' + CurrentLanguageCode().toUpper());
        return File.isEmpty() ? QByteArray() : readFile(File);
    } catch (const Error& Failure) {
        qWarning("%s", Failure.what());
        return {};
    }
}

void TDataImport::Unload()
{
    // Destroys the items, so references and pointers from GetItem, Add or FindItem are invalid
    // afterwards.
    FImportItems.clear();
    FDeletedItems.clear();
    FLoaded = false;
}

TDataImportItem& TDataImport::Add(std::unique_ptr<TDataImportItem> AItem)
{
    // The list holds pointers, so the returned reference stays valid while the list grows, until
    // the item is deleted or the list is reloaded.
    return *FImportItems.emplace_back(std::move(AItem));
}

void TDataImport::Delete(int Index)
{
    const TDataImportItem& Item = GetItem(Index);
    // Only a stored specification needs a delete in the database; presets and new items have
    // negative ids and no row. The id is noted before the erase, which destroys the item.
    if (Item.ID() >= 0 && !FDeletedItems.contains(Item.ID()))
        FDeletedItems << Item.ID();
    FImportItems.erase(FImportItems.begin() + Index);
}

void TDataImport::Delete(const TDataImportItem& AItem)
{
    // Compared by address, because new items all share the id NotStored and names may repeat.
    const auto Found = std::ranges::find(FImportItems, &AItem, &std::unique_ptr<TDataImportItem>::get);
    if (Found != FImportItems.end())
        Delete(int(Found - FImportItems.begin()));
}

/// All or nothing: after an error the items keep their changes and their ids, so that the user can save again.
void TDataImport::Save()
{
    // The new ids are collected here and reach the items only after the transaction's block has
    // ended without an error.
    std::map<TDataImportItem*, qint64> StoredIDs;
    {
        Transaction Work(VelDM->cnVel);
        const SaveScope Scope(Work);
        Value TypeID;
        for (const auto& Item : FImportItems) {
            // The test for presets is needed besides the id: the first preset's id is -1, the same
            // as NotStored, and it would otherwise be inserted as new.
            if (Item->IsSystem() || (!Item->Changed() && Item->ID() != TDataImportItem::NotStored))
                continue;
            // Asked for at the first item to be written, so a save that only deletes does without
            // it.
            if (TypeID.isNull())
                TypeID = Work.scalar(kGetType, {{"TYPE_NAME", FType}});
            const bool IsNew = Item->ID() == TDataImportItem::NotStored;
            const qint64 ID = IsNew ? GenID("GEN_SMI_SPECIFICATIONS_ID") : Item->ID();
            const Params Columns{{"SPECIFICATION_ID", ID},
                                 {"TYPE_ID", TypeID},
                                 {"SPECIFICATION_NAME", Item->Name()},
                                 {"SPECIFICATION_TYPE", Item->ImportType()}};
            // A stored specification that a colleague deleted meanwhile is refused, not made again with this change.
            if (IsNew)
                Work.execute(kInsertSpecification, Columns);
            else
                Work.executeOnRow(kUpdateSpecification, Columns);
            // After a mere change of name the item holds no bytes, and the stored file is left
            // alone.
            if (Item->FData)
                Work.execute(kStoreFile, {{"SPECIFICATION_ID", ID}, {"SPECIFICATION_FILE", gzip(*Item->FData)}});
            StoredIDs[Item.get()] = ID;
        }
        for (const qint64 ID : std::as_const(FDeletedItems))
            Work.executeOnRow(kDeleteSpecification, {{"SPECIFICATION_ID", ID}});
    }
    for (const auto& [Item, ID] : StoredIDs) {
        Item->FID = ID;
        // From here on ImportData reads the stored bytes again.
        Item->FData.reset();
        Item->FSystemID.clear();
        Item->FChanged = false;
    }
    FDeletedItems.clear();
    FLoaded = true;
}

} // namespace quenley
