/*
 * Stores a help topic number on a widget as a dynamic property, looks it up from a widget towards
 * its window, and passes the result to one process-wide callback.
 */
#include "platform/widgets/help_context.h"

#include <QVariant>
#include <QWidget>

namespace quenley {
namespace {

const char* const kProperty = "helpContext";

std::function<void(int)>& viewer()
{
    static std::function<void(int)> show;
    return show;
}

} // namespace

void setHelpContext(QWidget& widget, int context)
{
    widget.setProperty(kProperty, context);
}

int helpContext(const QWidget* widget)
{
    if (!widget)
        return 0;
    const int own = widget->property(kProperty).toInt();
    // A stored 0 counts as not set, so the search goes on through the parents and ends at the
    // window.
    return own != 0 || widget->isWindow() ? own : helpContext(widget->parentWidget());
}

void showHelp(const QWidget& widget)
{
    if (viewer())
        viewer()(helpContext(&widget));
}

void setHelpViewer(std::function<void(int context)> show)
{
    viewer() = std::move(show);
}

} // namespace quenley
