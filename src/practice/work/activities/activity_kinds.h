#pragma once

#include "practice/work/activities/activity_kind.h"

namespace quenley {

/// Registers the twelve kinds: completion, contract, request for deletion, e-mail, "will contact us", letter,
/// meeting, more information, phone call, extended phone call, quote and reminder.
void RegisterTaskActivityKinds();

/// The stage that a meeting's status or a phone call's result gives its activity: completed for a meeting that was
/// held, deferred or cancelled and a call that reached an end, active otherwise.
int MeetingStatusStage(const Value& status);
int PhoneCallResultStage(const Value& result);

/// The views of the kinds that keep data of their own, through which their activities are read and written.
std::vector<const char*> ActivityKindViews();

} // namespace quenley
