/*
 * Takes a test to a place in the engagement screens through the grids, trees and actions of the
 * windows themselves, and hands back the window, frame or row it arrives at. What is selected on
 * the way stays selected, so the caller's next actions apply to it. A target that cannot be
 * reached ends in an Error, never in a null or a -1.
 */
#include "support/app/engagement_window.h"

#include "engagement/checklists/checklist_form.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "support/grid/grid_driver.h"

#include <QTreeWidget>

namespace quenley::test {

TAuditDataStepsForm& OpenEngagement(TestApp& app, const QString& client, const QString& name)
{
    auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
    GridDriver(all, "grContractors").select("CONTRACTOR_NAME", client);
    if (!name.isEmpty())
        GridDriver(all, "grAudits").select("AUDIT_NAME", name);
    app.ui.trigger(all, "acSelectAudit");
    all.close();
    // The command is sent only when selecting the engagement has not already brought up its
    // window; the lookup after it decides whether opening worked.
    if (!TFormUtils::FindForm<TAuditDataStepsForm>())
        app.trigger("acWorkOnAuditTreeList");
    auto* form = TFormUtils::FindForm<TAuditDataStepsForm>();
    if (!form)
        throw Error("The engagement window did not open");
    return *form;
}

TAuditDataFrameItems& FocusPaper(TAuditDataStepsForm& form, const QString& section, const QString& code)
{
    for (QTreeWidgetItemIterator it(&form.Sections()); *it; ++it)
        if (IAuditDataStep* step = form.StepOf(*it); step && step->Shif() == section)
            form.Sections().setCurrentItem(*it);
    TAuditDataFrameItems& items = form.Items();
    for (int i = 0; i < items.Tree().topLevelItemCount(); ++i) {
        // GetItem() takes no row, so each paper has to be made current before its code can be
        // compared. The match is therefore still current on return.
        items.Tree().setCurrentItem(items.Tree().topLevelItem(i));
        if (items.GetItem() && items.GetItem()->Shif() == code) {
            UiDriver::settle();
            return items;
        }
    }
    throw Error("No paper " + code + " in " + section);
}

int QuestionRow(TAuditDataItemsChecklistForm& window, const QString& question)
{
    const QStringList shown = GridDriver(window.tlQuestions).rows({"Name"});
    // Part of the text is enough and the first match wins: with "Cash count" above "Cash", asking
    // for "Cash" gives 0.
    for (int row = 0; row < shown.size(); ++row)
        if (shown[row].contains(question))
            return row;
    throw Error("No question " + question);
}

} // namespace quenley::test
