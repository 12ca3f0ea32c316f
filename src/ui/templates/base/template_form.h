#pragma once

#include "ui/templates/base/base_form.h"

namespace quenley {

class WindowTabs;

enum TWindowKind : int {
    wkForm,          ///< A tab of the main window, unless it is asked to stand alone.
    wkRibbonForm,    ///< The same with a ribbon, which joins the main window's while its tab is active.
    wkSDIForm,       ///< A dialog or another window that stands alone.
    wkSDIRibbonForm, ///< The same with a ribbon of its own.
};

/// The one implementation of the four window templates below. A template that comes in several kinds derives from
/// this class and passes the kind on; a feature derives from the template of the kind it wants.
class TTemplateWindow : public TVelTemplateStoredBaseForm
{
public:
    /// A class of which only one window may be open declares its own constant as false; see TFormUtils.
    static constexpr bool MultipleInstances = true;

    TWindowKind Kind() const { return FKind; }
    /// Whether it belongs inside the main window.
    bool IsMDIChild() const { return CanBeMDIChild() && !FNotMDIChild; }

    void ShowIt() override;
    /// Puts the window away when it is the active one, and brings it to the front otherwise.
    void DoShowHide();

    /// A child window that TFormUtils makes is shown at once, unless its constructor sets this.
    bool SetNotVisible = false;
    /// One that the program keeps open by itself, such as the dashboard. It holds no work, so closing the program
    /// does not ask about it, and it is not closed with the feature windows but goes with the main window.
    bool StartWindow = false;

protected:
    TTemplateWindow(TWindowKind kind, const TWindowInfo& info);

    QString StoragePath() const override;
    void changeEvent(QEvent* event) override;

private:
    bool CanBeMDIChild() const { return FKind == wkForm || FKind == wkRibbonForm; }
    WindowTabs* MainTabs() const;

    TWindowKind FKind;
    bool FNotMDIChild;
};

class TTemplateForm : public TTemplateWindow
{
protected:
    explicit TTemplateForm(const TWindowInfo& info = {}) : TTemplateWindow(wkForm, info) {}
};

class TVelTemplateFormRibbon : public TTemplateWindow
{
protected:
    explicit TVelTemplateFormRibbon(const TWindowInfo& info = {}) : TTemplateWindow(wkRibbonForm, info) {}
};

class TTemplateSDIForm : public TTemplateWindow
{
protected:
    explicit TTemplateSDIForm(const TWindowInfo& info = {}) : TTemplateWindow(wkSDIForm, info) {}
};

class TVelTemplateFormSDIRibbon : public TTemplateWindow
{
protected:
    explicit TVelTemplateFormSDIRibbon(const TWindowInfo& info = {}) : TTemplateWindow(wkSDIRibbonForm, info) {}
};

// Every window has a layout that an administrator can rearrange, so these need no classes of their own.
using TTemplateLayoutControlForm = TTemplateForm;
using TVelTemplateFormRibbonLayoutControl = TVelTemplateFormRibbon;
using TTemplateSDILayoutControlForm = TTemplateSDIForm;

} // namespace quenley
