#include "platform/reflect/reflect.h"
#include "platform/system/error.h"
#include "platform/system/internal_error.h"
#include "platform/system/type_names.h"

#include <QCoreApplication>
#include <QFont>

namespace quenley::reflect {

namespace {

void copyItems(const Items& source, const Items& target)
{
    if (!source.append || !target.append)
        return;
    target.clear();
    for (const Object* item : source.objects) {
        if (Object* copy = target.append(className(typeid(*item))))
            copyProperties(*item, *copy);
    }
}

void copyMembers(const Properties& source, const Properties& target)
{
    copyItems(source.items(), target.items());
    for (const Property& from : source) {
        const Property* to = target.find(from.name());
        if (!to || to->kind() != from.kind())
            continue;
        if (to->isWritable())
            to->setValue(from.value());
        else if (const auto fromMembers = from.members(), toMembers = to->members(); fromMembers && toMembers)
            copyMembers(*fromMembers, *toMembers);
    }
}

} // namespace

QString className(const std::type_info& type)
{
    return demangle(type.name()).section("::", -1);
}

Properties::Properties(Object& object)
{
    object.describe(*this);
}

const Property* Properties::find(QStringView name, Qt::CaseSensitivity sensitivity) const
{
    const auto found = std::ranges::find_if(
        m_properties, [&](const Property& property) { return name.compare(property.name(), sensitivity) == 0; });
    return found == m_properties.end() ? nullptr : &*found;
}

const Property& Properties::operator[](const QString& name) const
{
    if (const Property* property = find(name))
        return *property;
    throw InternalError(QCoreApplication::translate("Reflect", "Unknown property: %1").arg(name));
}

Property& Properties::append(const QString& name, Kind kind)
{
    return m_properties.emplace_back(Property(name, kind));
}

Property& Properties::addGroup(const QString& name, std::function<void(Properties&)> describe)
{
    Property& property = append(name, Kind::Object);
    property.m_describe = std::move(describe);
    return property;
}

Property& Properties::addObject(const QString& name, Object* object)
{
    if (!object)
        return addGroup(name, {});
    return addGroup(name, [object](Properties& members) { object->describe(members); });
}

Property& Properties::addFont(const QString& name, QFont& font)
{
    return addGroup(name, [&font](Properties& members) {
        members.add("Name", &font, &QFont::family, &QFont::setFamily);
        members.add("Size", &font, &QFont::pointSizeF, [](QFont* sized, qreal points) {
            if (points > 0)
                sized->setPointSizeF(points);
        });
        members.add("Bold", &font, &QFont::bold, &QFont::setBold);
        members.add("Italic", &font, &QFont::italic, &QFont::setItalic);
        members.add("Underline", &font, &QFont::underline, &QFont::setUnderline);
        members.add("StrikeOut", &font, &QFont::strikeOut, &QFont::setStrikeOut);
    });
}

Properties propertiesOf(const Object& object)
{
    return Properties(const_cast<Object&>(object));
}

void copyProperties(const Object& source, Object& target)
{
    if (&source != &target)
        copyMembers(propertiesOf(source), Properties(target));
}

} // namespace quenley::reflect
