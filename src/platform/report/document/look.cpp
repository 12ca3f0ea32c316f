/*
 * Measures and wraps text and gathers the appearance of an item from its properties. Typeface sets
 * up a font whose character widths simply add up, so that wrapped and widestWord can work from a
 * cache of single widths. Look builds its typeface from its lettering, and answers border lines
 * and how many text lines a height holds. Results are in millimetres, though the font is measured
 * in dots.
 */
#include "platform/report/document/look.h"

#include "platform/report/model/properties.h"

#include <QFontMetricsF>

namespace quenley::report {
namespace {

Qt::Alignment alignmentNamed(const QString& name)
{
    static const QHash<QString, Qt::Alignment> alignments{{"left", Qt::AlignLeft},    {"center", Qt::AlignHCenter},
                                                          {"right", Qt::AlignRight},  {"justify", Qt::AlignJustify},
                                                          {"top", Qt::AlignTop},      {"middle", Qt::AlignVCenter},
                                                          {"bottom", Qt::AlignBottom}};
    // An unknown name gives no alignment flag at all.
    return alignments.value(name);
}

// Letters may come in any order and case: "Bl" gives the left and bottom edges. Other characters
// are ignored.
Qt::Edges edgesNamed(const QString& letters)
{
    Qt::Edges edges;
    for (const auto& [letter, edge] :
         {std::pair{'l', Qt::LeftEdge}, {'t', Qt::TopEdge}, {'r', Qt::RightEdge}, {'b', Qt::BottomEdge}})
        edges.setFlag(edge, letters.contains(letter, Qt::CaseInsensitive));
    return edges;
}

} // namespace

Typeface::Typeface(const Lettering& lettering) : m_font(lettering.font)
{
    // The size is in points, 72 to the inch, so size 36 is half of kDotsPerInch in pixels. QFont
    // does not accept a pixel size of 0, hence the minimum of 1.
    m_font.setPixelSize(std::max(qRound(lettering.size * kDotsPerInch / 72), 1));
    m_font.setBold(lettering.bold);
    m_font.setItalic(lettering.italic);
    m_font.setUnderline(lettering.underline);
    // With these a text is exactly as wide as its characters together, at any zoom.
    m_font.setKerning(false);
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setStyleStrategy(QFont::PreferNoShaping);

    // The metrics are taken after the last change to the font, since they would not follow later
    // ones.
    const QFontMetricsF metrics(m_font);
    m_lineHeight = metrics.lineSpacing() / kDotsPerMillimetre;
    m_ascent = metrics.ascent() / kDotsPerMillimetre;
}

// A width is measured on first use and then kept, so this const method writes to the cache. The
// cached widths belong to this font, which is why a new size needs a new Typeface.
double Typeface::widthOf(QChar character) const
{
    auto known = m_widths.constFind(character.unicode());
    if (known == m_widths.cend())
        known = m_widths.insert(character.unicode(),
                                QFontMetricsF(m_font).horizontalAdvance(character) / kDotsPerMillimetre);
    return *known;
}

double Typeface::widthOf(QStringView text) const
{
    double width = 0;
    for (const QChar character : text)
        width += widthOf(character);
    return width;
}

QString Typeface::wrapped(const QString& text, double width) const
{
    QString result;
    qsizetype copied = 0;
    qsizetype lineStart = 0;
    qsizetype wordStart = 0;
    double used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == '\n') {
            // A real line break starts a new line and a new word, and is copied along with the
            // text around it.
            lineStart = wordStart = i + 1;
            used = 0;
            continue;
        }
        used += widthOf(character);
        // A space may hang over the edge, so it does not start a new line. A line keeps at least
        // one character however narrow the width, which guarantees progress, and a surrogate pair
        // is not separated.
        if (used > width + 0.01 && character != ' ' && i > lineStart && !character.isLowSurrogate()) {
            // The break goes before the current word, or inside it when the word began the line.
            // With width 5 and characters of width 1, "ab cd ef" overflows at "e" and breaks after
            // "ab cd ".
            lineStart = wordStart > lineStart ? wordStart : i;
            result.append(QStringView(text).sliced(copied, lineStart - copied)).append(kSoftBreak);
            copied = lineStart;
            // What was carried over to the new line, up to this character, is measured afresh.
            used = widthOf(QStringView(text).sliced(lineStart, i + 1 - lineStart));
        }
        // A hyphen allows a break only after a letter: "well-known" can part there, but "-5" and
        // "10-20" stay whole.
        if (character == ' ' || (character == '-' && i > 0 && text[i - 1].isLetter()))
            wordStart = i + 1;
    }
    return copied == 0 ? text : result.append(QStringView(text).sliced(copied));
}

// Words must end here by the same rules as in wrapped, hyphens included, because fittingWords uses
// the result to foresee whether wrapping would cut a word. In "well-known" the pieces are "well-"
// and "known".
double Typeface::widestWord(QStringView text) const
{
    double widest = 0;
    double word = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == ' ' || character == '\n' || character == kSoftBreak) {
            word = 0;
            continue;
        }
        word += widthOf(character);
        widest = std::max(widest, word);
        if (character == '-' && i > 0 && text[i - 1].isLetter())
            word = 0;
    }
    return widest;
}

// The typeface is built from the member lettering, which must therefore be declared before it.
// Whoever changes the lettering later has to renew the typeface too, as fittingWords does.
Look::Look(const Properties& properties)
    : lettering{properties.text("font"),   properties.number("size"),    properties.flag("bold"),
                properties.flag("italic"), properties.flag("underline"), properties.color("color")},
      typeface(lettering),
      horizontal(alignmentNamed(properties.text("align"))),
      vertical(alignmentNamed(properties.text("valign"))),
      readsUpwards(properties.flag("vertical")),
      format(properties.text("format")),
      fill(properties.color("fill")),
      borders(edgesNamed(properties.text("border"))),
      borderColor(properties.color("borderColor")),
      borderWidth(properties.number("borderWidth")),
      padding(properties.number("padding"))
{
}

QList<QLineF> Look::borderLines(const QRectF& rect) const
{
    // The sides lie exactly on the rectangle, and without borders the list is empty.
    const std::pair<Qt::Edge, QLineF> sides[] = {{Qt::LeftEdge, {rect.topLeft(), rect.bottomLeft()}},
                                                 {Qt::TopEdge, {rect.topLeft(), rect.topRight()}},
                                                 {Qt::RightEdge, {rect.topRight(), rect.bottomRight()}},
                                                 {Qt::BottomEdge, {rect.bottomLeft(), rect.bottomRight()}}};
    QList<QLineF> lines;
    for (const auto& [edge, line] : sides) {
        if (borders & edge)
            lines << line;
    }
    return lines;
}

qsizetype Look::linesIn(double height) const
{
    // The added 0.01 of a line keeps rounding from losing one: 19.99 mm without padding at 5 mm a
    // line gives 3.998, which still counts as 4. A height smaller than the padding gives 0, not a
    // negative count.
    return std::max(qFloor((height - 2 * verticalPadding()) / typeface.lineHeight() + 0.01), 0);
}

} // namespace quenley::report
