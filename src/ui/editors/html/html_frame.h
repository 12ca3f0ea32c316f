#pragma once

#include "ui/editors/html/html_commands.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

/// A compact HTML editor for other windows' pages.
class TVelEditorsHTMLFrame : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsHTMLFrame)

public:
    QString HTML() const { return Editor.HTML(); }
    void SetHTML(const QString& html) { Editor.SetHTML(html); }

    THtmlEdit Editor;

protected:
    Layout BuildLayout() override;

private:
    THtmlCommands FCommands{Editor};
    Action acEditSource{
        this, "acEditSource", tr("Edit source"), "code", {.hint = tr("Edit HTML Source"), .run = [this] {
                                                              Editor.EditSource();
                                                          }}};
};

} // namespace quenley
