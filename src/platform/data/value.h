#pragma once

#include "platform/data/decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace quenley {

enum class FieldType {
    Unknown, ///< of a null value; of a field, "as the query has it"
    Boolean,
    Integer, ///< 16 or 32 bits
    BigInt,
    Decimal,
    Double,
    String,
    Memo, ///< text of any length
    Date,
    Time,
    DateTime,
    Blob,
};

bool isNumeric(FieldType type);
bool isText(FieldType type);
bool isTemporal(FieldType type);

/// One database value, or null.
///
/// The conversions turn null into zero, false or empty, and throw DataError for a value that has
/// no such form ("abc" as a number). Text is read and written in invariant form (ISO dates, ".").
/// An invalid date or time becomes null; an empty string or byte array does not.
class Value
{
public:
    Value() = default;
    Value(std::nullopt_t) {}
    template <std::same_as<bool> T>
    Value(T value) : m_data(value)
    {
    }
    template <typename T>
    requires((std::integral<T> && !std::same_as<T, bool>) || std::is_enum_v<T>) Value(T value)
        : m_data(static_cast<qint64>(value))
    {
    }
    Value(double value);
    Value(const Decimal& value);
    Value(const char* text);
    Value(QString text);
    Value(QByteArray bytes);
    Value(QDate date);
    Value(QTime time);
    Value(const QDateTime& dateTime);
    /// A date-time, without the cost of making a QDateTime.
    Value(QDate date, QTime time);
    template <typename T>
    Value(const std::optional<T>& value) : Value(value ? Value(*value) : Value())
    {
    }

    static Value fromVariant(const QVariant& variant);
    /// Null for an ID below 1, the program's "none".
    static Value idOrNull(qint64 id) { return id > 0 ? Value(id) : Value(); }
    static Value textOrNull(const QString& text) { return text.isEmpty() ? Value() : Value(text); }

    bool isNull() const { return m_data.index() == 0; }
    /// Null, or text or bytes of no length.
    bool isEmpty() const;
    /// Whole numbers are BigInt, text is String.
    FieldType type() const;
    Value orElse(const Value& fallback) const { return isNull() ? fallback : *this; }

    bool toBool() const;
    /// Fractions are rounded half away from zero.
    int toInt() const;
    qint64 toInt64() const;
    double toDouble() const;
    Decimal toDecimal() const;
    QString toString() const;
    QByteArray toBytes() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    template <typename Enum>
    Enum toEnum() const
    {
        return static_cast<Enum>(toInt64());
    }
    /// The ID, or -1 for null.
    qint64 toId() const { return isNull() ? -1 : toInt64(); }
    QVariant toVariant() const;
    /// Null stays null, and so does empty text converted to anything but text or bytes.
    Value convertedTo(FieldType type) const;

    /// Null sorts first and equals null. Numbers compare by value whatever their types, a Boolean
    /// as 0 or 1, a date as its midnight, text by code units; unrelated types by type.
    friend std::weak_ordering operator<=>(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b) { return (a <=> b) == 0; }

private:
    /// What the clock on the wall showed. A local QDateTime asks the system for its zone whenever it is made, and
    /// cannot hold the hour that summer time skips.
    struct Moment
    {
        QDate date;
        QTime time;
    };

    std::variant<std::monostate, bool, qint64, Decimal, double, QString, QDate, QTime, Moment, QByteArray> m_data;
};

size_t qHash(const Value& value, size_t seed = 0);

/// Named values in order: the parameters of a statement, or a copy of one row.
/// Names match in any case.
class Record
{
public:
    using Entry = std::pair<QString, Value>;

    Record() = default;
    Record(std::initializer_list<Entry> entries);

    Record& set(const QString& name, Value value);
    /// Sets every entry of `other`.
    Record& merge(const Record& other);
    /// Throws DataError for an unknown name.
    const Value& operator[](const QString& name) const;
    /// nullptr for an unknown name.
    const Value* find(QStringView name) const;

    bool isEmpty() const { return m_entries.empty(); }
    int size() const { return static_cast<int>(m_entries.size()); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    bool operator==(const Record& other) const = default;

private:
    std::vector<Entry> m_entries;
};

using Params = Record;

/// A column named, in any case, or given by its position from 0.
struct FieldRef
{
    FieldRef(int position) : index(position) {}
    FieldRef(const char* text) : name(QString::fromUtf8(text)) {}
    FieldRef(QString text) : name(std::move(text)) {}

    int index = -1;
    QString name;
};

/// What a query or a stored table says about one of its columns.
struct ColumnInfo
{
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;  ///< characters of a String; 0 is unlimited
    int scale = 0; ///< decimals of a Decimal
};

} // namespace quenley

Q_DECLARE_METATYPE(quenley::Value)
