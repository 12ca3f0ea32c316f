#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QRectF>

#include <memory>

namespace quenley::report {

class Properties;

/// Pages are measured in millimetres and painted in dots, 720 to the inch, so that a font of any size has a whole
/// number of them and lines break alike on the screen and on paper.
inline constexpr int kDotsPerInch = 720;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kDotsPerMillimetre = kDotsPerInch / kMillimetresPerInch;

/// Marks where wrapping broke a line; the line breaks of the text itself are "\n".
inline constexpr QChar kSoftBreak = QChar::LineSeparator;

/// How characters are drawn.
struct Lettering
{
    QString font;
    double size = 9; ///< In points.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;
};

/// A font with its measurements in millimetres.
class Typeface
{
public:
    explicit Typeface(const Lettering& lettering);

    /// Sized in dots.
    const QFont& font() const { return m_font; }
    double lineHeight() const { return m_lineHeight; }
    double ascent() const { return m_ascent; }
    double widthOf(QStringView text) const;
    /// The text with a kSoftBreak wherever a line is full.
    QString wrapped(const QString& text, double width) const;
    /// The width of its widest word, which wrapping cannot break but by cutting the word.
    double widestWord(QStringView text) const;

private:
    double widthOf(QChar character) const;

    QFont m_font;
    double m_lineHeight;
    double m_ascent;
    mutable QHash<char16_t, double> m_widths;
};

/// All that decides how an item looks. The items that one object prints share one.
struct Look
{
    explicit Look(const Properties& properties);

    Lettering lettering;
    Typeface typeface;
    Qt::Alignment horizontal;
    Qt::Alignment vertical;
    bool readsUpwards;
    QString format;
    QString fieldFormat; ///< Stands in for an empty format where a spreadsheet needs one.
    QColor fill;
    Qt::Edges borders;
    QColor borderColor;
    double borderWidth;
    double padding; ///< Left and right. Above and below it is less, since lines carry some space themselves.

    double verticalPadding() const { return padding * 0.6; }
    double heightOf(qsizetype lines) const { return lines * typeface.lineHeight() + 2 * verticalPadding(); }
    /// How many whole lines fit.
    qsizetype linesIn(double height) const;
    /// The sides of the rectangle that have a line.
    QList<QLineF> borderLines(const QRectF& rect) const;
};

using LookPointer = std::shared_ptr<const Look>;

} // namespace quenley::report
