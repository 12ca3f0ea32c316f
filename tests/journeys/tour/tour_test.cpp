#include "platform/archive/archive.h"
#include "platform/system/folders.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/theme.h"
#include "support/app/test_app.h"

#include <QApplication>
#include <QMessageBox>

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
            EXPECT_FALSE(qobject_cast<QMessageBox*>(&dialog)) << qPrintable(m_command) << " only gave a message";
            inspect(dialog, dialog);
            dialog.close();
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
            EXPECT_TRUE(child->close());
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &main && window->isVisible()) {
                inspect(*window, *window);
                EXPECT_TRUE(window->close());
            }
        }
        UiDriver::settle();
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
