/*
 * Unpacks the file entries of a package end to end into one temporary file and remembers, by
 * lower-case name, where each starts and how long it is. The constructor unpacks before it looks
 * for the manifest, so a reader that was constructed has one. Later reads seek to the remembered
 * extent, and Step and Method check the package's kind before they hand out their element.
 */
#include "methodology/model/packages/package_reader.h"

#include "core/settings/temp_folder.h"
#include "methodology/model/packages/package_format.h"
#include "platform/archive/archive.h"
#include "platform/widgets/busy.h"

#include <QFileInfo>

namespace quenley {

// QTemporaryFile replaces the XXXXXX with characters that make the name unique.
TPackageReader::TPackageReader(const QString& fileName) : FContent(GetTempFolder() + "brmXXXXXX")
{
    if (!QFileInfo(fileName).isFile())
        throw Error(tr("File not found: %1").arg(fileName));
    Unpack(fileName);
    const std::optional<xml::Document> manifest = Document(package_format::kManifest);
    if (!manifest)
        throw Error(tr("Invalid file format!"));
    FManifest.emplace(GetManifest(*manifest));
}

void TPackageReader::Unpack(const QString& fileName)
{
    const WaitCursor wait;
    if (!FContent.open())
        throw Error(tr("Cannot create a temporary file: %1").arg(FContent.errorString()));
    ArchiveReader archive(fileName);
    while (const std::optional<ArchiveEntry> entry = archive.next()) {
        const QString name = entry->name.toLower();
        // Names are compared in lower case, so "A.xml" and "a.XML" count as the same entry and the
        // second one is refused.
        if (entry->pointsOutside() || FEntries.contains(name))
            throw Error(tr("The package has an entry that is not allowed: \"%1\".").arg(entry->name));
        if (entry->isFolder)
            continue;
        const qint64 start = FContent.pos();
        archive.copyTo(FContent);
        // The size is how far the copy moved the position: entries of 100 and then 40 bytes get
        // the extents {0, 100} and {100, 40}.
        FEntries.insert(name, {start, FContent.pos() - start});
    }
}

std::optional<QByteArray> TPackageReader::Bytes(const QString& entry)
{
    const auto extent = FEntries.constFind(entry.toLower());
    if (extent == FEntries.cend())
        return std::nullopt;
    // A failed seek gives an empty array, so the size check below catches it along with a short
    // read.
    const QByteArray bytes = FContent.seek(extent->Start) ? FContent.read(extent->Size) : QByteArray();
    if (bytes.size() != extent->Size)
        throw Error(tr("Cannot read the temporary file: %1").arg(FContent.errorString()));
    return bytes;
}

std::optional<xml::Document> TPackageReader::Document(const QString& entry)
{
    const std::optional<QByteArray> bytes = Bytes(entry);
    return bytes ? std::optional(xml::Document::fromBytes(*bytes)) : std::nullopt;
}

// Both the element and the manifest's FileType must fit; the caller's complaint is for a type that
// differs.
void TPackageReader::CheckKind(bool hasElement, const char* fileType, const QString& complaint) const
{
    if (!hasElement)
        throw Error(tr("Invalid file format!"));
    if (Manifest().Info().FileType() != fileType)
        throw Error(complaint);
}

TXMLBRMPStepType TPackageReader::Step() const
{
    CheckKind(Manifest().Step.Exists(), package_format::kStep, tr("Selected file is not a Section file."));
    return Manifest().Step();
}

TXMLBRMPMethodType TPackageReader::Method() const
{
    CheckKind(Manifest().Method.Exists(), package_format::kMethod, tr("Selected file is not a Method file."));
    return Manifest().Method();
}

} // namespace quenley
