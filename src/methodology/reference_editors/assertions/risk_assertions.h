#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

namespace quenley {

class TAuditStructRiskAssertionsDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructRiskAssertionsDM)

public:
    explicit TAuditStructRiskAssertionsDM(TMethodStore& store);

    DataSet& Assertions = AddDataSet();
};

/// The management assertions, to which the risk assessment refers.
class TRiskAssertions : public TReferenceListOf<TAuditStructRiskAssertionsDM>
{
    Q_DECLARE_TR_FUNCTIONS(TRiskAssertions)

public:
    using TReferenceListOf::TReferenceListOf;

    QString GetName() const override { return tr("Management assertions"); }
    /// A negative ID takes the next of the generator. Returns the row's ID.
    qint64 New(const QString& code, const QString& name, qint64 id);

    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
