/*
 * Keeps the registered kinds of activity in one process-wide list and answers lookups by code with
 * a linear search over it. Registration adds to the list or replaces an entry; the captions and
 * choices are read from it afterwards. A kind that does not override its statement and view falls
 * back here on VIEW_PM_TASK_ACTIVITY.
 */
#include "practice/work/activities/activity_kind.h"

#include "platform/system/error.h"

#include <map>

namespace quenley {
namespace {

const Sql kActivity{"select ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, EMPLOYEE_NAME, ACTIVITY_DATE, "
                    "ACTIVITY_CREATED, ACTIVITY_NOTE, ACTIVITY_STAGE, ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE, "
                    "NEXT_ACTIVITY_ID, NEW_ASSIGNEE from VIEW_PM_TASK_ACTIVITY where ACTIVITY_ID = :ACTIVITY_ID"};

struct TRegistry
{
    std::vector<std::unique_ptr<TTaskActivityType>> kinds;
};

TRegistry& Registry()
{
    // Built on the first call, so a registration made during the static initialisation of another
    // file still finds a constructed list.
    static TRegistry registry;
    return registry;
}

} // namespace

SqlText TTaskActivityType::SelectStatement() const
{
    return kActivity;
}

QString TTaskActivityType::View() const
{
    return "VIEW_PM_TASK_ACTIVITY";
}

void TTaskActivityFactory::RegisterActivity(std::unique_ptr<TTaskActivityType> kind)
{
    auto& kinds = Registry().kinds;
    const QString code = kind->GetActivityType();
    const auto same = std::ranges::find_if(kinds, [&](const auto& known) { return known->GetActivityType() == code; });
    // Replacing keeps the position in the list, so the order of Kinds() and Choices() stays, but
    // it destroys the old object: pointers and references handed out for that code dangle.
    if (same != kinds.end())
        *same = std::move(kind);
    else
        kinds.push_back(std::move(kind));
}

const TTaskActivityType* TTaskActivityFactory::FindActivityType(const QString& code)
{
    for (const auto& kind : Registry().kinds)
        if (kind->GetActivityType() == code)
            return kind.get();
    return nullptr;
}

const TTaskActivityType& TTaskActivityFactory::GetActivityType(const QString& code)
{
    if (const TTaskActivityType* kind = FindActivityType(code))
        return *kind;
    throw Error(tr("Unknown activity type: %1").arg(code));
}

std::vector<const TTaskActivityType*> TTaskActivityFactory::Kinds()
{
    std::vector<const TTaskActivityType*> kinds;
    for (const auto& kind : Registry().kinds)
        kinds.push_back(kind.get());
    return kinds;
}

QString TTaskActivityFactory::Caption(const QString& code)
{
    // Uses the lookup that does not throw, so a stored code without a kind can still be shown.
    const TTaskActivityType* kind = FindActivityType(code);
    return kind ? kind->GetActivityCaption() : code;
}

std::vector<Choice> TTaskActivityFactory::Choices()
{
    std::vector<Choice> choices;
    for (const TTaskActivityType* kind : Kinds())
        choices.push_back({kind->GetActivityType(), kind->GetActivityCaption()});
    return choices;
}

} // namespace quenley
