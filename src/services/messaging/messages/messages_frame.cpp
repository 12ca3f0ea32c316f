/*
 * Shows the message tree beside two tabs, the attachments and a preview, all fed by the data
 * module passed in. The preview consists of two widgets, one for HTML and one for plain text, of
 * which one is visible at a time. The module's scroll, open and close events lead to ShowPreview,
 * which chooses the widget by content type and fills it from the current row.
 */
#include "services/messaging/messages/messages_frame.h"

#include "platform/grid/grid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "services/messaging/messages/messages_dm.h"
#include "services/messaging/messages/safe_html_view.h"

#include <QPlainTextEdit>

namespace quenley {

TVelMessagingMessagesFrame::TVelMessagingMessagesFrame(TVelMessagingMessagesDMTemplate& dm)
    : FDM(dm), FHTML(new TSafeHtmlView(this)), FPlain(new QPlainTextEdit(this))
{
    FHTML->setObjectName("hvPreview");
    FPlain->setObjectName("mePreview");
    FPlain->setReadOnly(true);
    FPlain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Matches the state without a message, in which PreviewIsHTML is false and the plain view is
    // the one shown.
    FHTML->hide();
    FDM.Messages.afterScroll.add(this, [this] { ShowPreview(); });
    FDM.Messages.afterOpen.add(this, [this] { ShowPreview(); });
    // Closing needs its own handler, or the body of the last message would stay on screen after
    // its data is gone.
    FDM.Messages.afterClose.add(this, [this] { ShowPreview(); });
}

Layout TVelMessagingMessagesFrame::BuildLayout()
{
    // Used twice below: as the hint of a column that has an icon for its title, and as the text of
    // the value 1.
    const QString attachment = tr("Has attachments");
    return Splitter{Grid{dgMessages, FDM.Messages}
                        .columns({GridColumn{"EMAIL_SUBJECT"}.width(220), "EMAIL_TO", "EMAIL_SENDER",
                                  GridColumn{"HAS_ATTACHMENTS"}
                                      .title({})
                                      .titleIcon(icon("attachment"))
                                      .titleHint(attachment)
                                      .choices({{1, attachment, icon("attachment")}, {0, tr("Without attachments")}})
                                      .iconOnly()
                                      .width(28),
                                  "EMAIL_SENT"})
                        .readOnly()
                        .rowSelect()
                        .expanded()
                        .filterRow()
                        .stretch(3),
                    Tabs{Page{tr("Attachments"), Grid{dgAttachments, FDM.Attachments}
                                                     .columns({GridColumn{"ATTACHMENT_NAME"}.stretch()})
                                                     .readOnly()
                                                     .rowSelect()
                                                     .onActivate([this] { FDM.ViewAttachment(); })}
                             .icon("attachment")
                             .named("tsAttachments"),
                         Page{tr("Preview"), Item{FHTML}.noCaption().stretch(1), Item{FPlain}.noCaption().stretch(1)}
                             .icon("preview")
                             .named("tsPreview")}
                        .named("tbDetails")
                        .stretch(2)};
}

void TVelMessagingMessagesFrame::ShowPreview()
{
    const bool html = PreviewIsHTML();
    // A closed or empty data set has no row to read, so the body becomes empty text. PreviewIsHTML
    // is false in that case too, and the plain view ends up blank.
    const QString body = FDM.Messages.isOpen() && !FDM.Messages.isEmpty() ? FDM.Messages["EMAIL_BODY"].toString() : "";
    if (html) {
        FHTML->setHtml(body);
        // The hidden view is emptied as well, so it keeps nothing of an earlier message.
        FPlain->clear();
    } else {
        FPlain->setPlainText(body);
        FHTML->clear();
    }
    FHTML->setVisible(html);
    FPlain->setVisible(!html);
}

bool TVelMessagingMessagesFrame::PreviewIsHTML() const
{
    // Exactly: a content type with a character set, or in capitals, is shown as text.
    return FDM.Messages.isOpen() && !FDM.Messages.isEmpty() &&
           FDM.Messages["EMAIL_CONTENT_TYPE"].toString().trimmed() == "text/html";
}

QString TVelMessagingMessagesFrame::PreviewText() const
{
    // Reads from the widget rather than the field, so an HTML message comes back as its rendered
    // text without tags: "<b>Hi</b>" gives "Hi".
    return PreviewIsHTML() ? FHTML->toPlainText() : FPlain->toPlainText();
}

} // namespace quenley
