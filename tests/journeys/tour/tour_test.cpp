#include "platform/archive/archive.h"
#include "platform/system/folders.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/theme.h"
#include "support/app/test_app.h"

#include <QApplication>
#include <QMessageBox>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

const QSize kSmallestScreen(1366, 768);

/// These end the program, close the engagement or need an outside server.
const QStringList kLeftOut{"acServiceExit", "acServiceRestartApp", "acAuditCloseCurrent", "acHelpSupport"};

/// Runs every command of the main window and leaves a picture of what it opens.
class Tour : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        Theme::instance().setPaletteName(GetParam());
        ASSERT_EQ(Theme::instance().paletteName(), GetParam());
        main.resize(kSmallestScreen);
        app.ui.onOtherDialog([this](QWidget& dialog) {
            if (auto* message = qobject_cast<QMessageBox*>(&dialog))
                return decline(*message);
            inspect(dialog, dialog);
            close(dialog);
        });
    }

    void screenshot(QWidget& window, const QString& name) const
    {
        UiDriver::screenshot(window, QString("tour_%1_%2").arg(QString(GetParam()).toLower(), name));
    }

    void visit(QAction& command)
    {
        m_command = command.objectName();
        SCOPED_TRACE(qPrintable(m_command));
        EXPECT_FALSE(command.icon().isNull());
        if (command.isCheckable() || command.menu() || !command.isEnabled() || kLeftOut.contains(m_command))
            return;

        app.trigger(m_command);
        for (QWidget* child : main.findChild<WindowTabs*>()->windows()) {
            inspect(*child, main);
            close(*child);
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &main && window->isVisible()) {
                inspect(*window, *window);
                close(*window);
            }
        }
        UiDriver::settle();
    }

    void close(QWidget& window)
    {
        const QScopedValueRollback closing(m_closing, true);
        EXPECT_TRUE(window.close());
    }

    /// A window may ask whether to save as it closes; any other message is a fault.
    void decline(QMessageBox& message)
    {
        EXPECT_TRUE(m_closing) << qPrintable(m_command + ": " + message.text());
        if (m_closing)
            app.ui.click(message, "No");
        else
            message.close();
    }

    void inspect(QWidget& window, QWidget& frame) const
    {
        screenshot(frame, m_command);
        EXPECT_FALSE(window.windowTitle().isEmpty());
        EXPECT_EQ(frame.size().boundedTo(kSmallestScreen), frame.size()) << "It does not fit a small screen";
        for (const QWidget* part : window.findChildren<QWidget*>() + QList{&window}) {
            const int context = helpContext(part);
            ASSERT_TRUE(context == 0 || m_helpPages.contains(QString("%1.html").arg(context)))
                << "There is no help page for context " << context;
        }
    }

    TestApp app;
    TMain& main = app.mainWindow();

private:
    const QStringList m_helpPages = ArchiveReader(resourcePath("Quenley.help")).fileNames();
    QString m_command;
    bool m_closing = false;
};

TEST_P(Tour, EveryCommandOpensItsWindow)
{
    Ribbon& ribbon = *main.findChild<Ribbon*>({}, Qt::FindDirectChildrenOnly);
    for (const QString& tab : ribbon.shownTabs()) {
        ribbon.setActiveTab(tab);
        screenshot(main, tab);
    }

    int visited = 0;
    for (QAction* command : main.findChildren<Action*>(Qt::FindDirectChildrenOnly)) {
        if (command->isVisible()) {
            visit(*command);
            ++visited;
        }
    }
    EXPECT_GT(visited, kLeftOut.size());
}

INSTANTIATE_TEST_SUITE_P(Palettes, Tour, testing::Values("Default", "Dark"),
                         [](const auto& palette) { return palette.param; });

} // namespace
} // namespace quenley::test
