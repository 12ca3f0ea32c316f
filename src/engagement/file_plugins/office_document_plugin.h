#pragma once

#include "engagement/file_plugins/plugin_support.h"
#include "platform/office/office_format.h"
#include "platform/reflect/reflect.h"
#include "ui/containers/ole_containers.h"

namespace quenley {

class OfficeDocument;
struct TFileEditOptions;

/// The base of the plugins whose documents the office opens: workbooks, Word documents and Word 97-2003 documents.
/// It views through a temporary copy, loads and saves with dialogs, and moves the paper's merge data between the
/// engagement and the document; how a kind fills, reads and shows a document is the kind's.
///
/// The merge data read out of a document last are kept, and fill every later copy until the paper is loaded again.
class TAuditDataItemFileOfficeDocument : public TAuditDataItemFilePlugin
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFileOfficeDocument)

public:
    explicit TAuditDataItemFileOfficeDocument(IAuditDataFilePluginOwner& owner);
    ~TAuditDataItemFileOfficeDocument() override;

    void DoLoad() override;
    void DoUnload() override;
    void DoView() override;
    void EditFile() override;
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) override;
    void LoadTemplateDataFromFile(const QString& fileName) override;
    void SaveTemplateDataFromFile(const QString& fileName) override;

    /// The merge data read out of a document last; null when none were read.
    reflect::Object* DocData() const { return FDocData.get(); }

    /// The merge fields that a completed or checked paper still has filled in, as paths ("Document.Conclusion").
    static const QStringList& CompletionParameters();
    static bool IsCompletionParameter(const QString& path);

protected:
    /// Writes the merge data into an open document: with `infoOnly` only the completion fields. A non-empty `saveTo`
    /// saves the document there afterwards.
    virtual void FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo,
                              bool infoOnly) = 0;
    /// The same for a file, which is left changed.
    virtual void FillFile(const QString& fileName, bool infoOnly) = 0;
    /// Fills a template's file in its package, without the office, where the kind can do so and get what the office
    /// would; false, and the file as it was, where the office must fill it.
    virtual bool FillPackage(const QString& /*fileName*/) { return false; }
    /// Reads the merge data out of an open document into DocData(). Answers the file whose bytes stand for the
    /// document instead of its own file, or nothing.
    virtual QString ReadDocumentData(OfficeDocument& document) = 0;
    /// The same for a file. Answers the copy that holds what the read wrote back into the document, such as the keys
    /// of the tickmarks it made, or nothing; the caller removes the copy.
    virtual QString ReadFileData(const QString& fileName) = 0;
    /// Shows a copy for reading: filled as it opens, in the program's window to a reader who may not save, else in the
    /// desktop's program.
    virtual void DoViewFile(const QString& fileName);
    /// Opens a written copy and fills it as the kind does, saving it.
    virtual std::unique_ptr<OfficeDocument> OpenDocument(const QString& fileName, bool infoOnly) = 0;

    /// The user's choice of how the kind is edited.
    virtual const TFileEditOptions& EditOptions() const = 0;
    /// The working copy for editing in the desktop's program, written and filled as the kind does.
    virtual void WriteExternalCopy(const QString& fileName);
    /// The working copy for editing in the program's own window.
    virtual void WriteContainerCopy(const QString& fileName) { WriteDocumentFile(fileName, false, false); }
    /// What the kind does to a document that opens in that window for editing.
    virtual void PrepareContainerDocument(OfficeDocument& document, const QString& fileName) = 0;
    /// Whether the kind's documents are word-processing documents or workbooks.
    virtual DocumentKind Kind() const = 0;
    /// Shows a file in the program's own window for the kind.
    bool ShowInContainer(const QString& fileName, const QString& caption, TOleContainerEvent saveProc,
                         TOleContainerEvent openProc, bool readOnly);

    /// DocData(), or new merge data of the paper that live as long as the answer.
    struct TTemplateData
    {
        std::unique_ptr<reflect::Object> Owned;
        reflect::Object* Data = nullptr;
    };
    TTemplateData GetTemplateData();
    /// Makes DocData() when there is none, and answers it.
    reflect::Object& EnsureDocData();

    void FillOpenDocument(OfficeDocument& document, const QString& saveTo, bool infoOnly);
    void FillTemplateFile(const QString& fileName, bool infoOnly) { FillFile(fileName, infoOnly); }
    /// Writes the stored document to the file, and fills a template's file when asked. False, and no file, when
    /// nothing is stored.
    bool WriteDocumentFile(const QString& fileName, bool fill, bool infoOnly);
    /// Writes the stored document to the file and opens it through OpenDocument; null when nothing is stored.
    std::unique_ptr<OfficeDocument> WriteAndOpenDocument(const QString& fileName, bool infoOnly);
    /// Stores the file that an edited document was saved as, having read a template's merge data out of it first.
    void LoadFromDocument(OfficeDocument& document, const QString& fileName);
    /// Writes the document into the engagement file, registers it there and links it from `node`, a template
    /// filled. When the run asks for PDF copies, a copy goes beside it with its attribute; `listPdf` lists the copy
    /// as a second file of the paper's entry. A copy that fails is left out, and the document stays.
    void SaveArchiveDocument(IAuditDataArchiveSettings& opts, xml::Element* node, bool listPdf);
    /// Writes the copy and shows it read-only in the program's window, a template filled as it opens.
    void ShowToReader(const QString& fileName);
    /// Hands a written copy to the desktop's program, for reading only.
    static void OpenForReading(const QString& fileName);

    /// The merge data as the Templates part of a document, and back.
    static QString GetDataAsXML(reflect::Object& data);
    static void SetDataAsXML(reflect::Object& data, const QString& xml);

    TFilePluginHelper Helper;
    std::unique_ptr<reflect::Object> FDocData;
};

} // namespace quenley
