#pragma once

#include "platform/reflect/enums.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <concepts>

namespace quenley::reflect {

/// What a property holds, with the type of its value() and the form of its text().
enum class Kind {
    Boolean,     ///< bool; "True" or "False", read in any case or as a number.
    Integer,     ///< qint64 or quint64; decimal digits.
    Character,   ///< QChar; its decimal code.
    Float,       ///< double; up to 15 significant digits with ".", read with "," too.
    Decimal,     ///< An exact number, as its text with "."; read with "," too.
    DateTime,    ///< QDate, QTime or QDateTime; a day count (day_count.h).
    Color,       ///< QColor; the number 0xBBGGRR, empty for no colour.
    Enumeration, ///< The identifier, read in any case or as the value's number.
    Set,         ///< The members' identifiers joined by ",".
    Text,        ///< QString.
    TextList,    ///< QStringList; its comma text (comma_text.h).
    Variant,     ///< QVariant; its string.
    Object,      ///< No value: see Property::members().
    Foreign,     ///< No value: a pointer to something that does not describe itself, see Property::pointer().
};

/// Throws the error for a value that a property cannot take.
[[noreturn]] void throwInvalidValue(const QVariant& value);

/// How a C++ type is held as a value of its kind. Specialise it to make another type usable as a property.
template <class T>
struct Codec;

template <class T, Kind K>
struct DirectCodec
{
    static constexpr Kind kind = K;
    static QVariant encode(const T& value) { return QVariant::fromValue(value); }
    static T decode(const QVariant& value) { return value.value<T>(); }
};

// clang-format off
template <> struct Codec<bool> : DirectCodec<bool, Kind::Boolean> {};
template <> struct Codec<double> : DirectCodec<double, Kind::Float> {};
template <> struct Codec<QChar> : DirectCodec<QChar, Kind::Character> {};
template <> struct Codec<QColor> : DirectCodec<QColor, Kind::Color> {};
template <> struct Codec<QDate> : DirectCodec<QDate, Kind::DateTime> {};
template <> struct Codec<QDateTime> : DirectCodec<QDateTime, Kind::DateTime> {};
template <> struct Codec<QString> : DirectCodec<QString, Kind::Text> {};
template <> struct Codec<QStringList> : DirectCodec<QStringList, Kind::TextList> {};
template <> struct Codec<QTime> : DirectCodec<QTime, Kind::DateTime> {};
template <> struct Codec<QVariant> : DirectCodec<QVariant, Kind::Variant> {};
// clang-format on

template <std::integral T>
struct Codec<T>
{
    static constexpr Kind kind = Kind::Integer;
    using Widest = std::conditional_t<std::is_signed_v<T>, qint64, quint64>;

    static QVariant encode(T value) { return Widest(value); }
    static T decode(const QVariant& value)
    {
        const auto number = value.value<Widest>();
        // Comparing the digits also catches what wrapped around between signed and unsigned.
        if (!std::in_range<T>(number) || QString::number(number) != value.toString())
            throwInvalidValue(value);
        return T(number);
    }
};

template <class E>
requires std::is_enum_v<E>
struct Codec<E>
{
    static constexpr Kind kind = Kind::Enumeration;

    static QVariant encode(E value) { return enumName(value); }
    static E decode(const QVariant& value)
    {
        const QString text = value.toString().trimmed();
        for (E candidate : enumValues<E>()) {
            if (text.compare(enumName(candidate), Qt::CaseInsensitive) == 0 || text == QString::number(int(candidate)))
                return candidate;
        }
        throwInvalidValue(value);
    }
};

/// std::set of an enumeration.
template <class S>
requires std::is_enum_v<typename S::key_type> && std::same_as<typename S::key_type, typename S::value_type>
struct Codec<S>
{
    static constexpr Kind kind = Kind::Set;
    using Member = typename S::value_type;

    static QVariant encode(const S& members)
    {
        QStringList names;
        for (Member candidate : enumValues<Member>()) {
            if (members.contains(candidate))
                names << enumName(candidate);
        }
        return names.join(u',');
    }
    static S decode(const QVariant& value)
    {
        S members;
        for (const QString& name : value.toString().remove(u'[').remove(u']').split(u',', Qt::SkipEmptyParts))
            members.insert(Codec<Member>::decode(name));
        return members;
    }
};

} // namespace quenley::reflect
