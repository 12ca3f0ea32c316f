#include "engagement/reports/report_holders.h"

#include "services/reports/report_template.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

namespace quenley {

void TAuditReportDataBase::Load()
{
    DoLoad();
    FLoaded = true;
}

void TAuditReportDataBase::Unload()
{
    DoUnload();
    FLoaded = false;
}

void TAuditReportDataBase::CheckLoaded()
{
    if (!FLoaded)
        Load();
}

void TAuditReportDataBase::Edit()
{
    TFormUtils::Kept(FReportForm);
    CheckLoaded();
    if (FReportForm)
        FReportForm->ShowIt();
    else
        FReportForm = CreateEditForm();
}

void TAuditReportDataBase::SaveToAuditArchive(IAuditDataArchiveSettings& /*settings*/)
{
    CheckLoaded();
}

void TAuditReportDataBase::SaveToXML(const QString& /*fileName*/)
{
    CheckLoaded();
}

TAuditReportBase::~TAuditReportBase()
{
    // The window's Unload reaches only this base now, whose DoUnload frees nothing.
    if (IReportForm* form = std::exchange(FReportForm, nullptr)) {
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TAuditReportBase::Load()
{
    DoLoad();
    FLoaded = true;
}

void TAuditReportBase::Unload()
{
    // The window lets go of this holder as it is destroyed, and so comes back here while it closes.
    if (IReportForm* form = std::exchange(FReportForm, nullptr)) {
        const std::shared_ptr<TAuditReportBase> keep = weak_from_this().lock();
        form->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DoUnload();
    FLoaded = false;
}

void TAuditReportBase::CheckLoaded()
{
    if (!FLoaded)
        Load();
}

void TAuditReportBase::Show()
{
    // A window on its way out goes first, and may unload the report as it goes.
    TFormUtils::Kept(FReportForm);
    CheckLoaded();
    if (FReportForm)
        FReportForm->ShowIt();
    else
        FReportForm = CreateReportForm();
}

void TAuditReportBase::SaveToAuditArchive(IAuditDataArchiveSettings& /*settings*/)
{
    Load();
}

void TAuditReportBase::SaveReportPDF(IAuditDataArchiveSettings& settings, TReportTemplate& report,
                                     const TArchiveEntry& entry)
{
    const QString folder = settings.DestFolder() + "items/reports/";
    QDir().mkpath(folder);
    if (report.SaveDefaultReport(folder + entry.FileName))
        settings.AddFile(entry.FileID, entry.Code, entry.Caption,
                         QCoreApplication::translate("TAuditReportBase", "Reports"), "reports/" + entry.FileName, "pdf",
                         {});
}

} // namespace quenley
