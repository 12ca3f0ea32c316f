#include "ui/help/help_system.h"

#include "core/services/vel_services.h"
#include "platform/system/folders.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "ui/help/help_viewer.h"
#include "ui/settings/vel_properties.h"
#include "util/downloads/publisher.h"
#include "util/languages/interface_language.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSettings>

namespace quenley {

TVelHelp::TVelHelp() : FHelpFile(GetHelpFileName(resourcePath({}), CurrentLanguageCode()))
{
    if (const QString address = QSettings().value(TPublisher::OnlineHelpKey).toString(); !address.isEmpty()) {
        ExternalUrl = address + (address.contains('?') ? '&' : '?') + "languageKey=" + CurrentLanguageCode().toLower();
        UseExternal = true;
    }
    qApp->installEventFilter(this);
}

TVelHelp::~TVelHelp()
{
    delete FViewer;
}

QString TVelHelp::GetHelpFileName(const QString& folder, const QString& languageCode)
{
    const QDir files(folder);
    for (const QString& name :
         {"Quenley.help" + languageCode, QString("Quenley.help"), "Quenley." + languageCode + ".help"}) {
        if (files.exists(name))
            return files.filePath(name);
    }
    return files.filePath("Quenley.help");
}

void TVelHelp::ShowContext(int context)
{
    const QString page = QString::number(context == 0 ? DefaultContext : context);
    if (UseExternal && !ExternalUrl.isEmpty())
        return ShowOnlineHelpID(*this, page);

    // A modal window would block the viewer, unless the viewer belongs to it; one closed a moment ago waits only for
    // its deletion, and would go again once shown.
    QWidget* owner = QApplication::activeModalWidget();
    if (FViewer && (FViewer->parentWidget() != owner || FViewer->isHidden()))
        std::exchange(FViewer, nullptr)->close();
    if (!FViewer)
        FViewer = new TSimpleHelpHtmlViewerForm(*this, FHelpFile, owner);
    FViewer->ShowPage(page + ".html");
    FViewer->show();
    FViewer->raise();
    FViewer->activateWindow();
}

bool TVelHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QKeyEvent*>(event)->keyCombination() != QKeyCombination(Qt::Key_F1))
        return false;
    guard([&] { ShowContext(helpContext(static_cast<QWidget*>(watched))); });
    return true;
}

void TVelHelpProperties::describe(reflect::Properties& p)
{
    p.add("UseExternal", VelServices->GetHelp().UseExternal);
}

void RegisterHelp()
{
    RegisterService<IVelHelp, TVelHelp>();
    setHelpViewer([](int context) { VelServices->GetHelp().ShowContext(context); });
    TVelProperties::RegisterSection<TVelHelpProperties>("HelpProperties");
}

} // namespace quenley
