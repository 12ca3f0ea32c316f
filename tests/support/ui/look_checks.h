#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QTabWidget;
class QWidget;

namespace quenley {
class Field;
}

namespace quenley::test {

/// What an auditor would frown at on a command: no icon, no text, or a text that is an internal name.
QStringList commandFaults(const QAction& command);

/// What an auditor would frown at in a window as it is shown: a visible caption that is an internal name (an object
/// name such as "acItemEdit", a field name such as "ITEM_NAME", a doubled "&&" that shows as it stands, a label of a
/// grid's title bands such as "Residual risk|Score"), a form's label or an editor's own check box captioned by the name
/// of a field given no label, one word too ("CODE"), a label beside an editor that says nothing, or one that marks as
/// required ("Risk *") an editor that takes no input, a list of values
/// that marks two of its values by one picture or one by About's, a time of day shown to the second, and a label or
/// button narrower than its text, an editor narrower than the least it asks for to show its value, a date's or a
/// time's editor open in a grid's cell drawn wider than its column where the column has room for it, and a text of a
/// drawn picture such as a chart shortened to fit without showing whole as its tooltip, a list that has rows but no
/// room to show one, a list whose current row, on a row of a colour of its own, hardly stands out from that colour, a
/// list that scrolls for want of room beside a pane of its splitter given more than it, a list whose columns end well
/// short of its right edge, a list or text box kept by its own maximum well below the room it is given, so that it
/// floats in the middle of it, a cell of a tree that wraps its text in a row too low for it, a tab that may be chosen
/// although its page is switched off, tabs stretched well past what their words ask, captions above their editors side
/// by side in a row that do not stand on one line, or editors of one line under them that stand off the line of the
/// first, and in a dark palette a list,
/// editor or chart that stands white unless it shows paper, a list ringed by a wide frame in white, a window drawn
/// whole as one picture that stands white, such as an
/// office's dialog, or one that shows check boxes white inside or letters drawn hollow there, a window whose own button
/// stands against its edge, a box of controls shown among others whose controls are all hidden, so that its layout's
/// spacing leaves a gap for nothing, a window whose one button is Cancel, where nothing can be changed to cancel, one
/// whose OK stands beside Cancel where nothing can be changed or chosen, one with Save greyed beside Cancel where
/// nothing takes the user's input, a toggle of its own state greyed yet drawn switched on, and a chart with nothing to
/// draw that does not say so. A duration in hours and minutes ("2:30") counts as a number among numbers that stand
/// left. Each fault names the widget and its text.
QStringList lookFaults(QWidget& window);

/// Shows in turn every other page of the window's visible tab sets that the user can choose, neither disabled nor
/// hidden by the window, and those of the tab sets on each such page, calls `shown` on each, and puts the current
/// pages back.
void forEachOtherPage(QWidget& window, const std::function<void(QTabWidget& tabs, int page)>& shown);

/// Whether a caption, mnemonics aside, is an internal name rather than words.
bool isRawCaption(const QString& caption);

/// Whether a caption, mnemonics aside, is the name in capitals of the field it stands for because the field was given
/// no label of its own, a one-word name ("CODE") as well as "ITEM_NAME". A label given in capitals ("ID", "VAT") is
/// words of the program's own.
bool isFieldsOwnName(const QString& caption, const Field& field);

/// The room between the lowest of a dialog's shown editors and its button captioned `button`, and the editors given
/// less than their height.
struct DialogRoom
{
    int belowTheEditors = 0;
    QStringList squeezed;
};

/// Measures a dialog's room once it has settled; `isEditor` tells which of its widgets are the editors.
DialogRoom roomBelowEditors(QWidget& dialog, const std::function<bool(const QWidget&)>& isEditor,
                            const QString& button = "Save");

/// Counts the paint events that a widget receives, to tell whether a change reached the screen by itself, without
/// the mouse passing over it.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget& widget);
    /// Handles the pending events first.
    int painted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_painted = 0;
};

} // namespace quenley::test
