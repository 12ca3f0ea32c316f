#include "app/application.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "ui/templates/base/form_utils.h"

#include <QAction>
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace quenley;

namespace {

/// Answers the logon dialog with what it holds; once the main window has painted, opens "Select engagement", says
/// "ready" and waits for a line on its input, then closes the list and the main window, which ends the program.
class Watcher : public QObject
{
public:
    Watcher() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* logon = watched->findChild<QAction*>("acLogin", Qt::FindDirectChildrenOnly))
                QTimer::singleShot(0, logon, &QAction::trigger);
        }
        if (event->type() == QEvent::Paint && watched->objectName() == "Main") {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, watched, [this, watched] { Ready(static_cast<QWidget*>(watched)); });
        }
        return false;
    }

private:
    void Ready(QWidget* mainWindow)
    {
        AuditApp->Audits().ChooseAudit(false);
        auto* list = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
        if (!list)
            std::exit(2);
        list->grab();
        std::puts("ready");
        std::fflush(stdout);
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(m_input.get(), &QSocketNotifier::activated, mainWindow, [this, mainWindow, list] {
            m_input->setEnabled(false);
            list->Close();
            mainWindow->close();
        });
    }

    std::unique_ptr<QSocketNotifier> m_input;
};

} // namespace

// The program as it is, showing its main window and the user's list of engagements until it is told to end.
int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const Watcher watcher;
    return RunApplication();
}
