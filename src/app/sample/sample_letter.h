#pragma once

#include "app/sample/sample_years.h"

#include <QByteArray>

namespace quenley {

/// The engagement letter as a DOCX document of one page. The methodology's form leaves the client, the year and the
/// fee in brackets for each engagement to fill; the addressed one is the letter sent to the directors of Calder Mills.
QByteArray sampleEngagementLetter(bool addressed, const SampleYears& years = {});

} // namespace quenley
