#pragma once

#include "methodology/item_editors/file_items/content_item.h"

namespace quenley {

class IVelEditor;

/// What the document, spreadsheet and HTML items share: one document that the program's own editor edits, and
/// whether it is read-only and a template. Content and flags travel in method packages.
class TAuditStructTextDocument : public TAuditStructContentItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructTextDocument)

public:
    /// The kind's table in a methodology; an engagement's copy has its twin.
    struct TKind
    {
        const char* Table;
    };

    bool IsReadOnly() const { return FIsReadOnly; }
    bool IsTemplate() const { return FIsTemplate; }
    void SetIsReadOnly(bool value) { Change(FIsReadOnly, value); }
    void SetIsTemplate(bool value) { Change(FIsTemplate, value); }

    /// Edits the stored content in the program's editor of the kind; does nothing when there is none.
    void EditData();
    /// Writes only the content column of the stored row, when content is held.
    virtual void SaveData();

protected:
    TAuditStructTextDocument(const TStepItemPlace& place, const char* itemType, TKind kind);

    virtual IVelEditor& Editor() const = 0;

    /// The macros of the kind's statements, in the item's mode.
    Macros KindMacros() const;

    std::optional<QByteArray> ReadStoredData() override;
    void LoadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;

    void ReadFlags(const Record& row);
    Params FlagParams() const;
    /// Writes the flags, and `data` when given into the content column. A stored row gets only the flags that the
    /// editor changed since it read or last wrote them, so that a colleague's change of the other one stays.
    void WriteFlags(const std::optional<Value>& data);
    void StoredFlagsReset() { FStoredFlags.reset(); }

private:
    TKind FKind;
    bool FIsReadOnly = false;
    bool FIsTemplate = true;
    // The flags of the row as read or last written (read-only, template); none for an item without a row.
    std::optional<std::pair<bool, bool>> FStoredFlags;
};

/// A rich-text document item.
class TAuditStructDocument : public TAuditStructTextDocument
{
public:
    explicit TAuditStructDocument(const TStepItemPlace& place);

    /// Like LoadFromFile and SaveToFile, with the bytes of a document.
    void LoadFromStream(const QByteArray& document);
    QByteArray SaveToStream();

    bool Edit() override;

protected:
    IVelEditor& Editor() const override;
};

/// A workbook item. In an engagement's copy the engagement's own workbook, once it has one, takes the place of the
/// methodology's, and is what the item reads and writes.
class TAuditStructSpreadsheet : public TAuditStructTextDocument
{
public:
    explicit TAuditStructSpreadsheet(const TStepItemPlace& place);

    /// Whether the engagement has its own workbook for the item.
    bool IsAD() const { return FIsAD; }

    void SaveData() override;
    bool Edit() override;

protected:
    IVelEditor& Editor() const override;
    std::optional<QByteArray> ReadStoredData() override;
    void LoadDetails() override;
    void SaveDetails() override;

private:
    bool FIsAD = false;
};

/// An HTML text item. Users do not create these; they come with methodologies.
class TAuditStructHTML : public TAuditStructTextDocument
{
public:
    explicit TAuditStructHTML(const TStepItemPlace& place);

    bool Edit() override;

protected:
    IVelEditor& Editor() const override;
};

} // namespace quenley
