#pragma once

namespace quenley {

/// A user's level for one permission code; the database stores "N", "R" and "W".
enum TACLType : int { aclNone, aclRead, aclWrite };

/// The kind of a login that the account manager handles.
enum TUserAccountType : int { uatFirebird, uatWindows };

/// The kind of an employee's account. A web account is never a database login.
enum TACLAccountType : int { acltFirebird, acltWindows, acltWeb };

} // namespace quenley
