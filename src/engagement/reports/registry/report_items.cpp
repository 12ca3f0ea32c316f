/*
 * Makes reports on demand from the factories that features register, and keeps them for later
 * requests. One list belongs to an engagement and passes it to each factory; the other serves
 * reports across engagements and passes nothing. The engagement's list also writes its reports to
 * the engagement file and unloads them, each in a fixed order. Scripts reach the same kept reports
 * by name, while a script that asks for a section's report gets one made for that section, outside
 * the list.
 */
#include "engagement/reports/registry/report_items.h"

#include "engagement/model/section_script_objects.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

namespace {

/// The order in which reports are unloaded.
constexpr TAuditReport kUnloadOrder[] = {
    TAuditReport::CustomerQuestions,
    TAuditReport::TeamQuestions,
    TAuditReport::PrevAuditQuestions,
    TAuditReport::CheckedDocuments,
    TAuditReport::UnCheckedDocuments,
    TAuditReport::CompletedDocuments,
    TAuditReport::UncompletedDocuments,
    TAuditReport::ControllerComents,
    TAuditReport::Conclusion,
    TAuditReport::Notes,
    TAuditReport::Procedures,
    TAuditReport::NextAuditNotes,
    TAuditReport::Ascertainments,
    TAuditReport::Errors,
    TAuditReport::Tickmarks,
    TAuditReport::AuditData,
    TAuditReport::AuditDocuments,
    TAuditReport::AuditDocumentsExt,
};

/// The reports that the engagement file holds, in the order of its list; the others are not written.
constexpr TAuditReport kArchiveOrder[] = {
    TAuditReport::TeamQuestions,      TAuditReport::PrevAuditQuestions,
    TAuditReport::CustomerQuestions,  TAuditReport::ControllerComents,
    TAuditReport::Conclusion,         TAuditReport::Notes,
    TAuditReport::Procedures,         TAuditReport::NextAuditNotes,
    TAuditReport::CheckedDocuments,   TAuditReport::UnCheckedDocuments,
    TAuditReport::CompletedDocuments, TAuditReport::UncompletedDocuments,
    TAuditReport::Ascertainments,     TAuditReport::Errors,
};

// The reports across engagements use this too, so their message is translated in the same context.
QString Tr(const char* text)
{
    return QCoreApplication::translate("TAuditReportItems", text);
}

} // namespace

TAuditReportItems::~TAuditReportItems()
{
    Unload();
}

IAuditReportBase& TAuditReportItems::Report(TAuditReport report)
{
    // Indexing adds an empty entry for a new kind. The reference stays good if the factory asks
    // for other kinds meanwhile, since std::map does not move its entries on insertion.
    std::shared_ptr<IAuditReportBase>& held = FReports[report];
    if (!held) {
        const TAuditReportFactory* factory = AuditReportFactory(report);
        if (!factory) {
            // Takes back the empty entry just added, so that the map keeps nothing for a kind
            // without a factory.
            FReports.erase(report);
            throw Error(Tr("The report is not available."));
        }
        // Step 0 stands for the whole engagement. If the factory throws, the entry stays empty and
        // the next request tries again; Unload allows for such entries.
        held = (*factory)(FMethod, 0);
    }
    return *held;
}

void TAuditReportItems::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // Kinds without a factory are skipped here, because Report would throw for them and end the
    // whole run. A kind not yet requested is made now.
    for (TAuditReport report : kArchiveOrder)
        if (HasAuditReport(report))
            Report(report).SaveToAuditArchive(settings);
}

void TAuditReportItems::Unload()
{
    for (TAuditReport report : kUnloadOrder) {
        // Looked up anew for each kind, as a closing report may change the map. Only kinds in
        // kUnloadOrder are unloaded, so a new kind needs a place there.
        const auto found = FReports.find(report);
        if (found == FReports.end())
            continue;
        // Taken out first: the report's window may ask the registry for it again while it closes.
        const std::shared_ptr<IAuditReportBase> held = std::move(found->second);
        // The local pointer keeps the report alive through its own Unload, after the entry has
        // gone.
        FReports.erase(found);
        if (held)
            held->Unload();
    }
}

IAuditsReportBase& TAuditsReports::Report(TAuditsReport report)
{
    std::unique_ptr<IAuditsReportBase>& held = FReports[report];
    if (!held) {
        const TAuditsReportFactory* factory = AuditsReportFactory(report);
        if (!factory) {
            FReports.erase(report);
            throw Error(Tr("The report is not available."));
        }
        held = (*factory)();
    }
    return *held;
}

void RegisterAuditReportScriptObjects(const TAuditReportScriptObjects& objects)
{
    // Copied out so that the callbacks below hold the kind itself; objects may be a temporary that
    // is gone when a script runs.
    const TAuditReport report = objects.Report;
    ScriptObjects().RegisterObject(objects.Name,
                                   {.Proc = [report](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                        auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
                                        if (!engagement || !HasAuditReport(report))
                                            return nullptr;
                                        // The engagement's list goes on owning this report. The
                                        // check above returns null to the script for an
                                        // unregistered kind, where Report would throw.
                                        IAuditReportBase& item = engagement->Part<IAuditReportItems>().Report(report);
                                        return Borrowed(dynamic_cast<IScriptObject*>(&item));
                                    },
                                    .TemplateType = objects.TemplateType,
                                    .Caption = objects.Caption,
                                    .Group = "Reports"});
    RegisterSectionScriptObjects(
        {.Name = objects.Name, .ReportType = objects.TemplateType, .Caption = objects.Caption, .Group = "Reports"},
        [report](IAuditDataMethod& engagement, qint64 stepID) -> TScriptObjectPtr {
            // Looked up when the script asks, not at registration, so the factory may be
            // registered later than the script objects.
            const TAuditReportFactory* factory = AuditReportFactory(report);
            if (!factory)
                return nullptr;
            // The cast shares ownership with the caller. If the report is no script object, the
            // result is null and the new report is freed at once.
            return std::dynamic_pointer_cast<IScriptObject>((*factory)(engagement, stepID));
        });
}

void RegisterAuditReportItems()
{
    RegisterEngagementPart<IAuditReportItems, TAuditReportItems>();
    RegisterModule<IAuditsReports, TAuditsReports>();
}

} // namespace quenley
