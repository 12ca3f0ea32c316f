#pragma once

#include "platform/xml/xml.h"

#include <QMap>

namespace quenley {

/// The parts of an Office Open XML file, in memory. Parts are named by their path without the leading "/"; the package
/// itself, as a source of relationships, has the empty name. Types of relationship are compared by their last segment.
class OfficePackage
{
public:
    OfficePackage() = default;
    explicit OfficePackage(const QByteArray& file);
    QByteArray toBytes() const;

    bool operator==(const OfficePackage&) const = default;

    /// Empty when there is no such part.
    QByteArray part(const QString& name) const { return m_parts.value(name); }
    xml::Document xmlPart(const QString& name) const;
    void setXmlPart(const QString& name, const xml::Document& document);

    /// The document or workbook; empty in an empty package.
    QString mainPart() const { return relatedParts({}, "officeDocument").value(0); }
    QStringList relatedParts(const QString& source, const QString& type) const;
    QString partById(const QString& source, const QString& relationshipId) const;

    /// Adds a part and the relationship to it. A type without "/" is one of the standard ones.
    void addPart(const QString& source, const QString& type, const QString& name, const QString& contentType,
                 const QByteArray& content);
    /// Removes the main part's related parts of a type, with all that hangs on them.
    void removeRelatedParts(const QString& type);
    /// Replaces the main part's related parts of a type by those of another package.
    void copyRelatedParts(const OfficePackage& other, const QString& type);

private:
    struct Relationship
    {
        xml::Element element;
        QString type;
        QString target;
    };

    QList<Relationship> relationships(const QString& source) const;
    QString contentType(const QString& name) const;
    void removeTree(const QString& name);
    void copyTree(const OfficePackage& other, const QString& source, const Relationship& relationship);

    QMap<QString, QByteArray> m_parts;
};

} // namespace quenley
