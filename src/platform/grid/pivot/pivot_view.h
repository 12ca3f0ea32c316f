#pragma once

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_columns.h"
#include "platform/grid/pivot/pivot_table.h"

#include <QWidget>

class QSplitter;

class QCheckBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace quenley {

class ChartView;
class PivotFieldList;

/// A pivot of a data set's records: the lists of fields, from which the user drags them between the filter,
/// column, row and data areas; the pivot itself as a grid, with the totals of every group; below it a chart of
/// the pivot, or of the lines selected in it, and the records behind the cell in focus. Below the pivot, the prefilter
/// panel shows the conditions that the records pass before they are summarised, switches them off and on, and edits
/// or clears them.
///
/// The records are those given, so the pivot of a list sees the list's filters. The data set must outlive the view.
class PivotView : public QWidget
{
    Q_OBJECT

public:
    explicit PivotView(QWidget* parent = nullptr);
    ~PivotView() override;

    /// Offers every field of the data set that is not hidden and holds no blob.
    void setSource(DataSet& data, std::vector<RowId> records);
    const DataSet* source() const { return m_data; }

    const PivotLayout& pivotLayout() const { return m_layout; }
    /// Fields that the data set lacks are dropped.
    void setPivotLayout(PivotLayout layout);
    /// As the user drags a field; `position` among the fields of the area, -1 for the end.
    void moveField(const QString& name, PivotArea area, int position = -1);
    void setSummary(const QString& name, PivotSummary summary);
    void setDateGroup(const QString& name, PivotDateGroup group);
    void setHiddenValues(const QString& name, const QStringList& texts);
    /// Shows or hides the filter area together with the prefilter panel.
    void setFilterAreaShown(bool shown);
    /// The caption of the drill-down panel's chart tab, "Chart" unless the window names it otherwise.
    void setChartCaption(const QString& caption);
    /// Asks which of a field's values to show.
    void editFilter(const QString& name);
    /// A condition of the prefilter on a field, in the syntax of a grid's filter row; empty for none. Throws Error for
    /// a condition that makes no sense for the field.
    void setPrefilter(const QString& name, const QString& condition);
    void setPrefilterEnabled(bool enabled);
    void clearPrefilter();
    /// Asks for the conditions of the prefilter, a line per field.
    void editPrefilter();
    /// The prefilter as the panel shows it: "Amount > 1000 and Name like A%"; empty without conditions.
    QString prefilterText() const;
    /// The records that pass the prefilter.
    const std::vector<RowId>& shownRecords() const { return m_shown; }

    /// Null before the first source.
    const PivotTable* table() const { return m_table.get(); }
    /// The pivot as the user sees it, for printing and files. Its records are the pivot's lines.
    DataGrid& resultGrid() { return m_result; }
    /// The records behind the cell in focus.
    DataGrid& detailGrid() { return m_detail; }
    ChartView& chart() { return *m_chart; }
    /// The line and column of the pivot in focus.
    std::pair<int, int> currentCell() const;
    /// Lines of text that say which values the layout leaves out.
    QStringList filterTexts() const;

signals:
    void layoutChanged();

private:
    void rebuild();
    void fillFieldLists();
    void fitFieldLists();
    void fillResult();
    void fillChart();
    /// The chart shows the lines selected, when there are several.
    void followSelection();
    void showDetail();
    void showFieldMenu(PivotFieldList& list, const QPoint& at);
    QString fieldLabel(const QString& name) const;
    void applyPrefilter();
    void fillPrefilterPanel();

    DataSet* m_data = nullptr;
    std::vector<RowId> m_records;
    std::vector<RowId> m_shown;
    /// The source's fields as columns, which the prefilter's conditions test.
    GridColumns m_sourceColumns;
    PivotLayout m_layout;
    std::unique_ptr<PivotTable> m_table;

    std::map<PivotArea, PivotFieldList*> m_lists;
    QLabel* m_filterLabel;
    QSplitter* m_fieldsSplitter = nullptr;
    bool m_fieldsFitted = false; ///< The field lists were once made as wide as their fields; after that the user's.
    QWidget* m_prefilterPanel;
    QCheckBox* m_prefilterCheck;
    DataSet m_lines;
    DataGrid m_result{"grPivot"};
    /// The column line and data field of each of the result's columns after the row fields.
    std::vector<std::pair<int, int>> m_resultColumns;
    DataSet m_detailRows;
    std::vector<bool> m_detailShown;
    DataGrid m_detail{"tvData"};
    ChartView* m_chart;
    std::vector<int> m_chartedLines;
    QTabWidget* m_tabs;
};

} // namespace quenley
