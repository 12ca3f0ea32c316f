#pragma once

#include "platform/office/package/office_package.h"

namespace quenley {

/// Which cells of a workbook show which nodes of an XML document.
struct XmlMap
{
    struct Cell
    {
        QString definedName;
        QString xpath;
        QString dataType;
    };

    struct Column
    {
        int index; ///< Within the table, from 0.
        QString xpath;
        QString dataType;
    };

    struct Table
    {
        QString name;
        int headerRows;
        int totalsRows;
        QList<Column> columns;
    };

    QString name;
    QString rootElement;
    xml::Namespaces namespaces;
    QList<Cell> cells;
    QList<Table> tables;
};

/// Carries a workbook's XML maps through the office, which drops them. For the time there, each single mapped cell
/// gets a defined name, so that it follows inserted and deleted rows.
class XmlMapMarks
{
public:
    XmlMapMarks() = default;
    explicit XmlMapMarks(OfficePackage& package);
    void restore(OfficePackage& saved) const;

    QList<XmlMap> maps() const;
    static bool isOwnName(const QString& definedName);

private:
    void restoreTables(OfficePackage& saved) const;
    void restoreCells(OfficePackage& saved) const;

    OfficePackage m_original;
    xml::Element m_maps;
    QList<xml::Element> m_cells;
    QList<xml::Element> m_tables;
};

} // namespace quenley
