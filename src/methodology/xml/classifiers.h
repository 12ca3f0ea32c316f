/*
 * Binds three lists, assertions, sectors and audit types, to typed records. Each Get function
 * takes the root element by name and returns a collection over its children of one element name.
 * Sectors and audit types share a record type, so only those names tell them apart.
 */
#pragma once

#include "methodology/xml/binding.h"

namespace quenley {

struct TXMLBRMPAssertionType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
};

using TXMLBRMPAssertionsType = TXMLCollection<TXMLBRMPAssertionType>;

inline TXMLBRMPAssertionsType GetAssertions(const xml::Document& document)
{
    return {document.ensureRoot("Assertions"), "Assertion"};
}

/// A sector or an engagement type, to which activation rules refer by its identifier.
struct TXMLBRMPClassifierType : TXMLNode
{
    using TXMLNode::TXMLNode;

    TXMLInt64 ID{this, "ID"};
    TXMLText Code{this, "Code"};
    TXMLText Name{this, "Name"};
    TXMLTextChild Description{this, "Description"};
};

using TXMLBRMPSectorsType = TXMLCollection<TXMLBRMPClassifierType>;

inline TXMLBRMPSectorsType GetSectors(const xml::Document& document)
{
    return {document.ensureRoot("Sectors"), "Sector"};
}

using TXMLBRMPAuditTypes = TXMLCollection<TXMLBRMPClassifierType>;

// Returns the very type that GetSectors returns, so the compiler does not notice when one list is
// passed for the other.
inline TXMLBRMPAuditTypes GetAuditTypes(const xml::Document& document)
{
    return {document.ensureRoot("Audits"), "Audit"};
}

} // namespace quenley
