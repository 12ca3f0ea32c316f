#pragma once

#include "platform/report/model/node.h"
#include "platform/report/model/shorthands.h"

#include <QByteArray>

namespace quenley::report {

/// Any XML as nodes, unchecked. `name` is what an error message calls it.
Node parseNodes(const QByteArray& xml, const QString& name = {});

/// Spells the shorthands out, names what has no name, and checks the result against the schema: throws ReportError.
Node completeTemplate(Node report, const FieldCatalog& catalog = {});

/// Reads and completes a template file. No bytes are a template with one empty page.
Node readTemplate(const QByteArray& xml, const FieldCatalog& catalog = {});
QByteArray writeTemplate(const Node& report);

} // namespace quenley::report
