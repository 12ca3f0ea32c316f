#pragma once

#include "platform/widgets/editors/editors.h"
#include "ui/templates/base/template_form.h"

#include <QTextCursor>

namespace quenley {

class TVelDialogHTMLTable : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogHTMLTable)

public:
    TVelDialogHTMLTable();

    void InsertAt(QTextCursor cursor) const;

protected:
    Layout BuildLayout() override;

private:
    NumberEditor edRows{"edRows", tr("Rows"), 0, {.spin = true}};
    NumberEditor edColumns{"edColumns", tr("Columns"), 0, {.spin = true}};
    NumberEditor edBorder{"edBorder", tr("Border"), 0, {.spin = true}};
    ColorEditor edBorderColor{"edBorderColor", tr("Border colour")};
    ColorEditor edBackground{"edBackground", tr("Background")};
    Action acOk{this, "acOk", tr("OK"), "ok", [this] { Close(mrOk); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
