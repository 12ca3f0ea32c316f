#include "services/messaging/compose/schedule_dialog.h"

#include "platform/data/errors.h"
#include "platform/data/time_of_day.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/icons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace quenley {

std::optional<TScheduleChoice> AskSchedule()
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("TVelMessagingSendMailScheduleForm", text);
    };
    QDialog dialog;
    dialog.setObjectName("TVelMessagingSendMailScheduleForm");
    dialog.setWindowTitle(tr("Schedule email"));
    dialog.setWindowIcon(icon("clock"));
    // Scheduling is a step of sending, and is told of with it.
    setHelpContext(dialog, 700112);
    // The program's own editor of a moment, to the minute as an event's start: every key typed stays, and the whole
    // text is read as the user's short date and time, so that a moment in another form is refused rather than read
    // as another. Cleared, it is blank.
    auto* when = new LineEditor(toTheMinute(Field("deScheduleFor", tr("Schedule sending for"), FieldType::DateTime)));
    when->setObjectName("deScheduleFor");
    when->setValue(QDateTime::currentDateTime().addSecs(300));
    // The dialog opens with the focus in the field: the moment is chosen whole, so that one typed at once takes its
    // place.
    when->selectAll();
    auto* field = new QHBoxLayout;
    field->setContentsMargins(0, 0, 0, 0);
    field->addWidget(when, 1);
    const auto button = [&](const char* name, const QString& picture, const QString& hint, auto set) {
        auto* tool = new QToolButton;
        tool->setObjectName(name);
        tool->setIcon(icon(picture));
        tool->setToolTip(hint);
        tool->setAutoRaise(true);
        QObject::connect(tool, &QToolButton::clicked, when, guarded([when, set] { when->enter(set()); }));
        field->addWidget(tool);
        return tool;
    };
    // Today keeps the time shown, or midnight when there is none.
    const auto shownTime = [when] {
        try {
            const Value shown = when->value();
            return shown.isNull() ? QTime(0, 0) : shown.toTime();
        } catch (const ValidationError&) {
            return QTime(0, 0);
        }
    };
    QList<QToolButton*> tools{button("btnClear", "clear", tr("Clear"), [] { return Value(); }),
                              button("btnNow", "clock", tr("Now"), [] { return Value(QDateTime::currentDateTime()); }),
                              button("btnToday", "calendar", tr("Today"),
                                     [shownTime] { return Value(QDateTime(QDate::currentDate(), shownTime())); })};
    auto* manual = new QCheckBox(tr("Manual sending"));
    manual->setObjectName("cbManual");
    QObject::connect(manual, &QCheckBox::toggled, when, [when, tools](bool on) {
        when->setDisabled(on);
        for (QToolButton* tool : tools)
            tool->setDisabled(on);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Schedule"));
    buttons->button(QDialogButtonBox::Ok)->setIcon(icon("clock"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setIcon(icon("cancel"));
    // A text that is no moment is refused, and the dialog stays open with it; sending by hand needs no moment.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, guarded([&dialog, when, manual] {
                         if (!manual->isChecked())
                             when->confirm();
                         dialog.accept();
                     }));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(tr("Schedule sending for"), field);
    layout->addRow(manual);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TScheduleChoice{manual->isChecked(), manual->isChecked() ? QDateTime() : when->value().toDateTime()};
}

} // namespace quenley
