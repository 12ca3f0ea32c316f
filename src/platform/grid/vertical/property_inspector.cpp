/*
 * Turns a reflected object into the lines of a vertical grid. Inspecting an object walks its
 * properties recursively: a value becomes a line, and a property with members becomes a group of
 * lines. The lines hold no values but functions bound to the property, which read it anew at each
 * call, so an edit writes straight to the object and the lines need no rebuilding.
 */
#include "platform/grid/vertical/property_inspector.h"

#include "platform/data/value_format.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/theme/icons.h"

#include <QRegularExpression>

namespace quenley {
namespace {

using reflect::Kind;

// Splits before a capital or digit that follows a small letter, and before the last capital of a
// run when a small letter follows it. "BackColor" gives "Back color" and "HTMLText" gives "HTML
// text".
QString words(QString name)
{
    static const QRegularExpression boundary("(?<=[a-z])(?=[A-Z0-9])|(?<=[A-Z])(?=[A-Z][a-z])");
    QStringList parts = name.split(boundary);
    for (QString& part : parts | std::views::drop(1)) {
        // Parts all in capitals keep their case, so "PositionX" gives "Position X".
        if (!part.isUpper())
            part = part.toLower();
    }
    return parts.join(u' ');
}

/// The kinds that have no type of their own are edited as their text.
FieldType typeOf(const reflect::Property& property)
{
    switch (property.kind()) {
    case Kind::Boolean:
        return FieldType::Boolean;
    case Kind::Integer:
    case Kind::Color:
        return FieldType::BigInt;
    case Kind::Float:
        return FieldType::Double;
    case Kind::DateTime:
        // One kind covers dates, times and both together, so the type held by the current value
        // decides.
        return property.value().typeId() == QMetaType::QDate   ? FieldType::Date
               : property.value().typeId() == QMetaType::QTime ? FieldType::Time
                                                               : FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

Value read(const reflect::Property& property)
{
    // Colours come before the test of the type, since typeOf() counts them as whole numbers and a
    // plain conversion would bypass the colour functions; write() keeps the same order.
    if (property.kind() == Kind::Color)
        return colorToValue(property.value().value<QColor>());
    return typeOf(property) == FieldType::String ? property.text() : Value::fromVariant(property.value());
}

void write(const reflect::Property& property, const Value& value)
{
    if (property.kind() == Kind::Color)
        property.setValue(colorFromValue(value));
    else if (typeOf(property) == FieldType::String)
        property.setText(value.toString());
    else
        property.setValue(value.toVariant());
}

QString textOf(const reflect::Property& property)
{
    if (property.kind() == Kind::Color) {
        const auto color = property.value().value<QColor>();
        return color.isValid() ? color.name().toUpper() : QString();
    }
    // A boolean has no text because styleOf() shows it as a check mark.
    return property.kind() == Kind::Boolean ? QString() : formatValue(read(property));
}

CellStyle styleOf(const reflect::Property& property)
{
    CellStyle style{.greyed = !property.isWritable()};
    if (property.kind() == Kind::Boolean)
        style.checked = property.value().toBool();
    if (property.kind() == Kind::Color && !read(property).isNull())
        style.icon = colorSwatch(property.value().value<QColor>());
    return style;
}

} // namespace

PropertyInspector::PropertyInspector(const QString& name, QWidget* parent)
    : VerticalGrid(name, parent), captionOf(words)
{
}

void PropertyInspector::inspect(reflect::Object* object)
{
    // A null object empties the grid.
    setLines(object ? linesOf(reflect::Properties(*object)) : std::vector<Line>());
}

std::vector<PropertyInspector::Line> PropertyInspector::linesOf(const reflect::Properties& properties)
{
    std::vector<Line> lines;
    for (const reflect::Property& property : properties) {
        // A property that is neither a value nor has members gets no line.
        if (property.isValue())
            lines.push_back(lineFor(property));
        else if (const std::optional<reflect::Properties> members = property.members())
            lines.push_back({.caption = captionOf(property.name()), .lines = linesOf(*members)});
    }
    return lines;
}

PropertyInspector::Line PropertyInspector::lineFor(const reflect::Property& property)
{
    const QString caption = captionOf(property.name());
    const auto store = [this, property](const Value& value) {
        write(property, value);
        // Runs after the write, so that it sees the new value.
        refilter();
        changed();
    };
    // Whether the property is writable is asked at each call, and a read-only one offers no
    // editor.
    const auto input = [property, caption, store]() -> std::optional<CellInput> {
        if (!property.isWritable())
            return {};
        return CellInput{Field{property.name(), caption, typeOf(property)},
                         read(property),
                         store,
                         {.kind = property.kind() == Kind::Color ? EditorKind::Color : EditorKind::Automatic}};
    };
    return {caption, std::bind_front(textOf, property), std::bind_front(styleOf, property), input};
}

} // namespace quenley
