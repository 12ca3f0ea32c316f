#pragma once

#include <optional>

#include "platform/widgets/fitted_height.h"
#include "ui/templates/base/template_control.h"

class QEventLoop;

namespace quenley {

enum TModalResult : int { mrNone, mrOk, mrCancel, mrYes, mrNo };

/// What becomes of a window that is being closed. With caNone it stays open.
enum TCloseAction : int { caNone, caHide, caFree };

/// How a window presents itself.
struct TWindowInfo
{
    QString Caption = {};
    QString Icon = {};    ///< A name of the icon table; the program's icon when empty.
    int HelpContext = 1;  ///< Its topic is resources/help/<context>.html.
    QSize Size = {};      ///< The first size in characters and lines; what the layout asks for when empty.
                          ///< A height of 0 is what the layout asks for once its rules have shown or hidden items;
                          ///< a width of 0 beside it, the width that the layout asks for.
    bool SDIForm = false; ///< Stands alone although its template would open it inside the main window.
    /// Below level write on this code a window that edits is read-only: it shows what it holds and offers Close.
    QString Permission = {};
};

/// The root of all windows: showing them modally, and closing that can be refused or fail.
class TVelTemplateBaseForm : public TTemplateControl
{
public:
    ~TVelTemplateBaseForm() override;

    /// Returns when the window has closed, with the result that it was closed with.
    TModalResult ShowModal();
    bool IsModal() const { return FModalLoop; }

    /// Asks CloseQuery, runs DoClose and closes; false when the window stays. An error from either keeps the window
    /// open and reaches the caller.
    bool Close(TModalResult result = mrCancel);

    /// Shows the window, restores it when it is minimised, and brings it to the front.
    virtual void ShowIt();

    /// The result that the window is being closed with; CloseQuery and DoClose may change it.
    TModalResult ModalResult = mrNone;
    /// Matters only for windows made by TFormUtils; any other belongs to whoever made it.
    bool FreeOnClose = false;

protected:
    explicit TVelTemplateBaseForm(const TWindowInfo& info = {});
    TVelTemplateBaseForm(const TWindowInfo& info, const TEquipment& equipment);

    virtual bool CloseQuery() { return true; }
    /// Writes the settings. Overrides call the inherited one first.
    virtual void DoClose(TCloseAction& action);
    /// Runs once, when the window is on the screen for the first time.
    virtual void AfterShowHook() {}
    /// Opens what the window shows, once, after AfterShowHook: data that takes a while to read, so that the window
    /// stands first. When that fails, the error is shown and the window closes: it would stand empty, with nothing to
    /// show for what it was opened for.
    virtual void LoadAfterShow() {}
    /// Esc that no control has used closes a window that stands alone.
    virtual void EscapePressed();

    void AfterConstruction() override;
    void DoLoadFormSettings() override;
    void DoSaveFormSettings() override;

    /// Takes the window off the screen without asking or saving anything.
    void Withdraw();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class TFormUtils;

    bool Approve(TModalResult result);
    void Closed();
    void PlaceOver(QWidget* parent);
    void KeepFrameOnScreen();
    void FitTitle();
    void FitHeight();

    QSize FFirstSize;
    QEventLoop* FModalLoop = nullptr;
    bool FOwnedByApplication = false;
    bool FReleased = false;
    bool FPlaced = false;
    /// The height that the settings gave it, or 0; and whether they gave its place too.
    int FStoredHeight = 0;
    bool FPlacementStored = false;
    bool FHeightFitted = false;
    FittedHeight FHeight;
    /// Placed before its frame was known, which is then still to be kept on the screen; and where its inside was put
    /// then, which the window manager is to keep when it frames it.
    bool FFrameGuessed = false;
    std::optional<QPoint> FPlacedAt;
    bool FAlreadyActivated = false;
    bool FAsking = false;
    bool FWithdrawing = false;
};

/// A window with a settings document, which holds its placement and is written whenever it closes.
class TVelTemplateStoredBaseForm : public TVelTemplateBaseForm
{
protected:
    explicit TVelTemplateStoredBaseForm(const TWindowInfo& info = {}, bool hasRibbon = false);
};

class TVelTemplateRibbonForm : public TVelTemplateStoredBaseForm
{
protected:
    explicit TVelTemplateRibbonForm(const TWindowInfo& info = {}) : TVelTemplateStoredBaseForm(info, true) {}
};

} // namespace quenley
