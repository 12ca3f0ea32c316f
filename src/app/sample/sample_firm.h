#pragma once

#include "app/sample/sample_staff.h"
#include "app/sample/sample_years.h"

#include <functional>

namespace quenley {

/// A small firm to try the program on: Harlow & Finch, its offices, departments and three auditors with their
/// accounts HARLOW, OKAFOR and NAIR, two clients, the methodology "FA Financial statement audit" with a paper of every
/// kind and its reference lists, and the year-end audit of Calder Mills on it, staffed by all three and the
/// administrator. Its acceptance checklist is answered and signed off, the engagement letter is written and its signed
/// copy attached, the control questionnaire is answered in part, the ageing analysis is filled in, the trial balance
/// is in with last year's, and fieldwork has begun. The firm's internal audit plans its own practice: an assessed
/// universe, a strategic plan for 2026 to 2028 and the annual plan of 2026. Those are the dates of its year of work
/// 2026; the firm can be written for another (`SampleYears`).
struct SampleFirm
{
    SampleYears years;
    SampleOrganisation organisation;
    SampleStaff staff;
    qint64 client;      ///< Calder Mills Ltd
    qint64 otherClient; ///< Brightwater Foods Ltd
    qint64 method;
    qint64 engagement;
};

/// The password of each of the staff's server logins, by account name.
using SamplePasswords = std::function<QString(const QString& account)>;

/// How much of the firm to write: what the tests start from, or with the rest of its year (`addSampleYear`), as the
/// sample file has it.
enum class SampleScope { Firm, WholeYear };

/// Writes the firm into the database that the program is logged on to, which should be empty. The program's services
/// must be running, since the methodology is written through its model. On a server the three accounts are also
/// server logins, with the passwords given, which a server requires; an embedded file needs none. Its dates are those
/// of the year of work 2026 moved by `years`.
SampleFirm writeSampleFirm(Connection& connection, const SamplePasswords& passwords = {},
                           SampleScope scope = SampleScope::Firm, SampleYears years = {});

} // namespace quenley
