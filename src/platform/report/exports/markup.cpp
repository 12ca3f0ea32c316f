/*
 * Builds XML as strings and gathers the files of an office package. Parts, pictures and
 * relationships can be added in any order; finish then writes the relationships and the list of
 * content types and packs everything into a zip archive, so it is called once, at the end.
 */
#include "platform/report/exports/markup.h"

#include <QDir>

namespace quenley::report {

QString tag(const char* name, std::initializer_list<Attribute> attributes, const QString& content)
{
    QString markup = '<' + QString(name);
    for (const Attribute& attribute : attributes) {
        // An attribute with an empty value is left out, which lets callers pass optional ones as
        // empty strings. Values are escaped here; content is markup and goes in as it is.
        if (!attribute.value.isEmpty())
            markup += ' ' + QString(attribute.name) + "=\"" + attribute.value.toHtmlEscaped() + '"';
    }
    return content.isEmpty() ? markup + "/>" : markup + '>' + content + "</" + name + '>';
}

QByteArray xmlFile(const QString& root)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + root.toUtf8();
}

QString hexOf(const QColor& color)
{
    // Cuts the "#" from a name such as "#ff8000" and gives "FF8000".
    return color.name().mid(1).toUpper();
}

void Package::addPart(const QString& path, const QString& type, const QString& root)
{
    // Adding a part does not link it; the caller relates it to its source.
    m_files.append({path, xmlFile(root)});
    m_types += tag("Override", {{"PartName", '/' + path},
                                {"ContentType", "application/vnd.openxmlformats-officedocument." + type + "+xml"}});
}

QString Package::relate(const QString& from, const QString& type, const QString& to)
{
    // Ids count separately for each source, starting at "rId1".
    QStringList& relationships = m_relationships[from];
    const QString id = QString("rId%1").arg(relationships.size() + 1);
    // Targets are relative to the source's folder: from "word/document.xml",
    // "word/media/image1.png" becomes "media/image1.png". An empty source means the root.
    const QString target = QDir('/' + from.left(from.lastIndexOf('/') + 1)).relativeFilePath('/' + to);
    relationships << tag("Relationship", {{"Id", id}, {"Type", kRelationships + ('/' + type)}, {"Target", target}});
    return id;
}

QString Package::addPicture(const QString& from, const QByteArray& png)
{
    // The list of files only grows, so the number is unique, though it may skip some: after two
    // files comes "image3.png".
    const QString path = from.section('/', 0, 0) + QString("/media/image%1.png").arg(m_files.size() + 1);
    m_files.append({path, png});
    return tag("a:blip", {{"r:embed", relate(from, "image", path)}}) + wrap("a:stretch", tag("a:fillRect"));
}

QByteArray Package::finish()
{
    const QString schemas = "http://schemas.openxmlformats.org/package/2006/";
    for (const auto& [from, relationships] : m_relationships.asKeyValueRange()) {
        // The relationships of "word/document.xml" go to "word/_rels/document.xml.rels", those of
        // the package itself to "_rels/.rels".
        m_files.append({QString(from).insert(from.lastIndexOf('/') + 1, "_rels/") + ".rels",
                        xmlFile(tag("Relationships", {{"xmlns", schemas + "relationships"}}, relationships.join("")))});
    }
    const QString defaults =
        tag("Default",
            {{"Extension", "rels"}, {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}}) +
        tag("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}}) +
        tag("Default", {{"Extension", "png"}, {"ContentType", "image/png"}});
    m_files.prepend(
        {"[Content_Types].xml", xmlFile(tag("Types", {{"xmlns", schemas + "content-types"}}, defaults + m_types))});
    return packArchive(m_files, ArchiveFormat::Zip);
}

qint64 emu(double millimetres)
{
    // An inch has 914400 of these units, which makes 36000 to a millimetre.
    return qRound64(millimetres * 36000);
}

QString drawingFrame(const QRectF& millimetres)
{
    return wrap("a:xfrm", tag("a:off", {{"x", emu(millimetres.x())}, {"y", emu(millimetres.y())}}) +
                              tag("a:ext", {{"cx", emu(millimetres.width())}, {"cy", emu(millimetres.height())}})) +
           tag("a:prstGeom", {{"prst", "rect"}}, tag("a:avLst"));
}

} // namespace quenley::report
