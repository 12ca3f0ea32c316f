#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

class TNomTickmarksFormEdit : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TNomTickmarksFormEdit)

public:
    TNomTickmarksFormEdit();

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void AfterCloseDatasets() override;

    Action acSymbols;

private:
    void ChooseSymbols();
};

/// Every character from "!" on, twenty to a row, to pick one from.
class TNomTickmarksFormSymbols : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TNomTickmarksFormSymbols)

public:
    static constexpr int ColumnCount = 20;
    static constexpr int FirstCode = 33;

    /// The character of the focused cell; the null character when none.
    QChar Symbol() const;

    DataGrid grSymbols{"grSymbols"};

protected:
    TNomTickmarksFormSymbols();

    Layout BuildLayout() override;

private:
    DataSet FRows;
    Action acSelect;
    Action acCancel;
};

} // namespace quenley
