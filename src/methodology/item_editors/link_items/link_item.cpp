#include "methodology/item_editors/link_items/link_item.h"

#include "methodology/item_editors/link_items/link_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/xml/item_document.h"
#include "platform/reflect/enums.h"
#include "platform/system/desktop.h"
#include "platform/widgets/busy.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quenley {
namespace {

const Sql kLoadLink{"select LINK_URL, LINK_TYPE from %tm%IT_LINK_DETAILS where ITEM_ID = :ITEM_ID %and_audit%",
                    BothModes()};
const Sql kSaveLink{"update or insert into %tm%IT_LINK_DETAILS (%audit_column% ITEM_ID, LINK_URL, LINK_TYPE)"
                    " values (%audit_value% :ITEM_ID, :LINK_URL, :LINK_TYPE)",
                    BothModes()};

TItemLinkType LinkTypeOf(const QString& name)
{
    return reflect::enumFromName<TItemLinkType>(name).value_or(iltShell);
}

} // namespace

TAuditStructLink::TAuditStructLink(const TStepItemPlace& place) : TBasicStepItem(place, sitLink) {}

void TAuditStructLink::LoadDetails()
{
    const WaitCursor wait;
    if (const std::optional<Record> row = Store().Row(kLoadLink, {{"ITEM_ID", ID()}})) {
        FURL = (*row)["LINK_URL"].toString();
        FLinkType = LinkTypeOf((*row)["LINK_TYPE"].toString());
    }
}

void TAuditStructLink::SaveDetails()
{
    Store().Execute(kSaveLink, {{"ITEM_ID", ID()}, {"LINK_URL", FURL}, {"LINK_TYPE", reflect::enumName(FLinkType)}});
}

void TAuditStructLink::CopyDetails(TBasicStepItem& source, bool)
{
    const auto& link = static_cast<const TAuditStructLink&>(source);
    FURL = link.FURL;
    FLinkType = link.FLinkType;
}

void TAuditStructLink::WriteDetails(const xml::Document& document)
{
    const TXMLBRMPLinkDocumentType node = GetLinkDocument(document);
    node.URL = FURL;
    node.LinkType = FLinkType;
}

void TAuditStructLink::ReadDetails(const xml::Document& document, TImportContext&)
{
    const TXMLBRMPLinkDocumentType node = GetLinkDocument(document);
    SetURL(node.URL());
    SetLinkType(LinkTypeOf(node.Element().attribute("LinkType")));
    DoChange();
}

bool TAuditStructLink::Edit()
{
    return EditItemInForm<TAuditStructLinkForm>(*this);
}

void TAuditStructLink::TakeFile(const QString& path)
{
    Load();
    SetURL(path);
    SetLinkType(iltShell);
}

TLinkTarget LinkTargetOf(TItemLinkType type, const QString& text)
{
    if (type == iltShell) {
        // A path of this computer, or an address as the user would type it into a browser.
        const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath())
                                                 : QUrl::fromUserInput(text);
        return {.Url = url};
    }
    const TLinkProperties& settings = AppProperties().LinkProperties;
    if (settings.CielaType == ctcDesktop) {
        if (settings.CielaDesktopLocation.isEmpty())
            throw Error(TAuditStructLink::tr("The location of the legal database's program is not set."));
        return {.Program = {.program = settings.CielaDesktopLocation, .arguments = {"o", "0", text}}};
    }
    const QString host = QSettings().value(kLegalDatabaseHostKey).toString().trimmed();
    if (host.isEmpty())
        throw Error(
            TAuditStructLink::tr("The address of the legal database is not set (%1).").arg(kLegalDatabaseHostKey));
    // Only the identifier is the user's; encoded, it cannot end the query or begin another parameter.
    QUrl url;
    url.setScheme("http");
    url.setAuthority(host);
    url.setPath("/Document.aspx");
    url.setQuery("id=" + QString::fromLatin1(QUrl::toPercentEncoding(text)) + "&category=normi", QUrl::StrictMode);
    return {.Url = url};
}

void OpenLink(TItemLinkType type, const QString& text)
{
    const WaitCursor wait;
    const TLinkTarget target = LinkTargetOf(type, text);
    if (!target.Program.program.isEmpty()) {
        startDetached(target.Program);
        return;
    }
    // The text comes from the methodology: it may name a page, an address or a document, never a program to start,
    // whether a file that the desktop would run or an address that a program of its own takes for its command.
    static const QStringList opened{"http", "https", "ftp", "mailto", "file"};
    if (!opened.contains(target.Url.scheme(), Qt::CaseInsensitive))
        throw Error(TAuditStructLink::tr("A link opens web pages, mail addresses and files; %1 is not opened.")
                        .arg(target.Url.toDisplayString()));
    if (target.Url.isLocalFile() && isProgramFile(target.Url.toLocalFile()))
        throw Error(TAuditStructLink::tr("%1 is a program: a link opens documents and web pages only.")
                        .arg(QDir::toNativeSeparators(target.Url.toLocalFile())));
    // What the desktop or the program does with the target is theirs to report; a desktop without any program for
    // the address reports nothing, so we say it.
    if (!openWithDesktop(target.Url))
        throw Error(TAuditStructLink::tr("No program of this computer opens %1.").arg(target.Url.toDisplayString()));
}

// ---------------------------------------------------------------------------------------------------------------------

TAuditStructReport::TAuditStructReport(const TStepItemPlace& place) : TBasicStepItem(place, sitReport) {}

} // namespace quenley
