/*
 * Tests the list of currencies: entering and storing, unique codes, the rights of a reader, and
 * the grid's layout kept for each user. Rows are entered through the grid and compared with what
 * the table holds. Tests of rights and of layouts run against a server and restart the application
 * under another login, after which the form has to be opened anew.
 */
#include "platform/widgets/ribbon/ribbon.h"
#include "practice/people/currencies/currencies_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

TNomCurrencyFormEdit& Open(TestApp& app)
{
    return app.open<TNomCurrencyFormEdit>("acNomCurrencies");
}

// One line for each currency, its columns parted by '|' and a null written as <null>.
QStringList Stored(TestApp& app)
{
    return app.database().rows("select CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL from NOM_CURRENCY order by 1");
}

TEST(Currencies, OpenOnceInTheRibbonAndAreStoredOnlyOnYes)
{
    TestApp app;
    // No comes first: the second pass finds the table empty before it closes the form, which shows
    // that the first stored nothing.
    for (const QString answer : {"No", "Yes"}) {
        TNomCurrencyFormEdit& form = Open(app);
        // Opening it again brings back the window already open, so the count stays at one.
        Open(app);
        EXPECT_EQ(app.ui.windows<TNomCurrencyFormEdit>().size(), 1);
        EXPECT_EQ(app.mainWindow().findChild<Ribbon*>({}, Qt::FindChildrenRecursively)->activeTab(), "rtData");

        GridDriver grid(form);
        grid.append({{"CURRENCY_CODE", "USD"}, {"CURRENCY_NAME", "US dollar"}, {"CURRENCY_SYMBOL", "$"}});
        app.ui.trigger(form, "acDSInsert");
        // On Yes the unfinished row is stored as well, as "EUR|<null>|<null>": closing takes in
        // the text still in the editor, and a currency may lack a name.
        app.ui.typeKeys(form, "EUR"); // and left in the editor
        app.ui.screenshot(app.mainWindow(), "currencies");
        EXPECT_EQ(Stored(app), QStringList());
        app.ui.expectMessage("Currencies: \nApply updates?", answer);
        form.close();
        app.ui.settle();
    }
    EXPECT_EQ(Stored(app), QStringList({"EUR|<null>|<null>", "USD|US dollar|$"}));
}

TEST(Currencies, ACodeIsUniqueAndStaysAndItsRatesGoWithIt)
{
    TestApp app;
    app.database().execute("insert into VIEW_NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values ('EUR', 'Euro')");
    app.database().execute(
        "insert into NOM_CURRENCY_RATES (CURRENCY_CODE, RATE_DATE, RATE) values ('EUR', 'today', 1)");
    // The view takes the symbol and ignores the new code.
    app.database().execute("update VIEW_NOM_CURRENCY set CURRENCY_CODE = 'XXX', CURRENCY_SYMBOL = '€'");
    EXPECT_EQ(Stored(app), QStringList{"EUR|Euro|€"});

    TNomCurrencyFormEdit& form = Open(app);
    EXPECT_FALSE(form.dgMainGrid.canEdit(form.ibdsMain.currentId(), form.dgMainGrid.column("CURRENCY_CODE")));
    // The duplicate is refused when the row is entered, without waiting for Apply. Cancelling it
    // leaves the stored EUR as the row that the deletion below takes.
    app.ui.expectError("PRIMARY or UNIQUE KEY");
    GridDriver(form).append({{"CURRENCY_CODE", "EUR"}});
    app.ui.trigger(form, "acDSCancel");

    app.ui.expectMessage("Delete", "Yes");
    app.ui.trigger(form, "acDSDelete");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(app.database().scalar("select count(*) from NOM_CURRENCY_RATES"), 0);
}

TEST(Currencies, AReaderCanChangeNothingAndIsAskedNothing)
{
    TestApp app(TestApp::Server);
    app.addUser("ANNA", {{"HR", aclRead}, {"Nomenclatures", aclWrite}});
    app.addUser("BORIS", {{"HR", aclRead}, {"Nomenclatures", aclRead}});
    app.restart("ANNA");
    GridDriver(Open(app)).append({{"CURRENCY_CODE", "EUR"}, {"CURRENCY_NAME", "Euro"}});
    app.ui.trigger(Open(app), "acSave");

    app.restart("BORIS");
    TNomCurrencyFormEdit& form = Open(app);
    EXPECT_EQ(form.ibdsMain["CURRENCY_NAME"], "Euro");
    for (const char* command : {"acDSInsert", "acDSDelete", "acDSEdit", "acSave"})
        EXPECT_FALSE(app.ui.isEnabled(form, command)) << command;
    // Past the greyed commands, the database itself refuses a reader's statement.
    EXPECT_THROW(VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_NOM_CURRENCY")), Error);
    // No message is expected here: with nothing changed, the form closes without asking.
    EXPECT_TRUE(form.Close());
}

TEST(Currencies, ColumnsSortAndFilterSurviveARestartForEachUser)
{
    TestApp app(TestApp::Server);
    for (const char* login : {"ANNA", "BORIS"})
        app.addUser(login, {{"HR", aclRead}, {"Nomenclatures", aclRead}});
    // Inserted neither by code nor by name, so that an unsorted list can be told from a sorted
    // one.
    for (const Params& currency : {Params{{"C", "USD"}, {"N", "US dollar"}}, Params{{"C", "EUR"}, {"N", "Euro"}},
                                   Params{{"C", "CAD"}, {"N", "Canadian dollar"}}})
        app.database().execute("insert into NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values (:C, :N)", currency);

    app.restart("ANNA");
    GridDriver grid(Open(app));
    const int builtInWidth = grid->column("CURRENCY_CODE").spec().exactWidth;
    // Four changes to the layout: the name goes before the code, the rows are sorted by code, the
    // filter drops Euro, and the code column is widened.
    grid.dragTitle("CURRENCY_NAME", "CURRENCY_CODE");
    grid.clickTitle("CURRENCY_CODE");
    grid.filter("CURRENCY_NAME", "dollar");
    grid.dragTitleEdge("CURRENCY_CODE", 60);
    const int widened = grid->column("CURRENCY_CODE").spec().exactWidth;
    ASSERT_GT(widened, builtInWidth);
    Open(app).Close();

    // The profile is renewed before each login, so a layout kept there alone would not come back
    // for ANNA.
    app.useFreshProfile();
    app.restart("BORIS");
    GridDriver other(Open(app));
    // BORIS sees the built-in layout: all three rows as inserted, code first, at the original
    // width.
    EXPECT_EQ(other.rows(), QStringList({"USD|US dollar|", "EUR|Euro|", "CAD|Canadian dollar|"}));
    EXPECT_EQ(other->column("CURRENCY_CODE").spec().exactWidth, builtInWidth);
    app.useFreshProfile();
    app.restart("ANNA");
    GridDriver again(Open(app));
    // CAD comes before USD by code, with the name in front and Euro filtered out, as ANNA left it.
    EXPECT_EQ(again.rows(), QStringList({"Canadian dollar|CAD|", "US dollar|USD|"}));
    EXPECT_EQ(again->column("CURRENCY_CODE").spec().exactWidth, widened);
}

} // namespace
} // namespace quenley::test
