#include "platform/office/host/object_table.h"

#include "platform/office/bridge/protocol.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/reflection/XIdlField2.hpp>
#include <com/sun/star/reflection/theCoreReflection.hpp>
#include <com/sun/star/script/Converter.hpp>
#include <typelib/typedescription.hxx>

namespace quenley::office {

using css::uno::Type;
using css::uno::TypeDescription;

ObjectTable::ObjectTable(Context context, const Object& model)
    : m_context(std::move(context)), m_objects{{kModelHandle, {model}}}, m_lastHandle(kModelHandle)
{
}

QVariant ObjectTable::invoke(int handle, const QString& method, const QVariantList& arguments)
{
    Sequence<Any> in(arguments.size());
    std::ranges::transform(arguments, in.getArray(), [this](const QVariant& value) { return toAny(value); });
    Sequence<sal_Int16> outIndexes;
    Sequence<Any> out;
    return toVariant(invocationOf(handle)->invoke(toUno(method), in, outIndexes, out));
}

QVariant ObjectTable::property(int handle, const QString& name)
{
    return toVariant(invocationOf(handle)->getValue(toUno(name)));
}

void ObjectTable::setProperties(int handle, const QVariantMap& values)
{
    // Several properties go in one call where the object takes them so: a range of cells then makes one change of
    // them, and fits the heights of its rows once rather than once a property.
    if (values.size() > 1 && setAllAtOnce(handle, values))
        return;
    const auto invocation = invocationOf(handle);
    for (const auto& [name, value] : values.asKeyValueRange())
        invocation->setValue(toUno(name), toAny(value));
}

bool ObjectTable::setAllAtOnce(int handle, const QVariantMap& values)
{
    const Reference<css::beans::XMultiPropertySet> target(m_objects.at(handle).object, UNO_QUERY);
    const Reference<css::beans::XPropertySetInfo> info = target.is() ? target->getPropertySetInfo() : nullptr;
    if (!info.is())
        return false;
    // The names in ascending order, as the map keeps them, each value of its property's own type.
    Sequence<rtl::OUString> names(values.size());
    Sequence<Any> typed(values.size());
    sal_Int32 index = 0;
    for (const auto& [name, value] : values.asKeyValueRange()) {
        const rtl::OUString property = toUno(name);
        // An unknown name is for the one-by-one way to report.
        if (!info->hasPropertyByName(property))
            return false;
        const Type type = info->getPropertyByName(property).Type;
        const Any given = toAny(value);
        names.getArray()[index] = property;
        typed.getArray()[index] =
            !given.hasValue() || type.getTypeClass() == css::uno::TypeClass_ANY ? given : converted(given, type);
        ++index;
    }
    target->setPropertyValues(names, typed);
    return true;
}

QVariant ObjectTable::createService(const QString& name)
{
    return handleOf(newService(name));
}

void ObjectTable::release(int handle)
{
    if (handle != kModelHandle)
        m_objects.erase(handle);
}

Reference<css::script::XInvocation> ObjectTable::invocationOf(int handle)
{
    Entry& entry = m_objects.at(handle);
    if (!entry.invocation.is()) {
        const Reference<css::lang::XSingleServiceFactory> factory(newService("com.sun.star.script.Invocation"),
                                                                  UNO_QUERY_THROW);
        const Any target(entry.object);
        // The factory interface is deprecated as a whole, yet it is the only one that this service has.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        entry.invocation.set(factory->createInstanceWithArguments(Sequence<Any>(&target, 1)), UNO_QUERY_THROW);
        QT_WARNING_POP
    }
    return entry.invocation;
}

Object ObjectTable::newService(const QString& name) const
{
    return m_context->getServiceManager()->createInstanceWithContext(toUno(name), m_context);
}

QVariant ObjectTable::toVariant(const void* value, const Type& type)
{
    using namespace css::uno;
    switch (type.getTypeClass()) {
    case TypeClass_BOOLEAN:
        return bool(*static_cast<const sal_Bool*>(value));
    case TypeClass_BYTE:
    case TypeClass_SHORT:
    case TypeClass_UNSIGNED_SHORT:
    case TypeClass_LONG:
        return Any(value, type).get<sal_Int32>();
    case TypeClass_UNSIGNED_LONG:
    case TypeClass_HYPER:
        return qlonglong(Any(value, type).get<sal_Int64>());
    case TypeClass_ENUM:
        return *static_cast<const sal_Int32*>(value);
    case TypeClass_FLOAT:
        return double(*static_cast<const float*>(value));
    case TypeClass_DOUBLE:
        return *static_cast<const double*>(value);
    case TypeClass_STRING:
        return toQt(*static_cast<const rtl::OUString*>(value));
    case TypeClass_ANY:
        return toVariant(*static_cast<const Any*>(value));
    case TypeClass_SEQUENCE:
        return sequenceToVariant(**static_cast<uno_Sequence* const*>(value), type);
    case TypeClass_STRUCT:
        return structToVariant(value, type);
    case TypeClass_INTERFACE:
        return handleOf(*static_cast<const Object*>(value));
    default:
        return {};
    }
}

QVariant ObjectTable::sequenceToVariant(const uno_Sequence& sequence, const Type& type)
{
    const TypeDescription description(type);
    const Type elementType(reinterpret_cast<typelib_IndirectTypeDescription*>(description.get())->pType);
    const qsizetype elementSize = TypeDescription(elementType).get()->nSize;
    QVariantList list;
    list.reserve(sequence.nElements);
    for (qsizetype index = 0; index < sequence.nElements; ++index)
        list.append(toVariant(sequence.elements + index * elementSize, elementType));
    return list;
}

QVariant ObjectTable::structToVariant(const void* value, const Type& type)
{
    const TypeDescription description(type);
    description.makeComplete();
    QVariantMap fields{{kStructType, toQt(type.getTypeName())}};
    for (auto* part = reinterpret_cast<typelib_CompoundTypeDescription*>(description.get()); part;
         part = part->pBaseTypeDescription) {
        for (int member = 0; member < part->nMembers; ++member) {
            fields.insert(toQt(part->ppMemberNames[member]),
                          toVariant(static_cast<const char*>(value) + part->pMemberOffsets[member],
                                    Type(part->ppTypeRefs[member])));
        }
    }
    return fields;
}

QVariant ObjectTable::handleOf(const Object& object)
{
    if (!object.is())
        return {};
    m_objects[++m_lastHandle] = {Object(object, UNO_QUERY)};
    return QVariantMap{{kObjectHandle, m_lastHandle}};
}

Any ObjectTable::toAny(const QVariant& value) const
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return Any(value.toBool());
    case QMetaType::Short:
        return Any(value.value<sal_Int16>());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return Any(sal_Int32(value.toInt()));
    case QMetaType::Double:
        return Any(value.toDouble());
    case QMetaType::QVariantList:
        return listToAny(value.toList());
    case QMetaType::QVariantMap:
        return mapToAny(value.toMap());
    default:
        return Any(toUno(value.toString()));
    }
}

Any ObjectTable::listToAny(const QVariantList& list) const
{
    Sequence<Any> elements(list.size());
    std::ranges::transform(list, elements.getArray(), [this](const QVariant& value) { return toAny(value); });
    // A sequence of structures often sits inside an untyped value, where nothing else would give it its type.
    if (elements.hasElements() && elements[0].getValueTypeClass() == css::uno::TypeClass_STRUCT)
        return converted(Any(elements), Type(css::uno::TypeClass_SEQUENCE, "[]" + elements[0].getValueTypeName()));
    return Any(elements);
}

Any ObjectTable::mapToAny(const QVariantMap& map) const
{
    if (map.contains(kObjectHandle))
        return Any(m_objects.at(map[kObjectHandle].toInt()).object);
    if (map.contains(kStructType))
        return structToAny(map);
    Sequence<css::beans::PropertyValue> properties(map.size());
    css::beans::PropertyValue* property = properties.getArray();
    for (const auto& [name, value] : map.asKeyValueRange()) {
        property->Name = toUno(name);
        property->Value = toAny(value);
        ++property;
    }
    return Any(properties);
}

Any ObjectTable::structToAny(const QVariantMap& fields) const
{
    const auto type =
        css::reflection::theCoreReflection::get(m_context)->forName(toUno(fields[kStructType].toString()));
    Any structure;
    type->createObject(structure);
    for (const auto& [name, value] : fields.asKeyValueRange()) {
        if (name == kStructType)
            continue;
        const Reference<css::reflection::XIdlField2> field(type->getField(toUno(name)), UNO_QUERY_THROW);
        field->set(structure,
                   converted(toAny(value), Type(field->getType()->getTypeClass(), field->getType()->getName())));
    }
    return structure;
}

Any ObjectTable::converted(const Any& value, const Type& type) const
{
    return css::script::Converter::create(m_context)->convertTo(value, type);
}

} // namespace quenley::office
