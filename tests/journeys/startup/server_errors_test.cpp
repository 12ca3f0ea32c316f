#include "core/errors/exception_dialog.h"
#include "core/errors/send_report_dialog.h"
#include "core/errors/server_exceptions.h"
#include "core/services/process_state.h"
#include "platform/system/files.h"
#include "practice/people/currencies/currencies_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/http/http_server.h"

#include <QMessageBox>
#include <QPointer>

#include <gmock/gmock.h>

namespace quenley {
namespace {

using test::TestApp;
using testing::HasSubstr;

class ServerErrors : public testing::Test
{
protected:
    ServerErrors()
    {
        const qint64 anna = app.addUser(
            "ANNA",
            {{"Administration", aclWrite}, {"HR", aclWrite}, {"Nomenclatures", aclWrite}, {"Planning", aclWrite}});
        app.database().execute("update EMPLOYEE set EMPLOYEE_EMAIL = 'anna@firm.example' where EMPLOYEE_ID = :ID",
                               {{"ID", anna}});
        app.start("ANNA");
        GlobalExceptionHandler().Install();
    }

    /// As a command of the program would.
    static bool Run(const char* sql)
    {
        return guard([&] { VelDM->fdtVel.execute(SqlText::dynamic(sql)); });
    }

    TestApp app{TestApp::Server, TestApp::NotStarted};
    test::UiDriver& ui = app.ui;
};

TEST_F(ServerErrors, WhatNobodyForesawShowsItsReportWhichIsSavedAndSent)
{
    test::HttpServer service;
    service.serve("/v1/Report", test::ServedAnswer{});
    QSettings().setValue(kExceptionReportAddress, service.url("/v1").toString());
    const QTemporaryDir folder;

    ui.expectDialog<TVelExceptionsDialog>([&](QWidget& dialog) {
        EXPECT_THAT(ui.text(dialog, "lbMessage").toStdString(), HasSubstr("NO_SUCH_COLUMN"));
        ui.screenshot(dialog, "exception");
        ui.expectFile(folder.filePath("report.log"));
        ui.trigger(dialog, "acSave");
        ui.trigger(dialog, "acDetails");
        ui.screenshot(dialog, "exception_details");
        ui.expectDialog<TVelExceptionsDialogSend>([&](QWidget& send) {
            ui.type(send, "meNote", "Записвах \"параметър\"");
            ui.screenshot(send, "exception_send");
            ui.expectMessage("Exception report was sent.");
            ui.trigger(send, "acSend");
        });
        ui.trigger(dialog, "acSend");
        ui.trigger(dialog, "acOk");
    });
    Run("select NO_SUCH_COLUMN from RDB$DATABASE");

    const QByteArray saved = readFile(folder.filePath("report.log"));
    for (const char* expected :
         {"Application: Quenley\r\n", "Database version: 2.5.4.10\r\n", "ErrorCode: 335544569\r\n",
          "SQL: select NO_SUCH_COLUMN", "Memory: ", "Exception stack\r\n", "quenley::Transaction::execute"})
        EXPECT_THAT(saved.toStdString(), HasSubstr(expected));

    const test::ServedRequest request = service.requests().at(0);
    const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(sent["senderEmail"].toString(), "anna@firm.example");
    EXPECT_EQ(sent["note"].toString(), "Записвах \"параметър\"");
    EXPECT_EQ(sent["log"].toString(), QString(saved).remove('\r').chopped(1));
}

TEST_F(ServerErrors, ARefusalMeantForTheUserIsAPlainMessageInEveryWindow)
{
    const auto expectPlain = [this](const QString& text) {
        ui.expectDialog<QMessageBox>([this, text](QMessageBox& box) {
            EXPECT_THAT(box.text().toStdString(), HasSubstr(text.toStdString()));
            EXPECT_TRUE(box.detailedText().isEmpty());
            ui.click(box, "OK");
        });
    };

    auto& currencies = app.open<TNomCurrencyFormEdit>("acNomCurrencies");
    test::GridDriver grid(currencies);
    expectPlain("Not all required fields are filled in.");
    grid.append({{"CURRENCY_NAME", "Euro"}});
    ui.settle();

    expectPlain("No name entered.");
    Run("execute procedure CORE_UPDATE_PARAM('CUSTOM', '', '', '')");
    expectPlain("You don't have permission.");
    Run("select * from CRM_CONTRACTORS");
    // A copy of a version that a colleague deleted meanwhile.
    expectPlain("The record has been deleted by another user, or is no longer available to you.");
    Run("select * from RA_RISKVERSION_COPY(-1, 'Copy')");
}

/// The server's refusals reach the user in words of their own, never as the key that the schema gives them.
TEST_F(ServerErrors, EveryRefusalThatTheSchemaRaisesHasItsMessage)
{
    const QStringList raised = app.database().rows(
        "select trim(E.RDB$MESSAGE) from RDB$EXCEPTIONS E where E.RDB$SYSTEM_FLAG = 0 and exists (select 1 from "
        "RDB$DEPENDENCIES D where D.RDB$DEPENDED_ON_NAME = E.RDB$EXCEPTION_NAME and D.RDB$DEPENDED_ON_TYPE = 7)");
    ASSERT_GT(raised.size(), 40);
    QStringList unregistered;
    for (QString key : raised) {
        if (key.endsWith('.'))
            key.chop(1);
        if (!FIBExceptionsList().IsRegistered(key))
            unregistered.append(key);
    }
    EXPECT_THAT(unregistered, testing::IsEmpty());
}

TEST_F(ServerErrors, ALostServerIsAskedAboutUntilItIsBack)
{
    const char* const question = "Server connection is lost. Do you want to reconnect?";
    app.server().stop();

    ui.expectMessage(question, "Yes");
    ui.expectDialog([&](QWidget& again) {
        app.server().start();
        ui.click(again, "Yes");
    });
    EXPECT_FALSE(Run("select 1 from RDB$DATABASE"));
    ui.settle();

    EXPECT_TRUE(VelDM->cnVel.isOpen());
    EXPECT_TRUE(Run("execute procedure CORE_UPDATE_PARAM('CUSTOM', 'Back', '', '')"));
}

// A list reads and writes in a transaction of its own, which the server's restart took. Once the user has
// reconnected, Refresh may say once that the connection was lost, and then reads the list again.
TEST_F(ServerErrors, AListReadBeforeTheServerWentIsReadAgainOnceItIsBack)
{
    app.database().execute("insert into VIEW_NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values ('EUR', 'Euro')");
    auto& currencies = app.open<TNomCurrencyFormEdit>("acNomCurrencies");
    test::GridDriver grid(currencies);
    ASSERT_EQ(grid.rows({"CURRENCY_CODE"}), QStringList{"EUR"});
    app.server().restart();
    VelDM->cnVel.reconnect();
    app.database().execute("insert into VIEW_NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values ('USD', 'Dollar')");

    std::vector<int> asked;
    for (int refresh = 0; refresh < 3; ++refresh) {
        asked.push_back(0);
        ui.onOtherDialog([&](QWidget& question) {
            ++asked.back();
            ui.click(question, "Yes");
        });
        ui.trigger(currencies, "acRefresh");
    }
    EXPECT_LE(asked[0], 1);
    EXPECT_EQ(asked[1] + asked[2], 0) << "asked to reconnect on every Refresh";
    EXPECT_EQ(grid.rows({"CURRENCY_CODE"}), (QStringList{"EUR", "USD"}));
}

// Rows typed or deleted in a list before the server went away, and saved as it is gone or once it is back, stay so in
// the window through the question, and a Save stores them: it asked to reconnect again at every Save, connected as it
// was, until the window was closed and the changes with it. The connection's own question may come first, as soon as
// the program notices the loss, or the error handler's at the Save.
TEST_F(ServerErrors, ChangesMadeBeforeTheServerWentAreKeptAndStoredOnceItIsBack)
{
    app.database().execute("insert into VIEW_NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME) values ('GBP', 'Pound')");
    const struct
    {
        const char* how;
        const char* added; ///< or none, to delete the pound
        bool back;
    } cases[] = {
        {"a row typed, saved while it is gone", "EUR", false},
        {"a row typed, saved once it is back", "USD", true},
        {"a row deleted, saved once it is back", nullptr, true},
    };
    for (const auto& [how, added, back] : cases) {
        SCOPED_TRACE(how);
        const QPointer currencies = &app.open<TNomCurrencyFormEdit>("acNomCurrencies");
        test::GridDriver grid(*currencies);
        if (added) {
            grid.append({{"CURRENCY_CODE", added}, {"CURRENCY_NAME", QString(added) + " money"}});
        } else {
            grid.select("CURRENCY_CODE", "GBP");
            ui.expectMessage("Delete", "Yes");
            ui.trigger(*currencies, "acDSDelete");
        }
        const QStringList shown = grid.rows({"CURRENCY_CODE"});
        if (back)
            app.server().restart();
        else
            app.server().stop();
        QStringList asked;
        ui.onOtherDialog([&](QWidget& question) {
            asked << dynamic_cast<QMessageBox&>(question).text();
            if (!back)
                app.server().start();
            ui.click(question, "Yes");
        });
        for (int save = 0; save < 2 && currencies; ++save) {
            EXPECT_EQ(grid.rows({"CURRENCY_CODE"}), shown) << "kept in the window";
            ui.trigger(*currencies, "acSave");
            ui.settle();
        }
        EXPECT_FALSE(currencies) << "closed by a Save that stored it";
        EXPECT_THAT(asked, testing::Each(testing::AnyOf("Server connection is lost. Do you want to reconnect?",
                                                        "Lost database connection. Reconnect?")));
        EXPECT_THAT(asked.size(), testing::Le(1));
        if (currencies)
            currencies->close();
    }
    EXPECT_EQ(app.database().rows("select CURRENCY_CODE, CURRENCY_NAME from NOM_CURRENCY order by 1"),
              QStringList({"EUR|EUR money", "USD|USD money"}));
}

// Declined once, the offer to reconnect is not made again on the way out: each part that closed asked it anew, three
// times and more. A program kept open by the user asks again at the next Exit.
TEST_F(ServerErrors, WithTheServerGoneTheUserCanStillLeave)
{
    app.open<TNomCurrencyFormEdit>("acNomCurrencies");
    app.server().stop();

    QStringList asked;
    QString stay = "No";
    ui.onOtherDialog([&](QWidget& question) {
        const auto* box = dynamic_cast<QMessageBox*>(&question);
        const QString text = box ? box->text() : question.windowTitle();
        asked << text;
        ui.click(question, text == "Close application?" ? stay : "No");
    });
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        stay = answer;
        asked.clear();
        app.trigger("acServiceExit");
        EXPECT_EQ(asked.filter("econnect").size(), stay == "Yes" ? 1 : 0) << asked.join(" | ").toStdString();
        EXPECT_EQ(TFormUtils::FindForm<TMain>() == nullptr, stay == "Yes");
        if (stay == "No")
            ui.settle();
    }
}

// What the user arranged in a run that ends with the server gone is kept on this computer, and stored on the server at
// the next logon: it was lost, a window's layout and the program's own settings being written to the server or nowhere.
// A list with nothing to save closes too: the end of its transaction refused with the loss, it kept the program open.
TEST_F(ServerErrors, TheSettingsOfARunThatEndsWithTheServerGoneComeBackAtTheNextLogon)
{
    QStringList arranged;
    {
        test::GridDriver grid(app.open<TNomCurrencyFormEdit>("acNomCurrencies"));
        const QStringList builtIn = grid.titles();
        grid.dragTitle("CURRENCY_NAME", "CURRENCY_CODE");
        arranged = grid.titles();
        ASSERT_NE(arranged, builtIn);
    }
    app.server().stop();
    // Yes to leave with the window open, No to every offer to reconnect.
    ui.onOtherDialog([&](QWidget& question) {
        const auto* box = dynamic_cast<QMessageBox*>(&question);
        ui.click(question, box && box->text() == "Close application?" ? "Yes" : "No");
    });
    app.trigger("acServiceExit");
    ASSERT_FALSE(TFormUtils::FindForm<TMain>());

    app.server().start();
    app.start("ANNA");
    EXPECT_EQ(test::GridDriver(app.open<TNomCurrencyFormEdit>("acNomCurrencies")).titles(), arranged);
    app.useFreshProfile();
    app.restart();
    EXPECT_EQ(test::GridDriver(app.open<TNomCurrencyFormEdit>("acNomCurrencies")).titles(), arranged)
        << "stored on the server";
}

// The settings left waiting on one computer do not undo what the user arranged on another since: the first computer's
// next logon stored its run's layout over the newer one of the second.
TEST_F(ServerErrors, SettingsLeftWaitingOnOneComputerGiveWayToThoseStoredSinceOnAnother)
{
    // A computer is its local files, which the program finds through these.
    const auto computer = [] { return std::pair{qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME")}; };
    const auto sitAt = [](const std::pair<QByteArray, QByteArray>& files) {
        qputenv("XDG_CONFIG_HOME", files.first);
        qputenv("XDG_DATA_HOME", files.second);
    };
    const auto arrange = [&](const char* moved) {
        test::GridDriver grid(app.open<TNomCurrencyFormEdit>("acNomCurrencies"));
        const QStringList builtIn = grid.titles();
        grid.dragTitle(moved, "CURRENCY_CODE");
        const QStringList arranged = grid.titles();
        EXPECT_NE(arranged, builtIn);
        return arranged;
    };

    const auto first = computer();
    const QStringList waiting = arrange("CURRENCY_SYMBOL");
    app.server().stop();
    // Leave, and do not reconnect.
    ui.onOtherDialog([&](QWidget& question) {
        ui.click(question, qobject_cast<QMessageBox*>(&question)->text() == "Close application?" ? "Yes" : "No");
    });
    app.trigger("acServiceExit");
    ASSERT_FALSE(TFormUtils::FindForm<TMain>());

    app.server().start();
    app.useFreshProfile();
    app.start("ANNA");
    const QStringList stored = arrange("CURRENCY_NAME");
    ASSERT_NE(stored, waiting);
    app.stop();

    sitAt(first);
    app.start("ANNA");
    EXPECT_EQ(test::GridDriver(app.open<TNomCurrencyFormEdit>("acNomCurrencies")).titles(), stored);
    app.useFreshProfile();
    app.restart();
    EXPECT_EQ(test::GridDriver(app.open<TNomCurrencyFormEdit>("acNomCurrencies")).titles(), stored) << "on the server";
}

// A restart that the user asks for while the server is gone closes the program as Exit does, and then starts it again:
// its logon says whether the server is back, rather than the program ending with nothing after it.
TEST_F(ServerErrors, WithTheServerGoneARestartStillStartsTheProgramAgain)
{
    app.server().stop();

    ui.onOtherDialog([&](QWidget& question) { ui.click(question, "No"); });
    app.trigger("acServiceRestartApp");

    EXPECT_FALSE(TFormUtils::FindForm<TMain>());
    EXPECT_TRUE(RestartRequested);
}

} // namespace
} // namespace quenley
