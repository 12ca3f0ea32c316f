#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

// The risk register of a methodology: the risks that its engagements start from, each rated before and with the
// controls as they are, classified by the database's risk categories and types, and linked to the control activities
// that address it. An engagement's copy becomes its own register, which this list only shows.

namespace quenley {

class TAuditStructRisksDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructRisksDM)

public:
    explicit TAuditStructRisksDM(TMethodStore& store);

    DataSet& Categories = AddDataSet();
    DataSet& Types = AddDataSet();
    DataSet& ControlActions = AddDataSet();
    DataSet& Risks = AddDataSet();
    DataSet& RiskControlActions = AddDataSet();
};

class TAuditStructRisks : public TReferenceListOf<TAuditStructRisksDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructRisks)

public:
    using TReferenceListOf::TReferenceListOf;

    struct TRisk
    {
        QString Name;
        int Likelihood = 0; ///< 0 to 5, as the impact and both ratings with the controls as they are.
        int Impact = 0;
        bool IsFraudRisk = false;
        bool AffectsStatements = false;
        bool AffectsMateriality = false;
        QString Description = {};
        bool IsSignificant = false;
        QString Code = {};
        std::optional<qint64> Type = {};
        int LikelihoodCAI = 0;
        int ImpactCAI = 0;
        std::optional<qint64> Category = {};
    };

    QString GetName() const override { return tr("Risks"); }
    /// Appends a risk; a negative ID takes the next of the generator. Returns its ID.
    qint64 New(const TRisk& risk, qint64 id = -1);

    void SaveToXMLDocument(const xml::Document& document) override;
    /// Adds the document's risks under new IDs, finding their categories and types by code, else by name, and adding
    /// those that the database lacks. An engagement's register is not taken from a document.
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
