#include "practice/timesheet/timesheet_fields.h"

#include "platform/data/value_format.h"
#include "practice/timesheet/timesheet_rules.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace quenley {

Field TimesheetMinutesField(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::BigInt}
        .onGetText([](const Row&, const Value& value) {
            return value.isNull() ? QString() : FormatMinutesText(value.toInt64());
        })
        .onSetText(
            [](const QString& text) { return text.trimmed().isEmpty() ? Value() : Value(ParseMinutesText(text)); });
}

Field TimesheetTimeField(const QString& name, const QString& label)
{
    // Hours and minutes: seconds are never recorded.
    QString pattern = displayFormats().timePattern();
    pattern.remove(QRegularExpression("[^hHm]ss?"));
    return Field{name, label, FieldType::Time}.format(pattern).onSetText([name](const QString& text) {
        const std::optional<Value> time = ParseTimeText(text);
        if (!time)
            throw ValidationError(
                QCoreApplication::translate("TAuditTimesheetFormEdit", "\"%1\" is no time of day.").arg(text), {name});
        return *time;
    });
}

GridTotal TimesheetMinutesTotal()
{
    return {.function = Aggregate::Sum,
            .text = [](const Value& sum) { return FormatMinutesText(sum.isNull() ? 0 : sum.toInt64()); }};
}

} // namespace quenley
