#pragma once

#include "platform/report/engine/source.h"
#include "platform/report/model/template_xml.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_data_source.h"
#include "services/reports/report_template.h"
#include "services/reports/report_template_item.h"
#include "support/ui/ui_driver.h"

#include <QBuffer>
#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>

namespace quenley::test {

/// Prints every template shipped for the report type, in each language it is shipped in, with the data sets that the
/// type's owner gave it, as the user's Print would. A field, data set or object that the owner does not give, or a
/// script that does not compile, is a warning for the user: while a template prints, `printing` names its type, key,
/// name and language, so that the tour's answer to a message names what warned. Each type is printed once in a run
/// (`printed`).
inline void printEveryBuiltInTemplate(TReportTemplate& type, QStringList& printed, QString& printing)
{
    if (printed.contains(type.TemplateType()))
        return;
    printed << type.TemplateType();
    const QList<TReportTemplateItem*> listed = type.LoadItems();
    const auto builtIn = std::ranges::find_if(listed, &TReportTemplateItem::IsSystem);
    if (builtIn == listed.end())
        return;
    const QString kind = (*builtIn)->TemplateType();
    for (const QString language : {"EN", "BG", "ES"}) {
        const TBuiltInTemplates shipped(type.TemplateType(), language);
        for (const TBuiltInTemplates::TEntry& entry : shipped.Index()) {
            const QScopedValueRollback naming(
                printing,
                QString("%1, template %2 \"%3\", %4").arg(type.TemplateType(), entry.Key, entry.Name, language));
            TReportTemplateItem item(type, TReportTemplateItem::NotStored, entry.Name, kind, true);
            {
                const TReportSources sources(type.DatasetList, TFrReportDBDataset::nmIdentifiers);
                const report::SourceUse use(sources.All());
                item.SetTemplateData(report::writeTemplate(shipped.Load(entry.Key, report::catalogOf(sources.All()))));
            }
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            item.SaveToStream(pdf, "pdf");
            UiDriver::settle();
            EXPECT_GT(pdf.size(), 0) << qPrintable(printing) << " printed nothing";
        }
    }
}

/// The same for the list of templates that a window is, and nothing for any other window.
inline void printEveryBuiltInTemplate(QWidget& window, QStringList& printed, QString& printing)
{
    if (auto* chooser = dynamic_cast<TVelReportTemplatesChooseReportForm*>(&window))
        printEveryBuiltInTemplate(chooser->Template(), printed, printing);
}

} // namespace quenley::test
