/*
 * Builds the toggle actions that filter a list by kind and by audit type, and turns their checked
 * states into the two numbers that Kind and Types return. The kind toggles exclude one another,
 * while the type toggles combine freely. Every action gets the same callback, which is not told
 * what was toggled.
 */
#include "ui/templates/data/engagement_filters.h"

#include "core/types/pick_lists.h"

#include <QActionGroup>
#include <QLabel>

namespace quenley {
namespace {

// In the order of TAuditType's values: the index is cast to that type, picks the caption and
// becomes the bit in Types. Reordering the names alone would pair them with the wrong types.
constexpr const char* kAuditTypeNames[] = {"atInitial", "atSubsequent", "atIntermediate", "atFollowUp", "atOther"};

ActionOptions QuickFilter(bool on, std::function<void()> changed)
{
    return {.run = std::move(changed), .toggle = true, .on = on};
}

} // namespace

TEngagementFilters::TEngagementFilters(QWidget& window, const std::function<void()>& changed)
    : acQFTypeAll(&window, "acQFTypeAll", tr("All"), "list", QuickFilter(true, changed)),
      acQFTypeAudits(&window, "acQFTypeAudits", tr("Audits"), "engagement", QuickFilter(false, changed)),
      acQFTypeProjects(&window, "acQFTypeProjects", tr("Projects"), "task", QuickFilter(false, changed))
{
    // An action group is exclusive by default, so checking one kind unchecks the others.
    auto* exclusive = new QActionGroup(&window);
    for (QAction* action : {&acQFTypeAll, &acQFTypeAudits, &acQFTypeProjects})
        exclusive->addAction(action);
    const QStringList captions = TCaptions::Of(TAuditType{}).Captions;
    for (int type = 0; type < int(std::size(kAuditTypeNames)); ++type) {
        auto action = std::make_unique<Action>(&window, QString("acQF") + kAuditTypeNames[type], captions.value(type),
                                               QString(), QuickFilter(true, changed));
        action->setIcon(IconOf(TAuditType(type)));
        action->setToolTip(captions.value(type));
        AuditTypeFilters.push_back(std::move(action));
    }
}

TEngagementFilters::~TEngagementFilters() = default;

std::vector<QAction*> TEngagementFilters::Toggles()
{
    std::vector<QAction*> toggles{&acQFTypeAll, &acQFTypeAudits, &acQFTypeProjects};
    for (const auto& action : AuditTypeFilters)
        toggles.push_back(action.get());
    return toggles;
}

int TEngagementFilters::Kind() const
{
    if (acQFTypeAll.isChecked())
        return 0;
    return acQFTypeProjects.isChecked() ? 2 : 1;
}

// With atInitial and atIntermediate checked the result is 1 | 4 = 5. All five would give 31, which
// is returned as 0, so a caller cannot tell all from none.
int TEngagementFilters::Types() const
{
    int types = 0;
    int checked = 0;
    for (size_t type = 0; type < AuditTypeFilters.size(); ++type)
        if (AuditTypeFilters[type]->isChecked()) {
            types |= 1 << type;
            ++checked;
        }
    return checked == int(AuditTypeFilters.size()) ? 0 : types;
}

MenuItems TEngagementFilters::KindItems()
{
    return {barCaption(tr("Engagement type:")), acQFTypeAll, acQFTypeAudits, acQFTypeProjects};
}

MenuItems TEngagementFilters::TypeItems()
{
    MenuItems items{barCaption(tr("Audit types:"))};
    for (const auto& action : AuditTypeFilters)
        items.emplace_back(*action);
    return items;
}

} // namespace quenley
