#pragma once

#include "core/modules/engagement.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/audit_data_item.h"

#include <QCoreApplication>

#include <functional>

namespace quenley {

/// The paper that asks, or the one that a reference stands for: its cache keeps the objects made for it.
TAuditDataItem* AskingPaper(IScriptObject* invoker);

/// Makes the object of one section of the engagement.
using TSectionObjectMaker = std::function<TScriptObjectPtr(IAuditDataMethod& engagement, qint64 stepID)>;

/// The object of the asking paper's own section, or of the section whose identifier (in the paper's namespace) is the
/// parameter; made once and kept in the paper's cache under `name`, followed by the parameter in brackets. Nothing for
/// an empty parameter, one that is not a positive number, or one that names no section.
TScriptObjectPtr SectionObject(IScriptObject* invoker, const QString& name, const QVariant* section,
                               const TSectionObjectMaker& make);

template <class Object>
TScriptObjectPtr SectionObject(IScriptObject* invoker, const QString& name, const QVariant* section)
{
    return SectionObject(invoker, name, section, [](IAuditDataMethod& engagement, qint64 stepID) -> TScriptObjectPtr {
        return std::make_shared<Object>(engagement, stepID);
    });
}

/// How the section objects of `Name` are offered to report scripts: `Name`.Local for the asking paper's section and
/// `Name`.Section for a section named by its identifier, both captioned as the engagement's object is, with "(Local)"
/// and "(Section)" after it.
struct TSectionScriptObjects
{
    QString Name;
    QString ReportType;
    QString Caption;
    QString Group;
    bool LocalAcceptsParams = true;
};
void RegisterSectionScriptObjects(const TSectionScriptObjects& objects, const TSectionObjectMaker& make);

/// Registers `name` for the engagement's object (the part behind Interface), and its section objects; Object is made
/// from (engagement, section).
template <class Object, class Interface>
void RegisterSectionScriptObjects(const QString& name, const QString& reportType, const char* context,
                                  const char* caption)
{
    const QString translated = QCoreApplication::translate(context, caption);
    ScriptObjects().RegisterObject(name,
                                   {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                        auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
                                        if (!engagement)
                                            return nullptr;
                                        return Borrowed(dynamic_cast<IScriptObject*>(&engagement->Part<Interface>()));
                                    },
                                    .TemplateType = reportType,
                                    .Caption = translated,
                                    .Group = "Risks"});
    RegisterSectionScriptObjects({.Name = name, .ReportType = reportType, .Caption = translated, .Group = "Risks"},
                                 [](IAuditDataMethod& engagement, qint64 stepID) -> TScriptObjectPtr {
                                     return std::make_shared<Object>(engagement, stepID);
                                 });
}

} // namespace quenley
