/*
 * Draws an SVG over the whole widget, with the motto at the bottom and the larger title above it.
 */
#include "util/databases/dialogs/splash_picture.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quenley {

namespace {

constexpr int kWidthInCharacters = 30;

} // namespace

TSplashPicture::TSplashPicture() : FImage(readFile(resourcePath("images/splash.svg")))
{
    setFixedWidth(kWidthInCharacters * fontMetrics().horizontalAdvance(u'0'));
}

void TSplashPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QSvgRenderer image(FImage);
    // Expanding covers the widget and cuts the excess at the right or bottom: a 300 by 400 picture
    // in a 300 by 600 widget is drawn 450 by 600.
    image.render(&painter, QRectF({}, image.defaultSize().scaled(size(), Qt::KeepAspectRatioByExpanding)));

    const int line = fontMetrics().height();
    const QRect text = rect().adjusted(line, 0, -line, -line);
    painter.setPen(Qt::white);
    // Measured before the font changes, as its height lifts the title clear of it.
    const QRect motto =
        painter.boundingRect(text, Qt::AlignBottom | Qt::TextWordWrap, tr("Audit and practice management"));
    painter.drawText(motto, Qt::TextWordWrap, tr("Audit and practice management"));

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.4);
    title.setWeight(QFont::DemiBold);
    painter.setFont(title);
    painter.drawText(text.adjusted(0, 0, 0, -motto.height()), Qt::AlignBottom, "Quenley");
}

} // namespace quenley
