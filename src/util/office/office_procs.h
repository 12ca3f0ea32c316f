#pragma once

#include "platform/office/office_document.h"

namespace quenley {

/// The major version of the office that opens documents; 0 when it cannot be found out. Every version supports custom
/// XML parts, because the program keeps those itself.
int OfficeAppVersion();

/// The first custom XML part of an open document or workbook in that namespace.
std::optional<QString> FindCustomXMLPart(OfficeDocument& document, const QString& namespaceUri);
/// Replaces that part as a whole. When there is none, or the namespace is empty, the XML is added.
void ReplaceCustomXMLPart(OfficeDocument& document, const QString& xml, const QString& namespaceUri);

} // namespace quenley
