#pragma once

// The engagement's window as a tree of sections beside the papers of the current one, as the tests reach into it.

#include "core/modules/engagement.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "platform/system/error.h"
#include "ui/templates/base/form_utils.h"

#include <QTreeWidget>

namespace quenley::test {

inline TAuditDataStepsForm& stepsWindow(IAuditDataMethod& engagement)
{
    engagement.EditAsTreeList();
    TAuditDataStepsForm* form = TFormUtils::FindForm<TAuditDataStepsForm>();
    if (!form)
        throw Error("The engagement window did not open");
    return *form;
}

/// The node of the section with that code among those that the tree holds now, or null.
inline QTreeWidgetItem* sectionNode(TAuditDataStepsForm& form, const QString& code)
{
    for (QTreeWidgetItemIterator it(&form.Sections()); *it; ++it)
        if (IAuditDataStep* step = form.StepOf(*it); step && step->Shif() == code)
            return *it;
    return nullptr;
}

/// Makes the section current, then the paper with that code current among its papers.
inline TAuditDataFrameItems& focusPaper(TAuditDataStepsForm& form, const QString& section, const QString& paper)
{
    QTreeWidgetItem* node = sectionNode(form, section);
    if (!node)
        throw Error("No section " + section);
    form.Sections().setCurrentItem(node);
    TAuditDataFrameItems& items = form.Items();
    const auto focused = [&] { return items.GetItem() && items.GetItem()->Shif() == paper; };
    for (int row = 0; row < items.Tree().topLevelItemCount() && !focused(); ++row)
        items.Tree().setCurrentItem(items.Tree().topLevelItem(row));
    if (!focused())
        throw Error("No paper " + paper + " in section " + section);
    return items;
}

} // namespace quenley::test
