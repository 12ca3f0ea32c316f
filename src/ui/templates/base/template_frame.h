#pragma once

#include "ui/templates/base/template_control.h"

namespace quenley {

/// A part of a window, placed in its layout like any widget. Name its help topic with setHelpContext.
class TTemplateFrame : public TTemplateControl
{
protected:
    TTemplateFrame() : TTemplateControl({}) {}
};

/// A frame with a settings document of its own, which it writes when it is destroyed.
class TVelTemplateStoredFrame : public TTemplateControl
{
protected:
    TVelTemplateStoredFrame() : TTemplateControl({.Stored = true, .CustomisationShortcut = "Ctrl+Alt+Shift+F"}) {}

    void BeforeDestruction() override { SaveSettings(); }
};

using TTemplateFrameLayoutControl = TVelTemplateStoredFrame;

} // namespace quenley
