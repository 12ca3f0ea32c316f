#pragma once

#include "platform/report/engine/engine.h"
#include "services/reports/report_data_source.h"
#include "services/reports/template_kinds.h"

#include <QCoreApplication>

namespace quenley {

/// The kinds that run on platform/report.
class TBaseFrReportTemplate : public TBaseReportTemplateItem
{
    Q_DECLARE_TR_FUNCTIONS(TBaseFrReportTemplate)

public:
    std::optional<QByteArray> EditReport() override;
    void ShowReport() override;
    void PrintReport() override;
    void SaveReport(QIODevice& AStream, const QString& AType) override;
    void CheckTemplate(const QByteArray& AData) const override;

    QString TemplateFilter() const override { return tr("Report template(*.fr3)|*.fr3|All files(*.*)|*.*"); }
    QString TemplateDefaultExt() const override { return ".fr3"; }
    QString SaveFilter() const override { return tr("PDF file(*.pdf)|*.pdf|All files(*.*)|*.*"); }
    QString SaveDefaultExt() const override { return ".pdf"; }

protected:
    TBaseFrReportTemplate(TReportTemplateItem& AItem, TFrReportDBDataset::TNaming Naming);

private:
    report::Environment Environment() const;
    /// Read once for the life of this object, which serves one run: saving a report for each of many records reads
    /// the template only for the first.
    report::Node LoadTemplate() const;
    report::Document Prepare() const;

    TReportSources FSources;
    TFrReportDBDataset::TNaming FNaming;
    mutable std::optional<report::Node> FTemplate;
    /// Compiled on the first run and kept for the next ones, which a report for each of many records makes.
    mutable std::unique_ptr<report::PreparedReport> FPrepared;
    mutable std::function<void(int)> FPageShown;
};

/// Its templates name data sets by their identifiers and fields by their names. The built-in ones are of this kind.
class TFrReportTemplate : public TBaseFrReportTemplate
{
public:
    static constexpr auto TemplateType = "FastReport";
    static QString Caption() { return tr("Report"); }

    explicit TFrReportTemplate(TReportTemplateItem& AItem)
        : TBaseFrReportTemplate(AItem, TFrReportDBDataset::nmIdentifiers)
    {
    }
};

/// Its templates name data sets and fields as the user sees them.
class TFrReportTemplateLD : public TBaseFrReportTemplate
{
public:
    static constexpr auto TemplateType = "FastReport LD";
    static QString Caption() { return tr("Report by captions"); }

    explicit TFrReportTemplateLD(TReportTemplateItem& AItem)
        : TBaseFrReportTemplate(AItem, TFrReportDBDataset::nmCaptions)
    {
    }
};

} // namespace quenley
