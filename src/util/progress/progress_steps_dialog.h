#pragma once

#include <QTreeWidget>

namespace quenley {

/// Lists the steps of a long operation as a tree, ticking each off when the next one starts. Create it,
/// show() it, and let it go out of scope when the operation ends. It keeps the screen painted.
class TProgressStepsDialog : public QTreeWidget
{
    Q_DECLARE_TR_FUNCTIONS(TProgressStepsDialog)

public:
    static constexpr int KeepImage = -1;
    static constexpr int FailedImage = 0;
    static constexpr int RunningImage = 1;
    static constexpr int DoneImage = 2;

    explicit TProgressStepsDialog(const QString& ACaption = {});

    /// Completes the current step and starts another, with a progress bar in its row if asked.
    void NewStep(const QString& AName, bool ACompleted = false, bool AProgressVisible = false, int AMin = 0,
                 int AMax = 0, int APosition = 0);
    /// As NewStep, and the steps that follow are its children until CompleteStepLeaf.
    void NewRootStep(const QString& AName, bool ACompleted = false, bool AProgressVisible = false, int AMin = 0,
                     int AMax = 0, int APosition = 0);
    void CompleteLastStep(int AImageIndex = KeepImage);
    /// Completes the current step and the group step above it.
    void CompleteStepLeaf(bool ACollapse = false, int AImageIndex = KeepImage, int AParentImageIndex = KeepImage);
    /// Advances the visible bar by one, up to its maximum.
    void DoStep();

    bool ProgressVisible() const { return FProgressVisible; }
    int ProgressMin() const { return FProgressMin; }
    int ProgressMax() const { return FProgressMax; }
    int ProgressPosition() const { return FProgressPosition; }
    void SetProgressVisible(bool Value);
    void SetProgressMin(int Value);
    void SetProgressMax(int Value);
    void SetProgressPosition(int Value);

    /// The image that a step shows now.
    static int ImageOf(const QTreeWidgetItem& Step);

protected:
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void closeEvent(QCloseEvent* Event) override;

private:
    QTreeWidgetItem* CurrentStep() const;
    void ShowChange();

    QTreeWidgetItem* FCurrentRoot;
    bool FProgressVisible = false;
    int FProgressMin = 0;
    int FProgressMax = 0;
    int FProgressPosition = 0;
};

} // namespace quenley
