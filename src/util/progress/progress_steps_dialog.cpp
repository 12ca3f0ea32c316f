/*
 * Lists the steps of an operation as tree items and paints a progress bar behind the text of the
 * running one. FCurrentRoot is the item that takes new steps, and the current step is its last
 * child, looked up each time and not stored. NewStep completes the step before it; NewRootStep
 * moves FCurrentRoot down to the new item, and CompleteStepLeaf moves it up again. The whole tree
 * shares one set of bar values, which is cleared when a step is completed.
 */
#include "util/progress/progress_steps_dialog.h"

#include "platform/widgets/busy.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QCloseEvent>
#include <QPainter>

#include <algorithm>

namespace quenley {
namespace {

// Both roles belong to column 0. The image role holds what the step shows once it is completed;
// until then the running image is shown in its place.
constexpr int kCompletedRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
// The bar starts this many pixels into the row, which leaves the icon outside it.
constexpr int kImageWidth = 20;

// The icon does not follow the item's data by itself, so call this after changing either role. An
// index other than the failed or running one shows as done.
void ShowImage(QTreeWidgetItem& Step)
{
    const int Image = TProgressStepsDialog::ImageOf(Step);
    Step.setIcon(0, icon(Image == TProgressStepsDialog::FailedImage    ? "step-failed"
                         : Image == TProgressStepsDialog::RunningImage ? "step-running"
                                                                       : "step-done"));
}

} // namespace

TProgressStepsDialog::TProgressStepsDialog(const QString& ACaption) : FCurrentRoot(invisibleRootItem())
{
    setObjectName("vstSteps");
    // CustomizeWindowHint drops the default window buttons, so with only the title hint the window
    // has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(ACaption.isEmpty() ? tr("Progress") : ACaption);
    markAsProgressWindow(*this);
    setHeaderHidden(true);
    setSelectionMode(NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // A wide frame in the background's colour serves as the margin; it follows a change of the palette as the
    // tree does.
    setFrameStyle(int(Box) | int(Plain));
    setLineWidth(spacing::kWindowMargin);
    const auto FrameInSurface = [this] {
        // Only WindowText, the colour of a plain frame, is set here, so the other colours still
        // come from the application's palette.
        QPalette Colors;
        Colors.setColor(QPalette::WindowText, themeColor(Tone::Surface));
        setPalette(Colors);
    };
    FrameInSurface();
    connect(&Theme::instance(), &Theme::changed, this, FrameInSurface);
    setFixedSize(440, 320);
}

void TProgressStepsDialog::NewStep(const QString& AName, bool ACompleted, bool AProgressVisible, int AMin, int AMax,
                                   int APosition)
{
    // This must come before the assignments below, because it hides the bar and zeroes its values.
    CompleteLastStep();
    FProgressMin = AMin;
    FProgressMax = AMax;
    FProgressPosition = APosition;
    FProgressVisible = AProgressVisible;

    auto* Step = new QTreeWidgetItem(FCurrentRoot, {AName});
    Step->setData(0, kCompletedRole, ACompleted);
    Step->setData(0, kImageRole, DoneImage);
    ShowImage(*Step);
    // Expanded while still empty, so that steps added below it later are visible.
    Step->setExpanded(true);
    scrollToItem(Step);
    ShowChange();
}

void TProgressStepsDialog::NewRootStep(const QString& AName, bool ACompleted, bool AProgressVisible, int AMin, int AMax,
                                       int APosition)
{
    NewStep(AName, ACompleted, AProgressVisible, AMin, AMax, APosition);
    // The new group has no children yet, so CurrentStep() is null until the next NewStep, and
    // drawRow keeps the bar in the group's own row.
    FCurrentRoot = CurrentStep();
}

void TProgressStepsDialog::CompleteLastStep(int AImageIndex)
{
    QTreeWidgetItem* Step = CurrentStep();
    if (!Step)
        return;
    Step->setData(0, kCompletedRole, true);
    // A negative index keeps the stored image, so a step completed with FailedImage still shows it
    // after NewStep completes it a second time.
    if (AImageIndex >= 0)
        Step->setData(0, kImageRole, AImageIndex);
    ShowImage(*Step);
    FProgressVisible = false;
    FProgressMin = FProgressMax = FProgressPosition = 0;
    // Unlike update(), repaint() paints before it returns, so the tick shows even if the caller
    // goes straight on working.
    viewport()->repaint();
}

// With step B in group A, B is completed first, then FCurrentRoot moves from A to A's parent,
// whose last child is A, so the second CompleteLastStep completes the group. Outside a group only
// the last step is completed.
void TProgressStepsDialog::CompleteStepLeaf(bool ACollapse, int AImageIndex, int AParentImageIndex)
{
    CompleteLastStep(AImageIndex);
    if (FCurrentRoot == invisibleRootItem())
        return;
    FCurrentRoot->setExpanded(!ACollapse);
    // A top-level item has a null parent(), so the invisible root has to be put in its place.
    FCurrentRoot = FCurrentRoot->parent() ? FCurrentRoot->parent() : invisibleRootItem();
    CompleteLastStep(AParentImageIndex);
}

void TProgressStepsDialog::DoStep()
{
    if (FProgressVisible && FProgressPosition < FProgressMax)
        SetProgressPosition(FProgressPosition + 1);
}

void TProgressStepsDialog::SetProgressVisible(bool Value)
{
    if (std::exchange(FProgressVisible, Value) != Value)
        ShowChange();
}

void TProgressStepsDialog::SetProgressMin(int Value)
{
    FProgressMin = Value;
    viewport()->update();
}

void TProgressStepsDialog::SetProgressMax(int Value)
{
    FProgressMax = Value;
    viewport()->update();
}

void TProgressStepsDialog::SetProgressPosition(int Value)
{
    if (std::exchange(FProgressPosition, Value) != Value)
        ShowChange();
}

int TProgressStepsDialog::ImageOf(const QTreeWidgetItem& Step)
{
    return Step.data(0, kCompletedRole).toBool() ? Step.data(0, kImageRole).toInt() : RunningImage;
}

void TProgressStepsDialog::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option,
                                   const QModelIndex& Index) const
{
    // A group without children carries the bar itself.
    if (FProgressVisible && itemFromIndex(Index) == (CurrentStep() ? CurrentStep() : FCurrentRoot)) {
        // The half pixel puts the one-pixel outline on pixel centres, so antialiasing does not
        // blur it.
        const QRectF Bar = QRectF(visualRect(Index)).adjusted(kImageWidth + 0.5, 0.5, -0.5, -0.5);
        // Worked in double so that extreme limits cannot overflow an int. From 0 to 4, position 1
        // fills 0.25 of the bar; an empty or reversed range leaves it unfilled and avoids a
        // division by zero.
        const double Range = double(FProgressMax) - FProgressMin;
        const double Done = Range > 0 ? std::clamp((double(FProgressPosition) - FProgressMin) / Range, 0.0, 1.0) : 0;
        Painter->save();
        Painter->fillRect(QRectF(Bar.topLeft(), QSizeF(Bar.width() * Done, Bar.height())), themeColor(Tone::Selection));
        Painter->setRenderHint(QPainter::Antialiasing);
        Painter->setPen(themeColor(Tone::Border));
        Painter->drawRoundedRect(Bar, 3, 3);
        Painter->restore();
    }
    // Drawn last, so that the name and icon lie over the bar.
    QTreeWidget::drawRow(Painter, Option, Index);
}

void TProgressStepsDialog::closeEvent(QCloseEvent* Event)
{
    // A spontaneous event comes from the window system, such as a keyboard shortcut of the user,
    // and is refused; close() called by the program is accepted.
    Event->setAccepted(!Event->spontaneous());
}

QTreeWidgetItem* TProgressStepsDialog::CurrentStep() const
{
    // Without children this asks for index -1, for which child() returns null.
    return FCurrentRoot->child(FCurrentRoot->childCount() - 1);
}

void TProgressStepsDialog::ShowChange()
{
    viewport()->update();
    keepPainting();
}

} // namespace quenley
