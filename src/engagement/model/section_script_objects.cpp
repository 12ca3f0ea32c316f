/*
 * Gives templates an object made for a section, either the asking paper's own or one named by a
 * parameter. RegisterSectionScriptObjects registers a ".Local" and a ".Section" name, and both
 * lead to SectionObject. That finds the paper through AskingPaper, works out the section, and
 * answers from the paper's cache or calls the maker and stores the result there.
 */
#include "engagement/model/section_script_objects.h"

#include "engagement/model/audit_data_method.h"
#include "engagement/model/reference_item.h"

namespace quenley {

TAuditDataItem* AskingPaper(IScriptObject* invoker)
{
    auto* paper = dynamic_cast<TAuditDataItem*>(invoker);
    // A reference is built with section ID 0, so the paper behind it must supply the section and
    // the cache. An invoker that is no paper gives null, which passes through this cast unharmed.
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(paper))
        return &reference->Item();
    return paper;
}

TScriptObjectPtr SectionObject(IScriptObject* invoker, const QString& name, const QVariant* section,
                               const TSectionObjectMaker& make)
{
    TAuditDataItem* paper = AskingPaper(invoker);
    if (!paper)
        return nullptr;
    qint64 stepID = paper->StepID();
    QString key = name;
    // A null pointer means the paper's own section; a pointer to an empty value is a failed
    // request and gets no object.
    if (section) {
        bool isNumber = false;
        const qint64 uid = section->toString().toLongLong(&isNumber);
        if (section->isNull() || !isNumber || uid <= 0)
            return nullptr;
        auto* engagement = dynamic_cast<TAuditDataMethod*>(&paper->Method());
        // The parameter is an identifier that the engagement translates into a section ID within
        // the paper's name space. The -1 lets the test below also cover a method of another class.
        stepID = engagement ? engagement->FindStepID(uid, paper->NameSpaceID()) : -1;
        if (stepID <= 0)
            return nullptr;
        // Keeps the sections apart in the cache: 42 adds "(42)" to the name. The text is used as
        // given, so "042" makes a second entry for the same section.
        key += '(' + section->toString() + ')';
    }
    TStepCachedItems& cache = paper->GetCachedItems();
    if (TScriptObjectPtr cached = cache.FindItem(key))
        return cached;
    TScriptObjectPtr object = make(paper->Method(), stepID);
    cache.Add(key, object, true);
    return object;
}

void RegisterSectionScriptObjects(const TSectionScriptObjects& objects, const TSectionObjectMaker& make)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("TSectionScriptObjects", text); };
    const QString local = objects.Name + ".Local";
    // The procedure is kept after this call ends, so it captures the name and the maker by value.
    // Any parameters are ignored here.
    ScriptObjects().RegisterObject(
        local, {.Proc = [local, make](IScriptObject* invoker,
                                      const QVariant&) { return SectionObject(invoker, local, nullptr, make); },
                .TemplateType = objects.ReportType,
                .Caption = objects.Caption + ' ' + tr("(Local)"),
                .Group = objects.Group,
                .AcceptParams = objects.LocalAcceptsParams});
    const QString section = objects.Name + ".Section";
    ScriptObjects().RegisterObject(section, {.Proc =
                                                 [section, make](IScriptObject* invoker, const QVariant& params) {
                                                     // The address is never null, so a template that
                                                     // leaves the parameter out gets nothing, not its own
                                                     // section.
                                                     return SectionObject(invoker, section, &params, make);
                                                 },
                                             .TemplateType = objects.ReportType,
                                             .Caption = objects.Caption + ' ' + tr("(Section)"),
                                             .Group = objects.Group,
                                             .AcceptParams = true});
}

} // namespace quenley
