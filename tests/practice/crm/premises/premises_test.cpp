#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "core/modules/organisation.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/layout/layout_view.h"
#include "practice/crm/organisation/office_form.h"
#include "practice/crm/premises/premise_form.h"
#include "practice/crm/premises/premises_tab.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/ui/look_checks.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley::test {
namespace {

qint64 AddClient(TestDatabase& db, const QString& name)
{
    return insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", name}}, "CONTRACTOR_ID").toInt64();
}

/// A client of the given premises, one of which an engagement's terms name as a premise served from an office of the
/// firm.
qint64 AClientWhoseEngagementServesOne(TestDatabase& db, std::initializer_list<const char*> premises,
                                       const char* served, const char* office)
{
    const qint64 client = AddClient(db, "Acme");
    for (const char* name : premises)
        insertRow(db, "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", name}}, "OFFICE_ID");
    db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (1, :N)", {{"N", office}});
    const Value audit = db.scalar(
        "insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE) values (:C, 4) returning AUDIT_ID", {{"C", client}});
    db.execute(
        "insert into AUDIT_CONTRACT_CONTR_OFCS (AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID) select :A, OFFICE_ID, "
        "1 from CRM_CONTRACTOR_OFFICES where OFFICE_NAME = :S",
        {{"A", audit}, {"S", served}});
    return client;
}

QStringList Premises(TestDatabase& db, qint64 client)
{
    return db.rows("select OFFICE_NAME, OFFICE_TYPE, ADDRESS_PHONE from VIEW_CRM_CONTRACTOR_OFFICES "
                   "where CONTRACTOR_ID = :ID order by OFFICE_NAME",
                   {{"ID", client}});
}

ICRMContractorDetails& Details()
{
    return AuditApp->Get<ICRMContractorDetails>();
}

void TypePremise(UiDriver& ui, const QString& name, const QString& type)
{
    ui.expectDialog<TCRMContractorsFormAddressOffice>([&ui, name, type](TCRMContractorsFormAddressOffice& premise) {
        ui.type(premise, "OFFICE_NAME", name);
        if (!type.isEmpty())
            ui.type(premise, "OFFICE_TYPE_ID", type);
        ui.type(premise, "ADDRESS_PHONE", "+359 2 555");
        ui.click(premise, "Save");
    });
}

TEST(Premises, AreAddedChangedAndDeletedInTheirWindowAndTicked)
{
    TestApp app;
    app.database().execute("insert into CRM_CONTRACTOR_OFFICE_TYPES (TYPE_NAME) values ('Warehouse')");
    const qint64 client = AddClient(app.database(), "Acme");
    const qint64 other = AddClient(app.database(), "Other");
    insertRow(app.database(), "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", other}, {"OFFICE_NAME", "Elsewhere"}},
              "OFFICE_ID");

    app.ui.expectDialog<TCRMContractorsFormOffices>([&](TCRMContractorsFormOffices& form) {
        EXPECT_FALSE(app.ui.isShown(form, "acSelect")) << "only when selecting";
        TypePremise(app.ui, "Depot", "Warehouse");
        app.ui.trigger(form, "acOfficeNew");
        TypePremise(app.ui, "Branch", {});
        app.ui.trigger(form, "acOfficeNew");
        GridDriver grid(form.FOffices.FDataModule.View);
        EXPECT_EQ(grid.rows({"OFFICE_NAME", "OFFICE_TYPE"}), QStringList({"Branch|", "Depot|Warehouse"}));

        grid.select("OFFICE_NAME", "Branch");
        app.ui.expectDialog<TCRMContractorsFormAddressOffice>([&](TCRMContractorsFormAddressOffice& premise) {
            EXPECT_EQ(app.ui.text(premise, "OFFICE_NAME"), "Branch");
            app.ui.type(premise, "OFFICE_NAME", "Head office");
            app.ui.screenshot(premise, "client_premise");
            app.ui.click(premise, "Save");
        });
        app.ui.trigger(form, "acOfficeEdit");
        EXPECT_EQ(grid.current("OFFICE_NAME"), "Head office");

        grid.select("OFFICE_NAME", "Depot");
        app.ui.expectMessage("Delete record?", "No");
        app.ui.trigger(form, "acOfficeDelete");
        EXPECT_EQ(Premises(app.database(), client).size(), 2);
        app.ui.expectMessage("Delete record?", "Yes");
        app.ui.trigger(form, "acOfficeDelete");
        app.ui.screenshot(form, "client_premises");
        app.ui.trigger(form, "acClose");
    });
    Details().ShowContractorOffices(client);
    EXPECT_EQ(Premises(app.database(), client), QStringList{"Head office|<null>|+359 2 555"});

    const qint64 head = app.database()
                            .scalar("select OFFICE_ID from CRM_CONTRACTOR_OFFICES where OFFICE_NAME = 'Head office'")
                            .toInt64();
    app.ui.expectDialog<TCRMContractorsFormOffices>([&](TCRMContractorsFormOffices& form) {
        EXPECT_TRUE(app.ui.isShown(form, "acSelect"));
        // On the smallest screen, where it opens 95 % as wide, every column of the premises shows without scrolling.
        form.resize(std::min(form.width(), 1366 * 95 / 100), form.height());
        UiDriver::settle();
        EXPECT_EQ(form.FOffices.FDataModule.View.view().places().maximumScrollX(), 0);
        GridDriver(form.FOffices.FDataModule.View).clickIndicator(0);
        app.ui.trigger(form, "acSelect");
    });
    EXPECT_EQ(Details().SelectContractorOffices(client), QList<qint64>{head});
    app.ui.expectDialog<TCRMContractorsFormOffices>([&](TCRMContractorsFormOffices& form) {
        GridDriver(form.FOffices.FDataModule.View).clickIndicator(0);
        app.ui.trigger(form, "acClose");
    });
    EXPECT_TRUE(Details().SelectContractorOffices(client).isEmpty());
}

// A premise that an engagement's contract serves, or that one of its contracted products names, stays with the
// contract, and one at which time was recorded with the record: its deletion is refused as "The record is in use.",
// and one that nothing names goes, for a login that may change clients.
TEST(Premises, OneThatAnEngagementsContractNamesIsNotDeleted)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 client = AddClient(db, "Acme");
    const auto premise = [&](const QString& name) {
        return insertRow(db, "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", name}},
                         "OFFICE_ID");
    };
    const Value served = premise("Served"), priced = premise("Priced"), visited = premise("Visited");
    premise("Closed");
    db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (1, 'Sofia')");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME) values (1, 'Audit')");
    const Value audit = db.scalar(
        "insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE) values (:C, 4) returning AUDIT_ID", {{"C", client}});
    db.execute("insert into AUDIT_CONTRACT_CONTR_OFCS (AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID) values (:A, :O, 1)",
               {{"A", audit}, {"O", served}});
    db.execute("insert into AUDIT_CONTRACT_PRODUCTS (AUDIT_ID, PRODUCT_ID, CONTRACTOR_OFFICE_ID) values (:A, 1, :O)",
               {{"A", audit}, {"O", priced}});
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Tom')");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME) values (1, 'Fieldwork')");
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID, CLIENT_PREMISE_ID) values (90, current_date, 60, :C, 1, :O)",
               {{"C", client}, {"O", visited}});
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");

    app.ui.expectDialog<TCRMContractorsFormOffices>([&](TCRMContractorsFormOffices& form) {
        GridDriver grid(form.FOffices.FDataModule.View);
        for (const char* name : {"Served", "Priced", "Visited", "Closed"}) {
            grid.select("OFFICE_NAME", name);
            app.ui.expectMessage("Delete record?", "Yes");
            if (QString(name) != "Closed")
                app.ui.expectError("RecordInUse");
            app.ui.trigger(form, "acOfficeDelete");
        }
        app.ui.trigger(form, "acClose");
    });
    Details().ShowContractorOffices(client);
    EXPECT_EQ(db.rows("select OFFICE_NAME from CRM_CONTRACTOR_OFFICES order by 1"),
              QStringList({"Priced", "Served", "Visited"}));
    EXPECT_EQ(
        db.rows("select 'served', CONTRACTOR_OFFICE_ID from AUDIT_CONTRACT_CONTR_OFCS union all "
                "select 'priced', CONTRACTOR_OFFICE_ID from AUDIT_CONTRACT_PRODUCTS union all "
                "select 'visited', CLIENT_PREMISE_ID from TIMESHEET_WORKRECORDS"),
        QStringList({"served|" + served.toString(), "priced|" + priced.toString(), "visited|" + visited.toString()}));
}

// Deleted several at once, each premise goes for itself: the one before a refused one stays deleted, the refused one
// and those after it stay whole, and the list shows what is stored.
TEST(Premises, SeveralDeletedAtOnceGoEachForItselfUntilOneIsRefused)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 client = AClientWhoseEngagementServesOne(db, {"A depot", "B served", "C yard"}, "B served", "Sofia");
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.restart("ANNA");

    app.ui.expectDialog<TCRMContractorsFormOffices>([&](TCRMContractorsFormOffices& form) {
        GridDriver grid(form.FOffices.FDataModule.View);
        grid.select("OFFICE_NAME", "A depot");
        grid.select("OFFICE_NAME", "C yard", Qt::ShiftModifier);
        app.ui.expectMessage("Delete record?", "Yes");
        app.ui.expectError("RecordInUse");
        app.ui.trigger(form, "acOfficeDelete");
        app.ui.verify();
        EXPECT_EQ(grid.rows({"OFFICE_NAME"}), QStringList({"B served", "C yard"}));
        app.ui.trigger(form, "acClose");
    });
    Details().ShowContractorOffices(client);
    EXPECT_EQ(db.rows("select OFFICE_NAME from CRM_CONTRACTOR_OFFICES order by 1"),
              QStringList({"B served", "C yard"}));
}

TEST(Premises, ANewPremiseBelongsToItsClientAndKnowsItsKeyOnceSaved)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme");
    TInstance<TCRMContractorsFormAddressOffice> form(client, Value());
    app.ui.show(form);
    EXPECT_EQ(form.DataModule().fbdsAddress["CONTRACTOR_ID"], client);
    EXPECT_TRUE(app.ui.text(form, "OFFICE_NAME").isEmpty());
    app.ui.type(form, "OFFICE_NAME", "Depot");
    app.ui.click(form, "Save");
    EXPECT_EQ(form.DataModule().FOfficeID,
              app.database().scalar("select OFFICE_ID from CRM_CONTRACTOR_OFFICES where CONTRACTOR_ID = :C",
                                    {{"C", client}}));
}

/// A premise's address gives its place, city, postal code and line their access keys, as a contact address does.
TEST(Premises, TheirAddressNamesItsPlaceWithItsAccessKeys)
{
    TestApp app;
    TInstance<TCRMContractorsFormAddressOffice> form(AddClient(app.database(), "Acme"), Value());
    app.ui.show(form);
    QStringList captions;
    for (const char* part : {"ADDRESS_REGION_NAME", "ADDRESS_CITY_NAME", "ADDRESS_POSTAL_CODE", "ADDRESS_LINE"})
        for (const LayoutView* layout : form.findChildren<LayoutView*>())
            if (const LayoutItem* item = layout->findItem(part))
                captions << item->caption();
    EXPECT_EQ(captions.join('|').toStdString(), "State/Region|&City|&Postal Code|&Address line");
}

/// The client editor's premises of `client`, open in the program's own connection as the editor opens them.
struct PremisesInTheEditor
{
    PremisesInTheEditor(TestApp& app, qint64 client)
    {
        app.ui.show(*part);
        part->OpenDataSets(client, read, update);
    }
    /// The client's save: its updates applied in its transaction, then the data sets closed.
    void save()
    {
        {
            const SaveScope saving(update);
            part->ApplyUpdates();
        }
        part->CloseDataSets();
    }
    /// Deletes the named premises in the editor's list as its user does, answering Yes to each question.
    void remove(TestApp& app, std::initializer_list<const char*> names)
    {
        GridDriver grid(*part, "tvOffices");
        for (const char* name : names) {
            grid.select("OFFICE_NAME", name);
            app.ui.expectMessage("Delete record?", "Yes");
            app.ui.trigger(*part, "acOfficeDelete");
        }
    }

    Transaction read{VelDM->cnVel, Transaction::ReadOnly};
    Transaction update{VelDM->cnVel};
    const std::unique_ptr<TCRMContractorsFrameEditPart> part =
        CRMContractorEditParts().at(TContractorEditPart::Premises)();
};

// In the client editor a deletion waits for the client's save, and a premise added meanwhile does not undo it.
TEST(Premises, TheEditorDeletesThemWithTheClient)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme");
    insertRow(app.database(), "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", "Old depot"}},
              "OFFICE_ID");
    PremisesInTheEditor editor(app, client);
    TCRMContractorsFrameEditPart* part = editor.part.get();
    GridDriver grid(*part, "tvOffices");
    editor.remove(app, {"Old depot"});
    TypePremise(app.ui, "New depot", {});
    app.ui.trigger(*part, "acOfficeNew");
    EXPECT_EQ(grid.rows({"OFFICE_NAME"}), QStringList{"New depot"});
    EXPECT_EQ(Premises(app.database(), client).size(), 2) << "the deletion waits";
    editor.save();
    EXPECT_EQ(Premises(app.database(), client), QStringList{"New depot|<null>|+359 2 555"});
}

// Anna deletes a premise in the client editor, which waits for its save, and Ben deletes it too from the client's list
// meanwhile: her save stores the rest, the premise being gone as she asked. Her save found it gone and was refused,
// as the record having been deleted by another user, at every try, so that nothing she had typed could be stored.
// The yard that she deleted beside it goes with her save, though the write that found the depot gone took back what
// the save had written before it.
TEST(Premises, OneThatAColleagueDeletedBeforeTheEditorsSaveIsGoneAsAsked)
{
    TestApp app{TestApp::Server};
    for (const char* login : {"ANNA", "BEN"})
        app.addUser(login, {{"Contractors", aclWrite}});
    const qint64 client = AddClient(app.database(), "Acme");
    for (const char* name : {"Yard", "Old depot", "Shed"})
        insertRow(app.database(), "VIEW_CRM_CONTRACTOR_OFFICES", {{"CONTRACTOR_ID", client}, {"OFFICE_NAME", name}},
                  "OFFICE_ID");
    app.restart("ANNA");
    PremisesInTheEditor editor(app, client);
    editor.remove(app, {"Yard", "Old depot"});
    {
        Connection ben(app.database().options("BEN"));
        Transaction remove(ben);
        remove.executeOnRow(
            SqlText::dynamic("delete from VIEW_CRM_CONTRACTOR_OFFICES where OFFICE_NAME = 'Old depot'"));
        // And adds one of his own, which her save leaves alone.
        remove.execute(SqlText::dynamic("insert into VIEW_CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME) values "
                                        "(:C, 'Annex')"),
                       {{"C", client}});
        remove.commit();
    }
    editor.save();
    EXPECT_EQ(Premises(app.database(), client), QStringList({"Annex|<null>|<null>", "Shed|<null>|<null>"}));
}

// Anna deletes in the client editor a premise that an engagement's terms name, and a yard beside it: her save stores
// the rest and keeps the premise, which comes back into the list, and tells her so. It was refused "The record is in
// use." at every try, with the premise gone from the list, so that nothing she had typed could be stored.
TEST(Premises, OneInUseThatTheEditorDeletesStaysAndItsSaveStoresTheRest)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    const qint64 client = AClientWhoseEngagementServesOne(db, {"Served", "Yard"}, "Served", "Leeds");
    app.restart("ANNA");
    PremisesInTheEditor editor(app, client);
    TCRMContractorsFrameEditPart* part = editor.part.get();
    GridDriver grid(*part, "tvOffices");
    editor.remove(app, {"Served", "Yard"});
    app.ui.expectMessage("The record is in use, so it stays: \"Served\". The rest is saved.");
    {
        const SaveScope saving(editor.update);
        part->ApplyUpdates();
    }
    EXPECT_EQ(grid.rows({"OFFICE_NAME"}), QStringList{"Served"});
    part->CloseDataSets();
    EXPECT_EQ(db.rows("select OFFICE_NAME from CRM_CONTRACTOR_OFFICES where CONTRACTOR_ID = :C", {{"C", client}}),
              QStringList{"Served"});
}

/// The room below a premise dialog's address editors, its language's line aside.
DialogRoom RoomOf(QWidget& dialog)
{
    return roomBelowEditors(dialog, [](const QWidget& editor) {
        return editor.objectName().startsWith("ADDRESS_") && !editor.objectName().startsWith("ADDRESS_lg");
    });
}

// A client's premise and an office of the firm share one dialog, which is as high as what it shows, with the address
// in one line or, for a country that keeps addresses in parts, in its parts, also after a change back to one line. A
// dialog closed at the height it took for itself opens again as high as what it shows; one that the user made higher,
// as high as he left it.
TEST(Premises, TheDialogOfAPremiseOrAnOfficeIsAsHighAsWhatItShows)
{
    TestApp app;
    app.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME, COUNTRY_DETAILED_ADDRESS) "
                           "values ('BG', 'Bulgaria', 1)");
    app.database().execute("insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('GB', 'United Kingdom')");
    const qint64 client = AddClient(app.database(), "Acme");
    const auto fits = [&app](QWidget& dialog) {
        const int line = dialog.fontMetrics().lineSpacing();
        for (const char* country : {"United Kingdom", "Bulgaria", "United Kingdom"}) {
            SCOPED_TRACE(country);
            app.ui.type(dialog, "ADDRESS_COUNTRY_CODE", country);
            const DialogRoom room = RoomOf(dialog);
            EXPECT_EQ(app.ui.isShown(dialog, "ADDRESS_STREET"), std::string_view(country) == "Bulgaria");
            EXPECT_LT(room.belowTheEditors, 2 * line) << "at a height of " << dialog.height();
            EXPECT_GT(room.belowTheEditors, 0);
            EXPECT_EQ(room.squeezed, QStringList());
        }
    };
    int closedAt = 0;
    const auto fitsAndIsMadeHigher = [&app, &fits, &closedAt](QWidget& dialog) {
        fits(dialog);
        dialog.resize(dialog.width(), closedAt = dialog.height() + 100);
        app.ui.click(dialog, "Cancel");
    };
    const auto asClosed = [&app, &closedAt](QWidget& dialog) {
        EXPECT_EQ(dialog.height(), closedAt);
        app.ui.type(dialog, "ADDRESS_COUNTRY_CODE", "Bulgaria");
        app.ui.type(dialog, "ADDRESS_COUNTRY_CODE", "United Kingdom");
        UiDriver::settle();
        EXPECT_EQ(dialog.height(), closedAt) << "the user's height holds while what it shows changes";
        app.ui.click(dialog, "Cancel");
    };
    const auto fitsAndIsClosed = [&app, &fits](QWidget& dialog) {
        fits(dialog);
        app.ui.click(dialog, "Cancel");
    };
    const std::function<void(QWidget&)> openings[] = {fitsAndIsClosed, fitsAndIsMadeHigher, asClosed};
    {
        SCOPED_TRACE("a client's premise");
        for (const auto& opening : openings) {
            app.ui.expectDialog<TCRMContractorsFormAddressOffice>(opening);
            EXPECT_FALSE(Details().NewContractorOffice(client));
        }
    }
    {
        SCOPED_TRACE("an office of the firm");
        for (const auto& opening : openings) {
            app.ui.expectDialog<TCRMOrganisationFormAddressOffice>(opening);
            EXPECT_FALSE(AuditApp->Get<ICRMOrganisation>().NewOffice());
        }
    }
}

// A premise that the database refuses is not stored, and its window stays open with what was typed.
TEST(Premises, ARefusedPremiseLeavesNothingAndTheWindowOpen)
{
    TestApp app;
    const qint64 client = AddClient(app.database(), "Acme");
    app.database().execute("create exception NO_DEPOTS 'No depots here'");
    app.database().execute("create trigger NO_DEPOTS for CRM_CONTRACTOR_OFFICES before insert as begin "
                           "if (new.OFFICE_NAME = 'Depot') then exception NO_DEPOTS; end");
    app.ui.expectDialog<TCRMContractorsFormAddressOffice>([&](TCRMContractorsFormAddressOffice& premise) {
        app.ui.type(premise, "OFFICE_NAME", "Depot");
        app.ui.expectError("No depots here");
        app.ui.click(premise, "Save");
        EXPECT_TRUE(premise.isVisible());
        EXPECT_EQ(app.ui.text(premise, "OFFICE_NAME"), "Depot");
        app.ui.type(premise, "OFFICE_NAME", "Store");
        app.ui.click(premise, "Save");
    });
    EXPECT_TRUE(Details().NewContractorOffice(client));
    EXPECT_EQ(Premises(app.database(), client), QStringList{"Store|<null>|<null>"});
}

} // namespace
} // namespace quenley::test
