#pragma once

#include "engagement/file_plugins/office_document_plugin.h"

namespace quenley {

class TextDocument;

/// Word documents (".docx", ".docm"). A template gets the paper's merge data as its Templates part, which its bound
/// content controls show, and the tickmarks as a second part; a rich-text control whose tag names a script object and
/// a command receives a rendered report or a text. The edited document's Templates part is read back.
class TAuditDataItemFileDocument : public TAuditDataItemFileOfficeDocument
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFileDocument)

public:
    using TAuditDataItemFileOfficeDocument::TAuditDataItemFileOfficeDocument;

    const TFilePluginClass& PluginClass() const override;
    void SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node) override;

    /// The stored Templates part with only the completion fields taken anew from the data; the text as it was when
    /// it cannot be read.
    static QString RefreshTemplateXML(reflect::Object& data, const QString& stored);

protected:
    void FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo, bool infoOnly) override;
    void FillFile(const QString& fileName, bool infoOnly) override;
    /// A document without content controls takes the merge data as its custom XML parts alone.
    bool FillPackage(const QString& fileName) override;
    QString ReadDocumentData(OfficeDocument& document) override;
    QString ReadFileData(const QString& fileName) override;
    void DoViewFile(const QString& fileName) override;
    std::unique_ptr<OfficeDocument> OpenDocument(const QString& fileName, bool infoOnly) override;

    const TFileEditOptions& EditOptions() const override;
    void WriteExternalCopy(const QString& fileName) override;
    void WriteContainerCopy(const QString& fileName) override;
    void PrepareContainerDocument(OfficeDocument& document, const QString& fileName) override;
    DocumentKind Kind() const override { return DocumentKind::Text; }

private:
    bool Direct() const;
    /// Fills the tagged rich-text controls of the headers, footers and main text. A control that cannot be filled
    /// keeps its content and its lock; the tags of those are answered.
    QStringList FillContentControls(TextDocument& document, bool infoOnly);
};

/// The tickmarks as a custom XML part; empty when the list is not there.
QString TickmarksXML();

} // namespace quenley
