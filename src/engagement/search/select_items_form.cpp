/*
 * Offers the engagement's sections and papers in one grid and returns the IDs chosen. The mode
 * given as TWanted decides which rows are listed, which rows react to a double click and which
 * kind of ID is collected. Choose() runs the window for all the public pickers; those that return
 * one ID take the first of the list, or -1 when it is empty.
 */
#include "engagement/search/select_items_form.h"

#include "platform/grid/view/grid_view.h"

namespace quenley {

TAuditDataMethodsSelectItemsID::TAuditDataMethodsSelectItemsID(IAuditDataMethod& engagement, TWanted wanted,
                                                               bool multiple)
    // Wide enough for a paper's columns up to who checked it; the manager's and the partner's checks scroll.
    : TTemplateSDIForm({.Caption = tr("Select"), .Icon = "select", .HelpContext = 290000, .Size = {191, 34}}),
      FWanted(wanted),
      FMultiple(multiple),
      fr(nullptr),
      acSelect(this, "acSelect", tr("Select"), "apply", {.shortcut = "F5", .run = [this] { Select(); }}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); })
{
    auto dm = std::make_unique<TAuditDataGridItemsDM>();
    // Everything is offered, hidden and inactive rows too.
    dm->OnlyVisible = dm->OnlyActive = dm->OnlyActivated = false;
    // Moving the pointer into the frame leaves the module where it is, so this reference stays
    // good for the filter and for SetMethod() below.
    TAuditDataGridItemsDM& module = *dm;
    if (wanted == TWanted::TargetSections) {
        // A section under one left out stands at the top, so that it can still be chosen.
        module.mtItems.setFilter([](const Row& row) {
            return !TAuditDataGridTemplateDM::IsItemRow(row) &&
                   CanEditAt(TAuditDataGridTemplateDM::RowPermissions(row));
        });
    }
    fr = new TInstance<TAuditDataGridItemsFrame>(std::move(dm));
    fr->setObjectName("fr");
    fr->SetMultiSelect(multiple);
    fr->OnActivate = [this] { Activate(); };
    // The engagement comes last, when the flags, the filter and the frame's handler are already in
    // place.
    module.SetMethod(&engagement);
}

Layout TAuditDataMethodsSelectItemsID::BuildLayout()
{
    return Column{Item{fr}.noCaption().stretch(1), Buttons{Button{acSelect}.primary(), acCancel}};
}

void TAuditDataMethodsSelectItemsID::AfterShowHook()
{
    TTemplateSDIForm::AfterShowHook();
    // The window ends where a column ends, rather than show a sliver of the first one that scrolls, which reads as
    // something cut off.
    const GridGeometry& places = fr->Grid().view().places();
    // Looks for the column cut by the right edge. With the edge at 1000 and a column of width 120
    // starting at 960, 40 is shown, less than half, so the window narrows by 40. Starting at 930,
    // 70 is shown and the width stays.
    for (const GridGeometry::Slot& slot : places.columnSlots()) {
        const int shown = places.scrollRight() - slot.x;
        if (shown > 0 && shown < slot.width) {
            if (shown < slot.width / 2)
                resize(width() - shown, height());
            return;
        }
    }
}

void TAuditDataMethodsSelectItemsID::Activate()
{
    // Where papers are wanted, activating a section's row leaves the window open. In the other
    // modes any row passes, and GetSelectedSections() settles what is returned.
    if (FWanted == TWanted::Items && !TAuditDataGridTemplateDM::IsItemRow(fr->Grid().current()))
        return;
    Select();
}

void TAuditDataMethodsSelectItemsID::Select()
{
    FSelected = FWanted == TWanted::Items ? fr->GetSelectedStepItems() : fr->GetSelectedSections();
    // Holds a single choice to one ID. An empty selection stays empty and still closes with mrOk,
    // so mrOk alone does not mean that something was chosen.
    if (!FMultiple && FSelected.size() > 1)
        FSelected.resize(1);
    Close(mrOk);
}

namespace {

// Cancelling and selecting nothing of the wanted kind both give an empty list, so callers cannot
// tell them apart.
std::vector<qint64> Choose(IAuditDataMethod& engagement, TAuditDataMethodsSelectItemsID::TWanted wanted, bool multiple)
{
    TInstance<TAuditDataMethodsSelectItemsID> picker(engagement, wanted, multiple);
    if (picker.ShowModal() != mrOk)
        return {};
    return picker.Selected();
}

} // namespace

qint64 SelectItemID(IAuditDataMethod& engagement)
{
    const std::vector<qint64> ids = Choose(engagement, TAuditDataMethodsSelectItemsID::TWanted::Items, false);
    return ids.empty() ? -1 : ids.front();
}

std::vector<qint64> SelectItemIDs(IAuditDataMethod& engagement)
{
    return Choose(engagement, TAuditDataMethodsSelectItemsID::TWanted::Items, true);
}

qint64 SelectStepID(IAuditDataMethod& engagement)
{
    const std::vector<qint64> ids = Choose(engagement, TAuditDataMethodsSelectItemsID::TWanted::Sections, false);
    return ids.empty() ? -1 : ids.front();
}

qint64 SelectTargetStepID(IAuditDataMethod& engagement)
{
    const std::vector<qint64> ids = Choose(engagement, TAuditDataMethodsSelectItemsID::TWanted::TargetSections, false);
    return ids.empty() ? -1 : ids.front();
}

std::vector<qint64> SelectStepIDs(IAuditDataMethod& engagement)
{
    return Choose(engagement, TAuditDataMethodsSelectItemsID::TWanted::Sections, true);
}

} // namespace quenley
