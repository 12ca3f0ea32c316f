#pragma once

#include "app/sample/sample_staff.h"

namespace quenley {

/// A small firm to try the program on: Harlow & Finch, its offices, departments and three auditors with their logins,
/// two clients, the methodology "FA Financial statement audit", and the year-end audit of Calder Mills on it, staffed
/// by all three and the administrator. Its planning papers are signed off, the engagement letter is attached, and
/// fieldwork has begun.
struct SampleFirm
{
    SampleOrganisation organisation;
    SampleStaff staff;
    qint64 client;      ///< Calder Mills Ltd
    qint64 otherClient; ///< Brightwater Foods Ltd
    qint64 method;
    qint64 engagement;
};

/// Writes the firm into the database that the program is logged on to, which should be empty. The program's services
/// must be running, since the methodology is written through its model.
SampleFirm writeSampleFirm(Connection& connection);

} // namespace quenley
