/*
 * Feeds mutated answers of outside services to the code that reads them, to see that each answer
 * is either used properly or refused. Each test gives a Fuzzer its seeds and a dictionary and runs
 * a lambda on the inputs: the lambda returns when the answer was usable and throws when it was
 * not, and expectReadAndRefused judges the summary. The geocoder and company parsers get the bytes
 * directly. The other tests go through a local HttpServer, whose handler returns a captured
 * variable that the lambda must set before it starts a request. A broken rule is reported with
 * ADD_FAILURE, which lets the run go on.
 */
#include "app/maintenance/version_list.h"
#include "platform/data/data_set.h"
#include "platform/data/table_file.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "services/legal_database/company_register.h"
#include "services/map/geocoder.h"
#include "services/map/tile_source.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/test_app.h"
#include "support/http/http_server.h"
#include "util/downloads/publisher.h"
#include "util/vat/check_vat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

namespace quenley::test {
namespace {

/// What the address search services answer, and what a proxy or a service that changed may answer instead: a point
/// on the globe, nothing, or an error that says the answer is no JSON.
TEST(ServiceAnswersFuzz, GeocoderAnswersGiveAPointOnTheGlobeOrNothing)
{
    // Two shapes of answer, two seeds each: a list of objects with lat and lon, and nested
    // resourceSets whose coordinates put the latitude first. Both shapes appear with quoted and
    // with bare numbers.
    const QByteArrayList seeds{
        R"([{"place_id":1,"lat":"42.6977","lon":"23.3219","display_name":"Vitosha 1, Sofia","importance":0.6}])",
        R"([{"lat":-42.25,"lon":23.5},{"lat":"1","lon":"1"}])",
        R"({"resourceSets":[{"estimatedTotal":1,"resources":[{"point":{"type":"Point","coordinates":[42.69,23.32]}}]}]})",
        R"({"resourceSets":[{"resources":[{"point":{"coordinates":["43.2","27.9"]}}]}],"statusCode":200})"};
    Fuzzer fuzzer("geocoder answers", seeds);
    // Most byte mutations break the JSON; some inputs keep it and change one value to another.
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        // The lookbehind wants a colon, bracket or comma before the text, so the first key after a
        // brace is never matched, though a key after a comma is. Group 1 leaves out the blanks in
        // front.
        static const QRegularExpression value(R"((?<=[:\[,])\s*("[^"]*"|-?[0-9][0-9.eE+-]*))");
        QList<QRegularExpressionMatch> values;
        for (const QRegularExpressionMatch& match : value.globalMatch(QString::fromUtf8(seed)))
            values << match;
        // Besides choosing between the two kinds of mutation, this keeps both lists below from
        // being empty when an index is drawn from their size.
        if (values.isEmpty() || !mutator.chance(40) || mutator.dictionary.isEmpty())
            return mutator.mutate(seed);
        const QRegularExpressionMatch& chosen = values[mutator.below(quint32(values.size()))];
        QString text = QString::fromUtf8(seed);
        // Only group 1 is replaced, so the punctuation around it survives: with the entry "nan" in
        // its quotes, "lat":"42.6977" becomes "lat":"nan", which is still JSON and reaches the
        // reading of the number. The offsets fit because the text is decoded in the same way as
        // for the match.
        text.replace(chosen.capturedStart(1), chosen.capturedLength(1),
                     QString::fromUtf8(mutator.dictionary[mutator.below(quint32(mutator.dictionary.size()))]));
        return text.toUtf8();
    };
    fuzzer.dictionary = {
        "\"nan\"", "\"inf\"",  "\"-inf\"", "\"1e308\"",        "1e999",          "-0",      "\"\"",     "null", "[]",
        "{}",      "\"lat\":", "\"lon\":", "\"coordinates\":", "\"resources\":", "\\u0000", "\"42,69\""};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        int found = 0;
        // The input does not tell which service it imitates, so it is read as an answer of both,
        // and a point from either is enough. An exception from the first reading ends the input
        // before the second is tried.
        for (const TMapLocationService service : {mlsOpenStreetMap, mlsBingMaps}) {
            const std::optional<TGPSCoordinates> point = ParseGeocodingAnswer(service, 200, input);
            if (!point)
                continue;
            ++found;
            // The finite check is needed beside the limits: a NaN compares false with everything,
            // so the two range tests alone would let it through.
            if (!std::isfinite(point->Lon) || !std::isfinite(point->Lat) || std::abs(point->Lon) > 180 ||
                std::abs(point->Lat) > 90)
                ADD_FAILURE() << "An answer gives the point " << point->Lon << ", " << point->Lat;
        }
        // An answer that parses but holds no point raises no error by itself, so it is turned into
        // a refusal here.
        if (found == 0)
            throw Error("No point");
    });
    expectReadAndRefused(summary);
}

/// The companies that the register answers, loaded into the results of the search window as it loads them: every
/// field a text of at most 255 characters.
TEST(ServiceAnswersFuzz, CompanyRegisterAnswersAreListedOrRefused)
{
    // The first three literals join into one seed, a list of two companies; the others are a
    // single company outside a list and an empty list. The id and the post code come as text and
    // as numbers, and the seat is an object or null.
    const QByteArrayList seeds{
        R"([{"id":"1","companyName":"Acme","uic":"121212121","legalForm":"Ltd","seat":{"addressCountryCode":"BGR",)"
        R"("addressSettlement":"Sofia","addressStreet":"Vitosha","addressStreetNumber":"1","deeper":{"x":"y"}}},)"
        R"({"id":2,"companyName":"Acme Trading","uic":"131313131","seat":{"addressPostCode":9000}}])",
        R"({"id":"3","companyName":"Шумен АД","deedStatus":"E","seat":null,"contacts":[1,2]})", "[]"};
    Fuzzer fuzzer("company register answers", seeds);
    fuzzer.dictionary = {"{\"seat\":{\"seat\":{\"seat\":{}}}}",
                         "\"companyName\":",
                         "\"seat.addressLine\":",
                         "1e308",
                         "null",
                         "true",
                         "[",
                         "]",
                         "\\ud800",
                         "\"\""};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        // The table is made anew for each input, so rows of an earlier one cannot influence the
        // loading.
        DataSet companies;
        companies.createTable({Field{"id", FieldType::String, 255}, Field{"companyName", FieldType::String, 255},
                               Field{"uic", FieldType::String, 255}, Field{"seat.addressLine", FieldType::String, 255},
                               Field{"seat.addressPostCode", FieldType::String, 255}});
        const DataSet::Batch batch(companies);
        for (const TRegisterRecord& company : TCompanyRegister::Companies(input)) {
            Record values;
            // A key without a column in the table is left out, not set. An answer without
            // companies loads no row and still counts as read.
            for (auto field = company.begin(); field != company.end(); ++field)
                if (companies.hasField(field.key()))
                    values.set(field.key(), field.value());
            companies.load(values);
        }
    });
    expectReadAndRefused(summary);
}

/// What the VAT register answers over SOAP, as a proxy or a changed service may garble them: both kinds
/// of check give a verdict, or an error that says the answer is not understood. The answers come from a web server on
/// the loopback address, as the register's would.
TEST(ServiceAnswersFuzz, VatRegisterAnswersGiveAVerdictOrAnError)
{
    // The opening that both seeds share. It declares the prefixes e and t and leaves Envelope and
    // Body open, so each seed has to close them itself.
    const QByteArray envelope = "<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/' "
                                "xmlns:t='urn:ec.europa.eu:taxud:vies:services:checkVat:types'><e:Header/><e:Body>";
    // One seed for each kind of check. Since the server gives the same bytes to both calls, an
    // undamaged seed has the response element of only one of them.
    const QByteArrayList seeds{
        envelope + "<t:checkVatResponse><t:countryCode>BG</t:countryCode><t:vatNumber>121212121</t:vatNumber>"
                   "<t:requestDate>2024-03-05+01:00</t:requestDate><t:valid>true</t:valid><t:name>Одит ООД</t:name>"
                   "<t:address>Vitosha 1\nSofia</t:address></t:checkVatResponse></e:Body></e:Envelope>",
        envelope + "<t:checkVatApproxResponse><t:countryCode>DE</t:countryCode><t:requestDate>2024-03-05"
                   "</t:requestDate><t:valid>false</t:valid><t:traderName>Acme</t:traderName><t:traderCityMatch>2"
                   "</t:traderCityMatch><t:traderNameMatch>1</t:traderNameMatch><t:requestIdentifier>WAPIAAAA"
                   "</t:requestIdentifier></t:checkVatApproxResponse></e:Body></e:Envelope>"};
    HttpServer server;
    // The address is stored before GetCheckVatPort is called below, and leads to the loopback
    // server.
    QSettings().setValue("Services/VatCheck", server.url("/vies").toString());
    QByteArray answer;
    // The handler reads the variable at each request, so it is registered once and still serves
    // the current input.
    server.serve("/vies", [&](const ServedRequest&) { return ServedAnswer{answer}; });
    Fuzzer fuzzer("VAT register answers", seeds);
    // Pieces of the XML with values at the edge: 9999-99-99 has the form of a date but is none,
    // &#0; is a character that XML forbids, and -2147483649 is one below the smallest 32-bit
    // integer.
    fuzzer.dictionary = {
        "<t:valid>",       "</t:valid>", "true",   "1",
        "<t:requestDate>", "9999-99-99", "+99:99", "<e:Fault><faultstring>MS_UNAVAILABLE</faultstring></e:Fault>",
        "e:Body",          "&#0;",       "]]>",    "<![CDATA[",
        "Match>",          "-2147483649"};
    const TCheckVatPort port = GetCheckVatPort();
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        answer = input;
        int verdicts = 0;
        // Keeps the refusal of one check while the other is still tried. When both refuse, it
        // holds the second one's error.
        std::exception_ptr failure;
        try {
            port.checkVat({"BG", "121212121"});
            ++verdicts;
        } catch (const Error&) {
            failure = std::current_exception();
        }
        try {
            const TCheckVatApproxResponse approximate = port.checkVatApprox({{"DE", "1"}, {.City = "Berlin"}});
            const TTraderDetails<TMatchCode>& matches = approximate.traderMatch;
            // The codes are compared as integers because an enum variable can hold a number that
            // none of its names stands for. A match that the answer does not give is an empty
            // optional and is skipped.
            for (const std::optional<TMatchCode>& match :
                 {matches.Name, matches.CompanyType, matches.Street, matches.Postcode, matches.City})
                if (match && (int(*match) < int(TMatchCode::Valid) || int(*match) > int(TMatchCode::NotProcessed)))
                    ADD_FAILURE() << "A match of the trader is " << int(*match);
            ++verdicts;
        } catch (const Error&) {
            failure = std::current_exception();
        }
        // No verdict means that both catch blocks ran, so the pointer is set, as rethrow_exception
        // requires. One verdict is enough for the input to count as read.
        if (verdicts == 0)
            std::rethrow_exception(failure);
    });
    expectReadAndRefused(summary);
}

// Encodes the picture in memory. The format must be named, since a buffer has no file name to take
// it from.
QByteArray imageBytes(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// Runs the event loop of this thread until the condition holds or 20 seconds have passed, because
// replies that arrive through the event loop need it to turn. The condition is called again and
// again, so it should only look. It is asked once more at the end, so that one fulfilled in the
// last round still counts.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// What a tile server answers, as a proxy, a server over quota or a damaged cache in between may garble it: a tile
/// that is shown and kept in the disk cache, or a blank tile that is kept nowhere; the tile after it still arrives.
TEST(ServiceAnswersFuzz, MapTileAnswersAreShownAndCachedOrLeaveTheTileBlank)
{
    QImage picture(kTileSize, kTileSize, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    for (int x = 0; x < kTileSize; x += 16)
        picture.setPixelColor(x, x, Qt::white);
    const QByteArray next = imageBytes(picture, "PNG");
    HttpServer server;
    QByteArray answer;
    // The path follows from the pattern given to the source: the tile {2, 0, 0} fills [z]/[x]/[y]
    // as 2/0/0 and gets the mutated bytes, while {2, 0, 1} becomes 2/0/1 and gets the intact
    // picture.
    server.serve("/osm/2/0/0.png", [&](const ServedRequest&) { return ServedAnswer{answer}; });
    server.serve("/osm/2/0/1.png", ServedAnswer{next});
    Fuzzer fuzzer("map tile answers", {imageBytes(picture, "PNG"), imageBytes(picture, "JPEG")});
    fuzzer.dictionary = {
        "IHDR",    "IDAT", "IEND", "PLTE", "\xff\xd8\xff\xe0", "\xff\xc0", "\xff\xda", "\xff\xd9", "\x7f\xff\xff\xff",
        "\0\0\0\0"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        answer = input;
        const QString cache = Fuzzer::folder().filePath("tiles");
        // A source of its own for each input, so tiles that an earlier one held in memory play no
        // part. The last argument limits it to one connection.
        TTileSource source(server.url("/osm/[z]/[x]/[y].png").toString(), {}, cache, 1);
        // The damaged tile has to be asked for first: the arrival of the second then shows that
        // the first is settled, and the checks below need no wait of their own.
        source.Request({2, 0, 0});
        source.Request({2, 0, 1});
        // One connection: the tile after it is asked only once the answer is done with.
        if (!waitFor([&] { return !source.Cached({2, 0, 1}).isNull(); }))
            ADD_FAILURE() << "The tile after a damaged one never arrives";
        // Memory and disk must agree: a null picture goes with no file in the cache, a picture
        // with a file. A damaged file left there would outlive this request.
        if (source.Cached({2, 0, 0}).isNull()) {
            if (QFile::exists(source.CachePath({2, 0, 0})))
                ADD_FAILURE() << "A tile not shown is kept in the cache";
            throw Error("No tile");
        }
        if (!QFile::exists(source.CachePath({2, 0, 0})))
            ADD_FAILURE() << "A tile shown is not kept in the cache";
    });
    expectReadAndRefused(summary);
}

/// The download server's answers to the check for a newer version: its list of versions, which offers a version and
/// its changes or is refused, and the signature of what it offers, which only the publisher's own makes good. A file
/// that is not signed is deleted with its signature.
class DownloadAnswersFuzz : public testing::Test
{
protected:
    // Makes a P-256 key pair in the temporary folder and points the settings at its public half
    // and at the local server. The key has to be generated first, as the second command reads it.
    // The private half stays in the file that a test signs with.
    DownloadAnswersFuzz()
    {
        openssl({"ecparam", "-name", "prime256v1", "-genkey", "-out", "publisher"});
        openssl({"ec", "-in", "publisher", "-pubout", "-out", "publisher.pem"});
        QSettings().setValue(TPublisher::PublicKeyFileKey, keys.filePath("publisher.pem"));
        QSettings().setValue(TPublisher::DownloadServerKey, server.url().toString());
        app.ui.dismissOtherDialogs();
        app.ui.allowWarning("");
    }

    // Runs in the key folder, so plain file names are enough in the arguments. ASSERT_TRUE needs a
    // function that returns nothing, which a constructor does not count as; on failure it leaves
    // this method, not its caller.
    void openssl(const QStringList& arguments) const
    {
        ASSERT_TRUE(
            runProcess({.program = "openssl", .arguments = arguments, .workingFolder = keys.path()}).succeeded());
    }

    // Members are built in this order before the constructor's body runs, so the server's address
    // and the key folder exist when it uses them.
    TestApp app;
    HttpServer server;
    QTemporaryDir keys;
};

TEST_F(DownloadAnswersFuzz, AListOfVersionsOffersAVersionOrIsRefused)
{
    DataSet versions;
    versions.createTable({Field{"MAJOR_VERSION", FieldType::Integer}, Field{"MINOR_VERSION", FieldType::Integer},
                          Field{"RELEASE_VERSION", FieldType::Integer}, Field{"CHANGES_URL", FieldType::String, 99}});
    // The newest release is neither last in the list nor greatest as text: 10 is above 9 as a
    // number, but below it when compared character by character.
    for (const int release : {10, 4, 9})
        versions.append({{"MAJOR_VERSION", 99},
                         {"MINOR_VERSION", 5},
                         {"RELEASE_VERSION", release},
                         {"CHANGES_URL", "https://example.org/changes"}});
    QByteArray answer;
    server.serve("/Quenley/updates/versions.free.xml", [&](const ServedRequest&) { return ServedAnswer{answer}; });
    Fuzzer fuzzer("version lists", {toTableXml(versions)});
    fuzzer.dictionary = {"MAJOR_VERSION", "CHANGES_URL", "-2147483649", "99999999999", "<ROW ", "/>", "&#0;", "\"\""};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        answer = input;
        // A new object for each input holds no list from the one before. The list has to be
        // fetched before it is asked for a version, and an answer that offers none is counted as
        // refused.
        TVelUpdateDM list;
        list.RefreshVersions();
        if (!list.CheckForAvailableVersion())
            throw Error("No version offered");
    });
    expectReadAndRefused(summary);
}

TEST_F(DownloadAnswersFuzz, OnlyThePublishersOwnSignatureKeepsADownload)
{
    const QByteArray program = "#!/bin/sh\necho updated\n";
    // The file is written before openssl signs it, with the same bytes that the server hands out,
    // so the signature fits the download.
    replaceFile(keys.filePath("program"), program);
    openssl({"dgst", "-sha256", "-sign", "publisher", "-out", "program.sig", "program"});
    const QByteArray signature = readFile(keys.filePath("program.sig"));
    QByteArray answer;
    server.serve("/Quenley/updates/program", ServedAnswer{program});
    // Only the signature varies; the program itself is served unchanged, so a refusal comes from
    // the signature.
    server.serve("/Quenley/updates/program.sig", [&](const ServedRequest&) { return ServedAnswer{answer}; });
    Fuzzer fuzzer("signatures", {signature});
    fuzzer.dictionary = {"\x30\x45\x02\x21\x00", "\x30\x82\xff\xff", "\x02\x00", "\x02\x81\x80", "\0\0\0\0"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        answer = input;
        const QString file = Fuzzer::folder().filePath("program");
        TPublisher::Download("/Quenley/updates/program", file);
        const bool kept = TPublisher::KeepIfSigned(file);
        // The comparison is by bytes, in both directions: an input that equals the real signature
        // must be kept, and any other must be refused.
        if (kept != (input == signature))
            ADD_FAILURE() << "A signature changed is " << (kept ? "taken" : "refused");
        if (!kept) {
            // Both the program and the file with the signature suffix have to be gone after a
            // refusal.
            if (QFile::exists(file) || QFile::exists(file + TPublisher::SignatureSuffix))
                ADD_FAILURE() << "A download not signed is left on the disk";
            throw Error("Not signed");
        }
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
