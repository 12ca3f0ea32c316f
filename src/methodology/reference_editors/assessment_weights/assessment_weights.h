#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

namespace quenley {

/// The one record of the points that a yes and a no earn for each question of a control activity's assessment.
class TAuditStructControlActionsAssessmentWeightsDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructControlActionsAssessmentWeightsDM)

public:
    explicit TAuditStructControlActionsAssessmentWeightsDM(TMethodStore& store);

    /// Yes, then no, for each question in the order of the assessment.
    static const QStringList& WeightFields();

    DataSet& Assessment = AddDataSet();
};

class TAuditStructControlActionsAssessmentWeights
    : public TReferenceListOf<TAuditStructControlActionsAssessmentWeightsDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructControlActionsAssessmentWeights)

public:
    using TReferenceListOf::TReferenceListOf;

    QString GetName() const override { return tr("Control activities - Assessment weights"); }
    /// In the order of WeightFields.
    void SetWeights(const std::vector<int>& weights);

    void SaveToXMLDocument(const xml::Document& document) override;
    /// Replaces the weights; nothing is set unless all ten can be read.
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
