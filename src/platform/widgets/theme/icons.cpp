/*
 * Turns names into icons that are drawn only when shown. A name leads through the table to a
 * drawing and a tone, and iconOf wraps the two in an engine and keeps the icon. When Qt paints the
 * icon or asks for a pixmap, SquareIconEngine works out the side in logical pixels and calls
 * drawn(), which the derived engines implement. GlyphEngine reads the theme's colours at that
 * moment, so icons handed out earlier follow a change of palette, provided the pixmap cache is
 * cleared with it.
 */
#include "platform/widgets/theme/icons.h"

#include "platform/system/folders.h"
#include "platform/widgets/theme/theme.h"

#include <QBuffer>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>

namespace quenley {
namespace {

// An icon's drawing, by file name without the suffix, and the tone that replaces its main colour.
// Looking up a name the table lacks gives a default Glyph, with an empty themeName and the text
// tone.
struct Glyph
{
    QString themeName;
    Tone tone = Tone::Text;
};

QHash<QString, Glyph> readTable()
{
    const QHash<QString, Tone> tones{{"accent", Tone::Accent}, {"green", Tone::Positive}, {"red", Tone::Negative},
                                     {"amber", Tone::Warning}, {"violet", Tone::Violet},  {"muted", Tone::Muted}};
    QFile file(resourcePath("icons/icons.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qWarning() << "Cannot read the icon table" << file.fileName();
    QHash<QString, Glyph> glyphs;
    while (!file.atEnd()) {
        // A row is a name, a drawing and optionally a tone, with any spacing: "stop  process-stop
        // red" gives three words. A blank line gives a single empty word and is skipped below. A
        // missing or unknown tone falls back to Tone::Text, and the later of two rows with the
        // same name wins.
        const QStringList words = QString::fromUtf8(file.readLine()).simplified().split(' ');
        if (words.size() >= 2 && !words[0].startsWith('#'))
            glyphs.insert(words[0], {words[1], tones.value(words.value(2), Tone::Text)});
    }
    return glyphs;
}

const QHash<QString, Glyph>& table()
{
    // Read on first use and kept until the program ends, so a change to the file shows after a
    // restart.
    static const QHash<QString, Glyph> glyphs = readTable();
    return glyphs;
}

/// The drawing made for the size nearest to `extent`; empty when the theme has none of that name.
QString drawingPath(const QString& themeName, int extent)
{
    static const QString root =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, "icons/breeze", QStandardPaths::LocateDirectory);
    // A drawing of our own goes before Breeze's, whatever the extent.
    if (const QString own = resourcePath("icons/" + themeName + ".svg"); QFile::exists(own))
        return own;
    // The size is the outer loop, so a near size in a late folder beats a far size in an early
    // one: at extent 24, status/22 is taken before actions/32.
    const QList<int> sizes = extent < 20 ? QList{16, 22, 32, 48} : QList{22, 32, 16, 48};
    for (int size : sizes) {
        for (const char* context : {"actions", "status", "places", "mimetypes", "devices", "emblems", "preferences"}) {
            const QString path = QString("%1/%2/%3/%4.svg").arg(root, context, QString::number(size), themeName);
            if (QFile::exists(path))
                return path;
        }
    }
    return {};
}

/// A square icon drawn afresh at the size and scale it is shown, centred in the rectangle it is painted into.
class SquareIconEngine : public QIconEngine
{
public:
    // Whether a drawing exists is settled earlier: iconOf makes an icon without an engine when
    // there is none.
    bool isNull() override { return false; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // In a rectangle 40 by 24 the side is 24 and the picture starts 8 pixels from the left.
        const int extent = std::min(rect.width(), rect.height());
        const QPoint corner = rect.topLeft() + QPoint(rect.width() - extent, rect.height() - extent) / 2;
        painter->drawPixmap(QRect(corner, QSize(extent, extent)),
                            drawn(extent, painter->device()->devicePixelRatioF(), mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1);
    }

    // Qt 6.4 passes the size in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Back to logical pixels: 32 by 32 at scale 2 is an extent of 16, drawn with 2 device
        // pixels each.
        return drawn(qRound(std::min(size.width(), size.height()) / scale), scale, mode);
    }

protected:
    /// The picture of `extent` logical pixels a side at `scale` device pixels each.
    virtual QPixmap drawn(int extent, qreal scale, QIcon::Mode mode) const = 0;
};

/// A square icon whose picture a function draws.
class DrawnIconEngine : public SquareIconEngine
{
public:
    explicit DrawnIconEngine(SquareDrawing draw) : m_draw(std::move(draw)) {}

    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw); }

protected:
    QPixmap drawn(int extent, qreal scale, QIcon::Mode mode) const override
    {
        // The function is not called for an empty rectangle, so it can count on a positive extent.
        return extent > 0 ? m_draw(extent, scale, mode) : QPixmap();
    }

private:
    SquareDrawing m_draw;
};

/// Paints a Breeze drawing with the colours of its style sheet replaced by the palette's.
class GlyphEngine : public SquareIconEngine
{
public:
    explicit GlyphEngine(Glyph glyph) : m_glyph(std::move(glyph)) {}

    QIconEngine* clone() const override { return new GlyphEngine(m_glyph); }
    QString iconName() override { return m_glyph.themeName; }

protected:
    QPixmap drawn(int extent, qreal scale, QIcon::Mode mode) const override
    {
        // A disabled icon drops its own tone for the text colour and is then faded, so a red and a
        // green one look equally inactive. Other modes look like the normal one.
        const bool disabled = mode == QIcon::Disabled;
        const QColor color = themeColor(disabled ? Tone::Text : m_glyph.tone);
        // The key holds the main colour but not the accent and negative colours that render() also
        // puts in. Theme::applyPalette therefore has to clear the cache, or old pixmaps would keep
        // those two.
        const QString key =
            QString("glyph %1 %2 %3 %4 %5").arg(m_glyph.themeName, color.name()).arg(extent).arg(scale).arg(disabled);
        QPixmap pixmap;
        if (extent > 0 && !QPixmapCache::find(key, &pixmap)) {
            const QImage image = render(extent, scale, color);
            pixmap = QPixmap::fromImage(disabled ? faded(image) : image);
            QPixmapCache::insert(key, pixmap);
        }
        return pixmap;
    }

private:
    QImage render(int extent, qreal scale, const QColor& color) const
    {
        QFile file(drawingPath(m_glyph.themeName, extent));
        QByteArray drawing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A plain replacement of bytes before the drawing is parsed: it matches only this
        // lower-case spelling, which is also the form QColor::name() gives.
        drawing.replace("#232629", color.name().toLatin1());
        drawing.replace("#3daee9", themeColor(Tone::Accent).name().toLatin1());
        drawing.replace("#da4453", themeColor(Tone::Negative).name().toLatin1());
        QBuffer buffer(&drawing);
        QImageReader reader(&buffer, "svg");
        // Set before reading, so that the vectors are drawn at the final size and not enlarged as
        // pixels: extent 16 at scale 2 gives 32 by 32.
        reader.setScaledSize(QSize(extent, extent) * scale);
        return reader.read();
    }

    // DestinationIn multiplies the alpha already there by 90/255: an opaque pixel drops to about
    // 35 percent and a transparent one stays so. The black of the fill does not show.
    static QImage faded(QImage image)
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(image.rect(), QColor(0, 0, 0, 90));
        painter.end();
        return image;
    }

    Glyph m_glyph;
};

QIcon iconOf(const Glyph& glyph)
{
    static QHash<std::pair<QString, int>, QIcon> icons;
    const std::pair key(glyph.themeName, int(glyph.tone));
    // A miss is stored too, as an empty icon, so the folders are searched once for each drawing
    // and tone. The extent given here only affects the order of the search, not whether something
    // is found.
    if (!icons.contains(key))
        icons.insert(key, drawingPath(glyph.themeName, 16).isEmpty() ? QIcon() : QIcon(new GlyphEngine(glyph)));
    return icons.value(key);
}

} // namespace

QIcon icon(const QString& name)
{
    return icon(name, table().value(name).tone);
}

QIcon icon(const QString& name, Tone tone)
{
    if (name.isEmpty())
        return {};
    const QIcon found = iconOf({table().value(name).themeName, tone});
    if (found.isNull())
        qWarning() << "No icon named" << name << "in resources/icons/icons.txt";
    return found;
}

QIcon drawnIcon(SquareDrawing draw)
{
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

QIcon colorSwatch(const QColor& color)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128, 150), 4));
    // An invalid colour leaves the square unfilled, with just its grey outline.
    painter.setBrush(color.isValid() ? QBrush(color) : QBrush());
    painter.drawRoundedRect(6, 6, 52, 52, 10, 10);
    painter.end();
    return pixmap;
}

QIcon fileIcon(const QString& fileName)
{
    // Only the name is looked at, so the file need not exist or be readable.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The exact type comes before its family: for a PNG image, image-png and then image-x-generic.
    // iconOf is asked directly because a miss is normal here and icon() would warn.
    for (const QString& themeName : {type.iconName(), type.genericIconName()}) {
        if (const QIcon found = iconOf({themeName}); !found.isNull())
            return found;
    }
    return icon("file-unknown");
}

QStringList iconNames()
{
    // The names come from a hash, in no particular order.
    return table().keys();
}

} // namespace quenley
