#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"

#include <QList>

#include <algorithm>
#include <memory>

namespace quenley {

/// The commands that the modules offer on a client, or on several, in the order of their captions. A module adds its
/// own in its Register function:
///
///     CRMContractorActions().Add(tr("New task"), [](qint64 contractorID) { ... }).Icon = "task";
template <class Target>
class TContractorActionList
{
public:
    using TProc = std::function<void(const Target&)>;

    struct TAction
    {
        QString Caption;
        TProc ActionProc;
        QString Icon = {};
        Rule Visible = {}; ///< Asked whenever a menu is made, so it can look at the user's rights.
        bool ShowOnToolbar = false;
        bool ShowInPopupMenu = true;
    };

    /// An entry that has the same caption stays. The reference is good until the next change of the list.
    TAction& Add(const QString& caption, TProc proc = {})
    {
        const auto later = std::ranges::find_if(FItems, [&](const TAction& item) {
            return QString::localeAwareCompare(caption.toLower(), item.Caption.toLower()) < 0;
        });
        return *FItems.insert(later, {caption, std::move(proc)});
    }

    /// These two act on the first entry with that caption, if there is one.
    void Replace(const QString& caption, TProc proc)
    {
        if (const auto item = Find(caption); item != FItems.end())
            item->ActionProc = std::move(proc);
    }
    void Delete(const QString& caption)
    {
        if (const auto item = Find(caption); item != FItems.end())
            FItems.erase(item);
    }

    const std::vector<TAction>& Items() const { return FItems; }

private:
    auto Find(const QString& caption)
    {
        return std::ranges::find_if(
            FItems, [&](const TAction& item) { return item.Caption.compare(caption, Qt::CaseInsensitive) == 0; });
    }

    std::vector<TAction> FItems;
};

/// Turns the commands of a list into the entries of a window's menu.
template <class Target>
class TContractorActionsMenu
{
public:
    explicit TContractorActionsMenu(const TContractorActionList<Target>& list) : FList(list) {}

    /// The entries stay valid until the next call. `afterClick` runs after any of them has.
    MenuItems ItemsFor(const Target& target, const Handler& afterClick = {})
    {
        FActions.clear();
        MenuItems items;
        for (const auto& entry : FList.Items()) {
            if (!entry.ShowInPopupMenu || (entry.Visible && !entry.Visible()))
                continue;
            const Handler run = [proc = entry.ActionProc, target, afterClick] {
                if (proc)
                    proc(target);
                if (afterClick)
                    afterClick();
            };
            FActions.push_back(std::make_unique<Action>(nullptr, QString(), entry.Caption, entry.Icon, run));
            items.emplace_back(*FActions.back());
        }
        return items;
    }

private:
    const TContractorActionList<Target>& FList;
    std::vector<std::unique_ptr<Action>> FActions;
};

using TCRMContractorActions = TContractorActionList<qint64>;
using TCRMContractorsActions = TContractorActionList<QList<qint64>>;
using TCRMContractorActionsPopupMenu = TContractorActionsMenu<qint64>;
using TCRMContractorsActionsPopupMenu = TContractorActionsMenu<QList<qint64>>;

inline TCRMContractorActions& CRMContractorActions()
{
    static TCRMContractorActions actions;
    return actions;
}

inline TCRMContractorsActions& CRMContractorsActions()
{
    static TCRMContractorsActions actions;
    return actions;
}

} // namespace quenley
