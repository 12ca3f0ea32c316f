#pragma once

#include "core/types/audit_types.h"
#include "methodology/model/method_store.h"

namespace quenley {

class TAuditMethod;

/// A section, an item or a line of an item, as its activation rule and its references see it.
class IAuditStructItem
{
public:
    virtual ~IAuditStructItem() = default;

    virtual qint64 ID() const = 0;
    virtual TBaseObjectType BaseObjectType() const = 0;
    /// Null for an item that was opened on its own, and for its lines.
    virtual TAuditMethod* Method() const = 0;
    virtual TMethodStore& Store() const = 0;
    virtual void DoChange() = 0;

    /// Negative in a methodology.
    qint64 AuditID() const { return Store().AuditID(); }
    qint64 StructureID() const { return Store().StructureID(); }
};

/// The code, a blank and the name; the name alone when there is no code.
inline QString JoinShifName(const QString& shif, const QString& name)
{
    return shif.isEmpty() ? name : shif + ' ' + name;
}

} // namespace quenley
