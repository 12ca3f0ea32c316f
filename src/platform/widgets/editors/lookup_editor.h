#pragma once

#include "platform/widgets/editors/line_editor.h"

namespace quenley {

class LookupList;

/// Picks a key of the field's lookup from a drop-down with a column for each list field. Typing narrows
/// the list to the rows that contain the text; empty text is null. The list's cursor is not moved.
class LookupEditor : public LineEditor
{
    Q_DECLARE_TR_FUNCTIONS(LookupEditor)

public:
    explicit LookupEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);

    void dropDown() override;

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    bool hasDropDown() const override { return true; }
    QString textOf(const Value& value) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showList(const QString& filter);

    LookupList* m_list = nullptr;
    Value m_key;
    bool m_typed = false;
    QMetaObject::Connection m_followsList;
};

} // namespace quenley
