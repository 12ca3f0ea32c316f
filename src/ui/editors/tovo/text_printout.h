#pragma once

#include "platform/widgets/code/code_editor.h"
#include "ui/editors/tovo/print_settings.h"

#include <QDateTime>
#include <QPageLayout>

#include <deque>

class QPrinter;

namespace quenley {

/// The text of an editor laid out on the paper of a printer.
class TTextPrintout
{
public:
    /// A line wider than the paper's text is wrapped, or cut where the settings say not to wrap, unless the whole text
    /// fits at half its size or more: then it is printed smaller, so that the rows of a table keep their columns. A
    /// table that does not fit even so keeps its rows unwrapped: its further columns follow on pages of their own.
    TTextPrintout(const CodeEditor& editor, const TPrintSettings& settings, const QString& title, QPrinter& printer);

    /// Landscape where the widest line needs more room than a portrait page gives it, else portrait.
    static QPageLayout::Orientation OrientationFor(const CodeEditor& editor, const TPrintSettings& settings,
                                                   const QPrinter& printer);

    int PageCount() const { return int(FPages.size()); }
    QSizeF PaperInches() const;
    QString PrinterName() const;
    /// Paints a page, counted from 1, so that the paper fills the rectangle.
    void Paint(QPainter& painter, const QRectF& paper, int page) const;
    /// The pages that the printer is set to.
    void Print() const;

private:
    struct TRow
    {
        int Line;     ///< Of the text, from 0.
        int Piece;    ///< Of a wrapped line, from 0.
        int Band = 0; ///< Of a table too wide for the page: which page's width of its columns, from 0.
    };

    /// Of a table too wide for the page, the characters of its lines that one page's width shows.
    struct TBand
    {
        int First;
        int Count;
    };

    void FitToWidth(const QList<HighlightedLine>& lines);
    static QList<TBand> BandsOf(const QList<HighlightedLine>& lines, int room);
    void Paginate(const QList<HighlightedLine>& lines);
    QRectF TextArea(int page) const;
    double NumbersWidth() const;
    void PaintBand(QPainter& painter, const TPrintBand& band, bool isHeader, int page) const;
    QString Expand(QString text, int page) const;

    TPrintSettings FSettings;
    QString FTitle;
    QPrinter& FPrinter;
    QFont FFont;
    QSizeF FPaper;
    int FLineCount = 0;
    /// None where the lines wrap or fit.
    QList<TBand> FBands;
    double FCharacter = 0;
    QDateTime FPrinted = QDateTime::currentDateTime();
    std::deque<QTextLayout> FLines;
    QList<QList<TRow>> FPages;
};

/// Of a caption "name - text", the text; otherwise all of it.
QString PrintTitleOf(const QString& caption);

} // namespace quenley
