#include "services/messaging/compose/schedule_dialog.h"

#include "platform/data/value_format.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/icons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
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
    auto* when = new QDateTimeEdit(QDateTime::currentDateTime().addSecs(300));
    when->setObjectName("deScheduleFor");
    when->setCalendarPopup(true);
    // A time one chooses, as an event's start, reads to the minute; only stamps show their seconds.
    when->setDisplayFormat(displayFormats().datePattern() + ' ' + displayFormats().minutesPattern());
    // The earliest time stands for a cleared field, which shows blank.
    const QDateTime cleared(QDate(2000, 1, 1), QTime(0, 0));
    when->setMinimumDateTime(cleared);
    when->setSpecialValueText(" ");
    auto* field = new QHBoxLayout;
    field->setContentsMargins(0, 0, 0, 0);
    field->addWidget(when, 1);
    const auto button = [&](const char* name, const QString& picture, const QString& hint, auto set) {
        auto* tool = new QToolButton;
        tool->setObjectName(name);
        tool->setIcon(icon(picture));
        tool->setToolTip(hint);
        tool->setAutoRaise(true);
        QObject::connect(tool, &QToolButton::clicked, when, [when, set] { when->setDateTime(set()); });
        field->addWidget(tool);
        return tool;
    };
    QList<QToolButton*> tools{
        button("btnClear", "clear", tr("Clear"), [cleared] { return cleared; }),
        button("btnNow", "clock", tr("Now"), [] { return QDateTime::currentDateTime(); }),
        button("btnToday", "calendar", tr("Today"), [when] { return QDateTime(QDate::currentDate(), when->time()); })};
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
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(tr("Schedule sending for"), field);
    layout->addRow(manual);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TScheduleChoice{manual->isChecked(), when->dateTime() == cleared ? QDateTime() : when->dateTime()};
}

} // namespace quenley
