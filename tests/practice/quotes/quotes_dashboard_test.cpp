/*
 * Drives the dashboard's tile of quotes waiting approval through the real form, with users and
 * rows in a test database. The first test edits the shipped layout text so that the tile is
 * placed, then checks which quotes it lists, how a refresh drops an approved one, and what a user
 * without the clients' right sees. The second starts from the untouched layout and places the tile
 * through the designer. In both, rows and users are stored before the tile is placed, so its first
 * listing already has to show them.
 */
#include "core/database/vel_dm.h"
#include "core/modules/dashboard.h"
#include "platform/widgets/layout/layout_designer.h"
#include "practice/quotes/quote_edit_form.h"
#include "practice/quotes/quotes_dashboard.h"
#include "services/dashboard/dashboard_form.h"
#include "services/dashboard/dashboard_layout.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The shipped dashboard leaves the tile among those to be placed: a layout that places it, as a user would.
void PlaceTheTile(const QTemporaryDir& folder)
{
    QString layout = QString::fromUtf8(TDashboardLayout::Default());
    const QString unplaced = "[Item lgQuotesWaitingApproval]\nParent=Root\nPlaced=0";
    // QString::replace changes nothing when the text is not found, so a reworded shipped layout
    // has to fail here and not later as a missing tile.
    ASSERT_TRUE(layout.contains(unplaced));
    layout.replace(unplaced, "[Item lgQuotesWaitingApproval]\nParent=Root\nPlaced=1");
    QFile file(folder.filePath("quotes.dashboard"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(layout.toUtf8());
    // Closing flushes the buffered text to disk, which has to happen before the dashboard reads
    // the file by its name.
    file.close();
    AuditApp->Get<IVelDashboard>().LoadDashboardFromFile(file.fileName());
}

TVelDashboardForm& Dashboard()
{
    auto* form = TFormUtils::FindForm<TVelDashboardForm>();
    // The function returns a reference, so there is no null to hand back, and gtest's ASSERT
    // macros work only in functions returning void.
    if (!form)
        throw Error("The dashboard is not shown");
    return *form;
}

TEST(QuotesDashboard, ListsTheQuotesWaitingApprovalOnlyToWhoMayReadTheClients)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha Ltd')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (2, 'Beta plc')");
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.addUser("BORIS", {{"Audits", aclWrite}});
    app.restart("ANNA");
    {
        Transaction write(VelDM->cnVel);
        struct Quote
        {
            int state, client;
            const char* date;
        };
        // State 1 is waiting approval. Two quotes have it, Beta's of 5 March written before
        // Alpha's of 2 March, so the expected Alpha, Beta proves sorting by date and not by
        // insertion. States 0, 2 and 5 must stay out.
        for (const Quote& quote : {Quote{0, 1, "2026-03-01"}, Quote{1, 2, "2026-03-05"}, Quote{1, 1, "2026-03-02"},
                                   Quote{2, 2, "2026-03-03"}, Quote{5, 1, "2026-03-04"}})
            write.execute(SqlText::dynamic("insert into VIEW_FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, "
                                           "QUOTE_STATE, PRICELIST_ID) values (:D, :C, :S, 0)"),
                          {{"D", QDate::fromString(quote.date, Qt::ISODate)}, {"C", quote.client}, {"S", quote.state}});
        write.commit();
    }
    const QTemporaryDir folder;
    PlaceTheTile(folder);
    auto& frame = app.ui.find<TFDocsQuotesDashboardWaitingApprovalFrame>(Dashboard());
    EXPECT_EQ(GridDriver(frame.grQuotes).rows({"CONTRACTOR_NAME", "EMPLOYEE_NAME"}),
              QStringList({"Alpha Ltd|ANNA", "Beta plc|ANNA"}))
        << "those waiting, oldest first";
    app.ui.screenshot(Dashboard(), "dashboard_quotes_waiting_approval");

    // Opening one edits it; once approved elsewhere it leaves the tile when the tile is refreshed.
    app.ui.expectDialog<TFDocsQuotesEditForm>([](TFDocsQuotesEditForm& quote) { quote.close(); });
    app.ui.trigger(frame, "acEditQuote");
    // Client 1 also has quotes in states 0 and 5; the condition on state 1 moves only the one on
    // the tile.
    db.execute("update FDOCS_QUOTES set QUOTE_STATE = 2 where CONTRACTOR_ID = 1 and QUOTE_STATE = 1");
    app.ui.trigger(Dashboard(), "acRefreshQuotesWaitingApproval");
    EXPECT_EQ(GridDriver(frame.grQuotes).rows({"CONTRACTOR_NAME"}), QStringList{"Beta plc"});

    // Without the clients' right the server gives no quotes, and the tile does not ask it.
    app.restart("BORIS");
    PlaceTheTile(folder);
    auto& refused = app.ui.find<TFDocsQuotesDashboardWaitingApprovalFrame>(Dashboard());
    // An empty grid could also mean that no quote is waiting; a query that is not open shows that
    // none was run.
    EXPECT_FALSE(refused.qryQuotes.isOpen());
    EXPECT_TRUE(app.ui.isShown(refused, "lbNoPermission"));
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    // Asks over BORIS's own connection, so the refusal is shown to be the server's and not just
    // the tile's.
    EXPECT_THROW(read.scalar(SqlText::dynamic("select count(*) from VIEW_FDOCS_QUOTES")), Error);
}

// A new user's dashboard is the shipped one, which keeps the tile among those waiting to be placed: it is not on
// show and has no frame until the user places it in the layout's designer, and then it lists the quotes at once.
TEST(QuotesDashboard, ANewUsersDashboardOffersTheTileWhereTheShippedLayoutKeepsIt)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Alpha Ltd')");
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclRead}});
    db.execute("insert into FDOCS_QUOTES (CONTRACTOR_ID, EMPLOYEE_ID, QUOTE_DATE, QUOTE_STATE, PRICELIST_ID) "
               "values (1, :E, '2026-03-01', 1, 0)",
               {{"E", anna}});
    app.restart("ANNA");

    TVelDashboardForm& dashboard = Dashboard();
    const LayoutItem& group = dashboard.DashboardLayout().item("lgQuotesWaitingApproval");
    // An unplaced item still belongs to the root group; only its placed flag keeps it off the
    // dashboard.
    EXPECT_EQ(group.parent(), &dashboard.DashboardLayout().root());
    EXPECT_FALSE(group.isPlaced());
    EXPECT_TRUE(UiDriver::windows<TFDocsQuotesDashboardWaitingApprovalFrame>().isEmpty());

    app.trigger("acDashboardEdit");
    const QList<LayoutDesigner*> designers = UiDriver::windows<LayoutDesigner>();
    // Stops the test here, since first() below must not be called on an empty list.
    ASSERT_EQ(designers.size(), 1);
    // MatchRecursive reaches nodes below the top level, and with no other flag the caption has to
    // match exactly.
    const QList<QTreeWidgetItem*> nodes =
        app.ui.find<QTreeWidget>(*designers.first()).findItems("Quotes waiting approval", Qt::MatchRecursive);
    ASSERT_FALSE(nodes.isEmpty()) << "offered among the tiles to place";
    nodes.first()->setCheckState(0, Qt::Checked);
    designers.first()->close();
    UiDriver::settle();
    auto& frame = app.ui.find<TFDocsQuotesDashboardWaitingApprovalFrame>(Dashboard());
    EXPECT_EQ(GridDriver(frame.grQuotes).rows({"CONTRACTOR_NAME"}), QStringList{"Alpha Ltd"});
}

} // namespace
} // namespace quenley::test
