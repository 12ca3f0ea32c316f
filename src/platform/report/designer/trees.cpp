/*
 * Fills the two trees beside the canvas. The data tree is built once from the environment and
 * stores an expression in its leaves, which activating emits and dragging carries as text. The
 * structure tree mirrors the draft: it is rebuilt after a change, finds its items by node path,
 * and passes the selection both ways. Signals are blocked while it updates itself, so that only
 * the user's choice of an item reaches the draft.
 */
#include "platform/report/designer/trees.h"

#include "platform/report/designer/sketch.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"

#include <QMimeData>

namespace quenley::report {
namespace {

// The two roles share one number, which works because expressions are stored only in DataTree and
// paths only in StructureTree.
constexpr int expressionRole = Qt::UserRole;
constexpr int pathRole = Qt::UserRole;

QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& text, const QString& iconName)
{
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setIcon(0, icon(iconName));
    return item;
}

// Answers the child with this text, or adds it when there is none, so callers can ask for the same
// category again and again. The icon matters only on creation. Folders carry no expression, hence
// they cannot be dragged.
QTreeWidgetItem* folder(QTreeWidgetItem* parent, const QString& text, const QString& iconName = "folder")
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    QTreeWidgetItem* item = addItem(parent, text, iconName);
    item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled);
    return item;
}

void addExpression(QTreeWidgetItem* parent, const QString& text, const QString& iconName, const QString& expression,
                   const QString& hint)
{
    QTreeWidgetItem* item = addItem(parent, text, iconName);
    item->setData(0, expressionRole, expression);
    item->setToolTip(0, hint);
}

QString describe(const Node& node)
{
    const Kind& kind = *findKind(node.kind);
    if (kind.role == Role::Band)
        return describeBand(node);
    // Line breaks and runs of spaces in a text are collapsed before the cut to 60 characters, so
    // the entry stays on one line. A node without any subject falls back to its name, then to the
    // caption of its kind.
    const QString subject =
        node.kind == "text" ? node.text.simplified().left(60) : node.get("test") + node.get("caption");
    return !subject.isEmpty() ? subject : !node.name().isEmpty() ? node.name() : kind.caption;
}

} // namespace

DataTree::DataTree(const Environment& environment, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("Data");
    setHeaderHidden(true);
    setDragEnabled(true);
    const SourceUse use(environment.sources);
    for (Source* source : environment.sources)
        guard([&] { addFields(*source); });
    // This comes before the folders for variables and functions are added, so those stay closed
    // even with a single source.
    if (environment.sources.size() == 1)
        expandAll();

    QTreeWidgetItem* variables = folder(invisibleRootItem(), tr("Variables"), "tag");
    for (const Variable& variable : availableVariables(environment)) {
        // A name can be used bare only if quotedName would leave its dotted parts unchanged;
        // otherwise the whole name goes between angle brackets. The value is escaped because a
        // tool tip may take it for rich text.
        const bool isPlain =
            std::ranges::all_of(variable.name.split('.'), [](const QString& part) { return quotedName(part) == part; });
        addExpression(folder(variables, variable.category), variable.name, "tag",
                      isPlain ? variable.name : '<' + variable.name + '>',
                      script::toText(variable.value).toHtmlEscaped());
    }
    QTreeWidgetItem* functions = folder(invisibleRootItem(), tr("Functions"), "formula");
    for (const script::FunctionInfo& function : availableFunctions(environment)) {
        addExpression(folder(functions, function.category), function.name(), "formula", function.name() + "()",
                      QString(function.declaration + '\n' + function.description).trimmed());
    }
    // The function categories are sorted by name, while those of the variables stay in the order
    // in which they were first met.
    functions->sortChildren(0, Qt::AscendingOrder);

    connect(this, &QTreeWidget::itemActivated, this, [this](const QTreeWidgetItem* item) {
        // Folders hold no data in this role, so activating one emits nothing.
        if (const QVariant expression = item->data(0, expressionRole); expression.isValid())
            emit chosen(expression.toString());
    });
}

void DataTree::addFields(Source& source)
{
    QTreeWidgetItem* table = folder(invisibleRootItem(), source.name(), "table");
    for (const auto& [name, index] : source.fields()) {
        // A label that differs from the name is shown with it, as in "City (CITY)"; the expression
        // is built from the name alone, so the label has no effect on it.
        const QString label = source.dataSet().field(index).label();
        addExpression(table, label == name ? name : QString("%1 (%2)").arg(label, name), "text-field",
                      quotedName(source.name()) + '.' + quotedName(name), {});
    }
}

QMimeData* DataTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    // The tree keeps the default single selection, so the first item is the one being dragged. The
    // caller takes ownership of the returned object.
    data->setText(items.first()->data(0, expressionRole).toString());
    return data;
}

StructureTree::StructureTree(Draft& draft, QWidget* parent) : QTreeWidget(parent), m_draft(draft)
{
    setObjectName("Structure");
    setHeaderHidden(true);
    setIndentation(14);
    connect(&draft, &Draft::changed, this, &StructureTree::rebuild);
    connect(&draft, &Draft::selectionChanged, this, &StructureTree::showSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](const QTreeWidgetItem* item) {
        // The item is null when nothing is current, and the "Styles" folder has no path; neither
        // changes the draft's selection.
        if (item && item->data(0, pathRole).isValid())
            m_draft.select({item->data(0, pathRole).value<Path>()});
    });
    rebuild();
}

void StructureTree::rebuild()
{
    const QSignalBlocker quiet(this);
    // The items are replaced, so what was open is remembered by path. The root and the current
    // sheet are opened in any case.
    QSet<Path> expanded{Path(), m_draft.sheet()};
    for (const auto& [path, item] : m_items.asKeyValueRange()) {
        if (item->isExpanded())
            expanded << path;
    }
    // clear() deletes the items that m_items points to, so the hash must be emptied before it is
    // read again.
    clear();
    m_items.clear();
    add(invisibleRootItem(), {});
    for (const auto& [path, item] : m_items.asKeyValueRange())
        item->setExpanded(expanded.contains(path));
    showSelection();
}

void StructureTree::add(QTreeWidgetItem* parent, const Path& path)
{
    const Node& node = m_draft.at(path);
    // A script gets no item, and therefore no entry in m_items either.
    if (node.kind == "script")
        return;
    if (node.kind == "style")
        parent = folder(parent, tr("Styles"));
    QTreeWidgetItem* item = m_items[path] = addItem(parent, describe(node), m_draft.kindAt(path).icon);
    item->setData(0, pathRole, QVariant::fromValue(path));
    // The index is the position among the node's children, which is what a Path consists of;
    // skipped nodes still count.
    for (int index = 0; index < node.children.size(); ++index)
        add(item, path + Path{index});
}

void StructureTree::showSelection()
{
    const QSignalBlocker quiet(this);
    // A path without an item yields null, which leaves the tree with no current item.
    setCurrentItem(m_items.value(m_draft.current()));
}

} // namespace quenley::report
