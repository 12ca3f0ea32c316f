/*
 * Filters a column by typing or by ticking values, both ending in the column's filter method.
 * Typing uses a single line edit, made on first use and laid over the filter cell of m_column; a
 * null m_column means that the editor is closed. Typed text is applied after a pause, or on a key
 * or loss of focus, and is checked before the column changes. Ticking uses a popup list of the
 * column's distinct texts and sets the filter anew after each tick.
 */
#include "platform/grid/input/filter_editor.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/column_filter.h"
#include "platform/grid/model/record_order.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>

namespace quenley {
namespace {

// Distinct values after which the scan of the rows stops.
constexpr int kMostValues = 1000;
constexpr int kValuesInSight = 12;

// Parses a new expression before touching anything: nonsense throws here, with the record not yet
// posted and the old filter still in force. An unchanged expression does nothing, so closing an
// editor without a change does not filter again.
void setFilter(DataGrid& grid, GridColumn& column, const QString& expression)
{
    if (expression == column.spec().filter)
        return;
    if (!expression.isEmpty())
        std::ignore = ColumnFilter(column, expression); // throws for nonsense
    grid.post();
    column.filter(expression);
}

QStringList checkedTexts(const QListWidget& list)
{
    QStringList texts;
    for (int index = 0; index < list.count(); ++index) {
        // Reads the stored value rather than the label, which may be shortened or say "(Blanks)".
        if (list.item(index)->checkState() == Qt::Checked)
            texts << list.item(index)->data(Qt::UserRole).toString();
    }
    return texts;
}

} // namespace

int typingPause(const DataGrid& grid)
{
    // Milliseconds: 5000 rows give 0, 5001 give 300. Without a data set it is 0.
    return grid.dataSet() && grid.dataSet()->rowCount() > 5000 ? 300 : 0;
}

FilterEditor::FilterEditor(GridView& view) : m_view(view), m_grid(view.grid())
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, guarded([this] { applyIfValid(); }));
    // Without this, m_column would go on pointing to a removed column.
    connect(&m_grid.columns(), &GridColumns::aboutToRemove, this, [this](const GridColumn* column) {
        if (column == m_column)
            close();
    });
}

void FilterEditor::open(GridColumn& column)
{
    m_grid.post();
    if (!m_line) {
        m_line = new QLineEdit(m_view.viewport());
        m_line->setObjectName("edGridFilter");
        m_line->installEventFilter(this);
        connect(m_line, &QLineEdit::textEdited, this, &FilterEditor::textEdited);
    }
    m_column = &column;
    // setText does not emit textEdited, so loading the present filter neither starts the pause nor
    // colours the text.
    m_line->setText(column.spec().filter);
    m_line->setPalette({});
    m_view.scrollTo(-1, m_grid.columns().visibleIndexOf(&column));
    m_line->show();
    m_line->setFocus();
    m_line->selectAll();
}

void FilterEditor::textEdited()
{
    // Each edit restarts the single-shot timer, so a quick run of keys filters once, after the
    // last of them.
    if (m_grid.options().instantFilter)
        return m_pause.start(typingPause(m_grid));
    // Blue until it is applied.
    QPalette pending;
    pending.setColor(QPalette::Text, themedForeground(Qt::blue));
    m_line->setPalette(pending);
}

void FilterEditor::place()
{
    if (!m_column)
        return;
    const int column = m_grid.columns().visibleIndexOf(m_column);
    // A column that was hidden, or a filter row switched off, leaves no cell to follow.
    if (column < 0 || !m_grid.options().filterRow)
        return close();
    const QRect cell = m_view.places().filterRect(column);
    // The cell is clipped to its pane, so a partly scrolled column does not put the editor over
    // another pane. One pixel stays free at the right and bottom before mirroring.
    m_line->setGeometry(m_view.mirrored((cell & m_view.places().paneOf(column, cell)).adjusted(0, 0, -1, -1)));
}

void FilterEditor::apply()
{
    // Stops a pending pause, which would otherwise apply the same text again.
    m_pause.stop();
    if (m_column)
        setFilter(m_grid, *m_column, m_line->text().trimmed());
}

void FilterEditor::applyIfValid()
{
    try {
        apply();
    } catch (const Error&) {
        // The user is not done typing; Enter says what is wrong.
    }
}

void FilterEditor::close()
{
    m_pause.stop();
    // m_column is cleared before the focus moves. setFocus sends FocusOut to the line, which leads
    // back to applyIfValid and close; both then find null and do nothing. That is how Escape
    // discards the typed text.
    if (!std::exchange(m_column, nullptr))
        return;
    if (m_line->hasFocus())
        m_view.setFocus();
    m_line->hide();
}

bool FilterEditor::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return guardOr(true, [&] { return handleKey(*static_cast<QKeyEvent*>(event)); });
    // Accepting the override makes Qt deliver Escape as a key press to the line instead of firing
    // a shortcut bound to it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        event->accept();
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu or a switch to another window takes the focus for a while only, so the
        // editor stays open. Any other loss applies the text if it is valid, and closes either
        // way.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            m_view.quietly([this] { applyIfValid(); });
            close();
        }
    }
    return false;
}

bool FilterEditor::handleKey(const QKeyEvent& key)
{
    // Kept in a local because close clears m_column, while pickValues still needs the column.
    GridColumn* column = m_column;
    switch (column ? key.key() : 0) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // If the expression is invalid, apply throws before close runs, so the editor stays open
        // with its text.
        apply();
        close();
        if (key.modifiers() == Qt::AltModifier)
            pickValues(*column);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        apply();
        const GridColumns::List& columns = m_grid.columns().visible();
        const int step = key.key() == Qt::Key_Tab ? 1 : static_cast<int>(columns.size()) - 1;
        // Adding size - 1 steps back without going negative: with 3 columns, Backtab on index 0
        // gives (0 + 2) % 3 = 2, so both directions wrap round.
        open(*columns[(m_grid.columns().visibleIndexOf(column) + step) % columns.size()]);
        return true;
    }
    default:
        return false;
    }
}

// Keeps one record for each text, so that the values can be sorted as the column sorts its records
// and not as plain strings. Beyond kMostValues the remaining rows are not looked at.
QStringList FilterEditor::distinctTexts(GridColumn& column) const
{
    QSet<QString> seen;
    std::vector<RowId> examples;
    for (RowId id : m_grid.dataSet()->rowIds()) {
        if (const QString text = column.text(id); !seen.contains(text)) {
            seen << text;
            examples.push_back(id);
        }
        if (seen.size() == kMostValues)
            break;
    }
    sortRecords(examples, {&column}, *m_grid.dataSet());
    if (column.spec().sortOrder == Qt::DescendingOrder)
        std::ranges::reverse(examples);
    QStringList texts;
    for (RowId id : examples)
        texts << column.text(id);
    return texts;
}

void FilterEditor::pickValues(GridColumn& column)
{
    if (!m_grid.model().isOpen())
        return;
    m_grid.post();
    auto* menu = new QMenu(&m_view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The entries and the list refer to the column, so the popup must not outlast it.
    connect(&m_grid.columns(), &GridColumns::aboutToRemove, menu, &QWidget::close);
    menu->addAction(icon("filter-clear"), tr("(All)"), menu, guarded([&column] { column.filter({}); }));
    menu->addAction(tr("(Non-blanks)"), menu, guarded([&column] { column.filter("not null"); }));
    menu->addSeparator();

    auto* list = new QListWidget(menu);
    list->setObjectName("lbFilterValues");
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString& filter = column.spec().filter;
    // Only filters of these two forms bring back their ticks; one typed in another form, such as
    // "not null", starts with none.
    const bool wasPicked = filter.startsWith("in (") || filter.startsWith("= '");
    for (const QString& text : distinctTexts(column)) {
        auto* item = new QListWidgetItem(text.isEmpty() ? tr("(Blanks)") : text.left(200).simplified(), list);
        item->setData(Qt::UserRole, text);
        // Leaving out ItemIsUserCheckable stops Qt from switching the box itself, which would undo
        // the toggle below on a click right on the box.
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(wasPicked && filter.contains(ColumnFilter::quoted(text)) ? Qt::Checked : Qt::Unchecked);
    }
    const auto toggle = guarded([list, &column](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        const QStringList texts = checkedTexts(*list);
        // With no tick left the filter is cleared, rather than becoming a list that nothing
        // matches.
        column.filter(texts.isEmpty() ? QString() : ColumnFilter::oneOf(texts));
    });
    connect(list, &QListWidget::itemClicked, menu, toggle);
    connect(list, &QListWidget::itemActivated, menu, toggle);
    // Width stays within 200 to 400: a hint of 90 gives 200, one of 250 gives 280. Rows of 20
    // pixels with 50 values give a height of 20 * 12 + 6 = 246.
    list->setFixedSize(std::clamp(list->sizeHintForColumn(0) + 30, 200, 400),
                       list->sizeHintForRow(0) * std::min(list->count(), kValuesInSight) + 6);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(list);
    menu->addAction(holder);

    const QRect cell = m_view.places().filterRect(m_grid.columns().visibleIndexOf(&column));
    menu->popup(m_view.viewport()->mapToGlobal(m_view.mirrored(QPoint(cell.left(), cell.top() + cell.height()))));
    list->setFocus();
}

} // namespace quenley
