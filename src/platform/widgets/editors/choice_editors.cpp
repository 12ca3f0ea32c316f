/*
 * Lets the user pick a field's value with a check box, a drop-down list, radio buttons or a set of
 * flags. Each class is both a Qt widget and an Editor: showValue puts a value into the widget,
 * readValue takes it back out, and the widget's signals call userPicked. Lists and buttons are
 * rebuilt in showValue when the field's choices no longer match them, and afterwards stand in the
 * order of the choices, which is how a row or button finds its value.
 */
#include "platform/widgets/editors/choice_editors.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>
#include <ranges>

namespace quenley {
namespace {

// Counted in characters, with four for each gap: three texts of 10 make 38 and fit one row, five
// of 12 make 76 and do not.
constexpr int kLongestRow = 60;

Field listField(const QString& name, const QString& label, const QStringList& texts)
{
    return Field(name, label, FieldType::Unknown).choicesFrom(texts);
}

QStringList textsOf(const std::vector<Choice>& choices)
{
    QStringList texts;
    for (const Choice& choice : choices)
        texts << choice.text;
    return texts;
}

// The choice's value is the number of its bit, from 0 to 63: 3 gives 8. The 1 is widened before
// the shift, as bits above 31 do not fit an int.
qint64 bitOf(const Choice& choice)
{
    return qint64(1) << choice.value.toInt();
}

} // namespace

CheckEditor::CheckEditor(Field field, EditorOptions editorOptions, QWidget* parent)
    : QCheckBox(parent), Editor(*this, std::move(field), std::move(editorOptions))
{
    // Takes the part after the last bar, "Wrap" from "Lines|Wrap", or the whole label without one.
    // The field is read through `this` because the parameter of that name has been moved from.
    if (!options().inPlace)
        setText(this->field().label().section(u'|', -1));
    connect(this, &QCheckBox::toggled, this, [this] { userPicked(); });
}

CheckEditor::CheckEditor(const QString& name, const QString& label, EditorOptions options)
    : CheckEditor(Field(name, label, FieldType::Boolean), std::move(options))
{
    setValue(false);
}

Value CheckEditor::readValue() const
{
    return isChecked();
}

void CheckEditor::showValue(const Value& value)
{
    setChecked(value.toBool());
    setProperty(kLockedProperty, isLocked());
    // Setting a dynamic property does not repaint the widget by itself.
    update();
}

void CheckEditor::nextCheckState()
{
    // Qt calls this for a click or the space bar. Doing nothing keeps the state, so a locked box
    // stays enabled and yet sends no toggled signal.
    if (!isLocked())
        QCheckBox::nextCheckState();
}

ComboEditor::ComboEditor(Field field, EditorOptions editorOptions, QWidget* parent)
    : QComboBox(parent), Editor(*this, std::move(field), std::move(editorOptions))
{
    setFrame(!options().inPlace);
    setPlaceholderText(options().placeholder);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The width follows the minimum length below, not the longest choice, so long texts do not
    // widen the form.
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(16);
    setFocusPolicy(Qt::StrongFocus);
    // Comes before the connection, so that filling the list for the first time does not count as a
    // pick.
    redisplay();
    connect(this, &QComboBox::currentIndexChanged, this, [this] { userPicked(); });
}

ComboEditor::ComboEditor(const QString& name, const QString& label, const QStringList& texts, EditorOptions options)
    : ComboEditor(listField(name, label, texts).required(), std::move(options))
{
}

void ComboEditor::setChoices(std::vector<Choice> choices)
{
    setField(Field(field()).choices(std::move(choices)));
}

void ComboEditor::showPopup()
{
    // The list is refreshed before it opens, and stays shut when guard returns false.
    if (isLocked() || !guard([this] { redisplay(); }))
        return;
    // The box may be narrower than its choices, so the popup is widened to the longest one.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 24);
    QComboBox::showPopup();
}

Value ComboEditor::readValue() const
{
    // Without a current row the data is empty, and this gives a default Value.
    return currentData().value<Value>();
}

void ComboEditor::showValue(const Value& value)
{
    const std::vector<Choice>& choices = field().choices();
    const auto isListed = [&](int i) {
        return itemText(i) == choices[i].text && itemData(i).value<Value>() == choices[i].value;
    };
    // The list is refilled only when a text or a value differs, as clearing it loses the current
    // row. The counts are compared first, which keeps the index into `choices` within range.
    if (count() != int(choices.size()) || !std::ranges::all_of(std::views::iota(0, count()), isListed)) {
        clear();
        for (const Choice& choice : choices)
            addItem(options().iconOf ? options().iconOf(choice.value) : QIcon(), choice.text,
                    QVariant::fromValue(choice.value));
    }
    const auto chosen = std::ranges::find(choices, value, &Choice::value);
    // A value that is not among the choices selects nothing: with 1, 2 and 5 listed, 5 gives row 2
    // and 7 gives -1. Of equal values the first is taken.
    setCurrentIndex(chosen == choices.end() ? -1 : int(chosen - choices.begin()));
    setProperty(kLockedProperty, isLocked());
    update();
}

void ComboEditor::keyPressEvent(QKeyEvent* event)
{
    if (isLocked())
        event->ignore();
    else if (event->key() == Qt::Key_Delete && !field().isRequired())
        setCurrentIndex(-1);
    else
        QComboBox::keyPressEvent(event);
}

// Scrolling a form must not change the values that pass under the pointer.
void ComboEditor::wheelEvent(QWheelEvent* event)
{
    // An ignored event goes on to the parent, which can then scroll.
    event->ignore();
}

ButtonsEditor::ButtonsEditor(Field field, EditorOptions options, QWidget* parent)
    : QWidget(parent), Editor(*this, std::move(field), std::move(options))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setHorizontalSpacing(spacing::kColumns);
    grid->setVerticalSpacing(spacing::kItems / 2);
}

void ButtonsEditor::showValue(const Value& value)
{
    const std::vector<Choice>& choices = field().choices();
    // Only texts are compared. A choice with a new value but the same text keeps its button, since
    // values are looked up in the field by position.
    if (!std::ranges::equal(m_buttons, textsOf(choices), {}, &QAbstractButton::text))
        createButtons();
    for (int i = 0; QAbstractButton * button : m_buttons) {
        // An exclusive button refuses to be cleared.
        const bool exclusive = button->autoExclusive();
        // Lifted for the moment, so that a value matching no choice can leave every radio button
        // off. Check boxes are not exclusive to begin with and stay so.
        button->setAutoExclusive(false);
        button->setChecked(isOn(choices[i++], value));
        button->setAutoExclusive(exclusive);
        button->setEnabled(!isLocked());
    }
}

void ButtonsEditor::createButtons()
{
    // The member is emptied before the buttons are deleted, so it never holds dangling pointers.
    // Deleted widgets leave the layout by themselves.
    qDeleteAll(std::exchange(m_buttons, {}));
    auto* grid = static_cast<QGridLayout*>(layout());
    const QStringList texts = textsOf(field().choices());
    const bool fitsOneRow = texts.join("    ").size() <= kLongestRow;
    // The columns asked for come first. No texts at all can make this 0, but then the loop that
    // divides by it does not run.
    const int columns = options().columns > 0 ? options().columns : fitsOneRow ? int(texts.size()) : 1;
    for (int i = 0; i < texts.size(); ++i) {
        QAbstractButton* button = createButton();
        button->setText(texts[i]);
        // In two columns, button 3 lands in row 1, column 1. Adding it also makes it a child of
        // this widget, and radio buttons exclude only those with the same parent.
        grid->addWidget(button, i / columns, i % columns);
        // Unlike toggled, clicked is not sent by setChecked, so showing a value does not count as
        // a pick.
        connect(button, &QAbstractButton::clicked, this, [this] { userPicked(); });
        m_buttons << button;
    }
    // An empty column behind the last one takes the spare width and keeps the buttons together.
    grid->setColumnStretch(columns, 1);
    setFocusProxy(m_buttons.value(0));
}

RadioEditor::RadioEditor(Field field, EditorOptions options, QWidget* parent)
    : ButtonsEditor(std::move(field), std::move(options), parent)
{
    // Done here and not in the base constructor, during which this class's createButton and isOn
    // cannot be called yet.
    redisplay();
}

RadioEditor::RadioEditor(const QString& name, const QString& label, const QStringList& texts, EditorOptions options)
    : RadioEditor(listField(name, label, texts), std::move(options))
{
}

Value RadioEditor::readValue() const
{
    const auto chosen = std::ranges::find_if(buttons(), &QAbstractButton::isChecked);
    return chosen == buttons().end() ? Value() : field().choices().at(chosen - buttons().begin()).value;
}

QAbstractButton* RadioEditor::createButton() const
{
    return new QRadioButton;
}

bool RadioEditor::isOn(const Choice& choice, const Value& value) const
{
    return choice.value == value;
}

FlagsEditor::FlagsEditor(Field field, EditorOptions options, QWidget* parent)
    : ButtonsEditor(std::move(field), std::move(options), parent)
{
    redisplay();
}

Value FlagsEditor::readValue() const
{
    // Starts from the value last shown, so bits without a choice survive. With 13 shown and
    // choices for bits 0 and 1, checking the second gives 15: 8 and 4 are kept.
    qint64 bits = m_bits;
    for (int i = 0; const Choice& choice : field().choices())
        bits = buttons().at(i++)->isChecked() ? bits | bitOf(choice) : bits & ~bitOf(choice);
    return bits;
}

void FlagsEditor::showValue(const Value& value)
{
    m_bits = value.toInt64();
    ButtonsEditor::showValue(value);
}

QAbstractButton* FlagsEditor::createButton() const
{
    return new QCheckBox;
}

bool FlagsEditor::isOn(const Choice& choice, const Value& value) const
{
    return value.toInt64() & bitOf(choice);
}

} // namespace quenley
