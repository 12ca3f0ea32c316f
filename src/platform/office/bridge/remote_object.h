#pragma once

#include <QVariant>

#include <memory>
#include <vector>

namespace quenley {

class RemoteDocument;

/// An object of the office's object model (UNO), called by name. Every call is one trip to the host, and raises
/// OfficeError when the office does. See protocol.h for how values travel.
class RemoteObject
{
public:
    RemoteObject() = default;
    static RemoteObject modelOf(std::shared_ptr<RemoteDocument> document);

    explicit operator bool() const { return bool(m_handle); }
    /// The object as an argument of a call.
    operator QVariant() const;

    QVariant call(const QString& method, const QVariantList& arguments = {}) const;
    QVariant get(const QString& property) const;
    void set(const QString& property, const QVariant& value) const { set({{property, value}}); }
    void set(const QVariantMap& properties) const;

    /// The object that a method gives or a property holds; null when there is none.
    RemoteObject object(const QString& method, const QVariantList& arguments = {}) const;
    RemoteObject operator[](const char* property) const;
    /// The object that a value given back holds, such as one among a list of properties; null when it holds none.
    RemoteObject wrap(const QVariant& value) const;

    /// A new object of the office's global services.
    RemoteObject service(const QString& name) const;
    RemoteObject model() const;
    RemoteDocument& document() const;
    bool supports(const QString& service) const;

    // For collections.
    RemoteObject at(int index) const { return object("getByIndex", {index}); }
    RemoteObject named(const QString& name) const { return object("getByName", {name}); }
    QStringList names() const { return call("getElementNames").toStringList(); }
    /// Of a collection that has an index, and of one that can be enumerated.
    std::vector<RemoteObject> items() const;
    std::vector<RemoteObject> elements() const;

private:
    struct Handle;

    RemoteObject(std::shared_ptr<RemoteDocument> document, int handle);
    QVariant request(const QString& operation, const QVariantList& arguments) const;

    std::shared_ptr<Handle> m_handle;
};

/// A structure of the object model; `type` is its name below com.sun.star.
QVariantMap unoStruct(const QString& type, QVariantMap fields = {});

} // namespace quenley
