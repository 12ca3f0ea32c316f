#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

namespace quenley {

/// Ratios of the audited entity's figures, each with the value beyond which the engagement raises an alert.
class TAuditStructFinancialIndicatorsDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructFinancialIndicatorsDM)

public:
    explicit TAuditStructFinancialIndicatorsDM(TMethodStore& store);

    DataSet& Indicators = AddDataSet();

private:
    /// A deletion that the database refuses with a message of its own is reported, and the save goes on.
    void Write(const Change& change);
};

class TAuditStructFinancialIndicators : public TReferenceListOf<TAuditStructFinancialIndicatorsDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructFinancialIndicators)

public:
    using TReferenceListOf::TReferenceListOf;

    QString GetName() const override { return tr("Financial indicators"); }
    bool CodeExists(const QString& code);
    /// A negative ID takes the next of the generator. Returns the row's ID.
    qint64 New(const Record& values, qint64 id);

    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;
    /// The editor's files: the same document, of the indicators as stored. A file's indicators are added with new IDs.
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
