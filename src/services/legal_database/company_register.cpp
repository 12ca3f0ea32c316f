/*
 * Asks a web register for companies by name and turns its JSON answer into flat records of text.
 * Search() signs each request with a code that OneTimeCode() derives from the Base32 secret and
 * the current time. Companies() is a separate step: the caller passes it the body of the response,
 * after looking at the status, which Search() does not judge. A client holds only its endpoint,
 * installation number and secret, so calls do not depend on one another.
 */
#include "services/legal_database/company_register.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QtEndian>

namespace quenley {
namespace {

// Lends tr() and one translation context to the free functions here, which have no class of their
// own.
struct CompanyRegister
{
    Q_DECLARE_TR_FUNCTIONS(CompanyRegister)
};

constexpr int kTimeStep = 30;
// The modulus that leaves six decimal digits, not a count of digits.
constexpr int kDigits = 1'000'000;
/// The depth of the objects whose properties become fields; the company itself is the first.
constexpr int kDepth = 2;

// Collects five bits per character and emits a byte as soon as eight are there. "MY" is 12 and 24,
// the bits 01100 11000: the first eight give 0x66, and the two left over are dropped.
QByteArray FromBase32(const QByteArray& text)
{
    static const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const char character : text) {
        if (character == '=' || character == ' ')
            continue;
        // toupper() is undefined for a negative char, hence the cast. Lower-case secrets are
        // accepted this way.
        const qsizetype value = alphabet.indexOf(char(toupper(static_cast<unsigned char>(character))));
        if (value < 0)
            throw Error(CompanyRegister::tr("The secret of the company register is not Base32 text."));
        // The buffer is never cleared: at most 12 of its bits are still wanted, and older ones
        // shift out of the top.
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Properties at depth 2 get a dotted name, and objects below that are dropped: {"seat": {"city":
// "X", "geo": {}}} yields only "seat.city". Nulls and arrays leave no entry, so a reader must
// expect names to be absent.
void Flatten(const QJsonObject& object, const QString& prefix, int depth, TRegisterRecord& record)
{
    for (auto property = object.begin(); property != object.end(); ++property) {
        const QString name = prefix + property.key();
        if (property->isObject()) {
            if (depth < kDepth)
                Flatten(property->toObject(), name + '.', depth + 1, record);
        } else if (property->isDouble()) {
            // 17 significant digits keep a double exactly, and a register number of eight digits
            // is written without an exponent. The price is that 0.1 reads "0.10000000000000001".
            record.insert(name, QString::number(property->toDouble(), 'g', 17));
        } else if (!property->isNull() && !property->isUndefined() && !property->isArray()) {
            record.insert(name, property->toVariant().toString());
        }
    }
}

QString Setting(const char* key)
{
    const QString value = QSettings().value(QString("Services/") + key).toString();
    if (value.isEmpty())
        throw Error(
            CompanyRegister::tr("The company register is not set up: the setting Services/%1 is missing.").arg(key));
    return value;
}

} // namespace

int OneTimeCode(const QByteArray& base32Secret, qint64 unixTime)
{
    QByteArray counter(8, '\0');
    // The code hashes the number of the time step as eight big-endian bytes. Seconds 30 to 59 all
    // give step 1 and therefore the same code.
    qToBigEndian<quint64>(quint64(unixTime / kTimeStep), counter.data());
    const QByteArray digest =
        QMessageAuthenticationCode::hash(counter, FromBase32(base32Secret), QCryptographicHash::Sha1);
    // The low four bits give an offset of 0 to 15. The four bytes read from there end at index 18
    // at the latest, within the 20 bytes of a SHA-1 digest.
    const int offset = digest.back() & 0x0F;
    const quint32 truncated = qFromBigEndian<quint32>(digest.constData() + offset) & 0x7FFFFFFF;
    return int(truncated % kDigits);
}

TCompanyRegister::TCompanyRegister(QUrl endpoint, qint64 installationID, QByteArray secret)
    : FEndpoint(std::move(endpoint)), FInstallationID(installationID), FSecret(std::move(secret))
{
}

TCompanyRegister TCompanyRegister::FromSettings()
{
    const QUrl endpoint(Setting("CompanyRegister"));
    const qint64 installation = Setting("CompanyRegisterID").toLongLong();
    // The secret is decoded only when a request is made, so text that is not Base32 raises its
    // Error in Search(), not here.
    return {endpoint, installation, Setting("CompanyRegisterSecret").toLatin1()};
}

HttpResponse TCompanyRegister::Search(const QString& text) const
{
    QString base = FEndpoint.toString(QUrl::FullyEncoded);
    while (base.endsWith('/'))
        base.chop(1);
    // The text is encoded on its own, so that a "/" or "?" in a name stays inside the one path
    // segment: "A/B" is asked for as "A%2FB.json".
    const QUrl url = QUrl::fromEncoded(
        (base + "/CompanyList/Company/").toUtf8() + QUrl::toPercentEncoding(text) + ".json", QUrl::StrictMode);
    const int code = OneTimeCode(FSecret, Now());
    return sendHttp({.url = url,
                     .headers = {{"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
                                 {"Accept-Charset", "UTF-8, *;q=0.8"},
                                 {"X-RegID", QByteArray::number(FInstallationID)},
                                 {"X-Key", QByteArray::number(code)}},
                     // The companies that a name matches, a list to choose from.
                     .limit = 4 * 1024 * 1024});
}

std::vector<TRegisterRecord> TCompanyRegister::Companies(const QByteArray& answer)
{
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &problem);
    if (problem.error != QJsonParseError::NoError)
        throw Error(
            CompanyRegister::tr("The answer of the company register is not understood: %1").arg(problem.errorString()));
    // A single object counts as a list of one, so callers handle both forms alike. An empty array
    // gives no records and is no Error.
    QJsonArray companies;
    if (document.isArray())
        companies = document.array();
    else if (document.isObject())
        companies.append(document.object());
    std::vector<TRegisterRecord> records;
    for (const QJsonValue& company : companies) {
        if (!company.isObject())
            continue;
        // The reference is good only until the next emplace_back(), so the record is filled within
        // the same pass.
        TRegisterRecord& record = records.emplace_back();
        Flatten(company.toObject(), {}, 1, record);
    }
    return records;
}

} // namespace quenley
