#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

namespace quenley {

/// The benchmarks from which an engagement computes its materiality, each with the range of percentages of it within
/// which the materiality is chosen.
class TAuditStructMaterialityIndicatorsDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMaterialityIndicatorsDM)

public:
    explicit TAuditStructMaterialityIndicatorsDM(TMethodStore& store);

    DataSet& Indicators = AddDataSet();
};

class TAuditStructMaterialityIndicators : public TReferenceListOf<TAuditStructMaterialityIndicatorsDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMaterialityIndicators)

public:
    using TReferenceListOf::TReferenceListOf;

    QString GetName() const override { return tr("Materiality indicators"); }
    bool CodeExists(const QString& code);
    /// A negative ID takes the next of the generator. Returns the row's ID.
    qint64 New(const QString& code, const QString& name, const QString& description, const QString& scriptType,
               const QString& source, bool expression, const Decimal& minPercent, const Decimal& maxPercent, qint64 id);

    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
