#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <bit>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// The identifiers of any enumeration's values, with nothing to declare. The values must lie between 0 and 63.

namespace quenley::reflect {

namespace detail {

inline constexpr std::size_t kEnumValueLimit = 64;

/// The compiler spells the signature "... [with auto Value = space::name; ...]", or "= (Type)7" for a nameless value.
template <auto Value>
consteval std::string_view identifierOf()
{
    std::string_view text = __PRETTY_FUNCTION__;
    text.remove_prefix(text.find("Value = ") + std::string_view("Value = ").size());
    text = text.substr(0, text.find_first_of(";]"));
    text.remove_prefix(text.find_last_of(":)") + 1);
    return text.front() >= '0' && text.front() <= '9' ? std::string_view() : text;
}

template <class E>
constexpr E enumAt(std::size_t ordinal)
{
    return std::bit_cast<E>(static_cast<std::underlying_type_t<E>>(ordinal));
}

template <class E, std::size_t... Ordinals>
consteval auto identifiersOf(std::index_sequence<Ordinals...>)
{
    return std::array<std::string_view, sizeof...(Ordinals)>{identifierOf<enumAt<E>(Ordinals)>()...};
}

template <class E>
inline constexpr auto kIdentifiers = identifiersOf<E>(std::make_index_sequence<kEnumValueLimit>());

inline QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), qsizetype(text.size()));
}

} // namespace detail

/// "dptPreview" for dptPreview; empty for a value without an identifier.
template <class E>
QString enumName(E value)
{
    const auto ordinal = static_cast<std::size_t>(value);
    return ordinal < detail::kEnumValueLimit ? detail::latin1(detail::kIdentifiers<E>[ordinal]) : QString();
}

/// All the values, in ascending order.
template <class E>
QList<E> enumValues()
{
    QList<E> values;
    for (std::size_t ordinal = 0; ordinal < detail::kEnumValueLimit; ++ordinal) {
        if (!detail::kIdentifiers<E>[ordinal].empty())
            values << detail::enumAt<E>(ordinal);
    }
    return values;
}

/// The value with that identifier, in any letter case.
template <class E>
std::optional<E> enumFromName(QStringView name)
{
    for (E value : enumValues<E>()) {
        if (name.compare(enumName(value), Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace quenley::reflect
