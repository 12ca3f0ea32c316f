/*
 * Holds a package's custom XML parts as parsed documents and finds them by root namespace or by
 * data binding. The constructor reads them out of the package, so what replace() and setValue()
 * change reaches a package only through writeTo(). For a binding, rootFor() picks the part; the
 * element that it returns still belongs to the stored document, so writing to it changes m_parts.
 */
#include "platform/office/package/custom_xml_parts.h"

#include <QRegularExpression>
#include <QUuid>

namespace quenley {

namespace {

const QString kDataStore = "http://schemas.openxmlformats.org/officeDocument/2006/customXml";

QByteArray propertiesFor(const QString& id)
{
    return QString(R"(<ds:datastoreItem xmlns:ds="%1" ds:itemID="%2"/>)").arg(kDataStore, id).toUtf8();
}

/// A binding that makes no sense binds nothing; it does not keep the document from opening.
bool hasNode(const xml::Element& root, const DataBinding& binding)
{
    // A node that is there but empty counts as well, so value() can tell an empty node from a
    // missing one.
    try {
        return root.evaluate(QString("boolean(%1)").arg(binding.xpath), binding.namespaces) == "true";
    } catch (const xml::XmlError&) {
        return false;
    }
}

} // namespace

xml::Namespaces parseNamespaceDeclarations(const QString& declarations)
{
    // The closing quote must be of the same kind as the opening one. From xmlns:a='urn:x' come the
    // prefix a and the URI urn:x; a declaration without a prefix does not match.
    static const QRegularExpression declaration(R"(xmlns:([^\s=]+)\s*=\s*(['"])(.*?)\2)");
    xml::Namespaces namespaces;
    for (const QRegularExpressionMatch& match : declaration.globalMatch(declarations))
        namespaces.insert(match.captured(1), match.captured(3));
    return namespaces;
}

CustomXmlParts::CustomXmlParts(const OfficePackage& package)
{
    for (const QString& name : package.relatedParts(package.mainPart(), "customXml")) {
        if (package.part(name).isEmpty())
            continue;
        // A part without properties gets an empty id and empty bytes here, and writeTo() then adds
        // no properties for it.
        const QString properties = package.relatedParts(name, "customXmlProps").value(0);
        m_parts.append({package.xmlPart(properties).root().attributeInNamespace(kDataStore, "itemID"),
                        package.xmlPart(name), package.part(properties)});
    }
}

void CustomXmlParts::writeTo(OfficePackage& package) const
{
    package.removeRelatedParts("customXml");
    // The removal above must precede the loop, or it would take the new parts away too. Numbers
    // follow the list from 1: the second part becomes customXml/item2.xml.
    int number = 0;
    for (const Part& part : m_parts) {
        const QString name = QString("customXml/item%1.xml").arg(++number);
        package.addPart(package.mainPart(), "customXml", name, "application/xml", part.content.toBytes());
        if (!part.properties.isEmpty()) {
            package.addPart(name, "customXmlProps", QString("customXml/itemProps%1.xml").arg(number),
                            "application/vnd.openxmlformats-officedocument.customXmlProperties+xml", part.properties);
        }
    }
}

std::optional<QString> CustomXmlParts::find(const QString& namespaceUri) const
{
    const qsizetype index = indexOf(namespaceUri);
    if (index < 0)
        return std::nullopt;
    return m_parts[index].content.toText({.declaration = false}).trimmed();
}

void CustomXmlParts::replace(const QString& xml, const QString& namespaceUri)
{
    const xml::Document content = xml::Document::fromText(xml, {.keepWhitespace = true});
    // Only the content is exchanged. The id and the properties stay, so a binding that names the
    // part by its id still matches.
    if (const qsizetype index = namespaceUri.isEmpty() ? -1 : indexOf(namespaceUri); index >= 0) {
        m_parts[index].content = content;
    } else {
        const QString id = QUuid::createUuid().toString().toUpper();
        m_parts.append({id, content, propertiesFor(id)});
    }
}

std::optional<QString> CustomXmlParts::value(const DataBinding& binding) const
{
    const xml::Element root = rootFor(binding);
    if (!root)
        return std::nullopt;
    return root.evaluate(binding.xpath, binding.namespaces);
}

void CustomXmlParts::setValue(const DataBinding& binding, const QString& value)
{
    const xml::Element root = rootFor(binding);
    if (!root)
        return;
    // A path to an attribute selects no element. For /a/b/@c, name() then gives c, and /a/b/@c/..
    // is the element b, on which c is set.
    if (const xml::Element element = root.selectFirst(binding.xpath, binding.namespaces)) {
        element.setText(value);
    } else if (const QString attribute = root.evaluate(QString("name(%1)").arg(binding.xpath), binding.namespaces);
               !attribute.isEmpty()) {
        root.selectFirst(binding.xpath + "/..", binding.namespaces).setAttribute(attribute, value);
    }
}

qsizetype CustomXmlParts::indexOf(const QString& namespaceUri) const
{
    const auto found =
        std::ranges::find(m_parts, namespaceUri, [](const Part& part) { return part.content.root().namespaceUri(); });
    return found == m_parts.end() ? -1 : found - m_parts.begin();
}

/// As in Word: the part that the binding names, or else any that has the node.
xml::Element CustomXmlParts::rootFor(const DataBinding& binding) const
{
    xml::Element first;
    for (const Part& part : m_parts) {
        // Even the part that the binding names is passed over when it lacks the node. If two parts
        // have the node and the second is named, the first is remembered but the second returned.
        if (!hasNode(part.content.root(), binding))
            continue;
        if (part.id.compare(binding.partId, Qt::CaseInsensitive) == 0)
            return part.content.root();
        if (!first)
            first = part.content.root();
    }
    return first;
}

} // namespace quenley
