#pragma once

#include "platform/office/host/uno.h"

#include <com/sun/star/script/XInvocation.hpp>

#include <QVariant>

#include <unordered_map>

namespace quenley::office {

/// The objects of one document that the program holds handles to, and calls on them by name.
class ObjectTable
{
public:
    ObjectTable(Context context, const Object& model);

    QVariant invoke(int handle, const QString& method, const QVariantList& arguments);
    QVariant property(int handle, const QString& name);
    void setProperties(int handle, const QVariantMap& values);
    QVariant createService(const QString& name);
    void release(int handle);

private:
    struct Entry
    {
        Object object;
        Reference<css::script::XInvocation> invocation;
    };

    Reference<css::script::XInvocation> invocationOf(int handle);
    /// Through the object's own way of taking several properties at once; false where it has none.
    bool setAllAtOnce(int handle, const QVariantMap& values);
    Object newService(const QString& name) const;

    QVariant toVariant(const void* value, const css::uno::Type& type);
    QVariant toVariant(const Any& value) { return toVariant(value.getValue(), value.getValueType()); }
    QVariant sequenceToVariant(const uno_Sequence& sequence, const css::uno::Type& type);
    QVariant structToVariant(const void* value, const css::uno::Type& type);
    QVariant handleOf(const Object& object);

    Any toAny(const QVariant& value) const;
    Any listToAny(const QVariantList& list) const;
    Any mapToAny(const QVariantMap& map) const;
    Any structToAny(const QVariantMap& fields) const;
    Any converted(const Any& value, const css::uno::Type& type) const;

    Context m_context;
    std::unordered_map<int, Entry> m_objects;
    int m_lastHandle;
};

} // namespace quenley::office
