/*
 * Puts the steps frame, which holds the tree, into a window with an access label and the
 * properties mode. The frame reports each change of focus through OnItemChanged, and the form
 * answers by updating the label and, in properties mode, by pointing the settings frame at the
 * same element. That settings frame, aclf, is null until the mode is entered and is deleted on
 * leaving it, so the methods that use it test for null first or run just after it is prepared.
 */
#include "engagement/views/steps_tree_form.h"

#include "engagement/views/access_look.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_frame.h"
#include "platform/widgets/busy.h"

#include <QLabel>

namespace quenley {

TAuditDataStepsTreeForm::TAuditDataStepsTreeForm(IAuditDataMethod& method)
    : TTemplateForm({.Caption = tr("Engagement"), .Icon = "engagement", .HelpContext = 201100, .Size = {110, 34}}),
      FMethod(method),
      fraSteps(new TAuditDataStepsFrame(method)),
      lbAccess(new QLabel),
      Props(
          this, method, [this] { EnterEditPropMode(); }, [this](bool save) { LeaveEditPropMode(save); },
          [this] { return FEditProps; }),
      Archive(this, method, true),
      acClose(this, "acClose", tr("Close"), "close", [this] {
          // Asked before the frame gives up its root: a refusal returns here with the tree still
          // loaded.
          if (!Props.LetGo(*this, HasPropertyChanges()))
              return;
          fraSteps->SetRootStep(false);
          Close();
      })
{
    fraSteps->setObjectName("fraSteps");
    lbAccess->setObjectName("lbAccess");
    fraSteps->OnItemChanged = [this](IAuditDataStep* step, IAuditDataItem* item) {
        if (item)
            ShowAccessLevel(*lbAccess, item->AccessLevel());
        else if (step)
            ShowAccessLevel(*lbAccess, step->AccessLevel());
        else
            lbAccess->clear();
        // Outside properties mode there is no settings frame to keep in step with the focus.
        if (FEditProps)
            RefreshSettingsTarget();
    };
    Props.OfferActive([this] { return fraSteps->ItemActive(); },
                      [this](bool active) {
                          if (!aclf || fraSteps->ItemID() < 0)
                              return;
                          aclf->SetElementActive(active);
                          fraSteps->SetItemActive(active);
                      });
    // The two toggles of the tree come back as the user left them.
    for (QAction* toggle :
         {static_cast<QAction*>(&fraSteps->acHidden), static_cast<QAction*>(&fraSteps->Description.acDescription)})
        StoreValue(
            toggle->objectName() + "_Checked", [toggle] { return QString::number(toggle->isChecked()); },
            [toggle](const QString& text) {
                // trigger() flips the check mark and also emits triggered, which setChecked()
                // would not, so it is called just when the stored state differs.
                if (toggle->isChecked() != (text == "1"))
                    toggle->trigger();
            });
    StoreColumns(fraSteps->Tree());
    StoreValue(
        "fraSteps_DetailsHeight", [this] { return fraSteps->Description.StoredHeight(); },
        [this](const QString& text) { fraSteps->Description.RestoreHeight(text); });
    const WaitCursor wait;
    setWindowTitle(FMethod.Caption());
    fraSteps->SetRootStep(true);
}

TAuditDataStepsTreeForm::~TAuditDataStepsTreeForm()
{
    // The callback captures this and writes to lbAccess, so a focus change reported while the form
    // is torn down must no longer reach it.
    fraSteps->OnItemChanged = nullptr;
}

bool TAuditDataStepsTreeForm::CloseQuery()
{
    // The base class is asked first; if it refuses, the question about pending properties is not
    // put.
    return TTemplateForm::CloseQuery() && Props.LetGo(*this, HasPropertyChanges());
}

bool TAuditDataStepsTreeForm::HasPropertyChanges() const
{
    return aclf && aclf->HasChanges();
}

void TAuditDataStepsTreeForm::EnterEditPropMode()
{
    if (FEditProps || FMethod.Completed() || !FMethod.IsTeamLeader())
        return;
    PrepareSettingsFrame(aclf, *Props.pnlSettings, FMethod.AuditID());
    // Set before the frame changes mode, so that a focus change reported meanwhile already moves
    // the settings target.
    FEditProps = true;
    Props.ShowPanel({&fraSteps->Description});
    aclf->Open();
    fraSteps->EnterEditPropMode();
    RefreshSettingsTarget();
}

void TAuditDataStepsTreeForm::LeaveEditPropMode(bool save)
{
    if (!FEditProps)
        return;
    // Cleared first, so that focus changes reported while the frame leaves the mode do not refresh
    // a settings frame that is already closed.
    FEditProps = false;
    if (aclf)
        aclf->Close(save);
    fraSteps->LeaveEditPropMode(save);
    Props.HidePanel();
    delete aclf;
    aclf = nullptr;
}

void TAuditDataStepsTreeForm::RefreshSettingsTarget()
{
    if (!aclf)
        return;
    const IAuditDataItem* item = fraSteps->FocusedItem();
    const IAuditDataStep* step = fraSteps->FocusedStep();
    aclf->SetACLItem(item ? aiItem : aiStep);
    // A focused paper goes before its section; with neither, the ID is -1.
    aclf->SetID(item ? item->ID() : step ? step->ID() : -1);
    aclf->RefreshItems();
}

Layout TAuditDataStepsTreeForm::BuildLayout()
{
    return Column{
        Props.WithPanelBelow(Item{fraSteps}),
        Across{ToolBar{&Props.acEditPropertiesMode, &Archive.acCreateAuditArchive}, Stretch{}, Item{lbAccess}}.named(
            "StatusBar")}
        .flush();
}

} // namespace quenley
