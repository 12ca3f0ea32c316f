#pragma once

#include <QList>
#include <QStringList>

// What a template may contain. The reader checks against it, the engine takes its defaults, the designer its palette
// and property lists.

namespace quenley::report {

enum class Role { Report, Style, Script, Dialog, Control, Page, Band, Object, Highlight, Series };

enum class PropertyType {
    Text,
    LongText,
    Expression,
    Number,
    Boolean,
    Color,
    Choice,
    Font,
    Picture,    ///< Base64 of an image file.
    SourceName, ///< Names a data source.
    PageName,
    StyleNames, ///< Separated by blanks; later ones win.
};

struct Property
{
    QString name;
    QString caption;
    PropertyType type = PropertyType::Text;
    QString defaultValue = {};
    QStringList choices = {};
    double minimum = 0;
    double maximum = 0;
    QString category = {};

    bool accepts(const QString& value) const;
};

struct Kind
{
    QString name;
    Role role;
    QString caption;
    QString icon;
    QList<Property> properties;

    const Property* find(const QString& property) const;
    bool canContain(const Kind& child) const;
};

const QList<Kind>& kinds();
/// Null for an unknown name.
const Kind* findKind(const QString& name);

} // namespace quenley::report
