#pragma once

#include "platform/widgets/editors/editor.h"

#include <QPlainTextEdit>

namespace quenley {

class SpellingMarks;

/// Edits text of many lines, up to the field's size, and checks its spelling as the user types.
class MemoEditor : public QPlainTextEdit, public Editor
{
    Q_DECLARE_TR_FUNCTIONS(MemoEditor)

public:
    explicit MemoEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);
    explicit MemoEditor(const QString& name, const QString& label = {}, EditorOptions options = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    std::optional<QFont> customFont() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void textMayHaveChanged();

    SpellingMarks* m_spelling;
    QString m_knownText;
};

} // namespace quenley
