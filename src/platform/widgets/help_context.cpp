#include "platform/widgets/help_context.h"

#include <QVariant>
#include <QWidget>

namespace quenley {
namespace {

const char* const kProperty = "helpContext";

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
    return own != 0 || widget->isWindow() ? own : helpContext(widget->parentWidget());
}

} // namespace quenley
