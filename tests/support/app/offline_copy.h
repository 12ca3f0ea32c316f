#pragma once

#include "engagement/offline/windows/return_form.h"
#include "support/app/test_app.h"

#include <functional>
#include <initializer_list>

namespace quenley::test {

/// Takes the engagements in those rows of the export window offline, as the logged-on user does it, into a package of
/// that name; then starts the program as `login` on the offline copy, whose first start installs the package and
/// restarts. Returns the package's key.
int WorkOffline(TestApp& app, const QString& login, std::initializer_list<int> rows, const QString& name);

/// On the offline copy, prepares the engagements in those rows of the window for their return, as the logged-on user
/// does it.
void PrepareReturn(TestApp& app, std::initializer_list<int> rows);

/// Starts the program as `login` on the firm's server once the copy's return is prepared: the merge is agreed to when
/// asked, and the selected data returned; `told` sets up, before the return runs, what else it is to say.
void ReturnOnTheServer(TestApp& app, const QString& login,
                       const std::function<void(TAuditDataMethodsOfflineDataImportForm&)>& told = {});

} // namespace quenley::test
