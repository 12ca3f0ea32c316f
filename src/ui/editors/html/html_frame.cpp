#include "ui/editors/html/html_frame.h"

namespace quenley {

Layout TVelEditorsHTMLFrame::BuildLayout()
{
    const MenuItems tools =
        joinGroups({FCommands.History(), FCommands.Emphasis(), FCommands.Paragraphs(), {acEditSource}});
    return Column{ToolBar(tools).iconsOnly(), Editor}.flush();
}

} // namespace quenley
