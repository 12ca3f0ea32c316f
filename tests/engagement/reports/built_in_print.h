#pragma once

#include "platform/report/model/template_xml.h"
#include "services/reports/banded_template.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template.h"
#include "services/reports/report_template_item.h"
#include "support/office/office_samples.h"

#include <QBuffer>

#include <algorithm>

namespace quenley::test {

/// The text of the PDF that the built-in template `key` of the report gives in a language ("EN", "BG" or "ES"), on
/// one line; "<no template KEY>" when the report type ships none of that key in the language.
inline QString printedBuiltIn(TReportTemplate& report, const QString& key, const QString& language)
{
    const TBuiltInTemplates builtIn(report.TemplateType(), language);
    const auto entries = builtIn.Index();
    if (std::ranges::none_of(entries, [&](const TBuiltInTemplates::TEntry& entry) { return entry.Key == key; }))
        return "<no template " + key + ">";
    TReportTemplateItem item(report, TReportTemplateItem::NotStored, key, TFrReportTemplate::TemplateType, true);
    item.SetTemplateData(report::writeTemplate(builtIn.Load(key)));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    item.SaveToStream(pdf, "pdf");
    return pdfText(pdf.data()).simplified();
}

} // namespace quenley::test
