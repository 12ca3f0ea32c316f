/*
 * Backs a lead schedule paper, which is either the built-in grid or a workbook handled by a
 * plugin. DoLoad reads the paper's details row, and the kind found there decides whether a plugin
 * is made; without one the grid's form and its data module do the work. Viewing, editing, file
 * transfer and archiving branch on that choice, so the entry points here load the paper before
 * they touch the plugin. Changing a workbook goes through the paper's lock, which an edit and a
 * file load share. RegisterLeadSchedules ties the class, its plugins and its menus to the program.
 */
#include "financials/lead_schedule/lead_schedule_item.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/script_objects.h"
#include "financials/lead_schedule/lead_schedule_form.h"
#include "financials/lead_schedule/lead_schedule_menu.h"
#include "financials/lead_schedule/lead_schedule_workbook.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "util/procs/compression.h"

#include <map>

namespace quenley {
namespace {

// Whether a workbook is stored is told without reading it; the workbook is read when a step needs it.
const Sql kDetails{
    "select LS_TYPE, iif(LS_DATA is null, 0, 1) as HAS_FILE, ACTUAL_ACCESS_LEVEL, CAN_SAVE, "
    "LS_REPORT_LEVEL from VIEW_USER_LEADSCHEDULE_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kData{"select LS_DATA from VIEW_USER_LEADSCHEDULE_DETAILS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// The pair of paper and engagement decides between update and insert, so a repeated store replaces
// the workbook and adds no second row.
const Sql kStore{"update or insert into VIEW_USER_AD_IT_LS_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA) "
                 "values (:ITEM_ID, :AUDIT_ID, :LS_DATA) matching (ITEM_ID, AUDIT_ID)"};

// Indexed by the enum's value in TypeName, so the names must keep the order of the kinds.
const char* const kTypeNames[] = {"wptSimple", "wptXLS", "wptXLSX", "wptXLSM"};

// A local static is built on the first call, so a registration may run before this unit's own
// statics are set up.
std::map<TLSWorkingPaperType, TAuditDataLeadSchedulePlugins::TFactory>& Factories()
{
    static std::map<TLSWorkingPaperType, TAuditDataLeadSchedulePlugins::TFactory> factories;
    return factories;
}

// A kind outside the named range is written as its number, for example 7 as "7", which keeps the
// index inside the array.
QString TypeName(TLSWorkingPaperType type)
{
    return type >= wptSimple && type <= wptXLSM ? kTypeNames[type] : QString::number(type);
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void TAuditDataLeadSchedulePlugins::RegisterPlugin(TLSWorkingPaperType type, TFactory factory)
{
    Factories().try_emplace(type, std::move(factory));
}

std::unique_ptr<TAuditDataItemFilePlugin> TAuditDataLeadSchedulePlugins::Create(TLSWorkingPaperType type,
                                                                                TAuditDataItemLeadSchedule& item)
{
    const auto found = Factories().find(type);
    if (found == Factories().end())
        throw Error(QCoreApplication::translate("TAuditDataLeadSchedulePlugins", "Unsupported file type."));
    return found->second(item);
}

TAuditDataItemLeadSchedule::TAuditDataItemLeadSchedule(const TAuditDataItemPlace& place)
    : TAuditDataItem(place, sitLeadSchedule)
{
}

// Unload is called here because the virtual DoUnload no longer reaches this class once the base
// destructor runs. An exception leaving a destructor would end the program, so it stops here.
TAuditDataItemLeadSchedule::~TAuditDataItemLeadSchedule()
{
    try {
        Unload();
    } catch (const std::exception&) {
        // The transaction goes with the paper; a lock still held is released by its own destructor.
    }
}

QString TAuditDataItemLeadSchedule::FileExtension(int type)
{
    switch (type) {
    case wptXLSX:
        return ".xlsx";
    case wptXLSM:
        return ".xlsm";
    default:
        return ".xls";
    }
}

QString TAuditDataItemLeadSchedule::GetDefaultFileName() const
{
    return "leadschedule_" + QString::number(FID) + FileExtension();
}

QString TAuditDataItemLeadSchedule::LockObjectID() const
{
    // A negative ID marks a paper that is not stored, and it gets no key.
    return FID < 0 ? QString() : LeadScheduleLockKey(FID, FMethod.AuditID());
}

bool TAuditDataItemLeadSchedule::OneColumn()
{
    // Read once and kept for the object's life; DoUnload does not clear it, so a later change of
    // the setting is not seen by this object.
    if (!FOneColumn)
        FOneColumn = ReadTrialBalanceSettings(FMethod).OneColumn;
    return *FOneColumn;
}

TAuditDataItemLeadScheduleDM& TAuditDataItemLeadSchedule::DM()
{
    // The depth of the breakdown is the paper's; the module lives until the paper unloads.
    if (!FDM)
        CheckLoaded();
    // FTBLevels is filled by DoLoad, so the load has to come before the module is built with it.
    // DoUnload destroys the module, and references handed out earlier end with it.
    if (!FDM)
        FDM = std::make_unique<TAuditDataItemLeadScheduleDM>(FMethod, FID, OneColumn(), FTBLevels);
    return *FDM;
}

void TAuditDataItemLeadSchedule::DoLoad()
{
    // The stored kind may differ from the last load, so the plugin made for the old kind goes
    // before the row is read.
    FPlugin.reset();
    {
        // The block ends the read-only transaction before the plugin starts its own loading.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        Query row = read.query(kDetails, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
        // Without a row the fields keep their values; on a new object that means the built-in
        // grid, no file and depth 0.
        if (row.next()) {
            // A kind that no plugin serves is refused below as "Unsupported file type.".
            FLSType = TLSWorkingPaperType(row["LS_TYPE"].toInt());
            FHasFile = row["HAS_FILE"].toBool();
            FTBLevels = row["LS_REPORT_LEVEL"].isNull() ? 0 : row["LS_REPORT_LEVEL"].toInt();
            ReadAccess(row);
        }
    }
    if (IsWorkbook()) {
        FPlugin = TAuditDataLeadSchedulePlugins::Create(FLSType, *this);
        FPlugin->DoLoad();
    }
}

void TAuditDataItemLeadSchedule::DoSave()
{
    // A plugin that holds no data writes nothing, so saving a paper whose workbook was not touched
    // leaves the stored one as it is. The grid has no plugin and stores nothing here.
    if (FPlugin && FPlugin->Data())
        StoreWorkbook();
}

void TAuditDataItemLeadSchedule::StoreWorkbook()
{
    if (!FPlugin || !FPlugin->Data())
        return;
    Work().execute(kStore, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}, {"LS_DATA", *FPlugin->Data()}});
    // HAS_FILE is read by DoLoad alone, so the flag is set by hand for DoEdit and the export to
    // see the new workbook without a reload.
    FHasFile = true;
}

std::optional<QByteArray> TAuditDataItemLeadSchedule::ReadStoredFile()
{
    Query row = Work().query(kData, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (!row.next() || row.isNull(0))
        return std::nullopt;
    return row[0].toBytes();
}

void TAuditDataItemLeadSchedule::DoUnload()
{
    // The plugin gets its chance to clean up while it and the paper are still whole; the reset
    // then destroys it.
    if (FPlugin)
        FPlugin->DoUnload();
    FPlugin.reset();
    FDM.reset();
}

void TAuditDataItemLeadSchedule::CheckNamespaceGranted()
{
    // A namespace of 0 needs no grant, and neither does a program running without the methods
    // module.
    if (NameSpaceID() != 0 && HasModule<IAuditDataMethods>() &&
        !AuditApp->Audits().IsNamespaceRegistered(NameSpaceID()))
        throw Error(tr("No access to method"));
}

void TAuditDataItemLeadSchedule::ShowForm(bool readOnly)
{
    TAuditDataItemsLeadScheduleForm::Show(*this, readOnly);
}

void TAuditDataItemLeadSchedule::DoView()
{
    if (!IsWorkbook())
        ShowForm(true);
    else
        FPlugin->DoView();
}

void TAuditDataItemLeadSchedule::DoEdit()
{
    if (!IsWorkbook()) {
        ShowForm(false);
        return;
    }
    if (!FHasFile)
        throw Error(tr("There is no template file"));
    // The stored workbook is unpacked and checked before the lock is taken, so a refusal by
    // exception leaves no lock behind. Other plugins fail the cast and skip the check.
    if (auto* workbook = dynamic_cast<TAuditDataItemLeadScheduleSpreadsheet*>(FPlugin.get()))
        if (const std::optional<QByteArray> stored = ReadStoredFile())
            workbook->CheckWorkbook(DecompressStream(*stored));
    if (!LockFile()) {
        if (ask(tr("Document is edited by another user. Do you want to open it as read-only?"),
                {Answer::Yes, Answer::No}, MessageKind::Error) == Answer::Yes)
            FPlugin->DoView();
        return;
    }
    // The scope gives the lock back when EditFile returns or throws. Until then LoadFromFile finds
    // it held and leaves it alone.
    const TObjectLockScope locked(FLock);
    FPlugin->EditFile();
}

void TAuditDataItemLeadSchedule::BuildInForm()
{
    CheckLoaded();
    CheckNamespaceGranted();
    // Set before the access check, so the paper is unloaded after a refusal as well as after the
    // form closes.
    const auto unload = qScopeGuard([this] { Unload(); });
    if (AccessLevel() < aalRead)
        throw Error(tr("You have no permission to perform this action."));
    // A user with edit rights still gets the grid read-only once the paper is completed or
    // checked.
    ShowForm(AccessLevel() <= aalRead || Completed() || Checked());
}

void TAuditDataItemLeadSchedule::Print()
{
    GetReportTemplate()->ShowReports();
}

std::unique_ptr<TReportTemplate> TAuditDataItemLeadSchedule::GetReportTemplate()
{
    CheckLoaded();
    return DM().GetReportTemplate();
}

void TAuditDataItemLeadSchedule::SaveToFile(const QString& fileName)
{
    CheckLoaded();
    // Tested after CheckLoaded, since the plugin is made by the load; for the built-in grid the
    // call does nothing.
    if (!FPlugin)
        return;
    CheckNamespaceGranted();
    FPlugin->SaveToFile(fileName);
}

void TAuditDataItemLeadSchedule::LoadFromFile(const QString& fileName)
{
    CheckLoaded();
    if (!FPlugin)
        return;
    // An edit holds the lock already and loads its working copy; that lock stays until the edit ends.
    const bool held = FLock.IsLocked();
    if (!held && !LockFile()) {
        showError(tr("Document is edited by another user."));
        return;
    }
    // Filled only when the lock was taken here. Releasing an edit's lock would open the paper to
    // others while its workbook is still being changed.
    std::optional<TObjectLockScope> release;
    if (!held)
        release.emplace(FLock);
    // A file chosen by the user is looked at before anything is stored; the working copy of an edit was filled by
    // the program.
    if (auto* workbook = dynamic_cast<TAuditDataItemLeadScheduleSpreadsheet*>(FPlugin.get());
        workbook && !held && !fileName.isEmpty())
        workbook->CheckWorkbook(readFile(fileName));
    FPlugin->LoadFromFile(fileName);
}

void TAuditDataItemLeadSchedule::WriteXMLProperties(const xml::Element& node)
{
    CheckLoaded();
    TAuditDataItem::WriteXMLProperties(node);
    node.setAttribute("DefaultFileName", GetDefaultFileName());
    // For ID 42 of kind wptXLSX this gives "files/Item_42.xlsx", while DefaultFileName is
    // "leadschedule_42.xlsx".
    node.setAttribute("FileName", "files/Item_" + QString::number(FID) + FileExtension());
    node.setAttribute("LSType", TypeName(FLSType));
    node.setAttribute("HasFile", BoolText(FHasFile));
}

void TAuditDataItemLeadSchedule::SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    TAuditDataItem::SaveArchiveReport(settings, node);
    // The built-in grid has no workbook to write.
    CheckLoaded();
    xml::Element element = node;
    // The plugin takes a pointer, so a missing node is passed as null and not as an empty element.
    if (FPlugin)
        FPlugin->SaveArchiveReport(settings, node.isNull() ? nullptr : &element);
}

void TAuditDataItemLeadSchedule::SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    TAuditDataItem::SaveArchiveContent(settings, node);
    if (FHasFile && !node.isNull())
        node.setAttribute("LSType", TypeName(FLSType));
}

void RegisterLeadSchedules()
{
    // The workbook plugins must be known before a workbook paper loads, or Create refuses its
    // kind.
    RegisterLeadScheduleWorkbooks();
    RegisterAuditDataItemClass<TAuditDataItemLeadSchedule>(sitLeadSchedule);
    TAuditDataItemClasses::RegisterPopupMenus(
        sitLeadSchedule,
        [](IAuditDataItem& item) -> std::unique_ptr<QMenu> {
            return std::make_unique<TAuditDataItemPopupMenuLeadSchedule>(item);
        },
        [](IAuditDataItem& item) -> std::unique_ptr<QMenu> {
            return std::make_unique<TAuditDataRefItemPopupMenuLeadSchedule>(item);
        });
    // The macro only marks the text for translation and passes it on untranslated, whereas the
    // script name below is translated at once, in the language active at this call.
    TAuditCopyOptions::RegisterOption("LSDATA", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Documents: Lead schedule data"));
    RegisterItemScriptProc("Audit.Documents.LeadSchedule", "Audit.LeadSchedule",
                           QCoreApplication::translate("TAuditDataItemLeadSchedule", "Lead schedule"));
}

} // namespace quenley
