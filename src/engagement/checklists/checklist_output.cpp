// A checklist as it leaves the program: its report, its XML and its part of the engagement file.

#include "engagement/checklists/checklist_item.h"
#include "engagement/checklists/checklist_report.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/output_text.h"
#include "platform/reflect/enums.h"
#include "services/reports/report_template.h"

#include <QDir>

namespace quenley {

// Each call drops the previous report module and reads the checklist afresh. The template only
// refers to the module's data sets, so the module stays in FReportDM. A template from an earlier
// call must not be used after the next one.
std::unique_ptr<TReportTemplate> TAuditDataItemChecklist::GetReportTemplate()
{
    CheckLoaded();
    // The old module goes first, so that its data sets are closed and its transaction is rolled
    // back before the new one opens its own. Assigning alone would keep both open while the new
    // one reads.
    FReportDM.reset();
    FReportDM = std::make_unique<TAuditDataItemChecklistDM>(*this);
    return FReportDM->GetReportTemplate();
}

void TAuditDataItemChecklist::Print()
{
    GetReportTemplate()->ShowReports();
}

void TAuditDataItemChecklist::WriteXMLProperties(const xml::Element& node)
{
    CheckLoaded();
    TAuditDataTreeItem::WriteXMLProperties(node);
    node.appendChild("Score", QString::number(Score()));
    // The ID of a Conclusion is its threshold in points, not a record ID. Without conclusions the
    // element is left out altogether.
    if (!FConclusions.Items().empty()) {
        const xml::Element conclusions = node.appendChild("Conclusions");
        for (const auto& conclusion : FConclusions.Items())
            conclusions.appendChild("Conclusion", conclusion.Text)
                .setAttribute("ID", QString::number(conclusion.Points));
    }
    // The root line is written as an Item too, whether it is shown or not; only the lines below it
    // are tested.
    if (RootItem())
        WriteQuestionXML(*RootItem(), node);
}

// Writes the question, then calls itself for the children that are shown. A child that is not
// shown takes its whole subtree out of the XML.
void TAuditDataItemChecklist::WriteQuestionXML(TAuditDataItemChecklistItems& question, const xml::Element& node)
{
    const xml::Element element = node.appendChild("Item");
    element.setAttribute("ID", QString::number(question.ID()));
    element.setAttribute("Enabled", BoolText(question.Enabled()));
    // Constant, because children get here only when shown. The question's own flag goes out as
    // IsVisible.
    element.setAttribute("Visible", BoolText(true));
    element.setAttribute("Shif", question.Shif);
    element.setAttribute("No", QString::number(question.No()));
    element.setAttribute("InfoCaption", BoolText(question.InfoCaption));
    element.setAttribute("Active", BoolText(question.Active));
    element.setAttribute("IsActive", BoolText(question.IsActive));
    element.setAttribute("IsVisible", BoolText(question.IsVisible));
    element.setAttribute("ActIsActive", BoolText(question.ActIsActive));
    element.setAttribute("ActIsVisible", BoolText(question.ActIsVisible));
    // Enumerations are written by name, so Value appears here as a name and not as the -1, 0 or 1
    // of the database.
    element.setAttribute("Value", reflect::enumName(question.Value));
    element.setAttribute("RefType", reflect::enumName(question.RefType));
    element.setAttribute("ActivationOn", reflect::enumName(question.ActivationOn));
    element.setAttribute("DefaultValue", reflect::enumName(question.DefaultValue));
    element.setAttribute("OrderType", reflect::enumName(question.OrderType));
    element.setAttribute("Numbering", reflect::enumName(question.Numbering));
    element.setAttribute("Bullet", QString(question.Bullet));
    // Weight covers the whole subtree, while the two attributes after it belong to this question
    // alone. A caption over two questions that weigh 3 and 4 gets Weight 7.
    element.setAttribute("Weight", QString::number(question.Weight()));
    element.setAttribute("WeightOnY", QString::number(question.WeightOnY));
    element.setAttribute("WeightOnN", QString::number(question.WeightOnN));
    element.appendChild("Name").appendCData(question.Name);
    element.appendChild("Description").appendCData(question.Description);
    if (const QString note = question.Note(); !note.isEmpty())
        element.appendChild("Note").appendCData(note);
    AppendMarkElements(element, question.Marks);
    // RefItems appears as soon as the question has references, and stays empty when none of them
    // is to be written.
    if (question.ReferenceCount() > 0) {
        const xml::Element references = element.appendChild("RefItems");
        for (int i = 0; i < question.ReferenceCount(); ++i) {
            // The cast is unchecked: a question may hold only references of the checklist's own
            // class.
            auto& reference = static_cast<TAuditDataItemChecklistRefItem&>(question.Reference(i));
            if (!reference.Written())
                continue;
            reference.WriteXML(references);
            // The activation is added to the RefItem just written, found as the last one. Anything
            // appended in between would receive the attribute instead.
            references.children("RefItem").last().setAttribute("ActivationOn",
                                                               reflect::enumName(reference.ActivationOn));
        }
    }
    // The attachments are asked for only once the question has a folder and the factory is
    // registered, so the count must stay the last test.
    if (question.FolderID >= 0 && TAuditDataAttachmentsFactory::Registered() &&
        question.GetFileAttachments().GetCount() > 0)
        question.GetFileAttachments().WriteXML(element);
    const xml::Element children = element.appendChild("Items");
    for (int i = 0; i < question.Count(); ++i)
        if (question.GetItem(i).Shown())
            WriteQuestionXML(question.GetItem(i), children);
}

// For FID 42 the report is written to items/files/Item_42.pdf below the destination and listed as
// D-42 under files/Item_42.pdf. DestFolder() must end with a separator, as the path is joined
// without one.
void TAuditDataItemChecklist::SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node)
{
    const QString name = "Item_" + QString::number(FID) + ".pdf";
    QDir().mkpath(settings.DestFolder() + "items/files");
    // When saving fails, neither the file list nor the PDF attribute names the report.
    if (!GetReportTemplate()->SaveDefaultReport(settings.DestFolder() + "items/files/" + name))
        return;
    settings.AddFile("D-" + QString::number(FID), FShif, FName, tr("Checklist"), "files/" + name, "pdf", FDescription);
    if (!node.isNull())
        node.setAttribute("PDF", name);
}

void TAuditDataItemChecklist::SaveArchiveContent(IAuditDataArchiveSettings& settings, const xml::Element& /*node*/)
{
    if (RootItem() && RootItem()->Shown())
        SaveQuestionArchive(*RootItem(), settings);
}

// Saves the question's attachments, then its written references, then the same for each shown
// child.
void TAuditDataItemChecklist::SaveQuestionArchive(TAuditDataItemChecklistItems& question,
                                                  IAuditDataArchiveSettings& settings)
{
    if (question.FolderID >= 0 && TAuditDataAttachmentsFactory::Registered())
        question.GetFileAttachments().SaveArchiveFile(settings);
    // References need the concrete settings class. With another implementation of the interface
    // they are skipped, while attachments are still saved.
    if (auto* run = dynamic_cast<TAuditDataArchiveSettings*>(&settings)) {
        for (int i = 0; i < question.ReferenceCount(); ++i) {
            TAuditDataTreeRefItem& reference = question.Reference(i);
            if (reference.Written())
                reference.SaveToAuditArchive(*run, {});
        }
    }
    for (int i = 0; i < question.Count(); ++i)
        if (question.GetItem(i).Shown())
            SaveQuestionArchive(question.GetItem(i), settings);
}

} // namespace quenley
