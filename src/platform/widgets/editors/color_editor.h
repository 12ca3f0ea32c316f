#pragma once

#include "platform/widgets/editors/editor.h"

#include <QComboBox>

namespace quenley {

/// A colour as it is stored: red + 256 × green + 65536 × blue. Null is the invalid colour.
Value colorToValue(const QColor& color);
QColor colorFromValue(const Value& value);

/// Offers a few named colours and the colour dialog.
class ColorEditor : public QComboBox, public Editor
{
    Q_DECLARE_TR_FUNCTIONS(ColorEditor)

public:
    explicit ColorEditor(Field field, EditorOptions options = {}, QWidget* parent = nullptr);
    ColorEditor(const QString& name, const QString& label, EditorOptions options = {});

    QColor color() const { return colorFromValue(value()); }
    void setColor(const QColor& color) { setValue(colorToValue(color)); }
    void dropDown() override { showPopup(); }
    /// A locked one only shows its colour: no list, no keys, no wheel.
    void showPopup() override;

protected:
    Value readValue() const override;
    void showValue(const Value& value) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void pick(int index);
};

} // namespace quenley
