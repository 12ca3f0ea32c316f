/*
 * Keeps a table from dotted names to procedures and makes script objects by calling them.
 * TVelScripts passes non-empty object texts on to the one shared table.
 */
#include "core/scripts/script_objects.h"

namespace quenley {

TScriptObjectPtr Borrowed(IScriptObject* object)
{
    // Shares ownership with an empty pointer, so the result never deletes the object; whoever owns
    // it must keep it alive meanwhile.
    return {TScriptObjectPtr(), object};
}

void TScriptObjects::RegisterObject(const QString& name, TScriptObjectItem item)
{
    if (item.Caption.isEmpty())
        item.Caption = name;
    // "Reports.Questions" gets the group "Reports"; a name without a dot keeps an empty group.
    if (item.Group.isEmpty() && name.contains('.'))
        item.Group = name.section('.', 0, 0);
    FScriptObjects.insert_or_assign(name, std::move(item));
}

TScriptObjectPtr TScriptObjects::GetObject(IScriptObject* invoker, const QString& name, const QVariant& params) const
{
    const auto found = FScriptObjects.find(name);
    return found == FScriptObjects.end() ? nullptr : found->second.Proc(invoker, params);
}

TScriptObjects& ScriptObjects()
{
    static TScriptObjects registry;
    return registry;
}

TScriptObjectPtr TVelScripts::GetInterface(IScriptObject* invoker, const QString& objectText, const QVariant& params)
{
    return objectText.isEmpty() ? nullptr : ScriptObjects().GetObject(invoker, objectText, params);
}

} // namespace quenley
