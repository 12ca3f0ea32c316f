/*
 * Builds a form from the controls of a dialog node, shows it in a modal window and puts the
 * answers into the variables of the formulas. Each input control leaves a reader, a function that
 * fetches its present value, so values() need not know the widget types. runDialog() evaluates the
 * initial values before the window opens, and on OK it stores the answers before the template's
 * own procedure runs.
 */
#include "platform/report/engine/dialog.h"

#include "platform/report/engine/formulas.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"

#include <QCheckBox>
#include <QComboBox>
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
        // Shows angle brackets in a caption as typed; by default QLabel would detect rich text.
        caption->setTextFormat(Qt::PlainText);
        // A label spans the row and gets no reader, so it yields no answer.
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
    // The readers hold plain pointers to the widgets, which are children of the form and live as
    // long as it does.
    auto& read = m_readers[control.name()];
    const bool isGiven = !script::isNull(value);
    if (control.kind == "numberEdit") {
        auto* number = new QDoubleSpinBox(this);
        // The range goes before the value: a spin box starts with 0 to 99.99 and would cut 250
        // down.
        number->setRange(-1e12, 1e12);
        number->setValue(isGiven ? script::toFloat(value) : 0);
        read = [number] { return script::Variant::fromValue(Decimal::fromDouble(number->value())); };
        return number;
    }
    if (control.kind == "dateEdit") {
        // The program's own date editor keeps every key as typed and reads the whole text as the user's short date,
        // so that a date in another form is refused when the dialog is confirmed instead of read as another day.
        auto* date = new DateEditor(control.name(), control.get("caption"));
        date->setParent(this);
        date->setValue(isGiven ? script::toDateTime(value).date() : QDate::currentDate());
        // The dialog opens with the focus in its first box: the date is chosen whole, so that a date typed at once
        // takes its place, as it does when the box is reached by Tab.
        date->selectAll();
        read = [date] {
            const Value typed = date->value();
            return typed.isNull() ? script::Variant() : script::Variant(typed.toDate());
        };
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
        // A text that is not among the choices changes nothing, so the first choice stays
        // selected.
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
    // Looked up before the window opens, so that a missing procedure is reported before the user
    // fills in anything.
    const std::function<void()> onAccept = formulas.procedure(dialog.get("onAccept"), {dialog.name()});

    QDialog window(dialogParent());
    window.setWindowTitle(dialog.get("caption"));
    window.setMinimumWidth(360);
    auto* layout = new QVBoxLayout(&window);
    auto* form = reportedAt(dialog.name(), [&] { return new DialogForm(dialog, initial); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The layout hands the widgets to the window, which deletes them when this function ends.
    layout->addWidget(form);
    layout->addWidget(buttons);

    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, guarded([&] {
                         // All answers are read before the first is stored, so if reading one
                         // throws, no variable changes. An exception from the procedure skips
                         // accept(), but by then the answers are stored.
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
