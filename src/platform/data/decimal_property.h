#pragma once

#include "platform/data/decimal.h"
#include "platform/reflect/codec.h"

namespace quenley {

/// Include this to use a Decimal as a property.
template <>
struct reflect::Codec<Decimal>
{
    static constexpr Kind kind = Kind::Decimal;

    static QVariant encode(const Decimal& value) { return value.normalized().toString(); }
    static Decimal decode(const QVariant& value)
    {
        const auto number = Decimal::parse(QStringView(value.toString()));
        if (!number)
            throwInvalidValue(value);
        return *number;
    }
};

} // namespace quenley
