/*
 * Checks how a client's products and markets are listed, chosen and stored. The product tests use
 * the list on its own: they set the client, open the data sets, edit through the grid and read the
 * link table back with SQL. The market test uses the client editor's part instead, which works on
 * transactions handed to it and writes when the caller applies its updates.
 */
#include "core/database/vel_dm.h"
#include "platform/widgets/editors/lookup_editor.h"
#include "practice/crm/client_lists/products_dm.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "ui/templates/data/contractor_tab.h"

#include <QAbstractItemView>

namespace quenley::test {
namespace {

qint64 AddClient(TestDatabase& db, const QString& name)
{
    return insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", name}}, "CONTRACTOR_ID").toInt64();
}

/// A group "Assurance" of the department "Audit", with "Statutory audit" of no department of its own and "Review" of
/// the department "Tax".
void AddCatalogue(TestDatabase& db)
{
    // The group gets key 10 and Statutory audit key 11, which the tests below rely on. Review
    // joins them as 12 under parent 10.
    addAssuranceGroup(db);
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID) "
               "values (12, 'Review', 1, 10, 2)");
}

/// Shows the grid of a list. The window must outlive the list, which owns the grid.
void Show(UiDriver& ui, QWidget& window, TCRMContractorsDMClientList& list)
{
    // Call it once for a window, since Qt does not replace a layout that a widget already has.
    window.setLayout(new QVBoxLayout);
    window.layout()->addWidget(new LayoutView(list.ViewLayout(), &window));
    ui.show(window);
}

TEST(ClientProducts, TheChoiceIsTheCatalogueTreeWithDepartments)
{
    TestApp app;
    TCRMContractorsDMProducts products;
    products.SetContractorID(AddClient(app.database(), "Acme"));
    products.OpenDataSets();
    EXPECT_EQ(products.Products.rowCount(), 1) << "an empty catalogue still offers no group";
    EXPECT_EQ(products.Products["PRODUCT_NAME"], "<no group>");
    // The list is closed and opened again because the catalogue rows are inserted only now, after
    // the first reading.
    products.CloseDataSets();

    AddCatalogue(app.database());
    products.OpenDataSets();
    QStringList choices;
    for (const Row& row : products.Products.rows())
        choices << row["PRODUCT_NAME"].toString() + "|" + row["DEPARTMENT_NAME"].toString() + "|" +
                       row["ITEM_LEVEL"].toString();
    // Statutory audit has no department and shows its group's, Audit, while Review keeps its own,
    // Tax. Within the group the order is by name, so Review (12) comes before Statutory audit
    // (11).
    EXPECT_EQ(choices, QStringList({"<no group>||0", "Assurance|Audit|0", "Review|Tax|1", "Statutory audit|Audit|1"}));
}

TEST(ClientProducts, TheDropDownDrawsTheGroupsOfTheCatalogueInBold)
{
    TestApp app;
    AddCatalogue(app.database());
    TCRMContractorsDMProducts products;
    products.SetContractorID(AddClient(app.database(), "Acme"));
    products.OpenDataSets();
    // Gives the lookup a new row to edit. No product is chosen for it, and CancelChanges at the
    // end drops it.
    products.List.append();
    QWidget window;
    window.setLayout(new QVBoxLayout);
    window.layout()->addWidget(new LayoutView(Column{"PRODUCT_ID"}.of(products.List), &window));
    app.ui.show(window);
    window.findChild<LookupEditor*>()->dropDown();
    // The opened list is a popup window of its own, so it is found through the application and not
    // among the children of the window.
    const auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    ASSERT_TRUE(list);
    QStringList bold;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (list->model()->data(index, Qt::FontRole).value<QFont>().bold())
            bold << index.data().toString().trimmed();
    }
    EXPECT_EQ(bold, QStringList({"<no group>", "Assurance"})) << "the row for no group is a group too";
    app.ui.screenshot(*const_cast<QAbstractItemView*>(list), "client_product_choices");
    app.ui.press(window, "Escape");
    products.CancelChanges();
}

// Choosing another product for a link replaces the link, rather than adding a second beside it.
TEST(ClientProducts, ChangingTheProductOfALinkReplacesIt)
{
    TestApp app;
    AddCatalogue(app.database());
    const qint64 client = AddClient(app.database(), "Acme");
    // Declared before the list, so it is destroyed after it, as Show requires.
    QWidget window;
    TCRMContractorsDMProducts products;
    products.SetContractorID(client);
    Show(app.ui, window, products);
    products.OpenDataSets();
    GridDriver grid(products.View);
    grid.append({{"PRODUCT_ID", "Statutory audit"}, {"PRODUCT_NOTE", "Yearly"}});
    // The department column is empty here, although the choice list shows Audit for the same
    // product: the grid does not take over the department of the group.
    EXPECT_EQ(grid.rows({"PRODUCT_ID", "PRODUCT_TYPE", "DEPARTMENT_NAME"}), QStringList{"Statutory audit|Service|"})
        << "the department of the product itself";
    grid.select("PRODUCT_ID", "Statutory audit");
    grid.type("PRODUCT_ID", "Review");
    grid.post();
    // One row whose key went from 11 to 12 with its note kept. A link deleted and entered anew
    // would have lost Yearly.
    EXPECT_EQ(app.database().rows("select PRODUCT_ID, PRODUCT_NOTE from CRM_CONTRACTOR_PRODUCTS"),
              QStringList{"12|Yearly"});
    EXPECT_EQ(grid.rows({"PRODUCT_ID", "DEPARTMENT_NAME"}), QStringList{"Review|Tax"});

    // Refused as soon as it is chosen, and again as the row is left.
    app.ui.expectError("PK_CRM_CONTRACTOR_PRODUCTS");
    app.ui.expectError("PK_CRM_CONTRACTOR_PRODUCTS");
    // The client already has a link to Review, so a second one breaks the primary key.
    grid.append({{"PRODUCT_ID", "Review"}});
    products.CancelChanges();
    EXPECT_EQ(app.database().scalar("select count(*) from CRM_CONTRACTOR_PRODUCTS"), 1);
}

// Outside the editor a product is stored as soon as it is chosen, and a note once the user leaves its row.
TEST(ClientProducts, AChosenProductIsStoredAtOnceAndANoteWhenTheRowIsLeft)
{
    TestApp app;
    AddCatalogue(app.database());
    const qint64 client = AddClient(app.database(), "Acme");
    // Product 10 is the group itself, which can be linked too. It serves as the other row to move
    // to later, while 11 is the one that changes.
    for (const int product : {10, 11})
        app.database().execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (:C, :P)",
                               {{"C", client}, {"P", product}});
    QWidget window;
    TCRMContractorsDMProducts products;
    products.SetContractorID(client);
    Show(app.ui, window, products);
    products.OpenDataSets();
    GridDriver grid(products.View);
    grid.select("PRODUCT_ID", "Statutory audit");
    grid.type("PRODUCT_ID", "Review");
    // Nothing has been posted and the row has not been left, so 12 can be here only if the choice
    // itself stored it.
    EXPECT_EQ(app.database().rows("select PRODUCT_ID from CRM_CONTRACTOR_PRODUCTS order by 1"),
              QStringList({"10", "12"}));
    grid.type("PRODUCT_NOTE", "Yearly");
    // Moving to another row is what stores the note. The row for 10 has to keep its null note.
    grid.click(grid.rowOf("PRODUCT_ID", "Assurance"));
    EXPECT_EQ(app.database().rows("select PRODUCT_ID, PRODUCT_NOTE from CRM_CONTRACTOR_PRODUCTS order by 1"),
              QStringList({"10|<null>", "12|Yearly"}));
}

TEST(ClientMarkets, TheEditorReplacesAMarketWithTheClient)
{
    TestApp app;
    for (const char* market : {"Retail", "Energy"})
        app.database().execute("insert into CRM_MARKET_TYPE (MARKET_NAME) values (:NAME)", {{"NAME", market}});
    const qint64 client = AddClient(app.database(), "Acme");
    app.database().execute("insert into CRM_CONTRACTORS_MARKETS (CONTRACTOR_ID, MARKET_ID) "
                           "select :CLIENT, MARKET_ID from CRM_MARKET_TYPE where MARKET_NAME = 'Retail'",
                           {{"CLIENT", client}});
    // The part reads and writes through transactions that the caller owns. Both are declared
    // before the part, so they outlive it.
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Transaction update(VelDM->cnVel);
    // The map holds functions that make the parts, hence the second pair of brackets, which calls
    // the one for markets.
    const std::unique_ptr<TCRMContractorsFrameEditPart> part =
        CRMContractorEditParts().at(TContractorEditPart::Markets)();
    app.ui.show(*part);
    part->OpenDataSets(client, read, update);
    GridDriver grid(*part, "tvMarkets");
    grid.select("MARKET_ID", "Retail");
    grid.type("MARKET_ID", "Energy");
    {
        // PostEdits comes before ApplyUpdates so that the market still being edited in the grid is
        // among the changes written. The inner block ends the save before the data sets are closed
        // and the table is read.
        const SaveScope save(update);
        part->PostEdits();
        part->ApplyUpdates();
    }
    part->CloseDataSets();
    // Energy alone shows that the link was changed; Retail beside it would mean that a second one
    // was added.
    EXPECT_EQ(app.database().rows("select M.MARKET_NAME from CRM_CONTRACTORS_MARKETS L "
                                  "join CRM_MARKET_TYPE M on M.MARKET_ID = L.MARKET_ID"),
              QStringList{"Energy"});
}

} // namespace
} // namespace quenley::test
