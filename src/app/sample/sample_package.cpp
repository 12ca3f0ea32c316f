/*
 * Packs parts into a Zip archive laid out as an office package. Two parts are generated, the
 * content types and the root relationships, and go ahead of the caller's; the first of the
 * caller's parts is the one the package points at, so their order matters.
 */
#include "app/sample/sample_package.h"

#include "platform/archive/archive.h"

namespace quenley {

QString singleRelationship(const QString& type, const QString& target)
{
    return QString(kXmlDeclaration) +
           QString(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type="%1/%2" Target="%3"/></Relationships>)")
               .arg(kDocumentRelationships, type, target);
}

QByteArray officePackage(const QList<OfficePart>& parts)
{
    QString types =
        QString(kXmlDeclaration) +
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)";
    for (const OfficePart& part : parts)
        if (!part.ContentType.isEmpty())
            types += QString(R"(<Override PartName="/%1" ContentType="%2"/>)").arg(part.Path, part.ContentType);
    types += "</Types>";
    // For an empty list `value(0)` gives an empty part, and so an empty target, where an index
    // would be out of range.
    QList<ArchiveFile> files{{"[Content_Types].xml", types.toUtf8()},
                             {"_rels/.rels", singleRelationship("officeDocument", parts.value(0).Path).toUtf8()}};
    for (const OfficePart& part : parts)
        files.push_back({part.Path, part.Data});
    return packArchive(files, ArchiveFormat::Zip);
}

} // namespace quenley
