#pragma once

#include "platform/data/decimal.h"

#include <QDateTime>
#include <QList>
#include <QVariant>

#include <memory>

namespace quenley::script {

/// Null (no value), a Boolean, an integer, a Decimal, a double, text, a date, bytes, an Array or an Object.
using Variant = QVariant;
using Arguments = QList<Variant>;

/// What a value is, and what a declared variable holds. A Variant holds anything.
enum class Type { Variant, Null, Boolean, Integer, Currency, Float, String, DateTime, Array, Object };

/// Something of the host that a script reads as `Name.Member` or `Name[key]`. What is not overridden is an error.
class Object
{
public:
    virtual ~Object() = default;

    /// The name comes as the script wrote it; compare it without regard to case.
    virtual Variant member(const QString& name) const;
    virtual void setMember(const QString& name, const Variant& value);
    virtual Variant element(const Variant& key) const;
};

using ObjectPointer = std::shared_ptr<Object>;

/// Arrays are values: assigning one copies it.
class Array
{
public:
    Array() = default;
    Array(qint64 low, qint64 high, Type elementType, const Variant& initial);

    qint64 low() const { return m_low; }
    qint64 high() const { return m_low + m_items.size() - 1; }
    const QList<Variant>& items() const { return m_items; }

    const Variant& at(qint64 index) const;
    /// Converts the value to the type of the elements.
    void set(qint64 index, const Variant& value);
    void resize(qint64 count);

private:
    qsizetype offset(qint64 index) const;
    void noteDepthOf(const Variant& item);

    qint64 m_low = 0;
    Type m_elementType = Type::Variant;
    int m_depth = 1;
    Variant m_initial;
    QList<Variant> m_items;
};

Type typeOf(const Variant& value);
bool isNull(const Variant& value);
bool isNumber(const Variant& value);

// The conversions raise an Error for a value that has no such form. Null is false and the empty text, but no number.
bool toBoolean(const Variant& value);
qint64 toInteger(const Variant& value);
double toFloat(const Variant& value);
Decimal toDecimal(const Variant& value);
QString toText(const Variant& value);
QDateTime toDateTime(const Variant& value);
Array toArray(const Variant& value);
ObjectPointer toObject(const Variant& value);

/// The value as a variable of that type stores it. Currency keeps four decimals.
Variant convert(const Variant& value, Type type);
/// What a variable of that type holds before the first assignment.
Variant initialValue(Type type);

/// Raises an Error for infinity and for what is not a number.
double checkFinite(double number);
/// Raises an Error when a script asks for more text than any sound one needs.
void checkTextLength(qint64 length);

} // namespace quenley::script
