/*
 * Shows a pivot of a data set as a widget: a list of fields for each area, the result grid, a
 * chart, the records behind the current cell and a prefilter panel. Changes to the fields and
 * their filters are written to m_layout and end in rebuild(), which filters the records, makes a
 * new PivotTable and refills the widgets from it. Moving about in the result grid rebuilds
 * nothing; it only refreshes the detail rows and, for a changed selection, the chart. setSource()
 * has to come first, as without a data set rebuild() does nothing.
 */
#include "platform/grid/pivot/pivot_view.h"

#include "platform/grid/model/column_filter.h"
#include "platform/grid/model/grid_columns.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/error.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenley {
namespace {

// The lists offer and accept this format alone, so a drag of anything else is refused.
const QString kFieldMime = "application/x-quenley-pivot-field";
// Upper limits of what fillChart() draws; lines and columns beyond them are left out of the chart.
constexpr int kChartCategories = 40;
constexpr int kChartSeries = 12;
constexpr int kFieldsWidth = 220, kWidestFields = 420;

// Internal column of m_lines with each line's place in rowHeaders(), by which a grid row is traced
// back to the pivot.
const QString kLineField = "PIVOT_LINE";

QString rowFieldName(int index)
{
    return QString("PIVOT_ROW_%1").arg(index);
}

// `column` counts the value columns of the grid, not those of the pivot: with two data fields,
// pivot column 1 has values 2 and 3.
QString valueFieldName(int column)
{
    return QString("PIVOT_VALUE_%1").arg(column);
}

/// A title band must not be split by the text of a group.
QString band(QString text)
{
    return text.replace("|", " / ");
}

} // namespace

/// The fields of one area, which the user drags to and from the others.
class PivotFieldList : public QListWidget
{
public:
    PivotFieldList(PivotView& view, PivotArea area, const QString& name) : m_view(view), m_area(area)
    {
        setObjectName(name);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        setContextMenuPolicy(Qt::CustomContextMenu);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

    PivotArea area() const { return m_area; }

protected:
    QStringList mimeTypes() const override { return {kFieldMime}; }

    // The drag carries the field's name, not the item, since the receiving list only asks the view
    // to move that field.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        if (!items.isEmpty())
            data->setData(kFieldMime, items.front()->data(Qt::UserRole).toString().toUtf8());
        return data;
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(kFieldMime))
            event->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasFormat(kFieldMime))
            event->acceptProposedAction();
    }

    // Only notes what was dropped where and leaves the change to moveField(). A drop below the
    // last item has no index and is passed as row -1.
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(kFieldMime))
            return;
        const QString name = QString::fromUtf8(event->mimeData()->data(kFieldMime));
        const QModelIndex at = indexAt(event->position().toPoint());
        event->setDropAction(Qt::CopyAction); // the view refills the lists; the source must not remove its item
        event->accept();
        // After the drop has ended, as rebuilding the lists removes the item being dragged.
        QMetaObject::invokeMethod(
            &m_view,
            [view = &m_view, name, area = m_area, row = at.isValid() ? at.row() : -1] {
                // Everything is captured by value, since the event is gone by the time this runs.
                view->moveField(name, area, row);
            },
            Qt::QueuedConnection);
    }

private:
    PivotView& m_view;
    PivotArea m_area;
};

PivotView::PivotView(QWidget* parent) : QWidget(parent)
{
    auto* fieldsPanel = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fieldsPanel);
    // The windows give the view their whole room: the captions keep the window's margin from its edges themselves,
    // and the splitter's handle stands between them and the figures.
    fieldsLayout->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin),
                                     style()->pixelMetric(QStyle::PM_LayoutTopMargin), 0, 0);
    const std::pair<PivotArea, std::pair<QString, QString>> areas[] = {
        {PivotArea::None, {"lbFields", tr("Fields")}},
        {PivotArea::Filter, {"lbFilter", tr("Filter area")}},
        {PivotArea::Column, {"lbColumns", tr("Column area")}},
        {PivotArea::Row, {"lbRows", tr("Row area")}},
        {PivotArea::Data, {"lbData", tr("Data area")}}};
    for (const auto& [area, names] : areas) {
        auto* label = new QLabel(names.second);
        auto* list = new PivotFieldList(*this, area, names.first);
        label->setBuddy(list);
        fieldsLayout->addWidget(label);
        // The list of fields in no area takes three shares of the height and each other list one.
        fieldsLayout->addWidget(list, area == PivotArea::None ? 3 : 1);
        m_lists[area] = list;
        if (area == PivotArea::Filter)
            m_filterLabel = label;
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { showFieldMenu(*list, at); });
        // Double-clicking works in each list, so a field's values can be hidden before it is
        // placed in an area.
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { editFilter(item->data(Qt::UserRole).toString()); });
    }

    // The groups' labels are one column among the figures: all share the room the columns leave.
    m_result.setOptions({.indicator = false,
                         .spreadColumns = true,
                         .sortable = false,
                         .multiSelect = true,
                         .operations = {},
                         .storeLayout = false,
                         .useDefaults = false});
    m_result.setDataSet(&m_lines);
    // showDetail() runs at each signal, while followSelection() redraws the chart only if the
    // charted lines differ.
    connect(&m_result, &DataGrid::stateChanged, this, [this] {
        showDetail();
        followSelection();
    });

    m_detail.setOptions({.filterRow = true, .operations = {}, .storeLayout = false, .useDefaults = false});
    m_chart = new ChartView;
    m_chart->setObjectName("cvData");
    m_tabs = new QTabWidget;
    m_tabs->addTab(m_chart, icon("chart"), tr("Chart"));
    m_tabs->addTab(&m_detail, icon("table"), tr("Data"));

    m_prefilterPanel = new QWidget;
    m_prefilterPanel->setObjectName("pnPrefilter");
    auto* prefilterLayout = new QHBoxLayout(m_prefilterPanel);
    prefilterLayout->setContentsMargins(2, 2, 2, 2);
    m_prefilterCheck = new QCheckBox;
    m_prefilterCheck->setObjectName("cbPrefilter");
    m_prefilterCheck->setToolTip(tr("Switch the prefilter off and on"));
    // fillPrefilterPanel() blocks this signal while it sets the box, so its own changes do not
    // arrive here.
    connect(m_prefilterCheck, &QCheckBox::toggled, this, [this](bool on) { setPrefilterEnabled(on); });
    const auto button = [this](const QString& name, const QString& iconName, const QString& text, auto run) {
        auto* tool = new QToolButton;
        tool->setObjectName(name);
        tool->setIcon(icon(iconName));
        tool->setText(text);
        tool->setToolTip(text);
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tool->setAutoRaise(true);
        connect(tool, &QToolButton::clicked, this, run);
        return tool;
    };
    prefilterLayout->addWidget(
        button("btPrefilterEdit", "filter", tr("Edit prefilter..."), [this] { editPrefilter(); }));
    prefilterLayout->addWidget(m_prefilterCheck, 1);
    prefilterLayout->addWidget(
        button("btPrefilterClear", "filter-clear", tr("Clear prefilter"), [this] { clearPrefilter(); }));
    auto* pivotPanel = new QWidget;
    auto* pivotLayout = new QVBoxLayout(pivotPanel);
    pivotLayout->setContentsMargins(0, 0, 0, 0);
    pivotLayout->setSpacing(0);
    pivotLayout->addWidget(&m_result, 1);
    pivotLayout->addWidget(m_prefilterPanel);

    auto* vertical = new QSplitter(Qt::Vertical);
    vertical->addWidget(pivotPanel);
    vertical->addWidget(m_tabs);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    auto* horizontal = new QSplitter(Qt::Horizontal);
    horizontal->addWidget(fieldsPanel);
    horizontal->addWidget(vertical);
    horizontal->setStretchFactor(1, 1);
    horizontal->setSizes({kFieldsWidth, 900});
    m_fieldsSplitter = horizontal;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(horizontal);
}

// Both grids let go of their data sets first, so that neither still points to m_lines or
// m_detailRows, whichever member is destroyed first.
PivotView::~PivotView()
{
    m_detail.setDataSet(nullptr);
    m_result.setDataSet(nullptr);
}

// Keeps a pointer to `data`, which must therefore stay alive as long as the view uses it.
// `records` are the rows to be summarised, before any prefilter.
void PivotView::setSource(DataSet& data, std::vector<RowId> records)
{
    // The detail grid is detached while m_detailRows is cloned anew beneath it.
    m_detail.setDataSet(nullptr);
    m_data = &data;
    m_records = std::move(records);
    m_sourceColumns.bind(&data);
    // One flag for each possible row id, all false, so the detail starts empty until showDetail()
    // sets some. The filter below tests the size as well, as a row with an id past this limit has
    // no flag.
    m_detailShown.assign(data.rowIdLimit(), false);
    m_detailRows.cloneFrom(
        data, [this](const Row& row) { return row.id() < RowId(m_detailShown.size()) && m_detailShown[row.id()]; });
    m_detail.setDataSet(&m_detailRows);
    // The present layout goes through setPivotLayout() again, which drops fields that the new data
    // set lacks and adds those it has besides.
    setPivotLayout(std::move(m_layout));
}

// Takes over the layout field by field: unknown names and repeats are dropped, the first of two
// entries counting. Without a data set no field is kept, only the two switches, so the source has
// to be set before the layout.
void PivotView::setPivotLayout(PivotLayout layout)
{
    m_layout = PivotLayout{{}, layout.filterAreaShown, layout.prefilterEnabled};
    for (PivotField& field : layout.fields) {
        if (m_data && m_data->hasField(field.name) && !m_layout.find(field.name)) {
            // A condition that no longer suits the field, as when its type has changed, is dropped.
            if (const GridColumn* column = m_sourceColumns.find(field.name); column && !field.condition.isEmpty()) {
                try {
                    // Built only to see whether it throws; the filters in use are made in
                    // applyPrefilter().
                    std::ignore = ColumnFilter(*column, field.condition);
                } catch (const Error&) {
                    field.condition.clear();
                }
            }
            m_layout.fields.push_back(std::move(field));
        }
    }
    // The fields that the layout does not name are offered in the data set's order.
    if (m_data) {
        for (int index = 0; index < m_data->fieldCount(); ++index) {
            const Field& field = m_data->field(index);
            // Blobs and hidden fields are not offered, though a layout that names one keeps it.
            if (!field.isHidden() && field.type() != FieldType::Blob && !m_layout.find(field.name()))
                m_layout.fields.push_back({field.name()});
        }
    }
    setFilterAreaShown(m_layout.filterAreaShown);
    rebuild();
}

// An unknown name is ignored, as one dragged over from a view of another data set.
void PivotView::moveField(const QString& name, PivotArea area, int position)
{
    if (!m_layout.find(name))
        return;
    m_layout.move(name, area, position);
    rebuild();
}

void PivotView::setSummary(const QString& name, PivotSummary summary)
{
    if (PivotField* field = m_layout.find(name)) {
        field->summary = summary;
        rebuild();
    }
}

void PivotView::setDateGroup(const QString& name, PivotDateGroup group)
{
    if (PivotField* field = m_layout.find(name)) {
        field->dateGroup = group;
        field->hiddenValues.clear(); // they were texts of the groups before
        rebuild();
    }
}

void PivotView::setHiddenValues(const QString& name, const QStringList& texts)
{
    if (PivotField* field = m_layout.find(name)) {
        field->hiddenValues = texts;
        rebuild();
    }
}

void PivotView::setChartCaption(const QString& caption)
{
    m_tabs->setTabText(m_tabs->indexOf(m_chart), caption);
}

// Only shows or hides the widgets. Hidden values and prefilter conditions stay in force, so no
// rebuild is needed.
void PivotView::setFilterAreaShown(bool shown)
{
    m_layout.filterAreaShown = shown;
    m_lists[PivotArea::Filter]->setVisible(shown);
    m_filterLabel->setVisible(shown);
    m_prefilterPanel->setVisible(shown);
}

// The condition is tried out before it is stored: a wrong one throws Error to the caller and
// leaves the layout as it was. A blank one removes the field's condition.
void PivotView::setPrefilter(const QString& name, const QString& condition)
{
    PivotField* field = m_layout.find(name);
    const GridColumn* column = m_sourceColumns.find(name);
    if (!field || !column)
        return;
    if (!condition.trimmed().isEmpty())
        std::ignore = ColumnFilter(*column, condition.trimmed());
    field->condition = condition.trimmed();
    rebuild();
}

void PivotView::setPrefilterEnabled(bool enabled)
{
    if (m_layout.prefilterEnabled == enabled)
        return;
    m_layout.prefilterEnabled = enabled;
    rebuild();
}

void PivotView::clearPrefilter()
{
    for (PivotField& field : m_layout.fields)
        field.condition.clear();
    rebuild();
}

// Offers one line for each field of the layout, in whatever area, and rebuilds once for all
// changes together. Accepting also switches the prefilter on, even if it was off or all lines are
// blank.
void PivotView::editPrefilter()
{
    if (!m_data)
        return;
    QDialog dialog(this);
    dialog.setObjectName("PivotPrefilterDialog");
    dialog.setWindowTitle(tr("Prefilter"));
    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    std::vector<std::pair<QString, QLineEdit*>> editors;
    for (const PivotField& field : m_layout.fields) {
        auto* editor = new QLineEdit(field.condition);
        editor->setObjectName("ed" + field.name);
        editor->setPlaceholderText(tr("as in the filter row: > 100, like A%, null"));
        form->addRow(fieldLabel(field.name), editor);
        editors.emplace_back(field.name, editor);
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(fields);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Every condition is checked before any is taken, so that a wrong one keeps the dialog open on it.
        for (const auto& [name, editor] : editors) {
            const QString condition = editor->text().trimmed();
            if (condition.isEmpty())
                continue;
            try {
                std::ignore = ColumnFilter(*m_sourceColumns.find(name), condition);
            } catch (const Error& fault) {
                editor->setFocus();
                showError(tr("%1: %2").arg(fieldLabel(name), fault.message()));
                return;
            }
        }
        dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    dialog.resize(520, 420);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const auto& [name, editor] : editors)
        m_layout.find(name)->condition = editor->text().trimmed();
    m_layout.prefilterEnabled = true;
    rebuild();
}

// Lists the conditions whether or not the prefilter is on, so the panel can show what would be
// switched on, as "Amount > 100 and Name like A%".
QString PivotView::prefilterText() const
{
    QStringList terms;
    for (const PivotField& field : m_layout.fields) {
        if (!field.condition.isEmpty())
            terms << QString("%1 %2").arg(fieldLabel(field.name), field.condition);
    }
    return terms.join(tr(" and "));
}

// Fills m_shown with the records that pass every condition, in their given order. The filters are
// built once rather than for each record, and with none of them all_of() is true and each record
// stays.
void PivotView::applyPrefilter()
{
    std::vector<ColumnFilter> filters;
    if (m_layout.prefilterEnabled) {
        for (const PivotField& field : m_layout.fields) {
            if (const GridColumn* column = m_sourceColumns.find(field.name); column && !field.condition.isEmpty())
                filters.emplace_back(*column, field.condition);
        }
    }
    m_shown.clear();
    for (const RowId id : m_records) {
        if (std::ranges::all_of(filters, [id](const ColumnFilter& filter) { return filter.accepts(id); }))
            m_shown.push_back(id);
    }
}

void PivotView::fillPrefilterPanel()
{
    const QString text = prefilterText();
    // Without the blocker, unticking the box for want of conditions would reach
    // setPrefilterEnabled(false), which would change the layout and rebuild from within a rebuild.
    const QSignalBlocker blocker(m_prefilterCheck);
    m_prefilterCheck->setEnabled(!text.isEmpty());
    m_prefilterCheck->setChecked(!text.isEmpty() && m_layout.prefilterEnabled);
    m_prefilterCheck->setText(text.isEmpty() ? tr("No prefilter: every record is summarised") : text);
    m_prefilterPanel->findChild<QToolButton*>("btPrefilterClear")->setEnabled(!text.isEmpty());
}

// Lists the field's groups among the prefiltered records, ticked unless hidden. groupTexts()
// ignores the field's own hidden values, so an unticked group stays in the list and can be ticked
// again.
void PivotView::editFilter(const QString& name)
{
    const PivotField* field = m_layout.find(name);
    if (!m_data || !field)
        return;
    QDialog dialog(this);
    dialog.setObjectName("PivotFilterDialog");
    dialog.setWindowTitle(tr("Values of %1").arg(fieldLabel(name)));
    auto* values = new QListWidget;
    values->setObjectName("lbValues");
    for (const QString& text : PivotTable::groupTexts(*m_data, m_shown, *field)) {
        auto* item = new QListWidgetItem(text.isEmpty() ? tr("(empty)") : text, values);
        // The real text is kept beside the caption: hidden values are matched by it, and "(empty)"
        // is only for show.
        item->setData(Qt::UserRole, text);
        item->setCheckState(field->hiddenValues.contains(text) ? Qt::Unchecked : Qt::Checked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(values);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList hidden;
    for (int row = 0; row < values->count(); ++row) {
        if (values->item(row)->checkState() != Qt::Checked)
            hidden << values->item(row)->data(Qt::UserRole).toString();
    }
    setHiddenValues(name, hidden);
}

// Gives places in rowHeaders() and columnHeaders(), or -1 for both when there is no current row or
// no table.
std::pair<int, int> PivotView::currentCell() const
{
    const Row row = m_result.current();
    if (!row || !m_table)
        return {-1, -1};
    const int line = row[kLineField].toInt();
    const GridColumn* column = m_result.currentColumn();
    const int index = column ? m_lines.fieldIndex(column->name()) - 1 - int(m_table->rowFields().size()) : -1;
    // Stands in when the index falls outside the value columns: the last column header is the
    // grand total, so the detail then covers the whole line.
    const int last = static_cast<int>(m_table->columnHeaders().size()) - 1;
    // The data field of the pair is dropped, as the records behind a cell are the same for each of
    // them.
    return {line, index >= 0 && index < std::ssize(m_resultColumns) ? m_resultColumns[index].first : last};
}

// Says in words what is left out of the figures, as "Country: without Norway, Sweden". A prefilter
// that is switched off leaves nothing out and is not named.
QStringList PivotView::filterTexts() const
{
    QStringList texts;
    if (const QString prefilter = prefilterText(); !prefilter.isEmpty() && m_layout.prefilterEnabled)
        texts << tr("Prefilter: %1").arg(prefilter);
    for (const PivotField& field : m_layout.fields) {
        if (!field.hiddenValues.isEmpty())
            texts << tr("%1: without %2").arg(fieldLabel(field.name), field.hiddenValues.join(", "));
    }
    return texts;
}

QString PivotView::fieldLabel(const QString& name) const
{
    // A label may hold the bands of a grid's title, "Turnover|Debit".
    return m_data && m_data->hasField(name) ? QString(m_data->field(name).label()).replace("|", " / ") : name;
}

// The steps build on each other. PivotTable reads m_shown, so the prefilter goes first; the
// figures and the chart read m_table; and showDetail() comes after fillResult(), whose lines and
// columns currentCell() looks up.
void PivotView::rebuild()
{
    if (!m_data)
        return;
    applyPrefilter();
    m_table = std::make_unique<PivotTable>(*m_data, m_shown, m_layout);
    // These are line numbers of the former table, which may stand for other groups in the new one.
    m_chartedLines.clear();
    fillFieldLists();
    fillPrefilterPanel();
    fillResult();
    fillChart();
    showDetail();
    emit layoutChanged();
}

void PivotView::fillFieldLists()
{
    // Indexed by the value of PivotSummary, so the captions must keep the order of the enum;
    // showFieldMenu() has the same list.
    const QStringList summaries{tr("Sum"), tr("Count"), tr("Average"), tr("Min"), tr("Max")};
    for (auto& [area, list] : m_lists)
        list->clear();
    for (const PivotField& field : m_layout.fields) {
        QString text = fieldLabel(field.name);
        if (field.area == PivotArea::Data)
            text += QString(" (%1)").arg(summaries[int(field.summary)]);
        auto* item = new QListWidgetItem(text, m_lists[field.area]);
        item->setData(Qt::UserRole, field.name);
        if (!field.hiddenValues.isEmpty() || (!field.condition.isEmpty() && m_layout.prefilterEnabled))
            item->setIcon(icon("filter"));
    }
    fitFieldLists();
}

/// The first fields the lists get make them as wide as the longest, within reason, so that fields alike but for their
/// ends, as "… item #" and "… item", can be told apart; the user's own width holds after that.
void PivotView::fitFieldLists()
{
    if (m_fieldsFitted || m_layout.fields.empty())
        return;
    m_fieldsFitted = true;
    int widest = 0;
    for (const auto& [area, list] : m_lists) {
        if (list->count() > 0) {
            widest = std::max(widest, list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
        }
    }
    // Texts 300 pixels wide give 300, 500 is cut to 420 and 100 raised to 220.
    const int width = std::clamp(widest, kFieldsWidth, kWidestFields);
    const QList<int> sizes = m_fieldsSplitter->sizes();
    const int whole = sizes.value(0) + sizes.value(1);
    // A splitter not yet laid out may report little or no width, so the figures get at least what
    // is left of the 900 set at first: 820 beside a list of 300.
    m_fieldsSplitter->setSizes({width, std::max(whole - width, 900 - (width - kFieldsWidth))});
}

// Turns the pivot into the flat table m_lines. Its fields are the line number, the group texts and
// the values, so 2 row fields, 3 pivot columns and 2 data fields make 1 + 2 + 3 x 2 = 9. `fields`
// and `gridColumns` grow in step, one entry each for the same name.
void PivotView::fillResult()
{
    const PivotTable& table = *m_table;
    const auto& rowFields = table.rowFields();
    const auto& rows = table.rowHeaders();
    const auto& columns = table.columnHeaders();
    const int rowDepth = static_cast<int>(rowFields.size());
    const int columnDepth = static_cast<int>(table.columnFields().size());
    const int dataCount = table.dataFieldCount();

    std::vector<Field> fields{Field{kLineField, FieldType::Integer}};
    std::vector<GridColumn> gridColumns{GridColumn{kLineField}.internal()};
    // Without row fields one text column remains, to hold the words "Grand Total".
    const int textColumns = std::max(1, rowDepth);
    for (int index = 0; index < textColumns; ++index) {
        const QString caption = rowDepth ? fieldLabel(rowFields[index]->name()) : QString();
        fields.push_back(Field{rowFieldName(index), caption, FieldType::String});
        // Without row fields the column holds only the grand total, and its title stays blank rather than falling
        // back to the column's own name.
        gridColumns.push_back(GridColumn{rowFieldName(index)}
                                  .title(rowDepth ? QString() : QString(" "))
                                  .hideDuplicates(index + 1 < rowDepth)
                                  .width(140)
                                  .fitContent());
    }
    // Maps each value column of the grid to its pivot column and data field, in the order of the
    // grid; currentCell() and the style handler use it.
    m_resultColumns.clear();
    for (int column = 0; column < std::ssize(columns); ++column) {
        const PivotHeader& header = columns[column];
        QStringList bands;
        for (const QString& text : header.texts)
            bands << band(text);
        // With no column fields the single pivot column is not called a total and takes the data
        // caption as title.
        if (header.level == 0 && columnDepth > 0)
            bands << tr("Grand Total");
        else if (header.isTotal(columnDepth))
            bands << tr("Total");
        for (int data = 0; data < dataCount; ++data) {
            QStringList title = bands;
            // The data caption is left out where it would only repeat itself: with one data field
            // the title is "2024|Quarter 1", with two "2024|Quarter 1|Turnover".
            if (dataCount > 1 || title.isEmpty())
                title << band(table.dataCaption(data));

            const QString name = valueFieldName(static_cast<int>(m_resultColumns.size()));
            Field field{name, table.dataCaption(data), table.dataType(data), table.dataScale(data)};
            // A summary reads as its field does: money as money, hours kept to more places than they show as shown.
            // An average of whole numbers keeps its places, which a whole number's pattern would round away.
            const PivotSummary summary = table.summary(data);
            if (const Field* source = table.dataField(data); source && summary != PivotSummary::Count) {
                if (source->isMoney())
                    field.money();
                else if (summary != PivotSummary::Average || source->type() == FieldType::Decimal)
                    field.format(source->displayFormat());
            }
            gridColumns.push_back(GridColumn{name}.title(title.join('|')).fitContent());
            fields.push_back(std::move(field));
            m_resultColumns.emplace_back(column, data);
        }
    }

    // The grid is taken off first, because m_lines is closed and made anew with other fields.
    m_result.setDataSet(nullptr);
    m_lines.close();
    m_lines.createTable(std::move(fields));
    {
        // The batch lasts to the closing brace, so it has ended before the grid gets the lines
        // back.
        const DataSet::Batch batch(m_lines);
        const int values = 1 + textColumns;
        for (int line = 0; line < std::ssize(rows); ++line) {
            const PivotHeader& header = rows[line];
            const RowId id = m_lines.load(Record{});
            m_lines.store(id, 0, line);
            for (int index = 0; index < std::ssize(header.texts); ++index)
                m_lines.store(id, 1 + index, header.texts[index]);
            // A total writes into the text column of its own level, over the group's text stored
            // there: with two row fields the total of "Norway" has level 1, and field 1 becomes
            // "Norway Total". Columns of deeper levels stay empty.
            if (header.level == 0 && rowDepth > 0)
                m_lines.store(id, 1, tr("Grand Total"));
            else if (header.isTotal(rowDepth))
                m_lines.store(id, header.level, tr("%1 Total").arg(header.texts.back()));
            else if (rowDepth == 0)
                m_lines.store(id, 1, tr("Grand Total"));
            for (int column = 0; column < std::ssize(m_resultColumns); ++column) {
                // `line_` is the pivot column, the first of the pair.
                const auto [line_, data] = m_resultColumns[column];
                m_lines.store(id, values + column, table.value(line, line_, data));
            }
        }
    }
    // The columns first: the last build's would not find their fields in the new lines.
    m_result.setColumns(std::move(gridColumns));
    m_result.setDataSet(&m_lines);
    m_result.setOption(&GridOptions::frozenColumns, textColumns);
    // Stays with the grid after this method returns, so the depths are captured by value.
    m_result.handlers().style = [rowDepth, columnDepth, this](const GridCell& cell, CellStyle& style) {
        const int line = cell.row[kLineField].toInt();
        // The line is checked against the table, as rebuild() replaces m_table before the grid has
        // its new lines.
        const bool rowTotal = m_table && line < std::ssize(m_table->rowHeaders()) &&
                              (rowDepth > 0 && m_table->rowHeaders()[line].isTotal(rowDepth));
        const int index = m_lines.fieldIndex(cell.column.name()) - 1 - std::max(1, rowDepth);
        const bool columnTotal = index >= 0 && index < std::ssize(m_resultColumns) && columnDepth > 0 &&
                                 m_table->columnHeaders()[m_resultColumns[index].first].isTotal(columnDepth);
        style.bold = rowTotal || columnTotal || index < 0;
        if (rowTotal)
            style.background = QColor(232, 238, 247);
    };
}

// Charts the first data field alone: a category for each line and a series for each pivot column.
// Totals are passed over unless the user selected their lines, as they would stand beside the
// groups they already contain.
void PivotView::fillChart()
{
    const PivotTable& table = *m_table;
    const int rowDepth = static_cast<int>(table.rowFields().size());
    const int columnDepth = static_cast<int>(table.columnFields().size());
    // The lines that the user selected, else every group of the innermost row field.
    std::vector<int> categories = m_chartedLines;
    for (int line = 0;
         m_chartedLines.empty() && line < std::ssize(table.rowHeaders()) && std::ssize(categories) < kChartCategories;
         ++line) {
        if (!table.rowHeaders()[line].isTotal(rowDepth))
            categories.push_back(line);
    }
    if (categories.size() > kChartCategories)
        categories.resize(kChartCategories);
    std::vector<int> series;
    for (int column = 0; column < std::ssize(table.columnHeaders()) && std::ssize(series) < kChartSeries; ++column) {
        if (!table.columnHeaders()[column].isTotal(columnDepth))
            series.push_back(column);
    }

    // A count, or a sum of whole numbers, has whole ticks.
    const FieldType type = table.dataType(0);
    const bool whole = type == FieldType::Integer || type == FieldType::BigInt ||
                       (type == FieldType::Decimal && table.dataScale(0) == 0);
    Chart chart{.title = table.dataCaption(0), .legend = series.size() > 1, .wholeValues = whole, .antialiased = true};
    for (int column : series) {
        const QStringList texts = table.columnHeaders()[column].texts;
        Chart::Series& set = chart.series.emplace_back(
            Chart::Series{.name = texts.isEmpty() ? table.dataCaption(0) : texts.join(" / ")});
        for (int line : categories)
            set.values << table.value(line, column).toDouble();
    }
    for (int line : categories) {
        const QStringList texts = table.rowHeaders()[line].texts;
        chart.categories << (texts.isEmpty() ? tr("Grand Total") : texts.join(" / "));
    }
    m_chart->setChart(std::move(chart));
}

// One selected line is treated as none, so the chart returns to all groups when the selection
// shrinks.
void PivotView::followSelection()
{
    std::vector<int> lines;
    if (m_result.selection().kind() == GridSelectionKind::Records) {
        for (const Row& row : m_result.selectedRows())
            lines.push_back(row[kLineField].toInt());
        // Sorted, the chart follows the order of display, and the same lines picked in another
        // order compare equal.
        std::ranges::sort(lines);
        if (lines.size() < 2)
            lines.clear();
    }
    if (lines != m_chartedLines) {
        m_chartedLines = std::move(lines);
        fillChart();
    }
}

// Marks the records of the current cell in m_detailShown, so that the filter needs one look per
// row rather than a search. With no current cell nothing is marked and the detail is empty.
void PivotView::showDetail()
{
    const auto [line, column] = currentCell();
    std::fill(m_detailShown.begin(), m_detailShown.end(), false);
    if (line >= 0 && column >= 0) {
        for (const RowId id : m_table->records(line, column)) {
            if (id < RowId(m_detailShown.size()))
                m_detailShown[id] = true;
        }
    }
    m_detailRows.setFilter(
        [this](const Row& row) { return row.id() < RowId(m_detailShown.size()) && m_detailShown[row.id()]; });
}

// The actions run while the menu is open and rebuild the lists, deleting `item`; they therefore
// capture the name by value, and nothing here uses the item or `field` after exec().
void PivotView::showFieldMenu(PivotFieldList& list, const QPoint& at)
{
    QListWidgetItem* item = list.itemAt(at);
    if (!item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    const PivotField& field = *m_layout.find(name);
    QMenu menu(this);
    const std::pair<PivotArea, QString> moves[] = {{PivotArea::Row, tr("Move to rows")},
                                                   {PivotArea::Column, tr("Move to columns")},
                                                   {PivotArea::Data, tr("Move to data")},
                                                   {PivotArea::Filter, tr("Move to filter")},
                                                   {PivotArea::None, tr("Remove")}};
    for (const auto& [area, caption] : moves) {
        if (area != field.area)
            menu.addAction(caption, this, [this, name, area] { moveField(name, area); });
    }
    menu.addSeparator();
    menu.addAction(icon("filter"), tr("Filter..."), this, [this, name] { editFilter(name); });
    menu.addAction(icon("filter"), tr("Prefilter..."), this, [this] { editPrefilter(); });
    if (field.area == PivotArea::Data) {
        QMenu* summaries = menu.addMenu(tr("Summary"));
        const QStringList captions{tr("Sum"), tr("Count"), tr("Average"), tr("Min"), tr("Max")};
        for (int each = 0; each < captions.size(); ++each) {
            QAction* action = summaries->addAction(captions[each], this,
                                                   [this, name, each] { setSummary(name, PivotSummary(each)); });
            action->setCheckable(true);
            action->setChecked(int(field.summary) == each);
        }
    }
    const FieldType type = m_data->field(name).type();
    if (type == FieldType::Date || type == FieldType::DateTime) {
        QMenu* groups = menu.addMenu(tr("Group by"));
        // A caption's position is cast to PivotDateGroup, so the order must follow that enum.
        const QStringList captions{
            tr("Date"),           tr("Year"), tr("Quarter"),    tr("Month"), tr("Year and quarter"),
            tr("Year and month"), tr("Day"),  tr("Day of week")};
        for (int each = 0; each < captions.size(); ++each) {
            QAction* action = groups->addAction(captions[each], this,
                                                [this, name, each] { setDateGroup(name, PivotDateGroup(each)); });
            action->setCheckable(true);
            action->setChecked(int(field.dateGroup) == each);
        }
    }
    // Scroll areas report the position of a context menu request in viewport coordinates.
    menu.exec(list.viewport()->mapToGlobal(at));
}

} // namespace quenley
