/*
 * Copies the reflected properties of an object to and from a settings storage, with the property
 * name as a step of the path. Properties with members recurse, so `Left` in `Bounds` below "Form"
 * is kept at "Form/Bounds/Left". Writing and reading must agree on the form of a value: booleans
 * have their own, the others are text.
 */
#include "util/settings/persistent.h"

#include "platform/system/error.h"

namespace quenley {
namespace {

void Write(TAppStorage& storage, const QString& parent, const reflect::Properties& properties)
{
    for (const reflect::Property& property : properties) {
        const QString path = parent + '/' + property.name();
        // Skipping writes nothing, so an element saved earlier stays in the storage.
        if (!property.isStored())
            continue;
        if (const auto members = property.members())
            Write(storage, path, *members);
        else if (property.kind() == reflect::Kind::Boolean)
            storage.WriteBoolean(path, property.value().toBool());
        else if (property.isValue())
            storage.WriteString(path, property.text());
    }
}

void ReadValue(const TAppStorage& storage, const QString& path, const reflect::Property& property)
{
    try {
        // The present value is the default, so text that is no boolean changes nothing.
        if (property.kind() == reflect::Kind::Boolean)
            property.setValue(storage.ReadBoolean(path, property.value().toBool()));
        else
            property.setText(storage.ReadString(path));
    } catch (const Error&) {
        // One bad value must not cost the user all the others.
    }
}

void Read(const TAppStorage& storage, const QString& parent, const reflect::Properties& properties)
{
    for (const reflect::Property& property : properties) {
        const QString path = parent + '/' + property.name();
        // Without this test a missing element would read as empty text and could overwrite the
        // property.
        if (!storage.Exists(path))
            continue;
        // Tested before isWritable(), so members are read even when the property holding them
        // cannot be assigned.
        if (const auto members = property.members())
            Read(storage, path, *members);
        else if (property.isWritable())
            ReadValue(storage, path, property);
    }
}

} // namespace

void WritePersistent(TAppStorage& storage, const QString& path, const reflect::Object& object)
{
    Write(storage, path, reflect::propertiesOf(object));
}

void ReadPersistent(const TAppStorage& storage, const QString& path, reflect::Object& object)
{
    Read(storage, path, reflect::Properties(object));
}

} // namespace quenley
