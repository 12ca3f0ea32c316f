#pragma once

#include "app/sample/sample_firm.h"
#include "app/sample/sample_rows.h"

namespace quenley {

/// The key under `[Services]` of the port of the local test mail server that the sample's account sends to.
inline constexpr const char* kSampleMailPortKey = "Services/SampleMailPort";
inline constexpr int kSampleMailPort = 2525;

/// What the staff write under their own logins.
struct SampleLogins
{
    SampleDatabase& partner;
    SampleDatabase& manager;
    SampleDatabase& assistant;
};

/// The firm's own work around the engagement: the staff keep timesheets, tasks and calendars; the engagement's plan
/// is made from the methodology's and staffed, with the close-down tasks of a workflow; a workflow takes a new client
/// on; the firm's services have prices, Brightwater Foods has a quote and Calder Mills an order for its audit; the
/// office has a public mail account on the test server on localhost; the calendar of whoever opens the file has
/// the engagement's meetings and a daily briefing, and each of the staff has the meetings they go to in their own. The
/// staff record their own time, and the manager writes the quote,
/// which the partner approves.
void addSamplePractice(SampleDatabase& db, const SampleLogins& staff, const SampleFirm& firm);

} // namespace quenley
