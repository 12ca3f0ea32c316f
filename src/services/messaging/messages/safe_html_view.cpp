#include "services/messaging/messages/safe_html_view.h"

namespace quenley {

TSafeHtmlView::TSafeHtmlView(QWidget* parent) : QTextBrowser(parent)
{
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

QVariant TSafeHtmlView::loadResource(int, const QUrl&)
{
    // Images, style sheets and frames of the message stay empty: a reply must not reveal who read it, nor read files.
    // An empty value rather than none, for the document would read a local file itself where it gets none.
    return QByteArray();
}

} // namespace quenley
