#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/files/file_item_form.h"
#include "engagement/files/item_edit_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/settings_frame.h"
#include "engagement/views/steps_form.h"
#include "financials/benford/benford_form.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/sample_kinds.h"
#include "financials/statements/final_edit_form.h"
#include "financials/statements/statement_form.h"
#include "financials/trial_balance/subsets_form.h"
#include "help_opened.h"
#include "methodology/model/item_kinds.h"
#include "platform/archive/archive.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_model.h"
#include "platform/office/bridge/remote_object.h"
#include "platform/office/text_document.h"
#include "platform/office/view/described_dialog.h"
#include "platform/office/view/office_editor.h"
#include "platform/office/view/office_session.h"
#include "platform/office/view/painted_window.h"
#include "platform/office/workbook.h"
#include "platform/system/desktop.h"
#include "platform/system/folders.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "services/reports/choose_report_form.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"
#include "templates_printed.h"
#include "ui/editors/html/html_editor.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/tovo/tovo_form.h"
#include "ui/editors/tovo/tovo_preview.h"
#include "util/procs/compression.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::IsEmpty;

const QSize kSmallestScreen(1366, 768);

/// These close the window toured or need an outside server; the editors' and grids' "Add" make a blank line that
/// their "Save" rightly refuses.
const QStringList kLeftOut{"acClose",   "acItemSendByEmail", "acEAdd",        "acTAdd",
                           "acNodeAdd", "acGridAppend",      "acAddPremises", "acAddProductsForOffices"};

/// The commands that empty a text or a document, put another in its place, or move it out of sight. After Select all,
/// whatever a command inserts replaces the whole text: a page break left the letter a blank page for the sixty
/// commands after it. Without a selection, the page break at the caret, which stands at the start, moves the whole
/// letter onto the next page, and the page in sight stands blank. A paste puts the clipboard in place of the chosen
/// cell: the ageing's title in A1 was gone from fifty pictures. Fill down and Fill right write the cell above or to
/// the left over the chosen one when one cell is chosen, so what it held goes wherever an earlier command left the
/// cursor: "Code" was gone now and then.
const QStringList kEmptying{
    "acSelectAll",       "acCut", "acDelete", "acDeleteRows", "acDeleteColumns",    "acDeleteCell", "acDeleteTable",
    "acInsertPagebreak", "acNew", "acOpen",   "acPaste",      "acPasteUnformatted", "acFillDown",   "acFillRight"};

/// The commands that open the chosen cell with something of their own: where the office carries AutoSum out, the cell
/// holds "=SUM()" being edited, and the next command that ends the editing, the function dialog's opening among them,
/// enters the sum over what the cell held. In a tour it does so now and then. They come just before the emptying
/// commands, after whose Select all AutoSum would sum every column of the sheet.
const QStringList kFilling{"acAutoSum"};

/// The commands that draw a shape into a document. The shape stands over the text at the caret, stays chosen, and
/// while it is chosen the office greys the commands that work on the text, the table of contents and the workbook's
/// names among them; so they come after all the others but those that end the window.
const QStringList kDrawing{"acBasicShapes.rectangle", "acBasicShapes.ellipse", "acDrawText"};

/// The commands that end the window they are on without keeping what was done in it, and those captioned "Close".
const QStringList kLeaving{"acCancel", "acExit"};
/// The commands that end the window they are on and keep what was done in it.
const QStringList kKeeping{"acSave", "acOK", "acOk"};

bool leavesItsWindow(const QAction& command)
{
    return kLeaving.contains(command.objectName()) || command.text().remove('&') == QStringLiteral("Close");
}

bool endsItsWindow(const QAction& command)
{
    return leavesItsWindow(command) || kKeeping.contains(command.objectName());
}

/// A paper's commands that show it: each one that is offered opens a window, a dialog or the desktop's program; a
/// message alone is not the paper.
const QStringList kShowing{"acItemEdit", "acItemView", "acPrint"};

/// The word processor's and the spreadsheet's own dialogs, which it paints or describes, have its help.
const QStringList kOfficeDialogs{"quenley::PaintedWindow", "quenley::DescribedDialog"};
/// The class names of Qt's plain windows, which a window of ours reports when it declares no class of its own.
const QStringList kPlainWindows{"QDialog", "QWidget", "QMainWindow", "QFrame"};

/// The sample firm's engagement, and every window that an auditor opens in it, with a picture of each.
class EngagementTour : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        startFirm();
        // After the start, which applies the palette of the user's settings.
        Theme::instance().setPaletteName(GetParam());
        ASSERT_EQ(Theme::instance().paletteName(), GetParam());
        main().resize(kSmallestScreen);
        app->ui.onOtherDialog([this](QWidget& dialog) { answer(dialog); });
        AuditApp->Audits().OpenAudit(m_id);
    }

    /// The sample firm in a file of its own, as the program's switch opens it. The administrator leads the engagement
    /// here, so that the team leader's commands are toured too.
    virtual void startFirm()
    {
        app = std::make_unique<TestApp>(TestApp::Embedded, TestApp::NotStarted);
        ASSERT_TRUE(app->startWith({"--sample"}));
        m_id = VelDM->cnVel.defaultTransaction()
                   .scalar(SqlText::dynamic("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CM-2025'"))
                   .toInt64();
        Transaction& work = VelDM->cnVel.defaultTransaction();
        work.execute(
            SqlText::dynamic("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = "
                             "(select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT) where AUDIT_SHIF = 'CM-2025'"));
        work.commitRetaining();
    }

    /// Runs what opens a window, as a command would, and tours what it opens.
    void open(const QString& name, const std::function<void()>& opening)
    {
        SCOPED_TRACE(qPrintable(name));
        const QList<QWidget*> before = openWindows();
        {
            const QScopedValueRollback budget(m_depth, 1);
            const QScopedValueRollback current(m_command, name);
            opening();
            UiDriver::settle();
        }
        int opened = 0;
        for (const QPointer<QWidget>& window : guarded(openWindows())) {
            if (!window || before.contains(window))
                continue;
            tour(*window, name, 1);
            if (window)
                close(*window);
            ++opened;
        }
        EXPECT_TRUE(opened > 0 || m_answered.contains(name)) << "Nothing opened";
    }

    TMain& main() { return app->mainWindow(); }
    /// Saving the engagement's properties loads it anew, and the object it was before is gone.
    IAuditDataMethod& engagement() { return AuditApp->Audits().OpenAudit(m_id); }

    void screenshot(QWidget& window, const QString& name) const
    {
        QString file = QString("engagement_tour_%1_%2").arg(QString(GetParam()).toLower(), name);
        UiDriver::screenshot(window, file.replace(QRegularExpression("[^A-Za-z0-9_]"), "_"));
    }

    /// The windows open now: those in the main window's tabs and those of their own.
    QList<QWidget*> openWindows()
    {
        QList<QWidget*> windows = main().findChild<WindowTabs*>()->windows();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &main() && window->isVisible() && !qobject_cast<QMenu*>(window))
                windows << window;
        }
        return windows;
    }

    /// Closing one window may take others with it.
    static QList<QPointer<QWidget>> guarded(const QList<QWidget*>& windows) { return {windows.begin(), windows.end()}; }

    /// Pictures the window, checks its look, and runs each of its commands, picturing and closing what they open.
    /// Below `depth` the commands of what they open are run too.
    void tour(QWidget& window, const QString& name, int depth) { tour(window, window, name, depth); }

    /// The commands of `owner`, a part of the window.
    void tour(QWidget& window, QObject& owner, const QString& name, int depth)
    {
        const QPointer guard(&window);
        inspect(window, name);
        const QList<QWidget*> before = openWindows();
        QList<QPointer<QAction>> commands;
        for (QAction* command : owner.findChildren<QAction*>())
            commands << command;
        // A preview pictures the document as the window opened it, before the commands toured after it change it: a
        // text's Select all and Delete would leave it a blank page.
        // The commands that empty a text or a document, or put another in its place, come last, so that its views
        // and dialogs are pictured on what it opened with, and nothing is inserted over the whole of it.
        const bool holdsContent = holdsAText(window);
        const auto emptying = [holdsContent](const QPointer<QAction>& command) {
            return holdsContent && kEmptying.contains(command->objectName());
        };
        const auto emptied = std::stable_partition(commands.begin(), commands.end(), std::not_fn(emptying));
        std::stable_partition(commands.begin(), emptied, [holdsContent](const QPointer<QAction>& command) {
            return !holdsContent || !kFilling.contains(command->objectName());
        });
        const auto drawing = [](const QPointer<QAction>& command) { return kDrawing.contains(command->objectName()); };
        std::stable_partition(commands.begin(), commands.end(), std::not_fn(drawing));
        std::stable_partition(commands.begin(), commands.end(), [](const QPointer<QAction>& command) {
            return command->objectName().endsWith("Preview");
        });
        // A window's Save, Cancel or Close ends it, and what is toured after that would run on a window nobody sees.
        // Cancel comes last, and runs even when the window has ended: the tour looks and keeps nothing, and a dialog
        // that its Complete, Copy or Save ended gives Cancel as its answer then.
        const auto ending =
            std::stable_partition(commands.begin(), commands.end(),
                                  [](const QPointer<QAction>& command) { return !endsItsWindow(*command); });
        std::stable_partition(ending, commands.end(),
                              [](const QPointer<QAction>& command) { return !leavesItsWindow(*command); });
        const bool shown = window.isVisible();
        const QString words = holdsContent ? shownContent(window) : QString();
        const qsizetype shapes = holdsContent ? shapeCount(window) : 0;
        QString last;
        for (const QPointer<QAction>& command : commands) {
            if (!guard)
                return;
            if (!command || !isOffered(*command))
                continue;
            if (shown && !window.isVisible()) {
                EXPECT_TRUE(endsItsWindow(*command)) << qPrintable(name + "_" + command->objectName())
                                                     << " is toured on a window that " << qPrintable(last) << " closed";
                if (!leavesItsWindow(*command))
                    continue;
            }
            if (!words.isEmpty() && guard && !emptying(command) && !drawing(command) && !endsItsWindow(*command)) {
                EXPECT_THAT(lostWords(words, shownContent(window)), IsEmpty())
                    << "Words were taken out of the text before " << qPrintable(command->objectName())
                    << " is pictured, by " << qPrintable(last) << " or a command before it";
            }
            if (holdsContent && guard && !drawing(command) && !endsItsWindow(*command)) {
                EXPECT_EQ(shapeCount(window), shapes)
                    << "A shape was drawn over the document before " << qPrintable(command->objectName())
                    << " is pictured, by " << qPrintable(last) << " or a command before it";
            }
            last = command->objectName();
            visit(window, *command, name, before, depth);
        }
    }

    static QString shownText(const TVelEditorsTovoForm& text)
    {
        return QString::fromUtf8(text.Content()).remove(QChar(0xfeff)).trimmed();
    }

    /// A plain text's window, an HTML page's, or one that holds an office document.
    static bool holdsAText(QWidget& window)
    {
        return dynamic_cast<TVelEditorsTovoForm*>(&window) || dynamic_cast<TVelEditorsHTMLForm*>(&window) ||
               window.findChild<OfficeEditor*>();
    }

    /// The words that a text, a page or a document shows, or a workbook's active sheet; empty for any other window.
    static QString shownContent(QWidget& window)
    {
        QStringList shown;
        if (const auto* text = dynamic_cast<TVelEditorsTovoForm*>(&window))
            shown << shownText(*text);
        // A page as it would be stored: its editor may show what it does not write.
        if (const auto* page = dynamic_cast<TVelEditorsHTMLForm*>(&window))
            shown << QTextDocumentFragment::fromHtml(QString::fromUtf8(page->Content())).toPlainText();
        for (OfficeEditor* editor : window.findChildren<OfficeEditor*>()) {
            if (!editor->session())
                continue;
            if (auto* document = dynamic_cast<TextDocument*>(&editor->document())) {
                shown << document->text();
            } else if (auto* book = dynamic_cast<Workbook*>(&editor->document())) {
                for (const QVariantList& row : book->activeSheet().usedRange().values())
                    for (const QVariant& value : row)
                        shown << value.toString();
            }
        }
        return shown.join(' ').trimmed();
    }

    /// The words of `before` that `now` holds fewer times; what a command inserted, beside a word or between two,
    /// takes none away.
    static QStringList lostWords(const QString& before, const QString& now)
    {
        QStringList lost;
        for (const QString& word : before.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            if (!lost.contains(word) && now.count(word) < before.count(word))
                lost << word;
        }
        return lost;
    }

    /// The shapes, text boxes and pictures that a window's documents hold, on every sheet of a workbook.
    static qsizetype shapeCount(QWidget& window)
    {
        qsizetype count = 0;
        for (OfficeEditor* editor : window.findChildren<OfficeEditor*>()) {
            if (!editor->session())
                continue;
            const RemoteObject& model = editor->document().model();
            if (dynamic_cast<TextDocument*>(&editor->document())) {
                count += qsizetype(model.object("getDrawPage").items().size());
            } else if (dynamic_cast<Workbook*>(&editor->document())) {
                for (const RemoteObject& sheet : model.object("getSheets").items())
                    count += qsizetype(sheet.object("getDrawPage").items().size());
            }
        }
        return count;
    }

    bool isOffered(QAction& command) const
    {
        // The buttons inside an editor ("edName:drop-down") are parts of it rather than commands.
        const QString name = command.objectName();
        return !command.isSeparator() && !name.isEmpty() && !name.contains(':') && command.isVisible() &&
               qobject_cast<Action*>(&command) && !qobject_cast<QWidgetAction*>(&command) && !kLeftOut.contains(name) &&
               !m_leftOut.contains(name);
    }

    void visit(QWidget& window, QAction& command, const QString& windowName, const QList<QWidget*>& before, int depth)
    {
        const QString name = windowName + "_" + command.objectName();
        SCOPED_TRACE(qPrintable(name));
        // A command that closes its window goes with it, so nothing of it is read after it ran unless it is alive.
        const QPointer<QAction> alive(&command);
        const bool showing = kShowing.contains(command.objectName());
        EXPECT_THAT(commandFaults(command), IsEmpty());
        UiDriver::settle();
        for (QWidget* other : openWindows()) {
            EXPECT_TRUE(before.contains(other) || other == &window)
                << "\"" << qPrintable(other->windowTitle()) << "\" opened after its command was pictured";
        }
        if (!alive || command.menu() || !command.isEnabled())
            return;
        // A document's Save would store what the commands toured before did to the paper: "Select all" and then a
        // page break over the whole letter, a shape drawn over a workbook, every symbol inserted into a page. The
        // paper's viewer and its methodology's working paper are toured next and show it as it was.
        const bool document = dynamic_cast<TVelEditorOfficeForm*>(&window) ||
                              dynamic_cast<TVelEditorsHTMLForm*>(&window) || window.findChild<OfficeEditor*>();
        if (document && command.objectName() == "acSave")
            return;
        const QPointer guard(&window);
        const QScopedValueRollback budget(m_depth, depth);
        const QScopedValueRollback current(m_command, name);
        const qsizetype shownBefore = desktop.opened.size();
        const qsizetype answeredBefore = m_answered.size();
        // A checked paper opens for reading only, and its Edit says how it can be changed again.
        const bool refused = command.objectName() == "acItemEdit" && m_checkedPaper;
        if (refused)
            app->ui.expectError("The document is checked. It can be changed again once its review marks are taken "
                                "back with Not checked.");
        command.trigger();
        waitForTheOffice();
        bool showed = refused || desktop.opened.size() > shownBefore || m_answered.size() > answeredBefore;
        if (alive && command.isCheckable()) {
            if (const QWidget* samples = guard ? window.findChild<QWidget*>("pnSamples") : nullptr;
                samples && command.objectName() == "acSamples") {
                EXPECT_TRUE(samples->isVisible()) << "The samples pane does not show";
                // The pane's own commands open a sample's window and its parameters, which are pictured as well; the
                // sample's window runs its own commands too, its draw declined at the question.
                for (const char* own : {"acSample", "acParameters"}) {
                    if (auto* paneCommand = samples->findChild<QAction*>(own); paneCommand && guard)
                        visit(window, *paneCommand, name, openWindows(), QByteArray(own) == "acSample" ? 1 : 0);
                }
            }
            if (guard)
                inspect(window, name);
            if (alive)
                command.trigger();
            waitForTheOffice();
        }
        for (const QPointer<QWidget>& opened : guarded(openWindows())) {
            if (!opened || before.contains(opened) || opened == &window)
                continue;
            showed = true;
            if (depth > 0)
                tour(*opened, name, depth - 1);
            else
                inspect(*opened, name);
            if (opened)
                close(*opened);
        }
        EXPECT_TRUE(showed || !showing) << "It shows nothing";
    }

    /// The office carries out a command in its own time and opens the command's dialog then, so what a command
    /// opened is looked for once the office has carried it out or shows a dialog that waits for the user.
    static void waitForTheOffice()
    {
        const auto shown = [](const QWidget* dialog) { return dialog->isVisible(); };
        const auto done = [&] {
            return std::ranges::any_of(UiDriver::windows<PaintedWindow>(), shown) ||
                   std::ranges::any_of(UiDriver::windows<DescribedDialog>(), shown) ||
                   std::ranges::none_of(UiDriver::windows<OfficeEditor>(), [](const OfficeEditor* editor) {
                       return editor->session() && editor->session()->isExecuting();
                   });
        };
        EXPECT_TRUE(UiDriver::waitUntil(done, 10000)) << "The office did not carry the command out";
    }

    void close(QWidget& window)
    {
        const QScopedValueRollback closing(m_closing, true);
        const QPointer guard(&window);
        window.close();
        UiDriver::settle();
        EXPECT_TRUE(!guard || !guard->isVisible()) << "It does not close";
    }

    /// A modal dialog that a command opens is pictured and cancelled; a question as a window closes is declined.
    void answer(QWidget& dialog)
    {
        if (auto* message = qobject_cast<QMessageBox*>(&dialog)) {
            if (!m_printing.isEmpty()) {
                ADD_FAILURE() << qPrintable(m_printing) << ": " << qPrintable(message->text());
                message->close();
                return;
            }
            screenshot(*message, m_command + "_message");
            EXPECT_THAT(lookFaults(*message), testing::IsEmpty()) << qPrintable(m_command + "_message");
            // The program's messages show their kind by a picture of their own and name it in their title.
            EXPECT_FALSE(message->icon() == QMessageBox::Critical || message->windowTitle() == "Error")
                << qPrintable(m_command + ": " + message->text());
            // Editing a paper that is done is worth seeing, and so are a ledger's samples, which store the rows that
            // the tour's own commands added first; anything else is left as it was.
            const bool edit = message->text().contains("want to edit it?") ||
                              (!m_closing && m_command.endsWith("_acSamples") && message->text() == "Apply updates?");
            for (const char* button : {edit ? "Yes" : "No", "Cancel", "OK", "Close"}) {
                for (QAbstractButton* offered : message->buttons()) {
                    if (offered->text().remove('&') == button) {
                        offered->click();
                        return;
                    }
                }
            }
            message->close();
            return;
        }
        m_answered << m_command;
        if (m_depth > 0)
            tour(dialog, m_command, m_depth - 1);
        else
            inspect(dialog, m_command);
        const QScopedValueRollback closing(m_closing, true);
        dialog.close();
    }

    /// A list whose records open onto panels is pictured and looked at with its first such record open.
    void inspectPanels(QWidget& window, const QString& name) const
    {
        for (const QPointer<DataGrid> grid : window.findChildren<DataGrid*>()) {
            if (!grid || !grid->isVisible() || !grid->model().hasDetails())
                continue;
            const std::vector<GridRow>& rows = grid->model().rows();
            const auto first = std::ranges::find_if(rows, [](const GridRow& row) { return row.expandable; });
            if (first == rows.end() || !first->isRecord() || first->expanded)
                continue;
            const Row record = grid->dataSet()->row(first->id);
            grid->showDetail(record, true);
            UiDriver::settle();
            EXPECT_TRUE(grid->detailPanel(record)) << qPrintable(grid->objectName());
            screenshot(*window.window(), name + "_" + grid->objectName() + "_panel");
            EXPECT_THAT(lookFaults(window), IsEmpty()) << qPrintable(grid->objectName()) << "'s panel";
            if (grid)
                grid->showDetail(record, false);
            UiDriver::settle();
        }
    }

    /// A list of templates, until it is edited, stands on the one that prints by default, which it marks.
    static void expectOnTheDefaultTemplate(QWidget& window)
    {
        if (!dynamic_cast<TVelReportTemplatesChooseReportForm*>(&window) ||
            !UiDriver::action(window, "acEditMode").isVisible())
            return;
        GridDriver list(window);
        int marked = -1;
        for (int row = 0; row < list->model().rowCount(); ++row) {
            // The printer's mark, or the one that says both print and save.
            const qint64 mark = list.style(row, "REPORT_NAME").icon.cacheKey();
            if (mark != icon("report").cacheKey() && mark != icon("save").cacheKey())
                marked = row;
        }
        EXPECT_EQ(list->currentRow(), marked) << "The list stands on " << qPrintable(list.current("REPORT_NAME"));
    }

    void inspect(QWidget& window, const QString& name) const
    {
        QWidget& frame = *window.window();
        // The office tells the font at the caret a moment after its document has opened: the window is pictured as
        // the user sees it then, its font boxes filled.
        for (const char* box : {"cbCharFontName", "cbFontHeight"}) {
            for (const QPointer<QComboBox> shown : frame.findChildren<QComboBox*>(box)) {
                if (!shown->isVisible())
                    continue;
                EXPECT_TRUE(UiDriver::waitUntil([&] { return !shown || !shown->currentText().isEmpty(); }, 10000))
                    << "The ribbon's " << box << " stays empty";
            }
        }
        screenshot(frame, name);
        expectOnTheDefaultTemplate(window);
        // Once, in the light palette.
        if (GetParam() == std::string_view("Default"))
            printEveryBuiltInTemplate(window, m_printed, m_printing);
        inspectPanels(window, name);
        forEachOtherPage(window, [&](QTabWidget& tabs, int page) {
            const QString pageName = QString("%1_%2_tab%3").arg(name, tabs.objectName()).arg(page);
            screenshot(frame, pageName);
            EXPECT_THAT(lookFaults(window), IsEmpty()) << qPrintable(tabs.tabText(page));
            inspectPanels(window, pageName);
        });
        EXPECT_FALSE(window.windowTitle().isEmpty());
        if (const auto* paper = dynamic_cast<const TTemplateItemEditForm*>(&window)) {
            EXPECT_EQ(window.windowTitle(), paper->DataItem().Shif() + " " + paper->DataItem().Name())
                << "A paper's window names the paper";
        }
        EXPECT_THAT(lookFaults(window), IsEmpty());
        // A paper's document shows as the sample holds it: no command toured before has stored it changed.
        if (auto* view = dynamic_cast<TVelEditorRichviewView*>(&window)) {
            EXPECT_TRUE(UiDriver::waitUntil([&] { return view->Editor().session(); }));
            EXPECT_FALSE(dynamic_cast<TextDocument&>(view->Editor().document()).text().trimmed().isEmpty())
                << "The document viewer shows an empty document";
        }
        // A text's preview shows its text: no command toured before has emptied the window it previews.
        if (dynamic_cast<const TVelEditorsTovoPreview*>(&window)) {
            for (const TVelEditorsTovoForm* text : UiDriver::windows<TVelEditorsTovoForm>())
                EXPECT_FALSE(shownText(*text).isEmpty())
                    << "The preview shows a text emptied by the commands toured before it";
        }
        // The tests' screen is larger than the smallest; a window that takes its size from the screen it opens on
        // fits the smallest when its content can shrink to it.
        const auto fits = [](QSize size, QSize screen) { return size.boundedTo(screen) == size; };
        const bool fromScreen = fits(frame.size(), frame.screen()->availableSize() * 0.95) &&
                                fits(frame.minimumSizeHint(), kSmallestScreen);
        EXPECT_TRUE(fits(frame.size(), kSmallestScreen) || fromScreen)
            << "It does not fit a small screen: " << frame.width() << "x" << frame.height();
        for (const QWidget* part : window.findChildren<QWidget*>() + QList{&window}) {
            const int context = helpContext(part);
            EXPECT_TRUE(context == 0 || m_helpPages.contains(QString("%1.html").arg(context)))
                << "There is no help page for context " << context;
        }
        // Qt's own dialogs, for files, colours and the like, bring their own help; a window of ours that declares no
        // class of its own still names its topic.
        const QString kind = window.metaObject()->className();
        const bool qtsOwn = kind.startsWith('Q') && !kPlainWindows.contains(kind);
        EXPECT_TRUE(helpContext(&window) != 0 || qtsOwn || kOfficeDialogs.contains(kind))
            << qPrintable(name + ": " + kind + " \"" + window.windowTitle() + "\" has no help");
        // Once, in the light palette; the office's own dialogs show their editor's topic through their own button.
        if (GetParam() == std::string_view("Default") && !kOfficeDialogs.contains(kind)) {
            EXPECT_EQ(helpTopicFault(window, m_helpOpened), "") << qPrintable(name);
        }
    }

    /// Tours the commands of each paper of the engagement window, or only of those with the codes given, and returns
    /// the codes of the papers toured in the order of the tree. The pictures are named with the prefix and the code.
    QStringList tourPapers(const QStringList& only = {}, const QString& prefix = "paper_")
    {
        engagement().EditAsTreeList();
        UiDriver::settle();
        auto& form = shown<TAuditDataStepsForm>();
        QTreeWidget& sections = form.Sections();
        QTreeWidget& papers = form.Items().Tree();
        QStringList toured;
        for (QTreeWidgetItemIterator node(&sections); *node; ++node) {
            (*node)->setExpanded(true);
            sections.setCurrentItem(*node);
            UiDriver::settle();
            for (int row = 0; row < papers.topLevelItemCount(); ++row) {
                papers.setCurrentItem(papers.topLevelItem(row));
                UiDriver::settle();
                IAuditDataItem* paper = form.Items().GetItem();
                if (!paper) {
                    ADD_FAILURE() << "A paper's row has no paper";
                    return toured;
                }
                const QString code = paper->Shif();
                if (!only.isEmpty() && !only.contains(code))
                    continue;
                SCOPED_TRACE(qPrintable(code));
                toured << code;
                const QScopedValueRollback checked(m_checkedPaper, paper->Marks().CheckedBySomeone());
                tour(form, form.Items(), prefix + code, 1);
                if (!form.Items().GetItem() || form.Items().GetItem()->Shif() != code)
                    papers.setCurrentItem(papers.topLevelItem(row));
            }
        }
        return toured;
    }

    /// The window in the main window's tabs that is of that class.
    template <class Window>
    Window& shown()
    {
        for (QWidget* window : main().findChild<WindowTabs*>()->windows()) {
            if (auto* found = dynamic_cast<Window*>(window))
                return *found;
        }
        throw Error("The engagement window is not open");
    }

    /// Runs what opens a list of templates, looks at the list as the tour does, which prints every template shipped
    /// for its type, and closes it.
    void printThrough(const QString& name, const std::function<void()>& printing)
    {
        SCOPED_TRACE(qPrintable(name));
        bool listed = false;
        app->ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
            listed = true;
            inspect(chooser, name);
            chooser.close();
        });
        printing();
        app->ui.verify();
        EXPECT_TRUE(listed) << "no list of templates";
    }

    /// The engagement window's paper of that code, chosen in its tree as the user chooses it.
    IAuditDataItem& choosePaper(const QString& code)
    {
        engagement().EditAsTreeList();
        UiDriver::settle();
        auto& form = shown<TAuditDataStepsForm>();
        QTreeWidget& papers = form.Items().Tree();
        for (QTreeWidgetItemIterator node(&form.Sections()); *node; ++node) {
            form.Sections().setCurrentItem(*node);
            UiDriver::settle();
            for (int row = 0; row < papers.topLevelItemCount(); ++row) {
                papers.setCurrentItem(papers.topLevelItem(row));
                UiDriver::settle();
                if (IAuditDataItem* paper = form.Items().GetItem(); paper && paper->Shif() == code)
                    return *paper;
            }
        }
        throw Error("No paper " + code);
    }

    /// The Print of a file paper's built-in form, which its menu opens.
    void printTheBuiltInFormOf(const QString& code)
    {
        IAuditDataItem& paper = choosePaper(code);
        app->ui.expectDialog<TAuditDataItemsFilesForm>([&](TAuditDataItemsFilesForm& form) {
            inspect(form, "paper_" + code + "_miItemBuildInForm");
            printThrough("paper_" + code + "_miItemBuildInForm_acPrint", [&] { app->ui.trigger(form, "acPrint"); });
            form.close();
        });
        UiDriver::action(*paper.PopupMenu(), "miItemBuildInForm").trigger();
        UiDriver::settle();
        app->ui.verify();
    }

    /// The report types whose shipped templates the tour has printed.
    const QStringList& printed() const { return m_printed; }

    std::unique_ptr<TestApp> app;
    /// A link paper opens its address in the desktop's browser.
    DesktopInterceptor desktop;
    qint64 m_id = -1;
    /// Left out by one test besides kLeftOut.
    QStringList m_leftOut;

private:
    const QStringList m_helpPages = ArchiveReader(resourcePath("Quenley.help")).fileNames();
    QStringList m_answered;
    bool m_checkedPaper = false;
    QString m_command;
    int m_depth = 0;
    bool m_closing = false;
    /// The report types whose templates have been printed, and the template printing now.
    mutable QStringList m_printed;
    mutable QString m_printing;
    /// The help topics that F1 has opened.
    mutable std::set<int> m_helpOpened;
};

TEST_P(EngagementTour, EachLayoutAndItsCommands)
{
    const std::pair<const char*, void (IAuditDataMethod::*)()> layouts[] = {
        {"tree_and_list", &IAuditDataMethod::EditAsTreeList},
        {"tree", &IAuditDataMethod::EditAsTree},
        {"grid", &IAuditDataMethod::EditAsGrid}};
    for (const auto& [name, open] : layouts) {
        SCOPED_TRACE(name);
        (engagement().*open)();
        UiDriver::settle();
        QList<QWidget*> windows = main().findChild<WindowTabs*>()->windows();
        // The dashboard stands beside the engagement's window.
        windows.removeIf([](const QWidget* window) { return window->objectName() == "VelDashboardForm"; });
        ASSERT_EQ(windows.size(), 1);
        tour(*windows.front(), name, 0);
        close(*windows.front());
    }
}

TEST_P(EngagementTour, EachPaperItsWindowAndItsPages)
{
    EXPECT_EQ(tourPapers().join(' '), "A1 A2 A11 B11 B12 B21 B22 C1 C2 C3");
}

TEST_P(EngagementTour, ItsPropertiesSearchCompletionAndCopy)
{
    IAuditDataMethods& audits = AuditApp->Audits();
    open("properties", [&] { audits.Edit(m_id); });
    open("search", [&] { engagement().SearchItems(); });
    open("print_templates", [&] { engagement().PrintCommonTemplates(); });
    open("complete", [&] { EXPECT_FALSE(audits.CompleteAudit(m_id)); });
    open("copy", [&] { EXPECT_FALSE(audits.CopyAudit(m_id)); });
}

TEST_P(EngagementTour, ItsStatementsLedgersAndParameters)
{
    // Save and Cancel close a ledger window before the rest of its commands are toured; a grid's page and printer
    // set-up need a printer of the system, which the test machine has not; the messages keep a template class of at
    // most 31 characters, which the types of the income statement's and the indicators' reports exceed, so that their
    // e-mail is left out until the messages take them.
    m_leftOut = {"acSave", "acCancel", "acPageSetup", "acPrinterSetup", "acSendEmail"};
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    for (const char* command :
         {"acRDStatementFP", "acRDIncomeStatement", "acRDOperationsLog", "acRDVatSellsLog", "acRDVatPurchasesLog",
          "acRDVatDocumentsLog", "acAuditGlobalParametersMateriality", "acAuditGlobalParametersFinancialIndicators"})
        open(command, [&] { app->trigger(command); });
    // The sample's window draws and prints from the tour as well: its draw is asked and declined, its print shown.
    for (const char* picture : {"acCreateSample_message", "acPrint"}) {
        const QString prefix = QApplication::applicationDirPath() + "/../../screenshots/engagement_tour_" +
                               QString(GetParam()).toLower() + "_acRDOperationsLog_acSamples_acSample_" + picture;
        const QFileInfoList taken =
            QDir(QFileInfo(prefix).absolutePath()).entryInfoList({QFileInfo(prefix).fileName() + "*.png"});
        EXPECT_TRUE(std::ranges::any_of(taken, [&](const QFileInfo& file) { return file.lastModified() >= started; }))
            << picture;
    }
}

/// The lists of templates that the walk of the windows does not come to: a file paper's built-in form, which the
/// paper's menu opens; the Benford analysis of the journal, whose Print waits for a count; and a sample of each VAT
/// log, of which the sample firm has none, drawn here as a team draws one.
TEST_P(EngagementTour, ThePrintsOfAFilePapersFormTheBenfordAnalysisAndTheSamplesOfTheVatLogs)
{
    const std::tuple<const char*, const char*, const char*> logs[] = {
        {"acRDVatPurchasesLog", "AD_RD_DDS_POKUPKI", "FIELD_03_30"},
        {"acRDVatSellsLog", "AD_RD_DDS_PRODAGBI", "FIELD_02_10"},
        {"acRDVatDocumentsLog", "AD_RD_VAT_DOCUMENTS", "DOCUMENT_SUM"}};
    Transaction& work = VelDM->cnVel.defaultTransaction();
    for (const auto& [command, table, field] : logs) {
        TRandomSample sample(m_id);
        sample.FieldName = field;
        work.execute(SqlText::dynamic("execute procedure UPDATE_AD_SAMPLES(null, :A, null, :DATA, :NAME, null, :T, "
                                      ":TYPE)"),
                     {{"A", m_id},
                      {"DATA", sample.GetAsXML()},
                      {"NAME", QString("Random %1").arg(table)},
                      {"T", table},
                      {"TYPE", TRandomSample::Name()}});
    }
    work.commitRetaining();

    printTheBuiltInFormOf("C2");

    auto& journal = app->open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
    app->ui.expectDialog<TAuditReportBenford>([&](TAuditReportBenford& benford) {
        GridDriver(benford, "grFields").select("FIELD_LABEL", "Sum");
        app->ui.trigger(benford, "acCalculate");
        printThrough("acRDOperationsLog_acBenford_acPrint", [&] { app->ui.trigger(benford, "acPrint"); });
        benford.close();
    });
    app->ui.trigger(journal, "acBenford");
    close(journal);

    for (const auto& [command, table, field] : logs) {
        app->trigger(command);
        QWidget& log = *main().findChild<WindowTabs*>()->windows().constLast();
        app->ui.trigger(log, "acSamples");
        app->ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& sample) {
            app->ui.expectMessage("Clear existing and create new sample?", "Yes");
            app->ui.trigger(sample, "acCreateSample");
            printThrough(QString(command) + "_acSamples_acSample_acPrint", [&] { app->ui.trigger(sample, "acPrint"); });
            sample.close();
        });
        app->ui.trigger(log, "acSample");
        app->ui.trigger(log, "acSamples");
        close(log);
    }
    if (GetParam() == std::string_view("Default")) {
        EXPECT_THAT(printed(),
                    testing::IsSupersetOf({"Audit.File", "Reports.Benford", "Samples.Table.AD_RD_DDS_POKUPKI",
                                           "Samples.Table.AD_RD_DDS_PRODAGBI", "Samples.Table.AD_RD_VAT_DOCUMENTS"}));
    }
}

/// The walk of the statement's window pictures the editor of its final data but goes no deeper, so the editor is
/// toured here: its Calculate dialog, which asks where the values come from, is pictured and cancelled, and nothing is
/// calculated.
TEST_P(EngagementTour, TheStatementsEditorAndItsCalculateDialog)
{
    m_leftOut = {"acSave", "acCancel"};
    const auto stored = [] {
        return Transaction(VelDM->cnVel, Transaction::ReadOnly)
            .column(SqlText::dynamic("select coalesce(CURRENT_VALUE, 0) || '|' || coalesce(PREVIOUS_VALUE, 0) from "
                                     "AD_INCOMESTATEMENT_REPORT order by 1"));
    };
    const std::vector<Value> before = stored();
    auto& statement = app->open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    UiDriver::find<QTabWidget>(statement, "lgVersions").setCurrentIndex(1);
    UiDriver::settle();
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    open("acRDIncomeStatement_final_acEditData", [&] { app->ui.trigger(statement, "acEditData"); });
    const QFileInfo picture(QApplication::applicationDirPath() + "/../../screenshots/engagement_tour_" +
                            QString(GetParam()).toLower() +
                            "_acRDIncomeStatement_final_acEditData_acCopyFromInitialReport.png");
    EXPECT_TRUE(picture.exists() && picture.lastModified() >= started) << "the Calculate dialog is pictured";
    EXPECT_EQ(stored(), before) << "nothing is calculated";
    // Its help is the editor's page, which tells what each source does.
    app->ui.expectDialog<TAuditReportDataStatementEdit>([&](TAuditReportDataStatementEdit& editor) {
        app->ui.expectDialog<TAuditReportDataStatementsCopyFromInitialDialog>(
            [&](TAuditReportDataStatementsCopyFromInitialDialog& dialog) {
                EXPECT_NE(helpContext(&dialog), 0);
                EXPECT_EQ(helpContext(&dialog), helpContext(&editor));
                dialog.close();
            });
        app->ui.trigger(editor, "acCopyFromInitialReport");
        editor.close();
    });
    app->ui.trigger(statement, "acEditData");
}

TEST_P(EngagementTour, ItsTimesheet)
{
    // Save and Cancel would close the window before the rest of its commands are toured, and a new record left empty
    // names no activity; a grid's page and printer set-up need a printer of the system, which the test machine has not.
    m_leftOut = {"acSave", "acCancel", "acDSInsert", "acPageSetup", "acPrinterSetup"};
    open("acAuditTimesheet", [&] { app->trigger("acAuditTimesheet"); });
}

TEST_P(EngagementTour, ItsRiskAssessment)
{
    // An editor's Save and Cancel would close it before the rest of its commands are toured, and a new risk or
    // activity left empty is not saved; a grid's page and printer set-up need a printer of the system, which the test
    // machine has not.
    m_leftOut = {"acSave", "acCancel", "acPageSetup", "acPrinterSetup"};
    for (const char* command :
         {"acAuditRiskRegister", "acAuditRiskMatrix", "acAuditControlActions", "acAuditControlActionsAssessment",
          "acAuditRiskSAStatementFP", "acAuditRiskSAIncomeStatement"})
        open(command, [&] { app->trigger(command); });
}

TEST_P(EngagementTour, ItsProjectPlan)
{
    // The plan is made from the methodology's template first, so that its window opens. A new task is a blank line of
    // the tree that its post rightly refuses.
    Transaction& work = VelDM->cnVel.defaultTransaction();
    work.execute(SqlText::dynamic("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)"), {{"A", m_id}});
    work.commitRetaining();
    m_leftOut = {"acAdd", "acPageSetup", "acPrinterSetup"};
    open("acAuditPlan", [&] { app->trigger("acAuditPlan"); });
}

TEST_P(EngagementTour, ItsReports)
{
    for (const char* command : {"acReportCheckedDocuments", "acReportUncheckedDocuments", "acReportCompletedDocuments",
                                "acReportUncompletedDocuments", "acReportNextAuditNotes", "acReportConclusions",
                                "acReportNotes", "acReportControllerComment", "acReportTeamQuestions",
                                "acReportsCustomerQuestions", "acReportPrevAuditQuestions", "acShowAllMistakes"})
        open(command, [&] { app->trigger(command); });
}

TEST_P(EngagementTour, ItsTabsOnTheMainWindowAndTheCommandsOnThemThatNoOtherTourOpens)
{
    Ribbon& ribbon = *main().findChild<Ribbon*>({}, Qt::FindDirectChildrenOnly);
    QStringList tabs = ribbon.shownTabs();
    tabs.removeIf([](const QString& tab) { return !tab.startsWith("rtAudit"); });
    EXPECT_EQ(tabs.join(' '), "rtAudit rtAuditRisks rtAuditReports rtAuditReportData");
    for (const QString& tab : tabs) {
        ribbon.setActiveTab(tab);
        UiDriver::settle();
        screenshot(main(), "main_" + tab);
        EXPECT_THAT(lookFaults(main()), IsEmpty()) << qPrintable(tab);
    }

    // Save and Cancel close a window before the rest of its commands are toured; a grid's page and printer set-up
    // need a printer of the system, which the test machine has not.
    m_leftOut = {"acSave", "acCancel", "acPageSetup", "acPrinterSetup"};
    for (const char* command :
         {"acAuditEditOrganisation", "acAuditEditContractor", "acAuditAuditees", "acReportTickmarks",
          "acReportAuditData", "acReportAuditDocuments", "acReportAuditDocumentsExt", "acReportAscertainments",
          "acRDTrialBalance", "acRDSubTrialBalance", "acRDTrialBalanceNoteLines", "acRDTrialBalanceFSLines"})
        open(command, [&] { app->trigger(command); });
}

/// The kinds of paper that the sample methodology does not hold, added to its completion section as a team adds them:
/// a rich text, a report and a lead schedule kept in a workbook over the same lines as B12.
class OtherPaperKinds : public EngagementTour
{
protected:
    void startFirm() override
    {
        EngagementTour::startFirm();
        Transaction& work = VelDM->cnVel.defaultTransaction();
        const qint64 completion =
            work.scalar(SqlText::dynamic("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'C'"),
                        {{"A", m_id}})
                .toInt64();
        const auto add = [&](const char* kind, const QString& code, const QString& name,
                             const std::function<void(TBasicStepItem&)>& fill = {}) {
            std::unique_ptr<TBasicStepItem> paper = StepItemsFactory().CreateStructItem({m_id, completion}, kind);
            paper->SetShif(code);
            paper->SetName(name);
            if (fill)
                fill(*paper);
            paper->Save();
            return paper->ID();
        };
        add(sitHTML, "D1", "Planning memorandum", [](TBasicStepItem& paper) {
            paper.LoadPackageData("<html><body><h1>Planning memorandum</h1><p>Materiality is set at 2% of revenue; "
                                  "the risks of the audit are in the register.</p></body></html>");
        });
        add(sitReport, "D2", "Auditor's report");
        const qint64 schedule = add(sitLeadSchedule, "D3", "Cash lead schedule workbook");
        work.execute(SqlText::dynamic("update or insert into AS_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_TYPE, "
                                      "LS_TEMPLATE_DATA) values (:I, :A, 2, :D) matching (ITEM_ID, AUDIT_ID)"),
                     {{"I", schedule}, {"A", m_id}, {"D", CompressStream(leadScheduleWorkbook())}});
        work.execute(SqlText::dynamic("insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) "
                                      "select AUDIT_ID, :I, FSITEM_ID from AS_IT_LEADSCHEDULE_FSITEMS F "
                                      "where AUDIT_ID = :A and ITEM_ID = (select ITEM_ID from AS_AUDIT_STEP_ITEMS "
                                      "where AUDIT_ID = :A and ITEM_SHIF = 'B12')"),
                     {{"I", schedule}, {"A", m_id}});
        work.commitRetaining();
    }

    /// A sheet of the lead schedule's range for each layout, that of the engagement shown: the line's code, name and
    /// final value, on each side in six columns, and a column for notes. As a firm's template does, each heads its
    /// columns in words and hides the range's header row of field names and its column of accounts.
    static QByteArray leadScheduleWorkbook()
    {
        Workbook book;
        const auto layout = [&](Worksheet sheet, const QString& name, const QVariantList& headings,
                                const QVariantList& fields) {
            const int last = int(fields.size());
            sheet.range({1, 2, 1, last}).setValues({headings});
            sheet.range({1, 2, 1, last}).setFormat({.bold = true});
            sheet.range({2, 1, 2, last}).setValues({fields});
            // The header row's formats become every filled row's: the amounts show as money.
            for (int column = 1; column <= last; ++column)
                if (fields[column - 1].toString().startsWith("FINAL_"))
                    sheet.cell(2, column).setFormat({.numberFormat = "#,##0.00"});
            sheet.setRowHidden(2, true);
            sheet.setColumnHidden(1, true);
            sheet.setColumnWidth(3, 36);
            book.defineName(name, sheet.range({2, 1, 3, last}));
        };
        Worksheet oneColumn = book.sheet(1);
        oneColumn.setName("Cash");
        layout(oneColumn, "Document.LeadSchedule1C", {"Code", "Name", "Final", "Note"},
               {true, "ITEM_CODE", "ITEM_NAME", "FINAL_VALUE", "Note"});
        layout(book.addSheet("Cash, six columns"), "Document.LeadSchedule6C",
               {"Code", "Name", "Final Dr", "Final Cr", "Note"},
               {true, "ITEM_CODE", "ITEM_NAME", "FINAL_CB_DR", "FINAL_CB_CR", "Note"});
        return book.save(OfficeFormat::Xlsx);
    }
};

TEST_P(OtherPaperKinds, EachOpensEditsPreviewsAndPrints)
{
    EXPECT_EQ(tourPapers({"D1", "D2", "D3"}).join(' '), "D1 D2 D3");
}

/// The sample engagement keeps its trial balance in six columns; the lead schedules of one in one column.
class OneColumnLeadSchedules : public OtherPaperKinds
{
protected:
    void startFirm() override
    {
        OtherPaperKinds::startFirm();
        Transaction& work = VelDM->cnVel.defaultTransaction();
        work.execute(SqlText::dynamic("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A"),
                     {{"A", m_id}});
        work.commitRetaining();
    }
};

TEST_P(OneColumnLeadSchedules, OpenEditPreviewAndPrint)
{
    EXPECT_EQ(tourPapers({"B12", "D3"}, "one_column_").join(' '), "B12 D3");
}

/// The sample engagement with its trial balance kept in one column, each account's closing balance its one value,
/// prints through the templates of that kind: its trial balance, groups, mapped lines, FS lines, adjustments and file
/// papers.
class OneColumnEngagement : public EngagementTour
{
protected:
    void startFirm() override
    {
        EngagementTour::startFirm();
        Transaction& work = VelDM->cnVel.defaultTransaction();
        work.execute(SqlText::dynamic("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 1 where AUDIT_ID = :A"),
                     {{"A", m_id}});
        work.commitRetaining();
    }
};

TEST_P(OneColumnEngagement, PrintsEveryShippedTemplateOfItsKind)
{
    for (const char* command :
         {"acRDTrialBalance", "acRDTrialBalanceNoteLines", "acRDTrialBalanceFSLines", "acShowAllMistakes"}) {
        app->trigger(command);
        QWidget& window = *main().findChild<WindowTabs*>()->windows().constLast();
        printThrough(QString("one_column_%1_acPrint").arg(command), [&] { app->ui.trigger(window, "acPrint"); });
        close(window);
    }
    app->ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& groups) {
        printThrough("one_column_acRDSubTrialBalance_acPrint", [&] { app->ui.trigger(groups, "acPrint"); });
        groups.close();
    });
    app->trigger("acRDSubTrialBalance");
    printTheBuiltInFormOf("C2");
    EXPECT_THAT(printed(),
                testing::IsSupersetOf({"ReportData.TrialBalance_1C", "ReportData.NoteLines", "ReportData.FSLines",
                                       "Reports.Errors_1C", "ReportData.SubTB_1C", "Audit.File_1C"}));
}

/// On the firm's server, where the team leader sets each member's access. The firm has its whole year there, so that
/// the paper's pages show its risk and its control, and the commands of tasks and time are toured under his login too.
class EngagementTourOnServer : public EngagementTour
{
protected:
    void startFirm() override
    {
        app = std::make_unique<TestApp>(TestApp::Server);
        m_id = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf, SampleScope::WholeYear).engagement;
        app->restart("OKAFOR");
    }
};

TEST_P(EngagementTourOnServer, TheTeamLeaderSetsAccessAndSignsOff)
{
    engagement().EditAsTreeList();
    UiDriver::settle();
    auto& form = shown<TAuditDataStepsForm>();
    QTreeWidget& sections = form.Sections();
    for (QTreeWidgetItemIterator node(&sections); *node; ++node) {
        if ((*node)->text(0).startsWith("B.1 ")) {
            sections.setCurrentItem(*node);
            break;
        }
    }
    UiDriver::settle();
    form.Items().Tree().setCurrentItem(form.Items().Tree().topLevelItem(0));
    UiDriver::settle();
    ASSERT_TRUE(form.Items().GetItem());
    ASSERT_EQ(form.Items().GetItem()->Shif(), "B11");
    tour(form, form.Items(), "manager_B11", 0);

    app->ui.trigger(form, "acEditPropertiesMode");
    ASSERT_TRUE(form.Permissions());
    EXPECT_TRUE(UiDriver::isShown(*form.Permissions(), "dgUsers")) << "the team's grid, on a server";
    tour(form, *form.Permissions(), "permissions", 0);
    app->ui.trigger(form, "acPCancel");
}

INSTANTIATE_TEST_SUITE_P(Palettes, EngagementTourOnServer, testing::Values("Default", "Dark"),
                         [](const auto& palette) { return palette.param; });

INSTANTIATE_TEST_SUITE_P(Palettes, EngagementTour, testing::Values("Default", "Dark"),
                         [](const auto& palette) { return palette.param; });

INSTANTIATE_TEST_SUITE_P(Palettes, OtherPaperKinds, testing::Values("Default", "Dark"),
                         [](const auto& palette) { return palette.param; });

INSTANTIATE_TEST_SUITE_P(Palettes, OneColumnLeadSchedules, testing::Values("Default", "Dark"),
                         [](const auto& palette) { return palette.param; });

// The lists of templates print in the light palette alone.
INSTANTIATE_TEST_SUITE_P(Palettes, OneColumnEngagement, testing::Values("Default"),
                         [](const auto& palette) { return palette.param; });

} // namespace
} // namespace quenley::test
