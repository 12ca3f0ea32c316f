/*
 * Turns an object's properties into an element tree by reflection, and reads such a tree back into
 * an object. The writing variants all build their document in Serialize and differ only in the
 * form they hand out; the reading variants parse their input and pass it to DeSerialize, which
 * checks the root first. From there WriteObject and WriteProperty, or ReadObject and ReadProperty,
 * call each other down the nesting, while data sets branch off to WriteRows and ReadRows. Elements
 * that match nothing end in PassOver, where Options decide between silence and an error.
 */
#include "util/xml/serializer.h"

#include "platform/data/data_set.h"

#include <QLocale>

namespace quenley {

namespace {

using reflect::Kind;

constexpr xml::WriteOptions kWithoutDeclaration{.declaration = false};

// Writing and reading both take the name from here, so a document written without a name fits an
// object of the same class.
QString RootName(const reflect::Object& object, const QString& given)
{
    return given.isEmpty() ? reflect::className(typeid(object)) : given;
}

/// Documents show these texts to their readers, so numbers have the user's decimal separator. Reading takes either.
QString WrittenText(const reflect::Property& property)
{
    // With a decimal comma, 2.5 is written as 2,5. Other kinds keep their dots, since a dot in a
    // string is not a decimal separator.
    const bool isFraction =
        property.kind() == Kind::Float || property.kind() == Kind::Decimal || property.kind() == Kind::DateTime;
    return isFraction && QLocale().decimalPoint() == "," ? property.text().replace(u'.', u',') : property.text();
}

void WriteRows(const DataSet& dataSet, const xml::Element& element)
{
    // The caller has already added the property's element, so a closed data set leaves it empty.
    // Read into an open data set, an empty element removes the rows.
    if (!dataSet.isOpen())
        return;
    for (const Row& row : dataSet.rows()) {
        const xml::Element record = element.appendChild("Record");
        // Calculated fields are written as well; FillRow skips them on the way back.
        for (int index = 0; index < dataSet.fieldCount(); ++index)
            record.appendChild(dataSet.field(index).name(), row[index].toString());
    }
}

void FillRow(DataSet& dataSet, const xml::Element& record)
{
    // The first bad cell ends the loop, so the cells after it are not set either. ReadRows still
    // posts the row.
    try {
        for (const xml::Element& cell : record.children()) {
            const int index = dataSet.fieldIndex(cell.localName());
            // A cell that names no field is skipped here whatever Options say, as PassOver is not
            // asked.
            if (index < 0 || dataSet.field(index).isCalculated())
                continue;
            const bool keepsEmptyText = dataSet.field(index).type() == FieldType::Memo;
            dataSet.set(index, keepsEmptyText ? Value(cell.text()) : Value::textOrNull(cell.text()));
        }
    } catch (const Error&) {
        // The row keeps the values that came before the bad one.
    }
}

// The document's rows replace those of the data set; the two are not merged.
void ReadRows(DataSet& dataSet, const xml::Element& element)
{
    if (!dataSet.isOpen() || dataSet.isReadOnly())
        return;
    // Lives until the function returns, so it spans both the removal and the new rows.
    const DataSet::Batch batch(dataSet);
    for (const Row& row : dataSet.rows())
        dataSet.remove(row.id());

    for (const xml::Element& record : element.children()) {
        // A child of another name ends the reading: the records before it stay, any after it are
        // not read.
        if (record.localName() != "Record")
            return;
        try {
            dataSet.append();
            FillRow(dataSet, record);
            dataSet.post();
        } catch (const Error&) {
            // FillRow keeps its own errors, so an Error here comes from append or post. Only this
            // row is dropped, and the loop goes on.
            dataSet.cancel();
        }
    }
}

} // namespace

xml::Document TRyXMLSerializer::Serialize(const reflect::Object& object, const QString& rootName) const
{
    const xml::Document document;
    WriteObject(reflect::propertiesOf(object), document.ensureRoot(RootName(object, rootName), FNamespace));
    return document;
}

QString TRyXMLSerializer::SerializeToString(const reflect::Object& object, const QString& rootName) const
{
    return Serialize(object, rootName).toText(kWithoutDeclaration);
}

QByteArray TRyXMLSerializer::SerializeToStream(const reflect::Object& object, const QString& rootName) const
{
    return Serialize(object, rootName).toBytes(kWithoutDeclaration);
}

void TRyXMLSerializer::SerializeToFile(const reflect::Object& object, const QString& fileName,
                                       const QString& rootName) const
{
    Serialize(object, rootName).save(fileName, kWithoutDeclaration);
}

void TRyXMLSerializer::DeSerialize(reflect::Object& object, const xml::Document& document,
                                   const QString& rootName) const
{
    // Only the local name is compared, so neither a prefix nor FNamespace matters. On another name
    // the object stays untouched.
    if (document.root().localName() == RootName(object, rootName))
        ReadObject(reflect::Properties(object), document.root());
    else
        PassOver(document.root());
}

void TRyXMLSerializer::DeSerializeFromString(reflect::Object& object, const QString& text,
                                             const QString& rootName) const
{
    DeSerialize(object, xml::Document::fromText(text), rootName);
}

void TRyXMLSerializer::DeSerializeFromStream(reflect::Object& object, const QByteArray& bytes,
                                             const QString& rootName) const
{
    DeSerialize(object, xml::Document::fromBytes(bytes), rootName);
}

void TRyXMLSerializer::WriteObject(const reflect::Properties& properties, const xml::Element& element) const
{
    // The element is named by the item's own class, because ReadObject has nothing but that name
    // from which to append the item again.
    for (reflect::Object* item : properties.items().objects)
        WriteObject(reflect::Properties(*item), element.appendChild(reflect::className(typeid(*item))));
    for (const reflect::Property& property : properties) {
        if (property.isStored())
            WriteProperty(property, element);
    }
}

void TRyXMLSerializer::WriteProperty(const reflect::Property& property, const xml::Element& parent) const
{
    if (property.isValue()) {
        const QString text = WrittenText(property);
        // Only single values can be left out; a nested object or data set gets its element even
        // when nothing is in it. Reading resets nothing, so a value left out here keeps whatever
        // the target object already holds.
        const bool isExcluded = (Options.contains(seoExcludeEmptyValues) && text.isEmpty()) ||
                                (Options.contains(seoExcludeDefaultValues) && property.hasDefaultValue());
        if (!isExcluded)
            parent.appendChild(property.name(), text);
    } else if (const auto members = property.members()) {
        WriteObject(*members, parent.appendChild(property.name()));
    } else if (const DataSet* dataSet = property.pointer<DataSet>()) {
        WriteRows(*dataSet, parent.appendChild(property.name()));
    }
}

void TRyXMLSerializer::ReadObject(const reflect::Properties& properties, const xml::Element& element) const
{
    const auto& appendItem = properties.items().append;
    for (const xml::Element& child : element.children()) {
        // The collection is asked first, so an item's class name wins over a property of the same
        // name. Without a collection, or when it returns null, the child is taken as a property.
        if (reflect::Object* item = appendItem ? appendItem(child.localName()) : nullptr)
            ReadObject(reflect::Properties(*item), child);
        else
            ReadProperty(properties.find(child.localName()), child);
    }
}

void TRyXMLSerializer::ReadProperty(const reflect::Property* property, const xml::Element& element) const
{
    // Only a value has to be writable: nested objects and data sets are filled in place. A
    // property that is none of the three is skipped without an error.
    if (!property || (property->isValue() && !property->isWritable()))
        PassOver(element);
    else if (property->isValue())
        property->setText(element.text());
    else if (const auto members = property->members())
        ReadObject(*members, element);
    else if (DataSet* dataSet = property->pointer<DataSet>())
        ReadRows(*dataSet, element);
}

void TRyXMLSerializer::PassOver(const xml::Element& unknown) const
{
    // When this throws, what was read before the element stays in the object.
    if (!Options.contains(seoIgnoreUnknownTags))
        throw Error(tr("Unknown property: %1").arg(unknown.name()));
}

QByteArray SerializeObject(const reflect::Object& object)
{
    return TRyXMLSerializer().SerializeToStream(object);
}

void DeserializeObject(reflect::Object& object, const QByteArray& bytes)
{
    TRyXMLSerializer().DeSerializeFromStream(object, bytes);
}

} // namespace quenley
