/*
 * Draws a grid as text in fixed-width columns, with lines around titles, records and footers. The
 * constructor settles FWidths once, and Line(), Rule() and Titles() all build on it, which is what
 * keeps their bars under one another. Text() puts the parts together, and Junction() chooses the
 * character wherever lines meet.
 */
#include "util/grid/export/text_table.h"

#include "platform/grid/data_grid.h"

#include <QCoreApplication>

namespace quenley {
namespace {

const QString kLineBreak = "\r\n";

// The cells must cover every column at every level, for a gap has no title to return. A title at
// level 0 with a levelSpan of 2 is found for levels 0 and 1.
const TitleCell& TitleAt(const TitleBands& titles, int column, int level)
{
    return *std::ranges::find_if(titles.cells, [&](const TitleCell& title) {
        return title.column <= column && column <= title.lastColumn() && title.level <= level &&
               level < title.level + title.levelSpan;
    });
}

} // namespace

// The result always has exactly `width` characters, which the callers rely on for alignment;
// longer text loses its end.
QString PadToWidth(const QString& text, int width, Qt::Alignment alignment)
{
    const qsizetype missing = width - text.size();
    if (missing <= 0)
        return text.left(width);
    // When centring, an odd space goes to the right: 5 characters in a width of 10 get 2 before
    // and 3 after.
    const qsizetype before = alignment & Qt::AlignRight ? missing : alignment & Qt::AlignHCenter ? missing / 2 : 0;
    return QString(before, ' ') + text + QString(missing - before, ' ');
}

TDBGridEhExportAsTextTable::TDBGridEhExportAsTextTable(const GridTable& table, bool useBoxChars)
    : FTable(table), FUseBoxChars(useBoxChars)
{
    for (int column = 0; column < table.columnCount(); ++column)
        FWidths.push_back(ColumnWidth(column));
    if (!table.hasTitles())
        return;
    // A title cut short ("Au" for "Auditor") says nothing: a column is at least as wide as its own title, and a band
    // as wide as its title over the columns under it together, the narrower titles first.
    std::vector<const TitleCell*> titles;
    for (const TitleCell& title : table.titles().cells)
        titles.push_back(&title);
    std::ranges::stable_sort(titles, {}, &TitleCell::columnSpan);
    for (const TitleCell* title : titles) {
        if (title->lastColumn() >= int(FWidths.size()))
            continue;
        // The bars between the columns under a band give way to its text, hence one extra
        // character for each. "Delivery address" needs 16; over widths 5 and 6 there is room for
        // 12, so the last column grows by 4.
        int room = title->columnSpan - 1;
        for (int column = title->column; column <= title->lastColumn(); ++column)
            room += FWidths[column];
        FWidths[title->lastColumn()] += std::max(int(title->text.simplified().size()) - room, 0);
    }
}

int TDBGridEhExportAsTextTable::ColumnWidth(int index) const
{
    const GridColumn& column = *FTable.columns()[index];
    // "Ye" would read as another word.
    if (column.display() == GridColumn::Display::CheckBox) {
        // Measures what CellText() will really print, so that no word is cut.
        qsizetype width = 2;
        for (RowId id : FTable.records())
            width = std::max(width, CellText(column, id).size());
        return int(width);
    }
    if (column.display() == GridColumn::Display::Picture)
        return 9;
    if (column.type() == FieldType::Blob || column.type() == FieldType::Memo)
        return 7;

    // Pixels become characters by the width of a zero: 80 pixels at 7 per digit give 11. Other
    // texts are later cut to this width.
    const double digit = FTable.grid().fontMetrics().horizontalAdvance('0');
    qsizetype width = std::max(1L, std::lrint(FTable.width(index) / digit));
    // A number or a date that is cut short would read as another one.
    if (!column.hasOwnText() && (isNumeric(column.type()) || isTemporal(column.type()))) {
        for (RowId id : FTable.records())
            width = std::max(width, column.text(id).size());
        // Totals can be longer than any single value, so the footers are measured as well.
        for (int row = 0; row < FTable.footerRows(); ++row)
            width = std::max(width, FTable.footer(row, index).text.size());
    }
    return int(width);
}

QString TDBGridEhExportAsTextTable::CellText(const GridColumn& column, RowId id) const
{
    if (column.display() == GridColumn::Display::Picture)
        return QCoreApplication::translate("TDBGridEhExportAsTextTable", "(PICTURE)");
    if (column.type() == FieldType::Blob)
        return QCoreApplication::translate("TDBGridEhExportAsTextTable", "(DATA)");
    // Each record must stay on one line, and a tab would upset the columns. The pair "\r\n" goes
    // first: replacing '\n' before it would leave the '\r' behind.
    return column.text(id).replace(kLineBreak, " ").replace('\n', ' ').replace('\t', ' ');
}

// The arguments say in which directions a line leaves this point. With up, down and right but not
// left it is the left edge of a rule, '├' or '+'. Horizontal strokes are '-' in both styles.
QChar TDBGridEhExportAsTextTable::Junction(bool up, bool down, bool left, bool right) const
{
    if (!up && !down)
        return left || right ? '-' : ' ';
    if (!left && !right)
        return FUseBoxChars ? u'│' : u'|';
    const QStringView row = !up ? u"┌┬┐" : !down ? u"└┴┘" : u"├┼┤";
    return FUseBoxChars ? row[!left ? 0 : !right ? 2 : 1] : u'+';
}

QString TDBGridEhExportAsTextTable::Line(const std::function<QString(int)>& cellText,
                                         const std::function<Qt::Alignment(int)>& alignment) const
{
    const QChar bar = Junction(true, true, false, false);
    QString line(bar);
    for (int column = 0; column < FTable.columnCount(); ++column) {
        const Qt::Alignment side = alignment ? alignment(column) : FTable.columns()[column]->alignment();
        line += PadToWidth(cellText(column), FWidths[column], side) + bar;
    }
    return line;
}

// Something always stands above a rule, so only `down` varies: false closes the table. Widths 3
// and 2 give "+---+--+". Without titles the rule is an empty string.
QString TDBGridEhExportAsTextTable::Rule(bool down) const
{
    if (!FTable.hasTitles())
        return {};
    QString rule;
    for (int width : FWidths)
        rule += Junction(true, down, !rule.isEmpty(), true) + QString(width, '-');
    return rule + Junction(true, down, true, false);
}

/// The lines above the rule under the titles: for each level, the rule above it and then its own line.
QString TDBGridEhExportAsTextTable::Titles() const
{
    const TitleBands& titles = FTable.titles();
    const int count = FTable.columnCount();
    // Tells whether a vertical edge stands left of column `before`; `count` means the right
    // border. Level -1, asked for above the top level, has no walls.
    const auto isWall = [&](int before, int level) {
        return level >= 0 && (before == count || TitleAt(titles, before, level).column == before);
    };
    // Tells whether a title begins at this level over the column. One that spans several levels
    // has no roof at the lower ones, so no rule cuts through it.
    const auto hasRoof = [&](int column, int level) {
        return column >= 0 && column < count && TitleAt(titles, column, level).level == level;
    };

    QStringList lines;
    std::vector<int> starts;
    for (int level = 0; level < titles.levels; ++level) {
        QString rule;
        QString line;
        starts.clear();
        // Runs one step past the last column, with width 0, to draw the right border and record
        // where it ends.
        for (int column = 0; column <= count; ++column) {
            const int width = column < count ? FWidths[column] : 0;
            rule += Junction(isWall(column, level - 1), isWall(column, level), hasRoof(column - 1, level),
                             hasRoof(column, level));
            line += Junction(isWall(column, level), isWall(column, level), false, false);
            starts.push_back(int(line.size()));
            rule += QString(width, hasRoof(column, level) ? '-' : ' ');
            line += QString(width, ' ');
        }
        lines << rule << line;
    }
    for (const TitleCell& title : titles.cells) {
        // The distance between two starts includes one bar, which is taken off. Widths 5 and 6
        // give starts 1, 7 and 14, so a band over both has 14 - 1 - 1 = 12 characters.
        const int width = starts[title.lastColumn() + 1] - starts[title.column] - 1;
        // A band takes the title alignment of its first column, as every title does of its column.
        const Qt::Alignment alignment = FTable.columns()[title.column]->titleAlignment();
        lines[2 * title.level + title.levelSpan].replace(starts[title.column], width,
                                                         PadToWidth(title.text.simplified(), width, alignment));
    }
    return lines.join(kLineBreak);
}

QString TDBGridEhExportAsTextTable::Text() const
{
    QStringList lines;
    if (FTable.hasTitles() && FTable.columnCount() > 0)
        lines << Titles() << Rule(true);
    for (RowId id : FTable.records())
        lines << Line([&](int column) { return CellText(*FTable.columns()[column], id); });
    for (int row = 0; row < FTable.footerRows(); ++row) {
        std::vector<GridTotalCell> footer;
        for (int column = 0; column < FTable.columnCount(); ++column)
            footer.push_back(FTable.footer(row, column));
        // Every footer row has a rule above it, and the closing rule follows once after the last
        // line.
        lines << Rule(true)
              << Line([&](int column) { return footer[column].text; },
                      [&](int column) {
                          return footer[column].style.alignment.value_or(FTable.columns()[column]->alignment());
                      });
    }
    return kLineBreak + lines.join(kLineBreak) + kLineBreak + Rule(false) + kLineBreak + kLineBreak;
}

} // namespace quenley
