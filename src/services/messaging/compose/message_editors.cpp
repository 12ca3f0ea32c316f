/*
 * Provides the plain-text and HTML editors of a message body behind one interface, each with an
 * optional context menu that inserts placeholders. CreateMessageEditor picks the class, and text
 * then goes in and out through SetValue and Value. The plain editor keeps LF inside and gives CR
 * LF outside, so its two conversions must stay each other's inverse.
 */
#include "services/messaging/compose/message_editors.h"

#include "util/templates/mustache_objects.h"

#include <QMenu>

namespace quenley {
namespace {

template <class Frame>
void AttachPlaceholders(Frame& frame, const TMustacheObjectList* objects)
{
    if (!objects)
        return;
    QMenu* menu = objects->CreatePopupMenu(&frame, [&frame](const QString& text) { frame.InsertPlaceholder(text); });
    menu->setObjectName("pmParams");
    frame.setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives relative to the frame, whereas popup wants a screen position.
    QObject::connect(&frame, &QWidget::customContextMenuRequested, &frame,
                     [&frame, menu](const QPoint& at) { menu->popup(frame.mapToGlobal(at)); });
}

} // namespace

TVelMessagingEditorsPlainTextFrame::TVelMessagingEditorsPlainTextFrame(const TMustacheObjectList* objects)
{
    setObjectName("Editor");
    AttachPlaceholders(*this, objects);
}

QString TVelMessagingEditorsPlainTextFrame::Value() const
{
    // Splitting an empty text still yields one empty line, so without this test an empty editor
    // would give a lone CR LF.
    if (document()->isEmpty())
        return {};
    QString text;
    for (const QString& line : toPlainText().split('\n'))
        text += line + "\r\n";
    return text;
}

void TVelMessagingEditorsPlainTextFrame::SetValue(const QString& value)
{
    QString text = value;
    text.replace("\r\n", "\n");
    // Value also ends the last line, so one line end comes off here: "a\r\nb\r\n" is shown as
    // "a\nb". Without this each round trip would add an empty line.
    if (text.endsWith('\n'))
        text.chop(1);
    setPlainText(text);
}

void TVelMessagingEditorsPlainTextFrame::InsertPlaceholder(const QString& placeholder)
{
    textCursor().insertText(placeholder);
}

TVelMessagingEditorsHTMLFrame::TVelMessagingEditorsHTMLFrame(const TMustacheObjectList* objects)
{
    setObjectName("Editor");
    AttachPlaceholders(*this, objects);
}

void TVelMessagingEditorsHTMLFrame::InsertPlaceholder(const QString& placeholder)
{
    InsertHTML(QString("<span>%1</span>").arg(placeholder.toHtmlEscaped()));
}

std::unique_ptr<IVelMessageEditorFrame> CreateMessageEditor(bool html, const TMustacheObjectList* objects)
{
    if (html)
        return std::make_unique<TVelMessagingEditorsHTMLFrame>(objects);
    return std::make_unique<TVelMessagingEditorsPlainTextFrame>(objects);
}

bool MessageBodyHasContent(const QString& body)
{
    const QString trimmed = body.trimmed();
    return !trimmed.isEmpty() && trimmed.compare("<p>&nbsp;</p>", Qt::CaseInsensitive) != 0;
}

} // namespace quenley
