/*
 * Translates Qt's keys, modifiers and mouse buttons into the office's numbers. A key is tried in
 * turn as a moving key, an editing key, typed text and a shortcut, and the first of these that
 * fits decides. The modifiers are joined to the key code, except for typed text, which travels as
 * a character with code 0.
 */
#include "platform/office/view/office_keys.h"

#include <QHash>

namespace quenley {

namespace {

// The constants of com.sun.star.awt.Key.
constexpr int kDigitZero = 256;
constexpr int kLetterA = 512;
constexpr int kF1 = 768;

const QHash<int, int> kMovingKeys{{Qt::Key_Down, 1024},   {Qt::Key_Up, 1025},      {Qt::Key_Left, 1026},
                                  {Qt::Key_Right, 1027},  {Qt::Key_Home, 1028},    {Qt::Key_End, 1029},
                                  {Qt::Key_PageUp, 1030}, {Qt::Key_PageDown, 1031}};

const QHash<int, OfficeKey> kEditingKeys{
    {Qt::Key_Return, {'\r', 1280}}, {Qt::Key_Enter, {'\r', 1280}},   {Qt::Key_Escape, {0, 1281}},
    {Qt::Key_Tab, {'\t', 1282}},    {Qt::Key_Backtab, {'\t', 1282}}, {Qt::Key_Backspace, {'\b', 1283}},
    {Qt::Key_Space, {' ', 1284}},   {Qt::Key_Insert, {0, 1285}},     {Qt::Key_Delete, {0, 1286}},
    {Qt::Key_F2, {0, kF1 + 1}},     {Qt::Key_F4, {0, kF1 + 3}},      {Qt::Key_F9, {0, kF1 + 8}}};

/// With Ctrl: selecting, undoing, formatting, filling down and links.
const QString kShortcutLetters = "ABDEIJKLMRUYZ";

// Gives 0 for a key that is neither. C gives 512 + 2 = 514, and 3 gives 256 + 3 = 259.
int codeOfLetterOrDigit(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return kLetterA + key - Qt::Key_A;
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? kDigitZero + key - Qt::Key_0 : 0;
}

} // namespace

std::optional<OfficeKey> toOfficeKey(const QKeyEvent& event, bool inDialog)
{
    const int key = event.key();
    const int modifiers = toOfficeModifiers(event.modifiers());
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool alt = event.modifiers() & Qt::AltModifier;
    const int character = event.text().isEmpty() ? 0 : event.text().front().unicode();
    if (kMovingKeys.contains(key))
        return OfficeKey{0, kMovingKeys[key] | modifiers};
    // Stands before the editing keys, which contain F4 and would otherwise pass it on with its
    // modifiers.
    if (key == Qt::Key_F4 && (control || alt))
        return std::nullopt;
    if (kEditingKeys.contains(key))
        return OfficeKey{kEditingKeys[key].character, kEditingKeys[key].code | modifiers};
    // Some keyboard layouts report their third level as Ctrl and Alt together.
    if (control == alt)
        return QChar::isPrint(character) ? std::optional(OfficeKey{character, 0}) : std::nullopt;
    const int code = codeOfLetterOrDigit(key);
    // Every digit passes with Ctrl, but only the listed letters: Ctrl+B gives 513 | 0x2000, while
    // Ctrl+S gives nothing outside a dialog.
    const bool isShortcut = control && code != 0 && (code < kLetterA || kShortcutLetters.contains(QChar(key)));
    // In a dialog Alt with a letter or digit passes too, and keeps its character.
    if (isShortcut || (inDialog && code != 0))
        return OfficeKey{alt ? character : 0, code | modifiers};
    return std::nullopt;
}

bool onlyNavigates(const QKeyEvent& event, bool inWorkbook)
{
    // With Alt the arrows resize cells and move paragraphs.
    if (event.modifiers() & Qt::AltModifier)
        return false;
    // In a text document Tab can change the text, so it counts as navigation only in a workbook.
    const bool leavesCell = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    return kMovingKeys.contains(event.key()) || event.matches(QKeySequence::SelectAll) || (inWorkbook && leavesCell);
}

int toOfficeModifiers(Qt::KeyboardModifiers modifiers)
{
    // These bits lie above the key codes used here, the highest of which is 1286, so joining them
    // with | loses nothing.
    return (modifiers & Qt::ShiftModifier ? 0x1000 : 0) | (modifiers & Qt::ControlModifier ? 0x2000 : 0) |
           (modifiers & Qt::AltModifier ? 0x4000 : 0);
}

int toOfficeButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 4 : 0);
}

} // namespace quenley
