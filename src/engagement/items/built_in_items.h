#pragma once

#include "engagement/model/audit_data_item.h"

#include <optional>

namespace quenley {

class IVelEditor;

/// A working paper whose whole content is one document kept in the database and edited with the program's own
/// editors: rich text, a workbook or an HTML page. The engagement keeps its own copy from the first stored edit on;
/// until then the paper shows the methodology's, which is never changed.
class TAuditDataItemBuiltIn : public TAuditDataItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemBuiltIn)

public:
    /// What differs between the three kinds.
    struct TKind
    {
        const char* ItemType;
        const char* ClassName;
        const char* View;   ///< the user view that reads and writes the document
        const char* Prefix; ///< of its columns: DOCUMENT_DATA and so on
        const char* XSL;
        const char* Filter;
        const char* Extension;
    };

    TAuditDataItemBuiltIn(const TAuditDataItemPlace& place, const TKind& kind);
    ~TAuditDataItemBuiltIn() override;

    QString ClassName() const override { return QString::fromLatin1(FKind.ClassName); }
    QString XSLFilename() const override { return QString::fromLatin1(FKind.XSL); }

    bool HasData() const { return FHasData; }
    bool IsDocumentReadOnly() const { return FReadOnly; }
    bool IsTemplate() const { return FIsTemplate; }
    /// Whether the engagement stores a document of its own rather than showing the methodology's.
    bool HasOwnData() const { return FHasOwnData; }

    /// Reads the stored document, compressed as it is stored, into the paper; none when it has no data.
    void LoadData();
    void UnloadData() { FData.reset(); }
    /// The document as a plain file; empty without data.
    QByteArray SaveToStream();

    /// Nothing without data. Without a name the user chooses one.
    void SaveToFile(const QString& fileName) override;
    /// Stores the file's content as it is, unless the document is read-only. A missing file does nothing.
    void LoadFromFile(const QString& fileName) override;

    /// The save dialog's filter and default extension.
    QString FileFilter() const { return QString::fromLatin1(FKind.Filter); }
    QString DefaultExtension() const { return QString::fromLatin1(FKind.Extension); }

protected:
    void DoLoad() override;
    void DoSave() override;
    void DoUnload() override;
    void WriteXMLDetails(const xml::Element& node) override;

    virtual IVelEditor& Editor() const = 0;
    /// Stores the document that the editor gave back. The editor has closed by then, so a store that is refused keeps
    /// the document in the user's backup folder, and the message says where.
    void StoreEdit();
    /// The compressed document as the editor gets it, and the stream it gives back.
    std::optional<QByteArray> FData;
    /// The document as it was stored when it was last read, empty for none: an edit's store finds out by it whether
    /// a colleague has stored the document since.
    std::optional<QByteArray> FStoredData;
    bool FReadOnly = false;

private:
    const TKind& FKind;
    bool FHasData = false;
    bool FHasOwnData = false;
    bool FIsTemplate = false;
};

/// Rich text.
class TAuditDataItemDocument : public TAuditDataItemBuiltIn
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemDocument)

public:
    explicit TAuditDataItemDocument(const TAuditDataItemPlace& place);

protected:
    IVelEditor& Editor() const override;
    void DoView() override;
    void DoEdit() override;
};

/// A workbook. A template workbook gets the paper's merge fields before the editor sees it.
class TAuditDataItemSpreadsheet : public TAuditDataItemBuiltIn
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemSpreadsheet)

public:
    explicit TAuditDataItemSpreadsheet(const TAuditDataItemPlace& place);

    /// Writes the merge fields into the plain workbook; with `onlyCompleted`, only those that a completed or checked
    /// paper still refreshes. An empty workbook is left alone.
    void AddTemplateData(QByteArray& workbook, bool onlyCompleted);

protected:
    IVelEditor& Editor() const override;
    void DoView() override;
    void DoEdit() override;

private:
    /// The stored workbook, plain, with the merge fields of a template.
    QByteArray PreparedWorkbook();
};

/// An HTML page.
class TAuditDataItemHTML : public TAuditDataItemBuiltIn
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemHTML)

public:
    explicit TAuditDataItemHTML(const TAuditDataItemPlace& place);

protected:
    IVelEditor& Editor() const override;
    void DoView() override;
    void DoEdit() override;
};

void RegisterBuiltInItems();

} // namespace quenley
