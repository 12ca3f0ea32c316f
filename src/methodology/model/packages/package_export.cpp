/*
 * Writes a methodology, a section or a single item to a 7z package that holds a manifest, one XML
 * document per item and, where an item has data, a second entry for it. Each export builds a
 * TPackageWriter, whose constructor loads the methodology and fills the manifest's info. The
 * exported object then describes itself in the manifest while the writer gathers its items. Write
 * comes last, for it turns the finished manifest into the archive's first entry and only then goes
 * through the items.
 */
#include "methodology/model/packages/package_format.h"
#include "methodology/model/packages/package_progress.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/xml/manifest.h"
#include "platform/archive/archive.h"
#include "util/procs/invariant_values.h"
#include "util/procs/versions.h"

#include <unordered_set>

namespace quenley {
namespace {

using namespace package_format;

/// Collects the items while the manifest is filled, and then writes them one by one, so that only one item's content
/// is in memory at a time.
class TPackageWriter
{
    Q_DECLARE_TR_FUNCTIONS(TPackageWriter)

public:
    template <class Exported>
    TPackageWriter(const char* fileType, const Exported& object, bool includeRefs) : FReading(object.Store().Work())
    {
        // References resolve only to items that are in memory.
        object.Method()->LoadMethod();
        const TXMLBRMPInfoType info = Manifest.Info();
        info.DateCreated = QDateTime::currentDateTime();
        Manifest.Version = kVersion;
        info.FileType = fileType;
        info.IncludeRefs = BoolToText(includeRefs);
        info.LastID = object.ID();
        info.UID = object.UID();
        info.Namespace = object.Namespace();
        info.Revision = object.Revision();
    }

    void Include(TBasicStepItem& item) { FItems.push_back(&item); }

    // Handed to SaveToXMLNode as a callback. It captures this writer, so it must not outlive it.
    TSaveStructItemProc Including()
    {
        return [this](TBasicStepItem& item) { Include(item); };
    }

    /// Includes and lists whatever the included items refer to.
    void IncludeReferenced(const TXMLBRMPDocumentsType& entries)
    {
        // The scan covers the items gathered so far. Those added in the loop below are not scanned
        // in turn, so when only A is gathered, what A's scan reaches comes along, but B, added for
        // A, gets no scan of its own.
        std::vector<TBasicStepItem*> reached;
        for (TBasicStepItem* item : FItems)
            item->ScanRefs(reached);
        const std::unordered_set included(FItems.begin(), FItems.end());
        for (TBasicStepItem* item : reached) {
            if (included.contains(item))
                continue;
            item->SaveToXMLDocumentEntry(entries.Add());
            Include(*item);
        }
    }

    void Write(const QString& fileName, int level, const std::function<void(ArchiveWriter&)>& addRest = {})
    {
        ArchiveWriter archive(fileName, ArchiveFormat::SevenZip, level);
        // From here on, changes to the manifest no longer reach the package.
        archive.add(kManifest, FDocument.toBytes());
        TPackageProgress progress(tr("Exporting..."), int(FItems.size()));
        for (TBasicStepItem* item : FItems) {
            WriteItem(archive, *item);
            progress.Step();
        }
        // The caller's entries must go in before finish() closes the archive.
        if (addRest)
            addRest(archive);
        archive.finish();
    }

private:
    static void WriteItem(ArchiveWriter& archive, TBasicStepItem& item)
    {
        // Noted before the item is written out. An item with pending changes keeps its content in
        // memory afterwards, and the others are unloaded to keep memory low.
        const bool holdsEdits = item.Changed();
        const xml::Document document;
        item.SaveToXMLDocument(document);
        archive.add(DocumentEntry(item.ID()), document.toBytes());
        if (const QByteArray data = item.PackageData(); !data.isEmpty())
            archive.add(DataEntry(item.ID()), data);
        if (!holdsEdits)
            item.Unload();
    }

    WaitCursor FWait;
    /// One transaction for the thousands of reads.
    SaveScope FReading;
    xml::Document FDocument;
    // The items belong to the methodology, and the writer only points to them.
    std::vector<TBasicStepItem*> FItems;

public:
    // Must stay below FDocument: members are initialised in the order of their declaration, and
    // the manifest is taken from that document.
    const TXMLBRMPManifestType Manifest = GetManifest(FDocument);
};

} // namespace

void TAuditMethod::ExportMethod(const QString& fileName, bool lowestCompression)
{
    TPackageWriter package(kMethod, *this, true);
    package.Manifest.Info().AppVersion = FileVersionText();
    SaveToXMLNode(package.Manifest.Method(), package.Including());
    package.Manifest.Method().MethodDescription = MethodDescription();
    package.Write(fileName, lowestCompression ? ArchiveWriter::kStore : ArchiveWriter::kNormal,
                  [this](ArchiveWriter& archive) {
                      // The names come from ReferenceListDocument, by which the import looks the
                      // lists up again.
                      for (const auto& [list, item] : FSystemItems) {
                          const xml::Document document;
                          item->SaveToXMLDocument(document);
                          archive.add(ReferenceListDocument(list), document.toBytes());
                      }
                  });
}

void TAuditMethod::ExportStep(const QString& fileName, TStepNode& step, bool includeRefs)
{
    TPackageWriter package(kStep, step, includeRefs);
    step.SaveToXMLNode(package.Manifest.Step(), package.Including());
    package.Manifest.Documents().Clear(); // The format has the element, always empty.
    if (includeRefs)
        package.IncludeReferenced(package.Manifest.Step().Documents());
    package.Write(fileName, ArchiveWriter::kBest);
}

void TAuditMethod::ExportItem(const QString& fileName, TBasicStepItem& item, bool includeRefs)
{
    TPackageWriter package(kItem, item, includeRefs);
    // The item and whatever it refers to share one list in the manifest, so an import of the
    // package creates them all in the chosen section.
    item.SaveToXMLDocumentEntry(package.Manifest.Documents().Add());
    package.Include(item);
    if (includeRefs)
        package.IncludeReferenced(package.Manifest.Documents());
    package.Write(fileName, ArchiveWriter::kBest);
}

} // namespace quenley
