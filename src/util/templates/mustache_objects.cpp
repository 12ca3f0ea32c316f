/*
 * Supplies the values that templates read, from data sets and from reflected objects, behind one
 * interface. An item keeps a reference to its source and reads it anew on each request, so a moved
 * cursor or a changed property shows at once. A list fills itself in its constructor from two
 * file-wide variables, the user source and the registered procedures, so both must be set before
 * the list is created.
 */
#include "util/templates/mustache_objects.h"

#include "platform/data/data_set.h"
#include "platform/data/value_format.h"
#include "util/procs/invariant_values.h"

#include <QLocale>

namespace quenley {

namespace {

std::function<const reflect::Object*()> userSource;
QList<void (*)(TMustacheObjectList&)> registrations;

// The value is tested before its kind, so a null gives nothing and a boolean becomes a word
// whatever the property's kind. For a decimal only the point is swapped: "1234.5" becomes "1234,5"
// under a locale with a decimal comma, with no group separators added.
std::optional<QString> TextOf(const reflect::Property& property)
{
    const QVariant value = property.value();
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return BoolToText(value.toBool());

    switch (property.kind()) {
    case reflect::Kind::Character:
        return value.toString();
    case reflect::Kind::Decimal:
        return property.text().replace(u'.', QLocale().decimalPoint());
    case reflect::Kind::Float:
    case reflect::Kind::DateTime:
    case reflect::Kind::Variant:
        return formatValue(Value::fromVariant(value));
    default:
        return property.text();
    }
}

} // namespace

TMustacheDataSetItem::TMustacheDataSetItem(QString caption, QString name, DataSet& dataSet)
    : TMustacheObject(std::move(caption), std::move(name)), FDataSet(dataSet)
{
}

QList<TMustacheObject::TProperty> TMustacheDataSetItem::Properties() const
{
    QList<TProperty> properties;
    for (int index = 0; index < FDataSet.fieldCount(); ++index)
        properties << TProperty{FDataSet.field(index).name(), FDataSet.field(index).label()};
    return properties;
}

std::optional<QString> TMustacheDataSetItem::GetPropertyValue(const QString& name) const
{
    const int index = FDataSet.fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    const Field& field = FDataSet.field(index);
    return field.hasOwnText() ? FDataSet.text(index) : field.editText(FDataSet[index]);
}

void TMustacheDataSetItem::ForEach(const std::function<void()>& visit)
{
    // Starts at the first row wherever the cursor stood, and ends when the data set refuses a
    // position.
    for (int position = 0; FDataSet.setPosition(position); ++position)
        visit();
}

TMustachePersistentItem::TMustachePersistentItem(QString caption, QString name, const reflect::Object& object)
    : TMustacheObject(std::move(caption), std::move(name)), FObject(object)
{
}

QList<TMustacheObject::TProperty> TMustachePersistentItem::Properties() const
{
    QList<TProperty> properties;
    for (const reflect::Property& property : reflect::propertiesOf(FObject)) {
        if (property.isValue())
            properties << TProperty{property.name(), property.name()};
    }
    // Sorted by upper-case name, so that letter case does not split the menu into two alphabets.
    std::ranges::sort(properties, {}, [](const TProperty& property) { return property.Name.toUpper(); });
    return properties;
}

std::optional<QString> TMustachePersistentItem::GetPropertyValue(const QString& name) const
{
    const reflect::Properties properties = reflect::propertiesOf(FObject);
    const reflect::Property* property = properties.find(name, Qt::CaseInsensitive);
    return property ? TextOf(*property) : std::nullopt;
}

TMustacheObjectList::TMustacheObjectList()
{
    // The user goes in first, so a registered procedure can already look up "User", and may not
    // add that name again.
    if (const reflect::Object* user = userSource ? userSource() : nullptr)
        AddObject(tr("User"), "User", *user);
    for (const auto procedure : std::as_const(registrations))
        procedure(*this);
}

void TMustacheObjectList::SetUserSource(std::function<const reflect::Object*()> source)
{
    userSource = std::move(source);
}

void TMustacheObjectList::AutoRegisterObject(void (*procedure)(TMustacheObjectList&))
{
    // A procedure registered twice still runs once per list; a second run would add the same names
    // again, which is an error.
    if (!registrations.contains(procedure))
        registrations << procedure;
}

void TMustacheObjectList::Add(std::unique_ptr<TMustacheObject> object)
{
    // The name is copied first, because in a single call the object could be moved from before its
    // name is read.
    const QString name = object->Name();
    FItems.Add(name, std::move(object));
}

void TMustacheObjectList::AddObject(const QString& caption, const QString& name, DataSet& dataSet)
{
    Add(std::make_unique<TMustacheDataSetItem>(caption, name, dataSet));
}

void TMustacheObjectList::AddObject(const QString& caption, const QString& name, const reflect::Object& object)
{
    Add(std::make_unique<TMustachePersistentItem>(caption, name, object));
}

TMustacheObject* TMustacheObjectList::GetItemByName(const QString& name) const
{
    const auto* item = FItems.Find(name);
    return item ? item->get() : nullptr;
}

} // namespace quenley
