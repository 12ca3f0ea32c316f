#pragma once

#include "platform/widgets/editors/editor.h"

#include <QClipboard>
#include <QLineEdit>

namespace quenley {

/// Edits text, numbers, dates and times: the display format at rest, the edit format while it has the
/// focus. Empty text is null. A date has a drop-down calendar.
class LineEditor : public QLineEdit, public Editor
{
    Q_DECLARE_TR_FUNCTIONS(LineEditor)

public:
    explicit LineEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);

    /// Adds to the buttons of its options, for a window that sets them up after its members.
    void addButton(const EditorButton& button);
    void setSuggestions(const QStringList& suggestions);
    void dropDown() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    virtual bool hasDropDown() const;
    virtual QString textOf(const Value& value) const;

private:
    QAction* addIcon(const QString& iconName, const QString& hint, std::function<void()> run);
    void addButtons();
    bool isDate() const;
    void step(int direction);
    /// Whether the clipboard's text fits beside what stays of the text; if not, the user is told so.
    bool pasteFits(QClipboard::Mode mode) const;

    QStringList m_suggestions;
    QAction* m_dropDown = nullptr;
    /// A click brought the focus to a number that showed as nothing: its edit text is selected once the click ends.
    bool m_selectOnRelease = false;
    int m_leastWidth = -1;
    QList<QAction*> m_changingButtons;
};

class TextEditor : public LineEditor
{
public:
    TextEditor(const QString& name, const QString& label, EditorOptions options = {});
};

class NumberEditor : public LineEditor
{
public:
    NumberEditor(const QString& name, const QString& label, int decimals = 0, EditorOptions options = {});
};

class DateEditor : public LineEditor
{
public:
    DateEditor(const QString& name, const QString& label, EditorOptions options = {});
};

class TimeEditor : public LineEditor
{
public:
    TimeEditor(const QString& name, const QString& label, EditorOptions options = {});
};

} // namespace quenley
