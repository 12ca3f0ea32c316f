#include "engagement/model/script_objects.h"

#include "core/modules/common_datasets.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/reference_item.h"

#include <QCoreApplication>

namespace quenley {
namespace {

/// The paper whose identifier the parameter holds, kept in the cache of the paper that asks; none for a parameter
/// that is not a positive number, for an invoker that is no paper and for a paper denied to the user.
TScriptObjectPtr PaperByUID(const QString& name, IScriptObject* invoker, const QVariant& params)
{
    if (params.isNull() || !params.isValid())
        return nullptr;
    bool isNumber = false;
    const qint64 uid = params.toString().toLongLong(&isNumber);
    auto* asking = dynamic_cast<TAuditDataItem*>(invoker);
    if (!isNumber || uid <= 0 || !asking)
        return nullptr;
    // A reference asks on behalf of the paper it stands for, whose cache holds the answer.
    TAuditDataItem* paper = asking;
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(asking))
        paper = &reference->Item();
    const QString key = name + '(' + params.toString() + ')';
    TStepCachedItems& cache = paper->GetCachedItems();
    if (TScriptObjectPtr cached = cache.FindItem(key))
        return cached;
    auto* engagement = dynamic_cast<TAuditDataMethod*>(&paper->Method());
    if (!engagement)
        return nullptr;
    std::unique_ptr<IAuditDataItem> found = engagement->GetItemByUID(uid, false);
    auto* item = dynamic_cast<TAuditDataItem*>(found.get());
    // A template prints only what its reader may see, as the engagement file does.
    if (!item || item->AccessLevel() <= aalDenied)
        return nullptr;
    found.release();
    TScriptObjectPtr object(static_cast<IScriptObject*>(item));
    cache.Add(key, object, true);
    return object;
}

} // namespace

void RegisterItemScriptProc(const QString& name, const QString& reportTemplates, const QString& caption)
{
    ScriptObjects().RegisterObject(
        name,
        {.Proc = [name](IScriptObject* invoker, const QVariant& params) { return PaperByUID(name, invoker, params); },
         .TemplateType = reportTemplates,
         .Caption = caption,
         .Group = "Audit"});
}

void RegisterEngagementScriptObjects()
{
    ScriptObjects().RegisterObject(
        "Audit.CommonDatasets",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
             if (!engagement || !HasEngagementPart<IAuditDataCommonDatasets>())
                 return nullptr;
             return Borrowed(dynamic_cast<IScriptObject*>(&engagement->Part<IAuditDataCommonDatasets>()));
         },
         .TemplateType = "Audit.Common",
         .Caption = QCoreApplication::translate("TAuditDataItem", "Common audit information"),
         .Group = "Audit"});
    ScriptObjects().RegisterObject("Document",
                                   {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                        return dynamic_cast<IAuditDataItem*>(invoker) ? Borrowed(invoker) : nullptr;
                                    },
                                    .Caption = QCoreApplication::translate("TAuditDataItem", "Document"),
                                    .Group = "Document"});
}

} // namespace quenley
