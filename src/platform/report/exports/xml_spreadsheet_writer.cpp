/*
 * Writes a document as a single worksheet in the XML spreadsheet format that Excel opens. The
 * document's continuous blocks are laid on a cell grid; its columns are written first, then its
 * rows from top to bottom. Styles are collected while the cells are written, so the Styles element
 * can only be put together after the last row, although it stands before the worksheet in the
 * output.
 */
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/markup.h"
#include "platform/report/exports/writers.h"
#include "platform/script/variant.h"

#include <map>

namespace quenley::report {
namespace {

const char* const schema = "urn:schemas-microsoft-com:office:spreadsheet";

// A twip is a twentieth of a point, so the division by 20 gives points: 25.4 mm are 1440 twips or
// 72 points.
QString points(double millimetres)
{
    return QString::number(twips(millimetres) / 20.0);
}

QString styleOf(const Item& item)
{
    const Look& look = *item.look;
    const Lettering& font = look.lettering;
    QString borders;
    for (const char* side : borderedSides(look, {"Top", "Left", "Bottom", "Right"}))
        borders += tag("Border", {{"ss:Position", side},
                                  {"ss:LineStyle", "Continuous"},
                                  {"ss:Weight", 1},
                                  {"ss:Color", look.borderColor.name()}});
    return tag("Alignment", {{"ss:Horizontal", byAlignment(look.horizontal, {"Left", "Center", "Right", "Justify"})},
                             {"ss:Vertical", byAlignment(look.vertical, {"Top", "Center", "Bottom"})},
                             {"ss:WrapText", 1}}) +
           wrap("Borders", borders) +
           tag("Font", {{"ss:FontName", font.font},
                        {"ss:Size", QString::number(font.size)},
                        {"ss:Color", font.color.name()},
                        {"ss:Bold", font.bold},
                        {"ss:Italic", font.italic},
                        {"ss:Underline", font.underline ? "Single" : ""}}) +
           (look.fill.isValid() ? tag("Interior", {{"ss:Color", look.fill.name()}, {"ss:Pattern", "Solid"}}) : "") +
           tag("NumberFormat", {{"ss:Format", spreadsheetFormatOf(item)}});
}

// The declared type has to fit the way the value is written: numbers as they are, dates and times
// in ISO form, and anything else as text.
QString dataOf(const Item& item)
{
    if (isNumeric(item.value.type()))
        return tag("Data", {{"ss:Type", "Number"}}, item.value.toString());
    if (isTemporal(item.value.type()))
        return tag("Data", {{"ss:Type", "DateTime"}},
                   script::toDateTime(item.value.toVariant()).toString(Qt::ISODateWithMs));
    // Escaping comes first, since the ampersand of the line break reference would otherwise be
    // escaped as well.
    return tag("Data", {{"ss:Type", "String"}}, item.plainText().toHtmlEscaped().replace('\n', "&#10;"));
}

} // namespace

QByteArray writeXmlSpreadsheet(const Document& document)
{
    // Looks are compared by address, so two equal looks in separate objects give two styles. The
    // value type belongs to the key because the number format is made from the item and not from
    // its look alone.
    std::map<std::pair<const Look*, FieldType>, QString> styleIds;
    QString styles;
    const auto styleId = [&](const Item& item) {
        // The size is read before the insertion, so the styles are numbered s0, s1, s2. For a
        // known key the new text is dropped and the stored one stays.
        const auto [entry, isNew] =
            styleIds.try_emplace({item.look.get(), item.value.type()}, QString("s%1").arg(styleIds.size()));
        if (isNew)
            styles += tag("Style", {{"ss:ID", entry->second}}, styleOf(item));
        return entry->second;
    };

    const CellGrid grid(continuousBlocks(document));
    QString content;
    for (int column = 0; column < grid.columnCount(); ++column)
        content += tag("Column", {{"ss:Width", points(grid.widthOf({column}))}});
    for (const CellGrid::Row& row : grid.rows) {
        QString cells;
        for (const CellGrid::Cell& cell : row.cells) {
            if (cell.hasContent()) {
                // Cells without content are left out, so each written cell has to state its
                // column, counted from 1: grid column 3 becomes index 4. The merge values count
                // the extra cells only, so a span of 3 is written as 2.
                cells += tag("Cell",
                             {{"ss:Index", cell.column + 1},
                              {"ss:MergeAcross", cell.columnSpan - 1},
                              {"ss:MergeDown", cell.rowSpan - 1},
                              {"ss:StyleID", styleId(*cell.item)}},
                             dataOf(*cell.item));
            }
        }
        // A row is written even when it has no cells, since rows carry no index and the ones below
        // would otherwise move up.
        content += tag("Row", {{"ss:Height", points(row.height)}}, cells) + '\n';
    }

    const QString properties =
        tag("DocumentProperties", {{"xmlns", "urn:schemas-microsoft-com:office:office"}},
            wrap("Title", document.title.toHtmlEscaped()) + wrap("Author", document.author.toHtmlEscaped()));
    // The same namespace is declared twice: as the default for the elements and as ss for the
    // attributes, because an attribute without a prefix belongs to no namespace.
    return xmlFile(
        "<?mso-application progid=\"Excel.Sheet\"?>\n" +
        tag("Workbook", {{"xmlns", schema}, {"xmlns:ss", schema}},
            properties + wrap("Styles", styles) + tag("Worksheet", {{"ss:Name", "Sheet1"}}, wrap("Table", content))));
}

} // namespace quenley::report
