#include "ui/templates/base/base_form.h"

#include "platform/data/errors.h"
#include "platform/widgets/fitted_height.h"
#include "platform/widgets/framed_place.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/layout/action_button.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/base/save_changes.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quenley {
namespace {

/// The title bar's icon and buttons, on both sides of a centred title, in lines of text.
constexpr int kTitleBarDecoration = 8;

} // namespace

TVelTemplateBaseForm::TVelTemplateBaseForm(const TWindowInfo& info) : TVelTemplateBaseForm(info, {}) {}

TVelTemplateBaseForm::TVelTemplateBaseForm(const TWindowInfo& info, const TEquipment& equipment)
    : TTemplateControl(equipment), FFirstSize(info.Size)
{
    setWindowTitle(info.Caption);
    if (!info.Icon.isEmpty())
        setWindowIcon(icon(info.Icon));
    setHelpContext(*this, info.HelpContext);
    setAttribute(Qt::WA_QuitOnClose, false);
}

TVelTemplateBaseForm::~TVelTemplateBaseForm()
{
    TFormUtils::Forget(*this);
}

void TVelTemplateBaseForm::AfterConstruction()
{
    const QSize asked = sizeHint();
    const QSize wanted(FFirstSize.width() > 0 ? FFirstSize.width() * fontMetrics().horizontalAdvance('0')
                                              : asked.width(),
                       FFirstSize.height() > 0 ? FFirstSize.height() * fontMetrics().lineSpacing() : asked.height());
    resize(wanted.boundedTo(screen()->availableSize() * 0.95));
    TFormUtils::Remember(*this);
    TTemplateControl::AfterConstruction();
}

void TVelTemplateBaseForm::DoLoadFormSettings()
{
    TTemplateControl::DoLoadFormSettings();
    if (!isWindow())
        return;
    const QSize size(AppStorage.ReadInteger(StoragePath() + "Width"), AppStorage.ReadInteger(StoragePath() + "Height"));
    // The settings hold the first size too, until the window has been closed at another.
    if (restoreGeometry(AppStorage.ReadBinary(StoragePath() + "Placement"))) {
        FPlaced = FPlacementStored = true;
        FStoredHeight = height();
    } else if (!size.isEmpty() && size != this->size()) {
        resize(size);
        FStoredHeight = height();
    }
    // Closed as high as it had made itself, it fits what it shows again.
    if (FFirstSize.height() == 0 && AppStorage.ReadBoolean(StoragePath() + "FittedHeight"))
        FStoredHeight = 0;
}

void TVelTemplateBaseForm::DoSaveFormSettings()
{
    TTemplateControl::DoSaveFormSettings();
    if (!isWindow())
        return;
    // Before it has been on the screen, a window has a size but no place.
    AppStorage.WriteInteger(StoragePath() + "Width", width());
    AppStorage.WriteInteger(StoragePath() + "Height", height());
    if (FFirstSize.height() == 0)
        AppStorage.WriteBoolean(StoragePath() + "FittedHeight", FHeight.holds(*this));
    if (FPlaced)
        AppStorage.WriteBinary(StoragePath() + "Placement", saveGeometry());
}

TModalResult TVelTemplateBaseForm::ShowModal()
{
    ModalResult = mrNone;
    QWidget* const parent = dialogParent();
    hide();
    setParent(nullptr, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    FitTitle();
    PlaceOver(parent);

    QEventLoop loop;
    FModalLoop = &loop;
    const QPointer alive(this);
    show();
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return mrCancel;
    FModalLoop = nullptr;

    hide();
    setWindowModality(Qt::NonModal);
    if (FReleased)
        deleteLater();
    return ModalResult == mrNone ? mrCancel : ModalResult;
}

void TVelTemplateBaseForm::ShowIt()
{
    if (isWindow())
        FitTitle();
    if (!isVisible() && !FPlaced)
        PlaceOver(nullptr);
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

/// A window standing alone opens at least as wide as the room that its title takes in the title bar, beside the icon
/// and the buttons there, as far as the screen allows. Its layout keeps its own least size.
void TVelTemplateBaseForm::FitTitle()
{
    QFont bold = font();
    bold.setBold(true);
    const int room = QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleBarDecoration * fontMetrics().height();
    const int wanted = std::min(room, screen()->availableSize().width() * 95 / 100);
    if (width() < wanted)
        resize(wanted, height());
}

/// A window whose first height is left to its layout opens as high as what its rules show of it for the data it
/// loaded, and follows what it shows, or opens as high as the user last closed it. Until its items are on the screen
/// they all count, and would hold it higher, so this waits for its first showing, before the window is mapped. Unless
/// it stands where it was last closed, it keeps its centre.
void TVelTemplateBaseForm::FitHeight()
{
    if (!isWindow() || FFirstSize.height() != 0 || std::exchange(FHeightFitted, true))
        return;
    for (Action* command : findChildren<Action*>())
        command->update();
    if (FStoredHeight == 0) {
        FHeight.fit(*this, !FPlacementStored);
        return;
    }
    if (layout())
        layout()->activate();
    QRect fitted = geometry();
    fitted.setHeight(std::min(FStoredHeight, screen()->availableSize().height() * 95 / 100));
    if (!FPlacementStored)
        fitted.moveCenter(geometry().center());
    setGeometry(fitted);
}

/// Keeps the window above `parent` without handing over its ownership, centres it unless it has a place, and keeps it
/// whole on the screen.
///
/// The place is that of the window's inside, as `geometry()` gives it and `restoreGeometry()` leaves it. `move()` would
/// take it for the corner of the frame, which a window that has not been framed yet does not know: each opening under
/// a window manager would then lower it by the height of its title bar.
void TVelTemplateBaseForm::PlaceOver(QWidget* parent)
{
    // The size that the window takes once shown, which its layout may still widen.
    const QRect shown({}, size().expandedTo(minimumSizeHint()).expandedTo(minimumSize()));
    const QWidget* const over = parent ? parent->window() : nullptr;
    const QRect area = over ? over->geometry() : screen()->availableGeometry();
    const QRect screenArea = (parent ? parent->screen() : screen())->availableGeometry();
    const QPoint corner = std::exchange(FPlaced, true) ? geometry().topLeft() : area.center() - shown.center();
    // Until it is framed, the window takes its frame to be as wide as its parent's, or as the nearest known one while
    // the parent has none yet; it looks again once framed unless its parent's own frame was known.
    const QMargins frame = frameMarginsGuessedOver(over);
    const QRect inside = screenArea - frame;
    FFrameGuessed = frameMarginsOf(over).isNull();
    // Whole on the screen where it can be, else from its top left corner.
    const auto within = [](int start, int length, int first, int last) {
        return std::max(first, std::min(start, last - length + 1));
    };
    setGeometry(QRect(QPoint(within(corner.x(), shown.width(), inside.left(), inside.right()),
                             within(corner.y(), shown.height(), inside.top(), inside.bottom())),
                      size()));
    if (parent && parent->window() != this) {
        winId();
        windowHandle()->setTransientParent(parent->window()->windowHandle());
    }
}

/// A window placed before it had a frame took its inside for the whole of it; once the window manager has framed it,
/// the frame's title bar or edges may stand off the screen, and the window moves in by as much.
///
/// The window manager may also have put it by its own rule where the program had placed it: a dialog shown while no
/// window of the program is, as the engagement file's while the main window is put away, it put now and then in the
/// screen's top left corner. The window goes back to its place, once; later the user may put it where he likes.
void TVelTemplateBaseForm::KeepFrameOnScreen()
{
    QRect outer = frameGeometry();
    if (!isWindow() || outer == geometry())
        return;
    FFrameGuessed = false;
    QRect inside = geometry();
    if (const std::optional placed = std::exchange(FPlacedAt, std::nullopt); placed && *placed != inside.topLeft()) {
        outer.translate(*placed - inside.topLeft());
        inside.moveTopLeft(*placed);
    }
    inside.translate(frameShiftOntoScreen(outer, screen()->availableGeometry()));
    if (inside != geometry())
        setGeometry(inside);
}

bool TVelTemplateBaseForm::Close(TModalResult result)
{
    if (!Approve(result))
        return false;
    Withdraw();
    Closed();
    return true;
}

void TVelTemplateBaseForm::closeEvent(QCloseEvent* event)
{
    if (FWithdrawing)
        return;
    event->setAccepted(guardOr(false, [this] { return Approve(mrCancel); }));
    if (event->isAccepted())
        Closed();
}

bool TVelTemplateBaseForm::Approve(TModalResult result)
{
    if (FAsking || FReleased)
        return false;
    const QScopedValueRollback asking(FAsking, true);
    QScopedValueRollback unlessClosed(ModalResult, result);

    if (!CloseQuery())
        return false;
    TCloseAction action = FreeOnClose ? caFree : caHide;
    DoClose(action);
    if (action == caNone)
        return false;

    unlessClosed.commit();
    FReleased = action == caFree && FOwnedByApplication;
    return true;
}

void TVelTemplateBaseForm::DoClose(TCloseAction&)
{
    try {
        SaveSettings();
    } catch (const DatabaseError& error) {
        // With the server gone, insisting would leave the user no way out of the program.
        if (error.kind() != DatabaseError::Kind::ConnectionLost)
            throw;
    }
}

void TVelTemplateBaseForm::Withdraw()
{
    const QScopedValueRollback withdrawing(FWithdrawing, true);
    close();
}

void TVelTemplateBaseForm::Closed()
{
    if (!FReleased)
        return;
    TFormUtils::Forget(*this);
    if (!IsModal())
        deleteLater();
}

void TVelTemplateBaseForm::EscapePressed()
{
    if (isWindow() && (IsModal() || !OwnRibbon()))
        Close();
}

void TVelTemplateBaseForm::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        guard([this] { EscapePressed(); });
    else if (!pressDefaultButton(*this, *event))
        TTemplateControl::keyPressEvent(event);
}

void TVelTemplateBaseForm::hideEvent(QHideEvent* event)
{
    TTemplateControl::hideEvent(event);
    // Being minimised is no end.
    if (FModalLoop && !event->spontaneous())
        FModalLoop->quit();
}

bool TVelTemplateBaseForm::event(QEvent* event)
{
    // The window manager frames a window before it activates or moves it.
    if (FFrameGuessed && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move))
        KeepFrameOnScreen();
    const bool handled = TTemplateControl::event(event);
    if (event->type() == QEvent::LayoutRequest && isWindow())
        FHeight.follow(*this);
    return handled;
}

void TVelTemplateBaseForm::showEvent(QShowEvent* event)
{
    TTemplateControl::showEvent(event);
    FitHeight();
    if (FFrameGuessed && isWindow() && !event->spontaneous())
        FPlacedAt = geometry().topLeft();
    FPlaced = FPlaced || isWindow();
    if (!std::exchange(FAlreadyActivated, true))
        QTimer::singleShot(0, this, [this] {
            guard([this] { AfterShowHook(); });
            if (!guard([this] { LoadAfterShow(); }))
                guard([this] { Close(); });
        });
}

TVelTemplateStoredBaseForm::TVelTemplateStoredBaseForm(const TWindowInfo& info, bool hasRibbon)
    : TVelTemplateBaseForm(info, {.Stored = true, .HasRibbon = hasRibbon, .CustomisationShortcut = "Ctrl+Alt+Shift+C"})
{
}

bool AskSaveChanges(TVelTemplateBaseForm& form, TModalResult yes)
{
    if (form.ModalResult != mrCancel)
        return true;
    const Answer answer = ask(QCoreApplication::translate("TVelEditor", "Save changes?"));
    if (answer != Answer::Cancel)
        form.ModalResult = answer == Answer::Yes ? yes : mrNo;
    return answer != Answer::Cancel;
}

} // namespace quenley
