#include "services/messaging/templates/template_check.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QStringList>

namespace quenley {

void CheckMessageTemplate(const QString& text)
{
    const auto fault = [](const QString& why) {
        return Error(QCoreApplication::translate("TVelMessaging", "The template does not compile: %1").arg(why));
    };
    QStringList open;
    qsizetype at = 0;
    while ((at = text.indexOf("{{", at)) >= 0) {
        // Of more braces before a section's tag the filler takes the last two, and so does the check.
        qsizetype run = at + 2;
        while (run < text.size() && text[run] == u'{')
            ++run;
        if (run > at + 2 && run < text.size() && (text[run] == u'#' || text[run] == u'/'))
            at = run - 2;
        const qsizetype end = text.indexOf("}}", at + 2);
        const qsizetype next = text.indexOf("{{", at + 2);
        if (end < 0 || (next >= 0 && next < end))
            throw fault(QCoreApplication::translate("TVelMessaging", "a \"{{\" is not closed by \"}}\"."));
        const QString tag = text.mid(at + 2, end - at - 2).trimmed();
        if (tag.isEmpty())
            throw fault(QCoreApplication::translate("TVelMessaging", "a placeholder names nothing."));
        if (tag.startsWith('#')) {
            // The filler pairs a section with the first close of its name, so it cannot repeat one inside itself.
            const QString name = tag.mid(1).trimmed();
            if (open.contains(name))
                throw fault(QCoreApplication::translate("TVelMessaging", "the section \"{{#%1}}\" is opened again "
                                                                         "inside itself.")
                                .arg(name));
            open.append(name);
        } else if (tag.startsWith('/')) {
            const QString name = tag.mid(1).trimmed();
            if (open.isEmpty() || open.last() != name)
                throw fault(
                    QCoreApplication::translate("TVelMessaging", "\"{{/%1}}\" closes no open section.").arg(name));
            open.removeLast();
        }
        at = end + 2;
    }
    if (!open.isEmpty())
        throw fault(
            QCoreApplication::translate("TVelMessaging", "the section \"{{#%1}}\" is not closed.").arg(open.last()));
}

} // namespace quenley
