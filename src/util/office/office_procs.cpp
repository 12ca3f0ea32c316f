/*
 * Thin helpers over the office document class, which does the work on custom XML parts.
 */
#include "util/office/office_procs.h"

namespace quenley {

int OfficeAppVersion()
{
    try {
        // Takes the text before the first dot, so "16.0" gives 16; text that is not a number gives
        // 0.
        return OfficeDocument::officeVersion().section('.', 0, 0).toInt();
    } catch (const Error&) {
        return 0;
    }
}

std::optional<QString> FindCustomXMLPart(OfficeDocument& document, const QString& namespaceUri)
{
    return document.customXmlPart(namespaceUri);
}

void ReplaceCustomXMLPart(OfficeDocument& document, const QString& xml, const QString& namespaceUri)
{
    document.replaceCustomXmlPart(xml, namespaceUri);
}

} // namespace quenley
