/*
 * Encodes a text with the zint library, which is loaded on demand, and paints the result as filled
 * rectangles. The encoding is done once, when the graphic is made, so a text that does not fit the
 * type raises its Error there and not during painting. The drawing keeps its own path, size and
 * caption and no longer needs the zint symbol.
 */
#include "platform/report/graphics/drawing.h"
#include "platform/report/graphics/graphics.h"
#include "platform/system/c_pointer.h"
#include "platform/system/error.h"
#include "platform/system/on_demand_library.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <zint.h>

namespace quenley::report {
namespace {

// The static local is built at the first call and shared by all later ones.
OnDemandLibrary& zint()
{
    static OnDemandLibrary library(QUENLEY_ZINT_SONAME);
    return library;
}
#define ZINT_FUNCTION(name) QUENLEY_ON_DEMAND(zint(), name)

// CPointer takes its deleter as a template argument, so the function looked up at run time is
// wrapped in an ordinary one.
void deleteSymbol(zint_symbol* symbol)
{
    ZINT_FUNCTION(ZBarcode_Delete)(symbol);
}

constexpr int captionHeight = 13;

struct Symbol
{
    QPainterPath bars;
    QSizeF size;
    QString caption;
    // Set for codes of more than one row, such as QR, which would be distorted by uneven scaling.
    // A code of one row may be stretched to fill its area.
    bool keepsProportions;
};

Symbol encode(const QString& type, const QString& text)
{
    static const QHash<QString, int> symbologies{{"code128", BARCODE_CODE128},
                                                 {"code39", BARCODE_CODE39},
                                                 {"ean", BARCODE_EANX},
                                                 {"upca", BARCODE_UPCA},
                                                 {"itf", BARCODE_C25INTER},
                                                 {"qr", BARCODE_QRCODE},
                                                 {"datamatrix", BARCODE_DATAMATRIX},
                                                 {"pdf417", BARCODE_PDF417}};
    const CPointer<zint_symbol, deleteSymbol> code(ZINT_FUNCTION(ZBarcode_Create)());
    code->symbology = symbologies.value(type);
    code->input_mode = UNICODE_MODE;
    // zint leaves out its own readable text, as the caption is drawn by the painting code.
    code->show_hrt = 0;
    code->output_options = BARCODE_QUIET_ZONES;
    const QByteArray bytes = text.toUtf8();
    // Results below ZINT_ERROR are success or warnings, and the symbol can still be used then.
    if (ZINT_FUNCTION(ZBarcode_Encode_and_Buffer_Vector)(code.get(), reinterpret_cast<const uchar*>(bytes.data()),
                                                         int(bytes.size()), 0) >= ZINT_ERROR)
        throw Error(QCoreApplication::translate("report::Barcode", "\"%1\" cannot be a barcode of the type %2.")
                        .arg(text, type));

    Symbol symbol{.size = {code->vector->width, code->vector->height},
                  .caption = QString::fromUtf8(reinterpret_cast<const char*>(code->text)),
                  .keepsProportions = code->rows > 1};
    // With the default odd-even rule, places where two rectangles overlap would stay blank.
    symbol.bars.setFillRule(Qt::WindingFill);
    for (const zint_vector_rect* bar = code->vector->rectangles; bar; bar = bar->next)
        symbol.bars.addRect(bar->x, bar->y, bar->width, bar->height);
    return symbol;
}

} // namespace

Graphic::Pointer makeBarcode(const QString& type, double height, const QString& text, bool showText)
{
    return makeDrawing(height, [symbol = encode(type, text), showText](QPainter& painter, QRectF area) {
        if (showText && !symbol.caption.isEmpty()) {
            painter.setPen(Qt::black);
            painter.setFont(graphicFont(captionHeight - 2));
            painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, symbol.caption);
            // The caption has the lowest 13 pixels to itself, and the bars share out what is left
            // above it.
            area.setHeight(area.height() - captionHeight);
        }
        const QSizeF size =
            symbol.keepsProportions ? symbol.size.scaled(area.size(), Qt::KeepAspectRatio) : area.size();
        // Scaling comes after the caption, which would otherwise be stretched too. A symbol of 200
        // by 100 in an area of 300 by 300 is scaled by 1.5 both ways if it keeps its proportions,
        // otherwise by 1.5 across and 3 down.
        painter.scale(size.width() / symbol.size.width(), size.height() / symbol.size.height());
        painter.fillPath(symbol.bars, Qt::black);
    });
}

} // namespace quenley::report
