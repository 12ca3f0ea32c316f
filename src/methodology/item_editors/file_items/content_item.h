#pragma once

#include "methodology/model/tree/step_item.h"

#include <optional>

namespace quenley {

/// An item that keeps one stored document: a file, a text, a workbook or a lead schedule's working paper.
///
/// The content is held gzip-compressed, as the database stores it, and only while an operation needs it: Load reads
/// whether there is any, and the bytes are read when they are first asked for. Files on disk and the data entries of
/// method packages hold the plain document. While content is held, every Save writes it; an emptied one is stored as
/// NULL.
class TAuditStructContentItem : public TBasicStepItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructContentItem)

public:
    /// Whether a document is stored, or was loaded and not saved yet.
    bool HasFile() const { return FHasFile; }
    /// Whether the content is in memory.
    bool DataLoaded() const { return FData.has_value(); }
    /// The compressed content in memory; empty when none is held.
    QByteArray CompressedData() const { return FData.value_or(QByteArray()); }

    /// Holds an empty content when none is held, and with `load` reads the stored one into it.
    void PrepareData(bool load);
    /// Empties the content. The item has no document afterwards, and the next Save stores none.
    void ClearData();
    /// Reads the stored content afresh.
    void LoadData();
    /// Takes the file's bytes as the content. A file that cannot be read leaves the content as it was.
    void LoadFromFile(const QString& fileName);
    /// Writes the plain document into the file; without a document nothing is written and no file is made. The file is
    /// replaced only once the whole document could be read.
    void SaveToFile(const QString& fileName);
    /// Takes compressed bytes as the content, as an editor hands them back.
    void SetCompressedData(const QByteArray& data);

    QByteArray PackageData() override;
    void LoadPackageData(const QByteArray& data) override;

protected:
    using TBasicStepItem::TBasicStepItem;

    /// The stored content, compressed; nothing when the row has none.
    virtual std::optional<QByteArray> ReadStoredData() = 0;

    /// What Load found.
    void SetStoredState(bool hasFile) { FHasFile = hasFile; }
    /// The value of the content column: the held bytes, or NULL for an emptied content.
    Value DataValue() const;
    /// Takes the document of another item of the kind: its held content or else the stored one.
    void CopyContentFrom(TAuditStructContentItem& source);

    void UnloadDetails() override;

private:
    std::optional<QByteArray> FData;
    bool FHasFile = false;
};

} // namespace quenley
