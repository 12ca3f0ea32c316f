// An audit program as it leaves the program: its report, its XML and its part of the engagement file.

#include "engagement/checklists/program/program_item.h"
#include "engagement/checklists/program/program_report.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/output_text.h"
#include "platform/reflect/enums.h"

#include <QDir>

namespace quenley {

// Copies the numbering out of the loaded tree and hands it to the report as a function, so that
// the report's data module needs no knowledge of the tree.
std::unique_ptr<TReportTemplate> TAuditDataItemProgram::GetReportTemplate()
{
    CheckLoaded();
    // The numbering as the window shows it; a procedure the tree no longer has gets none.
    std::map<qint64, QString> numbers;
    for (const auto& [id, procedure] : ElementsByID())
        numbers[id] = procedure->GetNumbering();
    // The map is captured by value because the function outlives this call: the report asks for
    // numbers while it prints.
    return std::make_unique<TAuditDataItemProgramReport>(*this, [numbers](qint64 id) {
        const auto found = numbers.find(id);
        return found == numbers.end() ? QString() : found->second;
    });
}

void TAuditDataItemProgram::Print()
{
    // The temporary report lives until ShowReports returns and then goes with its data, which is
    // why the next print reads afresh.
    GetReportTemplate()->ShowReports();
}

void TAuditDataItemProgram::WriteXMLProperties(const xml::Element& node)
{
    CheckLoaded();
    TAuditDataTreeItem::WriteXMLProperties(node);
    // A program without objectives gets no Targets element at all.
    if (!FTargets.empty()) {
        const xml::Element targets = node.appendChild("Targets");
        for (const TTarget& target : FTargets)
            targets.appendChild("target", target.Text).setAttribute("ID", QString::number(target.ID));
    }
    // The root is written without a test of IsActive; the test applies to the procedures below it.
    if (RootItem())
        WriteProcedureXML(*RootItem(), node);
}

// Writes one procedure, then calls itself for the effective ones directly below, nested in its
// Items element. A procedure that is not effective is skipped with its whole branch: if B under A
// is not effective, C under B is not written either, even when C's own IsActive is true.
void TAuditDataItemProgram::WriteProcedureXML(TAuditDataItemProgramItems& procedure, const xml::Element& parent)
{
    const xml::Element element = parent.appendChild("Item");
    element.setAttribute("ID", QString::number(procedure.ID()));
    element.setAttribute("Enabled", BoolText(procedure.Enabled()));
    element.setAttribute("Visible", BoolText(procedure.Visible()));
    element.setAttribute("Shif", procedure.Shif);
    element.setAttribute("No", QString::number(procedure.No()));
    element.setAttribute("InfoCaption", BoolText(procedure.InfoCaption));
    element.setAttribute("Active", BoolText(procedure.Active));
    element.setAttribute("IsActive", BoolText(procedure.IsActive));
    element.setAttribute("IsVisible", BoolText(procedure.IsVisible));
    element.setAttribute("ActIsActive", BoolText(procedure.ActIsActive));
    element.setAttribute("ActIsVisible", BoolText(procedure.ActIsVisible));
    element.setAttribute("RefType", reflect::enumName(procedure.RefType));
    element.setAttribute("OrderType", reflect::enumName(procedure.OrderType));
    element.setAttribute("Numbering", reflect::enumName(procedure.Numbering));
    element.setAttribute("Bullet", QString(procedure.Bullet));
    element.appendChild("Name").appendCData(procedure.Name);
    element.appendChild("Description").appendCData(procedure.Description);
    // Asking for the note may read the database, so it is asked for once and kept.
    if (const QString note = procedure.Note(); !note.isEmpty())
        element.appendChild("Note").appendCData(note);
    AppendMarkElements(element, procedure.Marks);
    // RefItems is created as soon as there is a reference, so it stays empty when none of them is
    // Written.
    if (procedure.ReferenceCount() > 0) {
        const xml::Element references = element.appendChild("RefItems");
        for (int i = 0; i < procedure.ReferenceCount(); ++i) {
            TAuditDataTreeRefItem& reference = procedure.Reference(i);
            if (reference.Written())
                reference.WriteXML(references);
        }
    }
    // Only the IDs are written here; the texts stand once in the paper's own Targets list. XML
    // names are case-sensitive: the elements are "Target" here and "target" there.
    if (!procedure.Targets.empty()) {
        const xml::Element targets = element.appendChild("Targets");
        for (qint64 id : procedure.Targets)
            targets.appendChild("Target").setAttribute("ID", QString::number(id));
    }
    // The order of the tests matters: the attachments are not touched unless there is a folder and
    // a registered factory.
    if (procedure.FolderID >= 0 && TAuditDataAttachmentsFactory::Registered() &&
        procedure.GetFileAttachments().GetCount() > 0)
        procedure.GetFileAttachments().WriteXML(element);
    const xml::Element children = element.appendChild("Items");
    for (int i = 0; i < procedure.Count(); ++i)
        if (procedure.GetItem(i).IsActive)
            WriteProcedureXML(procedure.GetItem(i), children);
}

void TAuditDataItemProgram::SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    // For paper 42 the file is items/files/Item_42.pdf under the destination. AddFile is given
    // "files/Item_42.pdf", and the PDF attribute just "Item_42.pdf".
    const QString name = "Item_" + QString::number(FID) + ".pdf";
    // The path is joined without a separator, so DestFolder() has to end with one.
    QDir().mkpath(settings.DestFolder() + "items/files");
    // If no report was saved, neither the entry nor the attribute is made, so nothing points to a
    // missing file.
    if (!GetReportTemplate()->SaveDefaultReport(settings.DestFolder() + "items/files/" + name))
        return;
    settings.AddFile("D-" + QString::number(FID), FShif, FName, tr("Program"), "files/" + name, "pdf", FDescription);
    if (!node.isNull())
        node.setAttribute("PDF", name);
}

void TAuditDataItemProgram::SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& /*node*/)
{
    // A root that is not effective keeps the whole program's content out.
    if (RootItem() && RootItem()->IsActive)
        SaveProcedureToArchive(*RootItem(), settings);
}

void TAuditDataItemProgram::SaveProcedureToArchive(TAuditDataItemProgramItems& procedure,
                                                   IAuditDataArchiveSettings& settings)
{
    if (procedure.FolderID >= 0 && TAuditDataAttachmentsFactory::Registered())
        procedure.GetFileAttachments().SaveArchiveFile(settings);
    // References can be saved only through the concrete settings class. With another
    // implementation of the interface they are left out, while attachments are still saved.
    if (auto* run = dynamic_cast<TAuditDataArchiveSettings*>(&settings)) {
        for (int i = 0; i < procedure.ReferenceCount(); ++i) {
            TAuditDataTreeRefItem& reference = procedure.Reference(i);
            if (reference.Written())
                reference.SaveToAuditArchive(*run, {});
        }
    }
    // Prunes whole branches in the same way as WriteProcedureXML, so the two must change together.
    for (int i = 0; i < procedure.Count(); ++i)
        if (procedure.GetItem(i).IsActive)
            SaveProcedureToArchive(procedure.GetItem(i), settings);
}

} // namespace quenley
