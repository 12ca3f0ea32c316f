#pragma once

#include "platform/widgets/help_context.h"
#include "support/ui/ui_driver.h"
#include "ui/help/help_viewer.h"

#include <QTest>
#include <QWidget>

#include <set>

namespace quenley::test {

/// Opens the window's help topic as F1 there opens it, each topic once of those in `opened`, and closes the help
/// again. Empty when the help showed the topic by its title; otherwise what it showed.
inline QString helpTopicFault(QWidget& window, std::set<int>& opened)
{
    const int context = helpContext(&window);
    if (context == 0 || !opened.insert(context).second)
        return {};
    QTest::keyClick(&window, Qt::Key_F1);
    UiDriver::settle();
    QString fault;
    const QList<TSimpleHelpHtmlViewerForm*> viewers = UiDriver::windows<TSimpleHelpHtmlViewerForm>();
    const auto shown = std::ranges::find_if(viewers, [](const QWidget* viewer) { return viewer->isVisible(); });
    if (shown == viewers.end()) {
        fault = QString("F1 opens no help for topic %1").arg(context);
    } else {
        const QString title = (*shown)->windowTitle();
        if (!title.startsWith("Help - ") || title == "Help - " || title.contains("Topic not found"))
            fault = QString("F1 opens topic %1 as \"%2\"").arg(context).arg(title);
        (*shown)->close();
        UiDriver::settle();
    }
    return fault;
}

} // namespace quenley::test
