#pragma once

#include "platform/report/engine/engine.h"

namespace quenley::test {

/// Invoices by city, with their lines as a detail, and the data sources over them.
struct SampleLedger
{
    /// Invoice n has the number "INV-n", the amount n × 100.25, the date n days into 2024, and two lines with the
    /// quantities 1 and n. The cities are Варна, Пловдив and София, for a third of the invoices each.
    explicit SampleLedger(int invoiceCount);

    report::Environment environment() { return {{&invoiceSource, &lineSource}}; }
    /// Runs a report whose content is that XML.
    report::Document prepare(const QString& content);

    DataSet invoices;
    DataSet lines;
    report::Source invoiceSource{"Invoices", invoices};
    report::Source lineSource{"Lines", lines};
};

/// A template with that content, in the house style.
report::Node houseTemplate(const QString& content);

/// The texts of each block that has any, joined by "|".
QStringList textsOf(const report::Page& page);

} // namespace quenley::test
