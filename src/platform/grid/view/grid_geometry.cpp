#include "platform/grid/view/grid_geometry.h"

#include "platform/data/value_format.h"

#include <QHash>

#include <numeric>
#include <span>

namespace quenley {

using namespace grid_metrics;
using Display = GridColumn::Display;

namespace {

constexpr int kVerticalPadding = 9;
constexpr int kSortMarkRoom = 10;
constexpr int kLongText = 40; ///< characters from which a field is worth the spare room
constexpr int kMostTitleLines = 3;
constexpr int kLongestVerticalTitle = 140;
constexpr int kLongestChoice = 30;    ///< characters of a choice that a column makes room for
constexpr int kNarrowestStretch = 16; ///< characters that a stretching or long text keeps when the others leave no room

QRect iconAt(int x, int middle)
{
    return {x, middle - kIcon / 2, kIcon, kIcon};
}

bool isLongText(const GridColumn& column)
{
    const Field* field = column.field();
    return column.display() == Display::Automatic &&
           (!field || field->lookup().dataSet() ||
            (isText(field->type()) && (field->size() == 0 || field->size() >= kLongText)));
}

int usualCharacters(const GridColumn& column)
{
    const Field* field = column.field();
    if (field && field->width() > 0)
        return std::min(field->width(), 50);
    if (isLongText(column))
        return 24;
    if (!field->choices().empty()) {
        const auto length = [](const Choice& choice) { return static_cast<int>(choice.text.size()); };
        return std::min(length(std::ranges::max(field->choices(), {}, length)) + 3, kLongestChoice);
    }
    if (isText(field->type()))
        return std::clamp(field->size(), 6, 16);
    return field->type() == FieldType::Decimal || field->type() == FieldType::Double ? 12 : 7;
}

bool showsChoices(const GridColumn& column)
{
    const Field* field = column.field();
    return field && column.display() == Display::Automatic && !field->choices().empty() && !column.spec().text;
}

/// Spreads `room`, which may be negative, over the chosen columns in proportion to their widths. What a column held
/// at its least cannot give is taken from the others, so that the columns fit whenever their least widths do.
void share(std::vector<int>& widths, const std::vector<int>& least, int room, const std::function<bool(int)>& chosen)
{
    for (bool moved = true; room != 0 && moved;) {
        std::vector<bool> movable(widths.size());
        qint64 total = 0;
        for (int index = 0; index < std::ssize(widths); ++index) {
            movable[index] = chosen(index) && (room > 0 || widths[index] > least[index]);
            total += movable[index] ? widths[index] : 0;
        }
        moved = false;
        for (int index = 0; index < std::ssize(widths) && total > 0; ++index) {
            if (!movable[index])
                continue;
            const int part =
                std::max(static_cast<int>(qint64(room) * widths[index] / total), least[index] - widths[index]);
            total -= widths[index];
            widths[index] += part;
            room -= part;
            moved = moved || part != 0;
        }
    }
}

/// Whether every digit takes the same room in the font: alone, beside each other ("11" may be set closer than "00"),
/// beside each letter and sign on either side ("T1", "12%"), and in the run of signs that numbers come with. The
/// verdict is kept for each font, as it takes some two thousand short layouts. They are compared to the fraction of a
/// pixel: a kerning too small to show in two characters adds up along a text.
bool digitsAlike(const QFont& font)
{
    static QHash<QString, bool> verdicts;
    if (const auto kept = verdicts.constFind(font.key()); kept != verdicts.cend())
        return *kept;
    const QFontMetricsF metrics(font);
    QString neighbours = QStringLiteral("\u00a0\u00a3\u00a7\u00b0\u00d7\u2013\u2014\u2116\u20ac");
    for (char16_t sign = u' '; sign <= u'~'; ++sign) {
        if (sign < u'0' || sign > u'9')
            neighbours += QChar(sign);
    }
    const auto width = [&](QChar first, QChar second) { return metrics.horizontalAdvance(QString(first) + second); };
    const auto alike = [&](QChar digit) {
        QString sample = QStringLiteral("A0.0,0-0/0 0:0T");
        sample.replace(u'0', digit);
        if (metrics.horizontalAdvance(digit) != metrics.horizontalAdvance(u'0') ||
            metrics.horizontalAdvance(sample) != metrics.horizontalAdvance(QStringLiteral("A0.0,0-0/0 0:0T")))
            return false;
        for (char16_t other = u'0'; other <= u'9'; ++other) {
            if (width(digit, QChar(other)) != width(u'0', u'0'))
                return false;
        }
        for (const QChar sign : neighbours) {
            if (width(sign, digit) != width(sign, u'0') || width(digit, sign) != width(u'0', sign))
                return false;
        }
        return true;
    };
    bool all = true;
    for (char16_t digit = u'0'; digit <= u'9' && all; ++digit)
        all = alike(QChar(digit));
    return verdicts[font.key()] = all;
}

/// The text with every ASCII digit written as 0.
QString withDigitsAlike(QString text)
{
    for (QChar& each : text) {
        if (each >= u'1' && each <= u'9')
            each = u'0';
    }
    return text;
}

bool hasChoiceIcons(const GridColumn& column)
{
    return std::ranges::any_of(column.spec().choices, [](const GridChoice& choice) { return !choice.icon.isNull(); });
}

} // namespace

GridGeometry::GridGeometry(const GridModel& model, const QFont& font, QSize size, int scrollX, int topRow,
                           GridContentWidths* contentWidths)
    : m_model(model),
      m_contentWidths(contentWidths),
      m_font(font),
      m_metrics(font),
      m_size(size),
      m_plainRowHeight(std::max(m_metrics.height(), kIcon) + kVerticalPadding)
{
    const GridOptions& options = model.options();
    m_indicatorWidth = (options.indicator ? kMarker : 0) + (options.selectionCheckBoxes ? kIcon + 2 * kGap : 0);
    m_filterHeight = options.filterRow ? m_plainRowHeight + 1 : 0;
    m_footerHeight = model.columns().footerRows() * (m_plainRowHeight + 1);
    m_rowsVary = options.wrapText || model.handlers().style ||
                 std::ranges::any_of(model.columns().visible(), [](auto* each) { return bool(each->spec().style); });
    placeColumns(scrollX);
    measureTitles();
    placeRows(topRow);
}

int GridGeometry::leastWidth(const GridColumn& column, bool everyChoice) const
{
    const GridColumn::Spec& spec = column.spec();
    int least = column.display() == Display::Automatic ? kMinimumColumn : kIcon + 2 * kPadding;
    if (m_model.options().titles && spec.titleIcon.isNull() && !spec.verticalTitle) {
        for (const QString& word : column.title().section(u'|', -1).simplified().split(u' '))
            least = std::max(least, m_metrics.horizontalAdvance(word) + 2 * kPadding + 1);
    }
    if (isTemporal(column.type()) && !column.hasOwnText()) {
        const Value sample = Value(QDateTime({2000, 12, 28}, {22, 58, 58})).convertedTo(column.type());
        least = std::max(least, m_metrics.horizontalAdvance(column.field()->displayText(sample)) + 2 * kPadding + 4);
    }
    // One of a few fixed choices shows whole: each is a word or two, and one cut short may read as another. Where the
    // rows wrap their texts, a choice of two words may take two lines.
    if (everyChoice && showsChoices(column)) {
        int widest = 0;
        for (const Choice& choice : column.field()->choices()) {
            if (!m_model.options().wrapText)
                widest = std::max(widest, m_metrics.horizontalAdvance(choice.text));
            else
                for (const QString& word : choice.text.split(u' ', Qt::SkipEmptyParts))
                    widest = std::max(widest, m_metrics.horizontalAdvance(word));
        }
        widest = std::min(widest, kLongestChoice * m_metrics.horizontalAdvance(u'0'));
        least = std::max(least,
                         widest + (hasChoiceIcons(column) ? kIcon + kGap : 0) + buttonRoom(column) + 2 * kPadding + 1);
    }
    return least;
}

int GridGeometry::naturalWidth(const GridColumn& column) const
{
    if (column.spec().width > 0)
        return column.spec().width;
    const int digit = m_metrics.horizontalAdvance(u'0');
    const bool narrow = column.display() == Display::CheckBox || column.display() == Display::IconOnly;
    const int content = narrow ? kIcon : digit * usualCharacters(column);
    const bool titled = column.spec().titleIcon.isNull() && !column.spec().verticalTitle;
    const int title = titled ? m_metrics.horizontalAdvance(column.title().section(u'|', -1)) + kSortMarkRoom : 0;
    return std::max(content + buttonRoom(column), std::min(title, digit * 18)) + 2 * kPadding;
}

int GridGeometry::buttonRoom(const GridColumn& column)
{
    // The selected row's button stands at the end of the cell, and its text ends before it.
    return column.spec().button ? kButton + 2 : 0;
}

int GridGeometry::contentWidth(const GridColumn& column, bool first) const
{
    if (!m_contentWidths)
        return measureContent(column, first);
    if (m_contentWidths->font != m_font) {
        m_contentWidths->font = m_font;
        m_contentWidths->widths.clear();
    }
    const std::pair key(&column, first);
    if (const auto kept = m_contentWidths->widths.find(key); kept != m_contentWidths->widths.end())
        return kept->second;
    return m_contentWidths->widths[key] = measureContent(column, first);
}

int GridGeometry::measureContent(const GridColumn& column, bool first) const
{
    // Bold, as a style may show a row; a long list is measured by its first rows, to stay quick.
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const std::vector<GridRow>& rows = m_model.rows();
    const size_t measured = std::min<size_t>(rows.size(), 500);
    // Lists repeat their texts (a client, a period, a step in row after row): each is laid out once. Where the font's
    // digits are all as wide, texts that differ only in their digits (a code, a numbered name, a date) are as wide as
    // each other, and one of them is laid out for all.
    const bool sameDigits = digitsAlike(bold);
    QHash<QString, int> advances;
    int widest = 0;
    for (const GridRow& row : std::span(rows).first(measured)) {
        if (!row.isRecord())
            continue;
        int indent = first ? row.level * kIndent : 0;
        if (first && m_model.isTree())
            indent += kIndent + 1 - 3;
        const QString text = column.text(row.id);
        const QString key = sameDigits ? withDigitsAlike(text) : text;
        auto advance = advances.find(key);
        if (advance == advances.end())
            advance = advances.insert(key, metrics.horizontalAdvance(text));
        widest = std::max(widest, indent + *advance);
    }
    return widest + buttonRoom(column) + 2 * kPadding + 1;
}

std::vector<int> GridGeometry::columnWidths() const
{
    const GridColumns::List& columns = m_model.columns().visible();
    std::vector<int> widths;
    std::vector<int> least;
    int choicesRoom = 0; ///< what columns of choices took beyond their usual widths to show each choice whole
    for (const GridColumn* column : columns) {
        const int exact = column->spec().exactWidth;
        least.push_back(exact > 0 ? kMinimumColumn : leastWidth(*column));
        const int natural = exact > 0 ? exact : naturalWidth(*column);
        widths.push_back(std::max(least.back(), natural));
        if (exact == 0 && column->spec().fitContent)
            widths.back() = std::max(widths.back(), contentWidth(*column, widths.size() == 1));
        if (exact == 0 && showsChoices(*column))
            choicesRoom += std::max(0, least.back() - natural);
    }
    if (!widths.empty() && columns[0]->spec().exactWidth == 0)
        widths[0] += m_model.groupDepth() * kIndent;

    const auto room = [&] { return m_size.width() - m_indicatorWidth - std::reduce(widths.begin(), widths.end()); };
    const auto isFree = [&](int index) { return columns[index]->spec().exactWidth == 0; };
    const bool autoWidth = m_model.options().autoWidth;
    // Where the grid has room to spare, a column that cuts its rows' texts takes what they need first, up to a
    // usual long text's width: an address or a name read whole is worth more than a wider stretching column.
    if (!autoWidth && !m_model.options().wrapText) {
        const int longest = kLongText * m_metrics.horizontalAdvance(u'0') + 2 * kPadding;
        const auto mayBeCut = [&](const GridColumn& column, int width) {
            // Only texts are worth measuring, and not those too short ever to fill the column.
            const Field* field = column.field();
            if (!field || !(isText(field->type()) || field->lookup().dataSet()))
                return false;
            return field->lookup().dataSet() || field->size() == 0 ||
                   field->size() * m_metrics.horizontalAdvance(u'W') > width - 2 * kPadding;
        };
        for (int index = 0; index < std::ssize(widths) && room() > 0; ++index) {
            const GridColumn& column = *columns[index];
            if (!isFree(index) || column.display() != Display::Automatic || column.spec().fitContent ||
                widths[index] >= longest || !mayBeCut(column, widths[index]))
                continue;
            // A style may put an icon before the text, as it may set a row bold.
            const int icon = m_model.handlers().style ? kIcon + kGap : 0;
            const int wanted = std::min(contentWidth(column, index == 0) + icon, std::max(longest, widths[index]));
            if (wanted > widths[index])
                widths[index] += std::min(wanted - widths[index], room());
        }
    }
    const auto offer = [&](const std::function<bool(int)>& chosen) {
        if (room() > 0 || autoWidth)
            share(widths, least, room(), chosen);
    };
    const auto stretches = [&](int index) { return isFree(index) && columns[index]->spec().stretch; };
    const auto longText = [&](int index) {
        return isFree(index) && (autoWidth || columns[index]->spec().width == 0) && isLongText(*columns[index]);
    };
    // Whole choices must not push the other columns out of sight: the stretching and long texts give that room back.
    if (!autoWidth && room() < 0 && choicesRoom > 0)
        share(widths, least, std::max(room(), -choicesRoom),
              [&](int index) { return (stretches(index) || longText(index)) && !showsChoices(*columns[index]); });
    // A stretching column takes the room the others leave, and so gives room back where they leave none, down to a
    // width that still reads, as does a long text of no given width from the room its rows leave unused, if that
    // brings every column into sight; a list that scrolls sideways all the same keeps the widths it was given.
    const auto yields = [&](int index) { return stretches(index) || longText(index); };
    if (!autoWidth && room() < 0) {
        const int icon = m_model.handlers().style ? kIcon + kGap : 0;
        const int readable = kNarrowestStretch * m_metrics.horizontalAdvance(u'0') + 2 * kPadding;
        std::vector<int> narrowest = least;
        int given = 0;
        for (int index = 0; index < std::ssize(widths); ++index) {
            if (!yields(index))
                continue;
            const int kept =
                stretches(index) ? readable : std::max(readable, contentWidth(*columns[index], index == 0) + icon);
            narrowest[index] = std::max(least[index], std::min(widths[index], kept));
            given += widths[index] - narrowest[index];
        }
        if (given + room() >= 0)
            share(widths, narrowest, room(), yields);
    }
    offer(stretches);
    // What a stretching column took beyond its own rows' longest text goes to a column that cuts its rows' texts: a
    // name read whole is worth more than room nobody writes in.
    bool stretching = false;
    for (int index = 0; index < std::ssize(widths); ++index)
        stretching = stretching || stretches(index);
    if (stretching && !autoWidth && !m_model.options().wrapText) {
        const int icon = m_model.handlers().style ? kIcon + kGap : 0;
        for (int index = 0; index < std::ssize(widths); ++index) {
            const GridColumn& column = *columns[index];
            const Field* field = column.field();
            if (!isFree(index) || stretches(index) || column.display() != Display::Automatic || !field ||
                !(isText(field->type()) || field->lookup().dataSet()))
                continue;
            int wanted = contentWidth(column, index == 0) + icon - widths[index];
            for (int giver = 0; giver < std::ssize(widths) && wanted > 0; ++giver) {
                if (!stretches(giver))
                    continue;
                const int own =
                    std::max(naturalWidth(*columns[giver]), contentWidth(*columns[giver], giver == 0) + icon);
                const int spare = std::min(wanted, widths[giver] - std::max(least[giver], own));
                if (spare <= 0)
                    continue;
                widths[giver] -= spare;
                widths[index] += spare;
                wanted -= spare;
            }
        }
    }
    // Where the columns must share too little room, a long text first gives back what its rows leave unused, and the
    // other columns then give theirs down to their least before it is cut: a paper's name cut short beside a column
    // of kinds wider than its longest kind reads worse than both a little narrower. An amount keeps its digits until
    // then, as one cut short may read as another.
    if (autoWidth && room() < 0) {
        const int icon = m_model.handlers().style ? kIcon + kGap : 0;
        std::vector<int> kept = least;
        for (int index = 0; index < std::ssize(widths); ++index) {
            const GridColumn& column = *columns[index];
            const bool amount = column.display() == Display::Automatic && isNumeric(column.type());
            // A column of choices keeps the choices its rows show whole; one that no row shows needs no room yet.
            if (isFree(index) && showsChoices(column))
                kept[index] = std::min(
                    least[index], std::max(leastWidth(column, false), contentWidth(column, index == 0) +
                                                                          (hasChoiceIcons(column) ? kIcon + kGap : 0)));
            else if (longText(index) || (isFree(index) && amount))
                kept[index] = std::max(least[index], std::min(widths[index], contentWidth(column, index == 0) + icon));
        }
        share(widths, kept, room(), longText);
        share(widths, kept, room(), isFree);
    }
    offer(longText);
    if (autoWidth) {
        offer(isFree);
        offer([](int) { return true; });
    } else if (room() > 0 && m_model.options().spreadColumns) {
        offer(isFree);
    } else if (room() > 0) {
        // A list ends at its right edge, not in a blank band: what the columns leave goes to its main text. The given
        // widths are where the columns start, and a width the user chose holds.
        if (const int main = mainColumn(isFree, widths); main >= 0)
            widths[main] += room();
    }
    return widths;
}

int GridGeometry::mainColumn(const std::function<bool(int)>& isFree, const std::vector<int>& widths) const
{
    // The widest long text, which the grid widens or wraps already; else the widest other text; else the last column
    // that shows a value rather than a mark.
    const GridColumns::List& columns = m_model.columns().visible();
    const auto widest = [&](const std::function<bool(const GridColumn&)>& kind) {
        int found = -1;
        for (int index = 0; index < std::ssize(columns); ++index) {
            if (isFree(index) && kind(*columns[index]) && (found < 0 || widths[index] > widths[found]))
                found = index;
        }
        return found;
    };
    const auto text = [](const GridColumn& column) {
        const Field* field = column.field();
        return column.display() == Display::Automatic && !showsChoices(column) &&
               (!field || isText(field->type()) || field->lookup().dataSet());
    };
    if (const int found = widest([&](const GridColumn& column) { return text(column) && isLongText(column); });
        found >= 0)
        return found;
    if (const int found = widest(text); found >= 0)
        return found;
    for (int index = static_cast<int>(columns.size()) - 1; index >= 0; --index) {
        const Display display = columns[index]->display();
        if (isFree(index) && display != Display::CheckBox && display != Display::IconOnly)
            return index;
    }
    return -1;
}

void GridGeometry::placeColumns(int scrollX)
{
    const GridColumns::List& columns = m_model.columns().visible();
    const std::vector<int> widths = columnWidths();
    const auto widthOf = [&](int from, int to) { return std::reduce(widths.begin() + from, widths.begin() + to); };
    const int count = static_cast<int>(columns.size());
    const auto isPinned = [](const GridColumn* column) { return column->spec().pinnedRight; };
    int firstPinned = count - static_cast<int>(std::ranges::count_if(columns, isPinned));
    m_frozenCount = std::clamp(m_model.options().frozenColumns, 0, firstPinned);

    // In a window too narrow for them, fixed columns would leave no way to the others.
    const int available = m_size.width() - m_indicatorWidth;
    if (widthOf(0, m_frozenCount) + widthOf(firstPinned, count) > available - 60) {
        m_frozenCount = 0;
        firstPinned = count;
    }

    const int scrollingWidth = widthOf(m_frozenCount, firstPinned);
    m_scrollLeft = m_indicatorWidth + widthOf(0, m_frozenCount);
    m_scrollRight = std::min(m_size.width() - widthOf(firstPinned, count), m_scrollLeft + scrollingWidth);
    m_maximumScrollX = scrollingWidth - (m_scrollRight - m_scrollLeft);
    m_scrollX = std::clamp(scrollX, 0, m_maximumScrollX);

    int x = m_indicatorWidth;
    for (int index = 0; index < count; x += widths[index++]) {
        if (index < m_frozenCount)
            m_slots.push_back({columns[index], x, widths[index], m_indicatorWidth, m_scrollLeft});
        else if (index < firstPinned)
            m_slots.push_back({columns[index], x - m_scrollX, widths[index], m_scrollLeft, m_scrollRight});
        else
            m_slots.push_back({columns[index], x - m_maximumScrollX, widths[index], m_scrollRight, m_size.width()});
    }
}

int GridGeometry::titleHeightOf(const TitleCell& title) const
{
    const GridColumn::Spec& spec = m_slots[title.column].column->spec();
    if (title.isLeaf && !spec.titleIcon.isNull())
        return 0;
    if (title.isLeaf && spec.verticalTitle)
        return std::min(verticalTitleLength(title.text, m_slots[title.column].width), kLongestVerticalTitle) +
               2 * kPadding;
    const Slot& last = m_slots[title.lastColumn()];
    const QRect room(0, 0, last.x + last.width - m_slots[title.column].x - 2 * kPadding, 0);
    const int text = m_metrics.boundingRect(room, Qt::TextWordWrap, title.text).height();
    return std::min(text, kMostTitleLines * m_metrics.lineSpacing()) + kVerticalPadding;
}

int GridGeometry::verticalTitleLength(const QString& text, int columnWidth) const
{
    // A column wide enough for several turned lines breaks its title between words, as short as its longest word.
    const int lines = std::max(1, (columnWidth - 2 * kPadding) / m_metrics.lineSpacing());
    const int whole = m_metrics.horizontalAdvance(text);
    if (lines == 1)
        return whole;
    int length = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        length = std::max(length, m_metrics.horizontalAdvance(word) + 1);
    for (; length < whole; length += 2) {
        if (m_metrics.boundingRect(QRect(0, 0, length, 0), Qt::TextWordWrap, text).height() <=
            lines * m_metrics.lineSpacing())
            return length;
    }
    return whole;
}

void GridGeometry::measureTitles()
{
    QStringList texts;
    QList<int> paneStarts;
    for (const Slot& slot : m_slots) {
        if (!texts.isEmpty() && slot.clipLeft != m_slots[texts.size() - 1].clipLeft)
            paneStarts << static_cast<int>(texts.size());
        texts << slot.column->title();
    }
    m_titles = titleBands(texts, paneStarts);
    m_levelTops.assign(m_titles.levels + 1, 0);
    if (!m_model.options().titles)
        return;

    std::vector<int> heights(m_titles.levels, m_plainRowHeight + (m_titles.levels == 1 ? 3 : 0));
    for (const bool leaves : {false, true}) {
        for (const TitleCell& title : m_titles.cells) {
            const auto first = heights.begin() + title.level;
            if (title.isLeaf == leaves)
                first[title.levelSpan - 1] +=
                    std::max(0, titleHeightOf(title) - std::reduce(first, first + title.levelSpan));
        }
    }
    std::partial_sum(heights.begin(), heights.end(), m_levelTops.begin() + 1);
    m_titleHeight = m_levelTops.back();
}

void GridGeometry::placeRows(int topRow)
{
    m_topRow = std::clamp(topRow, 0, topRowEndingAt(m_model.rowCount() - 1));
    const QRect body = bodyArea();
    for (int row = m_topRow, y = body.top(); row < m_model.rowCount() && y <= body.bottom(); ++row) {
        m_lines.push_back({row, y, rowHeight(row), detailHeight(row)});
        y += m_lines.back().height + m_lines.back().detail;
    }
}

int GridGeometry::measureRecord(const GridRow& row) const
{
    int height = m_plainRowHeight;
    for (int index = 0; index < std::ssize(m_slots); ++index) {
        const GridColumn& column = *m_slots[index].column;
        const CellStyle style = m_model.style(row, column);
        const bool wraps = m_model.options().wrapText && column.showsWords() && !style.blank;
        if (wraps || style.sizeDelta > 0) {
            const QFontMetrics metrics(style.applyTo(m_font));
            const int width = style.spanRow ? columnsEnd() - m_slots[index].x : m_slots[index].width;
            const QRect room = parts(row, index, style, {0, 0, width, 0}).text;
            const bool showsText = wraps && column.display() == Display::Automatic;
            const int text = showsText ? metrics.boundingRect(room, Qt::TextWordWrap, column.text(row.id)).height() : 0;
            height = std::max(height, std::max(text, metrics.height()) + kVerticalPadding);
        }
        if (style.spanRow)
            break;
    }
    return height;
}

int GridGeometry::rowHeight(int row) const
{
    const GridRow entry = m_model.rows()[row];
    if (entry.kind == GridRow::Kind::Group) {
        const QFontMetrics metrics(m_model.group(entry.group).column->spec().groupStyle.applyTo(m_font));
        return std::max(m_plainRowHeight, metrics.height() + kVerticalPadding) + 2;
    }
    if (entry.isRecord() && m_model.options().rowHeight > 0)
        return std::max(m_model.options().rowHeight, m_plainRowHeight);
    if (!entry.isRecord() || !m_rowsVary)
        return m_plainRowHeight;
    if (!m_rowHeights.contains(row))
        m_rowHeights.insert(row, std::min(measureRecord(entry), std::max(bodyArea().height(), m_plainRowHeight)));
    return m_rowHeights.value(row);
}

int GridGeometry::detailHeight(int row) const
{
    const GridRow entry = m_model.rows()[row];
    if (!entry.isRecord() || !entry.expanded || !m_model.hasDetails())
        return 0;
    if (const auto known = m_detailHeights.find(row); known != m_detailHeights.end())
        return *known;
    const GridDetail& detail = m_model.detail();
    const int most = std::max(1, detail.lines);
    int content = most * m_plainRowHeight;
    if (!detail.make) {
        // As a read-only text box measures its lines: within its margins of 4 and beside its scroll bar.
        constexpr int kTextMargin = 4;
        const int width = std::max(40, m_size.width() - m_indicatorWidth - kIndent - kPadding - 2 * kTextMargin - 16);
        const QString text = detail.text(m_model.dataSet()->row(entry.id));
        const int lines = m_metrics.boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text).height();
        content = std::min(lines, most * m_metrics.lineSpacing()) + 2 * kTextMargin + 2;
    }
    // The record and its panel share the rows' room, but a panel keeps three rows' worth, so that a list in it shows
    // its titles and some rows; where the rows have less room it scrolls with its record.
    const int room = bodyArea().height() - rowHeight(row);
    const int height = std::min(content + 2 * kDetailMargin, std::max(3 * m_plainRowHeight + 2 * kDetailMargin, room));
    m_detailHeights.insert(row, height);
    return height;
}

int GridGeometry::lineHeight(int row) const
{
    return rowHeight(row) + detailHeight(row);
}

int GridGeometry::topRowEndingAt(int row) const
{
    if (row < 0)
        return 0;
    int room = bodyArea().height() - lineHeight(row);
    while (row > 0 && (room -= lineHeight(row - 1)) >= 0)
        --row;
    return row;
}

int GridGeometry::columnsEnd() const
{
    return m_slots.empty() ? m_indicatorWidth : std::min(m_slots.back().x + m_slots.back().width, m_size.width());
}

QRect GridGeometry::bodyArea() const
{
    const int top = m_titleHeight + m_filterHeight;
    return {0, top, m_size.width(), std::max(0, m_size.height() - top - m_footerHeight)};
}

QRect GridGeometry::across(int column, const QRect& band) const
{
    return {m_slots[column].x, band.top(), m_slots[column].width, band.height()};
}

QRect GridGeometry::paneOf(int column, const QRect& band) const
{
    const Slot& slot = m_slots[column];
    return {slot.clipLeft, band.top(), slot.clipRight - slot.clipLeft, band.height()};
}

QRect GridGeometry::titleRect(const TitleCell& title) const
{
    const int top = m_levelTops[title.level];
    const QRect band(0, top, 1, m_levelTops[title.level + title.levelSpan] - top);
    return across(title.column, band) | across(title.lastColumn(), band);
}

QRect GridGeometry::filterRect(int column) const
{
    return across(column, filterArea());
}

QRect GridGeometry::footerRect(int footerRow, int column) const
{
    const int height = m_plainRowHeight + 1;
    return across(column, {0, footerArea().top() + footerRow * height, 1, height});
}

QRect GridGeometry::rowRect(int row) const
{
    const int index = row - m_topRow;
    if (index < 0 || index >= std::ssize(m_lines))
        return {};
    return {0, m_lines[index].y, m_size.width(), m_lines[index].height};
}

QRect GridGeometry::detailRect(int row) const
{
    const int index = row - m_topRow;
    if (index < 0 || index >= std::ssize(m_lines) || m_lines[index].detail == 0)
        return {};
    const Line& line = m_lines[index];
    return {0, line.y + line.height, m_size.width(), line.detail};
}

QRect GridGeometry::detailContent(int row) const
{
    const QRect band = detailRect(row);
    if (band.isEmpty())
        return {};
    return band.adjusted(m_indicatorWidth + kIndent, kDetailMargin, -kPadding, -kDetailMargin - 1);
}

QRect GridGeometry::cellRect(int row, int column) const
{
    const QRect band = rowRect(row);
    return band.isEmpty() || column < 0 ? QRect() : across(column, band);
}

CellParts GridGeometry::parts(const GridRow& row, int column, const CellStyle& style, const QRect& cell) const
{
    const GridColumn& shown = *m_slots[column].column;
    const int firstLine =
        m_model.options().wrapText ? m_plainRowHeight + 2 * std::max(0, style.sizeDelta) : cell.height();
    const int middle = cell.top() + std::min(firstLine, cell.height()) / 2;
    int x = cell.left() + kPadding + style.indent + (column == 0 ? row.level * kIndent : 0);
    const auto take = [&](int width) { return iconAt(std::exchange(x, x + width), middle); };

    CellParts parts;
    if (column == 0 && (m_model.isTree() || m_model.hasDetails())) {
        x -= 3;
        parts.expander = take(kIndent + 1);
    }
    if (style.checked || !shown.spec().checkField.isEmpty())
        parts.checkBox = take(kIcon + kGap);
    const QRect centred = iconAt((x + cell.right() - kPadding - kIcon) / 2 + 1, middle);
    if (shown.display() == Display::CheckBox)
        parts.checkBox = centred;
    else if (shown.display() == Display::IconOnly)
        parts.icon = centred;
    else if (!style.icon.isNull())
        parts.icon = take(kIcon + kGap);
    parts.text = QRect(x, cell.top(), std::max(1, cell.right() - kPadding + 1 - x), cell.height());
    if (shown.spec().button)
        parts.button = endButton(cell);
    return parts;
}

CellParts GridGeometry::groupParts(const GridRow& row, const QRect& rowRect) const
{
    CellParts parts;
    parts.expander = iconAt(m_indicatorWidth + kGap + row.level * kIndent, rowRect.top() + rowRect.height() / 2);
    parts.text = rowRect.adjusted(parts.expander.right() + kGap, 0, -kPadding, 0);
    return parts;
}

QRect GridGeometry::selectionBox(const QRect& band) const
{
    if (!m_model.options().selectionCheckBoxes)
        return {};
    return iconAt(m_indicatorWidth - kGap - kIcon, band.top() + band.height() / 2);
}

QRect GridGeometry::endButton(const QRect& cell)
{
    return {cell.right() - kButton - 1, cell.top() + (cell.height() - kButton) / 2, kButton, kButton};
}

int GridGeometry::fittingWidth(int column) const
{
    const GridColumn& shown = *m_slots[column].column;
    int width = leastWidth(shown);
    const int last = std::min(m_model.rowCount(), m_topRow + 500);
    for (int index = std::max(0, m_topRow - 500); index < last; ++index) {
        const GridRow row = m_model.rows()[index];
        if (!row.isRecord() || shown.display() != Display::Automatic)
            continue;
        const CellStyle style = m_model.style(row, shown);
        const int text = QFontMetrics(style.applyTo(m_font)).horizontalAdvance(shown.text(row.id).simplified());
        width = std::max(width,
                         parts(row, column, style, {0, 0, 1, 1}).text.left() + text + buttonRoom(shown) + kPadding + 2);
    }
    for (int footerRow = 0; footerRow < m_model.columns().footerRows(); ++footerRow) {
        const GridTotalCell total = m_model.footer(shown, footerRow);
        width =
            std::max(width, QFontMetrics(total.style.applyTo(m_font)).horizontalAdvance(total.text) + 2 * kPadding + 2);
    }
    return std::min(width, std::max(300, m_size.width() * 3 / 4));
}

} // namespace quenley
