/*
 * Drives the windows that fetch engagements offline and return them, and checks the outcome in the
 * database and in the package files on disk. A test that opens a window first registers a handler
 * for the dialog, then calls the export or import method on the shared entry object, so the
 * handler runs while that window is up. Dialogs and messages that a click will raise are likewise
 * registered before the click. The return tests build package folders and lists by hand instead of
 * fetching them first, and the last one calls the function that finds waiting packages without
 * opening a window.
 */
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "engagement/offline/package/package_fixture.h"
#include "engagement/offline/windows/fetch_form.h"
#include "engagement/offline/windows/offline_data.h"
#include "engagement/offline/windows/return_form.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "util/databases/offline/offline_data_list.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using namespace offline_package;

class OfflineWindows : public PackageFixture
{
protected:
    // Entry point for both directions: ExportOfflineData opens the fetch window and
    // ImportOfflineData the return window.
    TAuditDataMethodsOfflineData offline;
};

// On the smallest screen, where a window opens 95 % as wide, the engagements' columns show without scrolling.
int SidewaysScrollOnTheSmallestScreen(QWidget& window, const DataGrid& grid)
{
    // Integer arithmetic gives 1366 * 95 / 100 = 1297 pixels. The minimum only ever narrows the
    // window, so one that opens smaller is measured at its own width.
    window.resize(std::min(window.width(), 1366 * 95 / 100), window.height());
    // The resize has to reach the grid's layout before its scroll range is read, or the old width
    // would be measured.
    UiDriver::settle();
    return grid.view().places().maximumScrollX();
}

TEST_F(OfflineWindows, TheFetchWindowTakesTheTickedEngagementsOfflineUnderTheNameGiven)
{
    ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
        EXPECT_EQ(window.windowTitle(), "Fetch offline data");
        EXPECT_FALSE(UiDriver::action(window, "acPrepare").isVisible());
        EXPECT_EQ(SidewaysScrollOnTheSmallestScreen(window, window.tlAudits), 0);
        GridDriver audits(window.tlAudits);
        EXPECT_EQ(audits.rows({"AUDIT_NAME"}).size(), 2);
        // Neither no audit type nor all of them filters anything; projects there are none.
        for (const auto& type : window.Filters.AuditTypeFilters)
            ui.trigger(window, type->objectName());
        EXPECT_EQ(audits.rows({"AUDIT_NAME"}).size(), 2);
        // The filter must be seen to empty the grid once; otherwise the unchanged count of 2 above
        // could also come from filters that do nothing.
        ui.trigger(window, "acQFTypeProjects");
        EXPECT_TRUE(audits.rows({"AUDIT_NAME"}).isEmpty());
        ui.trigger(window, "acQFTypeAll");
        for (const auto& type : window.Filters.AuditTypeFilters)
            ui.trigger(window, type->objectName());

        audits.clickIndicator(0);
        // Control adds the second row to the selection, so both engagements go into one package.
        audits.clickIndicator(1, Qt::ControlModifier);
        // Registered before acFetch is triggered below, because the parameters window opens from
        // inside that click.
        ui.expectDialog<TAuditDataMethodsOfflineDataExportParametersForm>(
            [&](TAuditDataMethodsOfflineDataExportParametersForm& parameters) {
                // Without a package name the fetch stays disabled; the name typed next is not
                // enough once a portable file is ticked as well.
                EXPECT_FALSE(UiDriver::isEnabled(parameters, "acFetch"));
                ui.type(parameters, "edName", "Stocktaking");
                ui.check(parameters, "cbPortable");
                EXPECT_FALSE(UiDriver::isEnabled(parameters, "acFetch")) << "A portable file needs its name";
                ui.check(parameters, "cbPortable", false);
                ui.screenshot(parameters, "offline_fetch_parameters");
                ui.trigger(parameters, "acFetch");
            });
        ui.expectMessage("Please restart the program to complete the operation.");
        ui.screenshot(window, "offline_fetch");
        ui.trigger(window, "acFetch");
        // Read in the window that is still open, so the grid must show the new state without being
        // reopened.
        EXPECT_EQ(audits.rows({"HAS_OFFLINE_DATA"}), (QStringList{"Offline", "Offline"}));
        ui.trigger(window, "acClose");
    });
    offline.ExportOfflineData();
    EXPECT_EQ(db.rows("select DATA_NAME from CORE_OFFLINE_DATA"), QStringList{"Stocktaking"});
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA_AUDITS").toInt(), 2);
}

// Fetch is offered only to who may take engagements offline, "OfflineData" at write. At read the window lists the
// engagements, but the package is refused without a word: Fetch asked for the package's name and then did nothing.
TEST_F(OfflineWindows, FetchIsOfferedOnlyToWhoMayTakeEngagementsOffline)
{
    // Gives her the right to edit the method in her teams, so that the level of "OfflineData" is
    // all that differs between the two passes.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where EMPLOYEE_ID = :E", {{"E", firm.staff.assistant}});
    for (const TACLType level : {aclRead, aclWrite}) {
        SCOPED_TRACE(level);
        TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"OfflineData", level}});
        // Starts the program again under her login after the level is saved, so each pass runs
        // with the level just set.
        app.restart("NAIR");
        ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
            GridDriver audits(window.tlAudits);
            ASSERT_FALSE(audits.rows({"AUDIT_NAME"}).isEmpty());
            // A row is selected first, so a disabled Fetch comes from the missing right and not
            // from an empty selection.
            audits.clickIndicator(0);
            EXPECT_EQ(UiDriver::isEnabled(window, "acFetch"), level == aclWrite);
            ui.trigger(window, "acClose");
        });
        offline.ExportOfflineData();
        ui.verify();
    }
    // Fetch is only looked at, never triggered, so even the pass at write leaves no package.
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA").toInt(), 0);
}

TEST_F(OfflineWindows, AnEngagementWhoseMethodTheUserMayNotEditBlocksTheWholeFetch)
{
    // Takes the right away for the interim engagement only; the other one stays fetchable by
    // itself.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 0 where AUDIT_ID = :A and EMPLOYEE_ID = "
               "(select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'SYSDBA')",
               {{"A", interim}});
    ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
        GridDriver audits(window.tlAudits);
        EXPECT_TRUE(audits.style(audits.rowOf("AUDIT_NAME", "Interim review"), "AUDIT_NAME").greyed);
        audits.clickIndicator(0);
        audits.clickIndicator(1, Qt::ControlModifier);
        // The error comes in place of the parameters window, for which no handler is registered
        // here.
        ui.expectError("You cannot fetch offline data for the selected engagement.\n"
                       "You must have permission to edit its method.");
        ui.trigger(window, "acFetch");
        ui.trigger(window, "acClose");
    });
    offline.ExportOfflineData();
    // Zero, not one: the permitted engagement is not fetched without the other.
    EXPECT_EQ(db.scalar("select count(*) from CORE_OFFLINE_DATA").toInt(), 0);
}

TEST_F(OfflineWindows, TheReturnWindowListsOnlyPackagesWithPreparedEngagementsAndMergesTheChosenOne)
{
    const QString base = VelServices->GetDBConnection().BaseOfflineFolder();
    // Writes a package folder by hand: `listed` goes into its list of engagements, `present` gets
    // folders in the outbox. Keeping the two apart lets a package list an engagement whose data is
    // missing.
    const auto prepare = [&](int id, const QString& name, const std::vector<qint64>& listed,
                             const std::vector<qint64>& present) {
        const QString folder = makeFolder(base + QString::number(id)) + '/';
        xml::Document document;
        const TXMLOfflineEngagements list = GetOfflineEngagements(document);
        list.Element().setAttribute("DatabaseID", "firm");
        list.Element().setAttribute("FormatVersion", "1");
        list.Element().setAttribute("ReturnID", QString("return-%1").arg(id));
        for (const qint64 audit : listed)
            list.Add().ID = audit;
        document.save(folder + kReturnEngagementsFile);
        for (const qint64 audit : present)
            makeFolder(folder + kOutbox + '/' + QString::number(audit));
        return std::pair{id, name};
    };
    // Package 3 lists two engagements but holds only the interim one, 4 lists one and holds none,
    // and 5 is complete but is left out of the return list below.
    const auto listed = {prepare(3, "Stocktaking", {firm.engagement, interim}, {interim}),
                         prepare(4, "Gone", {firm.engagement}, {}), prepare(5, "Unlisted", {interim}, {interim})};
    const TXMLOfflineDataList returns = NewOfflineDataList();
    for (const auto& [id, name] : listed)
        if (id != 5) {
            const TXMLOfflineDataItem item = returns.Add();
            item.SetID(id);
            item.SetName(name);
        }
    returns.Element().document().save(base + kReturnListFile);
    // Package 3 is the administrator's, who merges its return.
    db.execute("insert into CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) "
               "values (3, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)");
    db.execute("insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (3, :A)", {{"A", interim}});

    ui.expectDialog<TAuditDataMethodsOfflineDataImportForm>([&](TAuditDataMethodsOfflineDataImportForm& window) {
        // Package 4 is hidden because it has no engagement folder, 5 because the return list
        // doesn't name it. Of package 3, only the interim engagement is offered.
        EXPECT_EQ(GridDriver(window.tlOfflineData).rows({"OFFLINE_NAME"}), QStringList{"Stocktaking"});
        EXPECT_EQ(GridDriver(window.tlAudits).rows({"AUDIT_NAME"}), QStringList{"Interim review"});
        EXPECT_EQ(SidewaysScrollOnTheSmallestScreen(window, window.tlAudits), 0);
        ui.screenshot(window, "offline_return");
        ui.expectMessage("Return selected offline data?", "Yes");
        ui.trigger(window, "acReturn");
    });
    offline.ImportOfflineData();
    // The chosen package's prepared engagement is merged (it returns nothing) and leaves its list; the one whose
    // folder is missing stays in it, and the package leaves the return list.
    EXPECT_EQ(LoadOfflineEngagements(base + "3/" + kReturnEngagementsFile).Count(), 1);
    const TXMLOfflineDataList left = LoadOfflineDataList(base + kReturnListFile);
    // Package 3 is gone although its own list still has an entry, while package 4 stays even
    // though the window never showed it.
    ASSERT_EQ(left.Count(), 1);
    EXPECT_EQ(left[0].ID(), 4);
}

// A list of the packages waiting that cannot be read offers what their folders hold, named as the list of copies taken
// on this computer names them.
TEST_F(OfflineWindows, TheReturnWindowOffersThePackagesWaitingWhereTheirListCannotBeRead)
{
    const QString base = VelServices->GetDBConnection().BaseOfflineFolder();
    makeFolder(base + "3/" + kOutbox + '/' + QString::number(interim));
    // The ID in this list matches the outbox folder made above, so the package counts as having a
    // prepared engagement.
    replaceFile(base + "3/" + kReturnEngagementsFile,
                QString(R"(<Items ReturnID="r3"><Item ID="%1"/></Items>)").arg(interim).toUtf8());
    replaceFile(base + kOfflineListFile, R"(<Items><Item ID="3" Name="Stocktaking"/></Items>)");
    // Cut off in the middle of an attribute, so it cannot be parsed as XML. The name expected
    // below can then come only from the list of copies written just before.
    replaceFile(base + kReturnListFile, "<Items><Item ID=");
    const std::vector<TPreparedPackage> packages = PreparedPackages(base);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].Name, "Stocktaking");
    EXPECT_EQ(packages[0].Engagements, std::vector<qint64>{interim});
}

} // namespace
} // namespace quenley::test
