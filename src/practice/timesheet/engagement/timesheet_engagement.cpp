/*
 * Registers the working papers' time records and then the engagement's timesheet, both through one
 * call.
 */
#include "practice/timesheet/engagement/timesheet_engagement.h"

#include "practice/timesheet/engagement/engagement_timesheet.h"
#include "practice/timesheet/engagement/item_timesheet.h"

namespace quenley {

void RegisterTimesheetEngagement()
{
    RegisterItemTimesheet();
    RegisterEngagementTimesheet();
}

} // namespace quenley
