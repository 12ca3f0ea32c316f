#include "engagement/views/steps_tree_form.h"

#include "engagement/views/access_look.h"
#include "engagement/views/steps_frame.h"
#include "platform/widgets/busy.h"

#include <QLabel>

namespace quenley {

TAuditDataStepsTreeForm::TAuditDataStepsTreeForm(IAuditDataMethod& method)
    : TTemplateForm({.Caption = tr("Engagement"), .Icon = "engagement", .HelpContext = 201100, .Size = {110, 34}}),
      FMethod(method),
      fraSteps(new TAuditDataStepsFrame(method)),
      lbAccess(new QLabel),
      acClose(this, "acClose", tr("Close"), "close", [this] {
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
    };
    const WaitCursor wait;
    setWindowTitle(FMethod.Caption());
    fraSteps->SetRootStep(true);
}

TAuditDataStepsTreeForm::~TAuditDataStepsTreeForm()
{
    fraSteps->OnItemChanged = nullptr;
}

Layout TAuditDataStepsTreeForm::BuildLayout()
{
    return Column{Item{fraSteps}, Across{Stretch{}, Item{lbAccess}}.named("StatusBar")}.flush();
}

} // namespace quenley
