/*
 * Edits the code, name, description and identity of a section, and its activation rule when the
 * constructor is given a section. NewStep shows the form with default values and stores the result
 * itself after OK. EditStep fills the form first and leaves storing to acSaveExecute, which writes
 * details and rule together.
 */
#include "methodology/structure/dialogs/step_edit_form.h"

#include "core/database/vel_dm.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/structure/activation/activator_frame.h"

namespace quenley {

TAuditStructStepEdit::TAuditStructStepEdit(TStepNode* step)
    : TTemplateSDIForm({.Caption = tr("Section details"), .Icon = "folder", .HelpContext = 302002, .Size = {80, 30}}),
      FStep(step)
{
    // Defaults for a new section; EditStep replaces them through SetDetails.
    edName.setValue(tr("New section"));
    seMDUID.setValue(-1);
    seMDRevision.setValue(0);
    // A fresh list, for another user may have added a namespace meanwhile.
    TAuditNamespaces namespaces(VelDM->fdtVel);
    std::vector<Choice> choices;
    for (const auto& [id, text] : namespaces.All().asKeyValueRange())
        choices.push_back({id, id == -1 ? tr("<none>") : text});
    cbMDMethod.setChoices(std::move(choices));
    cbMDMethod.setValue(-1);
    if (step) {
        auto* frame = new TInstance<TAuditMethodFrameActivator>(step->Store());
        frame->setObjectName("fraActivator");
        frame->Load(step->Activator());
        fraActivator = frame;
    }
}

TAuditStructStepEdit::~TAuditStructStepEdit() = default;

Layout TAuditStructStepEdit::BuildLayout()
{
    Page dependencies{tr("Dependencies")};
    if (fraActivator)
        dependencies.add(Item{fraActivator}.noCaption().stretch(1));
    else
        dependencies.add(Label{tr("A section gets its rule once it is stored."), Label::Muted}).add(Stretch{});
    return Column{Tabs{Page{tr("General"), edCode, edName, Item{meDesc}.stretch(1),
                            Group{tr("Method"), Across{seMDRevision, seMDUID, Button{mtMDGetID}}, cbMDMethod}
                                .named("lgMethod")
                                .hidden(!FShowMethod)}
                           .named("lgGeneral"),
                       dependencies.named("lgDependencies").enabledWhen([this] { return bool(fraActivator); })},
                  Buttons{Button{acSave}.primary(), acCancel}};
}

// The flag decides how BuildLayout makes the group, and the direct call hides a group that is
// already there.
void TAuditStructStepEdit::HideMethodGroup()
{
    FShowMethod = false;
    LayoutControl().item("lgMethod").setVisible(false);
}

TStepDetails TAuditStructStepEdit::Details() const
{
    // The box says "none" with -1, the details say it with 0: namespace 7 is returned as 7, while
    // -1 becomes 0. SetDetails maps the other way.
    const qint64 namespaceID = cbMDMethod.value().toInt64();
    return {.Shif = edCode.text().trimmed(),
            .Name = edName.text(),
            .Description = meDesc.toPlainText(),
            .NameSpaceID = namespaceID > 0 ? namespaceID : 0,
            .UID = seMDUID.value().isNull() ? -1 : seMDUID.value().toInt64(),
            .Revision = int(seMDRevision.value().toInt64())};
}

void TAuditStructStepEdit::SetDetails(const TStepDetails& details)
{
    edCode.setValue(details.Shif);
    edName.setValue(details.Name);
    meDesc.setValue(details.Description);
    seMDUID.setValue(details.UID);
    seMDRevision.setValue(details.Revision);
    cbMDMethod.setValue(details.NameSpaceID > 0 ? details.NameSpaceID : -1);
}

void TAuditStructStepEdit::acSaveExecute()
{
    // Blanks alone are no name. The throw comes before anything is written and before Close, so
    // the form stays open.
    if (edName.text().trimmed().isEmpty())
        throw Error(tr("The section needs a name."));
    // A form for a new section has no frame; it merely closes here, and NewStep stores the
    // details.
    if (auto* frame = dynamic_cast<TAuditMethodFrameActivator*>(fraActivator); frame && FStep) {
        // One scope covers details and rule, and an error in either leaves before Close is
        // reached.
        SaveScope save(FStep->Store().Work());
        FStep->SetDetails(Details());
        frame->Save();
    }
    Close(mrOk);
}

TStepNode* NewStep(TStepNode& parent)
{
    TInstance<TAuditStructStepEdit> form;
    if (form.ShowModal() != mrOk)
        return nullptr;
    return &parent.Add(form.Details());
}

bool EditStep(TStepNode& step)
{
    TInstance<TAuditStructStepEdit> form(&step);
    form.SetDetails(step.Details());
    if (form.ShowModal() != mrOk)
        return false;
    return true;
}

} // namespace quenley
