/*
 * Holds the templates of one report type: loads them, finds the defaults, runs them and writes
 * changes back. Most entry points go through EnsureLoaded, so the database is read at first use
 * and again after Unload. Load puts the built-in templates first and the stored ones after them;
 * both live in FTemplateItems, and the defaults refer to them by key. Edits and deletions stay in
 * memory until Save writes them in one transaction. While a TReportTemplateRun exists, Load takes
 * what an earlier load of the same type has read from it.
 */
#include "services/reports/report_template.h"

#include "core/database/vel_dm.h"
#include "platform/archive/gzip.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/data/value.h"
#include "platform/system/error.h"
#include "platform/widgets/actions/action.h"
#include "services/reports/banded_template.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/choose_report_form.h"
#include "util/templates/mustache_objects.h"

#include <QBuffer>
#include <QMenu>

namespace quenley {
namespace {

const Sql kDefaults{"select DEFAULT_FOR_PRINT, DEFAULT_FOR_SAVE from REPORT_TYPES where REPTYPE_NAME = :REPTYPE_NAME"};
// Asks only whether there is a file, so that listing the templates does not fetch their contents.
const Sql kStoredTemplates{R"(
    select R.REPORT_ID, R.REPORT_NAME, R.TEMPLATE_TYPE, R.REPORT_FILE is not null as HAS_TEMPLATE
    from REPORT_REPORTS R
    join REPORT_TYPES T on T.REPTYPE_ID = R.REPTYPE_ID
    where T.REPTYPE_NAME = :REPTYPE_NAME
    order by R.REPORT_NAME)"};
const Sql kGetType{"select REPTYPE_ID from REPORT_GET_TYPE(:REPORT_NAME)"};
const Sql kInsertTemplate{R"(
    insert into REPORT_REPORTS (REPORT_ID, REPTYPE_ID, REPORT_NAME, TEMPLATE_TYPE)
    values (:REPORT_ID, :REPTYPE_ID, :REPORT_NAME, :TEMPLATE_TYPE))"};
const Sql kUpdateTemplate{
    "update REPORT_REPORTS set REPORT_NAME = :REPORT_NAME, TEMPLATE_TYPE = :TEMPLATE_TYPE where REPORT_ID = :REPORT_ID"};
const Sql kStoreFile{"update REPORT_REPORTS set REPORT_FILE = :REPORT_FILE where REPORT_ID = :REPORT_ID"};
// A column name cannot be a bound parameter, hence the two variants. Their order must match the
// Defaults array in Save: print, then save.
const Sql kStoreDefault{"update REPORT_TYPES set &column = :TEMPLATE_KEY where REPTYPE_ID = :REPTYPE_ID",
                        {{{"column", "DEFAULT_FOR_PRINT"}}, {{"column", "DEFAULT_FOR_SAVE"}}}};
const Sql kDeleteTemplate{"delete from REPORT_REPORTS where REPORT_ID = :REPORT_ID"};

constexpr int MostMenuItems = 15;

/// A damaged installation must not keep the user from the stored templates.
QList<TBuiltInTemplates::TEntry> BuiltInIndex(const QString& Type)
{
    try {
        return TBuiltInTemplates(Type).Index();
    } catch (const Error& Failure) {
        // The message goes through "%s" so that a percent sign in it is not taken for a format.
        qWarning("%s", Failure.what());
        return {};
    }
}

} // namespace

void TReportTemplate::ShowReports()
{
    EnsureLoaded();
    TInstance<TVelReportTemplatesChooseReportForm>(*this).ShowModal();
}

bool TReportTemplate::SaveDefaultReport(const QString& FileName)
{
    TReportTemplateItem* Item = FindDefault(FDefaultForSave);
    if (Item)
        Item->SaveToFile(FileName);
    // True when a default was found, false when there was nothing to save.
    return Item;
}

void TReportTemplate::PrintDefaultReport()
{
    if (TReportTemplateItem* Item = FindDefault(FDefaultForPrint))
        Item->Print();
}

void TReportTemplate::ShowDefaultReport()
{
    if (TReportTemplateItem* Item = FindDefault(FDefaultForPrint))
        Item->Preview();
}

TReportTemplateItem* TReportTemplate::FindDefault(const TDefault& Default)
{
    const QList<TReportTemplateItem*> Items = LoadItems();
    const auto Found = std::ranges::find(Items, Default.Key, &TReportTemplateItem::Key);
    return Found == Items.end() ? nullptr : *Found;
}

TReportTemplateItem* TReportTemplate::FindItem(const QString& AName)
{
    if (AName.isEmpty())
        return FindDefault(FDefaultForPrint);
    const QList<TReportTemplateItem*> Items = LoadItems();
    // The match is exact, including case. Where a built-in and a stored template share a name, the
    // built-in one is found, as it comes first.
    const auto Found = std::ranges::find(Items, AName, &TReportTemplateItem::Name);
    return Found == Items.end() ? nullptr : *Found;
}

QList<TReportTemplateItem*> TReportTemplate::LoadItems()
{
    EnsureLoaded();
    QList<TReportTemplateItem*> Items;
    // The pointers hold until their item is deleted or the set is loaded or unloaded again; adding
    // items does not move them.
    for (const auto& Item : FTemplateItems)
        Items << Item.get();
    return Items;
}

void TReportTemplate::LoadItemsTo(QMenu& AMenu)
{
    EnsureLoaded();
    AMenu.clear();
    for (int Index = 0; Index < std::min(Count(), MostMenuItems); ++Index) {
        // A single '&' would mark a shortcut letter in the menu, so "R&D" is written as "R&&D".
        // The copy keeps the item's own name as it is.
        const QString Caption = QString(GetItem(Index).Name()).replace('&', "&&");
        AMenu.addAction(new Action(&AMenu, QString("acReport%1").arg(Index), Caption, "report",
                                   [this, Index] { ItemClick(Index); }));
    }
}

void TReportTemplate::ItemClick(int Index)
{
    EnsureLoaded();
    // -1 stands for the whole list. The index applies to the list as it is at the click, which may
    // be shorter than when the menu was filled, so one beyond the end is ignored.
    if (Index == -1)
        ShowReports();
    else if (Index >= 0 && Index < Count())
        GetItem(Index).Preview();
}

void TReportTemplate::EnsureLoaded()
{
    if (!FLoaded)
        Load();
}

void TReportTemplate::Load()
{
    // Starts from nothing each time. FLoaded is set only at the end, so a load that throws is
    // repeated in full at the next use.
    FTemplateItems.clear();
    FDeletedItems.clear();
    TReportTemplateRun* Run = TReportTemplateRun::Current();
    const TReportTemplateRun::TType* Known = Run ? Run->Type(FType) : nullptr;
    TReportTemplateRun::TType Read;
    if (Known) {
        Read = *Known;
    } else {
        Transaction& Work = VelDM->fdtVel;
        for (const Query& Type : Work.query(kDefaults, {{"REPTYPE_NAME", FType}})) {
            Read.DefaultForPrint = Type["DEFAULT_FOR_PRINT"].toString();
            Read.DefaultForSave = Type["DEFAULT_FOR_SAVE"].toString();
        }
        for (const Query& Stored : Work.query(kStoredTemplates, {{"REPTYPE_NAME", FType}}))
            Read.Stored.append({Stored["REPORT_ID"].toInt64(), Stored["REPORT_NAME"].toString(),
                                Stored["TEMPLATE_TYPE"].toString(), Stored["HAS_TEMPLATE"].toBool()});
        if (Run)
            Run->SetType(FType, Read);
    }
    FDefaultForPrint = {Read.DefaultForPrint};
    FDefaultForSave = {Read.DefaultForSave};
    // Needs the stored defaults to be set already, as it only fills those that are empty, and must
    // run before the stored items are added, as it numbers by Count().
    LoadBuiltInItems();
    for (const TReportTemplateRun::TStored& Stored : Read.Stored)
        Add(std::make_unique<TReportTemplateItem>(*this, Stored.ID, Stored.Name, Stored.TemplateType,
                                                  Stored.HasTemplate));
    FLoaded = true;
}

namespace {

TReportTemplateRun* CurrentRun = nullptr;

} // namespace

TReportTemplateRun::TReportTemplateRun() : FOuter(CurrentRun)
{
    // Runs nest like a stack: the newest is current and the destructor brings back the one before,
    // so they must end in the reverse order of their start.
    CurrentRun = this;
}

TReportTemplateRun::~TReportTemplateRun()
{
    CurrentRun = FOuter;
}

TReportTemplateRun* TReportTemplateRun::Current()
{
    return CurrentRun;
}

const TReportTemplateRun::TType* TReportTemplateRun::Type(const QString& type) const
{
    const auto found = FTypes.find(type);
    return found == FTypes.end() ? nullptr : &found->second;
}

const report::Node* TReportTemplateRun::Template(const QString& key) const
{
    const auto found = FTemplates.find(key);
    return found == FTemplates.end() ? nullptr : &found->second;
}

void TReportTemplate::LoadBuiltInItems()
{
    QString ForPrint, ForSave;
    for (const TBuiltInTemplates::TEntry& Entry : BuiltInIndex(FType)) {
        // The IDs count down from -1, so the third built-in item gets -3 and cannot clash with the
        // IDs from the database.
        Add(std::make_unique<TReportTemplateItem>(*this, -(Count() + 1), Entry.Name, TFrReportTemplate::TemplateType,
                                                  true, true, Entry.Key));
        if (Entry.DefaultForPrint && ForPrint.isEmpty())
            ForPrint = Entry.Key;
        if (Entry.DefaultForSave && ForSave.isEmpty())
            ForSave = Entry.Key;
    }
    if (Count() == 0)
        return;
    // Falls back to the first entry marked for print, or else the first item; the default for save
    // falls back to the one for print. The keys are assigned directly and not through Set, since
    // Save writes only defaults that count as changed and a fallback is not the user's choice.
    if (FDefaultForPrint.Key.isEmpty())
        FDefaultForPrint.Key = ForPrint.isEmpty() ? GetItem(0).Key() : ForPrint;
    if (FDefaultForSave.Key.isEmpty())
        FDefaultForSave.Key = ForSave.isEmpty() ? FDefaultForPrint.Key : ForSave;
}

void TReportTemplate::Unload()
{
    FTemplateItems.clear();
    FDefaultForPrint = FDefaultForSave = {};
    FLoaded = false;
}

TReportTemplateItem& TReportTemplate::Add(std::unique_ptr<TReportTemplateItem> ATemplateItem)
{
    return *FTemplateItems.emplace_back(std::move(ATemplateItem));
}

void TReportTemplate::Delete(int Index)
{
    const TReportTemplateItem& Item = GetItem(Index);
    // Built-in items have negative IDs and no row to delete.
    if (Item.ID() >= 0)
        FDeletedItems << Item.ID();
    // A default that named nothing would leave the report out of the engagement file without a word.
    for (TDefault* Default : {&FDefaultForPrint, &FDefaultForSave}) {
        if (Default->Key == Item.Key())
            Default->Set({});
    }
    // Must come last, because Item refers to the element that is destroyed here.
    FTemplateItems.erase(FTemplateItems.begin() + Index);
}

void TReportTemplate::Delete(const TReportTemplateItem& ATemplateItem)
{
    // Compares addresses, not contents; an item that is not in the list is ignored.
    const auto Found = std::ranges::find(FTemplateItems, &ATemplateItem, &std::unique_ptr<TReportTemplateItem>::get);
    if (Found != FTemplateItems.end())
        Delete(int(Found - FTemplateItems.begin()));
}

void TReportTemplate::Save()
{
    // Works on copies, and collects the new IDs on the side, so that a failure within the block
    // below leaves the items and defaults in memory as they were.
    std::array Defaults{FDefaultForPrint, FDefaultForSave};
    std::map<TReportTemplateItem*, qint64> StoredIDs;
    {
        Transaction Work(VelDM->cnVel);
        const SaveScope Scope(Work);
        const qint64 TypeID = Work.scalar(kGetType, {{"REPORT_NAME", FType}}).toInt64();
        for (const auto& Item : FTemplateItems) {
            if (Item->IsSystem() || !Item->Changed())
                continue;
            const qint64 ID = StoredIDs[Item.get()] = StoreItem(Work, *Item, TypeID);
            // A default follows its item to the new key: if the item is stored under ID 57, the
            // default becomes "57". The defaults are therefore written after the items.
            for (TDefault& Default : Defaults) {
                if (Default.Key == Item->Key())
                    Default.Set(QString::number(ID));
            }
        }
        for (int Column = 0; Column < std::ssize(Defaults); ++Column) {
            if (FTemplateItems.empty())
                Defaults[Column].Set({});
            if (Defaults[Column].Changed)
                Work.execute(kStoreDefault.variant(Column),
                             {{"TEMPLATE_KEY", Value::textOrNull(Defaults[Column].Key)}, {"REPTYPE_ID", TypeID}});
        }
        for (const qint64 ID : std::as_const(FDeletedItems))
            Work.executeOnRow(kDeleteTemplate, {{"REPORT_ID", ID}});
    }

    // Reached only when the block above ended without an exception, so the items take their IDs
    // and lose their changed mark only then.
    for (const auto& [Item, ID] : StoredIDs) {
        Item->FID = ID;
        Item->FSystemID.clear();
        Item->FData.reset();
        Item->FChanged = false;
    }
    FDefaultForPrint = {Defaults[0].Key};
    FDefaultForSave = {Defaults[1].Key};
    FDeletedItems.clear();
    FLoaded = true;
}

qint64 TReportTemplate::StoreItem(Transaction& Work, const TReportTemplateItem& Item, qint64 TypeID)
{
    const bool IsNew = Item.ID() == TReportTemplateItem::NotStored;
    const qint64 ID = IsNew ? GenID("GEN_REPORT_REPORT_ID") : Item.ID();
    const Record Columns{{"REPORT_ID", ID},
                         {"REPTYPE_ID", TypeID},
                         {"REPORT_NAME", Item.Name()},
                         {"TEMPLATE_TYPE", Item.TemplateType()}};
    // A stored template that a colleague deleted meanwhile is refused, not made again with this user's change.
    if (IsNew)
        Work.execute(kInsertTemplate, Columns);
    else
        Work.executeOnRow(kUpdateTemplate, Columns);
    // Without new contents, as after a mere change of name, the stored file is left alone.
    if (Item.FData)
        Work.execute(kStoreFile, {{"REPORT_ID", ID}, {"REPORT_FILE", gzip(*Item.FData)}});
    return ID;
}

std::unique_ptr<TMustacheObjectList> TReportTemplate::GetMessagingObjects() const
{
    auto Objects = std::make_unique<TMustacheObjectList>();
    for (const auto& [Name, Entry] : DatasetList) {
        // Of several entries with the same ID only the first in order of name is added, as
        // templates address the objects by ID.
        if (!Objects->GetItemByName(Entry.ID()))
            Objects->AddObject(Name, Entry.ID(), Entry.GetDataSet());
    }
    return Objects;
}

void TReportTemplate::SendEmail(const QString& MessageTemplateClass, TReportTemplateItem* Attached) const
{
    std::vector<TOnDemandAttachment> Attachments;
    if (Attached) {
        // The PDF is produced when the attachment's contents are asked for, so the item must still
        // exist at that moment.
        Attachments.push_back({Attached->Name() + ".pdf", "application/pdf", [Attached] {
                                   QBuffer Pdf;
                                   Pdf.open(QIODevice::WriteOnly);
                                   Attached->SaveToStream(Pdf);
                                   return Pdf.data();
                               }});
    }
    // The temporary object list lives until SendEmails returns, and no longer.
    AuditApp->Get<IVelMessaging>().SendEmails(MessageTemplateClass, *GetMessagingObjects(), DefaultRecipientEmail,
                                              Attachments);
}

} // namespace quenley
