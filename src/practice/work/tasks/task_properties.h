#pragma once

#include "core/types/task_types.h"
#include "platform/reflect/reflect.h"

#include <QColor>
#include <QCoreApplication>

namespace quenley {

/// The user's task colours, kept with his other settings. Each is stored as the colour values of the settings document
/// have always been: red + 256 × green + 65536 × blue; with 255 in the high byte the number of a system colour; and
/// kDefaultColor for the control's own colour.
class TTasksProperties : public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TTasksProperties)

public:
    static constexpr qint32 kDefaultColor = 536870912;
    /// The system colour of hot-tracked items, which a link is drawn in.
    static constexpr qint32 kHotLightColor = qint32(0xFF00001A);

    qint32 StatusColorPlanned = 14013909;
    qint32 StatusColorOpen = 14013951;
    qint32 StatusColorInProgress = 16771797;
    qint32 StatusColorWaiting = 14024703;
    qint32 StatusColorDeferred = 14019839;
    qint32 StatusColorCompleted = 14024661;
    qint32 StatusColorCancelled = 14803425;
    qint32 PriorityColorLow = 14024661;
    qint32 PriorityColorNormal = 16771797;
    qint32 PriorityColorHigh = 14024703;
    qint32 PriorityColorUrgent = 14013951;
    qint32 ActivityStageColorActive = kHotLightColor;
    qint32 ActivityStageColorCompleted = kDefaultColor;

    /// By the stored value; a priority of none has no colour of its own and reads 0.
    qint32 GetStatusColors(TTaskStatus status) const;
    void SetStatusColors(TTaskStatus status, qint32 value);
    qint32 GetPriorityColors(TTaskPriority priority) const;
    void SetPriorityColors(TTaskPriority priority, qint32 value);
    qint32 GetActivityStageColors(TTaskActivityStage stage) const;
    void SetActivityStageColors(TTaskActivityStage stage, qint32 value);

    void Assign(const TTasksProperties& other);
    void describe(reflect::Properties& p) override;
};

/// The colour a stored value stands for: a system colour from the palette, the default one as the invalid colour.
QColor TaskColor(qint32 stored);

/// The current user's settings.
TTasksProperties& TasksProperties();

/// The background of a task's status in the lists, from the user's settings; invalid for no status.
QColor TaskStatusColor(const QVariant& status);

/// The text colour of an activity in the lists by its stage (a missing one counts as active), from the user's
/// settings; invalid where the list's own colour stands.
QColor TaskActivityStageColor(const QVariant& stage);

/// The caption of the command that leads to each status: "Plan", "Stop", "Start", "Complete", "Wait", "Defer",
/// "Cancel".
QString TaskStatusCommandCaption(TTaskStatus status);

void RegisterTasksProperties();

} // namespace quenley
