#pragma once

#include "app/sample/sample_firm.h"

namespace quenley {

/// The rest of the firm's year, which the windows of every area show: Calder Mills' statements, materiality,
/// misstatements, adjustments, findings and rated risks, its plan with tasks and its time; the firm's calendar,
/// workflows, clients' premises, prices, quotes and orders, its mail account, bank holidays and import specifications.
/// `writeSampleFirm` writes it for the whole year, after the firm; the tests start from the firm alone and grow it
/// themselves, so that the holidays do not move the working days that they count. The staff write what is theirs
/// under their own logins, with the passwords given on a server.
void addSampleYear(Connection& connection, const SampleFirm& firm, const SamplePasswords& passwords);

} // namespace quenley
