/*
 * Reads a link paper's address and type from the database, turns them into something the desktop
 * can start, and writes the target into shortcuts, XML and archives. The methods that hand out the
 * target call CheckLoaded before they look at the fields that DoLoad fills. Template data goes
 * from a menu entry through LinkOf to the link, which asks TemplatePlugin for a plugin fitting the
 * linked file and lets it do the transfer. RegisterLinkItems ties the classes and the menu to
 * their item types.
 */
#include "engagement/items/link_items.h"

#include "core/database/vel_dm.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/reference_item.h"
#include "engagement/views/item_commands.h"
#include "methodology/item_editors/link_items/link_item.h"
#include "methodology/model/item_kinds.h"
#include "platform/reflect/enums.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/xml/xml.h"
#include "ui/settings/vel_properties.h"

#include <QFileInfo>

namespace quenley {
namespace {

const Sql kLinkDetails{"select LINK_URL, LINK_TYPE, ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_LINK_DETAILS "
                       "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

/// The link itself, also behind a reference.
TAuditDataItemLink* LinkOf(IAuditDataItem& item)
{
    // The menu may stand on a reference, so the item behind it is tried first. The result is null
    // when no link is found, and callers have to test it.
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(&item))
        return dynamic_cast<TAuditDataItemLink*>(&reference->Item());
    return dynamic_cast<TAuditDataItemLink*>(&item);
}

} // namespace

TAuditDataItemLink::TAuditDataItemLink(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitLink) {}

TAuditDataItemLink::~TAuditDataItemLink()
{
    // Unload runs here because virtual calls no longer reach this class once the base destructor
    // has begun. An exception leaving a destructor would end the program.
    try {
        Unload();
    } catch (const std::exception&) {
        // The transaction goes with the paper.
    }
}

void TAuditDataItemLink::DoLoad()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query row = read.query(kLinkDetails, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    // Without a row the address and type keep their values, at first an empty shell link, which
    // DoView does not open.
    if (!row.next())
        return;
    FURL = row["LINK_URL"].toString();
    // A type name that the enum does not know counts as a desktop link.
    FLinkType = reflect::enumFromName<TItemLinkType>(row["LINK_TYPE"].toString()).value_or(iltShell);
    ReadAccess(row);
}

TLinkTarget TAuditDataItemLink::Target()
{
    CheckLoaded();
    return LinkTargetOf(FLinkType, FURL);
}

QString TAuditDataItemLink::GetURL()
{
    CheckLoaded();
    if (FLinkType == iltShell)
        return FURL;
    const TLinkTarget target = Target();
    // Arguments "a b" and "c" become "a b c" here, which cannot be split back; GetExecParams keeps
    // them apart.
    if (!target.Program.program.isEmpty())
        return (QStringList{target.Program.program} + target.Program.arguments).join(' ');
    return target.Url.toString(QUrl::FullyEncoded);
}

QString TAuditDataItemLink::GetExecCommand()
{
    CheckLoaded();
    if (FLinkType == iltShell)
        return FURL;
    const TLinkTarget target = Target();
    return target.Program.program.isEmpty() ? target.Url.toString(QUrl::FullyEncoded) : target.Program.program;
}

QStringList TAuditDataItemLink::GetExecParams()
{
    CheckLoaded();
    return FLinkType == iltShell ? QStringList() : Target().Program.arguments;
}

void TAuditDataItemLink::DoView()
{
    if (FURL.isEmpty())
        return;
    OpenLink(FLinkType, FURL);
}

// An Internet shortcut's value is the rest of its line, as the programs that open shortcuts read it: an INI reader of
// settings would quote an address holding a comma or a semicolon, and cut one at its semicolon.
void TAuditDataItemLink::SaveToFile(const QString& fileName)
{
    replaceFile(fileName, ("[InternetShortcut]\r\nURL=" + GetURL() + "\r\n").toUtf8());
}

void TAuditDataItemLink::LoadFromFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return;
    // This has to precede the change of FURL, since a later DoLoad would overwrite it with the
    // stored address.
    CheckLoaded();
    QString url;
    bool inShortcut = false;
    // Only entries below the shortcut heading count, and the last URL among them wins. "URL=x?a=1"
    // gives "x?a=1", because everything after the first equals sign is kept. Without such an entry
    // the target becomes empty.
    for (const QString& line : QString::fromUtf8(readFile(fileName)).split('\n')) {
        const QString entry = line.trimmed();
        if (entry.startsWith('['))
            inShortcut = entry.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
        else if (inShortcut && entry.section('=', 0, 0).trimmed().compare("URL", Qt::CaseInsensitive) == 0)
            url = entry.section('=', 1).trimmed();
    }
    FURL = url;
}

void TAuditDataItemLink::WriteXMLDetails(const xml::Element& node)
{
    node.setAttribute("URL", GetURL());
}

void TAuditDataItemLink::SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    TAuditDataItem::SaveArchiveReport(settings, node);
    if (!node.isNull())
        node.setAttribute("Link", GetURL());
}

void TAuditDataItemLink::SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    TAuditDataItem::SaveArchiveContent(settings, node);
    if (!node.isNull())
        node.setAttribute("URL", GetURL());
}

std::unique_ptr<TAuditDataItemFilePlugin> TAuditDataItemLink::TemplatePlugin()
{
    CheckLoaded();
    // A web address or a missing file stops here, before a plugin is looked up.
    if (FLinkType != iltShell || !QFileInfo(FURL).isFile())
        return nullptr;
    // The last suffix decides, in lower case: "plan.v2.XLSX" is looked up as ".xlsx".
    const TFilePluginClass* kind = TAuditDataFilePlugins::GetItemByExtension("." + QFileInfo(FURL).suffix().toLower());
    if (!kind || !kind->SupportTemplates || !kind->Create)
        return nullptr;
    return kind->Create(*this);
}

void TAuditDataItemLink::LoadTemplateData()
{
    // What the paper was signed off with stays: a section's load passes over the links that the server keeps as they
    // are, rather than stop at the first with the others below it untaken.
    if (!TItemReviewRules::CanChangeContent(*this))
        return;
    const WaitCursor wait;
    // TemplatePlugin has called CheckLoaded by the time FURL is read for the transfer.
    if (std::unique_ptr<TAuditDataItemFilePlugin> plugin = TemplatePlugin())
        plugin->LoadTemplateDataFromFile(FURL);
}

void TAuditDataItemLink::SaveTemplateData()
{
    // The engagement is only read here, so read access is enough.
    if (AccessLevel() < aalRead)
        return;
    const WaitCursor wait;
    if (std::unique_ptr<TAuditDataItemFilePlugin> plugin = TemplatePlugin())
        plugin->SaveTemplateDataFromFile(FURL);
}

TAuditDataItemReport::TAuditDataItemReport(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitReport) {}

// The entries hold the item by reference, so it must outlive the menu.
TAuditDataItemPopupMenuLink::TAuditDataItemPopupMenuLink(IAuditDataItem& item) : TAuditDataItemPopupMenu(item)
{
    Action& load = AddEntry(
        "miLoadTemplateData", tr("Load template data"), "import", kLoadTemplateDataTag,
        [&item] {
            if (TAuditDataItemLink* link = LinkOf(item))
                link->LoadTemplateData();
            return true;
        },
        // Taking the data in changes the paper's content, which the server refuses once it is signed off or the
        // engagement is locked.
        [&item] { return TItemReviewRules::CanChangeContent(item); });
    Action& save = AddEntry(
        "miSaveTemplateData", tr("Save template data"), "export", kSaveTemplateDataTag,
        [&item] {
            if (TAuditDataItemLink* link = LinkOf(item))
                link->SaveTemplateData();
            return true;
        },
        [&item] { return CanViewAt(item.AccessLevel()); });
    // Enabled as Edit and Preview are, and placed right after Preview.
    removeAction(&load);
    removeAction(&save);
    const QList<QAction*> entries = actions();
    QAction* after = nullptr;
    // With Edit, Preview and Print, `after` becomes Print and the two entries go in before it,
    // load first. If Preview is last or absent, `after` stays null and insertAction appends them.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i]->objectName() == "miItemView") {
            after = i + 1 < entries.size() ? entries[i + 1] : nullptr;
            break;
        }
    insertAction(after, &load);
    insertAction(after, &save);
}

void RegisterLinkItems()
{
    RegisterAuditDataItemClass<TAuditDataItemLink>(sitLink);
    RegisterAuditDataItemClass<TAuditDataItemReport>(sitReport);
    TAuditDataItemClasses::RegisterPopupMenus(
        sitLink, [](IAuditDataItem& item) { return std::make_unique<TAuditDataItemPopupMenuLink>(item); }, {});
}

} // namespace quenley
