#include "methodology/item_editors/pages/item_pages.h"

#include "core/database/vel_dm.h"
#include "methodology/model/hide_params.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/model/root/namespaces.h"
#include "methodology/structure/activation/activator_frame.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"

#include <QSet>

namespace quenley {

TAuditMethodFrameStepItemGeneral::TAuditMethodFrameStepItemGeneral()
{
    edShif.setPlaceholderText(tr("enter code..."));
    edName.setPlaceholderText(tr("enter name..."));
}

Layout TAuditMethodFrameStepItemGeneral::BuildLayout()
{
    return Across{
        Column{edShif, edName, speTime, rgOnNextAudit, chActive, chVisible, chVisibleForClient, Across{chTBD, chTBC},
               Group{tr("Method"), Across{seMDRevision, seMDUID, Button{btMDGetID}}, cbMDMethod}.named("lgMethod"),
               Stretch{}}
            .named("lgLeft"),
        Tabs{Page{tr("Objective"), Item{meDescription}.noCaption().stretch(1)}.named("tsObjective")}.stretch(1)};
}

void TAuditMethodFrameStepItemGeneral::Load(TBasicStepItem& item)
{
    FID = item.ID();
    edShif.setValue(item.Shif());
    edName.setValue(item.Name());
    chVisible.setValue(item.Visible());
    FExpectedHours = item.ExpectedHours();
    speTime.setValue(FExpectedHours.toInt64());
    rgOnNextAudit.setValue(item.CopyInNextAudit() ? 1 : 0);
    chTBD.setValue(item.TBD());
    chTBC.setValue(item.TBC());
    meDescription.setValue(item.Description());
    chActive.setValue(item.Active());
    chActive.setEnabled(item.MaySetActive());
    chVisibleForClient.setValue(item.VisibleForClient());

    std::vector<Choice> choices;
    const auto fill = [&](TAuditNamespaces& namespaces) {
        for (const auto& [id, text] : namespaces.All().asKeyValueRange())
            choices.push_back({id, id == -1 ? tr("<none>") : text});
    };
    if (TAuditMethod* method = item.Method()) {
        fill(method->Namespaces());
    } else {
        TAuditNamespaces namespaces(VelDM->fdtVel);
        fill(namespaces);
    }
    cbMDMethod.setChoices(std::move(choices));
    seMDUID.setValue(item.UID());
    seMDRevision.setValue(item.Revision());
    cbMDMethod.setValue(item.NamespaceID() > 0 ? item.NamespaceID() : -1);
    FHideParams = item.HideParams();
}

void TAuditMethodFrameStepItemGeneral::Save(TBasicStepItem& item) const
{
    item.SetShif(edShif.text());
    item.SetName(edName.text());
    item.SetVisible(chVisible.value().toBool());
    const Decimal hours(speTime.value().isNull() ? 0 : speTime.value().toInt64());
    item.SetExpectedHours(speTime.value() == Value(FExpectedHours.toInt64()) ? FExpectedHours : hours);
    item.SetCopyInNextAudit(rgOnNextAudit.value().toInt() == 1);
    item.SetTBD(chTBD.value().toBool());
    item.SetTBC(chTBC.value().toBool());
    item.SetDescription(meDescription.toPlainText());
    item.SetActive(chActive.value().toBool());
    item.SetVisibleForClient(chVisibleForClient.value().toBool());
    const Value uid = seMDUID.value();
    item.SetUID(uid.isNull() || uid.toInt64() < -1 ? -1 : uid.toInt64());
    item.SetRevision(seMDRevision.value().isNull() ? 0 : int(seMDRevision.value().toInt64()));
    const qint64 namespaceID = cbMDMethod.value().isNull() ? -1 : cbMDMethod.value().toInt64();
    item.SetNamespaceID(namespaceID > 0 ? namespaceID : 0);
    // Bits that belong to no page are dropped.
    qint64 known = 0;
    for (const TAuditHideParam& param : AuditHideParams())
        known |= param.Value();
    item.SetHideParams(FHideParams & known);
}

TAuditMethodFrameStepItemActivator::TAuditMethodFrameStepItemActivator(TMethodStore& store)
    : fraActivator(new TInstance<TAuditMethodFrameActivator>(store))
{
    fraActivator->setObjectName("fraActivator");
}

TAuditMethodFrameStepItemActivator::~TAuditMethodFrameStepItemActivator() = default;

Layout TAuditMethodFrameStepItemActivator::BuildLayout()
{
    return Column{Item{fraActivator}.noCaption().stretch(1)}.flush();
}

void TAuditMethodFrameStepItemActivator::Load(const TBasicStepItem& item)
{
    fraActivator->Load(item.Activator());
}

void TAuditMethodFrameStepItemActivator::Save()
{
    fraActivator->Save();
}

void OfferOnlyReading(QWidget& form)
{
    // What only reads the paper, or writes it out to a file of the user's, stays live.
    static const QSet<QString> reading{"acCancel",        "acExport",   "acChecklistExport",
                                       "acProgramExport", "acFileSave", "acViewLink"};
    for (Action* action : form.findChildren<Action*>())
        if (!reading.contains(action->objectName()))
            action->enabledWhen([] { return false; });
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (auto* grid = qobject_cast<DataGrid*>(widget))
            grid->setReadOnly(true);
        else if (Editor* editor = Editor::of(widget)) {
            // A field of its own that refuses edits keeps it locked when the window unlocks it for a line.
            if (!editor->dataSet())
                editor->setField(Field(editor->field()).readOnly());
            editor->setLocked(true);
        }
    }
}

QString ItemEditorCaption(const TBasicStepItem& item, const QString& name)
{
    const QString kind = StepItemsFactory().TypeByID(item.ItemType()).Name();
    return name.isEmpty() ? kind : kind + " - " + name;
}

} // namespace quenley
