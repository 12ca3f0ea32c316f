/*
 * Converts colours to and from the number a field stores, and lets the user pick one from a list
 * whose last entry opens the colour dialog. showValue() rebuilds the list for the value it is
 * given, and readValue() takes the colour from the selected entry's data. What the user picks
 * arrives in pick(), which confirms a listed colour through userPicked() and one from the dialog
 * through enter().
 */
#include "platform/widgets/editors/color_editor.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QWheelEvent>

namespace quenley {

Value colorToValue(const QColor& color)
{
    // Orange, 0xff8040, has red 255, green 128 and blue 64, so it is stored as 255 + 32768 +
    // 4194304 = 4227327.
    return color.isValid() ? Value(color.red() | color.green() << 8 | color.blue() << 16) : Value();
}

QColor colorFromValue(const Value& value)
{
    const qint64 number = value.toInt64();
    // A null, negative or too large number gives the invalid colour, so the blue part below is at
    // most 255.
    if (value.isNull() || number < 0 || number > 0xffffff)
        return {};
    return {int(number & 0xff), int(number >> 8 & 0xff), int(number >> 16)};
}

ColorEditor::ColorEditor(Field field, EditorOptions editorOptions, QWidget* parent)
    : QComboBox(parent), Editor(*this, std::move(field), std::move(editorOptions))
{
    setFrame(!options().inPlace);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaxVisibleItems(20);
    redisplay();
    connect(this, &QComboBox::activated, this, guarded([this](int index) { pick(index); }));
}

ColorEditor::ColorEditor(const QString& name, const QString& label, EditorOptions options)
    : ColorEditor(Field(name, label, FieldType::Integer).required(), std::move(options))
{
}

Value ColorEditor::readValue() const
{
    return colorToValue(currentData().value<QColor>());
}

void ColorEditor::showValue(const Value& value)
{
    const std::pair<QString, QRgb> named[] = {
        {tr("White"), 0xffffff},        {tr("Light grey"), 0xe5e5e5},   {tr("Light red"), 0xffc6c6},
        {tr("Light orange"), 0xffe1c6}, {tr("Light yellow"), 0xfeffc6}, {tr("Light green"), 0xc6ffc6},
        {tr("Light blue"), 0xd9f0ff},   {tr("Red"), 0xff0000},          {tr("Orange"), 0xff8040},
        {tr("Yellow"), 0xffff00},       {tr("Green"), 0x008000},        {tr("Blue"), 0x0000ff},
        {tr("Purple"), 0x800080},       {tr("Grey"), 0x808080},         {tr("Black"), 0x000000}};
    const QColor current = colorFromValue(value);
    clear();
    // Even a required field gets this entry while it has no valid colour, because index 0 is then
    // the one selected below.
    if (!field().isRequired() || !current.isValid())
        addItem(colorSwatch({}), options().placeholder.isEmpty() ? tr("None") : options().placeholder, QColor());
    for (const auto& [caption, rgb] : named)
        addItem(colorSwatch(rgb), caption, QColor(rgb));
    // A colour that is not in the list gets an entry of its own, or findData() below would return
    // -1 and nothing would be selected.
    if (current.isValid() && findData(current) < 0)
        insertItem(0, colorSwatch(current), current.name().toUpper(), current);
    addItem(tr("More colours..."));
    setCurrentIndex(current.isValid() ? findData(current) : 0);
    setProperty(kLockedProperty, isLocked());
    update();
}

void ColorEditor::showPopup()
{
    if (!isLocked())
        QComboBox::showPopup();
}

void ColorEditor::keyPressEvent(QKeyEvent* event)
{
    if (isLocked())
        event->ignore();
    else
        QComboBox::keyPressEvent(event);
}

void ColorEditor::wheelEvent(QWheelEvent* event)
{
    if (isLocked())
        event->ignore();
    else
        QComboBox::wheelEvent(event);
}

void ColorEditor::pick(int index)
{
    if (isLocked()) {
        redisplay();
    } else if (index < count() - 1) {
        userPicked();
    } else {
        // Takes "More colours..." off the display first, so that the stored colour shows while the
        // dialog is open and stays if it is cancelled.
        redisplay();
        if (const QColor chosen = QColorDialog::getColor(color(), this); chosen.isValid())
            enter(colorToValue(chosen));
    }
}

} // namespace quenley
