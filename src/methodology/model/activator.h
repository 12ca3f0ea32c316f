#pragma once

#include "methodology/model/struct_item.h"

namespace quenley {

struct TImportContext;
struct TXMLBRMPActivator;

/// An object's rule as it is stored. Without a row the object is active and visible everywhere.
struct TStoredRule
{
    enum TKind { AuditType, Sector, PositionLine, IncomeLine };

    /// Flag1 and Flag2 are "visible" and "active" for types and sectors, "material" and "significant risk" for lines.
    struct TRow
    {
        TKind Kind;
        qint64 ID;
        qint64 AssertionID; ///< -1 for the line itself.
        bool Flag1;
        bool Flag2;
    };

    std::optional<Record> Rule;
    std::vector<TRow> Rows;
};

/// Carries the activation rule of a stored object between the database and a package. Rules live in the database
/// only, so it holds nothing and can be made where it is needed.
class TAuditStructActivator
{
public:
    explicit TAuditStructActivator(const IAuditStructItem& owner) : FOwner(owner) {}

    const IAuditStructItem& Owner() const { return FOwner; }

    TStoredRule Read() const;
    void SaveToXMLNode(const TXMLBRMPActivator& node) const;
    /// The owner must have its ID. A row that the database refuses is left out and, unless it is there already, noted
    /// among the import's problems.
    void LoadFromXMLNode(const TXMLBRMPActivator& node, TImportContext& import) const;

private:
    const IAuditStructItem& FOwner;
};

} // namespace quenley
