/*
 * Finds and installs newer versions, either through a form or directly for a given version number.
 * The form stores what Check finds, and CheckForUpdate installs it once the form closes with mrOk;
 * UpdateVersion shows no form. RegisterApplicationUpdate offers both ways as the IVelUpdate
 * service.
 */
#include "app/maintenance/update_form.h"

#include "core/services/app_update.h"
#include "core/services/vel_services.h"
#include "platform/system/desktop.h"
#include "platform/widgets/messages.h"
#include "util/procs/versions.h"

namespace quenley {

namespace {

constexpr int kHelpContext = 112;
constexpr int kReleaseSegments = 3;

class TVelUpdate : public IVelUpdate
{
public:
    void CheckForUpdate() override
    {
        TInstance<TVelUpdateForm> form;
        if (form.ShowModal() == mrOk)
            TVelUpdateDM::Install(form.AvailableVersion());
    }

    void UpdateVersion(const QString& version) override
    {
        const QVersionNumber release(QVersionNumber::fromString(version).segments().mid(0, kReleaseSegments));
        if (release.segmentCount() < kReleaseSegments)
            return;
        TVelUpdateDM versions;
        versions.RefreshVersions();
        if (versions.Lists(release))
            TVelUpdateDM::Install(release);
    }
};

} // namespace

TVelUpdateForm::TVelUpdateForm()
    : TTemplateSDIForm(
          {.Caption = tr("Check for update"), .Icon = "update", .HelpContext = kHelpContext, .Size = {0, 0}})
{
    edCurrent.setValue(ApplicationVersionText());
    edAvailable.setValue(tr("Check for updates..."));
}

Layout TVelUpdateForm::BuildLayout()
{
    // The link's row takes no room until there is a link.
    return Column{edCurrent, edAvailable,
                  Across{Stretch{}, ToolBar{acChanges}}.visibleWhen([this] { return HasSafeChangesURL(); }),
                  Buttons{Button{acCheck}.primary(), Stretch{}, acUpdate, acClose}};
}

void TVelUpdateForm::Check()
{
    TVelUpdateDM versions;
    versions.RefreshVersions();
    // Replaces the earlier result, so a check that finds nothing also withdraws the link to the
    // changes.
    FAvailable = versions.CheckForAvailableVersion();
    if (FAvailable)
        edAvailable.setValue(FAvailable->Version.toString());
    else
        showInformation(tr("There are no available updates."));
}

bool TVelUpdateForm::HasSafeChangesURL() const
{
    // FAvailable is tested first because it may be empty. ShowChanges needs it set, and the link's
    // row is visible only while this holds.
    return FAvailable && FAvailable->ChangesURL.startsWith("https://");
}

void TVelUpdateForm::ShowChanges() const
{
    openWithDesktop(QUrl(FAvailable->ChangesURL));
}

void RegisterApplicationUpdate()
{
    RegisterService<IVelUpdate, TVelUpdate>();
}

} // namespace quenley
