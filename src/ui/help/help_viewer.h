#pragma once

#include "platform/widgets/actions/action.h"

#include <QCoreApplication>
#include <QWidget>

namespace quenley {

class IVelHelp;
class THelpBrowser;

/// Shows the pages of a help file, a zip archive of HTML pages and their pictures. It frees itself when closed.
class TSimpleHelpHtmlViewerForm : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TSimpleHelpHtmlViewerForm)

public:
    TSimpleHelpHtmlViewerForm(const IVelHelp& help, const QString& helpFile, QWidget* owner);

    /// Names are matched in any letter case. A page that the file lacks shows as "Topic not found".
    void ShowPage(const QString& page);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowContext(int context);
    void GoTo(qsizetype position);

    const IVelHelp& FHelp;
    THelpBrowser* FBrowser;
    QStringList FHistory;
    qsizetype FPosition = -1;

    Action acBack{this,
                  "acBack",
                  tr("Back"),
                  "back",
                  {.shortcut = "Alt+Left; Back",
                   .run = [this] { GoTo(FPosition - 1); },
                   .enabled = [this] { return FPosition > 0; }}};
    Action acForward{this,
                     "acForward",
                     tr("Forward"),
                     "forward",
                     {.shortcut = "Alt+Right; Forward",
                      .run = [this] { GoTo(FPosition + 1); },
                      .enabled = [this] { return FPosition + 1 < FHistory.size(); }}};
    Action acHome{this, "acHome", tr("Home"), "home", {.shortcut = "Alt+Home; Home Page"}};
    Action acToc{this, "acToc", tr("Contents"), "list", {.shortcut = "Search"}};
    Action acShowOnline{this, "acShowOnline", tr("Show online"), "web"};
    Action acClose{this, "acClose", tr("Close"), "close", {.shortcut = "Esc", .run = [this] { close(); }}};
};

/// Opens a page of the online help in the browser.
void ShowOnlineHelpID(const IVelHelp& help, const QString& pageID);

} // namespace quenley
