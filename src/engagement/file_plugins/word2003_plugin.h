#pragma once

#include "engagement/file_plugins/office_document_plugin.h"

namespace quenley {

class TextDocument;
class TextTable;

/// Word 97-2003 documents (".doc"), which have neither custom XML parts nor content controls: the merge data go into
/// custom document properties and the fields and text boxes that show them, and a report goes into the second row of
/// a table of two rows and one column whose first cell holds a DOCVARIABLE field naming it.
class TAuditDataItemFileWord2003 : public TAuditDataItemFileOfficeDocument
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFileWord2003)

public:
    using TAuditDataItemFileOfficeDocument::TAuditDataItemFileOfficeDocument;

    const TFilePluginClass& PluginClass() const override;
    void SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node) override;

    /// The script-object string of a DOCVARIABLE field's code; empty for any other field.
    static QString DocVariableObjectStr(const QString& fieldCode);

protected:
    void FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo, bool infoOnly) override;
    void FillFile(const QString& fileName, bool infoOnly) override;
    QString ReadDocumentData(OfficeDocument& document) override;
    QString ReadFileData(const QString& fileName) override;
    std::unique_ptr<OfficeDocument> OpenDocument(const QString& fileName, bool infoOnly) override;

    const TFileEditOptions& EditOptions() const override;
    void PrepareContainerDocument(OfficeDocument& document, const QString& fileName) override;
    DocumentKind Kind() const override { return DocumentKind::Text; }

private:
    /// Puts the reports into the report tables of the first story of each kind.
    void FillDocVariables(TextDocument& document);
    /// A table of two rows and one column whose first cell names a report by a DOCVARIABLE field gets it rendered in
    /// its second row.
    void FillReportTable(TextTable& table);
};

} // namespace quenley
