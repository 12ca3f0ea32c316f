/*
 * Drives the company register search of the CRM through its dialog, with a local HTTP server in
 * the register's place. The fixture writes the register's address, ID and secret into QSettings
 * and serves canned answers by path. A test first says what is to happen in the dialog, then calls
 * Search, which opens it. What the search returned and the requests that reached the server are
 * compared afterwards. The one-time code sent with a request depends on the time, so it is also
 * tested alone, and one test replaces the clock.
 */
#include "core/modules/contractors.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "practice/crm/register_search/register_search_form.h"
#include "services/legal_database/company_register.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/http/http_server.h"

#include <QSettings>

namespace quenley::test {
namespace {

// The secret "12345678901234567890" of the examples of RFC 6238.
constexpr auto kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

TEST(OneTimeCode, IsThatOfTheStandardsExamples)
{
    // The code is a number, so leading zeros are lost: the six digits 081804 at 1111111109 compare
    // as 81804, and 005924 at 1234567890 as 5924.
    for (const auto& [time, code] : {std::pair{59, 287082}, std::pair{1111111109, 81804}, std::pair{1234567890, 5924},
                                     std::pair{2000000000, 279037}})
        EXPECT_EQ(OneTimeCode(kSecret, time), code) << time;
    EXPECT_EQ(OneTimeCode("gezdgnbvgy3tqojqgezdgnbvgy3tqojq", 59), 287082) << "in either case";
    // Neither '-' nor '!' belongs to the Base32 alphabet; such a secret is refused with an Error
    // rather than decoded in part.
    EXPECT_THROW(OneTimeCode("NOT-BASE32!", 59), Error);
}

// The fields of "seat" are reached by dotted names such as seat.addressSettlement. The two
// companies differ in town, and only the second has a post code, so the details shown tell which
// row is selected.
const QByteArray kCompanies = R"([
  {"id": "1", "companyName": "Acme", "uic": "121212121", "legalForm": "Ltd",
   "seat": {"addressCountryCode": "BGR", "addressDistrict": "Sofia City", "addressDistrictEkatte": "SOF",
            "addressSettlement": "Sofia", "addressStreet": "Vitosha", "addressStreetNumber": "1",
            "contactsPhone": "+359 2 1", "deeper": {"ignored": "x"}}},
  {"id": "2", "companyName": "Acme Trading", "uic": "131313131", "legalForm": "JSC",
   "seat": {"addressCountryCode": "BGR", "addressSettlement": "Varna", "addressPostCode": "9000"}}
])";

struct Register : testing::Test
{
    Register()
    {
        QSettings().setValue("Services/CompanyRegister", server.url("/register/").toString());
        QSettings().setValue("Services/CompanyRegisterID", 42);
        QSettings().setValue("Services/CompanyRegisterSecret", kSecret);
        // Paths are given here as plain text, with the space and the Cyrillic letters as they are;
        // the percent-encoded form is checked on the requests received.
        server.serve("/register/CompanyList/Company/Acme.json", {.body = kCompanies});
        server.serve("/register/CompanyList/Company/Acme Ltd.json", {.body = "[]"});
        server.serve("/register/CompanyList/Company/.json", {.body = "[]"});
        server.serve("/register/CompanyList/Company/Шумен/1.json", {.body = "[]"});
        server.serve("/register/CompanyList/Company/Down.json", {.body = "down", .status = 503});
    }
    ~Register() override
    {
        // Now is static and outlives the test. Left alone, it would keep a lambda that refers to a
        // local variable of a test already finished.
        TCompanyRegister::Now = [] { return QDateTime::currentSecsSinceEpoch(); };
    }

    // Empty when the dialog is cancelled. The dialog opens within this call, so its expectation
    // has to be registered before.
    std::optional<TRegisterCompany> Search(const QString& text) const
    {
        return AuditApp->Get<ICRMContractorRegisterSearch>().SearchInRegister(text);
    }

    // Declared before the app, so it is destroyed after it and the app never outlives the server
    // it talks to.
    HttpServer server;
    TestApp app;
};

TEST_F(Register, FindsCompaniesAndHandsTheChosenOneToTheEditor)
{
    app.ui.expectDialog<TCRMContractorsSearchInRegister>([&](TCRMContractorsSearchInRegister& dialog) {
        GridDriver grid(dialog, "grClients");
        EXPECT_EQ(grid.rows(), QStringList({"Acme|121212121|Ltd", "Acme Trading|131313131|JSC"}));
        // The first row is selected on opening, and the seat below follows the selection: Sofia
        // for Acme, then post code 9000 for Acme Trading.
        EXPECT_EQ(app.ui.text(dialog, "seat.addressSettlement"), "Sofia");
        grid.select("companyName", "Acme Trading");
        EXPECT_EQ(app.ui.text(dialog, "seat.addressPostCode"), "9000");
        app.ui.check(dialog, "cbCopyToContactInfo", false);
        EXPECT_EQ(UiDriver::find<DataGrid>(dialog, "grClients").view().places().maximumScrollX(), 0)
            << "the legal form in sight beside the name and code";
        app.ui.screenshot(dialog, "register_search");
        app.ui.trigger(dialog, "acSelect");
    });
    const std::optional<TRegisterCompany> chosen = Search("Acme");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Fields.value("companyName"), "Acme Trading");
    EXPECT_EQ(chosen->Fields.value("seat.addressCountryCode"), "BGR");
    // This box was not touched in the dialog, so it shows the default; the other was unticked
    // there.
    EXPECT_TRUE(chosen->OverrideExisting);
    EXPECT_FALSE(chosen->CopyToContactInfo);

    const ServedRequest request = server.requests().at(0);
    EXPECT_EQ(request.url.toString(QUrl::FullyEncoded), "/register/CompanyList/Company/Acme.json");
    EXPECT_EQ(request.headers["x-regid"], "42");
    EXPECT_EQ(request.headers["accept"], "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(request.headers["accept-charset"], "UTF-8, *;q=0.8");

    // The choice of the check boxes is there when the dialog opens again; Cancel hands nothing over.
    app.ui.expectDialog<TCRMContractorsSearchInRegister>([&](TCRMContractorsSearchInRegister& dialog) {
        EXPECT_FALSE(dialog.cbCopyToContactInfo.value().toBool());
        EXPECT_TRUE(dialog.cbOverrideExisting.value().toBool());
        EXPECT_FALSE(app.ui.isEnabled(dialog, "acSelect")) << "nothing found yet";
        app.ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(Search({}));
}

// Each request carries the code of its own moment, however long the dialog has been open.
TEST_F(Register, EverySearchSendsItsOwnCodeAndItsTextEncoded)
{
    // With steps of 30 seconds this is the last second of step 37037036, and 60 seconds later is
    // step 37037038, so the two codes must differ.
    qint64 now = 1111111109;
    TCompanyRegister::Now = [&now] { return now; };
    app.ui.expectDialog<TCRMContractorsSearchInRegister>([&](TCRMContractorsSearchInRegister& dialog) {
        GridDriver grid(dialog, "grClients");
        EXPECT_EQ(grid.rows().size(), 2u);
        now += 60;
        // A space, no text at all, and Cyrillic with a slash: each must arrive as one last segment
        // of the path.
        for (const QString text : {"Acme Ltd", "", "Шумен/1"}) {
            dialog.SetSearchText(text);
            app.ui.trigger(dialog, "acSearch");
            EXPECT_TRUE(grid.rows().isEmpty()) << "the results of the last search only";
        }
        app.ui.expectMessage("The company register answers: 503");
        dialog.SetSearchText("Down");
        app.ui.trigger(dialog, "acSearch");
        // A failed search leaves the dialog open, so the user can try again or cancel.
        EXPECT_TRUE(dialog.isVisible());
        app.ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(Search("Acme"));

    QStringList paths;
    QList<QByteArray> codes;
    for (const ServedRequest& request : server.requests()) {
        // Section 4 runs from the fourth slash to the end:
        // "/register/CompanyList/Company/Acme.json" gives "Acme.json". A slash of the text sent
        // unencoded would show here as "/1.json" instead of "%2F1.json".
        paths << request.url.toString(QUrl::FullyEncoded).section('/', 4);
        codes << request.headers["x-key"];
    }
    EXPECT_EQ(paths, QStringList({"Acme.json", "Acme%20Ltd.json", ".json", "%D0%A8%D1%83%D0%BC%D0%B5%D0%BD%2F1.json",
                                  "Down.json"}));
    EXPECT_EQ(codes.at(0), QByteArray::number(OneTimeCode(kSecret, 1111111109)));
    EXPECT_EQ(codes.at(1), QByteArray::number(OneTimeCode(kSecret, 1111111169)));
    EXPECT_NE(codes.at(0), codes.at(1));
}

TEST_F(Register, WithoutItsSettingsTheSearchSaysWhatIsMissing)
{
    // The fixture has stored the secret already, so it is taken out again before the dialog opens.
    QSettings().remove("Services/CompanyRegisterSecret");
    app.ui.expectDialog<TCRMContractorsSearchInRegister>([&](TCRMContractorsSearchInRegister& dialog) {
        dialog.SetSearchText("Acme");
        app.ui.expectError("Services/CompanyRegisterSecret");
        app.ui.trigger(dialog, "acSearch");
        app.ui.trigger(dialog, "acCancel");
    });
    EXPECT_FALSE(Search({}));
    // The missing setting stops the search before anything is sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace quenley::test
