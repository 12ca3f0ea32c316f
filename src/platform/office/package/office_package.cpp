/*
 * Keeps the files of an Office Open XML archive as bytes in a map and follows or edits the
 * relationships between them. Relationships and content types are themselves XML parts, parsed
 * anew for each request; a change to such a document counts only once setXmlPart() has stored it.
 * Adding, removing or copying a part therefore updates three things together: the content, its
 * entry in the content types and the relationship list of its source.
 */
#include "platform/office/package/office_package.h"

#include "platform/archive/archive.h"

#include <QCoreApplication>
#include <QDir>

namespace quenley {

namespace {

const QString kContentTypes = "[Content_Types].xml";
const QString kStandardTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const QString kRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";

QString folderOf(const QString& part)
{
    return part.left(part.lastIndexOf('/') + 1);
}

// For word/document.xml this gives word/_rels/document.xml.rels, and for the package itself, with
// its empty name, _rels/.rels.
QString relationshipsPartOf(const QString& part)
{
    return folderOf(part) + "_rels/" + part.section('/', -1) + ".rels";
}

bool isOfType(const QString& typeUri, const QString& type)
{
    return typeUri.section('/', -1) == type;
}

xml::Element overrideOf(const xml::Document& contentTypes, const QString& part)
{
    for (const xml::Element& entry : contentTypes.root().children("Override")) {
        if (entry.attribute("PartName") == '/' + part)
            return entry;
    }
    return {};
}

} // namespace

OfficePackage::OfficePackage(const QByteArray& file)
{
    const QString name = QCoreApplication::translate("Office", "The document");
    for (const ArchiveFile& entry : ArchiveReader(file, name).readAll())
        m_parts.insert(entry.name, entry.content);
    // The main part is found through the relationships, so the check has to wait until the map is
    // filled.
    if (mainPart().isEmpty())
        throw Error(QCoreApplication::translate("Office", "The file is not an Office Open XML document."));
}

QByteArray OfficePackage::toBytes() const
{
    QList<ArchiveFile> files;
    // The map is sorted by name, which would put digits and capitals before the bracket; the
    // content types are moved to the front regardless.
    for (const auto& [name, content] : m_parts.asKeyValueRange())
        files.insert(name == kContentTypes ? 0 : files.size(), {name, content});
    return packArchive(files, ArchiveFormat::Zip);
}

xml::Document OfficePackage::xmlPart(const QString& name) const
{
    // A source without relationships ends up here too: relationships() then finds no children, and
    // addPart() gives the empty document a root.
    if (!m_parts.contains(name))
        return {};
    return xml::Document::fromBytes(m_parts[name], {.name = name, .keepWhitespace = true});
}

void OfficePackage::setXmlPart(const QString& name, const xml::Document& document)
{
    m_parts[name] = document.toBytes();
}

QStringList OfficePackage::relatedParts(const QString& source, const QString& type) const
{
    QStringList parts;
    for (const Relationship& relationship : relationships(source)) {
        if (isOfType(relationship.type, type))
            parts << relationship.target;
    }
    return parts;
}

QString OfficePackage::partById(const QString& source, const QString& relationshipId) const
{
    for (const Relationship& relationship : relationships(source)) {
        if (relationship.element.attribute("Id") == relationshipId)
            return relationship.target;
    }
    return {};
}

// A part that exists under the name gets the new content and content type, but a relationship is
// added on each call.
void OfficePackage::addPart(const QString& source, const QString& type, const QString& name, const QString& contentType,
                            const QByteArray& content)
{
    m_parts[name] = content;

    const xml::Document types = xmlPart(kContentTypes);
    xml::Element entry = overrideOf(types, name);
    if (!entry)
        entry = types.root().appendChild("Override").setAttribute("PartName", '/' + name);
    entry.setAttribute("ContentType", contentType);
    setXmlPart(kContentTypes, types);

    const xml::Document list = xmlPart(relationshipsPartOf(source));
    const xml::Element root = list.ensureRoot("Relationships", kRelationships);
    // Takes the first free number: beside rId1 and rId3 the new one becomes rId2.
    int number = 1;
    while (root.selectFirst(QString("*[@Id='rId%1']").arg(number)))
        ++number;
    // The target is relative to the folder of the source. From word/document.xml to
    // customXml/item1.xml it is ../customXml/item1.xml, which relationships() resolves again.
    root.appendChild("Relationship")
        .setAttribute("Id", QString("rId%1").arg(number))
        .setAttribute("Type", type.contains('/') ? type : kStandardTypes + type)
        .setAttribute("Target", QDir('/' + folderOf(source)).relativeFilePath('/' + name));
    setXmlPart(relationshipsPartOf(source), list);
}

void OfficePackage::removeRelatedParts(const QString& type)
{
    const QString source = mainPart();
    for (const Relationship& relationship : relationships(source)) {
        if (!isOfType(relationship.type, type))
            continue;
        // The relationships of one list share a document, so each write also contains the removals
        // of the earlier rounds.
        const xml::Document list = relationship.element.document();
        relationship.element.remove();
        setXmlPart(relationshipsPartOf(source), list);
        removeTree(relationship.target);
    }
}

void OfficePackage::copyRelatedParts(const OfficePackage& other, const QString& type)
{
    if (other.relatedParts(other.mainPart(), type).isEmpty())
        return;
    // Copies keep their names from the other package. An old part still standing under such a name
    // would count as known in copyTree(), and what hangs on it would not be copied.
    removeRelatedParts(type);
    for (const Relationship& relationship : other.relationships(other.mainPart())) {
        if (isOfType(relationship.type, type))
            copyTree(other, mainPart(), relationship);
    }
}

QList<OfficePackage::Relationship> OfficePackage::relationships(const QString& source) const
{
    QList<Relationship> result;
    for (const xml::Element& element : xmlPart(relationshipsPartOf(source)).root().children("Relationship")) {
        const QString target = element.attribute("Target");
        // Relative targets start at the folder of the source, others at the root. Both end as a
        // part name without the leading slash; external targets are no parts and are left out.
        const QString path = QDir::cleanPath(target.startsWith('/') ? target : '/' + folderOf(source) + target);
        if (element.attribute("TargetMode") != "External")
            result.append({element, element.attribute("Type"), path.mid(1)});
    }
    return result;
}

// An entry for the part itself goes before one for its extension. When copyTree() passes the
// result to addPart(), it becomes an entry of its own, so the receiving package needs no default
// for the extension.
QString OfficePackage::contentType(const QString& name) const
{
    const xml::Document types = xmlPart(kContentTypes);
    if (const xml::Element entry = overrideOf(types, name))
        return entry.attribute("ContentType");
    for (const xml::Element& entry : types.root().children("Default")) {
        if (name.endsWith('.' + entry.attribute("Extension"), Qt::CaseInsensitive))
            return entry.attribute("ContentType");
    }
    return "application/octet-stream";
}

void OfficePackage::removeTree(const QString& name)
{
    // The children must be read before their list is removed. A circle ends because a part met
    // again has no list any more.
    const QList<Relationship> children = relationships(name);
    m_parts.remove(name);
    m_parts.remove(relationshipsPartOf(name));
    const xml::Document types = xmlPart(kContentTypes);
    for (const QString& part : {name, relationshipsPartOf(name)}) {
        if (const xml::Element entry = overrideOf(types, part))
            entry.remove();
    }
    // Stored before the descent, as each call edits its own copy; storing it afterwards would
    // bring back the entries that the children removed.
    setXmlPart(kContentTypes, types);
    for (const Relationship& child : children)
        removeTree(child.target);
}

void OfficePackage::copyTree(const OfficePackage& other, const QString& source, const Relationship& relationship)
{
    const QString& name = relationship.target;
    // Asked before addPart(), which makes every name known. A part met again still gets the
    // relationship from its new source, but its children are not followed a second time.
    const bool isKnown = m_parts.contains(name); // Relationships may run in circles.
    addPart(source, relationship.type, name, other.contentType(name), other.part(name));
    if (isKnown)
        return;
    for (const Relationship& child : other.relationships(name))
        copyTree(other, name, child);
}

} // namespace quenley
