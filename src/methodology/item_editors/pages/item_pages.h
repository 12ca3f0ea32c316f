#pragma once

#include "methodology/model/tree/step_item.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/editors/memo_editor.h"
#include "ui/templates/base/base_form.h"
#include "ui/templates/base/template_frame.h"

#include <QPointer>
#include <QScopeGuard>

namespace quenley {

class TAuditMethodFrameActivator;

/// The base of the pages of item editors.
class TTemplateMethodStepItemFrame : public TTemplateFrame
{
};

/// The "General" page: what every item has. Load fills it from the item, Save writes it back into the item only.
class TAuditMethodFrameStepItemGeneral : public TTemplateMethodStepItemFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditMethodFrameStepItemGeneral)

public:
    TAuditMethodFrameStepItemGeneral();

    void Load(TBasicStepItem& item);
    void Save(TBasicStepItem& item) const;

    LineEditor edShif{Field{"edShif", tr("Code"), FieldType::String, 20}};
    LineEditor edName{Field{"edName", tr("Name"), FieldType::String, 255}};
    NumberEditor speTime{"speTime", tr("Estimated time")};
    RadioEditor rgOnNextAudit{
        "rgOnNextAudit", tr("On next audit:"), {tr("Empty document"), tr("Copy data from current audit")}};
    CheckEditor chActive{"chActive", tr("Active document")};
    CheckEditor chVisible{"chVisible", tr("Visible document")};
    CheckEditor chVisibleForClient{"chVisibleForClient", tr("Visible for client")};
    CheckEditor chTBD{"chTBD", tr("To be completed")};
    CheckEditor chTBC{"chTBC", tr("To be checked")};
    NumberEditor seMDRevision{"seMDRevision", tr("Revision")};
    NumberEditor seMDUID{"seMDUID", tr("UID")};
    ComboEditor cbMDMethod{Field{"cbMDMethod", tr("Method"), FieldType::BigInt}};
    MemoEditor meDescription{Field{"meDescription", tr("Objective"), FieldType::Memo, 4096}};

protected:
    Layout BuildLayout() override;

private:
    /// The item's ID when it was loaded; "Get ID" makes it the UID.
    qint64 FID = -1;
    /// The pages that the item hides in an engagement, of those that are known.
    qint64 FHideParams = 0;
    /// The item's estimate, which may hold a part of an hour that the field of whole hours does not show.
    Decimal FExpectedHours;
    Action btMDGetID{this, "btMDGetID", tr("Get ID"), "key", [this] { seMDUID.setValue(FID); }};
};

/// The "Dependencies" page: the activation rule of the whole item.
class TAuditMethodFrameStepItemActivator : public TTemplateMethodStepItemFrame
{
public:
    explicit TAuditMethodFrameStepItemActivator(TMethodStore& store);
    ~TAuditMethodFrameStepItemActivator() override;

    void Load(const TBasicStepItem& item);
    /// After the item has its row.
    void Save();

protected:
    Layout BuildLayout() override;

private:
    TAuditMethodFrameActivator* fraActivator;
};

/// "Checklist - Bank confirmations": the kind's name and the item's; only the kind's while the item has no name.
QString ItemEditorCaption(const TBasicStepItem& item, const QString& name);

/// Makes the window of an item that the member may only look at read-only: its fields take no input, and every
/// command that would change the item is greyed, Save among them. Cancel, exports and previews stay.
void OfferOnlyReading(QWidget& form);

/// How every kind's Edit runs its window: load the item, show the window modally, store the item when it closed with
/// OK, and unload it whatever happened. Answers whether it was stored. An item that the member may not change is only
/// shown: the server would refuse to store it.
template <class Form, class Item>
bool EditItemInForm(Item& item)
{
    item.Load();
    const auto unload = qScopeGuard([&item] { item.Unload(); });
    const bool mayChange = item.MayChange();
    bool saved = false;
    {
        TInstance<Form> form(item);
        if (!mayChange)
            OfferOnlyReading(form);
        saved = form.ShowModal() == mrOk && mayChange;
    }
    if (saved)
        item.Save();
    return saved;
}

} // namespace quenley
