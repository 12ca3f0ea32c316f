/*
 * Wraps an XPath lookup and an XSLT run in one call each.
 */
#include "util/xml/xml_procs.h"

namespace quenley {

xml::Element XMLChildAs(const xml::Document& document, const QString& path)
{
    return document.root().selectFirst(path);
}

QString TransformWithXSLT(const QString& xmlFile, const QString& stylesheetFile)
{
    // Dropped whitespace would empty an xsl:text that holds only spaces.
    return xml::Document::fromFile(xmlFile).transformToText(
        xml::Document::fromFile(stylesheetFile, {.keepWhitespace = true}));
}

} // namespace quenley
