/*
 * Defines what the script's operators do with values whose types are known only at run time. The
 * parser asks findOperator() for a table entry by token and precedence, keeps the pointer in its
 * compiled code, and later calls isDecidedBy() and apply() on it. Each operation looks at the
 * types of both operands, picks a common kind and converts to it, with null handled before any
 * conversion in arithmetic and comparison. Element access for arrays, texts and objects lives here
 * as well.
 */
#include "platform/script/operators.h"

#include "platform/script/lexer.h"

#include <bit>

namespace quenley::script {
namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(script::Operator)
};

bool eitherIs(Type type, const Variant& left, const Variant& right)
{
    return typeOf(left) == type || typeOf(right) == type;
}

bool bothAre(Type type, const Variant& left, const Variant& right)
{
    return typeOf(left) == type && typeOf(right) == type;
}

/// Computes in the least exact kind of number among the two. Integers go through Decimal, which cannot wrap around.
template <typename Operation>
Variant arithmetic(const Variant& left, const Variant& right, Operation operation)
{
    // Null with anything gives null, without trying to convert the other operand.
    if (eitherIs(Type::Null, left, right))
        return {};
    if (eitherIs(Type::Float, left, right) || eitherIs(Type::DateTime, left, right))
        return checkFinite(operation(toFloat(left), toFloat(right)));
    const Decimal result = operation(toDecimal(left), toDecimal(right));
    return bothAre(Type::Integer, left, right) ? Variant(result.toInt64()) : Variant::fromValue(result);
}

/// A date moved by a number of days is a date again.
Variant keepingDate(const Variant& left, const Variant& right, const Variant& days)
{
    // The date must stand on the left: `1 + date` stays what arithmetic() returned.
    if (typeOf(left) != Type::DateTime || !isNumber(right))
        return days;
    const QDateTime moved = toDateTime(days);
    // A pure date moved by an integer remains a pure date. Moved by a fraction such as 0.5 it
    // needs a time of day, so it becomes a date with time.
    return left.typeId() == QMetaType::QDate && typeOf(right) == Type::Integer ? Variant(moved.date()) : moved;
}

void checkDivisor(const Variant& divisor)
{
    if (toFloat(divisor) == 0)
        throw Error(Texts::tr("Division by zero"));
}

template <typename Operation>
Variant wholeDivision(const Variant& left, const Variant& right)
{
    if (eitherIs(Type::Null, left, right))
        return {};
    // Tests the converted divisor, since that is the number actually divided by.
    checkDivisor(toInteger(right));
    // Division truncates towards zero, and the remainder takes the sign of the left operand: `-7
    // div 2` is -3 and `-7 mod 2` is -1.
    return Decimal::fromUnits(Operation()(Decimal::Units(toInteger(left)), toInteger(right)), 0).toInt64();
}

template <typename Operation>
Variant logical(const Variant& left, const Variant& right)
{
    // Two integers are combined bit by bit, so `6 and 3` is 2. Any other pair is converted to
    // Boolean and gives a Boolean.
    if (bothAre(Type::Integer, left, right))
        return Operation()(toInteger(left), toInteger(right));
    return bool(Operation()(toBoolean(left), toBoolean(right)));
}

template <bool Leftwards>
Variant shift(const Variant& left, const Variant& right)
{
    // Unsigned bits make `shr` fill with zeros, so `-1 shr 63` is 1. Masking keeps the distance
    // within 0 to 63, as C++ leaves larger shifts undefined; `1 shl 64` therefore returns 1.
    const quint64 bits = toInteger(left);
    const int distance = toInteger(right) & 63;
    return qint64(Leftwards ? bits << distance : bits >> distance);
}

template <typename Relation>
Variant comparison(const Variant& left, const Variant& right)
{
    return Relation()(compare(left, right), 0);
}

template <typename T>
int order(const T& left, const T& right)
{
    return left < right ? -1 : right < left ? 1 : 0;
}

// Scripts count characters from 1 and QString from 0, so key 1 gives offset 0. In an empty text
// every key is out of bounds.
qsizetype characterOffset(const QString& text, const Variant& key)
{
    const qint64 index = toInteger(key);
    if (index < 1 || index > text.size())
        throw Error(Texts::tr("Index %1 is out of bounds").arg(index));
    return index - 1;
}

} // namespace

Variant add(const Variant& left, const Variant& right)
{
    // Text is joined only if neither side is a number. `'5' + 3` goes to arithmetic and does not
    // become '53'.
    if (!eitherIs(Type::String, left, right) || isNumber(left) || isNumber(right))
        return keepingDate(left, right, arithmetic(left, right, std::plus()));
    const QString head = toText(left);
    const QString tail = toText(right);
    // Checked before joining, so an oversized result is never built.
    checkTextLength(head.size() + tail.size());
    return QString(head + tail);
}

Variant subtract(const Variant& left, const Variant& right)
{
    return keepingDate(left, right, arithmetic(left, right, std::minus()));
}

Variant multiply(const Variant& left, const Variant& right)
{
    return arithmetic(left, right, std::multiplies());
}

Variant divide(const Variant& left, const Variant& right)
{
    // Null comes first, so that a null operand gives null and never reaches the divisor check. The
    // quotient is a floating number even for two integers.
    if (eitherIs(Type::Null, left, right))
        return {};
    checkDivisor(right);
    return checkFinite(toFloat(left) / toFloat(right));
}

Variant negate(const Variant& value)
{
    // Subtracting from an Integer zero keeps the rules of arithmetic(): an integer stays an
    // integer and null stays null.
    return subtract(0, value);
}

Variant complement(const Variant& value)
{
    // `not 5` flips the bits and gives -6; a value of any other type is negated as a Boolean.
    return typeOf(value) == Type::Integer ? Variant(~toInteger(value)) : Variant(!toBoolean(value));
}

int compare(const Variant& left, const Variant& right)
{
    // Null sorts before every other value and equals another null. Comparisons thus give a Boolean
    // where arithmetic would give null.
    if (eitherIs(Type::Null, left, right))
        return order(!isNull(left), !isNull(right));
    // Case matters here. A text compared with an integer falls through to the last line and is
    // compared as a number, so '10' is greater than 9.
    if (bothAre(Type::String, left, right))
        return left.toString().compare(right.toString());
    if (eitherIs(Type::DateTime, left, right))
        return order(toDateTime(left), toDateTime(right));
    if (eitherIs(Type::Float, left, right))
        return order(toFloat(left), toFloat(right));
    return order(toDecimal(left), toDecimal(right));
}

Variant arrayOf(const QList<Variant>& items)
{
    // Bounds run from 0 to size - 1; an empty list gives 0 to -1.
    Array array(0, items.size() - 1, Type::Variant, {});
    for (qsizetype i = 0; i < items.size(); ++i)
        array.set(i, items[i]);
    return Variant::fromValue(array);
}

Variant elementOf(const Variant& container, const Variant& key)
{
    if (typeOf(container) == Type::Object)
        return toObject(container)->element(key);
    // Arrays follow their own bounds, while text counts from 1: key 1 of 'abc' gives 'a'.
    if (typeOf(container) != Type::String)
        return toArray(container).at(toInteger(key));
    const QString text = container.toString();
    return text.mid(characterOffset(text, key), 1);
}

void setElementOf(Variant& container, const Variant& key, const Variant& value)
{
    // Changes the array inside the variant without copying it out and back. data() detaches first,
    // so other variants that share the array keep the old content.
    if (typeOf(container) == Type::Array)
        return static_cast<Array*>(container.data())->set(toInteger(key), value);
    if (typeOf(container) != Type::String)
        throw Error(Texts::tr("Only the elements of an array or a text can be set"));
    QString text = container.toString();
    // Only the first character of the value is used: putting 'bx' at 1 in 'cat' gives 'bat'. An
    // empty value removes the character.
    container = text.replace(characterOffset(text, key), 1, toText(value).left(1));
}

bool Operator::isDecidedBy(const Variant& left) const
{
    // Requires a Boolean on the left. With integers `and` and `or` work on bits, so in `0 and F`
    // the right side still runs.
    return decidingValue && typeOf(left) == Type::Boolean && left.toBool() == *decidingValue;
}

const Operator* findOperator(const Token& token, Precedence precedence)
{
    using enum Precedence;
    // Static, because compiled expressions hold pointers to these entries. The optional last value
    // is the left operand that settles the result alone. As `and` ranks with `*`, above the
    // comparisons, `a = 1 and b = 2` reads as `a = (1 and b) = 2`, so conditions need parentheses.
    static const Operator operators[] = {
        {"=", Comparison, comparison<std::equal_to<>>},
        {"<>", Comparison, comparison<std::not_equal_to<>>},
        {"<", Comparison, comparison<std::less<>>},
        {"<=", Comparison, comparison<std::less_equal<>>},
        {">", Comparison, comparison<std::greater<>>},
        {">=", Comparison, comparison<std::greater_equal<>>},
        {"+", Sum, add},
        {"-", Sum, subtract},
        {"or", Sum, logical<std::bit_or<>>, true},
        {"xor", Sum, logical<std::bit_xor<>>},
        {"*", Product, multiply},
        {"/", Product, divide},
        {"div", Product, wholeDivision<std::divides<>>},
        {"mod", Product, wholeDivision<std::modulus<>>},
        {"and", Product, logical<std::bit_and<>>, false},
        {"shl", Product, shift<true>},
        {"shr", Product, shift<false>},
    };
    const auto found = std::ranges::find_if(
        operators, [&](const Operator& op) { return op.precedence == precedence && token.is(op.symbol); });
    // Null also means that the operator belongs to another level, which ends the chain in
    // Compiler::operation().
    return found == std::end(operators) ? nullptr : found;
}

} // namespace quenley::script
