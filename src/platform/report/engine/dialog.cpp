#include "platform/report/engine/dialog.h"

#include "platform/data/value_format.h"
#include "platform/report/engine/formulas.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace quenley::report {

DialogForm::DialogForm(const Node& dialog, const QMap<QString, script::Variant>& values)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins({});
    for (const Node& control : dialog.children) {
        auto* caption = new QLabel(control.get("caption"), this);
        caption->setTextFormat(Qt::PlainText);
        if (control.kind == "label") {
            caption->setWordWrap(true);
            form->addRow(caption);
        } else {
            QWidget* editor = makeControl(control, values.value(control.name()));
            editor->setObjectName(control.name());
            caption->setBuddy(editor);
            form->addRow(caption, editor);
        }
    }
}

QWidget* DialogForm::makeControl(const Node& control, const script::Variant& value)
{
    auto& read = m_readers[control.name()];
    const bool isGiven = !script::isNull(value);
    if (control.kind == "numberEdit") {
        auto* number = new QDoubleSpinBox(this);
        number->setRange(-1e12, 1e12);
        number->setValue(isGiven ? script::toFloat(value) : 0);
        read = [number] { return script::Variant::fromValue(Decimal::fromDouble(number->value())); };
        return number;
    }
    if (control.kind == "dateEdit") {
        auto* date = new QDateEdit(isGiven ? script::toDateTime(value).date() : QDate::currentDate(), this);
        date->setCalendarPopup(true);
        date->setDisplayFormat(displayFormats().datePattern());
        read = [date] { return date->date(); };
        return date;
    }
    if (control.kind == "checkBox") {
        auto* option = new QCheckBox(this);
        option->setChecked(script::toBoolean(value));
        read = [option] { return option->isChecked(); };
        return option;
    }
    if (control.kind == "comboBox") {
        auto* list = new QComboBox(this);
        list->addItems(control.text.split('\n', Qt::SkipEmptyParts));
        list->setCurrentText(script::toText(value));
        read = [list] { return list->currentText(); };
        return list;
    }
    auto* line = new QLineEdit(script::toText(value), this);
    read = [line] { return line->text(); };
    return line;
}

QMap<QString, script::Variant> DialogForm::values() const
{
    QMap<QString, script::Variant> values;
    for (const auto& [name, read] : m_readers.asKeyValueRange())
        values.insert(name, read());
    return values;
}

void runDialog(const Node& dialog, Formulas& formulas)
{
    QMap<QString, script::Variant> initial;
    for (const Node& control : dialog.children) {
        if (const script::Expression value = formulas.expression(control.get("value"), {control.name()}))
            initial.insert(control.name(), value());
    }
    const std::function<void()> onAccept = formulas.procedure(dialog.get("onAccept"), {dialog.name()});

    QDialog window(dialogParent());
    window.setWindowTitle(dialog.get("caption"));
    window.setMinimumWidth(360);
    auto* layout = new QVBoxLayout(&window);
    auto* form = reportedAt(dialog.name(), [&] { return new DialogForm(dialog, initial); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(form);
    layout->addWidget(buttons);

    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, guarded([&] {
                         const QMap<QString, script::Variant> answers = form->values();
                         for (const auto& [name, value] : answers.asKeyValueRange())
                             formulas.variable(name) = value;
                         if (onAccept)
                             onAccept();
                         window.accept();
                     }));
    if (window.exec() != QDialog::Accepted)
        throw Abort();
}

} // namespace quenley::report
