#pragma once

#include "methodology/xml/binding.h"

namespace quenley {

/// A viewer with which an engagement file can be written. Those shipped are listed in archive/templates.xml.
struct TXMLArchiveTemplate : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLText Name{this, "name"};
    TXMLText Caption{this, "caption"};
};

using TXMLArchiveTemplates = TXMLCollection<TXMLArchiveTemplate>;

inline TXMLArchiveTemplates GetTemplates(const xml::Document& document)
{
    return {document.ensureRoot("templates"), "template"};
}

} // namespace quenley
