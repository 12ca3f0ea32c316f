#pragma once

#include "core/modules/engagement.h"
#include "platform/data/value.h"

#include <vector>

namespace quenley {

/// The client's control activities that the engagement team identified, with what they bear on: risks of the
/// register, assertions and the lines of both statements. Registered with RegisterEngagementPart.
class IAuditDataControlActions : public IModule
{
public:
    /// The list window; one that is open comes to the front.
    virtual void Edit() = 0;
    /// The editor for a new activity, modally: its ID once saved, else null. Refused on a completed engagement.
    virtual Value NewCA() = 0;
    /// The same for an activity identified in that working paper.
    virtual Value NewCAInItem(qint64 itemID) = 0;
    /// True when the user saved.
    virtual bool EditCA(qint64 actionID) = 0;
    /// The editor, read-only.
    virtual void CADetails(qint64 actionID) = 0;
    /// Deletes the activities with everything that hangs on them.
    virtual void DeleteCAs(const std::vector<qint64>& actionIDs) = 0;
};

} // namespace quenley
