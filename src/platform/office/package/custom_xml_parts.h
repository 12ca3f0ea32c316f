#pragma once

#include "platform/office/package/office_package.h"

#include <optional>

namespace quenley {

/// Ties a content control to a node of a custom XML part.
struct DataBinding
{
    QString partId;
    QString xpath;
    xml::Namespaces namespaces;
};

/// Reads declarations of the form "xmlns:a='uri' xmlns:b='uri'".
xml::Namespaces parseNamespaceDeclarations(const QString& declarations);

/// The XML documents that a program keeps inside a Word document or a workbook.
class CustomXmlParts
{
public:
    CustomXmlParts() = default;
    explicit CustomXmlParts(const OfficePackage& package);
    /// Replaces all custom XML parts of the package.
    void writeTo(OfficePackage& package) const;

    /// The first part whose root element is in the namespace.
    std::optional<QString> find(const QString& namespaceUri) const;
    /// Puts the XML in the place of the first part of the namespace, whose bindings it takes over. It is added when
    /// there is none, or when the namespace is empty. Malformed XML is an error.
    void replace(const QString& xml, const QString& namespaceUri);

    /// Nothing when no part has the node.
    std::optional<QString> value(const DataBinding& binding) const;
    void setValue(const DataBinding& binding, const QString& value);

private:
    struct Part
    {
        QString id;
        xml::Document content;
        QByteArray properties;
    };

    qsizetype indexOf(const QString& namespaceUri) const;
    xml::Element rootFor(const DataBinding& binding) const;

    QList<Part> m_parts;
};

} // namespace quenley
