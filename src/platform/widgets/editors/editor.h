#pragma once

#include "platform/data/field.h"
#include "platform/data/hook.h"

#include <QIcon>
#include <QWidget>

#include <memory>

namespace quenley {

class Editor;

enum class EditorKind {
    Automatic, ///< By the field: its lookup, else its choices, else its type.
    Line,      ///< Text, a number, a date or a time.
    Memo,
    Check,
    Combo,
    Radio,
    Flags, ///< A check box for each choice, whose value is the number of its bit.
    Lookup,
    Color, ///< Stored as red + 256 × green + 65536 × blue.
    Picture,
};

/// A button inside a line or lookup editor. The handler runs in the guard, after the typed text was stored.
/// Its action is named "<editor>:<icon>".
struct EditorButton
{
    QString icon = "ellipsis";
    QString hint;
    std::function<void(Editor&)> run;
    QString shortcut;
};

/// What a field does not say about its editor.
struct EditorOptions
{
    EditorKind kind = EditorKind::Automatic;
    std::vector<EditorButton> buttons;
    std::function<QIcon(const Value&)> iconOf; ///< Makes a combo an image combo.
    QStringList suggestions;                   ///< Offered in a drop-down of a line editor, which takes any text.
    QString placeholder;
    QString inputMask; ///< As QLineEdit's.
    int columns = 0;   ///< Of radio buttons and flags; by default one row, if they are short.
    bool password = false;
    bool upperCase = false;
    bool spin = false;        ///< The arrow keys and two buttons step a number.
    bool locked = false;      ///< Shows the value and lets the user copy it.
    bool buttonsOnly = false; ///< No typing, but the buttons work.
    bool immediate = false;   ///< Every keystroke that gives a valid value confirms it.
    bool inPlace = false;     ///< Inside a grid cell: no frame and no caption.
    bool spelling = true;     ///< A memo checks its spelling; not one that holds a script or an expression.
    /// Runs before a lookup's list opens.
    std::function<void()> beforeDropDown;
    /// The files a picture is loaded from, as FileRequest::filter has them; by default the formats a picture may have.
    QString fileFilter;
};

/// The user's fonts for editors; where there is none, the window's is used.
struct EditorFonts
{
    std::optional<QFont> line;
    std::optional<QFont> memo;
    std::optional<QFont> lockedMemo;
};

const EditorFonts& editorFonts();
/// Shows at once in the open editors.
void setEditorFonts(const EditorFonts& fonts);

/// What all editors have in common; each is also the Qt widget that one would expect.
///
/// An editor shows and reads values as its Field says. It holds a value of its own, or, once bound,
/// that of a data set's current row: the first keystroke starts the edit, and the value is set when the
/// user confirms it by Enter, by leaving the editor, by picking from a list or by running a command.
/// Text that is no value stays in the editor, marked, and refuses the post.
class Editor
{
public:
    /// The editor that suits the field. It belongs to `parent`.
    static Editor& create(const Field& field, const EditorOptions& options = {}, QWidget* parent = nullptr);
    static EditorKind kindFor(const Field& field, const EditorOptions& options = {});
    /// Null for a widget that is no editor.
    static Editor* of(QWidget* widget);

    virtual ~Editor();

    QWidget& widget() const { return m_widget; }
    /// When bound, the data set's own.
    const Field& field() const;
    const EditorOptions& options() const { return m_options; }
    /// Gives an editor that is not bound other choices, another range and so on; the value is kept.
    void setField(Field field);

    /// What the editor now shows. Throws ValidationError for text that is no value of the field.
    Value value() const;
    /// Does not count as the user's change.
    void setValue(const Value& value);
    /// As if the user had entered and confirmed it.
    void enter(const Value& value);

    void bind(DataSet& dataSet, const QString& fieldName);
    DataSet* dataSet() const;

    void setLocked(bool locked);
    /// Also while the data set or the field refuses edits.
    bool isLocked() const;

    /// Confirms what was typed, if anything was. Throws when it is refused.
    void confirm();
    /// Whether the user changed it since the last confirmation.
    bool isDirty() const { return m_dirty; }

    /// Opens the list or the calendar, if there is one.
    virtual void dropDown() {}
    /// Whether the editor shows the field's label itself, as a check box does.
    virtual bool showsCaption() const { return false; }
    virtual void showCaption(const QString&) {}

    /// The user confirmed another value.
    Hook<> changed;
    /// setLocked() locked or unlocked it.
    Hook<> lockChanged;

protected:
    Editor(QWidget& widget, Field field, EditorOptions options);

    /// Reads the widget; called only after the user changed it.
    virtual Value readValue() const = 0;
    /// Shows a value and isLocked(). Whatever the widget signals meanwhile is ignored.
    virtual void showValue(const Value& value) = 0;

    /// The user is changing the value.
    void userEdited();
    /// The user chose a whole value.
    void userPicked();
    /// The font of the settings for this editor, if there is one.
    virtual std::optional<QFont> customFont() const;
    /// Shows the confirmed value again, unless the user is changing it.
    void redisplay();

private:
    class Watcher;

    bool startEdit();
    bool store(const Value& value);
    void finish(bool differs);
    void followDataSet(int changedField);
    void confirmQuietly();
    void markRefusal(const QString& message);
    bool isBound() const;

    QWidget& m_widget;
    Field m_field;
    EditorOptions m_options;
    Value m_value;
    QPointer<QObject> m_dataSet;
    RowId m_row = kNoRow;
    bool m_dirty = false;
    bool m_busy = false;
    bool m_hasCustomFont = false;
    /// The widget's tip while a refusal's reason stands in its place.
    QString m_ownToolTip;
    std::unique_ptr<Watcher> m_watcher;
};

} // namespace quenley
