/*
 * Lets the user pick sections and items of a methodology from a filterable tree in a modal dialog.
 * The tree starts at the method itself and gets each lower level from Children, so the filter
 * works by changing what Children returns, and ApplyFilter rebuilds the tree to show it. The
 * Select functions at the end run the same dialog and differ in the kind of node they keep. Their
 * empty result can mean a cancelled dialog or a choice with nothing of the wanted kind.
 */
#include "methodology/structure/items_browser/items_browser.h"

#include "methodology/model/item_kinds.h"
#include "methodology/structure/items_browser/items_browser_form.h"
#include "platform/grid/grid.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <algorithm>

namespace quenley {

TAuditStructDialogItemsBrowser::TAuditStructDialogItemsBrowser(TAuditMethod& method)
    : TTemplateSDIForm({.Caption = tr("Select item"), .Icon = "methodology", .HelpContext = 302004, .Size = {90, 34}}),
      Tree({.roots = [this] { return std::vector{TBrowserNode{.Step = &FMethod}}; },
            .children = [this](const TBrowserNode& node) { return Children(node); },
            .hasChildren =
                [this](const TBrowserNode& node) {
                    // The count is tested first, so the list of children is built here just when
                    // it is zero, to see whether an item passes the filter.
                    return node.Step && (node.Step->Count() > 0 || !Children(node).empty());
                }}),
      FMethod(method)
{
    Tree.field(Field{"Item", tr("Item")}, [](const TBrowserNode& node) -> Value {
        if (node.Step)
            return node.Step->Shif().isEmpty() ? node.Step->Name() : node.Step->Shif() + "." + node.Step->Name();
        // A Shif of "A1" and the name "Cash" read "A1.Cash"; an empty Shif drops the dot too.
        if (node.Item)
            return node.Item->Shif().isEmpty() ? node.Item->Name() : node.Item->Shif() + "." + node.Item->Name();
        return tr("<unknown>");
    });
    Tree.field(Field{"Type", tr("Type")}, [](const TBrowserNode& node) -> Value {
        return node.Item ? StepItemsFactory().TypeByID(node.Item->ItemType()).Name() : QString();
    });
    Tree.field(Field{"No", tr("№"), FieldType::Integer}, [](const TBrowserNode& node) -> Value {
        return node.Step ? node.Step->No() : node.Item ? node.Item->No() : 0;
    });
    // The search and clear buttons sit inside the filter edit, at either end.
    bteFilter.addAction(&acApplyFilter, QLineEdit::LeadingPosition);
    bteFilter.addAction(&acClearFilter, QLineEdit::TrailingPosition);
    connect(&bteFilter, &QLineEdit::returnPressed, this, [this] { ApplyFilter(); });
}

Layout TAuditStructDialogItemsBrowser::BuildLayout()
{
    return Column{
        Item{bteFilter},
        Grid{vst, Tree}
            .columns({GridColumn{"Item"}.stretch(), GridColumn{"Type"}.width(130), GridColumn{"No"}.width(50)})
            .readOnly()
            .unsortable()
            .rowSelect()
            .multiSelect()
            .remember({})
            .style([this](const GridCell& cell, CellStyle& style) {
                const TBrowserNode node = Tree.node(cell.row);
                if (node.Step)
                    style.bold = true;
                // Bold is set before this test and so covers a section's whole row, while icons go
                // into the Item column alone.
                if (!cell.is("Item"))
                    return;
                if (node.Step)
                    style.icon = icon("folder");
                else if (node.Item)
                    style.icon = StepItemsFactory().TypeByID(node.Item->ItemType()).Icon();
            })
            .onActivate(acChoose),
        Buttons{Button{acChoose}.primary(), acCancel}};
}

void TAuditStructDialogItemsBrowser::DoCreate()
{
    Tree.reload();
    const Row root = Tree.find({.Step = &FMethod});
    vst.setExpanded(root, true);
    // An empty method leaves its root unselected.
    if (FMethod.Count() > 0 || FMethod.Items().Count() > 0)
        vst.selectRows({root});
    vst.setFocus();
}

// Case is ignored, and Shif and name are matched separately: "a1" finds an item shown as
// "A1.Cash", but "a1.c" does not.
bool TAuditStructDialogItemsBrowser::Shows(const TBasicStepItem& item) const
{
    return FFilter.isEmpty() || item.Shif().toUpper().contains(FFilter.toUpper()) ||
           item.Name().toUpper().contains(FFilter.toUpper());
}

std::vector<TBrowserNode> TAuditStructDialogItemsBrowser::Children(const TBrowserNode& node) const
{
    std::vector<TBrowserNode> children;
    if (!node.Step)
        return children;
    // Subsections are not filtered, so the path to a matching item stays in the tree even where a
    // section itself does not match.
    for (TStepNode& child : node.Step->Children())
        children.push_back({.Step = &child});
    for (TBasicStepItem& item : node.Step->Items()) {
        if (Shows(item))
            children.push_back({.Item = &item});
    }
    return children;
}

void TAuditStructDialogItemsBrowser::ApplyFilter()
{
    // Children reads FFilter, so it must be set before the reload.
    FFilter = bteFilter.text();
    Tree.clear();
    Tree.reload();
    const Row root = Tree.find({.Step = &FMethod});
    if (FFilter.isEmpty()) {
        vst.collapseAll();
        vst.setExpanded(root, true);
        setPaletteColours(bteFilter, {});
    } else {
        // With a filter set every section is opened, so that matches at any depth are in view;
        // without one, just the root is.
        ExpandBelow(FMethod);
        setPaletteColours(bteFilter, [](QPalette& palette) {
            palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
            palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
        });
    }
}

void TAuditStructDialogItemsBrowser::ExpandBelow(TStepNode& step)
{
    vst.setExpanded(Tree.find({.Step = &step}), true);
    for (TStepNode& child : step.Children())
        ExpandBelow(child);
}

// Walks the whole method in tree order, a section before its subsections and those before its
// items. If item I, subsection T and their parent S were selected in that order, the result is S,
// T, I.
void TAuditStructDialogItemsBrowser::Collect(TStepNode& step, const std::vector<TBrowserNode>& selected,
                                             std::vector<TBrowserNode>& ordered) const
{
    const auto chosen = [&](const TBrowserNode& node) { return std::ranges::find(selected, node) != selected.end(); };
    if (chosen({.Step = &step}))
        ordered.push_back({.Step = &step});
    for (TStepNode& child : step.Children())
        Collect(child, selected, ordered);
    for (TBasicStepItem& item : step.Items()) {
        if (chosen({.Item = &item}))
            ordered.push_back({.Item = &item});
    }
}

std::vector<TBrowserNode> TAuditStructDialogItemsBrowser::Selection() const
{
    std::vector<Row> rows = vst.selectedRows();
    // With no row selected, the current row counts as the choice.
    if (rows.empty() && vst.current())
        rows.push_back(vst.current());
    std::vector<TBrowserNode> ordered;
    Collect(FMethod, Tree.nodes(rows), ordered);
    return ordered;
}

namespace {

std::vector<TBrowserNode> Browse(TAuditMethod& method)
{
    TInstance<TAuditStructDialogItemsBrowser> dialog(method);
    return dialog.ShowModal() == mrOk ? dialog.Selection() : std::vector<TBrowserNode>();
}

} // namespace

// The pointers lead into the method, which must outlive their use. A chosen section is skipped,
// not replaced by its items, and a null `except` leaves nothing out.
std::vector<TBasicStepItem*> SelectStepItems(TAuditMethod& method, const TBasicStepItem* except)
{
    std::vector<TBasicStepItem*> items;
    for (const TBrowserNode& node : Browse(method)) {
        if (node.Item && node.Item != except)
            items.push_back(node.Item);
    }
    return items;
}

std::vector<qint64> SelectStepItemIDs(TAuditMethod& method, qint64 except)
{
    std::vector<qint64> ids;
    for (const TBrowserNode& node : Browse(method)) {
        if (node.Item && node.Item->ID() != except)
            ids.push_back(node.Item->ID());
    }
    return ids;
}

// The root is a section too, so the method's own ID can be returned unless `except` names it. With
// `except` 7, choosing sections 5 and 7 and an item gives just 5.
std::vector<qint64> SelectStepIDs(TAuditMethod& method, qint64 except)
{
    std::vector<qint64> ids;
    for (const TBrowserNode& node : Browse(method)) {
        if (node.Step && node.Step->ID() != except)
            ids.push_back(node.Step->ID());
    }
    return ids;
}

} // namespace quenley
