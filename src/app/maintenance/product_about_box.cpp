/*
 * Builds the about page from the program's version details, a web address kept in the settings,
 * and the version data of the database and updater. RegisterAboutBox puts a creator for this form
 * into AboutBoxClass, so code that opens the box through that variable need not know the class.
 */
#include "app/maintenance/product_about_box.h"

#include "core/parameters/parameters.h"
#include "core/services/vel_services.h"
#include "core/updates/updater.h"
#include "platform/system/desktop.h"
#include "platform/widgets/editors/memo_editor.h"
#include "ui/templates/base/form_utils.h"
#include "util/downloads/publisher.h"
#include "util/procs/versions.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>

namespace quenley {

namespace {

constexpr int kLogoSize = 96;

} // namespace

Layout TAboutBox::BuildAboutPage()
{
    auto* logo = new QLabel(this);
    logo->setObjectName("imLogo");
    // The ratio keeps the logo sharp on dense screens: at a ratio of 2 up to 192 pixels are
    // fetched for a logo laid out at 96.
    logo->setPixmap(QApplication::windowIcon().pixmap(QSize(kLogoSize, kLogoSize), devicePixelRatio()));

    const QString build = VersionInfoField("InternalVersion");
    const QString version = build.isEmpty() ? FileVersionText() : ApplicationVersionText() + '.' + build;

    const QString site = QSettings().value(TPublisher::WebSiteKey).toString();
    auto* openSite = new Action(this, "acWebSite", site, "web", [site] { openWithDesktop(QUrl::fromUserInput(site)); });
    // The tool bar below is hidden on the same condition, so no empty row remains.
    openSite->setVisible(!site.isEmpty());

    auto* database = new MemoEditor("mmDatabase", {}, {.locked = true});
    database->setValue(DatabaseInformation());

    return Column{Across{Item{logo}.stretch(0),
                         Column{Label{"Quenley", Label::Heading},
                                Label{tr("Methodologies, engagements, working papers and review sign-off")},
                                Label{tr("version: %1").arg(version), Label::Muted}.named("lblVersion"),
                                ToolBar{openSite}.hidden(site.isEmpty())}
                             .stretch(1)},
                  Group{tr("DB"), Item{database}.noCaption()}.collapsible()};
}

QString TAboutBox::DatabaseInformation()
{
    const TVelSystemParams& system = VelServices->GetParameters().GetSystemParams();
    IVelUpdater& updater = VelServices->GetUpdater();
    return QStringList{
        tr("Application: %1").arg(system.Application()),        tr("DB Version: %1").arg(system.DBVersion()),
        tr("Core version: %1").arg(system.VelVersion()),        tr("DB Updated: %1").arg(system.DateUpdated()),
        tr("DB Min supported: %1").arg(updater.MinSupported()), tr("DB Max supported: %1").arg(updater.MaxSupported())}
        .join('\n');
}

void RegisterAboutBox()
{
    AboutBoxClass = TFormUtils::CreateForm<TAboutBox>;
}

} // namespace quenley
