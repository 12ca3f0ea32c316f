#include "core/services/vel.h"

#include "core/database/logon.h"
#include "core/rights/acl.h"
#include "core/services/process_state.h"
#include "platform/system/internal_error.h"
#include "platform/widgets/guard.h"
#include "util/procs/versions.h"

namespace quenley {
namespace {

std::vector<std::function<bool()>>& StartSteps()
{
    static std::vector<std::function<bool()>> steps;
    return steps;
}

} // namespace

void TVel::AddInitializedEvent(std::function<bool()> step, int order)
{
    auto& steps = StartSteps();
    if (order < -1 || order > std::ssize(steps))
        throw InternalError(QString("List index out of bounds (%1)").arg(order));
    steps.insert(order == -1 ? steps.end() : steps.begin() + order, std::move(step));
}

bool TVel::DoInitilized()
{
    return std::ranges::all_of(StartSteps(), [](const auto& step) { return step(); });
}

IVelACLUser& TVel::GetUser()
{
    return GetACL().GetCurrentUser();
}

QString TVel::GetApplicationVersion() const
{
    return FileVersionText();
}

bool TVel::ConnectDB()
{
    return TLogonLoop(FDBConnection).Run();
}

void TVel::Close()
{
    if (VelMainForm)
        VelMainForm->close();
}

void TVel::Restart()
{
    // The program starts again once its main window has closed. A window that stays open, because the user answered
    // that the program is to stay or its closing failed, keeps the program as it is, and the next Exit only exits.
    // An error said while the program closes all the same, such as a server that is gone, does not stop the restart:
    // the user asked for a new start, and its logon says what still stands in the way.
    RestartRequested = true;
    Close();
    if (VelMainForm && VelMainForm->isVisible())
        RestartRequested = false;
}

} // namespace quenley
