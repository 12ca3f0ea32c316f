/*
 * Fills sections from a folder on disk and carries them to and from the elements of a package.
 * Both ways in add through the ordinary Add methods inside an outer SaveScope, so that the parts
 * are stored as one save. Package import alternates between AddFromXMLNode, which stores a
 * section's row, and LoadContentFromXMLNode, which fills it and descends; the shared
 * TImportContext collects which package ID became which stored ID.
 */
#include "methodology/model/item_kinds.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/xml/method_tree.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "util/progress/progress_steps_dialog.h"

#include <QDir>

namespace quenley {
namespace {

void ImportFolder(TStepNode& section, const QDir& folder, bool recursive, const QString& itemType,
                  TProgressStepsDialog& progress)
{
    const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    progress.NewRootStep(section.Name(), false, true, 0, int(files.size()));
    for (const QFileInfo& file : files) {
        std::unique_ptr<TBasicStepItem> item = StepItemsFactory().CreateStructItem(section, itemType);
        item->TakeFile(file.absoluteFilePath());
        item->SetName(file.fileName());
        // Add has stored the item, so its details are dropped at once and a large folder does not
        // pile up in memory.
        section.Items().Add(std::move(item)).Unload();
        progress.DoStep();
    }
    // A link to a folder could lead round in a circle.
    const QDir::Filters subfolders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    if (recursive) {
        for (const QFileInfo& subfolder : folder.entryInfoList(subfolders, QDir::Name | QDir::IgnoreCase))
            ImportFolder(section.Add({.Name = subfolder.fileName()}), subfolder.filePath(), true, itemType, progress);
    }
    // Comes after the recursion, so a folder's step is completed only when its subfolders are
    // done.
    progress.CompleteStepLeaf(false, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
}

} // namespace

void TStepNode::ImportFilesFromFolder(const QString& folder, bool recursive, bool createLink)
{
    // A path that is missing or names a file is ignored without a message.
    if (!QFileInfo(folder).isDir())
        return;
    const WaitCursor wait;
    TProgressStepsDialog progress;
    progress.show();
    SaveScope save(Store().Work());
    ImportFolder(*this, folder, recursive, createLink ? sitLink : sitFile, progress);
}

void TStepNode::SaveToXMLNode(const TXMLBRMPStepType& node, const TSaveStructItemProc& saveProc)
{
    node.No = No();
    node.Code = Shif();
    node.Name = Name();
    node.Description = Description();
    node.Visible = Visible();
    node.Active = Active();
    // The ID under which LoadContentFromXMLNode later records the section.
    node.LastID = FID;
    node.Path = Path();
    node.Namespace = Namespace();
    node.UID = UID();
    node.Revision = Revision();
    Activator().SaveToXMLNode(node.Activator());
    // Children() and Items() read what is not yet in memory, so the export covers unopened
    // sections too.
    for (TStepNode& child : Children())
        child.SaveToXMLNode(node.Steps().Add(), saveProc);
    for (TBasicStepItem& item : Items()) {
        item.SaveToXMLDocumentEntry(node.Documents().Add());
        if (saveProc)
            saveProc(item);
    }
}

TStepNode::TRow TStepNode::RowOf(const TXMLBRMPStepType& node) const
{
    // The namespace travels as text and gets its ID from this methodology. A UID of 0 or less
    // becomes -1, the value for none.
    return {{node.Code(), node.Name(), node.Description(), FMethod.Namespaces().Add(node.Namespace()),
             node.UID() > 0 ? node.UID() : -1, node.Revision()},
            node.Visible(),
            node.Active()};
}

TStepNode& TStepNode::AddFromXMLNode(const TXMLBRMPStepType& node, TImportContext& import)
{
    SaveScope save(Store().Work());
    // The row is stored before the content, because the subsections and items need a stored
    // parent. With -1 a new ID is drawn.
    TStepNode& child = AddStored(RowOf(node), import.KeepsIDs ? node.LastID() : -1, -1);
    child.LoadContentFromXMLNode(node, import);
    return child;
}

// If the package's section 12 is stored as 340, NomIDs.Sections maps 12 to 340. The entry is made
// before the rule and the subtree are read.
void TStepNode::LoadContentFromXMLNode(const TXMLBRMPStepType& node, TImportContext& import)
{
    // A plan's task that names a section by the ID that the package gives it would otherwise go to one of the two.
    if (import.NomIDs.Sections.contains(node.LastID()))
        throw Error(tr("The package lists the section %1 twice.").arg(node.LastID()));
    import.NomIDs.Sections.insert(node.LastID(), FID);
    Activator().LoadFromXMLNode(node.Activator(), import);
    // Sections are appended one after another, so they keep the order of the package.
    for (const TXMLBRMPStepType& step : node.Steps().All())
        AddFromXMLNode(step, import);
    for (const TXMLBRMPDocumentType& entry : node.Documents().All())
        Items().AddFromXMLEntry(entry, import);
}

} // namespace quenley
