/*
 * Writes the trial balance as XML and registers the script objects that deliver it. A script's
 * request passes through Version, which reads the engagement's settings and creates a
 * TTrialBalanceXML for one kind or for all. BuildDocument then either queries the one-column rows
 * directly or has KindRows open the six-column tables and choose a writer for each. Report
 * templates take a separate path, through data modules that the object creates on first use and
 * keeps.
 */
#include "financials/trial_balance/trial_balance_xml.h"

#include "core/database/vel_dm.h"
#include "financials/trial_balance/one_col_dm.h"
#include "financials/trial_balance/six_cols_dm.h"
#include "financials/trial_balance/trial_balance_reports.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// BuildDocument looks these columns up by name, so a column renamed or dropped here must change in
// its list too. Accounts that share a code come in the order of their names.
const Sql kOneColumn{"select ACCOUNT_CODE, ACCOUNT_NAME, ACCOUNTFSITEM_CODE, ACCOUNTFSITEM_NAME, ACCOUNTITEM_CODE, "
                     "ACCOUNTITEM_NAME, ACCOUNTISITEM_CODE, ACCOUNTISITEM_NAME, PREVIOUS_VALUE, INITIAL_VALUE, "
                     "ADJUSTED_VALUE, ADJUSTMENTS_DR, ADJUSTMENTS_CR, ADJUSTMENTS_COUNT, FINAL_VALUE "
                     "from GET_AD_TB_ONECOL(:AUDIT_ID, null) where HAS_VALUE = 1 order by ACCOUNT_CODE, ACCOUNT_NAME"};

// A null becomes empty text, so the attribute or element is still written, only without a value.
QString Plain(const Value& value)
{
    return value.isNull() ? QString() : value.toString();
}

void VersionRows(const xml::Element& parent, const DataSet& table)
{
    // These names run parallel to kAmountColumns. The prefixes mislead: the column OB_DT holds the
    // turnover and goes to "TODr", while the opening balance "OBDr" comes from NS_DT.
    const char* const names[] = {"OBDr", "OBCr", "TODr", "TOCr", "CBDr", "CBCr"};
    for (const Row& row : table.rows()) {
        xml::Element element = parent.appendChild("Row");
        element.setAttribute("Code", row["ACCOUNT_SHIF"].toString());
        element.setAttribute("Name", row["ACCOUNT_NAME"].toString());
        for (int i = 0; i < 6; ++i)
            element.setAttribute(names[i], Plain(row[kAmountColumns[i]]));
    }
}

// Sets the previous period's closing balance (PY_KS) beside the opening balance (NS) of the
// adjusted and the final version. The differences are taken from the table, not calculated here.
void CheckPreviousRows(const xml::Element& parent, const DataSet& table)
{
    for (const Row& row : table.rows()) {
        xml::Element element = parent.appendChild("Row");
        element.setAttribute("Code", row["ACCOUNT_SHIF"].toString());
        element.setAttribute("Name", row["ACCOUNT_NAME"].toString());
        // Each pass writes one side: "Dr" with "DT" fills DrPrevious from PY_KS_DT and DrFinalDiff
        // from FI_DIFF_DT; "Cr" with "KT" does the same for credit.
        for (const auto& [prefix, side] : {std::pair{"Dr", "DT"}, std::pair{"Cr", "KT"}}) {
            // Made a QString so that the literals below can be joined to it with +, which two
            // plain character pointers do not allow.
            const QString s(side);
            element.setAttribute(prefix + QString("Previous"), Plain(row["PY_KS_" + s]));
            element.setAttribute(prefix + QString("Adjusted"), Plain(row["FX_NS_" + s]));
            element.setAttribute(prefix + QString("AdjustedDiff"), Plain(row["FX_DIFF_" + s]));
            element.setAttribute(prefix + QString("Final"), Plain(row["FI_NS_" + s]));
            element.setAttribute(prefix + QString("FinalDiff"), Plain(row["FI_DIFF_" + s]));
        }
    }
}

void CheckFinalRows(const xml::Element& parent, const DataSet& table)
{
    // Every name is used three times, which makes 18 amounts a row: for i = 2, TODrAdjusted comes
    // from FX_OB_DT, TODrFinal from FI_OB_DT and TODrDiff from DIFF_OB_DT.
    const char* const names[] = {"OBDr", "OBCr", "TODr", "TOCr", "CBDr", "CBCr"};
    for (const Row& row : table.rows()) {
        xml::Element element = parent.appendChild("Row");
        element.setAttribute("Code", row["ACCOUNT_SHIF"].toString());
        element.setAttribute("Name", row["ACCOUNT_NAME"].toString());
        for (int i = 0; i < 6; ++i) {
            element.setAttribute(names[i] + QString("Adjusted"), Plain(row["FX_" + kAmountColumns[i]]));
            element.setAttribute(names[i] + QString("Final"), Plain(row["FI_" + kAmountColumns[i]]));
            element.setAttribute(names[i] + QString("Diff"), Plain(row["DIFF_" + kAmountColumns[i]]));
        }
    }
}

void KindRows(const xml::Element& parent, TTrialBalanceSixColsDM& dm, int kind)
{
    // The position in this array is the kind number, so the order must not change. The index must
    // lie from 0 to 6; AllKinds, which is -1, has to be handled by the caller, as BuildDocument
    // does.
    DataSet* const tables[] = {&dm.mtTBStart,   &dm.mtTBFixed,      &dm.mtTBControl, &dm.mtTBPrevious,
                               &dm.mtTBCheckPY, &dm.mtTBCheckFinal, &dm.mtTBFinal};
    DataSet& table = *tables[kind];
    dm.Open(table);
    // Only the two checks have columns of their own; the other five tables share the six amounts
    // without a prefix.
    if (kind == 4)
        CheckPreviousRows(parent, table);
    else if (kind == 5)
        CheckFinalRows(parent, table);
    else
        VersionRows(parent, table);
}

// Gives null when the invoker is not an engagement. The settings are read afresh for each request.
TScriptObjectPtr Version(IScriptObject* invoker, int kind)
{
    auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
    if (!engagement)
        return nullptr;
    const TTrialBalanceSettings settings = ReadTrialBalanceSettings(*engagement);
    // One column has no separate versions: a request for kind 2 gives null there, while AllKinds
    // gives the rows.
    if (settings.OneColumn && kind != TTrialBalanceXML::AllKinds)
        return nullptr;
    return std::make_shared<TTrialBalanceXML>(*engagement, settings, kind);
}

} // namespace

// The engagement is held by reference and must outlive this object; the settings are a copy and
// stay as they were read.
TTrialBalanceXML::TTrialBalanceXML(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings, int kind)
    : FEngagement(engagement), FSettings(settings), FKind(kind)
{
}

// Defined here because the header only declares the two data modules, and unique_ptr needs their
// full types to delete them.
TTrialBalanceXML::~TTrialBalanceXML() = default;

QString TTrialBalanceXML::StyleSheet() const
{
    return FSettings.OneColumn ? "rd_trialbalance_onecol.xsl" : "rd_trialbalance.xsl";
}

// The data module is created at the first call and used again by later ones. FKind plays no part,
// so an object of a single version returns the same template set.
std::unique_ptr<TReportTemplate> TTrialBalanceXML::GetReportTemplate()
{
    if (FSettings.OneColumn) {
        if (!FOneCol)
            FOneCol = std::make_unique<TTrialBalanceOneColDM>(FSettings);
        return TrialBalanceReport(FEngagement, *FOneCol);
    }
    if (!FSixCols)
        FSixCols = std::make_unique<TTrialBalanceSixColsDM>(FSettings);
    return TrialBalanceReport(FEngagement, *FSixCols);
}

QString TTrialBalanceXML::GetXMLData()
{
    return BuildDocument(false).toText();
}

xml::Document TTrialBalanceXML::BuildDocument(bool withStyleSheet)
{
    xml::Document document;
    // The instruction goes in before the root element, since a style sheet instruction belongs to
    // the part of an XML document that precedes the root.
    if (withStyleSheet)
        document.addProcessingInstruction("xml-stylesheet", QString("type=\"text/xsl\" href=\"%1\"").arg(StyleSheet()));
    const xml::Element root = document.ensureRoot("TrialBalance");
    if (FSettings.OneColumn) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        // The engagement file's page reads the rows under "Report"; a report script reads them under the root.
        const xml::Element report = withStyleSheet ? root.appendChild("Report") : root;
        for (const Query& row : read.query(kOneColumn, {{"AUDIT_ID", FSettings.AuditID}})) {
            xml::Element element = report.appendChild("Row");
            // Here the values become child elements of "Row", whereas the six-column writers store
            // theirs as attributes; a style sheet or script for one form cannot read the other.
            for (const auto& [name, field] : {std::pair{"Code", "ACCOUNT_CODE"},
                                              {"Name", "ACCOUNT_NAME"},
                                              {"FSItemCode", "ACCOUNTFSITEM_CODE"},
                                              {"FSItemName", "ACCOUNTFSITEM_NAME"},
                                              {"SFPItemCode", "ACCOUNTITEM_CODE"},
                                              {"SFPItemName", "ACCOUNTITEM_NAME"},
                                              {"ISItemCode", "ACCOUNTISITEM_CODE"},
                                              {"ISItemName", "ACCOUNTISITEM_NAME"},
                                              {"Previous", "PREVIOUS_VALUE"},
                                              {"Initial", "INITIAL_VALUE"},
                                              {"Adjusted", "ADJUSTED_VALUE"},
                                              {"AdjustmentsDr", "ADJUSTMENTS_DR"},
                                              {"AdjustmentsCr", "ADJUSTMENTS_CR"},
                                              {"AdjustmentsCount", "ADJUSTMENTS_COUNT"},
                                              {"Final", "FINAL_VALUE"}})
                element.appendChild(name, Plain(row[field]));
        }
        read.commit();
        return document;
    }
    // Each document gets a module of its own, apart from FSixCols, which serves the report
    // template.
    TTrialBalanceSixColsDM dm(FSettings);
    if (FKind != AllKinds) {
        KindRows(root, dm, FKind);
        return document;
    }
    // The sections appear in this order, not in that of the kind numbers. Kind 2, the control
    // version, is left out and can be had only as a single kind.
    for (const auto& [section, kind] : {std::pair{"Initial", 0},
                                        {"Adjusted", 1},
                                        {"Final", 6},
                                        {"Previous", 3},
                                        {"CheckAdjusted", 5},
                                        {"CheckPrevious", 4}})
        KindRows(root.appendChild(section), dm, kind);
    return document;
}

void RegisterTrialBalanceScriptObjects()
{
    // Null gives the bare title, "Control" gives "Trial balance - Control". The texts are
    // translated when the objects are registered, so the translations must be installed by then.
    const auto caption = [](const char* version) {
        const QString title = QCoreApplication::translate("TAuditReportDataTrialBalance", "Trial balance");
        return version ? title + " - " + QCoreApplication::translate("TAuditReportDataTrialBalance", version) : title;
    };
    ScriptObjects().RegisterObject(
        "Audit.Statements.TrialBalance",
        {.Proc = [](IScriptObject* invoker, const QVariant&) { return Version(invoker, TTrialBalanceXML::AllKinds); },
         .TemplateType = "ReportData.TrialBalance",
         .Caption = caption(nullptr),
         .Group = "Statements"});
    // The first text is part of the object's name and stays untranslated, as scripts ask by it;
    // the third is only marked for translation, which caption() performs. The checks, kinds 4 and
    // 5, get no object of their own and are reached through the object of all kinds.
    for (const auto& [name, kind, version] :
         {std::tuple{"Initial", 0, QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Initial")},
          {"Adjusted", 1, QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Adjusted")},
          {"Final", 6, QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Final")},
          {"Control", 2, QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Control")},
          {"Previous", 3, QT_TRANSLATE_NOOP("TAuditReportDataTrialBalance", "Previous")}})
        ScriptObjects().RegisterObject(
            QString("Audit.Statements.TrialBalance.") + name,
            {.Proc = [kind](IScriptObject* invoker, const QVariant&) { return Version(invoker, kind); },
             .Caption = caption(version),
             .Group = "Statements"});
}

} // namespace quenley
