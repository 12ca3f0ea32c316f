/*
 * Turns method calls and property access on office objects into requests to their document, and
 * wraps object handles in the answers as new objects. Copies of an object share one handle, and
 * the last copy to go queues its number for release. The handle also keeps the document open for
 * as long as an object of it exists. An object without a handle is null: calls and property access
 * on it raise OfficeError, while service(), model() and document() require one that is not null.
 */
#include "platform/office/bridge/remote_object.h"

#include "platform/office/bridge/protocol.h"
#include "platform/office/bridge/remote_document.h"
#include "platform/office/office_error.h"

namespace quenley {

using namespace office;

struct RemoteObject::Handle
{
    // Only queues the number, so nothing is sent or raised here. The document is still there, as
    // members go after this body.
    ~Handle() { document->release(number); }

    std::shared_ptr<RemoteDocument> document;
    int number;
};

RemoteObject::RemoteObject(std::shared_ptr<RemoteDocument> document, int handle)
    : m_handle(new Handle{std::move(document), handle})
{
}

RemoteObject RemoteObject::modelOf(std::shared_ptr<RemoteDocument> document)
{
    return {std::move(document), kModelHandle};
}

RemoteObject::operator QVariant() const
{
    return m_handle ? QVariantMap{{kObjectHandle, m_handle->number}} : QVariant();
}

QVariant RemoteObject::call(const QString& method, const QVariantList& arguments) const
{
    // The arguments stay one nested list: at(2) sends the handle, "getByIndex" and [2].
    return request("invoke", {method, QVariant(arguments)});
}

QVariant RemoteObject::get(const QString& property) const
{
    return request("property", {property});
}

void RemoteObject::set(const QVariantMap& properties) const
{
    request("setProperties", {properties});
}

RemoteObject RemoteObject::object(const QString& method, const QVariantList& arguments) const
{
    return wrap(call(method, arguments));
}

RemoteObject RemoteObject::operator[](const char* property) const
{
    return wrap(get(property));
}

RemoteObject RemoteObject::service(const QString& name) const
{
    return wrap(m_handle->document->call("createService", {"com.sun.star." + name}));
}

RemoteObject RemoteObject::model() const
{
    return modelOf(m_handle->document);
}

RemoteDocument& RemoteObject::document() const
{
    return *m_handle->document;
}

bool RemoteObject::supports(const QString& service) const
{
    return call("supportsService", {"com.sun.star." + service}).toBool();
}

std::vector<RemoteObject> RemoteObject::items() const
{
    std::vector<RemoteObject> result;
    // The count is read once, so n items cost n + 1 trips to the host.
    for (int index = 0, count = call("getCount").toInt(); index < count; ++index)
        result.push_back(at(index));
    return result;
}

std::vector<RemoteObject> RemoteObject::elements() const
{
    std::vector<RemoteObject> result;
    const RemoteObject enumeration = object("createEnumeration");
    while (enumeration.call("hasMoreElements").toBool())
        result.push_back(enumeration.object("nextElement"));
    return result;
}

RemoteObject RemoteObject::wrap(const QVariant& value) const
{
    // A value that is no map converts to an empty one, which has no handle and so gives a null
    // object.
    const QVariant handle = value.toMap().value(kObjectHandle);
    return handle.isValid() ? RemoteObject(m_handle->document, handle.toInt()) : RemoteObject();
}

QVariant RemoteObject::request(const QString& operation, const QVariantList& arguments) const
{
    if (!m_handle)
        throw OfficeError(OfficeHost::tr("The document has no such part."));
    return m_handle->document->call(operation, QVariantList{m_handle->number} + arguments);
}

QVariantMap unoStruct(const QString& type, QVariantMap fields)
{
    fields.insert(kStructType, "com.sun.star." + type);
    return fields;
}

} // namespace quenley
