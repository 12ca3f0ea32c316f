#pragma once

#include "methodology/reference_editors/shape/reference_list.h"

// The control activities of a methodology: what an audited entity may have in place against its risks, classified by
// the database's components, principles and focus points, assessed by five questions, linked to the risks that they
// address and to the working papers that test them. An engagement's copy belongs to the engagement's own windows,
// which this list only shows.

namespace quenley {

class TAuditStructControlActionsDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructControlActionsDM)

public:
    explicit TAuditStructControlActionsDM(TMethodStore& store);

    /// The five answers of the assessment, in the order of the document.
    static const QStringList& AssessmentFields();

    DataSet& Components = AddDataSet();
    DataSet& Principles = AddDataSet();
    DataSet& Focusses = AddDataSet();
    DataSet& Risks = AddDataSet();
    DataSet& WorkingPapers = AddDataSet();
    /// With the assessment's answers in each row.
    DataSet& ControlActions = AddDataSet();
    DataSet& RiskControlActions = AddDataSet();
    DataSet& Tests = AddDataSet();

private:
    void WriteControlAction(const Change& change);
    /// Clears a classification that no longer belongs to the level above it.
    void KeepBelow(const char* upperField, const char* field, DataSet& lower, const char* lowerKey,
                   const char* lowerUpper);
};

class TAuditStructControlActions : public TReferenceListOf<TAuditStructControlActionsDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructControlActions)

public:
    using TReferenceListOf::TReferenceListOf;

    struct TControlAction
    {
        QString Name;
        int ControlComponent = 0; ///< A TControlComponent.
        int ActionType = 0;       ///< A TControlType.
        bool AffectsStatements = false;
        bool AffectsLikelihood = false;
        bool AffectsImpact = false;
        QString Description = {};
        QString Code = {};
        std::optional<qint64> Component = {};
        std::optional<qint64> Principle = {};
        std::optional<qint64> Focus = {};
        std::array<bool, 5> Assessment = {}; ///< In the order of AssessmentFields.
    };

    QString GetName() const override { return tr("Control activities"); }
    /// Appends a control activity; a negative ID takes the next of the generator. Returns its ID.
    qint64 New(const TControlAction& action, qint64 id = -1);
    /// Links the current control activity to a risk, or to a working paper that tests it.
    void AddRisk(qint64 riskID);
    void AddTest(qint64 itemID);

    void SaveToXMLDocument(const xml::Document& document) override;
    /// Adds the document's control activities under new IDs, finding their classification by code, else by name,
    /// and adding what the database lacks. Links go to the risks and papers that the same package brought.
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
