/*
 * Puts two clients in the database and walks the details window to one client's tab, handing back
 * the live frame for a test to work on.
 */
#include "support/app/client_tabs.h"

#include "core/modules/contractors.h"
#include "practice/crm/client_details/details_form.h"

namespace quenley::test {

void AddSampleClients(TestDatabase& db)
{
    db.execute(
        "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME) values (1, 'AC', 'Acme')");
    db.execute(
        "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME) values (2, 'BR', 'Brill')");
}

TCRMContractorsFrameDetailsTemplate& OpenClientTab(TestApp& app, qint64 client, const QString& className)
{
    AuditApp->Get<ICRMContractorDetails>().ShowContractorDetails(client);
    auto* form = TFormUtils::FindForm<TCRMContractorsFormDetails>();
    if (!form)
        throw Error("no details window");
    // The command's name is built from the class name, and a tab that already has an entry is not
    // triggered again.
    if (!form->DetailFrames.count(className))
        app.ui.trigger(*form, "acDetail" + className);
    // Once the page is on show, "Details" is also the caption of a tab's own command.
    if (form->LayoutControl().currentPage("pcPages") != "tsDetails")
        app.ui.click(*form, "Details");
    // Looked up only after the trigger, which may have added the entry; one with a null frame
    // counts as no tab.
    const auto shown = form->DetailFrames.find(className);
    if (shown == form->DetailFrames.end() || !shown->second)
        throw Error("no tab " + className);
    return *shown->second;
}

} // namespace quenley::test
