/*
 * Checks tree grids over two kinds of source: live QObjects read through an ObjectTree, and a
 * DataSet whose records name their parents. The fixture's callbacks read the objects on demand and
 * log each read of children, so a test can change an object directly, call reload() or repaint(),
 * and compare what the grid then shows. Rows are compared as text, with two spaces before the name
 * for each level of depth. The DataSet tests build their own records and leave the objects aside.
 */
#include "platform/grid/object_tree.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/sample_ledger.h"
#include "support/ui/look_checks.h"

namespace quenley::test {
namespace {

class GridTree : public LedgerTest
{
protected:
    using Node = QPointer<QObject>;

    GridTree()
    {
        // Parents come before their children, as each path finds its parent by name among the
        // objects made so far. "Planning/Risks/Fraud" gives the parent Risks and the name Fraud,
        // so a parent's name must be unique here.
        for (const QString path :
             {"Planning", "Planning/Risks", "Planning/Risks/Fraud", "Planning/Budget", "Fieldwork", "Fieldwork/Cash"}) {
            QObject* parent = path.contains('/') ? step(path.section('/', -2, -2)) : &root;
            (new QObject(parent))->setObjectName(path.section('/', -1));
        }
        steps.field(
            Field{"Name"}, [](const Node& node) { return node->objectName(); },
            [](const Node& node, const Value& name) { node->setObjectName(name.toString()); });
        steps.reload();
    }

    QObject* step(const QString& name) const { return root.findChild<QObject*>(name); }

    std::vector<Node> childrenOf(const Node& node)
    {
        // The root has no name, so reading the top level logs an empty string.
        read << node->objectName();
        return {node->children().begin(), node->children().end()};
    }

    // Declared before steps, whose callbacks use root and read, and so destroyed after it.
    QObject root;
    QStringList read;
    ObjectTree<Node> steps{{.roots = [this] { return childrenOf(&root); },
                            .children = [this](const Node& node) { return childrenOf(node); },
                            .hasChildren = [](const Node& node) { return !node->children().isEmpty(); }}};
};

TEST_F(GridTree, ReadsChildrenOnlyWhenANodeIsOpened)
{
    GridDriver tree = show(Grid{"tvSteps", steps}.list());
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "Fieldwork"}));
    // Showing the grid adds no read of its own: whether a node can be opened is answered by
    // hasChildren, which logs nothing.
    EXPECT_EQ(read, QStringList{""});

    press("Right, Down, Right");
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "  Risks", "    Fraud", "  Budget", "Fieldwork"}));
    EXPECT_EQ(read, (QStringList{"", "Planning", "Risks"}));

    tree.clickExpander(0);
    // The focus was on Risks, which the fold hides, so it moves up to Planning.
    EXPECT_EQ(steps.current(), step("Planning"));
}

TEST_F(GridTree, ReloadKeepsWhatIsOpenAndPassesTheFocusOfARemovedNodeToItsParent)
{
    GridDriver tree = show(Grid{"tvSteps", steps}.list());
    ASSERT_TRUE(steps.select(step("Fraud")));
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "  Risks", "    Fraud", "  Budget", "Fieldwork"}));

    // Deletes Fraud, the current node, along with its parent; the tree is not told until reload().
    delete step("Risks");
    window->repaint(); // the rows still refer to the objects
    (new QObject(step("Planning")))->setObjectName("Team");
    steps.reload();
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "  Budget", "  Team", "Fieldwork"}));
    // Risks is gone as well, so the focus goes to the nearest ancestor that is left.
    EXPECT_EQ(steps.current(), step("Planning"));
}

TEST_F(GridTree, ReloadShowsNodesThatOnlyChangedPlaces)
{
    GridDriver tree = show(Grid{"tvSteps", steps}.list());
    ASSERT_TRUE(steps.select(step("Fraud")));
    // Taken out and put back, an object comes last among its parent's children.
    const auto moveLast = [this](const QString& name) {
        QObject* object = step(name);
        QObject* parent = object->parent();
        // setParent() does nothing when the parent stays the same, so the object has to leave it
        // first.
        object->setParent(nullptr);
        object->setParent(parent);
    };
    moveLast("Planning");
    steps.reload();
    EXPECT_EQ(tree.rows(), (QStringList{"Fieldwork", "Planning", "  Risks", "    Fraud", "  Budget"}));

    moveLast("Risks");
    // Given a node, reload() has to bring up the new order of that node's children, with the folds
    // and the focus kept.
    steps.reload(step("Planning"));
    EXPECT_EQ(tree.rows(), (QStringList{"Fieldwork", "Planning", "  Budget", "  Risks", "    Fraud"}));
    EXPECT_EQ(steps.current(), step("Fraud"));
}

TEST_F(GridTree, RepaintShowsValuesChangedOutsideTheGridAtOnce)
{
    GridDriver tree = show(Grid{"tvSteps", steps}.list().expanded());
    tree.search("bank");
    EXPECT_EQ(tree.rows(), QStringList{});

    // Changed behind the grid's back, as a command of the window does, with no mouse over the grid to repaint it.
    PaintCount paints(*tree->view().viewport());
    step("Cash")->setObjectName("Bank");
    // No reload is needed, as no node came or went, but a repaint must also apply the search
    // again: Cash was hidden and Bank matches.
    steps.repaint();
    EXPECT_GT(paints.painted(), 0);
    EXPECT_EQ(tree.rows(), (QStringList{"Fieldwork", "  Bank"})) << "the search sees the new value";
    tree.search("");
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "  Risks", "    Fraud", "  Budget", "Fieldwork", "  Bank"}));
}

TEST_F(GridTree, AColumnThatFitsItsContentShowsEveryTextWholeAtEveryDepth)
{
    step("Fraud")->setObjectName("FRAUD-2025-Q4");
    // The first round shows that showsWhole() can see a cut text: a width of 40 in a grid 160 wide
    // is too little for the long name at depth 2. The second round must then find none.
    for (const bool fits : {false, true}) {
        // Without it, in a grid with no room to spare, which would otherwise go first to a column that cuts its texts.
        GridDriver tree = show(
            Grid{"tvSteps", steps}
                .columns({GridColumn{"Name"}.width(40).fitContent(fits), GridColumn{"Name"}.named("Again").stretch()})
                .expanded(),
            fits ? QSize(900, 420) : QSize(160, 420));
        QStringList cut;
        for (int row = 0; row < tree->model().rowCount(); ++row) {
            if (!tree.showsWhole(row, "Name"))
                cut << tree.cell(row, "Name");
        }
        if (fits)
            EXPECT_EQ(cut, QStringList{});
        else
            EXPECT_TRUE(cut.contains("FRAUD-2025-Q4")) << "a narrow column cuts the deepest text";
    }

    // The widths found are kept while the window is resized, and found again once a text has grown.
    GridDriver tree =
        show(Grid{"tvSteps", steps}
                 .columns({GridColumn{"Name"}.width(40).fitContent(), GridColumn{"Name"}.named("Again").stretch()})
                 .expanded());
    // The pattern has to match the whole text, with spaces in front for the depth. Without a
    // match, found is -1, which is reported but still returned.
    const auto row = [&](const QString& name) {
        const int found = tree.rows({"Name"}).indexOf(QRegularExpression(" *" + name));
        EXPECT_GE(found, 0) << name.toStdString();
        return found;
    };
    window->resize(window->width() - 100, window->height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tree.showsWhole(row("FRAUD-2025-Q4"), "Name")) << "after a resize";
    step("Cash")->setObjectName("CASH-AT-BANK-AND-IN-HAND-2025");
    steps.repaint();
    EXPECT_TRUE(tree.showsWhole(row("CASH-AT-BANK-AND-IN-HAND-2025"), "Name")) << "after a text grew";
}

// A column that fits its content is as wide as its widest text at that text's depth, however often and wherever its
// rows' texts repeat: a text is laid out once, but each row's depth is its own.
TEST_F(GridTree, AFittedColumnIsAsWideAsItsWidestTextAtItsDepthWhereverTextsRepeat)
{
    // In the rows' order: Planning, Risks, Fraud (at depth 2), Budget, Fieldwork, Cash.
    std::vector<QObject*> nodes;
    // Pointers are kept because the cases give several objects the same name, which step() could
    // not tell apart.
    for (const char* name : {"Planning", "Risks", "Fraud", "Budget", "Fieldwork", "Cash"})
        nodes.push_back(step(name));
    const QString widest = "FRAUD-2025-Q4 INVENTORY COUNT";
    const auto fittedWidth = [&](const QStringList& names) {
        for (size_t node = 0; node < nodes.size(); ++node)
            nodes[node]->setObjectName(names[qsizetype(node)]);
        steps.reload();
        GridDriver tree =
            show(Grid{"tvSteps", steps}
                     .columns({GridColumn{"Name"}.width(40).fitContent(), GridColumn{"Name"}.named("Again").stretch()})
                     .expanded());
        // Row 2 is the node first called Fraud, at depth 2, which holds the widest text in each
        // call but the last.
        EXPECT_TRUE(tree.showsWhole(2, "Name")) << qPrintable(names.join(", "));
        return tree->view().places().columnSlots().front().width;
    };
    const int alone = fittedWidth({"Planning", "Risks", widest, "Budget", "Fieldwork", "Cash"});
    struct Case
    {
        const char* where;
        QStringList names;
    };
    // Each case surrounds the widest text with others that could mislead the measurement. The last
    // one puts 29 letters i above it, and as the widest text has 29 characters too, length alone
    // cannot pick the wider one.
    for (const Case& repeated : {
             Case{"on the rows above it, less deep", {widest, widest, widest, "Budget", "Fieldwork", "Cash"}},
             Case{"on the rows below it, less deep", {"Planning", "Risks", widest, widest, widest, widest}},
             Case{"others repeated, and two lines", {"Cash", "Cash", widest, "Cash\nat bank", "Cash", "Cash\nat bank"}},
             Case{"empty texts around it", {"", "", widest, "", "", ""}},
             Case{"a narrower text as long above it", {QString(widest.size(), u'i'), "Risks", widest, "", "", ""}},
         })
        EXPECT_EQ(fittedWidth(repeated.names), alone) << repeated.where;
    EXPECT_LT(fittedWidth({widest, "Risks", "Fraud", "Budget", "Fieldwork", "Cash"}), alone)
        << "the same text two levels higher needs less room";
}

TEST_F(GridTree, SearchReachesUnreadNodesKeepsTheirAncestorsAndLeavesTheFoldsAsTheyWere)
{
    GridDriver tree = show(Grid{"tvSteps", steps}.list());
    // Planning and Risks were never opened, so the search has to look below them without leaving
    // them open afterwards.
    tree.search("fraud");
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "  Risks", "    Fraud"}));
    tree.search("");
    EXPECT_EQ(tree.rows(), (QStringList{"Planning", "Fieldwork"}));
}

TEST_F(GridTree, EditsTheObjectItself)
{
    GridDriver tree = show(Grid{"tvSteps", steps}.list().expanded());
    tree.select("Name", "Cash");
    press("F2");
    ui.typeKeys(*window, "Bank");
    press("Return");
    // step() looks at the objects themselves, so a hit means that the edit went through the
    // field's setter and replaced the old name.
    EXPECT_TRUE(step("Bank"));
    EXPECT_EQ(tree.current("Name"), "Bank");
}

TEST_F(GridTree, DropsAboveOnAndBelowButNeverIntoTheDraggedBranch)
{
    QStringList drops;
    // The position serves as an index, which relies on DropPosition counting Above, On and Below
    // from 0.
    const auto describe = [&](const GridDrop& drop) {
        drops << drop.rows[0].text("Name") + QStringList{" above ", " on ", " below "}[int(drop.position)] +
                     drop.target.text("Name");
    };
    const auto accepts = [&](const GridDrop& drop) {
        return drop.from->objectName() == "tvSteps" || drop.position == DropPosition::On;
    };
    GridDriver tree = show(Across{Grid{"tvSteps", steps}.list().expanded().draggable().onDrop(accepts, describe),
                                  ledgerGrid().draggable()});
    GridDriver accounts(*window, "grLedger");

    // The rows are 0 Planning, 1 Risks, 2 Fraud, 3 Budget, 4 Fieldwork and 5 Cash, and they keep
    // these numbers because describe() moves nothing.
    tree.dragRow(1, tree, 4, DropPosition::Above);
    tree.dragRow(1, tree, 4, DropPosition::On);
    tree.dragRow(1, tree, 5, DropPosition::Below);
    // accepts() would allow Planning on Fraud, but Fraud lies within Planning, so no drop is told:
    // five drags, four entries.
    tree.dragRow(0, tree, 2, DropPosition::On);
    // accepts() refuses Above for an account, and the drop is then taken as On.
    accounts.dragRow(1, tree, 3, DropPosition::Above);
    EXPECT_EQ(drops,
              (QStringList{"Risks above Fieldwork", "Risks on Fieldwork", "Risks below Cash", "Suppliers on Budget"}));
}

TEST_F(GridTree, ADataSetTreeSortsAmongSiblingsAndKeepsItsFoldsAcrossReloads)
{
    DataSet groups;
    groups.createTable({Field{"ID", FieldType::Integer}.hidden(), Field{"PARENT", FieldType::Integer}.hidden(),
                        Field{"NAME", FieldType::String}});
    groups.setTree("ID", "PARENT");
    // Banks is loaded before its parent Finance, so a child must find its place even when its
    // parent comes later.
    const auto fill = [&] {
        const DataSet::Batch batch(groups);
        groups.clear();
        for (const auto& [id, parent, name] :
             {std::tuple{4, 1, "Banks"}, {1, 0, "Finance"}, {2, 0, "Energy"}, {3, 1, "Audit"}, {5, 2, "Oil"}})
            groups.load({{"ID", id}, {"PARENT", Value::idOrNull(parent)}, {"NAME", name}});
    };
    fill();
    QStringList folds;
    GridDriver tree = show(Grid{"tvGroups", groups}.expanded().with([&](DataGrid& grid) {
        grid.handlers().expansionChanged = [&](const Row& row, bool) { folds << row.text("NAME"); };
    }));
    EXPECT_EQ(tree.current("NAME"), "Finance");
    // Sorting puts Energy first, so expander 0 belongs to it and not to Finance.
    tree.clickTitle("NAME");
    tree.clickExpander(0);

    fill();
    EXPECT_EQ(tree.rows(), (QStringList{"Energy", "Finance", "  Audit", "  Banks"}));
    // The handler hears of the click alone, not of expanded() or of the fold kept through the
    // second fill().
    EXPECT_EQ(folds, QStringList{"Energy"});

    tree.select("NAME", "Audit");
    tree->collapseAll();
    EXPECT_EQ(tree.rows(), (QStringList{"Energy", "Finance"}));
    // Audit was current and is now hidden, so the data set itself moves to the parent.
    EXPECT_EQ(groups["NAME"], "Finance");
}

TEST_F(GridTree, ADataSetTreeSortsAndFiltersWithinEachParentAndSaysWhileItShowsAnotherOrder)
{
    DataSet groups;
    groups.createTable({Field{"ID", FieldType::Integer}.hidden(), Field{"PARENT", FieldType::Integer}.hidden(),
                        Field{"NAME", FieldType::String}});
    groups.setTree("ID", "PARENT");
    for (const auto& [id, parent, name] :
         {std::tuple{1, 0, "Finance"}, {4, 1, "Banks"}, {3, 1, "Audit"}, {2, 0, "Energy"}, {5, 2, "Oil"}})
        groups.load({{"ID", id}, {"PARENT", Value::idOrNull(parent)}, {"NAME", name}});
    GridDriver tree = show(Grid{"tvGroups", groups}.expanded().filterRow().searchPanel());
    const QStringList stored{"Finance", "  Banks", "  Audit", "Energy", "  Oil"};
    EXPECT_EQ(tree.rows(), stored);
    EXPECT_FALSE(tree->isRearranged());

    tree.clickTitle("NAME");
    EXPECT_EQ(tree.rows(), (QStringList{"Energy", "  Oil", "Finance", "  Audit", "  Banks"}));
    EXPECT_TRUE(tree->isRearranged());
    // A parent that fails the filter stays for a child that passes.
    tree.filter("NAME", "in ('Banks'; 'Audit'; 'Oil')");
    EXPECT_EQ(tree.rows(), (QStringList{"Energy", "  Oil", "Finance", "  Audit", "  Banks"}));
    tree.filter("NAME", "Banks");
    EXPECT_EQ(tree.rows(), (QStringList{"Finance", "  Banks"}));
    tree->columns().clearSort();
    // The filter still hides rows, so the grid counts as rearranged even without the sort.
    EXPECT_TRUE(tree->isRearranged());
    tree.filter("NAME", "");
    EXPECT_FALSE(tree->isRearranged());
    tree.search("oil");
    EXPECT_EQ(tree.rows(), (QStringList{"Energy", "  Oil"}));
    EXPECT_TRUE(tree->isRearranged());
    tree.search("");
    EXPECT_FALSE(tree->isRearranged());
    EXPECT_EQ(tree.rows(), stored);

    // The data set keeps its own order all along.
    QStringList order;
    // The walk starts above the roots and does not pass through the grid; Banks still comes before
    // Audit, as loaded.
    for (const Row& group : groups.descendantsOf(kNoRow))
        order << group.text("NAME");
    EXPECT_EQ(order, (QStringList{"Finance", "Banks", "Audit", "Energy", "Oil"}));
}

} // namespace
} // namespace quenley::test
