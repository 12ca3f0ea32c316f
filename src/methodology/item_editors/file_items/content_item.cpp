/*
 * Keeps one compressed document in memory beside a flag that tells whether there is one. The bytes
 * have three states: unset means not read, empty means held without content, and filled means held
 * and written by the next save. They are read on first need, compressed when a plain document
 * comes in and decompressed when it goes out.
 */
#include "methodology/item_editors/file_items/content_item.h"

#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "util/procs/compression.h"

namespace quenley {

void TAuditStructContentItem::PrepareData(bool load)
{
    if (FData)
        return;
    FData = QByteArray();
    if (load)
        LoadData();
}

void TAuditStructContentItem::ClearData()
{
    // Empty rather than unset, because unset counts as not loaded and the next save would leave
    // the stored document in place.
    FData = QByteArray();
    // Without this a later "save to file" would empty the target and then fail on the missing document.
    FHasFile = false;
    DoChange();
}

void TAuditStructContentItem::LoadData()
{
    const WaitCursor wait;
    std::optional<QByteArray> stored = ReadStoredData();
    FHasFile = stored.has_value();
    FData = std::move(stored).value_or(QByteArray());
}

void TAuditStructContentItem::LoadFromFile(const QString& fileName)
{
    const QByteArray compressed = CompressStream(readFile(fileName));
    FData = compressed;
    FHasFile = true;
    DoChange();
}

void TAuditStructContentItem::SaveToFile(const QString& fileName)
{
    if (!FHasFile)
        return;
    if (!FData)
        LoadData();
    // The read above may have found nothing stored, which turns the flag off.
    if (!FHasFile)
        return;
    replaceFile(fileName, DecompressStream(*FData));
}

void TAuditStructContentItem::SetCompressedData(const QByteArray& data)
{
    FData = data;
    FHasFile = !data.isEmpty();
    DoChange();
}

QByteArray TAuditStructContentItem::PackageData()
{
    if (!FHasFile)
        return {};
    // Content read only for the package is dropped again below, so that a later save does not
    // write it back.
    const bool held = FData.has_value();
    if (!held)
        LoadData();
    const QByteArray plain = FData && !FData->isEmpty() ? DecompressStream(*FData) : QByteArray();
    if (!held)
        FData.reset();
    return plain;
}

void TAuditStructContentItem::LoadPackageData(const QByteArray& data)
{
    FData = CompressStream(data);
    FHasFile = true;
    DoChange();
}

Value TAuditStructContentItem::DataValue() const
{
    return FData && !FData->isEmpty() ? Value(*FData) : Value();
}

void TAuditStructContentItem::CopyContentFrom(TAuditStructContentItem& source)
{
    if (!source.FData && source.FHasFile)
        source.LoadData();
    // A copy without a document still holds an empty content, so its save writes the content
    // column too.
    FHasFile = source.FHasFile && source.FData && !source.FData->isEmpty();
    FData = FHasFile ? *source.FData : QByteArray();
}

void TAuditStructContentItem::UnloadDetails()
{
    // FHasFile stays, so that the document can be read again when it is asked for.
    FData.reset();
}

} // namespace quenley
