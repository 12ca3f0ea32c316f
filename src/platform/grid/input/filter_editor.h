#pragma once

#include "platform/grid/grid_column.h"

#include <QCoreApplication>
#include <QTimer>

class QKeyEvent;
class QLineEdit;

namespace quenley {

class DataGrid;
class GridView;

/// The ways in which the user sets a column's filter: by typing into the filter row, and by ticking values.
class FilterEditor : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(FilterEditor)

public:
    explicit FilterEditor(GridView& view);

    void open(GridColumn& column);
    /// Drops down the column's values, each with a check box.
    void pickValues(GridColumn& column);
    /// Follows its cell.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited();
    void apply();
    void applyIfValid();
    void close();
    bool handleKey(const QKeyEvent& key);
    QStringList distinctTexts(GridColumn& column) const;

    GridView& m_view;
    DataGrid& m_grid;
    QLineEdit* m_line = nullptr;
    GridColumn* m_column = nullptr;
    QTimer m_pause;
};

/// How long to wait for the next key before filtering that grid: not at all while it is small.
int typingPause(const DataGrid& grid);

} // namespace quenley
