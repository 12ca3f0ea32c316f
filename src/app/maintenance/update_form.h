/*
 * Declares the window that looks for a newer release and lets the user accept it. A check is meant
 * to fill one optional release, and the actions' conditions read that shared state to decide what
 * the user can do. The window itself installs nothing: it closes with mrOk, and the caller then
 * reads the accepted version from it.
 */
#pragma once

#include "app/maintenance/version_list.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Looks for a newer version. It closes with OK when the user wants it installed.
class TVelUpdateForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelUpdateForm)

public:
    // Call this only after the window closed with mrOk: value() throws std::bad_optional_access
    // while no release is held.
    QVersionNumber AvailableVersion() const { return FAvailable.value().Version; }

protected:
    TVelUpdateForm();

    Layout BuildLayout() override;

private:
    void Check();
    bool HasSafeChangesURL() const;
    void ShowChanges() const;

    // Declared ahead of the actions, whose lambdas read it, so it is constructed before them and
    // destroyed after them.
    std::optional<TVelUpdateDM::TRelease> FAvailable;
    TextEditor edCurrent{"edCurrent", tr("Current version"), {.locked = true}};
    TextEditor edAvailable{"edAvailable", tr("Available version"), {.locked = true}};
    // Visibility hangs on the URL check, whereas acUpdate asks only whether a release is held, so
    // a release can be installable while its list of changes stays hidden.
    Action acChanges{this,
                     "acChanges",
                     tr("List of changes"),
                     "web",
                     {.run = [this] { ShowChanges(); }, .visible = [this] { return HasSafeChangesURL(); }}};
    Action acCheck{this, "acCheck", tr("Check for update"), "refresh", [this] { Check(); }};
    // Being enabled only while FAvailable holds a release is what lets AvailableVersion() skip its
    // own check after mrOk.
    Action acUpdate{this,
                    "acUpdate",
                    tr("Update"),
                    "update",
                    {.run = [this] { Close(mrOk); }, .enabled = [this] { return FAvailable.has_value(); }}};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};
};

void RegisterApplicationUpdate();

} // namespace quenley
