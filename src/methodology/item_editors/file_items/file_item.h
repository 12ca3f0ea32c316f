#pragma once

#include "methodology/item_editors/file_items/content_item.h"

namespace quenley {

/// A file item of a methodology, or of an engagement's copy of one: a file of any kind with its name and type, and
/// whether it is read-only and a template. Its content travels in method packages as the item's data entry.
class TAuditStructFile : public TAuditStructContentItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructFile)

public:
    explicit TAuditStructFile(const TStepItemPlace& place);

    const QString& FileName() const { return FFileName; }
    TAttachedFileType FileType() const { return FFileType; }
    bool FileReadOnly() const { return FFileReadOnly; }
    bool IsTemplate() const { return FIsTemplate; }
    void SetFileName(const QString& value) { Change(FFileName, value); }
    void SetFileType(TAttachedFileType value) { Change(FFileType, value); }
    void SetFileReadOnly(bool value) { Change(FFileReadOnly, value); }
    void SetIsTemplate(bool value) { Change(FIsTemplate, value); }

    /// Writes only the content column of the stored row, when content is held.
    void SaveData();

    bool Edit() override;
    /// The file's path becomes the name, its bytes the content; the type follows the extension.
    void TakeFile(const QString& path) override;

protected:
    std::optional<QByteArray> ReadStoredData() override;
    void LoadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;

private:
    QString FFileName;
    TAttachedFileType FFileType = aftDocument;
    bool FFileReadOnly = false;
    bool FIsTemplate = true;
    // The settings of the row as read or last written, so that a save writes only those that this editor changed and
    // keeps a colleague's change of the others.
    struct TStoredSettings
    {
        QString FileName;
        TAttachedFileType FileType;
        bool FileReadOnly;
        bool IsTemplate;
    };
    std::optional<TStoredSettings> FStoredSettings;
};

} // namespace quenley
