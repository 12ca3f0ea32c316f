#include "ui/editors/tovo/text_printout.h"

#include "platform/data/value_format.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace quenley {

namespace {

// Pages are laid out in tenths of a point, so that screen and paper break the lines alike.
constexpr double kUnitsPerPoint = 10;
constexpr double kUnitsPerInch = 72 * kUnitsPerPoint;
constexpr double kUnitsPerMillimetre = kUnitsPerInch / 25.4;
constexpr int kTabWidth = 8;
constexpr int kLongestTitlePrefix = 255;

QFont InUnits(QFont font)
{
    font.setPixelSize(qRound(font.pointSizeF() * kUnitsPerPoint));
    return font;
}

double Units(double millimetres)
{
    return millimetres * kUnitsPerMillimetre;
}

/// A text is printed smaller to fit its lines to the paper down to this share of its size, and no further.
constexpr double kSmallestFit = 0.5;

/// The line as it stands on the page, its tabs standing at every eighth column.
QString Expanded(const QString& line)
{
    QString text;
    for (const QChar c : line)
        text += c == '\t' ? QString(kTabWidth - text.size() % kTabWidth, ' ') : QString(c);
    return text;
}

/// How wide the widest line is without wrapping.
double WidestLine(const QList<HighlightedLine>& lines, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const HighlightedLine& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(Expanded(line.text)));
    return widest;
}

bool IsBoxDrawing(QChar c)
{
    return c.unicode() >= 0x2500 && c.unicode() <= 0x257F;
}

/// The box-drawing lines that run across only.
bool IsAcross(QChar c)
{
    return QStringView(u"\u2500\u2501\u2504\u2505\u2508\u2509\u254C\u254D\u2550").contains(c);
}

/// Where a table's columns meet: a bar between cells, or a junction of a rule.
bool IsColumnMark(QChar c)
{
    return (IsBoxDrawing(c) && !IsAcross(c)) || c == '|' || c == '+';
}

/// A line of nothing else, blanks aside, that has a junction and a dash.
bool IsRule(const QString& line)
{
    const QString rule = line.trimmed();
    return std::ranges::all_of(rule, [](QChar c) { return IsBoxDrawing(c) || c == '-' || c == '+' || c == ' '; }) &&
           std::ranges::any_of(rule, IsColumnMark) &&
           std::ranges::any_of(rule, [](QChar c) { return c == '-' || IsAcross(c); });
}

/// A table of text draws its rules of dashes, or of box-drawing lines, with junctions where its columns meet.
bool IsTable(const QList<HighlightedLine>& lines)
{
    return std::ranges::any_of(lines, [](const HighlightedLine& line) { return IsRule(line.text); });
}

/// The characters at which a table's columns meet: where most of its rules and rows that reach so far have a bar or a
/// junction. A stray bar in a cell's text, or a heading over several columns, moves no border.
QList<int> ColumnBorders(const QList<HighlightedLine>& lines)
{
    QList<int> marks, reaching;
    for (const HighlightedLine& line : lines) {
        const QString text = Expanded(line.text);
        if (!IsRule(text) && !text.contains(QChar(0x2502)) && !text.contains('|'))
            continue;
        if (reaching.size() < text.size()) {
            marks.resize(text.size());
            reaching.resize(text.size());
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            ++reaching[i];
            marks[i] += IsColumnMark(text[i]) ? 1 : 0;
        }
    }
    QList<int> borders;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (2 * marks[i] > reaching[i])
            borders << int(i);
    }
    return borders;
}

double NumbersWidth(const TPrintSettings& settings, const QFont& font, int lineCount)
{
    const QString widest = QString::number(lineCount + settings.LineOffset) + ": ";
    return settings.LineNumbers ? QFontMetricsF(font).horizontalAdvance(widest) : 0;
}

Qt::Alignment AlignmentOf(TPrintAlignment alignment, bool mirrored)
{
    if (alignment == paCenter)
        return Qt::AlignHCenter;
    return (alignment == paLeft) != mirrored ? Qt::AlignLeft : Qt::AlignRight;
}

} // namespace

TTextPrintout::TTextPrintout(const CodeEditor& editor, const TPrintSettings& settings, const QString& title,
                             QPrinter& printer)
    : FSettings(settings),
      FTitle(title),
      FPrinter(printer),
      FFont(InUnits(editor.options().font)),
      FPaper(printer.pageLayout().fullRect(QPageLayout::Point).size() * kUnitsPerPoint)
{
    const QList<HighlightedLine> lines = editor.highlightedLines();
    FLineCount = int(lines.size());
    FitToWidth(lines);
    Paginate(lines);
}

QPageLayout::Orientation TTextPrintout::OrientationFor(const CodeEditor& editor, const TPrintSettings& settings,
                                                       const QPrinter& printer)
{
    const QList<HighlightedLine> lines = editor.highlightedLines();
    const QFont font = InUnits(editor.options().font);
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Point).size() * kUnitsPerPoint;
    const TPrintMargins& margins = settings.Margins;
    const double room = std::min(paper.width(), paper.height()) - Units(margins.Left + margins.Gutter + margins.Right) -
                        (settings.LineNumbersInMargin ? 0 : quenley::NumbersWidth(settings, font, int(lines.size())));
    return WidestLine(lines, font) > room ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void TTextPrintout::FitToWidth(const QList<HighlightedLine>& lines)
{
    const QFont full = FFont;
    const auto room = [this] { return TextArea(1).width() - (FSettings.LineNumbersInMargin ? 0 : NumbersWidth()); };
    const double widest = WidestLine(lines, FFont);
    if (widest <= room())
        return;
    const int smallest = int(std::ceil(full.pixelSize() * kSmallestFit));
    // Glyphs do not shrink quite in proportion, so the size steps down until the widest line fits.
    for (int size = int(std::floor(full.pixelSize() * room() / widest)); size >= smallest; --size) {
        FFont.setPixelSize(size);
        if (WidestLine(lines, FFont) <= room())
            return;
    }
    FFont = full;
    // A wrapped row of a table no longer reads as a row: its columns go on in pages of their own to the right.
    if (IsTable(lines)) {
        FCharacter = QFontMetricsF(FFont).horizontalAdvance(' ');
        FBands = BandsOf(lines, std::max(int(std::floor(room() / FCharacter)), 1));
    }
}

// Each page of a band ends at a border between columns and the next begins with that border, so that a column is
// printed whole on one page; only a column wider than a page is cut at the page's edge.
QList<TTextPrintout::TBand> TTextPrintout::BandsOf(const QList<HighlightedLine>& lines, int room)
{
    int total = 0;
    for (const HighlightedLine& line : lines)
        total = std::max(total, int(Expanded(line.text).size()));
    const QList<int> borders = ColumnBorders(lines);
    QList<TBand> bands;
    for (int first = 0; first < total;) {
        if (total - first <= room) {
            bands.append({first, total - first});
            break;
        }
        const auto last = std::ranges::find_if(borders.crbegin(), borders.crend(),
                                               [&](int border) { return border > first && border < first + room; });
        if (last == borders.crend()) {
            bands.append({first, room});
            first += room;
        } else {
            bands.append({first, *last + 1 - first});
            first = *last;
        }
    }
    return bands;
}

QSizeF TTextPrintout::PaperInches() const
{
    return FPaper / kUnitsPerInch;
}

QString TTextPrintout::PrinterName() const
{
    return FPrinter.printerName();
}

void TTextPrintout::Paginate(const QList<HighlightedLine>& lines)
{
    const QFontMetricsF metrics(FFont);
    const int rowsPerPage = std::max(int(TextArea(1).height() / metrics.lineSpacing()), 1);
    const double width = TextArea(1).width() - (FSettings.LineNumbersInMargin ? 0 : NumbersWidth());
    QTextOption option;
    option.setTabStopDistance(metrics.horizontalAdvance(' ') * kTabWidth);
    option.setWrapMode(FSettings.Wrap && FBands.size() < 2 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                           : QTextOption::NoWrap);
    for (HighlightedLine line : lines) {
        for (QTextLayout::FormatRange& range : line.formats) {
            if (!FSettings.Colors)
                range.format.clearForeground();
        }
        QTextLayout& layout = FLines.emplace_back(line.text, FFont);
        layout.setTextOption(option);
        if (FSettings.Highlight)
            layout.setFormats(line.formats);
        layout.beginLayout();
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(width);
            if (FPages.isEmpty() || FPages.last().size() == rowsPerPage)
                FPages.emplace_back();
            FPages.last().append({int(FLines.size()) - 1, piece.lineNumber()});
        }
        layout.endLayout();
    }
    // The pages of a table's rows, each followed by those of the same rows' further columns.
    if (FBands.size() > 1) {
        QList<QList<TRow>> banded;
        for (const QList<TRow>& rows : std::as_const(FPages)) {
            for (int band = 0; band < FBands.size(); ++band) {
                QList<TRow>& page = banded.emplace_back(rows);
                for (TRow& row : page)
                    row.Band = band;
            }
        }
        FPages = std::move(banded);
    }
}

QRectF TTextPrintout::TextArea(int page) const
{
    const TPrintMargins& margins = FSettings.Margins;
    double left = margins.Left + margins.Gutter;
    double right = margins.Right;
    if (margins.MirrorMargins && page % 2 == 0)
        std::swap(left, right);
    return QRectF(QPointF(), FPaper)
        .marginsRemoved({Units(left), Units(margins.Top), Units(right), Units(margins.Bottom)});
}

double TTextPrintout::NumbersWidth() const
{
    return quenley::NumbersWidth(FSettings, FFont, FLineCount);
}

void TTextPrintout::Paint(QPainter& painter, const QRectF& paper, int page) const
{
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(paper.width() / FPaper.width(), paper.height() / FPaper.height());
    PaintBand(painter, FSettings.Header, true, page);
    PaintBand(painter, FSettings.Footer, false, page);

    const QRectF area = TextArea(page);
    const double spacing = QFontMetricsF(FFont).lineSpacing();
    QRectF number(area.left() - (FSettings.LineNumbersInMargin ? NumbersWidth() : 0), area.top(), NumbersWidth(),
                  spacing);
    painter.setClipRect(QRectF(0, 0, area.right(), FPaper.height()), Qt::IntersectClip);
    painter.setFont(FFont);
    painter.setPen(Qt::black);
    for (const TRow& row : FPages.value(page - 1)) {
        if (FSettings.LineNumbers && row.Piece == 0)
            painter.drawText(number, Qt::AlignRight | Qt::TextIncludeTrailingSpaces,
                             QString::number(row.Line + 1 + FSettings.LineOffset) + ": ");
        if (FBands.size() > 1) {
            const TBand& band = FBands[row.Band];
            painter.save();
            painter.setClipRect(QRectF(number.right(), 0, band.Count * FCharacter, FPaper.height()), Qt::IntersectClip);
            FLines[row.Line].lineAt(row.Piece).draw(&painter, number.topRight() - QPointF(band.First * FCharacter, 0));
            painter.restore();
        } else {
            FLines[row.Line].lineAt(row.Piece).draw(&painter, number.topRight());
        }
        number.translate(0, spacing);
    }
    painter.restore();
}

void TTextPrintout::PaintBand(QPainter& painter, const TPrintBand& band, bool isHeader, int page) const
{
    if (band.Items.isEmpty())
        return;
    QMap<int, double> lineHeights;
    for (const TPrintItem& item : band.Items)
        lineHeights[item.Line] = std::max(lineHeights[item.Line], QFontMetricsF(InUnits(item.Font)).height());
    const auto heightAbove = [&](int line) {
        return std::accumulate(lineHeights.begin(), lineHeights.lowerBound(line), 0.0);
    };

    const TPrintMargins& margins = FSettings.Margins;
    const double padding = Units(margins.HFInternalMargin);
    const double height = heightAbove(INT_MAX) + 2 * padding;
    const double top = isHeader ? Units(margins.Header) - height : FPaper.height() - Units(margins.Footer);
    const QRectF frame(TextArea(page).left(), top, TextArea(page).width(), height);
    if (band.FrameTypes & TPrintBand::ftShaded)
        painter.fillRect(frame, band.ShadedColor);
    painter.setPen(QPen(band.LineColor, kUnitsPerPoint / 2));
    if (band.FrameTypes & TPrintBand::ftBox)
        painter.drawRect(frame);
    if (band.FrameTypes & TPrintBand::ftLine)
        painter.drawLine(isHeader ? QLineF(frame.bottomLeft(), frame.bottomRight())
                                  : QLineF(frame.topLeft(), frame.topRight()));

    painter.setPen(Qt::black);
    const QRectF inside =
        frame.adjusted(Units(margins.LeftHFTextIndent), padding, -Units(margins.RightHFTextIndent), 0);
    for (const TPrintItem& item : band.Items) {
        painter.setFont(InUnits(item.Font));
        painter.drawText(inside.translated(0, heightAbove(item.Line)),
                         AlignmentOf(item.Alignment, band.MirrorPosition && page % 2 == 0), Expand(item.Text, page));
    }
}

QString TTextPrintout::Expand(QString text, int page) const
{
    return text.replace("$PAGENUM$", QString::number(page + FSettings.PageOffset))
        .replace("$PAGECOUNT$", QString::number(PageCount() + FSettings.PageOffset))
        .replace("$TIME$", formatValue(FPrinted.time()))
        .replace("$DATE$", formatValue(FPrinted.date()))
        .replace("$TITLE$", FTitle);
}

void TTextPrintout::Print() const
{
    FPrinter.setDocName(FTitle);
    FPrinter.setFullPage(true);
    QPainter painter;
    for (int page = 1; page <= PageCount(); ++page) {
        if (FPrinter.printRange() == QPrinter::PageRange && !FPrinter.pageRanges().contains(page))
            continue;
        if (!(painter.isActive() ? FPrinter.newPage() : painter.begin(&FPrinter)))
            throw Error(QCoreApplication::translate("TTextPrintout", "The printer does not accept the document."));
        Paint(painter, FPrinter.paperRect(QPrinter::DevicePixel), page);
    }
}

QString PrintTitleOf(const QString& caption)
{
    const qsizetype dash = caption.left(kLongestTitlePrefix).indexOf('-');
    return dash < 0 ? caption : caption.mid(dash + 2);
}

} // namespace quenley
