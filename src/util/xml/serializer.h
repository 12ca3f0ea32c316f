#pragma once

#include "platform/reflect/reflect.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>

#include <set>

namespace quenley {

enum TRySerializerOption { seoExcludeEmptyValues, seoExcludeDefaultValues, seoIgnoreUnknownTags };
using TRySerializerOptions = std::set<TRySerializerOption>;

/// Writes an object's stored properties as XML, one element each, and reads such a document into an existing object.
///
/// A nested object is a nested element. The items of a collection come before its properties, each named by its class;
/// reading adds to the items that are there. A property that is a DataSet* holds one "Record" for each row. The root is
/// named by `rootName`, or else by the object's class, and there is no XML declaration.
class TRyXMLSerializer
{
    Q_DECLARE_TR_FUNCTIONS(TRyXMLSerializer)

public:
    explicit TRyXMLSerializer(QString namespaceUri = {}) : FNamespace(std::move(namespaceUri)) {}

    /// Without seoIgnoreUnknownTags, another root and an element that names no writable property are errors.
    TRySerializerOptions Options{seoIgnoreUnknownTags};

    xml::Document Serialize(const reflect::Object& object, const QString& rootName = {}) const;
    QString SerializeToString(const reflect::Object& object, const QString& rootName = {}) const;
    QByteArray SerializeToStream(const reflect::Object& object, const QString& rootName = {}) const;
    void SerializeToFile(const reflect::Object& object, const QString& fileName, const QString& rootName = {}) const;

    /// A value that its property cannot take is an error; what was read before it stays.
    void DeSerialize(reflect::Object& object, const xml::Document& document, const QString& rootName = {}) const;
    void DeSerializeFromString(reflect::Object& object, const QString& text, const QString& rootName = {}) const;
    void DeSerializeFromStream(reflect::Object& object, const QByteArray& bytes, const QString& rootName = {}) const;

private:
    void WriteObject(const reflect::Properties& properties, const xml::Element& element) const;
    void WriteProperty(const reflect::Property& property, const xml::Element& parent) const;
    void ReadObject(const reflect::Properties& properties, const xml::Element& element) const;
    void ReadProperty(const reflect::Property* property, const xml::Element& element) const;
    void PassOver(const xml::Element& unknown) const;

    QString FNamespace;
};

/// With no namespace and the default options.
QByteArray SerializeObject(const reflect::Object& object);
void DeserializeObject(reflect::Object& object, const QByteArray& bytes);

} // namespace quenley
