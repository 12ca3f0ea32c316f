#include "platform/widgets/editors/lookup_editor.h"

#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/widgets/guard.h"

#include <QAbstractTableModel>
#include <QCompleter>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace quenley {
namespace {

constexpr int kVisibleRows = 12;
constexpr int kWidestColumn = 380;

QStringList columnsOf(const Lookup& lookup)
{
    return lookup.listFields.isEmpty() ? QStringList{lookup.textField} : lookup.listFields;
}

/// A list that is a tree, and not one of titled groups, is offered as the tree: each row under its parent.
bool offeredAsTree(const Lookup& lookup)
{
    return lookup.dataSet() && !lookup.dataSet()->treeKeyField().isEmpty() && lookup.groupField.isEmpty();
}

/// Each row's parent by key; empty for a root, whose parent is null, itself or not among the rows.
QHash<QString, QString> parentsOf(const DataSet& tree, const std::vector<Row>& rows)
{
    const QString& key = tree.treeKeyField();
    const QString& parent = tree.treeParentField();
    QHash<QString, QString> parents;
    for (const Row& row : rows)
        parents.insert(row.text(key), QString());
    for (const Row& row : rows) {
        const QString own = row.text(key);
        const QString above = row.text(parent);
        if (!above.isEmpty() && above != own && parents.contains(above))
            parents[own] = above;
    }
    return parents;
}

/// The rows in the tree's order: each right after its parent, ahead of its parent's next child, the children of
/// one parent in the order they came in.
std::vector<Row> inTreeOrder(const DataSet& tree, std::vector<Row> rows)
{
    const QString& key = tree.treeKeyField();
    const QHash<QString, QString> parents = parentsOf(tree, rows);
    QHash<QString, std::vector<int>> children;
    for (int position = 0; position < int(rows.size()); ++position)
        children[parents.value(rows[position].text(key))].push_back(position);
    std::vector<Row> ordered;
    ordered.reserve(rows.size());
    std::vector<bool> placed(rows.size(), false);
    const std::function<void(int)> place = [&](int position) {
        if (placed[position])
            return;
        placed[position] = true;
        ordered.push_back(rows[position]);
        for (int child : children.value(rows[position].text(key)))
            place(child);
    };
    for (int root : children.value(QString()))
        place(root);
    // Rows whose parents make a ring have no root above them; they keep their own order at the end.
    for (int position = 0; position < int(rows.size()); ++position)
        place(position);
    return ordered;
}

std::vector<Row> rowsContaining(const Lookup& lookup, const QString& text)
{
    std::vector<Row> rows = lookup.dataSet() ? lookup.dataSet()->rows() : std::vector<Row>();
    if (offeredAsTree(lookup))
        rows = inTreeOrder(*lookup.dataSet(), std::move(rows));
    const QStringList columns = columnsOf(lookup) << lookup.textField;
    if (!text.isEmpty()) {
        std::erase_if(rows, [&](const Row& row) {
            return std::ranges::none_of(
                columns, [&](const QString& column) { return row.text(column).contains(text, Qt::CaseInsensitive); });
        });
    }
    return rows;
}

/// The rows to choose from, under the titles of their groups when the lookup has them. A title is a row of its own
/// that cannot be chosen.
class LookupModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(const Lookup& lookup, std::vector<Row> rows)
    {
        beginResetModel();
        m_lookup = lookup;
        m_columns = columnsOf(lookup);
        m_entries.clear();
        m_entries.reserve(rows.size());
        m_depths.clear();
        if (offeredAsTree(lookup))
            m_depths = depthsOf(*lookup.dataSet());
        for (Row& row : rows) {
            if (!lookup.groupField.isEmpty()) {
                const QString title = row.text(lookup.groupField);
                if (m_entries.empty() || m_entries.back().group != title)
                    m_entries.push_back({Row(), title, title});
            }
            QString group = m_entries.empty() ? QString() : m_entries.back().group;
            m_entries.push_back({std::move(row), {}, std::move(group)});
        }
        endResetModel();
    }

    bool isTitle(int position) const { return !m_entries.at(position).title.isNull(); }
    /// Null for a title.
    Value keyAt(int position) const
    {
        return isTitle(position) ? Value() : m_entries.at(position).row[m_lookup.keyField];
    }
    /// The position of the row whose key is `key`, or of the first row that `matches`; -1 for none.
    int positionOf(const std::function<bool(const Row&)>& matches) const
    {
        for (int position = 0; position < int(m_entries.size()); ++position) {
            if (!isTitle(position) && matches(m_entries[position].row))
                return position;
        }
        return -1;
    }
    int firstChoice() const
    {
        return positionOf([](const Row&) { return true; });
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(m_columns.size()); }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (index.isValid() && isTitle(index.row()))
            return Qt::NoItemFlags;
        return QAbstractTableModel::flags(index);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_lookup.dataSet())
            return {};
        const Entry& entry = m_entries.at(index.row());
        if (!entry.title.isNull()) {
            if (role == Qt::FontRole)
                return boldFont();
            return role == Qt::DisplayRole && index.column() == 0 ? QVariant(entry.title) : QVariant();
        }
        if (role == Qt::FontRole && m_lookup.bold) {
            const bool bold = guardOr(false, [&] { return m_lookup.bold(entry.row); });
            return bold ? QVariant(boldFont()) : QVariant();
        }
        if (role == Qt::TextAlignmentRole)
            return alignmentOf(index.column());
        if (role != Qt::DisplayRole)
            return {};
        const QString text = guardOr(QString(), [&] { return entry.row.text(m_columns[index.column()]); });
        if (index.column() > 0)
            return text;
        // Set in below its title, or below its parent in a tree.
        if (!m_lookup.groupField.isEmpty())
            return "    " + text;
        if (!m_depths.isEmpty())
            return QString(4 * m_depths.value(entry.row.text(m_lookup.dataSet()->treeKeyField())), ' ') + text;
        return text;
    }

    /// A label of several levels ("Lines|Code") titles a grid's bands; the list has one row of titles, its lowest.
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        if (role == Qt::TextAlignmentRole)
            return alignmentOf(section);
        const DataSet* list = m_lookup.dataSet();
        const QString column = m_columns.value(section);
        if (role != Qt::DisplayRole || !list || !list->hasField(column))
            return {};
        return list->field(column).label().section('|', -1);
    }

private:
    /// Amounts and numbers stand at the right, as in a grid; a column the list does not know at the left.
    QVariant alignmentOf(int column) const
    {
        const DataSet* list = m_lookup.dataSet();
        const QString name = m_columns.value(column);
        const Qt::Alignment across = list && list->hasField(name) ? list->field(name).alignment() : Qt::AlignLeft;
        return QVariant::fromValue(across | Qt::AlignVCenter);
    }

    struct Entry
    {
        Row row;
        QString title; ///< null but for a title
        QString group;
    };

    /// How many parents stand above each row of the tree, by key.
    static QHash<QString, int> depthsOf(const DataSet& tree)
    {
        const std::vector<Row> all = tree.rows();
        const QHash<QString, QString> parents = parentsOf(tree, all);
        QHash<QString, int> depths;
        for (auto row = parents.begin(); row != parents.end(); ++row) {
            int depth = 0;
            for (QString above = row.value(); !above.isEmpty() && depth < int(all.size()); above = parents.value(above))
                ++depth;
            depths.insert(row.key(), depth);
        }
        return depths;
    }

    static QFont boldFont()
    {
        QFont font;
        font.setBold(true);
        return font;
    }

    Lookup m_lookup;
    QStringList m_columns;
    std::vector<Entry> m_entries;
    QHash<QString, int> m_depths; ///< empty but for a tree
};

} // namespace

/// The drop-down. QCompleter places it, and passes the keys that it does not need on to the editor.
class LookupList : public QCompleter
{
public:
    explicit LookupList(QWidget& editor) : QCompleter(&editor), rows(new LookupModel(this)), m_view(new QTreeView)
    {
        m_view->setRootIsDecorated(false);
        m_view->setUniformRowHeights(true);
        m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setModel(rows);
        setPopup(m_view);
        setWidget(&editor);
        setCompletionMode(UnfilteredPopupCompletion);
        setMaxVisibleItems(kVisibleRows);
    }

    void open(int currentPosition)
    {
        const int columns = rows->columnCount();
        m_view->setHeaderHidden(columns == 1);
        int width = m_view->verticalScrollBar()->sizeHint().width() + 2 * m_view->frameWidth();
        // A column among others gives way at kWidestColumn, so that one long text leaves the rest in view; the only
        // column of a list shows its texts whole as far as the screen has room.
        const QScreen* screen = widget()->screen();
        const int room = screen ? screen->availableGeometry().width() * 9 / 10 - width : kWidestColumn;
        const int widest = columns == 1 ? std::max(kWidestColumn, room) : kWidestColumn;
        for (int column = 0; column < columns; ++column) {
            // Measured from the texts, not read back: the last column stretches to whatever room the list had.
            const QAbstractItemView& view = *m_view;
            const int title = m_view->isHeaderHidden() ? 0 : m_view->header()->sectionSizeHint(column);
            const int wanted = std::min(std::max(view.sizeHintForColumn(column), title) + 12, widest);
            m_view->setColumnWidth(column, wanted);
            width += wanted;
        }
        const int titles = columns == 1 ? 0 : m_view->header()->sizeHint().height();
        m_view->setFixedHeight(titles + m_view->sizeHintForRow(0) * std::min(rows->rowCount(), kVisibleRows) + 4);
        complete(QRect(0, 0, std::max(width, widget()->width()), widget()->height()));
        m_view->setCurrentIndex(completionModel()->index(currentPosition, 0));
    }

    void close()
    {
        m_view->hide();
        rows->show({}, {});
    }

    LookupModel* const rows;

protected:
    /// Tab takes the row in focus, as Enter does, and Tab and Shift+Tab then go on from the editor as they do without
    /// the list. QCompleter hands them to the editor's own event(), past the filter by which a grid moves to its next
    /// column, so that there the next keys landed in the same cell.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool leaves = key && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
        // popup() only once the key is known: asked before the list has its view, it would make one.
        if (!leaves || watched != popup() || !popup()->isVisible() || !widget())
            return QCompleter::eventFilter(watched, event);
        const QPointer<QWidget> editor = widget();
        const QModelIndex current = popup()->currentIndex();
        popup()->hide();
        if (key->key() == Qt::Key_Tab && current.isValid())
            emit activated(current);
        if (editor) {
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(editor, &again);
        }
        return true;
    }

private:
    QTreeView* m_view;
};

LookupEditor::LookupEditor(Field field, EditorOptions options, QWidget* parent)
    : LineEditor(std::move(field), std::move(options), parent)
{
    // The list follows what the user typed once the editor has taken the text as an edit: Qt tells textEdited before
    // textChanged, on which the editor marks itself dirty, so the first key typed into an open list would not narrow
    // it, and Enter would take the row the list had opened at.
    connect(this, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(this, &QLineEdit::textChanged, this, guarded([this](const QString& text) {
                if (std::exchange(m_typed, false) && isDirty())
                    showList(text.trimmed());
            }));
    redisplay();
}

void LookupEditor::dropDown()
{
    if (isLocked())
        return;
    setFocus();
    if (options().beforeDropDown)
        options().beforeDropDown();
    if (DataSet* list = field().lookup().dataSet(); list && !list->isOpen())
        list->open();
    showList({});
}

Value LookupEditor::readValue() const
{
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return {};
    if (typed == textOf(m_key).trimmed())
        return m_key;
    const Lookup& lookup = field().lookup();
    const std::vector<Row> candidates = rowsContaining(lookup, typed);
    const auto exact = std::ranges::find_if(candidates, [&](const Row& row) {
        return row.text(lookup.textField).trimmed().compare(typed, Qt::CaseInsensitive) == 0;
    });
    if (exact != candidates.end())
        return (*exact)[lookup.keyField];
    if (candidates.size() == 1)
        return candidates.front()[lookup.keyField];
    throw ValidationError(tr("Choose \"%1\" from its list.").arg(QString(field().label()).remove('&')),
                          {field().name()});
}

void LookupEditor::showValue(const Value& value)
{
    m_key = value;
    disconnect(m_followsList);
    if (DataSet* list = field().lookup().dataSet()) {
        m_followsList = connect(list, &DataSet::reset, this, guarded([this] {
                                    if (m_list)
                                        m_list->close();
                                    redisplay();
                                }));
    }
    LineEditor::showValue(value);
}

QString LookupEditor::textOf(const Value& value) const
{
    return field().displayText(value, dataSet() ? dataSet()->current() : Row());
}

void LookupEditor::mousePressEvent(QMouseEvent* event)
{
    LineEditor::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && (text().isEmpty() || options().buttonsOnly))
        guard([this] { dropDown(); });
}

void LookupEditor::showList(const QString& filter)
{
    if (!m_list) {
        m_list = new LookupList(*this);
        connect(m_list, qOverload<const QModelIndex&>(&QCompleter::activated), this,
                guarded([this](const QModelIndex& index) {
                    if (index.isValid() && !m_list->rows->isTitle(index.row()))
                        enter(m_list->rows->keyAt(index.row()));
                }));
    }
    const Lookup& lookup = field().lookup();
    std::vector<Row> rows = rowsContaining(lookup, filter);
    if (rows.empty()) {
        m_list->close();
        return;
    }
    m_list->rows->show(lookup, std::move(rows));
    const int best = m_list->rows->positionOf([&](const Row& row) {
        return filter.isEmpty() ? row[lookup.keyField] == m_key
                                : row.text(lookup.textField).compare(filter, Qt::CaseInsensitive) == 0;
    });
    // Text that was cleared means null, so nothing is offered for Enter to take.
    const bool cleared = filter.isEmpty() && (isDirty() || best < 0);
    m_list->open(cleared ? -1 : best < 0 ? m_list->rows->firstChoice() : best);
}

} // namespace quenley
