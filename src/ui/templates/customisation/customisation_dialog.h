#pragma once

#include "ui/templates/base/base_form.h"

#include <QListWidget>

namespace quenley {

/// Gathers the commands for the settings, the layout and the column captions of one window or frame.
class TVelDialogCustomisation : public TVelTemplateBaseForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelDialogCustomisation)

public:
    /// The one that is open for the control, or null.
    static TVelDialogCustomisation* Of(const TTemplateControl& subject);
    static void ShowFor(TTemplateControl& subject);

protected:
    explicit TVelDialogCustomisation(TTemplateControl& subject);

    Layout BuildLayout() override;

private:
    void EditCaptions();
    void ResetCaptions();

    TTemplateControl& FSubject;
    TGridList FGrids;
    QListWidget lbGrids;

    Action acLoadSettings{this, "acLoadSettings", tr("Load settings"), "load", [this] { FSubject.LoadSettings(); }};
    Action acSaveSettings{this, "acSaveSettings", tr("Save settings"), "save", [this] { FSubject.SaveSettings(); }};
    Action acResetSettings{this, "acResetSettings", tr("Reset settings"), "reset",
                           [this] { FSubject.ResetSettings(); }};
    Action acEditCaptions{this,
                          "acEditCaptions",
                          tr("Edit"),
                          "edit",
                          {.run = [this] { EditCaptions(); }, .enabled = [this] { return lbGrids.currentRow() >= 0; }}};
    Action acResetCaptions{this, "acResetCaptions", tr("Reset"), "reset", [this] { ResetCaptions(); }};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};
};

} // namespace quenley
