#include "financials/materiality/materiality.h"

#include "core/database/raw_sections.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/indicators/indicators.h"
#include "financials/materiality/materiality_form.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quenley {

namespace {

const Sql kRawDecision{
    "select AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON, PREVIOUS_MATERIALITY, "
    "IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES, "
    "MATERIAL_MISSTATEMENTS from VIEW_AUDIT_MATERIALITY where AUDIT_ID = :AUDIT_ID"};
const Sql kRawPercents{"select FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT from VIEW_USER_AD_AUDIT_MATER_INDIC "
                       "where AUDIT_ID = :AUDIT_ID order by FORMULA_ID"};
const Sql kApplyDecision{"insert into VIEW_USER_AD_MATERIALITY_S (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, "
                         "MATERIALITY_BASED_ON, PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, "
                         "MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES, MATERIAL_MISSTATEMENTS) values (:AUDIT_ID, "
                         ":USED_MATERIALITY, :CHOOSING_REASON, :MATERIALITY_BASED_ON, :PREVIOUS_MATERIALITY, "
                         ":IMPLEMENTATION_PERCENT, :BASED_ON_PERCENT, :MATERIALITY_BASE, :SIGNIFFICANT_DISCLOSURES, "
                         ":MATERIAL_MISSTATEMENTS)"};
const Sql kApplyPercent{"insert into VIEW_USER_AD_MATER_INDIC_S (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT) "
                        "values (:FORMULA_ID, :AUDIT_ID, :MATERIALITY_PERCENT)"};

// On an offline copy, the decision and the percents: a row that the copy made carries its creation stamp, one that came
// with the engagement and was changed there only its change stamp.
const std::vector<Macros> kOfflineRowsVariants{{{"which", "CREATEDON is not null"}},
                                               {{"which", "CREATEDON is null and MODIFIEDON is not null"}}};
// clang-format off
const Sql kOfflineDecision{
    "/* owner */ select AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON, PREVIOUS_MATERIALITY, "
    "IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES, MATERIAL_MISSTATEMENTS, "
    RAW_CHANGED_COLUMNS("AD_AUDIT_MATERIALITY", "'AUDIT_ID', T.AUDIT_ID") " "
    "from AD_AUDIT_MATERIALITY T where AUDIT_ID = :AUDIT_ID and &which",
    kOfflineRowsVariants};
const Sql kOfflinePercents{
    "/* owner */ select FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT, "
    RAW_CHANGED_COLUMNS("AD_AUDIT_MATERIALITY_INDICATORS", "'FORMULA_ID', T.FORMULA_ID, 'AUDIT_ID', T.AUDIT_ID") " "
    "from AD_AUDIT_MATERIALITY_INDICATORS T where AUDIT_ID = :AUDIT_ID and &which order by FORMULA_ID",
    kOfflineRowsVariants};
const Sql kOfflineDecisionUpdate{
    "update VIEW_USER_AD_MATERIALITY_S set "
    RAW_SET_CHANGED("USED_MATERIALITY") ", "
    RAW_SET_CHANGED("CHOOSING_REASON") ", "
    RAW_SET_CHANGED("MATERIALITY_BASED_ON") ", "
    RAW_SET_CHANGED("PREVIOUS_MATERIALITY") ", "
    RAW_SET_CHANGED("IMPLEMENTATION_PERCENT") ", "
    RAW_SET_CHANGED("BASED_ON_PERCENT") ", "
    RAW_SET_CHANGED("MATERIALITY_BASE") ", "
    RAW_SET_CHANGED("SIGNIFFICANT_DISCLOSURES") ", "
    RAW_SET_CHANGED("MATERIAL_MISSTATEMENTS") " "
    "where AUDIT_ID = :AUDIT_ID"};
// clang-format on
const Sql kOfflinePercentUpdate{"update VIEW_USER_AD_MATER_INDIC_S set " RAW_SET_CHANGED(
    "MATERIALITY_PERCENT") " where FORMULA_ID = :FORMULA_ID and AUDIT_ID = :AUDIT_ID"};

const Sql kOfflineDecisionDelete{"delete from VIEW_USER_AD_MATERIALITY_S where AUDIT_ID = :AUDIT_ID"};
const Sql kOfflinePercentDelete{
    "delete from VIEW_USER_AD_MATER_INDIC_S where FORMULA_ID = :FORMULA_ID and AUDIT_ID = :AUDIT_ID"};

// The server's decision and percent of the benchmark :FORMULA_ID as the member sees them.
const Sql kDecisionPresent{"select count(*) from VIEW_USER_AD_MATERIALITY_S where AUDIT_ID = :AUDIT_ID"};
const Sql kPercentPresent{
    "select count(*) from VIEW_USER_AD_MATER_INDIC_S where FORMULA_ID = :FORMULA_ID and AUDIT_ID = :AUDIT_ID"};

struct TOfflineSection
{
    const Sql& Rows;
    const Sql& Insert;
    const Sql& Update;
    const Sql& Delete;
    const char* Suffix;
    const char* View;
    /// The rows' table, the columns beside the engagement that name a row, the columns of its primary key, by which
    /// the copy's log names a deleted one, and the count of the server's row.
    const char* Table;
    QStringList Key;
    QStringList LoggedKey;
    const Sql& Present;
};
const TOfflineSection kOfflineSections[] = {{kOfflineDecision,
                                             kApplyDecision,
                                             kOfflineDecisionUpdate,
                                             kOfflineDecisionDelete,
                                             "",
                                             "VIEW_USER_AD_MATERIALITY_S",
                                             "AD_AUDIT_MATERIALITY",
                                             {"AUDIT_ID"},
                                             {"AUDIT_ID"},
                                             kDecisionPresent},
                                            {kOfflinePercents,
                                             kApplyPercent,
                                             kOfflinePercentUpdate,
                                             kOfflinePercentDelete,
                                             "-indicators",
                                             "VIEW_USER_AD_MATER_INDIC_S",
                                             "AD_AUDIT_MATERIALITY_INDICATORS",
                                             {"FORMULA_ID"},
                                             {"AUDIT_ID", "FORMULA_ID"},
                                             kPercentPresent}};

TRowWithoutKey ReturnedRowOf(const TOfflineSection& section)
{
    return {.Object = section.Table,
            .Key = section.Key,
            .Present = section.Present,
            .Counted = QString::fromLatin1(section.View),
            .Change = section.Update};
}

/// On an offline copy, the decision and the percents that it made, changed and deleted, for its return.
void ExportOfflineMateriality(Transaction& read, qint64 auditID, const QString& base)
{
    for (const TOfflineSection& section : kOfflineSections) {
        WriteRawSection(read, section.Rows.variant(0), {{"AUDIT_ID", auditID}}, base + section.Suffix + "-i");
        WriteRawSection(read, section.Rows.variant(1), {{"AUDIT_ID", auditID}}, base + section.Suffix + "-u");
        WriteDeletedKeysSection(read, section.Table, section.LoggedKey, auditID, base + section.Suffix + "-d");
    }
}

/// On the server, inside the return's transaction and into the engagement being returned: a decision or a percent
/// that the copy made is stored whole at its first return, also over one that a colleague made meanwhile, for of what
/// both decided the last merge wins; a later return, which finds the one that the first brought, changes only what the
/// copy changed since. One that came with the engagement takes only the columns that the copy changed, so that a
/// colleague's decision of the others since stays. The views skip, and count, what the member may no longer change.
void ImportOfflineMateriality(Transaction& write, qint64 auditID, const QString& base, bool made)
{
    for (const TOfflineSection& section : kOfflineSections) {
        Query insert(write, section.Insert);
        const TRowWithoutKey kind = ReturnedRowOf(section);
        ForEachRawRow(base + section.Suffix + (made ? "-i" : "-u"), [&](const Record& read, const TRawRowBlobs& blobs) {
            const Record row = Record{read}.set("AUDIT_ID", auditID);
            if (!made)
                UpdateReturnedRow(write, section.Update, row, section.View,
                                  {section.Table, QStringList{"AUDIT_ID"} + section.Key}, blobs);
            else
                ApplyReturnedRow(write, kind, insert, row, blobs);
        });
    }
}

/// The same for what the copy deleted: a decision or a percent that came with the engagement, or that an earlier return
/// brought, is deleted on the server; one that the copy made and deleted again between two returns never reached it,
/// and the server's of the same engagement or benchmark is a colleague's. The views skip, and count, what the member
/// may no longer change, and one that the server no longer shows him is counted.
void ImportDeletedOfflineMateriality(Transaction& write, qint64 auditID, const QString& base)
{
    for (const TOfflineSection& section : kOfflineSections) {
        Query remove(write, section.Delete);
        const TRowWithoutKey kind = ReturnedRowOf(section);
        NamingDamageOf(base + section.Suffix + "-d", [&] {
            for (const Record& row : ReadDeletedRowsSection(write, base + section.Suffix + "-d", {}, kind, auditID))
                DeleteReturnedRow(remove, row, kind);
        });
    }
}

void WriteSection(Transaction& read, const Sql& sql, qint64 audit, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QCoreApplication::translate("TAuditDataGlobalParamMateriality", "%1 cannot be written: %2")
                        .arg(fileName, file.errorString()));
    Query rows = read.query(sql, {{"AUDIT_ID", audit}});
    writeTableFile(rows, file);
    commitFile(file);
}

} // namespace

Decimal TAuditDataGlobalParamMateriality::BasedOnPercent()
{
    const quenley::Value value = Read("BASED_ON_PERCENT");
    return value.isNull() ? Decimal() : value.toDecimal();
}

Decimal TAuditDataGlobalParamMateriality::MaterialMisstatements()
{
    const quenley::Value value = Read("MATERIAL_MISSTATEMENTS");
    return value.isNull() ? Decimal() : value.toDecimal();
}

quenley::Value TAuditDataGlobalParamMateriality::Read(const QString& field)
{
    const DataSet& decision = DM().mtMateriality;
    return decision.isEmpty() ? quenley::Value() : decision[field];
}

TAuditDataGlobalParametersMaterialityDM& TAuditDataGlobalParamMateriality::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditDataGlobalParametersMaterialityDM>(
            FEngagement, !ReadTrialBalanceSettings(FEngagement).CanChange());
    return *FDM;
}

bool TAuditDataGlobalParamMateriality::Edit()
{
    // What was read before may be stale; the window shows what is stored, and its readers afterwards too.
    Unload();
    bool saved = false;
    try {
        saved = TInstance<TAuditDataGlobalParametersMaterialityForm>(*this).ShowModal() == mrOk;
    } catch (...) {
        Unload();
        throw;
    }
    Unload();
    return saved;
}

void TAuditDataGlobalParamMateriality::ExportToRawFile(Transaction& read, const QString& base)
{
    WriteSection(read, kRawDecision, FEngagement.AuditID(), base);
    WriteSection(read, kRawPercents, FEngagement.AuditID(), base + "-indicators");
}

void TAuditDataGlobalParamMateriality::ImportFromRawFile(Transaction& write, const QString& base)
{
    // The percents name the benchmarks, which the engagement's methodology brings; the decision stands alone. Its
    // texts go from the file into the statement a piece at a time, and a damaged file is refused by its name.
    ApplyRawSection(write, kApplyDecision, base);
    ApplyRawSection(write, kApplyPercent, base + "-indicators");
    Unload();
}

void TAuditDataGlobalParamMateriality::Reload()
{
    const WaitCursor wait;
    Unload();
    DM();
}

std::unique_ptr<TReportTemplate> TAuditDataGlobalParamMateriality::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("GlobalParameters", "Materiality");
    TAuditDataGlobalParametersMaterialityDM& dm = DM();
    if (!dm.mtMaterialityIndicators.isOpen())
        dm.Load();
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(dm.mtMateriality, tr("Materiality"), "Materiality");
    report->DatasetList.AddDataSet(dm.mtMaterialityIndicators, tr("Indicators"), "Indicators");
    report->DatasetList.AddDataSet(dm.mtRisks, tr("Risks"), "Risks");
    return report;
}

void TAuditDataGlobalParamMateriality::Print()
{
    const std::unique_ptr<TReportTemplate> report = GetReportTemplate();
    report->ShowReports();
}

void TAuditDataGlobalParamMateriality::describe(reflect::Properties& p)
{
    p.add("Value", [this] { return Value(); });
    p.add("PrevValue", [this] { return PrevValue(); });
    p.add("Reason", [this] { return Reason(); });
    p.add("BasedOn", [this] { return BasedOn(); });
    p.add("SignifficantDisclosures", [this] { return SignifficantDisclosures(); });
    p.add("MaterialMisstatements", [this] { return MaterialMisstatements().toDouble(); });
    p.add("BasedOnPercent", [this] { return BasedOnPercent().toDouble(); });
    p.add("ImplementationPercent", [this] { return ImplementationPercent(); });
    p.add("ImplementationMateriality", [this] { return ImplementationMateriality(); });
}

TAuditDataGlobalParameters::TAuditDataGlobalParameters(IAuditDataMethod& engagement) : FEngagement(engagement) {}

TAuditDataGlobalParameters::~TAuditDataGlobalParameters()
{
    Unload();
}

TAuditDataGlobalParamMateriality& TAuditDataGlobalParameters::Materiality()
{
    if (!FMateriality)
        FMateriality = std::make_unique<TAuditDataGlobalParamMateriality>(FEngagement);
    return *FMateriality;
}

TAuditDataGlobalParamFinancialIndicators& TAuditDataGlobalParameters::FinancialIndicators()
{
    if (!FFinancialIndicators)
        FFinancialIndicators = std::make_unique<TAuditDataGlobalParamFinancialIndicators>(FEngagement);
    return *FFinancialIndicators;
}

void TAuditDataGlobalParameters::ShowFinancialIndicators()
{
    FinancialIndicators().Show();
}

void TAuditDataGlobalParameters::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    const QString folder = settings.DestFolder() + "items/audit";
    if (!QDir().mkpath(folder))
        throw Error(QCoreApplication::translate("TAuditDataGlobalParameters", "The folder %1 cannot be made.")
                        .arg(QDir::toNativeSeparators(folder)));
    if (Materiality().GetReportTemplate()->SaveDefaultReport(folder + "/Materiality.pdf"))
        settings.AddFile("Audit", "Audit", QCoreApplication::translate("TAuditDataGlobalParameters", "Materiality"),
                         "Audit", "audit/Materiality.pdf", "pdf", {});
    Materiality().Unload();
    // Computed afresh by an object of the run's own: an open window keeps the figures it computed, perhaps long before.
    TAuditDataGlobalParamFinancialIndicators indicators(FEngagement);
    if (indicators.GetReportTemplate()->SaveDefaultReport(folder + "/FinancialIndicators.pdf"))
        settings.AddFile("Audit", "Audit",
                         QCoreApplication::translate("TAuditDataGlobalParameters", "Financial indicators"), "Audit",
                         "audit/FinancialIndicators.pdf", "pdf", {});
}

void TAuditDataGlobalParameters::Unload()
{
    FFinancialIndicators.reset();
    FMateriality.reset();
}

void RegisterGlobalParameters()
{
    RegisterMaterialityArchiveReading();
    TAuditCopyOptions::RegisterOption("PARMAT", "TAuditDataGlobalParameters",
                                      QT_TRANSLATE_NOOP("TAuditDataGlobalParameters", "Parameters: Materiality"));
    RegisterEngagementPart<IAuditDataGlobalParameters, TAuditDataGlobalParameters>();
    // The decision on materiality stays on the copy.
    RegisterRawFileFamily(
        {.Name = "Materiality",
         .Step = TOfflineDataStep::odsEngagementData,
         .Order = rfoEngagementData + 2,
         // What an offline copy decided comes back after the statements, whose lines it is measured against.
         .ReturnOrder = rroStatements + 5,
         .Export =
             [](IAuditDataMethod& engagement, Transaction& read, const QString& base) {
                 engagement.Part<IAuditDataGlobalParameters>().Materiality().ExportToRawFile(read, base);
             },
         .Import =
             [](IAuditDataMethod& engagement, Transaction& write, const QString& base) {
                 engagement.Part<IAuditDataGlobalParameters>().Materiality().ImportFromRawFile(write, base);
             },
         .ExportOffline = TRawFileFamily::ByEngagementKey(ExportOfflineMateriality),
         .ImportNew = TRawFileFamily::ByEngagementKey([](Transaction& write, qint64 auditID, const QString& base) {
             ImportOfflineMateriality(write, auditID, base, true);
         }),
         .ImportUpdated = TRawFileFamily::ByEngagementKey([](Transaction& write, qint64 auditID, const QString& base) {
             ImportOfflineMateriality(write, auditID, base, false);
         }),
         .ImportDeleted = TRawFileFamily::ByEngagementKey(ImportDeletedOfflineMateriality)});
    const auto parameters = [](IScriptObject* invoker) -> TAuditDataGlobalParameters* {
        auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
        return engagement ? &static_cast<TAuditDataGlobalParameters&>(engagement->Part<IAuditDataGlobalParameters>())
                          : nullptr;
    };
    ScriptObjects().RegisterObject("Audit.GlobalParameters.Materiality",
                                   {.Proc = [parameters](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                        TAuditDataGlobalParameters* found = parameters(invoker);
                                        return found ? Borrowed(&found->Materiality()) : nullptr;
                                    },
                                    .TemplateType = "GlobalParameters.Materiality",
                                    .Caption = QCoreApplication::translate("TAuditDataGlobalParameters", "Materiality"),
                                    .Group = "Audit"});
    ScriptObjects().RegisterObject(
        "Audit.GlobalParameters.FinancialIndicators",
        {.Proc = [parameters](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             TAuditDataGlobalParameters* found = parameters(invoker);
             return found ? Borrowed(&found->FinancialIndicators()) : nullptr;
         },
         .TemplateType = "GlobalParameters.FinancialIndicators",
         .Caption = QCoreApplication::translate("TAuditDataGlobalParameters", "Financial indicators"),
         .Group = "Audit"});
}

} // namespace quenley
