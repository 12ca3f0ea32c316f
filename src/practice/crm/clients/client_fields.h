#pragma once

#include "platform/data/field.h"

#include <vector>

namespace quenley {

/// The columns of a client as the lists show them, by the names of VIEW_CRM_CONTRACTORS. Lists pick theirs from it.
class TContractorFields
{
    Q_DECLARE_TR_FUNCTIONS(TContractorFields)

public:
    /// Every column but the folder and the thread, keys hidden.
    static std::vector<Field> All();
    /// Those of `All` named.
    static std::vector<Field> Named(const QStringList& names);
    /// All but these.
    static std::vector<Field> Except(const QStringList& names);
    /// The registered address as the lists show it, from the country's name to the address line.
    static QStringList RegisteredAddress();
};

} // namespace quenley
