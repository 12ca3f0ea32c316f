#pragma once

#include "platform/office/cell_range.h"
#include "platform/office/office_document.h"
#include "platform/office/package/xml_maps.h"

#include <functional>

namespace quenley {

/// An open workbook. Formulas calculate as soon as their cells change. Names of sheets and defined names are compared
/// without regard to case.
class Workbook : public OfficeDocument
{
    Q_DECLARE_TR_FUNCTIONS(Workbook)

public:
    /// Without content, a new workbook with one sheet. The format is recognised from the content.
    explicit Workbook(const QByteArray& content = {}, OfficeFormat format = OfficeFormat::Xlsx);

    QStringList sheetNames() const;
    /// From 1.
    Worksheet sheet(int number) const;
    std::optional<Worksheet> findSheet(const QString& name) const;
    Worksheet activeSheet() const;
    Worksheet addSheet(const QString& name);
    /// Where the cursor of the active sheet belongs when it stands in a hidden column or row: right and down, on the
    /// first cell that shows. A template that hides its column of keys would otherwise open with the user typing out of
    /// sight. Nothing when the cursor shows.
    std::optional<CellArea> shownCellFromCursor() const;
    /// The grid lines between cells on screen; printing follows its own page settings.
    bool gridLinesShown() const;
    void setGridLinesShown(bool shown);

    /// The defined names of the whole workbook. Those of an XLS file have "_" for "."; namedRange() takes either.
    QStringList names() const;
    /// Nothing for an unknown name, and for one that does not stand for cells.
    std::optional<CellRange> namedRange(const QString& name) const;
    /// Adds the name, or points it elsewhere.
    void defineName(const QString& name, const CellRange& range);

    QList<XmlMap> xmlMaps() const { return m_maps.maps(); }
    /// Fills the map's cells and tables from an XML text; tables grow and shrink with it. An XML text that is
    /// malformed, or has another root than the map, is an error and changes nothing.
    void importXml(const XmlMap& map, const QString& xml);

    /// Whether the user may still widen the columns and heighten the rows of a protected sheet from its headers.
    bool isResizingProtectedAllowed() const { return m_resizingProtected; }
    void setResizingProtectedAllowed(bool allowed) { m_resizingProtected = allowed; }
    /// Whether the user may still format the locked cells of a protected sheet: fonts, colours, alignment, number
    /// formats. Their values and whether they are locked stay as the owner left them.
    bool isFormattingProtectedAllowed() const { return m_formattingProtected; }
    void setFormattingProtectedAllowed(bool allowed) { m_formattingProtected = allowed; }
    /// Runs a change of formats on the active sheet as if it were not protected, and protects it again afterwards,
    /// leaving nothing to undo but the change itself.
    void formatProtectedSheet(const std::function<void()>& change);

    /// Runs `change` without fitting the heights of the rows to their content after each of its steps, which takes most
    /// of the time of formatting many rows; the caller fits the rows it changed afterwards (Worksheet::fitRowHeights).
    void holdingRowHeights(const std::function<void()>& change);

    QByteArray printout() override;
    void commitInput() override;

protected:
    std::function<void()> prepare(OfficePackage& package) override;
    void restore(OfficePackage& saved) const override;

private:
    RemoteObject sheets() const { return model().object("getSheets"); }
    RemoteObject definitionOf(const QString& name) const;
    CellRange rangeAt(const QVariant& rangeAddress) const;
    void importTable(const XmlMap::Table& table, const xml::Element& root, const xml::Namespaces& namespaces);
    CellRange resizeTable(const XmlMap::Table& table, int rowCount);

    XmlMapMarks m_maps;
    QString m_codeName;
    bool m_resizingProtected = false;
    bool m_formattingProtected = false;
};

} // namespace quenley
