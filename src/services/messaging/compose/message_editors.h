#pragma once

#include "ui/editors/html/html_edit.h"

#include <QPlainTextEdit>

namespace quenley {

class TMustacheObjectList;

/// A message body's editor, plain or HTML, which the compose window and the template editor swap as the kind changes.
class IVelMessageEditorFrame
{
public:
    virtual ~IVelMessageEditorFrame() = default;

    virtual QWidget& Widget() = 0;
    virtual QString Value() const = 0;
    virtual void SetValue(const QString& value) = 0;
    virtual bool IsHTML() const = 0;
};

/// The plain body: each line ends with CR LF, as a message carries it; an empty editor gives an empty text.
class TVelMessagingEditorsPlainTextFrame : public QPlainTextEdit, public IVelMessageEditorFrame
{
public:
    /// Without objects there is no menu of placeholders.
    explicit TVelMessagingEditorsPlainTextFrame(const TMustacheObjectList* objects);

    QWidget& Widget() override { return *this; }
    QString Value() const override;
    void SetValue(const QString& value) override;
    bool IsHTML() const override { return false; }
    /// Replaces the selection, as choosing a placeholder from the menu does.
    void InsertPlaceholder(const QString& placeholder);
};

class TVelMessagingEditorsHTMLFrame : public THtmlEdit, public IVelMessageEditorFrame
{
public:
    explicit TVelMessagingEditorsHTMLFrame(const TMustacheObjectList* objects);

    QWidget& Widget() override { return *this; }
    QString Value() const override { return HTML(); }
    void SetValue(const QString& value) override { SetHTML(value); }
    bool IsHTML() const override { return true; }
    /// Puts the placeholder in a span of its own at the cursor.
    void InsertPlaceholder(const QString& placeholder);
};

/// The editor of that kind.
std::unique_ptr<IVelMessageEditorFrame> CreateMessageEditor(bool html, const TMustacheObjectList* objects);

/// Whether a body holds anything that switching the kind would lose: not blank, nor an empty HTML paragraph.
bool MessageBodyHasContent(const QString& body);

} // namespace quenley
