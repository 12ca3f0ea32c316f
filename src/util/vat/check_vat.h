#pragma once

#include <QDate>
#include <QString>
#include <QUrl>

#include <optional>

namespace quenley {

// The client of VIES, the European Commission's register of VAT numbers. Members are named as on the wire.

enum class TMatchCode { Valid = 1, Invalid, NotProcessed };

struct TCheckVat
{
    QString countryCode;
    QString vatNumber;
};

/// What both operations answer.
struct TVatVerdict : TCheckVat
{
    QDate requestDate;
    bool valid = false;
};

struct TCheckVatResponse : TVatVerdict
{
    std::optional<QString> name;
    std::optional<QString> address;
};

template <class T>
struct TTraderDetails
{
    std::optional<T> Name, CompanyType, Street, Postcode, City;
};

struct TCheckVatApprox : TCheckVat
{
    TTraderDetails<QString> trader;
    std::optional<QString> requesterCountryCode;
    std::optional<QString> requesterVatNumber;
};

struct TCheckVatApproxResponse : TVatVerdict
{
    TTraderDetails<QString> trader;
    std::optional<QString> traderAddress;
    TTraderDetails<TMatchCode> traderMatch;
    QString requestIdentifier;
};

/// Each call waits for the answer. A fault of the service and a failure to reach it are errors; an unknown number is
/// not.
class TCheckVatPort
{
public:
    explicit TCheckVatPort(QUrl endpoint) : FEndpoint(std::move(endpoint)) {}

    const QUrl& Endpoint() const { return FEndpoint; }

    TCheckVatResponse checkVat(const TCheckVat& request) const;
    TCheckVatApproxResponse checkVatApprox(const TCheckVatApprox& request) const;

private:
    QUrl FEndpoint;
};

/// `address` is that of the service or, with `useWsdl`, of its description. When it is empty, the setting
/// "Services/VatCheck" or "Services/VatCheckWsdl" is used, and without that the address that the Commission publishes.
TCheckVatPort GetCheckVatPort(bool useWsdl = false, const QString& address = {});

} // namespace quenley
