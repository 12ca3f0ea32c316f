#pragma once

#include "core/modules/engagement_parts.h"
#include "core/scripts/script_objects.h"
#include "financials/materiality/materiality_dm.h"
#include "services/reports/report_template.h"

#include <QPointer>

#include <memory>

namespace quenley {

class TAuditDataGlobalParamFinancialIndicators;

/// The engagement's materiality decision. What it reads is kept until Unload, and Edit always ends with one, so that
/// the next reader sees what is stored.
class TAuditDataGlobalParamMateriality : public IAuditDataGlobalParamMateriality,
                                         public IVelReportTemplateOwner,
                                         public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGlobalParamMateriality)

public:
    explicit TAuditDataGlobalParamMateriality(IAuditDataMethod& engagement) : FEngagement(engagement) {}

    qint64 Value() override { return Read("USED_MATERIALITY").toInt64(); }
    qint64 PrevValue() override { return Read("PREVIOUS_MATERIALITY").toInt64(); }
    QString Reason() override { return Read("CHOOSING_REASON").toString(); }
    QString BasedOn() override { return Read("MATERIALITY_BASE").toString(); }
    int ImplementationPercent() override { return Read("IMPLEMENTATION_PERCENT").toInt(); }
    qint64 ImplementationMateriality() override { return Read("IMPLEMENTATION_MATERIALITY").toInt64(); }
    Decimal BasedOnPercent() override;
    Decimal MaterialMisstatements() override;
    QString SignifficantDisclosures() override { return Read("SIGNIFFICANT_DISCLOSURES").toString(); }

    bool Edit() override;
    void Print() override;
    void Unload() override { FDM.reset(); }
    void Reload();
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;

    IAuditDataMethod& Method() { return FEngagement; }
    /// Made on first use, with the decision read.
    TAuditDataGlobalParametersMaterialityDM& DM();
    /// The report set "GlobalParameters.Materiality" with its data sets loaded.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

    void describe(reflect::Properties& p) override;

private:
    quenley::Value Read(const QString& field);

    IAuditDataMethod& FEngagement;
    std::unique_ptr<TAuditDataGlobalParametersMaterialityDM> FDM;
};

/// The engagement's parameters: its materiality and its financial indicators, each made on its first request.
class TAuditDataGlobalParameters : public IAuditDataGlobalParameters
{
public:
    explicit TAuditDataGlobalParameters(IAuditDataMethod& engagement);
    ~TAuditDataGlobalParameters() override;

    void EditMateriality() override { Materiality().Edit(); }
    void ShowFinancialIndicators() override;
    TAuditDataGlobalParamMateriality& Materiality() override;
    TAuditDataGlobalParamFinancialIndicators& FinancialIndicators();
    void Unload() override;
    /// The default reports of materiality and of the financial indicators, as PDFs under "items/audit".
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;

private:
    IAuditDataMethod& FEngagement;
    std::unique_ptr<TAuditDataGlobalParamMateriality> FMateriality;
    std::unique_ptr<TAuditDataGlobalParamFinancialIndicators> FFinancialIndicators;
};

/// Registers the parameters with every engagement, the copy option of materiality and the script objects.
void RegisterGlobalParameters();

} // namespace quenley
