#include "app/modules.h"

#include "app/accounts/account_manager.h"
#include "app/maintenance/product_about_box.h"
#include "app/maintenance/update_form.h"
#include "practice/people/currencies/currencies.h"
#include "practice/people/tags/tags.h"
#include "services/reports/reports_module.h"
#include "ui/help/help_system.h"
#include "ui/options/settings_form.h"

namespace quenley {

// One line for each module, in the order of the layers. Its library goes into CMakeLists.txt beside this file.
void RegisterModules()
{
    RegisterHelp();
    RegisterReports();
    RegisterCurrencies();
    RegisterTags();
    RegisterSettingsWindow();
    RegisterAccounts();
    RegisterApplicationUpdate();
    RegisterAboutBox();
}

} // namespace quenley
