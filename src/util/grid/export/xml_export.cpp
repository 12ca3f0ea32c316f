/*
 * Builds the whole document in one byte array, from top to bottom: the fixed head with its style
 * sheet, then titles, records and footers, then the closing tag. A section without content is left
 * out with its outer element. The element names must match the selectors in the style sheet, which
 * turn them into table rows and cells. Text from the grid passes through the escaping helper
 * before it enters the markup.
 */
#include "util/grid/export/xml_export.h"

namespace quenley {
namespace {

constexpr const char* kPrefix = R"(<?xml version="1.0" encoding="utf-8"?>
<?xml-stylesheet type="text/css" href="#docstyle"?>
<data>
  <style id="docstyle">
      data    { display:inline-table; table-layout:auto; border:2px; border-style:Ridge; }
      column  { display:table-cell; border:1px; border-style:solid; color:white; padding:1px 3px 1px 3px ; font-size:small; }
      columns { background-color:#0202fe; display:table-header-group; font-weight:bold; text-align:center; }
      cell    { color:black; display:table-cell; font-size:small; padding-left:  3px; border: 1px; border-left: none; border-right: none; border-top: solid; border-bottom: none ; }
      row     { display:table-row; }
      rows    { background-color:white; display:table-row-group; }
      style   { display:none; }
      footers { background-color:yellow; display:table-row-group; }
      footer  { display:table-row; }
  </style>)";

QString Escaped(QString text)
{
    // XML 1.0 does not allow these control characters even in escaped form, so they are dropped;
    // tab, LF and CR may stay.
    text.removeIf([](QChar c) { return (c < ' ' && c != '\t' && c != '\n' && c != '\r') || c.unicode() >= 0xFFFE; });
    // The ampersand goes first, or it would escape the entities made after it: "a<b" must give
    // "a&lt;b", not "a&amp;lt;b". Quotes stay as they are, so the result fits between tags but not
    // inside an attribute.
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

QString TypeName(FieldType type)
{
    static const QHash<FieldType, QString> kNames = {
        {FieldType::Boolean, "ftBoolean"},   {FieldType::Integer, "ftInteger"}, {FieldType::BigInt, "ftLargeint"},
        {FieldType::Decimal, "ftBCD"},       {FieldType::Double, "ftFloat"},    {FieldType::String, "ftWideString"},
        {FieldType::Memo, "ftWideMemo"},     {FieldType::Date, "ftDate"},       {FieldType::Time, "ftTime"},
        {FieldType::DateTime, "ftDateTime"}, {FieldType::Blob, "ftBlob"}};
    // A type without an entry above still gets a valid attribute value.
    return kNames.value(type, "ftUnknown");
}

} // namespace

QByteArray ExportGridAsXML(const GridTable& table)
{
    // The line breaks inside the raw string are bare LF; they are replaced so that the head ends
    // its lines like the rest.
    QByteArray xml = "\xEF\xBB\xBF" + QByteArray(kPrefix).replace("\n", "\r\n") + "\r\n";
    const auto line = [&xml](const QString& text) { xml += text.toUtf8() + "\r\n"; };
    const auto id = [](const GridColumn* column) { return QString::number(column->id()); };

    if (table.hasTitles()) {
        line("  <columns>");
        for (const GridColumn* column : table.columns()) {
            // The three texts go into one call of arg, which fills all places in one pass. With
            // chained calls, a title that contains "%1" would be taken for a place to fill.
            line(QString(R"(    <column id="%1" type="%2" visible="True">%3</column>)")
                     .arg(id(column), TypeName(column->type()), Escaped(column->title())));
        }
        line("  </columns>");
    }
    if (!table.records().empty()) {
        line("<rows>");
        for (RowId record : table.records()) {
            line("  <row>");
            for (const GridColumn* column : table.columns())
                line(QString(R"(    <cell id="%1">%2</cell>)").arg(id(column), Escaped(column->editText(record))));
            line("  </row>");
        }
        line("</rows>");
    }
    if (table.footerRows() > 0) {
        line("<footers>");
        for (int row = 0; row < table.footerRows(); ++row) {
            line("  <footer>");
            for (int column = 0; column < table.columnCount(); ++column) {
                // Footer cells refer to their column by its position from 0, unlike the record
                // cells, which carry the column's id.
                line(QString(R"(    <cell datacol="%1" row="%2">%3</cell>)")
                         .arg(QString::number(column), QString::number(row), Escaped(table.footer(row, column).text)));
            }
            line("  </footer>");
        }
        line("</footers>");
    }
    line("</data>");
    return xml;
}

} // namespace quenley
