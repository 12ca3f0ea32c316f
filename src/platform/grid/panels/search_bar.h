#pragma once

#include "platform/grid/panels/grid_panel.h"

#include <QCoreApplication>
#include <QTimer>

class QLineEdit;
class QToolButton;

namespace quenley {

class DataGrid;

/// Narrows a grid to the records that contain what the user types.
class SearchBar : public GridPanel
{
    Q_DECLARE_TR_FUNCTIONS(SearchBar)

public:
    explicit SearchBar(DataGrid& grid);

    void open();
    /// Shows the grid's search text. A search is never in force out of sight.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void dismiss();

    DataGrid& m_grid;
    QLineEdit* m_line;
    QToolButton* m_close;
    QTimer m_pause;
    bool m_opened = false;
};

} // namespace quenley
