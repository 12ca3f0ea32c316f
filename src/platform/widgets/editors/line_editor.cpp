/*
 * Edits a field as one line of text, with buttons, a list of suggestions or a calendar, and
 * stepping for numbers. The constructor builds the buttons and then has showValue() run, which
 * sets what depends on the field, the lock and the focus; gaining and losing the focus therefore
 * both redisplay. Typed text reaches Editor through userEdited(), whereas calendar dates and steps
 * go straight to enter(). The paste key, the context menu and the middle button all ask
 * pasteFits() first.
 */
#include "platform/widgets/editors/line_editor.h"

#include "platform/data/data_set.h"
#include "platform/data/time_of_day.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/editors/calendar_popup.h"
#include "platform/widgets/editors/list_button.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>

namespace quenley {
namespace {

/// The list of suggestions, open while the user types, takes the click that closes it; this one passes the click's
/// focus on to the field clicked, so that what is typed next goes there and not on to the end of this one.
class ClickThrough : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* popup = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::MouseButtonPress || !popup)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (popup->rect().contains(popup->mapFromGlobal(at)))
            return false;
        popup->hide();
        QWidget* clicked = QApplication::widgetAt(at);
        // The widget under the pointer may take no focus by click, such as a label, so the nearest
        // ancestor that does gets it; the search ends at the window.
        while (clicked && !(clicked->focusPolicy() & Qt::ClickFocus) && !clicked->isWindow())
            clicked = clicked->parentWidget();
        if (clicked && (clicked->focusPolicy() & Qt::ClickFocus))
            clicked->setFocus(Qt::MouseFocusReason);
        // The press ends here: a button clicked this way may get the focus but is not pressed.
        return true;
    }
};

class UpperCase : public QValidator
{
public:
    using QValidator::QValidator;

    // Never refuses input; the text is passed by reference, and rewriting it here is what turns
    // "ab1" into "AB1".
    State validate(QString& text, int&) const override
    {
        text = text.toUpper();
        return Acceptable;
    }
};

} // namespace

LineEditor::LineEditor(Field field, EditorOptions editorOptions, QWidget* parent)
    : QLineEdit(parent), Editor(*this, std::move(field), std::move(editorOptions))
{
    setFrame(!options().inPlace);
    setPlaceholderText(options().placeholder);
    setInputMask(options().inputMask);
    setEchoMode(options().password ? Password : Normal);
    if (options().upperCase)
        setValidator(new UpperCase(this));
    // Must come before setSuggestions(), whose redisplay() already uses m_dropDown.
    addButtons();
    setSuggestions(options().suggestions);
    // textChanged also fires for setText(); m_busy keeps the calls made in showValue() from
    // counting as edits.
    connect(this, &QLineEdit::textChanged, this, [this] { userEdited(); });
}

void LineEditor::addButton(const EditorButton& button)
{
    QAction* action = addIcon(button.icon, button.hint, [this, run = button.run] { run(*this); });
    action->setShortcuts(QKeySequence::listFromString(button.shortcut));
}

void LineEditor::setSuggestions(const QStringList& suggestions)
{
    m_suggestions = suggestions;
    delete completer();
    if (!suggestions.isEmpty()) {
        auto* list = new QCompleter(suggestions, this);
        list->setCaseSensitivity(Qt::CaseInsensitive);
        list->setFilterMode(Qt::MatchContains);
        setCompleter(list);
        // Filters run last installed first: this one before the list's own, which would swallow the click.
        list->popup()->installEventFilter(new ClickThrough(list));
        connect(list, qOverload<const QString&>(&QCompleter::activated), this, [this] { userPicked(); });
    }
    redisplay();
}

void LineEditor::dropDown()
{
    if (isLocked())
        return;
    setFocus();
    if (completer()) {
        // An empty prefix offers the whole list, whatever text the editor holds.
        completer()->setCompletionPrefix({});
        completer()->complete();
    } else if (isDate()) {
        // Typed text may be no valid date and would make value() throw, so the calendar then opens
        // without one.
        const Value shown = isDirty() ? Value() : value();
        dropDownCalendar(*this, shown.toDate(), [this, shown](QDate date) {
            // The calendar gives only a date, so the time comes from the value shown: 3 May 14:30
            // becomes 5 May 14:30 when the 5th is picked. Where that value is null, the time is
            // 0:00.
            const bool withTime = field().type() == FieldType::DateTime && date.isValid();
            enter(withTime ? Value(QDateTime(date, shown.isNull() ? QTime(0, 0) : shown.toTime())) : Value(date));
        });
    }
}

QSize LineEditor::sizeHint() const
{
    const bool isShort = !hasDropDown() && (isNumeric(field().type()) || field().type() == FieldType::Time);
    // A field width is held between 8 and 40 characters, so 3 asks for 8 and 60 for 40. Without a
    // width, a plain number or a time gets 12, a date 17 and the rest 28.
    const int characters = field().width() > 0 ? std::clamp(field().width(), 8, 40) : isShort ? 12 : isDate() ? 17 : 28;
    return {characters * fontMetrics().averageCharWidth() + 12, QLineEdit::sizeHint().height()};
}

// However little room a layout has, a date or a time is never cut: at its narrowest the editor shows the widest one
// whole.
QSize LineEditor::minimumSizeHint() const
{
    const QSize least = QLineEdit::minimumSizeHint();
    if (!isTemporal(field().type()))
        return least;
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        // Month names may differ in width, so each month is measured; day 28 exists in all of
        // them, and day, hour, minute and second all have two digits.
        const QDateTime sample(QDate(2026, month, 28), QTime(23, 58, 58));
        const Value shown = field().type() == FieldType::Date   ? Value(sample.date())
                            : field().type() == FieldType::Time ? Value(sample.time())
                                                                : Value(sample);
        widest = std::max(widest, fontMetrics().horizontalAdvance(field().displayText(shown, Row())));
    }
    // QLineEdit's minimum has room for one character of maxWidth(), which is exchanged here for
    // the widest sample. With a minimum of 30, a maxWidth() of 20 and a sample of 80 the result is
    // 90.
    return {std::max(least.width(), least.width() - fontMetrics().maxWidth() + widest), least.height()};
}

Value LineEditor::readValue() const
{
    return options().password ? Value::textOrNull(text()) : field().parse(text());
}

void LineEditor::showValue(const Value& value)
{
    const Field& shown = field();
    const bool locked = isLocked();
    // Set before textOf() is called below, which chooses its text by isReadOnly().
    setReadOnly(locked || options().buttonsOnly);
    setAlignment(isNumeric(shown.type()) && !hasDropDown() && !shown.hasOwnText() ? Qt::AlignTrailing
                                                                                  : Qt::AlignLeading);
    m_dropDown->setIcon(isDate() ? icon("calendar", Tone::Muted) : icon("drop-down"));
    m_dropDown->setText(isDate() ? tr("Choose a date") : tr("Show the list"));
    m_dropDown->setVisible(hasDropDown() && !locked);
    for (QAction* button : m_changingButtons)
        button->setVisible(!locked);

    const int limit = isText(shown.type()) && !shown.hasOwnText() && shown.size() > 0 ? shown.size() : INT_MAX / 2;
    // With a mask, QLineEdit takes the length from the mask. The limit is set before setText(),
    // which cuts the text to it.
    if (inputMask().isEmpty() && maxLength() != limit)
        setMaxLength(limit);
    // setText() moves the caret and clears the selection, so it is skipped when the text would not
    // change.
    if (const QString wanted = textOf(value); wanted != text()) {
        setText(wanted);
        if (!hasFocus())
            setCursorPosition(0);
    }
    // The least room a date asks for is known once its field is, after the layout around it may have read it: the
    // layout is told, or it squeezes the date into the room of a plain line.
    if (const int least = minimumSizeHint().width(); std::exchange(m_leastWidth, least) != least)
        updateGeometry();
}

void LineEditor::focusInEvent(QFocusEvent* event)
{
    // A number that its format shows as nothing, such as a nil amount, edits as "0.00", aligned right: the click that
    // brings the focus would leave the caret before it, and 90000 typed there would be stored as 900000.00. So what the
    // click shows is selected, and typing replaces it.
    const bool showedNothing = text().isEmpty();
    guard([this] { redisplay(); });
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason && showedNothing && !text().isEmpty() &&
                        isNumeric(field().type()) && !isReadOnly();
    QLineEdit::focusInEvent(event);
}

void LineEditor::focusOutEvent(QFocusEvent* event)
{
    m_selectOnRelease = false;
    QLineEdit::focusOutEvent(event);
    // The watcher's event filter has tried to confirm the typed text before this handler runs, so
    // the display text can replace it; refused text is still dirty and stays.
    guard([this] { redisplay(); });
}

void LineEditor::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Tested before stepping, so Alt+Down opens the list even where Down alone would step the
    // number.
    const bool opensList = key == Qt::Key_F4 || (key == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (opensList && hasDropDown())
        guard([this] { dropDown(); });
    else if (options().spin && (key == Qt::Key_Up || key == Qt::Key_Down))
        guard([&] { step(key == Qt::Key_Up ? 1 : -1); });
    else if (event->matches(QKeySequence::Paste) && !isReadOnly())
        guard([this] {
            if (pasteFits(QClipboard::Clipboard))
                paste();
        });
    else
        QLineEdit::keyPressEvent(event);
}

void LineEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (auto* pasting = menu->findChild<QAction*>("edit-paste")) {
        // Qt's own paste would go around pasteFits(), so its connection is cut and replaced.
        disconnect(pasting, &QAction::triggered, nullptr, nullptr);
        connect(pasting, &QAction::triggered, this, [this] {
            guard([this] {
                if (pasteFits(QClipboard::Clipboard))
                    paste();
            });
        });
    }
    menu->exec(event->globalPos());
}

void LineEditor::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection of the windowing system.
    const bool pastesSelection =
        event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection();
    if (pastesSelection && !guardOr(false, [this] { return pasteFits(QClipboard::Selection); }))
        return;
    QLineEdit::mouseReleaseEvent(event);
    // Done on release because the press places the caret and would undo the selection. The release
    // of another button clears the flag too, and text selected by dragging is kept.
    if (std::exchange(m_selectOnRelease, false) && event->button() == Qt::LeftButton && !hasSelectedText())
        selectAll();
}

bool LineEditor::pasteFits(QClipboard::Mode mode) const
{
    // Cutting the pasted text to the limit would store less than the user meant without a word, so a paste that does
    // not fit is refused whole.
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // The selected text is subtracted, since paste() replaces it. With a limit of 20, 15
    // characters of which 5 are selected and 12 pasted make 22, which is refused; 10 pasted make
    // 20 and fit. With a mask the length is not tested here.
    if (!inputMask().isEmpty() || text().size() - selectedText().size() + pasted.size() <= maxLength())
        return true;
    const qsizetype length =
        Field::characterCount(text()) - Field::characterCount(selectedText()) + Field::characterCount(pasted);
    showWarning(tr("%1: with the pasted text it would have %2 characters, and at most %3 fit. Nothing was pasted.")
                    .arg(field().label().isEmpty() ? tr("The text") : field().label())
                    .arg(length)
                    .arg(maxLength()));
    return false;
}

bool LineEditor::hasDropDown() const
{
    return isDate() || !m_suggestions.isEmpty();
}

QString LineEditor::textOf(const Value& value) const
{
    // In a grid cell the edit text shows even without the focus; a read-only editor shows the
    // display text even with it.
    if ((hasFocus() || options().inPlace) && !isReadOnly())
        return field().editText(value);
    return field().displayText(value, dataSet() ? dataSet()->current() : Row());
}

QAction* LineEditor::addIcon(const QString& iconName, const QString& hint, std::function<void()> run)
{
    auto* action = new Action(nullptr, objectName() + ':' + iconName, hint, iconName, std::move(run));
    action->setParent(this);
    // The shortcut works only while this editor has the focus, so the same key can serve several
    // editors.
    action->setShortcutContext(Qt::WidgetShortcut);
    addAction(action, TrailingPosition);
    return action;
}

void LineEditor::addButtons()
{
    for (const EditorButton& button : options().buttons)
        addButton(button);
    // Made in all cases and shown or hidden by showValue(), because the suggestions and the field
    // can change later.
    m_dropDown = addIcon("drop-down", tr("Show the list"), [this] { dropDown(); });
    markOpensList(*m_dropDown);
    if (options().spin) {
        m_changingButtons << addIcon("step-up", tr("Increase"), [this] { step(1); });
        m_changingButtons << addIcon("drop-down", tr("Decrease"), [this] { step(-1); });
    }
}

bool LineEditor::isDate() const
{
    return field().type() == FieldType::Date || field().type() == FieldType::DateTime;
}

void LineEditor::step(int direction)
{
    const Value next = value().toDecimal() + direction;
    // A step past a limit stops at it: with a maximum of 10, stepping up from 9.5 gives 10.5,
    // which becomes 10.
    const bool below = !field().minimum().isNull() && next < field().minimum();
    const bool above = !field().maximum().isNull() && next > field().maximum();
    if (!isLocked())
        enter(field().coerce(below ? field().minimum() : above ? field().maximum() : next));
}

TextEditor::TextEditor(const QString& name, const QString& label, EditorOptions options)
    : LineEditor(Field(name, label, FieldType::String), std::move(options))
{
}

// The number of decimals picks the type: 2 gives a Decimal field, 0 a BigInt one.
NumberEditor::NumberEditor(const QString& name, const QString& label, int decimals, EditorOptions options)
    : LineEditor(Field(name, label, decimals > 0 ? FieldType::Decimal : FieldType::BigInt, decimals),
                 std::move(options))
{
}

DateEditor::DateEditor(const QString& name, const QString& label, EditorOptions options)
    : LineEditor(Field(name, label, FieldType::Date), std::move(options))
{
}

TimeEditor::TimeEditor(const QString& name, const QString& label, EditorOptions options)
    : LineEditor(toTheMinute(Field(name, label, FieldType::Time)), std::move(options))
{
}

} // namespace quenley
