#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/rights/acl_dm.h"
#include "platform/data/errors.h"
#include "platform/system/process.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "risk/catalogue/ra_risks_form.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_template.h"
#include "services/reports/report_template_item.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class RiskCatalogueJourney : public testing::Test
{
protected:
    TRARisksFormList& list() { return app.open<TRARisksFormList>("acRARisks"); }

    /// Each version with its areas and their factors, in code order.
    QStringList catalogue()
    {
        return db.rows("select V.VERSION_CODE, V.VERSION_NAME, R.RISK_CODE, R.RISK_NAME, R.RISK_DEFAULT_WEIGHT, "
                       "F.FACTOR_CODE, F.FACTOR_NAME, F.FACTOR_WEIGHT from RA_RISK_VERSIONS V "
                       "left join RA_RISKS R on R.VERSION_ID = V.VERSION_ID "
                       "left join RA_RISK_FACTORS F on F.RISK_ID = R.RISK_ID "
                       "order by V.VERSION_ID, R.RISK_CODE, F.FACTOR_CODE");
    }

    static void addFactor(TRARisksFormEdit& editor, const QString& code, const QString& name, double weight)
    {
        editor.fbdsFactors.append();
        editor.fbdsFactors.set("FACTOR_CODE", code);
        editor.fbdsFactors.set("FACTOR_NAME", name);
        editor.fbdsFactors.set("FACTOR_WEIGHT", Decimal::fromDouble(weight));
        editor.fbdsFactors.post();
    }

    /// A version with two areas of the factors given, entered before anything is stored.
    void newVersion(TRARisksFormList& window)
    {
        ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
            editor.ibdsMain.set("VERSION_CODE", "RF-26");
            editor.ibdsMain.set("VERSION_NAME", "Risk factors 2026");
            for (const auto& [code, name] : {std::pair{"FR", "Fraud"}, {"IT", "Information systems"}}) {
                editor.fbdsRisks.append();
                editor.fbdsRisks.set("RISK_CODE", code);
                editor.fbdsRisks.set("RISK_NAME", name);
                // Each factor is entered while its area is still being inserted.
                addFactor(editor, "1", QString(name) + " history", 0.25);
                addFactor(editor, "2", QString(name) + " controls", 0.5);
                addFactor(editor, "3", QString(name) + " change", 0.125);
            }
            ui.screenshot(editor, "risk-factors-edit");
            ui.trigger(editor, "acSave");
        });
        ui.trigger(window, "acNew");
        ui.verify();
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
};

TEST_F(RiskCatalogueJourney, AVersionIsBuiltCopiedWithNewKeysAndDeleted)
{
    const QStringList before = catalogue();
    auto& window = list();
    newVersion(window);
    QStringList built = catalogue();
    for (const QString& before : before)
        built.removeOne(before);
    ASSERT_EQ(built.size(), 6);
    EXPECT_EQ(built[0], "RF-26|Risk factors 2026|FR|Fraud|0.00|1|Fraud history|0.2500");
    EXPECT_EQ(built[5], "RF-26|Risk factors 2026|IT|Information systems|0.00|3|Information systems change|0.1250");
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_NAME", "Risk factors 2026"));
    const qint64 source = window.ibdsMain["VERSION_ID"].toInt64();
    ui.screenshot(window, "risk-factors");

    // The copy proposes "Copy of" and the name; its areas and factors have keys of their own.
    ui.expectInput("Copy of Risk factors 2026");
    ui.trigger(window, "acCopy");
    const qint64 copy = window.ibdsMain["VERSION_ID"].toInt64();
    EXPECT_NE(copy, source);
    EXPECT_EQ(window.ibdsMain["VERSION_NAME"].toString(), "Copy of Risk factors 2026");
    const QString shape = "select R.RISK_CODE, R.RISK_NAME, F.FACTOR_CODE, F.FACTOR_NAME, F.FACTOR_WEIGHT "
                          "from RA_RISKS R join RA_RISK_FACTORS F on F.RISK_ID = R.RISK_ID where R.VERSION_ID = :V "
                          "order by 1, 3";
    EXPECT_EQ(db.rows(shape, {{"V", copy}}), db.rows(shape, {{"V", source}}));
    EXPECT_EQ(db.scalar("select count(*) from RA_RISK_FACTORS F join RA_RISKS R on R.RISK_ID = F.RISK_ID "
                        "where R.VERSION_ID in (:S, :C)",
                        {{"S", source}, {"C", copy}})
                  .toInt(),
              12);
    EXPECT_EQ(db.rows("select VERSION_CODE from RA_RISK_VERSIONS where VERSION_ID = :C", {{"C", copy}}),
              QStringList{"RF-26"});

    // A version in use by a planning assessment stays; the copy, in use by none, goes with its areas and factors.
    const qint64 universe =
        db.scalar(
              "insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) values ('G', 'Group') returning UNIVERSE_ID")
            .toInt64();
    db.execute("insert into RA_ASSESSMENTS (ASSESSMENT_NAME, AUDIT_PERIOD, UNIVERSE_ID, RISK_VERSION_ID) "
               "values ('2026', 2026, :U, :V)",
               {{"U", universe}, {"V", source}});
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_ID", source));
    ui.expectMessage("Delete record?", "Yes");
    ui.expectError("RiskVersionInUse");
    ui.trigger(window, "acDelete");
    EXPECT_EQ(db.scalar("select count(*) from RA_RISKS where VERSION_ID = :V", {{"V", source}}).toInt(), 2);
    // The user reads the program's words for the refusal, not the server's key.
    try {
        VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_RA_RISK_VERSIONS where VERSION_ID = :V"),
                              {{"V", source}});
        ADD_FAILURE() << "A version in use was deleted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(error),
                  "A risk assessment of the planning was made on this version of the risk factors, so it cannot be "
                  "deleted.");
    }

    ASSERT_TRUE(window.ibdsMain.locate("VERSION_ID", copy));
    ui.expectMessage("Delete record?", "No");
    ui.trigger(window, "acDelete");
    EXPECT_TRUE(window.ibdsMain.locate("VERSION_ID", copy));
    ui.expectMessage("Delete record?", "Yes");
    ui.trigger(window, "acDelete");
    EXPECT_FALSE(window.ibdsMain.locate("VERSION_ID", copy));
    EXPECT_EQ(db.scalar("select count(*) from RA_RISKS where VERSION_ID = :V", {{"V", copy}}).toInt(), 0);
    EXPECT_EQ(
        db.scalar("select count(*) from RA_RISK_FACTORS where RISK_ID not in (select RISK_ID from RA_RISKS)").toInt(),
        0);
}

// The editor has no record commands of its own: each of its lists takes the keys for its own rows. With a factor
// chosen, Ctrl+Del deletes that factor and not its area, and Insert begins a factor of the area; with an area chosen,
// Ctrl+Del deletes the area with its factors.
TEST_F(RiskCatalogueJourney, EachListOfTheEditorTakesTheKeysForItsOwnRows)
{
    auto& window = list();
    newVersion(window);
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_NAME", "Risk factors 2026"));
    const qint64 version = window.ibdsMain["VERSION_ID"].toInt64();
    ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
        GridDriver areas(editor, "grRisks"), factors(editor, "grFactors");
        areas.select("RISK_CODE", "FR");
        factors.select("FACTOR_CODE", "2");
        ui.expectMessage("Delete record?", "Yes");
        ui.press(editor, "Ctrl+Del");
        EXPECT_EQ(factors.rows({"FACTOR_CODE"}), (QStringList{"1", "3"}));
        EXPECT_EQ(areas.rows({"RISK_CODE"}), (QStringList{"FR", "IT"}));

        factors.select("FACTOR_CODE", "3");
        ui.press(editor, "Insert");
        EXPECT_EQ(editor.fbdsFactors.state(), DataSet::State::Insert);
        EXPECT_FALSE(editor.fbdsRisks.isEditing());
        factors.type("FACTOR_CODE", "4");
        factors.type("FACTOR_NAME", "Fraud incentives");
        factors.type("FACTOR_WEIGHT", "0.1");
        factors.post();

        areas.select("RISK_CODE", "IT");
        ui.expectMessage("Delete record?", "Yes");
        ui.press(editor, "Ctrl+Del");
        EXPECT_EQ(areas.rows({"RISK_CODE"}), QStringList{"FR"});
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_EQ(db.rows("select R.RISK_CODE, F.FACTOR_CODE, F.FACTOR_NAME from RA_RISKS R "
                      "join RA_RISK_FACTORS F on F.RISK_ID = R.RISK_ID where R.VERSION_ID = :V order by 1, 2",
                      {{"V", version}}),
              (QStringList{"FR|1|Fraud history", "FR|3|Fraud change", "FR|4|Fraud incentives"}));
}

// The editor's Print lists each area of the version with its weighted factors below it, as the editor shows them.
TEST_F(RiskCatalogueJourney, ThePrintedVersionListsEachAreaWithItsFactors)
{
    auto& window = list();
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_CODE", "PR-26"));
    QString printed;
    ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
        ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
            const QList<TReportTemplateItem*> items = chooser.Template().LoadItems();
            ASSERT_FALSE(items.isEmpty());
            QTemporaryDir folder;
            QFile pdf(folder.filePath("risks.pdf"));
            pdf.open(QIODevice::WriteOnly);
            items.first()->SaveToStream(pdf);
            pdf.close();
            printed = runProcess({"pdftotext", {pdf.fileName(), "-"}}).output.simplified();
            chooser.close();
        });
        ui.trigger(editor, "acPrint");
        editor.close();
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    const QStringList order{"Compliance",    "Regulation", "Fraud",   "Cash handled", "1.0000",
                            "Past findings", "1.5000",     "Systems", "Change"};
    qsizetype at = 0;
    for (const QString& text : order) {
        const qsizetype found = printed.indexOf(text, at);
        EXPECT_GE(found, 0) << text.toStdString() << " after " << at << " in " << printed.toStdString();
        at = found < 0 ? at : found;
    }
}

TEST_F(RiskCatalogueJourney, ANewVersionCancelledLeavesNothingAndALongNameIsCutInTheProposal)
{
    const QString before = db.scalar("select count(*) from RA_RISK_VERSIONS").toString();
    auto& window = list();
    ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
        editor.ibdsMain.set("VERSION_CODE", "X");
        editor.fbdsRisks.append();
        editor.fbdsRisks.set("RISK_NAME", "Posted with its version");
        editor.fbdsRisks.post();
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(window, "acNew");
    ui.verify();
    EXPECT_EQ(db.scalar("select count(*) from RA_RISK_VERSIONS").toString(), before);
    EXPECT_EQ(db.scalar("select count(*) from RA_RISKS where RISK_NAME = 'Posted with its version'").toInt(), 0);

    // 55 characters: the proposal keeps "Copy of " and the first 52 of them.
    const QString name = QString("Catalogue of the internal audit department, edition 7").leftJustified(55, 'x');
    db.execute("insert into RA_RISK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('L', :N)", {{"N", name}});
    ui.trigger(window, "acRefresh");
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_NAME", name));
    ui.expectDialog<QInputDialog>([&](QInputDialog& dialog) {
        EXPECT_EQ(dialog.textValue(), "Copy of " + name.left(52));
        dialog.reject();
    });
    ui.trigger(window, "acCopy");
    ui.verify();
}

TEST_F(RiskCatalogueJourney, AVersionAColleagueDeletedIsNotOpenedForEditingAsANewOne)
{
    auto& window = list();
    db.execute("insert into RA_RISK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('OLD', 'Gone meanwhile')");
    ui.trigger(window, "acRefresh");
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_NAME", "Gone meanwhile"));
    db.execute("delete from RA_RISK_VERSIONS where VERSION_NAME = 'Gone meanwhile'");
    const QStringList before = catalogue();
    ui.onOtherDialog([&](QWidget& shown) {
        if (auto* editor = dynamic_cast<TRARisksFormEdit*>(&shown)) {
            editor->ibdsMain.set("VERSION_CODE", "NEW");
            editor->ibdsMain.set("VERSION_NAME", "Typed into nobody's version");
            ui.trigger(*editor, "acSave");
        }
    });
    ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_EQ(catalogue(), before);
}

// The editor is a data-bound window: closing it with a change asks "Apply updates?", and Refresh asks "Apply updates
// before refreshing data?". Each answer does what it says, as a colleague's connection finds: Yes stores, No keeps the
// change in the window's transaction for its close to store or drop, Cancel leaves the window as it was.
TEST_F(RiskCatalogueJourney, TheEditorsQuestionsOnClosingAndRefreshingDoWhatTheyAnswer)
{
    db.execute("insert into RA_RISK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('Q', 'As stored')");
    auto& window = list();
    ui.trigger(window, "acRefresh");
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_CODE", "Q"));
    const auto stored = [&] { return db.scalar("select VERSION_NAME from RA_RISK_VERSIONS where VERSION_CODE = 'Q'"); };
    struct Case
    {
        const char* refresh;    ///< the answer to Refresh's question; none for no Refresh
        const char* close;      ///< the answer on closing; none when it must not ask
        const char* afterwards; ///< what a colleague reads once the editor is gone
        const char* whileOpen;  ///< and what he read after the Refresh
    };
    const Case cases[] = {
        {nullptr, "Yes", "Renamed 0", nullptr},     // stored at the close
        {nullptr, "No", "Renamed 0", nullptr},      // dropped
        {"Yes", nullptr, "Renamed 2", "Renamed 2"}, // stored by Refresh, nothing left to ask
        {"No", "Yes", "Renamed 3", "Renamed 2"},    // kept by Refresh, stored at the close
        {"No", "No", "Renamed 3", "Renamed 3"},     // kept by Refresh, dropped at the close
        {"Cancel", "Yes", "Renamed 5", "Renamed 3"} // Refresh does nothing
    };
    int index = 0;
    for (const Case& c : cases) {
        const QString name = "Renamed " + QString::number(index++);
        SCOPED_TRACE(name.toStdString());
        ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
            ui.type(editor, "VERSION_NAME", name);
            if (c.refresh) {
                ui.expectMessage("Apply updates before refreshing data?", c.refresh);
                ui.trigger(editor, "acRefresh");
                ui.verify();
                EXPECT_EQ(stored().toString(), QString(c.whileOpen));
                EXPECT_EQ(UiDriver::text(editor, "VERSION_NAME"), name) << "the window shows the change it keeps";
            }
            if (c.close) {
                ui.expectMessage("Apply updates?", "Cancel");
                editor.close();
                ui.verify();
                EXPECT_TRUE(editor.isVisible()) << "Cancel keeps the window open";
                ui.expectMessage("Apply updates?", c.close);
            }
            editor.close();
        });
        ui.trigger(window, "acEdit");
        ui.verify();
        EXPECT_EQ(stored().toString(), QString(c.afterwards));
    }
}

/// The risk factors stand in the ribbon context "Planning", whose tab is tinted yellow.
TEST_F(RiskCatalogueJourney, TheTabIsTintedYellow)
{
    EXPECT_EQ(list().findChild<Ribbon*>()->contextColor("rcData").name(), "#ffff00");
}

// The catalogue is the planning's: a login with "Planning" at read opens the list and a version in its editor, and is
// offered no change that the server refuses; at write every change is offered.
TEST(RiskCatalogueOnServer, ALoginThatOnlyReadsThePlanningIsOfferedNoChangeOfTheCatalogue)
{
    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const auto offered = [&](TACLType planning) {
        TVelACLDM(app.database().admin())
            .SaveLevels(firm.staff.manager, {{"Audits", aclWrite}, {"Planning", planning}});
        app.restart("OKAFOR");
        auto& window = app.open<TRARisksFormList>("acRARisks");
        QStringList commands;
        for (const char* command : {"acNew", "acEdit", "acCopy", "acDelete"})
            if (UiDriver::isEnabled(window, command))
                commands << command;
        ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
            if (UiDriver::action(editor, "acSave").isVisible())
                commands << "editor.acSave";
            if (!editor.fbdsRisks.isReadOnly())
                commands << "editor.areas";
            editor.close();
        });
        ui.trigger(window, "acEdit");
        ui.verify();
        window.close();
        return commands;
    };
    EXPECT_THAT(offered(aclWrite),
                testing::ElementsAre("acNew", "acEdit", "acCopy", "acDelete", "editor.acSave", "editor.areas"));
    EXPECT_THAT(offered(aclRead), testing::ElementsAre("acEdit"));
}

// What Refresh applied in the editor's transaction, its question answered No, went with the server's restart, and
// cannot be written again. The Save after the loss says so once and shows the version as it is stored, where every
// later Save asked again to reconnect until the editor was closed and the change with it; a change typed then is
// stored.
TEST(RiskCatalogueOnServer, AChangeThatTheServersRestartUndidIsToldOnceAndTheEditorReadsTheStoredVersion)
{
    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    TVelACLDM(app.database().admin()).SaveLevels(firm.staff.manager, {{"Audits", aclWrite}, {"Planning", aclWrite}});
    app.database().execute("insert into RA_RISK_VERSIONS (VERSION_CODE, VERSION_NAME) values ('Q', 'As stored')");
    app.restart("OKAFOR");
    GlobalExceptionHandler().Install();
    auto& window = app.open<TRARisksFormList>("acRARisks");
    ASSERT_TRUE(window.ibdsMain.locate("VERSION_CODE", "Q"));
    const auto stored = [&] {
        return app.database().scalar("select VERSION_NAME from RA_RISK_VERSIONS where VERSION_CODE = 'Q'").toString();
    };
    QStringList told;
    ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& editor) {
        ui.type(editor, "VERSION_NAME", "Applied, not committed");
        ui.expectMessage("Apply updates before refreshing data?", "No");
        ui.trigger(editor, "acRefresh");
        ui.verify();
        app.server().restart();
        ui.onOtherDialog([&](QWidget& message) {
            told << dynamic_cast<QMessageBox&>(message).text();
            ui.click(message, told.back().contains("reconnect") ? "Yes" : "OK");
        });
        for (int save = 0; save < 3 && editor.isVisible() && told.filter("undid").isEmpty(); ++save)
            ui.trigger(editor, "acSave");
        ASSERT_TRUE(editor.isVisible()) << told.join(" | ").toStdString();
        EXPECT_EQ(UiDriver::text(editor, "VERSION_NAME"), "As stored") << "read again";
        ui.type(editor, "VERSION_NAME", "Typed after the loss");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEdit");
    ui.verify();
    EXPECT_EQ(stored(), "Typed after the loss");
    EXPECT_THAT(told.join(" | ").toStdString(), testing::HasSubstr("undid"));
    EXPECT_LE(told.filter("reconnect").size(), 1) << told.join(" | ").toStdString();
    EXPECT_EQ(told.filter("undid").size(), 1) << told.join(" | ").toStdString();
}

} // namespace
} // namespace quenley::test
