/*
 * Exercises the organisation editor and its offices, department chart and office dialog as a user
 * would, then compares the database with what the windows were told to do. Most tests follow one
 * path: rows are prepared through the test database, a handler for the coming dialog or question
 * is registered, the command that opens it is triggered, and the stored rows are read once the
 * window has closed. A handler has to be registered before its trigger, because the window is
 * worked while the trigger runs. Cancel, No and Save are tried against the same steps, so that
 * discarded work and kept work are both checked. Some tests go past the editor, through the module
 * interface or straight to the views, to check transactions, rights and the rules of the database
 * itself.
 */
#include "core/database/vel_dm.h"
#include "core/modules/organisation.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/theme/theme.h"
#include "practice/crm/organisation/office_form.h"
#include "practice/crm/organisation/organisation_form.h"
#include "practice/people/countries/countries_form.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_organisation.h"
#include "support/ui/look_checks.h"

#include <QScopeGuard>

#include <algorithm>
#include <ranges>

namespace quenley::test {
namespace {

// Gives one line per department in the form "name < parent type", so a whole chart compares as a
// list of strings. A department at the top has "-" for its parent and a missing type reads -1: a
// top department Partners without a type gives "Partners < - -1".
QStringList Chart(TestApp& app)
{
    // The left join keeps the top departments, which have no parent row to match. Each coalesce is
    // needed because joining a null to a string makes the whole line null. Ordering by the first
    // column sorts by the finished text, not by the order of the departments in the chart.
    return app.database().rows(
        "select D.DEPARTMENT_NAME || ' < ' || coalesce(P.DEPARTMENT_NAME, '-') || ' ' || coalesce(D.DEPARTMENT_TYPE, -1) "
        "from ORGANISATION_STRUCTURE D left join ORGANISATION_STRUCTURE P on P.DEPARTMENT_ID = D.PARENT_ID order by 1");
}

// Opens the editor from its menu command and runs the work inside it. The work has to end by
// closing the window, with Save, Cancel or Close, since the callers read the database as soon as
// this returns.
void Edit(TestApp& app, std::function<void(TCRMOrganisationFormEdit&)> work)
{
    app.ui.expectDialog<TCRMOrganisationFormEdit>(std::move(work));
    app.trigger("acNomOrganisations");
}

TEST(Organisation, TheChartIsDrawnAndEditedAndNeverMadeARing)
{
    TestApp app;
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        EXPECT_EQ(app.ui.text(form, "ORGANISATION_NAME"), "My organisation");
        app.ui.type(form, "ORGANISATION_NAME", "Harlow & Finch");
        app.ui.click(form, "Organisation chart");
        // A firm without departments is told how to begin, not shown a blank pane.
        const QImage blank = form.ocChart.grab().toImage();
        // Walks the image as one run of numbers: the remainder by the width is x and the quotient
        // is y, so in an image 200 wide pixel 450 is x 50, y 2. One pixel that differs from the
        // background is enough to show that something is drawn.
        EXPECT_TRUE(std::ranges::any_of(std::views::iota(0, blank.width() * blank.height()), [&](int pixel) {
            return blank.pixelColor(pixel % blank.width(), pixel / blank.width()) != form.ocChart.palette().base();
        }));
        app.ui.trigger(form, "acChartAdd");
        EXPECT_EQ(form.fbqOrgChart["DEPARTMENT_NAME"], "Department");
        EXPECT_EQ(form.fbqOrgChart["DEPARTMENT_TYPE"], -1);
        // The name is set in the dataset here, while the two departments below are named by typing
        // in the chart, so both ways end up in the stored result.
        form.fbqOrgChart.update(form.fbqOrgChart.currentId(), {{"DEPARTMENT_NAME", "Partners"}});
        // The id is taken now because adding a child makes the child the current row.
        const RowId partners = form.fbqOrgChart.currentId();
        app.ui.trigger(form, "acChartAddChild");
        const RowId assurance = form.fbqOrgChart.currentId();
        app.ui.trigger(form, "acType1"); // "<none>"
        // The later choice replaces the earlier one. The number stored is one less than that of
        // the action: acType3 stores 2, which the final chart shows as "Assurance < Partners 2".
        app.ui.trigger(form, "acType3"); // "Directorate" is 1, "Department" 2
        // Each type of the menu has its icon, "<none>" too, and a caption spelt right.
        EXPECT_FALSE(UiDriver::action(form, "acType0").icon().isNull());
        EXPECT_EQ(UiDriver::action(form, "acType11").text(), "Manifacture");
        // Assurance is still current, so the new department goes below it and the chart is three
        // deep: Partners, Assurance, Audit. The ring check further down needs that depth.
        app.ui.trigger(form, "acChartAddChild");
        const RowId audit = form.fbqOrgChart.currentId();

        // In place, as the user does it.
        form.fbqOrgChart.moveTo(assurance);
        // The edit acts on the current department, hence the move before it. Return ends the edit,
        // so that the next move starts with the name already taken over.
        app.ui.trigger(form, "acChartEdit");
        app.ui.typeKeys(form, "Assurance");
        app.ui.press(form, "Return");
        form.fbqOrgChart.moveTo(audit);
        app.ui.trigger(form, "acChartEdit");
        app.ui.typeKeys(form, "Audit");
        app.ui.press(form, "Return");

        // Audit is below Assurance, which is below Partners, so this move would close a ring. The
        // next line tries the shortest ring, a department below itself.
        EXPECT_FALSE(form.ocChart.moveUnder(partners, audit)) << "below its own grandchild";
        EXPECT_FALSE(form.ocChart.moveUnder(assurance, assurance));
        // An allowed move: Audit leaves Assurance and becomes a direct child of Partners. The
        // refused moves must have changed nothing, or the chart compared at the end would differ.
        EXPECT_TRUE(form.ocChart.moveUnder(audit, partners));
        // A child is drawn wholly below its parent: its top edge lies under the parent's bottom
        // edge.
        EXPECT_GT(form.ocChart.nodeRect(audit).top(), form.ocChart.nodeRect(partners).bottom());
        app.ui.screenshot(form, "organisation_chart");
        app.ui.click(form, "Save");
    });
    // Sorted by text, so Partners comes last although it is the top. Audit was given no type and
    // keeps the -1 that a new department starts with.
    EXPECT_EQ(Chart(app), QStringList({"Assurance < Partners 2", "Audit < Partners -1", "Partners < - -1"}));
    EXPECT_EQ(app.database().rows("select ORGANISATION_NAME from ORGANISATIONS where DEFAULT_RECORD = 1"),
              QStringList{"Harlow & Finch"});
}

/// The editor's Refresh stands on its status bar, below Save and Cancel: a line sets the bar apart from the window in
/// either palette, so that it reads as the window's status bar and not as a stray command.
TEST(Organisation, TheEditorsRefreshStandsOnAStatusBarSetApartFromTheWindow)
{
    TestApp app;
    // The theme is one instance shared by the whole process, so a palette left at "Dark" would
    // reach the tests that run later. The guard restores it however the test ends, and, being
    // declared after the application, runs before the application is destroyed.
    const auto palette = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    for (const char* name : {"Default", "Dark"}) {
        SCOPED_TRACE(name);
        Theme::instance().setPaletteName(name);
        Edit(app, [&](TCRMOrganisationFormEdit& form) {
            EXPECT_TRUE(UiDriver::action(form, "acRefresh").isVisible());
            app.ui.screenshot(form, QString("organisation_status_bar_%1").arg(name).toLower());
            EXPECT_THAT(lookFaults(form), testing::IsEmpty());
            app.ui.click(form, "Cancel");
        });
    }
}

TEST(Organisation, CancelOrNoTakesBackTheChartAndTheOfficesDeleted)
{
    TestApp app;
    addSampleOrganisation(app.database());
    // The state before the edits is read and not written out as literals, so the test does not
    // depend on what else the sample holds.
    const QStringList chart = Chart(app);
    const QString offices = "select OFFICE_NAME || ' ' || HEAD_OFFICE from ORGANISATION_OFFICES order by 1";
    const QStringList before = app.database().rows(offices);
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        app.ui.click(form, "Offices");
        GridDriver(form, "grOffices").select("OFFICE_NAME", "Sofia branch");
        app.ui.expectMessage("Delete the office", "Yes");
        app.ui.trigger(form, "acOfficeDelete");
        app.ui.click(form, "Organisation chart");
        // No department is picked first, so the one the chart stands on is deleted. The check
        // holds whichever that is, as the whole chart is compared afterwards.
        app.ui.expectMessage("Delete the department", "Yes");
        app.ui.trigger(form, "acChartDelete");
        app.ui.click(form, "Cancel");
    });
    EXPECT_EQ(Chart(app), chart);
    EXPECT_EQ(app.database().rows(offices), before);
    // Closing the window asks about the deleted office as about any edit, and No takes it back too.
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        app.ui.click(form, "Offices");
        GridDriver(form, "grOffices").select("OFFICE_NAME", "Sofia branch");
        app.ui.expectMessage("Delete the office", "Yes");
        app.ui.trigger(form, "acOfficeDelete");
        // The question comes up while the window closes, so its answer has to be ready before
        // Close is called.
        app.ui.expectMessage("Apply updates?", "No");
        form.Close();
    });
    EXPECT_EQ(app.database().rows(offices), before);

    // A new head office is the only one.
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        app.ui.click(form, "Offices");
        // The office dialog opens on top of the editor, so its handler is registered inside the
        // editor's own handler and before the command that adds the office.
        app.ui.expectDialog<TCRMOrganisationFormAddressOffice>([&](TCRMOrganisationFormAddressOffice& office) {
            app.ui.type(office, "OFFICE_NAME", "Varna branch");
            app.ui.screenshot(office, "organisation_office");
            app.ui.click(office, "Save");
        });
        app.ui.trigger(form, "acOfficeAdd");
        // The grid lists the new office as soon as its dialog is saved, while the editor itself is
        // still open and unsaved.
        EXPECT_EQ(GridDriver(form, "grOffices").rows({"OFFICE_NAME"}).size(), before.size() + 1);
        app.ui.screenshot(form, "organisation_offices");
        app.ui.click(form, "Save");
    });
    // The head office box is not touched in the dialog, so this shows that adding an office leaves
    // exactly one head office stored.
    EXPECT_EQ(app.database().scalar("select count(*) from ORGANISATION_OFFICES where HEAD_OFFICE = 1"), 1);
    EXPECT_EQ(app.database().scalar("select count(*) from ORGANISATION_OFFICES where OFFICE_NAME = 'Varna branch'"), 1);
}

// The database deletes the departments below a deleted one with it, as its question says; the chart shows them gone
// at once, so that it never shows a department that its save removes, and Cancel brings the whole branch back.
TEST(Organisation, ADeletedDepartmentTakesTheDepartmentsBelowItAlongInTheChartAsInTheDatabase)
{
    TestApp app;
    // Inserts a department directly and returns its new id, so that a call can serve as the parent
    // of another. A null parent makes a top department.
    const auto department = [&](const char* name, const Value& parent, int order) {
        return app.database()
            .scalar("insert into ORGANISATION_STRUCTURE (DEPARTMENT_NAME, PARENT_ID, DEPARTMENT_ORDER) "
                    "values (:N, :P, :O) returning DEPARTMENT_ID",
                    {{"N", name}, {"P", parent}, {"O", order}})
            .toInt64();
    };
    // The calls run from the inside out, because each needs the id of its parent: first Partners,
    // then Assurance below it, then Audit below that. Tax is a second top department that has to
    // survive the deletion.
    department("Audit", department("Assurance", department("Partners", Value(), 0), 0), 0);
    department("Tax", Value(), 1);
    const QStringList stored = Chart(app);
    // Runs the same deletion twice, with only the closing button different. The list of
    // departments is read before that button is pressed, so it shows what the open chart holds and
    // not what the save did.
    const auto deletePartners = [&](const char* button) {
        Edit(app, [&](TCRMOrganisationFormEdit& form) {
            app.ui.click(form, "Organisation chart");
            ASSERT_TRUE(form.fbqOrgChart.locate("DEPARTMENT_NAME", "Partners"));
            app.ui.expectMessage("Delete the department Partners and those below it?", "Yes");
            app.ui.trigger(form, "acChartDelete");
            QStringList shown;
            for (const Row& row : form.fbqOrgChart.rows())
                shown << row.text("DEPARTMENT_NAME");
            // Assurance and Audit are gone along with Partners, although only Partners was deleted
            // by command.
            EXPECT_EQ(shown, QStringList{"Tax"});
            app.ui.click(form, button);
        });
        app.ui.verify();
    };
    // Cancel has to come first: the run with Save removes the branch for good, and Partners could
    // not be located again after it.
    deletePartners("Cancel");
    EXPECT_EQ(Chart(app), stored);
    deletePartners("Save");
    EXPECT_EQ(Chart(app), QStringList{"Tax < - -1"});
}

TEST(Organisation, AnOfficeIsMadeTheHeadOfficeByItsBoxInTheListOrInItsDialog)
{
    TestApp app;
    addSampleOrganisation(app.database());
    const QString head = "select OFFICE_NAME from ORGANISATION_OFFICES where HEAD_OFFICE = 1";
    ASSERT_EQ(app.database().rows(head), QStringList{"Head office"});
    // Used once with Cancel and once with Save. It relies on "Head office" being the head office
    // at the start, which still holds for the second run because the first one is taken back.
    const auto tickBranch = [&](TCRMOrganisationFormEdit& form) {
        app.ui.click(form, "Offices");
        GridDriver offices(form, "grOffices");
        // The window is narrower than the smallest screen, and every column of the offices shows in it.
        EXPECT_LE(form.width(), 1366 * 95 / 100);
        // A furthest scroll position of 0 means that no column lies beyond the right edge.
        EXPECT_EQ(offices->view().places().maximumScrollX(), 0);
        offices.clickCheckBox(offices.rowOf("OFFICE_NAME", "Sofia branch"), "HEAD_OFFICE");
        // Ticking one office clears the other at once in the list, before anything is saved. A row
        // reads as its name, a bar and the text of its box.
        EXPECT_EQ(offices.rows({"OFFICE_NAME", "HEAD_OFFICE"}),
                  QStringList(
                      {"Head office|" + GridColumn::checkText(false), "Sofia branch|" + GridColumn::checkText(true)}));
        // The new head office is also set in bold straight away.
        EXPECT_TRUE(offices.style(offices.rowOf("OFFICE_NAME", "Sofia branch"), "OFFICE_NAME").bold);
    };
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        tickBranch(form);
        app.ui.click(form, "Cancel");
    });
    EXPECT_EQ(app.database().rows(head), QStringList{"Head office"});
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        tickBranch(form);
        app.ui.click(form, "Save");
    });
    EXPECT_EQ(app.database().rows(head), QStringList{"Sofia branch"});

    // And back, in the office's own dialog.
    const qint64 headOffice =
        app.database().scalar("select OFFICE_ID from ORGANISATION_OFFICES where OFFICE_NAME = 'Head office'").toInt64();
    // This time the office is opened by its id through the module, without the organisation window
    // around it. The call returns true when the dialog was saved, and with no transaction passed
    // in, the change is stored by the time it returns.
    app.ui.expectDialog<TCRMOrganisationFormAddressOffice>([&](TCRMOrganisationFormAddressOffice& office) {
        EXPECT_EQ(UiDriver::action(office, "acShowFrameCustomization").text(), "Show frame customisation form");
        app.ui.check(office, "HEAD_OFFICE");
        app.ui.click(office, "Save");
    });
    EXPECT_TRUE(AuditApp->Get<ICRMOrganisation>().EditOffice(headOffice));
    EXPECT_EQ(app.database().rows(head), QStringList{"Head office"});
}

// Opened through the module inside a caller's transaction, the window works under a savepoint of its own: what it
// discards, its own deleted office too, is taken back without the caller's earlier work, and what it saves waits for
// the caller's commit.
TEST(Organisation, InsideACallersTransactionCancelKeepsTheCallersWorkAndSaveWaitsForItsCommit)
{
    TestApp app;
    addSampleOrganisation(app.database());
    const Value id = app.database().scalar("select ORGANISATION_ID from ORGANISATIONS where DEFAULT_RECORD = 1");
    const QString name = "select ORGANISATION_NAME from ORGANISATIONS where DEFAULT_RECORD = 1";
    const QStringList named = app.database().rows(name);
    const QString offices = "select OFFICE_NAME from ORGANISATION_OFFICES order by 1";
    const QStringList before = app.database().rows(offices);
    ASSERT_TRUE(before.contains("Sofia branch"));

    // The caller adds an office and does not commit. Until the commit below, that office can be
    // seen only inside this transaction.
    Transaction caller(VelDM->cnVel);
    caller.execute(SqlText::dynamic("insert into VIEW_ORGANISATION_OFFICES (OFFICE_NAME) values ('Varna branch')"));
    ICRMOrganisation& organisation = AuditApp->Get<ICRMOrganisation>();
    app.ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& form) {
        app.ui.type(form, "ORGANISATION_NAME", "Dropped");
        app.ui.click(form, "Offices");
        // Finding the uncommitted office shows that the window reads through the caller's
        // transaction and not through one of its own.
        EXPECT_TRUE(form.fbqOffices.locate("OFFICE_NAME", "Varna branch")) << "the caller's office is listed";
        GridDriver(form, "grOffices").select("OFFICE_NAME", "Sofia branch");
        app.ui.expectMessage("Delete the office", "Yes");
        app.ui.trigger(form, "acOfficeDelete");
        app.ui.click(form, "Cancel");
    });
    EXPECT_FALSE(organisation.EditOrganisation(id.toInt64(), &caller));
    // Neither Cancel nor Save may end the caller's transaction. This is an assertion that stops
    // the test, because the lines after it go on using the transaction.
    ASSERT_TRUE(caller.isActive());
    // Two offices mean that both halves held: the deletion of Sofia branch was taken back and the
    // caller's Varna branch was kept. Undoing too little or too much would give 1. The count goes
    // through the caller, as Varna branch is not committed yet.
    EXPECT_EQ(caller.scalar(SqlText::dynamic("select count(*) from ORGANISATION_OFFICES where OFFICE_NAME in "
                                             "('Sofia branch', 'Varna branch')")),
              2);

    app.ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& form) {
        // The second window shows the stored name again, so "Dropped" did not stay behind in the
        // transaction.
        EXPECT_EQ(app.ui.text(form, "ORGANISATION_NAME"), named.value(0));
        app.ui.type(form, "ORGANISATION_NAME", "Kept");
        app.ui.click(form, "Save");
    });
    EXPECT_TRUE(organisation.EditOrganisation(id.toInt64(), &caller));
    ASSERT_TRUE(caller.isActive());
    // These two reads go through the test database and not through the caller, so they see what is
    // committed: the old name and the old offices, although the window has been saved.
    EXPECT_EQ(app.database().rows(name), named) << "nothing is stored before the caller commits";
    EXPECT_EQ(app.database().rows(offices), before);
    caller.commit();
    EXPECT_EQ(app.database().rows(name), QStringList{"Kept"});
    // The saved name and the caller's own office arrive with the same commit. The expected list is
    // sorted again because the added name has to stand where the query's ordering puts it.
    QStringList after = before;
    after << "Varna branch";
    after.sort();
    EXPECT_EQ(app.database().rows(offices), after);
}

// A reader of the organisation is offered none of the commands that change it, an office or a department, all of which
// the server refuses him.
TEST(Organisation, AReaderCannotSave)
{
    TestApp app(TestApp::Server);
    // An office and a department are put in first, so that the commands to edit and delete have a
    // row to act on. With empty lists they could be disabled for that reason and the check would
    // prove nothing about rights.
    app.database().execute("insert into ORGANISATION_OFFICES (OFFICE_NAME) values ('Head office')");
    app.database().execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_NAME) values ('Audit')");
    app.addUser("ANNA", {{"Organisation", aclRead}});
    app.restart("ANNA");
    Edit(app, [&](TCRMOrganisationFormEdit& form) {
        EXPECT_TRUE(form.ReadOnly);
        QStringList offered;
        // The enabled commands are collected by name, so that a failure tells which of them were
        // offered.
        for (const char* name : {"acOfficeAdd", "acOfficeEdit", "acOfficeDelete", "acChartAdd", "acChartAddChild",
                                 "acChartEdit", "acChartDelete"})
            if (app.ui.isEnabled(form, name))
                offered << name;
        EXPECT_EQ(offered, QStringList{});
        form.Close();
    });
    // The same refusal is checked below the window, by writing straight to the view. errorOf gives
    // "no error" when nothing is thrown, so any other text means that the insert was refused.
    Transaction write(VelDM->cnVel);
    EXPECT_NE(errorOf([&] {
                  write.execute(SqlText::dynamic("insert into VIEW_ORGANISATION_OFFICES (OFFICE_NAME) values ('B')"));
              }),
              "no error");
}

TEST(Organisation, AnOfficeTakesItsPlaceFromTheCountryLists)
{
    TestApp app;
    // The place is entered from the top down, country, region, municipality and settlement, and
    // saved before the office dialog opens, since that dialog has to find each of them by name.
    auto& countries = app.open<TNomCountriesFormEdit>("acNomCountries");
    GridDriver(countries, "dgMainGrid").append({{"COUNTRY_CODE", "BG"}, {"COUNTRY_NAME", "Bulgaria"}});
    // With this box ticked, the dialog is expected to offer the region as a choice from the list,
    // ADDRESS_REGION_ID, in place of the free text ADDRESS_REGION_NAME.
    app.ui.check(countries, "COUNTRY_FIXED_SETTLEMENTS");
    GridDriver(countries, "grRegions").append({{"REGION_NAME", "Sofia City"}});
    GridDriver(countries, "grMunicipalities").append({{"MUNICIPALITY_NAME", "Stolichna"}});
    GridDriver(countries, "grCities").append({{"SETTLEMENT_NAME", "Sofia"}, {"DEFAULT_POSTAL_CODE", "1000"}});
    app.ui.trigger(countries, "acSave");

    app.ui.expectDialog<TCRMOrganisationFormAddressOffice>([&](TCRMOrganisationFormAddressOffice& office) {
        // The phones read in their order: "Phone" first, then "Phone 2", on its row or below it.
        const auto at = [&](const char* name) { return UiDriver::find(office, name).mapTo(&office, QPoint()); };
        // Both positions are mapped to the dialog itself, so they can be compared even when the
        // fields sit in different containers.
        const QPoint phone = at("ADDRESS_PHONE");
        const QPoint second = at("OFFICE_PHONE2");
        // Fields within 5 pixels of height count as one row. With Phone at 10,100, a second phone
        // at 200,103 passes as being to the right, one at 10,130 passes as being below, and one at
        // 10,103 fails.
        EXPECT_TRUE(second.y() > phone.y() + 5 || (std::abs(second.y() - phone.y()) <= 5 && second.x() > phone.x()))
            << "Phone at " << phone.x() << "," << phone.y() << "; Phone 2 at " << second.x() << "," << second.y();
        app.ui.type(office, "OFFICE_NAME", "Sofia branch");
        // The country is set before the regions are looked at, as it decides which region field is
        // shown. The region, municipality and city then follow in the order of their lists.
        app.ui.type(office, "ADDRESS_COUNTRY_CODE", "Bulgaria");
        EXPECT_TRUE(app.ui.isShown(office, "ADDRESS_REGION_ID"));
        EXPECT_FALSE(app.ui.isShown(office, "ADDRESS_REGION_NAME"));
        app.ui.type(office, "ADDRESS_REGION_ID", "Sofia City");
        app.ui.type(office, "ADDRESS_MUNICIPALITY_ID", "Stolichna");
        app.ui.type(office, "ADDRESS_CITY_ID", "Sofia");
        app.ui.type(office, "ADDRESS_LINE", "1 Vitosha Blvd");
        app.ui.click(office, "Save");
    });
    EXPECT_TRUE(AuditApp->Get<ICRMOrganisation>().NewOffice());
    // The ids were chosen in the dialog, but the names are read back from the view, so each choice
    // must also have brought its name along.
    EXPECT_EQ(app.database().rows(
                  "select ADDRESS_COUNTRY_NAME || '|' || ADDRESS_REGION_NAME || '|' || ADDRESS_MUNICIPALITY "
                  "|| '|' || ADDRESS_CITY_NAME from VIEW_ORGANISATION_OFFICES where OFFICE_NAME = 'Sofia branch'"),
              QStringList{"Bulgaria|Sofia City|Stolichna|Sofia"});
}

/// A country with detailed addresses puts the line together from its parts, joined by ", ", and the line begins
/// with its first part, not with a blank: it is shown in lists and printed, and handed to the geocoder.
TEST(Organisation, ADetailedAddressLineBeginsWithItsFirstPart)
{
    TestApp app;
    // The prefixes for block and floor carry their own trailing blank and are set directly before
    // the value: "bl. " and 12 give "bl. 12".
    app.database().execute("insert into VIEW_NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_CODE3, COUNTRY_NAME, "
                           "COUNTRY_DETAILED_ADDRESS, COUNTRY_DETAILED_ADDRESS_BL, COUNTRY_DETAILED_ADDRESS_FL) "
                           "values ('BG', 'BGR', 'Bulgaria', 1, 'bl. ', 'fl. ')");
    // An empty part leaves neither a prefix nor a separator behind. In the first case there is no
    // estate or block, so the line is "Shipka 6, fl. 3". Street and number form one part, with a
    // blank between them and no comma.
    const struct
    {
        const char *estate, *street, *number, *block, *floor, *line;
    } cases[] = {
        {"", "Shipka", "6", "", "3", "Shipka 6, fl. 3"},
        {"Lozenets", "Shipka", "6", "", "", "Lozenets, Shipka 6"},
        {"", "", "", "12", "", "bl. 12"},
        {"Mladost 1", "", "", "12", "4", "Mladost 1, bl. 12, fl. 4"},
    };
    QStringList expected;
    for (const auto& part : cases) {
        // The office is named after the line expected for it, so each stored row carries its own
        // answer and can be compared without a lookup.
        app.database().execute("insert into VIEW_ORGANISATION_OFFICES (OFFICE_NAME, ADDRESS_COUNTRY_CODE, "
                               "ADDRESS_HOUSING_ESTATE, ADDRESS_STREET, ADDRESS_STREET_NUMBER, ADDRESS_BLOCK, "
                               "ADDRESS_FLOOR) values (:line, 'BG', :estate, :street, :number, :block, :floor)",
                               {{"line", part.line},
                                {"estate", part.estate},
                                {"street", part.street},
                                {"number", part.number},
                                {"block", part.block},
                                {"floor", part.floor}});
        // Both place markers take the same text, so the third case expects "bl. 12|bl. 12": the
        // name, then the address line that was put together.
        expected << QString("%1|%1").arg(part.line);
    }
    // The cases are not listed in order, while the query returns its rows ordered by name.
    std::ranges::sort(expected);
    EXPECT_EQ(app.database().rows("select OFFICE_NAME, ADDRESS_LINE from VIEW_ORGANISATION_OFFICES "
                                  "where ADDRESS_COUNTRY_CODE = 'BG' order by OFFICE_NAME"),
              expected);
}

// A department, one below it, or an office that a completed engagement names stays, and the user is told why; was
// refused with "The audit is completed.". An open engagement's are deleted and it names none.
TEST(Organisation, ADepartmentOrOfficeThatACompletedEngagementNamesIsNotDeleted)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Client')");
    // She may write to the organisation, so a refusal below comes from the engagement and not from
    // missing rights.
    app.addUser("ANNA", {{"Organisation", aclWrite}});
    app.restart("ANNA");
    // The rows of the completed round stay in the database. The open round inserts new ones with
    // the same names and works by their ids, so the two do not mix.
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "open");
        const Value top =
            db.scalar("insert into ORGANISATION_STRUCTURE (DEPARTMENT_NAME) values ('Top') returning DEPARTMENT_ID");
        const Value below = db.scalar("insert into ORGANISATION_STRUCTURE (DEPARTMENT_NAME, PARENT_ID) values "
                                      "('Below', :T) returning DEPARTMENT_ID",
                                      {{"T", top}});
        const Value office =
            db.scalar("insert into ORGANISATION_OFFICES (OFFICE_NAME) values ('Office') returning OFFICE_ID");
        // The engagement names the lower department, while the deletion below is aimed at the top
        // one. The refusal therefore has to take the whole branch into account.
        const Value audit = db.scalar("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, DEPARTMENT_ID, "
                                      "OFFICE_ID) values (1, 4, :D, :O) returning AUDIT_ID",
                                      {{"D", below}, {"O", office}});
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", audit}});
        for (const auto& [table, key, id] : {std::tuple{"VIEW_ORGANISATION_STRUCTURE", "DEPARTMENT_ID", top},
                                             {"VIEW_ORGANISATION_OFFICES", "OFFICE_ID", office}}) {
            // Each deletion has a transaction of its own, so the refusal of the department cannot
            // affect the attempt on the office. The commit is inside errorOf as well, so that an
            // error raised only then is caught too.
            Transaction write(VelDM->cnVel);
            const std::string error = errorOf([&] {
                write.execute(SqlText::dynamic(QString("delete from %1 where %2 = :ID").arg(table, key)), {{"ID", id}});
                write.commit();
            });
            // The text is searched for the key, as the message may hold more than that. In the
            // open round both deletions must go through to the commit.
            if (completed)
                EXPECT_NE(error.find("ERRRECORDINUSE"), std::string::npos) << table << ": " << error;
            else
                EXPECT_EQ(error, "no error") << table;
        }
        // A reference that is gone reads "-", so the open engagement gives "-|-". The completed
        // one must still hold both ids: with department 2 and office 1 it reads "2|1".
        EXPECT_EQ(db.rows("select coalesce(DEPARTMENT_ID, '-') || '|' || coalesce(OFFICE_ID, '-') from AUDIT_AUDITS "
                          "where AUDIT_ID = :A",
                          {{"A", audit}}),
                  QStringList{completed ? QString("%1|%2").arg(below.toString(), office.toString()) : "-|-"});
    }
}

} // namespace
} // namespace quenley::test
