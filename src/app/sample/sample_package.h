#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quenley {

/// The declaration that opens every XML part of the sample's office files.
inline constexpr const char* kXmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
/// The namespace of the relationships between an office file's parts.
inline constexpr const char* kDocumentRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/// One part of an office file: its path in the package, its content type (empty where the defaults name it) and its
/// bytes.
struct OfficePart
{
    QString Path;
    QString ContentType;
    QByteArray Data;
};

/// A relationship part that holds the one relationship "rId1" of the kind `type` to `target`.
QString singleRelationship(const QString& type, const QString& target);

/// An office file of `parts`, in their order: the content types, and the package's relationship to the first part.
QByteArray officePackage(const QList<OfficePart>& parts);

} // namespace quenley
