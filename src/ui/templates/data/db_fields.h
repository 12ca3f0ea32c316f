#pragma once

#include "platform/data/row.h"

#include <functional>

namespace quenley {

/// Says which field of a row fills a member of an object.
///
///     LoadFromRow(DM.Audit.current(), {{"AUDIT_ID", FID}, {"AUDIT_START_DATE", FStartDate, DBFieldAttribute::Text}});
class DBFieldAttribute
{
public:
    enum TSource { Content, Text };

    /// `member` is a number, an enumeration, or one of the types that a Value holds. With Text it gets what the user
    /// would read.
    template <class Member>
    DBFieldAttribute(QString AFieldName, Member& member, TSource source = Content)
        : FieldName(std::move(AFieldName)),
          UseText(source == Text),
          Assign([&member](const Value& value) { member = Converted<Member>(value); })
    {
    }

    QString FieldName;
    bool UseText;
    std::function<void(const Value&)> Assign;

private:
    template <class Member>
    static Member Converted(const Value& value)
    {
        if constexpr (std::same_as<Member, Value>)
            return value;
        else if constexpr (std::same_as<Member, bool>)
            return value.toBool();
        else if constexpr (std::integral<Member> || std::is_enum_v<Member>)
            return static_cast<Member>(value.toInt64());
        else if constexpr (std::floating_point<Member>)
            return value.toDouble();
        else if constexpr (std::same_as<Member, Decimal>)
            return value.toDecimal();
        else if constexpr (std::same_as<Member, QDate>)
            return value.toDate();
        else if constexpr (std::same_as<Member, QTime>)
            return value.toTime();
        else if constexpr (std::same_as<Member, QDateTime>)
            return value.toDateTime();
        else if constexpr (std::same_as<Member, QByteArray>)
            return value.toBytes();
        else
            return value.toString();
    }
};

/// A member stays as it is when the row lacks its field or has a value that it cannot take.
void LoadFromRow(const Row& row, const std::vector<DBFieldAttribute>& members);

} // namespace quenley
