#pragma once

#include "platform/system/http.h"

#include <QDateTime>
#include <QHash>
#include <QUrl>

#include <functional>
#include <vector>

namespace quenley {

/// A company as the register describes it, by the names of its answer; nested ones are dotted: "seat.addressLine".
using TRegisterRecord = QHash<QString, QString>;

/// The client of the company register of the product's web service. Its address and the installation's credentials
/// are settings of the computer: "Services/CompanyRegister", "Services/CompanyRegisterID" and
/// "Services/CompanyRegisterSecret" (Base32).
class TCompanyRegister
{
public:
    TCompanyRegister(QUrl endpoint, qint64 installationID, QByteArray secret);
    /// Throws an Error that says which setting is missing.
    static TCompanyRegister FromSettings();

    /// Asks for the companies that match the text. Each request carries a one-time code of its own moment.
    HttpResponse Search(const QString& text) const;
    /// The companies of a successful answer; throws an Error for one that is not understood.
    static std::vector<TRegisterRecord> Companies(const QByteArray& answer);

    const QUrl& Endpoint() const { return FEndpoint; }

    /// The seconds since 1970 at which a request is sent; a test may stand in for the clock.
    inline static std::function<qint64()> Now = [] { return QDateTime::currentSecsSinceEpoch(); };

private:
    QUrl FEndpoint;
    qint64 FInstallationID;
    QByteArray FSecret;
};

/// The time-based one-time code of RFC 6238: HMAC-SHA1, steps of 30 seconds, 6 digits. Throws for a secret that is
/// not Base32.
int OneTimeCode(const QByteArray& base32Secret, qint64 unixTime);

} // namespace quenley
