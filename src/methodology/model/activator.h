#pragma once

#include "methodology/model/struct_item.h"

namespace quenley {

struct TImportContext;
struct TXMLBRMPActivator;

/// Carries the activation rule of a stored object between the database and a package. Rules live in the database
/// only, so it holds nothing and can be made where it is needed.
class TAuditStructActivator
{
public:
    explicit TAuditStructActivator(const IAuditStructItem& owner) : FOwner(owner) {}

    const IAuditStructItem& Owner() const { return FOwner; }

    void SaveToXMLNode(const TXMLBRMPActivator& node) const;
    /// The owner must have its ID. A row that the database refuses is left out and, unless it is there already, noted
    /// among the import's problems.
    void LoadFromXMLNode(const TXMLBRMPActivator& node, TImportContext& import) const;

private:
    const IAuditStructItem& FOwner;
};

} // namespace quenley
