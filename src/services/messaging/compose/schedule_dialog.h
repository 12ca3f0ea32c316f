#pragma once

#include <QDateTime>

#include <optional>

namespace quenley {

struct TScheduleChoice
{
    bool Manual = false;
    QDateTime At; ///< Invalid when the field was cleared.
};

/// "Schedule email": when the messages are to go, or that they wait for manual sending. Nothing after Cancel.
std::optional<TScheduleChoice> AskSchedule();

} // namespace quenley
