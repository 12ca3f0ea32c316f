#pragma once

#include "platform/reflect/reflect.h"

#include <QFont>

namespace quenley {

enum TDefaultPrintType : int { dptPreview, dptEditor, dptTemplate };

/// The user's own fonts for editors, for memos being edited and for memos that can only be read.
struct TDisplayFormats : reflect::Object
{
    bool UseCustomDefaultEditFont = false;
    QFont DefaultEditFont;
    bool UseCustomEditMemoFont = false;
    QFont EditMemoFont;
    bool UseCustomViewMemoFont = false;
    QFont ViewMemoFont;

    /// Shows the fonts in every open window.
    void ApplyFormats() const;
    void describe(reflect::Properties& p) override;
};

struct TViewerSettings : reflect::Object
{
    bool UseInternalViewers = true;
    bool UseFloatingToolbars = false;
    bool LeaveExternalExcelEditor = false; ///< It stays open after the spreadsheet was saved.
    bool OpenInExternalExcelEditor = false;

    void describe(reflect::Properties& p) override;
};

struct TPropPrint : reflect::Object
{
    TDefaultPrintType DefaultPrintType = dptPreview;

    void describe(reflect::Properties& p) override;
};

class TGridProperties : public reflect::Object
{
public:
    /// Whether the grids that have a row for a new record show it.
    bool NewItemRow() const { return FNewItemRow; }
    void SetNewItemRow(bool visible);

    void describe(reflect::Properties& p) override;

private:
    bool FNewItemRow = true;
};

} // namespace quenley
