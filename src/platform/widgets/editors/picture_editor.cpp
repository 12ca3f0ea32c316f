/*
 * Keeps a picture as the bytes of its file in m_bytes and beside them the decoded m_image for
 * painting. New bytes from a file or the clipboard are checked or encoded first and then handed to
 * enter(), while showValue() is where both members are set, so that they stay in step. The context
 * menu's commands are enabled by rules that look at the lock, the members and the clipboard.
 */
#include "platform/widgets/editors/picture_editor.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>

namespace quenley {

PictureEditor::PictureEditor(Field field, EditorOptions options, QWidget* parent)
    : QFrame(parent), Editor(*this, std::move(field), std::move(options))
{
    setFrameShape(StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    const Rule canChange = [this] { return !isLocked(); };
    const Rule hasPicture = [this] { return !m_image.isNull(); };
    const auto command = [this](const char* name, const QString& caption, const char* iconName, Handler run,
                                Rule enabled) -> QAction* {
        return new Action(this, name, caption, iconName, {.run = std::move(run), .enabled = std::move(enabled)});
    };
    // Saving and copying need a decoded picture, whereas deleting asks for stored bytes, so that
    // bytes which do not decode can still be removed. The lock bars the commands that change the
    // value and leaves saving and copying open.
    setContextMenu(*this, {command(
                               "acPictureLoad", tr("Load..."), "open", [this] { loadFromFile(); }, canChange),
                           command(
                               "acPictureSave", tr("Save as..."), "save-as", [this] { saveToFile(); }, hasPicture),
                           Separator{},
                           command(
                               "acPictureCopy", tr("Copy"), "copy", [this] { qGuiApp->clipboard()->setImage(m_image); },
                               hasPicture),
                           command(
                               "acPicturePaste", tr("Paste"), "paste", [this] { paste(); },
                               [this] {
                                   // The clipboard may have no data to give, hence the test for
                                   // null before its content is asked for.
                                   const QMimeData* data = qGuiApp->clipboard()->mimeData();
                                   return !isLocked() && data && data->hasImage();
                               }),
                           command(
                               "acPictureClear", tr("Delete"), "delete", [this] { enter({}); },
                               [this] { return !isLocked() && !m_bytes.isNull(); })});
}

void PictureEditor::loadFromFile()
{
    const QString filter = options().fileFilter.isEmpty() ? tr("Pictures") + "|*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.ico"
                                                          : options().fileFilter;
    const QString path = askOpenFile({.filter = filter});
    if (path.isEmpty())
        return;
    const QByteArray bytes = readFile(path);
    // The decoded image is thrown away here: it only proves that the bytes are a picture before
    // they replace the old value. The value takes the file's bytes as they are, without encoding
    // them again.
    if (QImage::fromData(bytes).isNull())
        throw Error(tr("The file \"%1\" cannot be read as a picture.").arg(path));
    enter(bytes);
}

void PictureEditor::showValue(const Value& value)
{
    // Decoding is costly, so it is done only when the bytes differ from those held. Bytes that do
    // not decode give a null image, which is painted like no picture.
    if (std::exchange(m_bytes, value) != value)
        m_image = QImage::fromData(value.toBytes());
    // Repainted even for equal bytes, because the text shown without a picture depends on the
    // lock.
    update();
}

void PictureEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(4, 4, -4, -4);
    painter.fillRect(contentsRect(), palette().base());
    if (m_image.isNull()) {
        painter.setPen(themeColor(Tone::Muted));
        painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap,
                         isLocked() ? tr("No picture") : tr("Double-click to load a picture"));
    } else {
        // Bounding the room by the picture's own size lets a picture shrink but not grow. In a
        // room of 152 by 112, one of 400 by 200 is drawn at 152 by 76, and one of 100 by 50 keeps
        // its size.
        QRect target({}, m_image.size().scaled(room.size().boundedTo(m_image.size()), Qt::KeepAspectRatio));
        target.moveCenter(room.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }
    // The base class opens a painter of its own on this widget, and two cannot be active at once.
    // Calling it last draws the frame over the ground.
    painter.end();
    QFrame::paintEvent(event);
}

void PictureEditor::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!isLocked())
        guard([this] { loadFromFile(); });
}

void PictureEditor::saveToFile() const
{
    QByteArray bytes = m_bytes.toBytes();
    QBuffer buffer(&bytes);
    // The format is read from the bytes themselves and gives both the filter and the extension, so
    // the file is named after what it holds.
    const QString format = QImageReader(&buffer).format();
    const QString path = askSaveFile({.filter = tr("Pictures") + "|*." + format, .extension = format});
    if (!path.isEmpty())
        replaceFile(path, bytes);
}

void PictureEditor::paste()
{
    QBuffer buffer;
    // The clipboard gives pixels and no file, so they are encoded as PNG, which loses nothing.
    // Saving a null image fails, which covers a clipboard without a picture.
    if (!qGuiApp->clipboard()->image().save(&buffer, "PNG"))
        throw Error(tr("The clipboard holds no picture."));
    enter(buffer.data());
}

} // namespace quenley
