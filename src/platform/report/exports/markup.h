#pragma once

#include "platform/archive/archive.h"

#include <QColor>
#include <QMap>
#include <QRectF>

// The writers compose their XML as text: the parts are small and fixed, and a long report has millions of elements.

namespace quenley::report {

/// An attribute with an empty value is left out.
struct Attribute
{
    Attribute(const char* name, const QString& value) : name(name), value(value) {}
    Attribute(const char* name, const char* value) : name(name), value(value) {}
    Attribute(const char* name, qint64 value) : name(name), value(QString::number(value)) {}

    const char* name;
    QString value;
};

/// `content` is markup already. An element without any is written short.
QString tag(const char* name, std::initializer_list<Attribute> attributes = {}, const QString& content = {});
inline QString wrap(const char* name, const QString& content)
{
    return tag(name, {}, content);
}

QByteArray xmlFile(const QString& root);
/// "RRGGBB"
QString hexOf(const QColor& color);

/// An Office Open XML file in the making. Paths are from the root of the package, without a leading "/".
class Package
{
public:
    static constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    static constexpr const char* kDrawing = "http://schemas.openxmlformats.org/drawingml/2006/main";

    /// `type` is the end of the content type: "wordprocessingml.document.main".
    void addPart(const QString& path, const QString& type, const QString& root);
    /// From a part, or from the package for an empty path. Answers the ID of the relationship.
    QString relate(const QString& from, const QString& type, const QString& to);
    /// Answers the fill by which a drawing of that part shows the picture.
    QString addPicture(const QString& from, const QByteArray& png);

    QByteArray finish();

private:
    QList<ArchiveFile> m_files;
    QString m_types;
    QMap<QString, QStringList> m_relationships;
};

/// English metric units, the lengths of drawings.
qint64 emu(double millimetres);
/// The place and the rectangular outline of a drawing.
QString drawingFrame(const QRectF& millimetres);

} // namespace quenley::report
