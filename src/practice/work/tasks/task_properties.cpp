/*
 * Keeps the user's task colours, offers them on a settings page and turns them into colours for
 * the lists. One table, kColors, ties a setting's name, field and caption together and drives the
 * page, copying and description; two more tables find a field by stored status or priority. The
 * lists' questions go from a database value through TasksProperties() to a stored number, which
 * TaskColor turns into a QColor. The page writes into that same settings object, so later
 * questions see the change.
 */
#include "practice/work/tasks/task_properties.h"

#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/help_context.h"
#include "ui/options/properties_frame.h"
#include "ui/settings/vel_properties.h"

#include <QApplication>
#include <QPalette>

namespace quenley {
namespace {

// One colour setting. A new colour needs a row of these in kColors, or Assign, describe and the
// settings page pass it over.
struct TColorProperty
{
    const char* Name;
    // A pointer to member rather than to a value, so that one table serves different settings
    // objects, as Assign needs for its two.
    qint32 TTasksProperties::*Member;
    // The source text, marked for translation; it is translated when the page is built, under the
    // same context "TTasksProperties".
    const char* Caption;
};

// In the order of the option page.
const TColorProperty kColors[] = {
    {"StatusColorPlanned", &TTasksProperties::StatusColorPlanned, QT_TRANSLATE_NOOP("TTasksProperties", "Planned")},
    {"StatusColorOpen", &TTasksProperties::StatusColorOpen, QT_TRANSLATE_NOOP("TTasksProperties", "Open")},
    {"StatusColorInProgress", &TTasksProperties::StatusColorInProgress,
     QT_TRANSLATE_NOOP("TTasksProperties", "In progress")},
    {"StatusColorWaiting", &TTasksProperties::StatusColorWaiting, QT_TRANSLATE_NOOP("TTasksProperties", "Waiting")},
    {"StatusColorDeferred", &TTasksProperties::StatusColorDeferred, QT_TRANSLATE_NOOP("TTasksProperties", "Deferred")},
    {"StatusColorCompleted", &TTasksProperties::StatusColorCompleted,
     QT_TRANSLATE_NOOP("TTasksProperties", "Completed")},
    {"StatusColorCancelled", &TTasksProperties::StatusColorCancelled,
     QT_TRANSLATE_NOOP("TTasksProperties", "Cancelled")},
    {"PriorityColorLow", &TTasksProperties::PriorityColorLow, QT_TRANSLATE_NOOP("TTasksProperties", "Low")},
    {"PriorityColorNormal", &TTasksProperties::PriorityColorNormal, QT_TRANSLATE_NOOP("TTasksProperties", "Normal")},
    {"PriorityColorHigh", &TTasksProperties::PriorityColorHigh, QT_TRANSLATE_NOOP("TTasksProperties", "High")},
    {"PriorityColorUrgent", &TTasksProperties::PriorityColorUrgent, QT_TRANSLATE_NOOP("TTasksProperties", "Urgent")},
    {"ActivityStageColorActive", &TTasksProperties::ActivityStageColorActive,
     QT_TRANSLATE_NOOP("TTasksProperties", "Active")},
    {"ActivityStageColorCompleted", &TTasksProperties::ActivityStageColorCompleted,
     QT_TRANSLATE_NOOP("TTasksProperties", "Completed")},
};

// The colour of each status, by its stored value.
constexpr qint32 TTasksProperties::*kStatusMembers[] = {
    &TTasksProperties::StatusColorPlanned,    &TTasksProperties::StatusColorOpen,
    &TTasksProperties::StatusColorInProgress, &TTasksProperties::StatusColorCompleted,
    &TTasksProperties::StatusColorWaiting,    &TTasksProperties::StatusColorDeferred,
    &TTasksProperties::StatusColorCancelled};
// The colour of each priority, by its stored value; "none" has no colour of its own.
constexpr qint32 TTasksProperties::*kPriorityMembers[] = {
    nullptr, &TTasksProperties::PriorityColorLow, &TTasksProperties::PriorityColorNormal,
    &TTasksProperties::PriorityColorHigh, &TTasksProperties::PriorityColorUrgent};

// Looks up a field with the range checked before the array is read. Null means either a value
// outside the table or an entry without a colour, so callers must test it: of the five priorities
// 4 gives urgent, while 0 and 5 both give null.
template <std::size_t N>
qint32 TTasksProperties::*MemberAt(qint32 TTasksProperties::*const (&members)[N], int value)
{
    return value >= 0 && value < int(N) ? members[value] : nullptr;
}

// Stored order and page order differ: status 3 is completed here, but row 3 of kColors is waiting.
// A status must therefore not be used as an index into kColors.
qint32 TTasksProperties::*StatusMember(TTaskStatus status)
{
    return MemberAt(kStatusMembers, status);
}

qint32 TTasksProperties::*PriorityMember(TTaskPriority priority)
{
    return MemberAt(kPriorityMembers, priority);
}

/// The page "Tasks / General" of the settings: the thirteen colours, which the lists take when they next open.
class TTasksPropertiesFrameSettings : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TTasksPropertiesFrameSettings)

public:
    TTasksPropertiesFrameSettings() { setHelpContext(*this, 701901); }

protected:
    Layout BuildLayout() override
    {
        const auto colour = [this](const TColorProperty& property) {
            auto* editor = new ColorEditor(QString("ed%1").arg(property.Name),
                                           QCoreApplication::translate("TTasksProperties", property.Caption));
            // Refers to the live settings, not to a copy. The callbacks below capture the field
            // itself through this reference, so they stay valid after this lambda returns, as long
            // as the settings object does.
            qint32& setting = TasksProperties().*property.Member;
            return Bind(
                *editor,
                [&setting] {
                    // A system colour or the default one is offered as the colour it shows.
                    const QColor shown = TaskColor(setting);
                    return shown.isValid() ? colorToValue(shown) : Value();
                },
                [&setting](const Value& value) {
                    // A colour left as it was shown keeps its setting, so that a system colour stays one.
                    const QColor shown = TaskColor(setting);
                    // The hot-tracked colour 0xFF00001A, for example, is shown as the palette's
                    // link colour; if that same colour comes back, writing it would freeze it to a
                    // plain value and it would no longer follow the palette.
                    if (value == (shown.isValid() ? colorToValue(shown) : Value()))
                        return;
                    // An emptied editor goes back to the control's own colour.
                    setting = value.isNull() ? TTasksProperties::kDefaultColor : qint32(value.toInt64());
                });
        };
        Group status{tr("Status colours")};
        // The three loops cut kColors by position: rows 0 to 6 are statuses, 7 to 10 priorities,
        // 11 and 12 activity stages. Inserting a row shifts these bounds.
        for (int i = 0; i < 7; ++i)
            status.add(colour(kColors[i]));
        Group priority{tr("Priority colours")};
        for (int i = 7; i < 11; ++i)
            priority.add(colour(kColors[i]));
        Group stages{tr("Activity colours")};
        for (int i = 11; i < 13; ++i)
            stages.add(colour(kColors[i]));
        return Column{Across{status, Column{priority, stages}}, Stretch{}};
    }
};

} // namespace

qint32 TTasksProperties::GetStatusColors(TTaskStatus status) const
{
    const auto member = StatusMember(status);
    // Zero is also the stored form of black, so it does not tell a caller that the status was
    // unknown.
    return member ? this->*member : 0;
}

void TTasksProperties::SetStatusColors(TTaskStatus status, qint32 value)
{
    if (const auto member = StatusMember(status))
        this->*member = value;
}

qint32 TTasksProperties::GetPriorityColors(TTaskPriority priority) const
{
    const auto member = PriorityMember(priority);
    return member ? this->*member : 0;
}

void TTasksProperties::SetPriorityColors(TTaskPriority priority, qint32 value)
{
    // A priority of none, or one outside the table, has no field to write to and is ignored.
    if (const auto member = PriorityMember(priority))
        this->*member = value;
}

qint32 TTasksProperties::GetActivityStageColors(TTaskActivityStage stage) const
{
    // Whatever is not completed takes the active colour, so there is no "unknown" answer here as
    // there is for statuses.
    return stage == tasCompleted ? ActivityStageColorCompleted : ActivityStageColorActive;
}

void TTasksProperties::SetActivityStageColors(TTaskActivityStage stage, qint32 value)
{
    (stage == tasCompleted ? ActivityStageColorCompleted : ActivityStageColorActive) = value;
}

void TTasksProperties::Assign(const TTasksProperties& other)
{
    for (const TColorProperty& property : kColors)
        this->*property.Member = other.*property.Member;
}

void TTasksProperties::describe(reflect::Properties& p)
{
    for (const TColorProperty& property : kColors)
        p.add(property.Name, this->*property.Member);
}

QColor TaskColor(qint32 stored)
{
    // Must come before the other tests: 536870912 is 0x20000000, whose high byte is not 255, so it
    // would fall through to the last line and lose that byte, leaving 0, black.
    if (stored == TTasksProperties::kDefaultColor)
        return {};
    // The cast matters: a system colour is negative as qint32, and shifting it as signed would
    // carry the sign down, giving -1 instead of 0xFF. For 0xFF00001A the low byte is then 26, the
    // link colour.
    if ((quint32(stored) >> 24) == 0xFF) {
        // The system colours that the settings name, as the palette has them.
        const QPalette palette = QApplication::palette();
        switch (stored & 0xFF) {
        case 26:
            return palette.color(QPalette::Link);
        case 5:
            return palette.color(QPalette::Window);
        case 8:
            return palette.color(QPalette::WindowText);
        default:
            return palette.color(QPalette::Text);
        }
    }
    // Keeps the three colour bytes: 14013951 is 255 + 256 × 213 + 65536 × 213, so red 255, green
    // 213, blue 213.
    return colorFromValue(Value(qint64(stored & 0xFFFFFF)));
}

TTasksProperties& TasksProperties()
{
    return VelProperties->Section<TTasksProperties>();
}

QColor TaskStatusColor(const QVariant& status)
{
    // Tested before toInt, which makes 0 of a null, and 0 is the planned status.
    if (!status.isValid() || status.isNull())
        return {};
    const int value = status.toInt();
    // GetStatusColors would answer 0 for a status out of range, and TaskColor would take that for
    // a real colour.
    if (value < tsPlanned || value > tsCancelled)
        return {};
    return TaskColor(TasksProperties().GetStatusColors(TTaskStatus(value)));
}

QColor TaskActivityStageColor(const QVariant& stage)
{
    const bool completed = stage.isValid() && !stage.isNull() && stage.toInt() == tasCompleted;
    return TaskColor(TasksProperties().GetActivityStageColors(completed ? tasCompleted : tasActive));
}

QString TaskStatusCommandCaption(TTaskStatus status)
{
    // Indexed by the stored status, so the order must follow TTaskStatus: entry 1, "Stop", leads
    // back to open, and entry 3, "Complete", to completed.
    static const char* const kCommands[] = {
        QT_TRANSLATE_NOOP("TTasksProperties", "Plan"),  QT_TRANSLATE_NOOP("TTasksProperties", "Stop"),
        QT_TRANSLATE_NOOP("TTasksProperties", "Start"), QT_TRANSLATE_NOOP("TTasksProperties", "Complete"),
        QT_TRANSLATE_NOOP("TTasksProperties", "Wait"),  QT_TRANSLATE_NOOP("TTasksProperties", "Defer"),
        QT_TRANSLATE_NOOP("TTasksProperties", "Cancel")};
    if (status < tsPlanned || status > tsCancelled)
        return {};
    return QCoreApplication::translate("TTasksProperties", kCommands[status]);
}

void RegisterTasksProperties()
{
    // The page reads its colours from this section when it is built, so the two are registered
    // together.
    TVelProperties::RegisterSection<TTasksProperties>("TaskProperties");
    RegisterPropFrame<TTasksPropertiesFrameSettings>("TTasksPropertiesFrameSettings",
                                                     QT_TRANSLATE_NOOP("TTasksPropertiesFrameSettings", "Tasks"),
                                                     QT_TRANSLATE_NOOP("TTasksPropertiesFrameSettings", "General"));
}

} // namespace quenley
