#pragma once

#include "platform/office/cell_area.h"
#include "platform/office/package/office_package.h"

namespace quenley {

/// The main part of a closed XLSX workbook: its sheets and defined names, and through these its cells.
/// Names are compared without regard to case. Changes go to the package at once.
class WorkbookPart
{
public:
    struct Sheet
    {
        QString name;
        QString part;
    };

    struct Place
    {
        Sheet sheet;
        CellArea area;
    };

    explicit WorkbookPart(OfficePackage& package);

    QList<Sheet> sheets() const;

    QStringList names() const;
    /// Nothing for an unknown name, and for one that stands for anything but a rectangle of cells.
    std::optional<Place> placeOf(const QString& name) const;
    void defineName(const QString& name, const Place& place);
    void removeName(const QString& name);

    /// The first cell's stored value: a number in invariant form, a formula's last result.
    QString text(const Place& place) const;
    bool hasFormula(const Place& place) const;
    /// Stores a plain number as a number and anything else as text, keeping the cell's format.
    void setText(const Place& place, const QString& text);

    /// Whether the stored results of formulas are out of date.
    bool needsCalculation() const;

    /// The name by which macros know the workbook.
    QString codeName() const;
    void setCodeName(const QString& name);

private:
    xml::Element definition(const QString& name) const;
    xml::Element section(const QString& name);
    xml::Element cell(const Place& place) const;
    void save();

    OfficePackage& m_package;
    QString m_part;
    xml::Document m_document;
};

} // namespace quenley
