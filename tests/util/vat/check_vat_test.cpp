/*
 * Runs the VAT check client against a local HTTP server in place of the real service. The fixture
 * stores the server's address in the settings, a test prepares the answer, the client sends its
 * SOAP request, and the test then examines both the request that the server recorded and the
 * response that the client decoded.
 */
#include "platform/xml/xml.h"
#include "support/error_text.h"
#include "support/http/http_server.h"
#include "util/vat/check_vat.h"

#include <QSettings>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

struct CheckVat : testing::Test
{
    CheckVat() { QSettings().setValue("Services/VatCheck", server.url("/vies").toString()); }

    // The body is inserted as it stands and relies on the prefixes t and e that the envelope
    // declares. Call this before the client does, since the server answers from what it was given.
    void answerWith(const QByteArray& body, int status = 200)
    {
        server.serve("/vies", {"<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/' "
                               "xmlns:t='urn:ec.europa.eu:taxud:vies:services:checkVat:types'><e:Header/><e:Body>" +
                                   body + "</e:Body></e:Envelope>",
                               status});
    }

    // Needs at least one recorded request. The prefix s is bound here to the SOAP namespace, so
    // the match does not depend on the prefix the client chose.
    QString sentMessage() const
    {
        return xml::Document::fromBytes(server.requests().last().body)
            .root()
            .selectFirst("/s:Envelope/s:Body/*", {{"s", "http://schemas.xmlsoap.org/soap/envelope/"}})
            .toXml();
    }

    HttpServer server;
};

TEST_F(CheckVat, AsksTheConfiguredServiceInSoap)
{
    answerWith("<t:checkVatResponse><t:countryCode>BG</t:countryCode><t:requestDate>2024-03-05+01:00</t:requestDate>"
               "<t:valid>true</t:valid><t:name>Одит ООД</t:name></t:checkVatResponse>");
    const TCheckVatResponse response = GetCheckVatPort().checkVat({"BG", "1<2"});

    EXPECT_EQ(sentMessage(), R"(<checkVat xmlns="urn:ec.europa.eu:taxud:vies:services:checkVat:types">)"
                             "<countryCode>BG</countryCode><vatNumber>1&lt;2</vatNumber></checkVat>");
    EXPECT_EQ(server.requests().last().headers["soapaction"], "\"\"");
    EXPECT_TRUE(response.valid);
    // The offset +01:00 is dropped and the calendar day stays as written.
    EXPECT_EQ(response.requestDate, QDate(2024, 3, 5));
    EXPECT_EQ(response.name, "Одит ООД");
    // An element missing from the answer leaves its value unset, which differs from an empty text.
    EXPECT_FALSE(response.address);
}

TEST_F(CheckVat, AnApproximateCheckSendsOnlyWhatIsGivenToTheDescribedPort)
{
    server.serve(
        "/wsdl",
        {"<definitions xmlns='http://schemas.xmlsoap.org/wsdl/'><service name='checkVatService'><port name='checkVatPort'>"
         "<address xmlns='http://schemas.xmlsoap.org/wsdl/soap/' location='" +
         server.url("/vies").toEncoded() + "'/></port></service></definitions>"});
    answerWith(
        "<t:checkVatApproxResponse><t:valid>false</t:valid><t:traderCityMatch>2</t:traderCityMatch></t:checkVatApproxResponse>");
    const auto response =
        GetCheckVatPort(true, server.url("/wsdl").toString()).checkVatApprox({{"BG", "1"}, {.City = "Sofia"}});

    EXPECT_TRUE(sentMessage().endsWith("</vatNumber><traderCity>Sofia</traderCity></checkVatApprox>"));
    EXPECT_FALSE(response.valid);
    // The code 2 means a mismatch that the service reported, whereas the name, absent from the
    // answer, has no code at all.
    EXPECT_EQ(response.traderMatch.City, TMatchCode::Invalid);
    EXPECT_FALSE(response.traderMatch.Name);
}

TEST_F(CheckVat, NoVerdictIsAnErrorRatherThanAnInvalidNumber)
{
    const auto failure = [] { return errorOf([] { GetCheckVatPort().checkVat({"BG", "1"}); }); };
    // Nothing is served at the address yet, so this must run before the first answerWith.
    EXPECT_THAT(failure(), HasSubstr("404"));
    answerWith("<e:Fault><faultstring>MS_UNAVAILABLE</faultstring></e:Fault>", 500);
    // The fault's own text takes precedence over the HTTP status 500.
    EXPECT_EQ(failure(), "MS_UNAVAILABLE");
    server.serve("/vies", {"<html>Sign in to the proxy"});
    EXPECT_THAT(failure(), HasSubstr("not understood"));
}

} // namespace
} // namespace quenley::test
