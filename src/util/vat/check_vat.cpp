/*
 * Asks the VIES register about VAT numbers over SOAP. An operation builds a request element inside
 * an envelope, posts the whole document, and copies the children of the answer into plain structs.
 * Faults, failed statuses and unexpected answers become exceptions in one place, so the operations
 * go on only with an answer element in hand. The port itself holds just the endpoint, which is
 * settled beforehand from an argument, the settings or the service's description.
 */
#include "util/vat/check_vat.h"

#include "platform/system/http.h"
#include "platform/xml/xml.h"
#include "util/procs/invariant_values.h"

#include <QCoreApplication>
#include <QSettings>

namespace quenley {

namespace {

// Gives the free functions below a translation context for `tr`.
struct CheckVat
{
    Q_DECLARE_TR_FUNCTIONS(CheckVat)
};

constexpr auto kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr auto kTypesNamespace = "urn:ec.europa.eu:taxud:vies:services:checkVat:types";
constexpr auto kPublishedEndpoint = "https://ec.europa.eu/taxation_customs/vies/services/checkVatService";
constexpr auto kPublishedWsdl = "https://ec.europa.eu/taxation_customs/vies/checkVatService.wsdl";

/// Visits the details in the order of the service's schema, each with the middle part of its element's name.
template <class Details, class Visit>
void ForEachDetail(Details& details, Visit visit)
{
    // Callers add a prefix and sometimes a suffix: "Street" becomes "traderStreet" in texts and
    // "traderStreetMatch" in match codes. The request's elements are appended in the order of
    // these lines, so moving one changes the message.
    visit(QString("Name"), details.Name);
    visit(QString("CompanyType"), details.CompanyType);
    visit(QString("Street"), details.Street);
    visit(QString("Postcode"), details.Postcode);
    visit(QString("City"), details.City);
}

// An unset text leaves the element out, while an empty one is still written as an empty element.
void AppendOptional(const xml::Element& message, const QString& name, const std::optional<QString>& text)
{
    if (text)
        message.appendChild(name, *text);
}

std::optional<QString> OptionalText(const xml::Element& message, const QString& name)
{
    const xml::Element element = message.child(name);
    return element ? std::optional(element.text()) : std::nullopt;
}

// Returns the operation's element, not the envelope, so that callers can append further children
// after the number. `Call` gets back to the envelope through the element's document.
xml::Element NewMessage(const QString& operation, const TCheckVat& request)
{
    const xml::Element body = xml::Document().ensureRoot("soap:Envelope", kEnvelopeNamespace).appendChild("soap:Body");
    const xml::Element message = body.appendChildInNamespace(kTypesNamespace, operation);
    message.appendChild("countryCode", request.countryCode);
    message.appendChild("vatNumber", request.vatNumber);
    return message;
}

// A body that is not XML, such as an HTML error page, gives a null element instead of an
// exception, so that `Call` can still report the HTTP status.
xml::Element BodyOf(const HttpResponse& response)
{
    try {
        return xml::Document::fromBytes(response.body).root().child("Body");
    } catch (const xml::XmlError&) {
        return {};
    }
}

xml::Element Call(const QUrl& endpoint, const xml::Element& message)
{
    const HttpResponse response =
        sendHttp({.url = endpoint,
                  .method = "POST",
                  .headers = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "\"\""}},
                  .body = message.document().toBytes(),
                  // The register's answer names one company.
                  .limit = 256 * 1024});
    // A fault comes with an error status, and says more than the status does.
    const xml::Element body = BodyOf(response);
    if (const xml::Element fault = body.child("Fault"))
        throw Error(fault.child("faultstring").text());
    response.requireSuccess();

    // The answer is named after the request: "checkVat" is answered by "checkVatResponse".
    const xml::Element answer = body.child(message.localName() + "Response");
    if (!answer)
        throw Error(CheckVat::tr("The answer of the VAT register is not understood."));
    return answer;
}

// The first ten characters are the date as yyyy-MM-dd; text that does not parse gives an invalid
// QDate. A validity that cannot be read counts as false.
TVatVerdict VerdictOf(const xml::Element& answer)
{
    // The date may be followed by a time zone.
    return {{answer.child("countryCode").text(), answer.child("vatNumber").text()},
            QDate::fromString(answer.child("requestDate").text().left(10), Qt::ISODate),
            TextToBoolDefault(answer.child("valid").text().trimmed(), false)};
}

// The prefixes "w" and "s" belong to this query alone and need not match those in the description.
// Unlike in `BodyOf`, malformed XML is an error for the caller.
QUrl EndpointInWsdl(const QUrl& wsdl)
{
    const QString location =
        xml::Document::fromBytes(sendHttp({.url = wsdl, .limit = 1024 * 1024}).requireSuccess().body,
                                 {.name = wsdl.toString()})
            .root()
            .evaluate("w:service[@name='checkVatService']/w:port[@name='checkVatPort']/s:address/@location",
                      {{"w", "http://schemas.xmlsoap.org/wsdl/"}, {"s", "http://schemas.xmlsoap.org/wsdl/soap/"}});
    if (location.isEmpty())
        throw Error(CheckVat::tr("%1 does not describe the VAT register.").arg(wsdl.toString()));
    return location;
}

} // namespace

TCheckVatResponse TCheckVatPort::checkVat(const TCheckVat& request) const
{
    const xml::Element answer = Call(FEndpoint, NewMessage("checkVat", request));
    return {VerdictOf(answer), OptionalText(answer, "name"), OptionalText(answer, "address")};
}

TCheckVatApproxResponse TCheckVatPort::checkVatApprox(const TCheckVatApprox& request) const
{
    const xml::Element message = NewMessage("checkVatApprox", request);
    ForEachDetail(request.trader,
                  [&](const QString& name, const auto& text) { AppendOptional(message, "trader" + name, text); });
    AppendOptional(message, "requesterCountryCode", request.requesterCountryCode);
    AppendOptional(message, "requesterVatNumber", request.requesterVatNumber);

    const xml::Element answer = Call(FEndpoint, message);
    // Sets only the verdict; the optional members start unset and are filled below.
    TCheckVatApproxResponse response{VerdictOf(answer)};
    ForEachDetail(response.trader,
                  [&](const QString& name, auto& text) { text = OptionalText(answer, "trader" + name); });
    ForEachDetail(response.traderMatch, [&](const QString& name, auto& match) {
        // Missing or non-numeric text converts to 0, which lies below `Valid`, so the match stays
        // unset, as it does for 4. A 2 becomes `Invalid`.
        const int code = answer.child("trader" + name + "Match").text().toInt();
        if (code >= int(TMatchCode::Valid) && code <= int(TMatchCode::NotProcessed))
            match = TMatchCode(code);
    });
    response.traderAddress = OptionalText(answer, "traderAddress");
    response.requestIdentifier = answer.child("requestIdentifier").text();
    return response;
}

TCheckVatPort GetCheckVatPort(bool useWsdl, const QString& address)
{
    const QVariant configured = useWsdl ? QSettings().value("Services/VatCheckWsdl", kPublishedWsdl)
                                        : QSettings().value("Services/VatCheck", kPublishedEndpoint);
    const QUrl url = address.isEmpty() ? configured.toString() : address;
    // With `useWsdl` the description is downloaded here, so getting the port can already wait and
    // fail.
    return TCheckVatPort(useWsdl ? EndpointInWsdl(url) : url);
}

} // namespace quenley
