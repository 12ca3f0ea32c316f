#pragma once

#include "platform/xml/xml.h"

namespace quenley {

/// The first element that an XPath expression selects from the document's root; null when there is none.
xml::Element XMLChildAs(const xml::Document& document, const QString& path);

/// An XML file transformed by a stylesheet file.
QString TransformWithXSLT(const QString& xmlFile, const QString& stylesheetFile);

} // namespace quenley
