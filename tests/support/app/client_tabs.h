#pragma once

#include "platform/reflect/reflect.h"
#include "support/app/test_app.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley::test {

/// Acme (1, code AC) and Brill (2, code BR).
void AddSampleClients(TestDatabase& db);

/// Shows the client in its details window, switches the tab of that class on as the user does, and brings the page of
/// tabs to the front. Throws when the window or the tab is not there.
TCRMContractorsFrameDetailsTemplate& OpenClientTab(TestApp& app, qint64 client, const QString& className);

template <class Tab>
Tab& OpenClientTab(TestApp& app, qint64 client)
{
    auto* tab = dynamic_cast<Tab*>(&OpenClientTab(app, client, reflect::className(typeid(Tab))));
    if (!tab)
        throw Error("the tab is of another class");
    return *tab;
}

} // namespace quenley::test
