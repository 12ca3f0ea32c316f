/*
 * Each answer compares the user's level for one right code: write must match exactly, while seeing
 * clients takes any level but none, and with permission checks off all three answer yes.
 */
#include "engagement/lifecycle/audit_command_rights.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"

namespace quenley::AuditCommandRights {
namespace {

bool Writes(const char* code)
{
    return !VelServices->GetACL().GetEnabled() || VelServices->GetUser().GetACL(code) == aclWrite;
}

} // namespace

bool MayManageAudits()
{
    return Writes("AuditEdit");
}

bool MayWorkOnAudits()
{
    return Writes("Audits");
}

bool MaySeeClients()
{
    return !VelServices->GetACL().GetEnabled() || VelServices->GetUser().GetACL("Contractors") != aclNone;
}

} // namespace quenley::AuditCommandRights
