#pragma once

#include "platform/script/variant.h"

namespace quenley::script {

struct Token;

// Arithmetic on null gives null. Integers and Decimals stay exact until they meet a double or a division.
Variant add(const Variant& left, const Variant& right);
Variant subtract(const Variant& left, const Variant& right);
Variant multiply(const Variant& left, const Variant& right);
/// Always a real division.
Variant divide(const Variant& left, const Variant& right);
Variant negate(const Variant& value);
/// `not`: logical for a Boolean, bitwise for an integer.
Variant complement(const Variant& value);

/// Below, at or above zero. Null equals null and precedes everything else.
int compare(const Variant& left, const Variant& right);

Variant arrayOf(const QList<Variant>& items);
/// `container[key]` of an array, a text or an object.
Variant elementOf(const Variant& container, const Variant& key);
void setElementOf(Variant& container, const Variant& key, const Variant& value);

enum class Precedence { Comparison, Sum, Product };

struct Operator
{
    const char* symbol;
    Precedence precedence;
    Variant (*apply)(const Variant& left, const Variant& right);
    std::optional<bool> decidingValue; ///< A Boolean on the left that makes the right side needless.

    bool isDecidedBy(const Variant& left) const;
};

const Operator* findOperator(const Token& token, Precedence precedence);

} // namespace quenley::script
