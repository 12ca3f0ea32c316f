// A working paper as it leaves the program: its XML document, its part of the engagement file and its e-mail.

#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/services/vel_services.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/output_text.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "util/templates/mustache_objects.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quenley {
namespace {

// QueueEmail binds AUDIT_ID, ITEM_ID and TEMPLATE_CLASS by name and leaves the other parameters to
// QueueComposedEmail, so a parameter renamed here must be renamed where it is bound too.
const Sql kQueueEmail{"select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q(:EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_CC, "
                      ":EMAIL_BCC, :EMAIL_BODY, :EMAIL_ERROR, :AUDIT_ID, :ITEM_ID, :TEMPLATE_CLASS, :ACCOUNT_ID, "
                      ":EMAIL_IS_HTML, :EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)"};

/// The paper's own values, as the templates of its e-mail name them: {{WorkingPaper.Name}}.
class TWorkingPaperObject : public TMustacheObject
{
public:
    // Keeps a reference to the paper, not a copy, so the object must not outlive it. SendByEmail
    // meets this by holding the list of objects in a local variable.
    explicit TWorkingPaperObject(TAuditDataItem& item)
        : TMustacheObject(TAuditDataItem::tr("Working paper"), QStringLiteral("WorkingPaper")), FItem(item)
    {
    }

    // Each name listed here needs a branch in GetPropertyValue; a name without one is offered to
    // templates but yields no value.
    QList<TProperty> Properties() const override
    {
        return {{"ID", TAuditDataItem::tr("ID")},       {"Shif", TAuditDataItem::tr("Code")},
                {"Name", TAuditDataItem::tr("Name")},   {"Description", TAuditDataItem::tr("Description")},
                {"Type", TAuditDataItem::tr("Type")},   {"Number", TAuditDataItem::tr("Document number")},
                {"Audit", TAuditDataItem::tr("Audit")}, {"Client", TAuditDataItem::tr("Client")}};
    }

    // Names match without regard to case, so "number" finds the same value as "Number". An unknown
    // name gives nullopt, which differs from an empty string: a paper without a document number
    // still returns a value, only an empty one.
    std::optional<QString> GetPropertyValue(const QString& name) const override
    {
        const auto is = [&name](const char* property) { return name.compare(property, Qt::CaseInsensitive) == 0; };
        if (is("ID"))
            return QString::number(FItem.ID());
        if (is("Shif"))
            return FItem.Shif();
        if (is("Name"))
            return FItem.Name();
        if (is("Description"))
            return FItem.Description();
        if (is("Type"))
            return FItem.ItemTypeName();
        if (is("Number"))
            return FItem.Number();
        if (is("Audit"))
            return FItem.Method().Name();
        if (is("Client"))
            return FItem.Method().ContractorName();
        return std::nullopt;
    }

private:
    TAuditDataItem& FItem;
};

} // namespace

// Loads nothing by itself; XMLDocument calls CheckLoaded before it comes here, and another caller
// has to do the same.
void TAuditDataItem::WriteXMLProperties(const xml::Element& node)
{
    node.setAttribute("ID", QString::number(FID));
    node.setAttribute("Shif", FShif);
    node.setAttribute("Name", FName);
    // An empty description leaves no element at all, and an empty number below leaves no
    // attribute, so a reader of the XML must accept that either is absent.
    if (!FDescription.isEmpty())
        node.appendChild("Description", FDescription);
    node.setAttribute("ItemType", FItemType);
    node.setAttribute("ExpectedHours", DecimalText(FExpectedHours.normalized().toString()));
    // A constant for every paper; the paper's real state is in Active, IsActive and the attributes
    // that follow them.
    node.setAttribute("Enabled", BoolText(true));
    node.setAttribute("TBC", BoolText(FTBC));
    node.setAttribute("TBD", BoolText(FTBD));
    node.setAttribute("Active", BoolText(FActive));
    node.setAttribute("IsActive", BoolText(FIsActive));
    node.setAttribute("IsVisible", BoolText(FIsVisible));
    node.setAttribute("ActIsActive", BoolText(FActIsActive));
    node.setAttribute("ActIsVisible", BoolText(FActIsVisible));
    if (!FNumber.isEmpty())
        node.setAttribute("Number", FNumber);
    WriteXMLDetails(node);
    AppendMarkElements(node, FMarks);
    if (HasComment())
        node.appendChild("Comment", Comment());
    // A part without a registered writer, or whose writer has no WriteXML, is passed over
    // silently, so the XML depends on which features are present.
    const auto write = [this, &node](TItemOutputPart part) {
        if (const TItemOutputWriter* writer = ItemOutputWriter(part); writer && writer->WriteXML)
            writer->WriteXML(*this, node);
    };
    // The count is tested first because GetFileAttachments makes the list on first request and
    // then keeps it; a paper without attachments is spared that.
    if (AttachmentCount() > 0 && TAuditDataAttachmentsFactory::Registered())
        GetFileAttachments().WriteXML(node);
    if (IAuditDataItemInfo* info = Info())
        info->WriteXML(node);
    write(TItemOutputPart::Errors);
    write(TItemOutputPart::Timesheet);
}

xml::Document TAuditDataItem::XMLDocument()
{
    // Loading must come before WriteXMLProperties, which writes the members as they stand.
    CheckLoaded();
    xml::Document document;
    // The instruction goes in ahead of the root element, because XML stylesheet instructions
    // belong in the prolog. A kind that does not override XSLFilename gets an empty href.
    document.addProcessingInstruction("xml-stylesheet", QString("type=\"text/xsl\" href=\"%1\"").arg(XSLFilename()));
    WriteXMLProperties(document.ensureRoot("StepItem"));
    return document;
}

void TAuditDataItem::SaveToXML(const QString& fileName)
{
    XMLDocument().save(fileName);
}

QString TAuditDataItem::WriteXML(TAuditDataArchiveSettings& settings)
{
    // Joined without a separator, so DestFolder must already end with one. Paper 42 is written as
    // "items/Item_42.xml" or "items/Item_42.html" and is listed under "D-42" in both cases.
    const QString folder = settings.DestFolder() + "items/";
    const QString name = "Item_" + QString::number(FID);
    const xml::Document document = XMLDocument();
    if (!settings.CreateHTMLFiles()) {
        const QString xmlPath = folder + name + ".xml";
        document.save(xmlPath);
        // Listed only after the save has returned, so a save that throws leaves no entry for a
        // file that was not written.
        settings.AddFile("D-" + QString::number(FID), FShif, FName, ItemTypeName(), name + ".xml", "xml", FDescription);
        return xmlPath;
    }
    // The web kind keeps no XML: the page is made from the document in memory, by a style sheet compiled once a run.
    const QString htmlPath = folder + name + ".html";
    WriteUtf8WithBom(htmlPath, settings.PageStylesheet(XSLFilename()).transformToText(document));
    settings.AddFile("D-" + QString::number(FID), FShif, FName, ItemTypeName(), name + ".html", "html", FDescription);
    return htmlPath;
}

void TAuditDataItem::ReadForRun(TAuditDataArchiveSettings& settings)
{
    // A changed paper is not unloaded, since that would drop what it holds unsaved. FirstReading
    // is asked before the other conditions, so the run's question reaches it for papers that are
    // not loaded yet as well.
    if (settings.FirstReading(FID) && FLoaded && !FChanged)
        Unload();
    CheckLoaded();
}

// A paper can stand in several sections. The first call in a run writes its files and builds its
// element; later calls find it in SavedItems and only append another copy to their own section.
void TAuditDataItem::SaveToAuditArchive(TAuditDataArchiveSettings& settings, const xml::Element& node)
{
    try {
        // Comes before the test of FIsActive, so that the decision to skip the paper is made after
        // any fresh read.
        ReadForRun(settings);
        if (!FIsActive)
            return;
        IAuditDataSavedItems& saved = settings.SavedItems();
        xml::Element element;
        if (saved.Contains(FID)) {
            element = saved.GetItem(FID);
        } else {
            if (AttachmentCount() > 0 && TAuditDataAttachmentsFactory::Registered())
                GetFileAttachments().SaveArchiveFile(settings);
            // Made in the steps document but kept apart from it: each section gets a copy.
            xml::Element holder = settings.StepsDoc().ensureRoot("Step").appendChild("SavedItem");
            element = holder.appendChild("Item");
            element.setAttribute("Name", FName);
            element.setAttribute("ID", QString::number(FID));
            element.setAttribute("Shif", FShif);
            element.setAttribute("Description", FDescription);
            element.setAttribute("Type", ItemTypeName());
            SetMarkAttributes(element, FMarks);
            // Detached before the steps below that can fail, so an error in them leaves no stray
            // SavedItem in the steps document. The element itself stays in use through its handle.
            holder.remove();
            WriteXML(settings);
            // Registered only once WriteXML has returned: if that throws, the paper stays
            // unregistered and the next section that contains it tries again.
            saved.Add(FID, element);
            SaveArchiveContent(settings, element);
            SaveArchiveReport(settings, element);
            // Findings take part only here; WriteXMLProperties writes the Errors and Timesheet
            // parts but not this one.
            for (const TItemOutputPart part :
                 {TItemOutputPart::Errors, TItemOutputPart::Timesheet, TItemOutputPart::Findings})
                if (const TItemOutputWriter* writer = ItemOutputWriter(part); writer && writer->SaveArchiveFile)
                    writer->SaveArchiveFile(*this, settings);
        }
        // Reached by the first call and by later ones alike. A null node means that the caller
        // wants the files written but no element.
        if (!node.isNull())
            node.appendCopy(element);
    } catch (const Abort&) {
        // Handlers are tried in order, so this one and the one for WriteError must stay ahead of
        // the one for Error, which would turn any type derived from it into a warning.
        throw;
    } catch (const WriteError&) {
        // A folder without room or rights fails every paper after this one: the run ends, and its file is not used.
        throw;
    } catch (const Error& error) {
        // The run goes on without this paper; the user reads what failed, paper by paper, when it ends.
        settings.AddWarning(tr("Error while saving.") + ' ' + ShifName() + ": " + error.message());
    }
}

void TAuditDataItem::SaveArchiveFile(TAuditDataArchiveSettings& settings, const xml::Element& node)
{
    // A paper saved in full had its report written by SaveToAuditArchive. Unlike that method, this
    // one does not skip inactive papers, and its errors go to the caller instead of the run's
    // warnings.
    if (settings.SavedItems().Contains(FID))
        return;
    ReadForRun(settings);
    SaveArchiveReport(settings, node);
}

bool TAuditDataItem::CanSendEmails()
{
    // The base class does not implement the interface; a kind opts in by inheriting it as well,
    // and the cast finds it on the actual object. GetMessagingAttachments makes the same test, so
    // the two answers agree.
    return dynamic_cast<IVelMessageAttachmentAware*>(this) != nullptr;
}

std::vector<TOnDemandAttachment> TAuditDataItem::GetMessagingAttachments()
{
    if (auto* file = dynamic_cast<IVelMessageAttachmentAware*>(this))
        return {file->OnDemand()};
    return {};
}

std::unique_ptr<TMustacheObjectList> TAuditDataItem::GetMessagingObjects()
{
    auto objects = std::make_unique<TMustacheObjectList>();
    objects->Add(std::make_unique<TWorkingPaperObject>(*this));
    return objects;
}

void TAuditDataItem::SendByEmail()
{
    CheckLoaded();
    const std::unique_ptr<TMustacheObjectList> objects = GetMessagingObjects();
    const std::vector<TOnDemandAttachment> attachments = GetMessagingAttachments();
    // The template's name follows from the kind: "TAuditDataItemFile" gives
    // "TAuditDataItemFileSend". Changing what ClassName returns therefore changes which template
    // is looked up.
    const QString templateClass = ClassName() + "Send";
    // The client's address is taken from the concrete engagement class; with any other
    // implementation of the interface the recipient starts out empty.
    auto* engagement = dynamic_cast<TAuditDataMethod*>(&FMethod);
    const QString recipient = engagement ? engagement->ContractorEmail() : QString();
    // The callback copies templateClass but holds the paper by pointer, so the paper must live for
    // as long as the callback can be called.
    AuditApp->Get<IVelMessaging>().SendEmails(
        templateClass, *objects, recipient, attachments,
        [this, templateClass](const TComposedEmail& email) { return QueueEmail(templateClass, email); });
}

qint64 TAuditDataItem::QueueEmail(const QString& templateClass, const TComposedEmail& email)
{
    // A message stands in the queue with all of its attachments or not at all: one that is sent without the paper it
    // was written for would be worse than none.
    return QueueComposedEmail(VelDM->cnVel, kQueueEmail,
                              {{"AUDIT_ID", FMethod.AuditID()}, {"ITEM_ID", FID}, {"TEMPLATE_CLASS", templateClass}},
                              email);
}

} // namespace quenley
