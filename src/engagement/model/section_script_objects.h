#pragma once

#include "core/modules/engagement.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/model/reference_item.h"

#include <QCoreApplication>

namespace quenley {

/// The paper that asks, or the one that a reference stands for: its cache keeps the objects made for it.
inline TAuditDataItem* AskingPaper(IScriptObject* invoker)
{
    auto* paper = dynamic_cast<TAuditDataItem*>(invoker);
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(paper))
        return &reference->Item();
    return paper;
}

/// The object of the asking paper's own section, or of the section whose identifier (in the paper's namespace) is the
/// parameter; made once and kept in the paper's cache under `key`.
template <class Object>
TScriptObjectPtr SectionObject(IScriptObject* invoker, const QString& name, const QVariant* section)
{
    TAuditDataItem* paper = AskingPaper(invoker);
    if (!paper)
        return nullptr;
    qint64 stepID = paper->StepID();
    QString key = name;
    if (section) {
        bool isNumber = false;
        const qint64 uid = section->toString().toLongLong(&isNumber);
        if (section->isNull() || !isNumber || uid <= 0)
            return nullptr;
        auto* engagement = dynamic_cast<TAuditDataMethod*>(&paper->Method());
        stepID = engagement ? engagement->FindStepID(uid, paper->NameSpaceID()) : -1;
        if (stepID <= 0)
            return nullptr;
        key += '(' + section->toString() + ')';
    }
    TStepCachedItems& cache = paper->GetCachedItems();
    if (TScriptObjectPtr cached = cache.FindItem(key))
        return cached;
    TScriptObjectPtr object = std::make_shared<Object>(paper->Method(), stepID);
    cache.Add(key, object, true);
    return object;
}

/// Registers `name` for the engagement's object (the part behind Interface), `name`.Local for the asking paper's
/// section and `name`.Section for a section named by its identifier; Object is made from (engagement, section).
template <class Object, class Interface>
void RegisterSectionScriptObjects(const QString& name, const QString& reportType, const char* context,
                                  const char* caption)
{
    const auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    ScriptObjects().RegisterObject(name,
                                   {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                        auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
                                        if (!engagement)
                                            return nullptr;
                                        return Borrowed(dynamic_cast<IScriptObject*>(&engagement->Part<Interface>()));
                                    },
                                    .TemplateType = reportType,
                                    .Caption = tr(caption),
                                    .Group = "Risks"});
    const QString local = name + ".Local";
    ScriptObjects().RegisterObject(
        local, {.Proc = [local](IScriptObject* invoker,
                                const QVariant&) { return SectionObject<Object>(invoker, local, nullptr); },
                .TemplateType = reportType,
                .Caption = tr(caption) + ' ' + tr("(Local)"),
                .Group = "Risks",
                .AcceptParams = true});
    const QString section = name + ".Section";
    ScriptObjects().RegisterObject(section, {.Proc =
                                                 [section](IScriptObject* invoker, const QVariant& params) {
                                                     return SectionObject<Object>(invoker, section, &params);
                                                 },
                                             .TemplateType = reportType,
                                             .Caption = tr(caption) + ' ' + tr("(Section)"),
                                             .Group = "Risks",
                                             .AcceptParams = true});
}

} // namespace quenley
