#pragma once

#include <QDialog>

class QTreeWidget;

namespace quenley {

class DataGrid;

/// A check box for each column of a grid, ordered by caption; OK shows the ticked columns and hides the others.
class TDBGridEhCoumnsVisibility : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TDBGridEhCoumnsVisibility)

public:
    explicit TDBGridEhCoumnsVisibility(DataGrid& grid);

    QTreeWidget& Fields() const { return *vstFields; }
    void accept() override;

private:
    DataGrid& FGrid;
    QTreeWidget* vstFields;
};

/// True when the user pressed OK.
bool ShowColumnsVisibilityDialog(DataGrid& grid);

} // namespace quenley
