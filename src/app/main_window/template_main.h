#pragma once

#include "ui/templates/base/base_form.h"

class QLabel;
class QStatusBar;

namespace quenley {

class WindowTabs;

/// The frame of the main window: a ribbon, the feature windows as tabs, and a status bar.
class TTemplateMain : public TVelTemplateRibbonForm
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateMain)

public:
    /// True from the question whether to close, and afterwards when the close goes ahead.
    bool Closing() const { return FClosing; }

protected:
    TTemplateMain();
    ~TTemplateMain() override;

    void DoCreate() override;
    bool CloseQuery() override;
    void DoClose(TCloseAction& action) override;
    void EscapePressed() override {}
    bool event(QEvent* event) override;

    QStatusBar* rsbStatusBar;

private:
    static bool CloseFeatureWindows();
    void KeepTheKeys();

    QLabel* FHintPanel;
    WindowTabs* TabbedMDIManager = nullptr;
    bool FClosing = false;
    QMetaObject::Connection FFocusWatch;
};

} // namespace quenley
