#pragma once

#include "platform/grid/cell_style.h"
#include "platform/widgets/editors/editor.h"

#include <QCoreApplication>

namespace quenley {

/// The cell styles and editors that all windows share. They follow the palette and the user's formats as they are
/// when asked for, so ask for a style whenever a cell is painted.
class TVelDMResources
{
    Q_DECLARE_TR_FUNCTIONS(TVelDMResources)

public:
    static CellStyle cxsNormalText() { return {}; }
    static CellStyle cxsBoldText() { return {.bold = true}; }
    static CellStyle cxsRedText();
    static CellStyle cxsGrayText();
    static CellStyle cxsGrayBoldText();
    static CellStyle cxsInactiveCell();
    static CellStyle cxsWarningValue();
    static CellStyle cxsInfoValue();
    static CellStyle cxsNegativeValue() { return cxsRedText(); }
    static CellStyle cxsZeroValue() { return cxsGrayText(); }
    static CellStyle cxsNullValue() { return cxsGrayText(); }

    /// Greys null and zero and reddens a negative number; leaves the style of anything else.
    static void GetContentStyleTVNumericValue(const Value& value, CellStyle& style);

    // A field with the user's format for amounts of four decimals or none, and for numbers. Dates and times follow
    // the user's formats by themselves, and so does Field::money().
    static Field erCurrency4EditItem(Field field);
    static Field erCurrencyEditItemInt(Field field);
    static Field erNumberEditItem(Field field);
    static Field erNumberEditItemInt(Field field);

    /// A line with a button that calls the number in it.
    static EditorOptions erPhoneNumber();

    /// Offers the dictionaries that lie beside the program or are installed on the system, to be read in the
    /// background once the first text is checked.
    static void LoadDictionaries();
};

} // namespace quenley
