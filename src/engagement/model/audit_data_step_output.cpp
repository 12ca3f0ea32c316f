// A section's part of the engagement file: its "Step" element with those of its subsections and papers.

#include "engagement/model/archive_settings.h"
#include "engagement/model/audit_data_step.h"
#include "engagement/model/output_text.h"
#include "platform/system/files.h"
#include "util/progress/progress_steps_dialog.h"

#include <algorithm>

namespace quenley {

void TAuditDataStep::SaveToAuditArchive(TAuditDataArchiveSettings& settings, const xml::Element& node,
                                        TProgressStepsDialog* status)
{
    CheckRowLoaded();
    if (!FActive)
        return;
    const int itemCount = ItemCount();
    const int childCount = Count();
    const xml::Element step = node.appendChild("Step");
    step.setAttribute("Name", FName);
    step.setAttribute("ID", QString::number(FID));
    step.setAttribute("Shif", FShif);
    step.setAttribute("Description", FDescription);
    // The counts are of what the writer may read: what he may not is left out with everything below it, counts
    // included. What a tree lists leaves out hidden and inactive elements too.
    const auto readable = [](const auto& elements) {
        return QString::number(
            std::ranges::count_if(elements, [](const auto& element) { return element->AccessLevel() > aalDenied; }));
    };
    const auto displayable = [](const auto& elements) {
        return QString::number(std::ranges::count_if(elements, [](const auto& element) {
            return element->IsVisible() && element->IsActive() && element->AccessLevel() > aalDenied;
        }));
    };
    step.setAttribute("ItemCount", readable(*FItems));
    step.setAttribute("ChildCount", readable(*FChildren));
    step.setAttribute("DisplayableItems", displayable(*FItems));
    // The viewer reads the name as it was first written.
    step.setAttribute("FDisplayableChildren", displayable(*FChildren));
    step.setAttribute("Active", BoolText(FActive));
    step.setAttribute("Visible", BoolText(FVisible));
    step.setAttribute("IsActive", BoolText(FIsActive));
    step.setAttribute("IsVisible", BoolText(FIsVisible));
    step.setAttribute("ActIsActive", BoolText(FActIsActive));
    step.setAttribute("ActIsVisible", BoolText(FActIsVisible));
    SetMarkAttributes(step, FMarks);

    if (childCount > 0) {
        const xml::Element steps = step.appendChild("Steps");
        for (const auto& child : *FChildren) {
            if (!child->Visible() || !child->Active() || child->AccessLevel() <= aalDenied)
                continue;
            if (status)
                status->NewRootStep(child->Name());
            child->SaveToAuditArchive(settings, steps, status);
            if (status)
                status->CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
        }
    }
    if (itemCount > 0) {
        if (status)
            status->NewRootStep(tr("Documents"), false, true, 0, itemCount, 0);
        makeFolder(settings.DestFolder() + "items");
        const xml::Element items = step.appendChild("Items");
        int ordinal = 0;
        for (const auto& item : *FItems) {
            if (item->Visible() && item->IsActive() && item->AccessLevel() > aalDenied)
                item->SaveToAuditArchive(settings, items);
            if (status)
                status->SetProgressPosition(++ordinal);
        }
        if (status)
            status->CompleteStepLeaf(true, TProgressStepsDialog::DoneImage, TProgressStepsDialog::DoneImage);
    }
}

} // namespace quenley
