/*
 * Declares the part of an engagement that serves its searches and choices.
 */
#pragma once

#include "core/modules/engagement_parts.h"

namespace quenley {

/// The search over one open engagement.
class TAuditDataSearch : public IAuditDataSearch
{
public:
    explicit TAuditDataSearch(IAuditDataMethod& engagement) : FEngagement(engagement) {}

    void SearchItems() override;
    // Gives -1 when the window is cancelled or the chosen row stands for no paper.
    qint64 SearchForItem(const QString& criteria) override;
    qint64 SearchForSpreadsheetItem() override;
    qint64 SelectItem() override;
    qint64 SelectItemID() override;
    std::vector<qint64> SelectItemIDs() override;
    qint64 SelectStepID() override;
    std::vector<qint64> SelectStepIDs() override;
    qint64 SelectTargetStepID() override;

private:
    // Held by reference: the engagement must outlive this object.
    IAuditDataMethod& FEngagement;
};

/// Gives every open engagement its search.
void RegisterEngagementSearch();

} // namespace quenley
