#include "services/messaging/compose/schedule_dialog.h"

#include "platform/widgets/theme/icons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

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
    auto* when = new QDateTimeEdit(QDateTime::currentDateTime().addSecs(300));
    when->setObjectName("deScheduleFor");
    when->setCalendarPopup(true);
    auto* manual = new QCheckBox(tr("Manual sending"));
    manual->setObjectName("cbManual");
    QObject::connect(manual, &QCheckBox::toggled, when, &QWidget::setDisabled);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Schedule"));
    buttons->button(QDialogButtonBox::Ok)->setIcon(icon("clock"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setIcon(icon("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QFormLayout(&dialog);
    layout->addRow(tr("Schedule sending for"), when);
    layout->addRow(manual);
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TScheduleChoice{manual->isChecked(), when->dateTime()};
}

} // namespace quenley
