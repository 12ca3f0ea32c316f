#include "core/modules/item_pages.h"
#include "engagement/files/files_fixture.h"
#include "engagement/files/item_edit_form.h"
#include "platform/widgets/theme/theme.h"

#include <QPlainTextEdit>

namespace quenley::test {
namespace {

/// A page of a paper's window that writes down what it is asked to do; the first one refuses when told to.
struct LoggingPage : IAuditDataItemPage
{
    explicit LoggingPage(QString name) : name(std::move(name)) {}

    QWidget& Widget() override { return widget; }
    void Save() override { step("Save", failingSave); }
    void Unload() override { step("Unload", failingUnload); }

    void step(const QString& what, bool fails)
    {
        log << name + '.' + what;
        if (fails && name == "A")
            throw Error("Page A refuses: " + what);
    }

    QString name;
    QWidget widget;
    static inline QStringList log;
    static inline bool failingSave = false;
    static inline bool failingUnload = false;
};

using PaperWindow = FilesFixture;

// The paper's objective is only shown: it stands on the ground of a locked editor, not white as a text that takes
// typing.
TEST_F(PaperWindow, ItsObjectiveStandsOnTheLockedGround)
{
    TInstance<TTemplateItemEditForm> paper(b11(), false);
    ui.show(paper);
    QWidget& page = *ui.find<QPlainTextEdit>(paper, "meOObjective").viewport();
    EXPECT_EQ(page.grab().toImage().pixelColor(page.width() - 4, page.height() - 4).name(),
              themeColor(Tone::Header).name());
}

// A page that cannot store what it holds keeps its window open, and the pages after it are not asked; a reload goes
// on after a page that could not let go of its data.
TEST_F(PaperWindow, StaysOpenWhileAPageCannotStoreItsData)
{
    services.restart("ANNA");
    for (const char* name : {"A", "B"})
        TAuditDataItemPages::Register(
            {.Order = 900 + name[0],
             .Caption = name,
             .Name = QString("fraLogging") + name,
             .Create = [name](IAuditDataItem&, bool) { return std::make_unique<LoggingPage>(name); }});
    TInstance<TTemplateItemEditForm> paper(b11(), false);
    ui.show(paper);

    LoggingPage::failingSave = true;
    ui.expectError("Page A refuses: Save");
    paper.close();
    UiDriver::settle();
    EXPECT_TRUE(paper.isVisible());
    EXPECT_EQ(LoggingPage::log, QStringList{"A.Save"});

    LoggingPage::failingSave = false;
    LoggingPage::failingUnload = true;
    LoggingPage::log.clear();
    auto& objective = ui.find<QPlainTextEdit>(paper, "meOObjective");
    const QString loaded = objective.toPlainText();
    objective.setPlainText("changed");
    EXPECT_THROW(paper.RefreshData(), Error);
    EXPECT_EQ(objective.toPlainText(), loaded);

    LoggingPage::failingUnload = false;
    LoggingPage::log.clear();
    paper.close();
    UiDriver::settle();
    EXPECT_FALSE(paper.isVisible());
    EXPECT_EQ(LoggingPage::log, QStringList({"A.Save", "B.Save", "A.Unload", "B.Unload"}));
}

} // namespace
} // namespace quenley::test
