#pragma once

#include "engagement/file_plugins/office_document_plugin.h"

namespace quenley {

class Workbook;

/// Workbooks (".xlsx", ".xls", ".xlsb", ".xlsm"). Every workbook gets the tickmarks as a custom XML part; an XML map
/// named after a script object that offers its data as XML receives them, and the paper's merge data go into the
/// defined names of their paths. Reading back takes the defined names.
class TAuditDataItemFileSpreadsheet : public TAuditDataItemFileOfficeDocument
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFileSpreadsheet)

public:
    using TAuditDataItemFileOfficeDocument::TAuditDataItemFileOfficeDocument;

    const TFilePluginClass& PluginClass() const override;
    void SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node) override;

protected:
    void FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo, bool infoOnly) override;
    void FillFile(const QString& fileName, bool infoOnly) override;
    QString ReadDocumentData(OfficeDocument& document) override;
    QString ReadFileData(const QString& fileName) override;
    std::unique_ptr<OfficeDocument> OpenDocument(const QString& fileName, bool infoOnly) override;

    const TFileEditOptions& EditOptions() const override;
    void PrepareContainerDocument(OfficeDocument& document, const QString& fileName) override;
    DocumentKind Kind() const override { return DocumentKind::Workbook; }

private:
    void FillXmlMaps(reflect::Object& data, Workbook& workbook, bool infoOnly);
};

} // namespace quenley
