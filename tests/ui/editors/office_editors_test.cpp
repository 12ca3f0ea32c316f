#include "platform/office/bridge/office_host.h"
#include "platform/office/bridge/remote_document.h"
#include "platform/office/conversion.h"
#include "platform/office/package/office_package.h"
#include "platform/office/text_document.h"
#include "platform/office/view/described_dialog.h"
#include "platform/office/view/office_canvas.h"
#include "platform/office/view/office_session.h"
#include "platform/office/view/painted_window.h"
#include "platform/office/workbook.h"
#include "platform/system/error.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/theme.h"
#include "support/office/office_samples.h"
#include "support/services/test_services.h"
#include "support/ui/look_checks.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/office/spreadsheet_editor.h"
#include "util/procs/compression.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using enum OfficeFormat;

class OfficeEditors : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterEditors(); }

    /// Opens a short letter in the document editor, runs the check once the office serves it, and saves it.
    void withLetter(const std::function<void(TVelEditorRichviewForm&, OfficeSession&)>& check)
    {
        QByteArray stored = CompressStream(convertDocument("<p>Dear client</p>", Html, Docx));
        ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
            check(form, *form.Editor().session());
            ui.trigger(form, "acSave");
        });
        editors.RichView().EditZStream(stored, "letter.docx");
    }

    /// Types into the document and waits until the office has it.
    template <class Document>
    void typeInto(TVelEditorOfficeForm& form, const QString& text, std::function<bool(Document&)> arrived)
    {
        form.Editor().setFocus();
        ui.typeKeys(form, text);
        ASSERT_TRUE(ui.waitUntil([&] { return arrived(dynamic_cast<Document&>(form.Editor().document())); }));
    }

    /// Runs the command and answers the office's dialog that it opens, once the dialog is shown; null when none is.
    PaintedWindow* openDialog(QWidget& form, const QString& action)
    {
        ui.trigger(form, action);
        if (!ui.waitUntil([] { return !UiDriver::windows<PaintedWindow>().isEmpty(); }))
            return nullptr;
        PaintedWindow& dialog = *UiDriver::windows<PaintedWindow>().first();
        if (!ui.waitUntil([&] { return dialog.isVisible() && dialog.width() > 100; }))
            return nullptr;
        UiDriver::settle();
        return &dialog;
    }

    /// Closes the office's dialog by the key and waits until the office has taken it away.
    void closeDialog(PaintedWindow& dialog, const QString& key)
    {
        ui.press(dialog, key);
        EXPECT_TRUE(ui.waitUntil([] { return UiDriver::windows<PaintedWindow>().isEmpty(); }));
    }

    /// Opens the dialog of a workbook of one column of codes by the command in the dark palette, hands it over, and
    /// closes it.
    void inTheDarkPaletteOnAWorkbook(const QString& action, const std::function<void(PaintedWindow&)>& check)
    {
        Theme::instance().setPaletteName("Dark");
        Workbook book;
        for (const auto& [row, code] : {std::pair{1, "Code"}, {2, "B"}, {3, "A"}})
            book.sheet(1).cell(row, 1).setValue(code);
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
            PaintedWindow* const shown = openDialog(form, action);
            ASSERT_NE(shown, nullptr);
            check(*shown);
            closeDialog(*shown, "Escape");
            ui.trigger(form, "acCancel");
        });
        QByteArray stored = CompressStream(book.save(Xlsx));
        editors.Spreadsheet().EditZStream(stored, "book.xlsx");
        Theme::instance().setPaletteName("Default");
    }

    /// Opens the letter's dialog by the command in the dark palette, hands it over, and closes it.
    void inTheDarkPalette(const QString& action, const std::function<void(PaintedWindow&)>& check)
    {
        Theme::instance().setPaletteName("Dark");
        withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
            PaintedWindow* const shown = openDialog(form, action);
            ASSERT_NE(shown, nullptr);
            check(*shown);
            closeDialog(*shown, "Escape");
        });
        Theme::instance().setPaletteName("Default");
    }

    /// Through the office's own dialog, as the user would.
    void insertTable(QWidget& form)
    {
        PaintedWindow* const shown = openDialog(form, "acInsertTable");
        ASSERT_NE(shown, nullptr);
        PaintedWindow& dialog = *shown;
        ui.screenshot(dialog, "office_table_dialog");
        closeDialog(dialog, "Return");
    }

    /// The ribbon follows the caret: the office reports the font a moment after a document has opened, its name
    /// and its size each in a notice of its own.
    void expectFontShown(QWidget& form, const QString& family, const QString& size)
    {
        const auto shown = [&] {
            return UiDriver::find<QComboBox>(form, "cbCharFontName").currentText() + ' ' +
                   UiDriver::find<QComboBox>(form, "cbFontHeight").currentText();
        };
        EXPECT_TRUE(ui.waitUntil([&] { return shown() == family + ' ' + size; })) << shown().toStdString();
    }

    TestServices services;
    UiDriver& ui = services.ui;
    IVelEditors& editors = VelServices->GetEditors();
};

TEST_F(OfficeEditors, TypedTextAndATableComeBackInTheFormatOfTheName)
{
    // Only these three extensions choose another format than DOCX.
    const std::tuple<QString, QByteArray, OfficeFormat> documents[] = {
        {"description.rtf", "{\\rtf", Rtf}, {"LETTER.HTML", "<!DOCTYPE", Html}, {"old.doc", "\xD0\xCF", Doc},
        {"letter.docx", "PK", Docx},        {"letter.htm", "PK", Docx},         {"", "PK", Docx}};
    for (const auto& [name, signature, format] : documents) {
        QByteArray stored = CompressStream(convertDocument("<p>Dear client</p>", Html, format));
        ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            typeInto<TextDocument>(form, "Одит note ", [](TextDocument& document) {
                return document.text().startsWith("Одит note Dear client");
            });
            insertTable(form);
            expectFontShown(form, "Liberation Serif", "12");
            EXPECT_FALSE(UiDriver::find<QComboBox>(form, "cbStyleApply").currentText().isEmpty());
            // Inside a table its own tab appears.
            EXPECT_TRUE(ui.waitUntil([&] { return UiDriver::find<Ribbon>(form).shownTabs().contains("rtTable"); }));
            ui.screenshot(form, "document_editor");
            ui.trigger(form, "acSave");
        });
        ASSERT_TRUE(editors.RichView().EditZStream(stored, name)) << name.toStdString();
        const QByteArray saved = DecompressStream(stored);
        EXPECT_TRUE(saved.startsWith(signature)) << name.toStdString();
        const TextDocument reopened(saved, format);
        // The table stands where the caret was.
        EXPECT_EQ(reopened.text().remove('\n'), "Одит note Dear client") << name.toStdString();
        EXPECT_EQ(reopened.tables().size(), 1) << name.toStdString();
    }
}

TEST_F(OfficeEditors, ACommandIsUnderWayUntilTheOfficeHasCarriedItOutAndADialogsUntilTheDialogIsOpen)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession& session) {
        const auto shown = [] {
            QStringList titles;
            for (const PaintedWindow* dialog : UiDriver::windows<PaintedWindow>()) {
                if (dialog->isVisible())
                    titles << dialog->windowTitle();
            }
            return titles;
        };
        for (const auto& [command, dialog] : {std::pair{"acBold", ""}, {"acFontDialog", "Character"}}) {
            // Not through ui.trigger, which settles: a quick office has carried the command out by then.
            UiDriver::action(form, command).trigger();
            EXPECT_TRUE(session.isExecuting()) << command;
            ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << command;
            // What the command opens is there when it is carried out, not only some time later.
            EXPECT_EQ(shown().join(' '), dialog) << command;
        }
        ui.press(*UiDriver::windows<PaintedWindow>().first(), "Escape");
        ASSERT_TRUE(ui.waitUntil([&] { return shown().isEmpty(); }));
    });
}

TEST_F(OfficeEditors, ADialogThatTheUserClosedStaysClosedWhenTheOfficeDescribesItOnceMore)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession& session) {
        // The office's own description of a dialog, under a number of another dialog.
        std::optional<std::pair<int, QJsonObject>> described;
        // The form outlives this check, and the office goes on telling it things while it saves: the listener goes
        // before `described` does.
        QObject listener;
        QObject::connect(&session, &OfficeSession::notified, &listener, [&](int type, const QByteArray& payload) {
            const QJsonObject event = QJsonDocument::fromJson(payload).object();
            if (!described && event["jsontype"] == "dialog" && event.contains("children"))
                described.emplace(type, event);
        });
        const auto shown = [] {
            QList<QPointer<DescribedDialog>> dialogs;
            for (DescribedDialog* dialog : UiDriver::windows<DescribedDialog>()) {
                if (dialog->isVisible())
                    dialogs << dialog;
            }
            return dialogs;
        };
        const auto closeShown = [&] {
            for (const QPointer<DescribedDialog>& dialog : shown())
                dialog->close();
            EXPECT_TRUE(ui.waitUntil([&] { return UiDriver::windows<DescribedDialog>().isEmpty(); }));
        };
        ui.trigger(form, "acSearchDialog");
        ASSERT_TRUE(ui.waitUntil([&] { return shown().size() == 1; }));
        ASSERT_TRUE(described);
        closeShown();
        const auto send = [&](QJsonObject event) {
            event["id"] = "9000";
            emit session.notified(described->first, QJsonDocument(event).toJson());
            UiDriver::settle();
        };

        send(described->second);
        ASSERT_EQ(shown().size(), 1);
        closeShown();
        // The office may describe it again before it has read that the user closed it.
        send(described->second);
        EXPECT_THAT(shown(), testing::IsEmpty());
        send({{"jsontype", "dialog"}, {"action", "close"}});
        send(described->second);
        EXPECT_THAT(shown(), testing::IsEmpty()) << "nor once the office has closed it";
        ui.trigger(form, "acSearchDialog");
        EXPECT_TRUE(ui.waitUntil([&] { return shown().size() == 1; })) << "The command opens it again";
        closeShown();
    });
}

TEST_F(OfficeEditors, ADescribedDialogIsOpenOnceItsCommandIsCarriedOutAndNeverOpensAgainUnderItsNumber)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession& session) {
        // The office's own notices of the dialog: its name under the windows' kind, its description under its own.
        std::optional<int> named;
        std::optional<std::pair<int, QJsonObject>> described;
        // The office goes on telling the form things while it saves, after this check: the listener goes first.
        QObject listener;
        QObject::connect(&session, &OfficeSession::notified, &listener, [&](int type, const QByteArray& payload) {
            const QJsonObject event = QJsonDocument::fromJson(payload).object();
            if (event["action"] == "title_changed" && event["title"] == "Find and Replace")
                named = type;
            if (event["jsontype"] == "dialog" && event.contains("children"))
                described.emplace(type, event);
        });
        const auto shown = [] {
            QStringList titles;
            for (const DescribedDialog* dialog : UiDriver::windows<DescribedDialog>()) {
                if (dialog->isVisible())
                    titles << dialog->windowTitle();
            }
            return titles;
        };
        const auto closeShown = [&] {
            for (DescribedDialog* dialog : UiDriver::windows<DescribedDialog>())
                dialog->close();
            EXPECT_TRUE(ui.waitUntil([&] { return UiDriver::windows<DescribedDialog>().isEmpty(); }));
        };
        // The office reports the command carried out before it sends the dialog's description, which may come in
        // a later read under load; the dialog must be there as soon as the command is no longer under way.
        for (int round = 0; round < 10; ++round) {
            ui.trigger(form, "acSearchDialog");
            ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); }));
            EXPECT_EQ(shown().join(", "), "Find and Replace") << "round " << round;
            closeShown();
        }
        ASSERT_TRUE(named && described);

        // The same order, replayed: the office names the dialog, and describes it a moment later.
        OfficeHost& host = session.document().remote()->host();
        const int document = session.document().remote()->number();
        const auto send = [&](int type, QJsonObject event) {
            event["id"] = "9000";
            emit host.notified(document, type, QJsonDocument(event).toJson());
            UiDriver::settle();
        };
        send(*named, {{"action", "title_changed"}, {"title", "Find and Replace"}});
        EXPECT_TRUE(session.isExecuting()) << "A dialog on its way";
        send(described->first, described->second);
        EXPECT_FALSE(session.isExecuting());
        EXPECT_EQ(shown().join(", "), "Find and Replace");
        closeShown();
        send(described->first, {{"jsontype", "dialog"}, {"action", "close"}});
        send(*named, {{"action", "close"}});
        // Its description once more, while another command is under way, does not bring it back.
        session.execute("Bold");
        send(described->first, described->second);
        EXPECT_THAT(shown(), testing::IsEmpty());
        ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); }));
    });
}

// A list that the office describes without entries, such as a workbook's names before any is defined, says that it
// has none, as the program's own lists do; once the office fills it, the words go.
TEST_F(OfficeEditors, ADescribedListWithoutEntriesSaysItHasNone)
{
    withLetter([&](TVelEditorRichviewForm&, OfficeSession& session) {
        QJsonObject names{{"id", "names"}, {"type", "treelistbox"}, {"headers", QJsonArray{"Name", "Scope"}}};
        auto* dialog = new DescribedDialog(
            session, QJsonObject{{"id", "9001"}, {"title", "Manage Names"}, {"children", QJsonArray{names}}}, nullptr);
        dialog->show();
        UiDriver::settle();
        const auto& list = UiDriver::find<QTreeWidget>(*dialog, "names");
        EXPECT_EQ(shownEmptyText(list), "No data to display");
        names["entries"] = QJsonArray{QJsonObject{{"row", "0"}, {"columns", QJsonArray{"Receivables", "Workbook"}}}};
        dialog->refresh(names);
        UiDriver::settle();
        EXPECT_EQ(shownEmptyText(list), "");
        dialog->dismiss();
        UiDriver::settle();
    });
}

TEST_F(OfficeEditors, ADialogClosedUnderTheOfficesMessageTakesTheMessageWithItAndTheOfficeGoesOn)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession& session) {
        const auto shown = [] {
            QStringList titles;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() &&
                    (qobject_cast<PaintedWindow*>(window) || qobject_cast<DescribedDialog*>(window)))
                    titles << window->windowTitle();
            }
            titles.sort();
            return titles;
        };
        // The spelling of a short letter is complete at once, and the office says so over its dialog.
        ui.trigger(form, "acSpellingAndGrammarDialog");
        ASSERT_TRUE(ui.waitUntil([&] { return shown().size() == 2; })) << shown().join(", ").toStdString();
        for (PaintedWindow* spelling : UiDriver::windows<PaintedWindow>()) {
            if (spelling->isVisible())
                spelling->close();
        }
        EXPECT_TRUE(ui.waitUntil([&] { return shown().isEmpty(); })) << shown().join(", ").toStdString();
        ui.trigger(form, "acWordCountDialog");
        ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); }));
        EXPECT_FALSE(session.isStopped());
        EXPECT_EQ(shown().join(", "), "Word Count");
        for (PaintedWindow* count : UiDriver::windows<PaintedWindow>())
            count->close();
    });
}

TEST_F(OfficeEditors, AnOfficeDialogOpenWhileThePaletteChangesTakesItsColours)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        const auto open = [&]() -> PaintedWindow& {
            PaintedWindow* const shown = openDialog(form, "acFontDialog");
            if (!shown)
                throw Error("The font dialog is not shown");
            return *shown;
        };
        const auto close = [&](PaintedWindow& dialog) { closeDialog(dialog, "Escape"); };
        // The share of the dialog's picture that is light.
        const auto light = [&](QWidget& dialog) {
            const QImage picture = dialog.grab().toImage();
            int lit = 0, all = 0;
            for (int y = 0; y < picture.height(); y += 4) {
                for (int x = 0; x < picture.width(); x += 4, ++all)
                    lit += QColor(picture.pixel(x, y)).lightness() >= 128;
            }
            return double(lit) / all;
        };
        // The share of the pixels of the dialog, its field's caret aside, that do not look as they do in the same
        // dialog opened in the palette it now has: a field kept dark, or a text kept in the old palette's colour.
        const auto unlike = [&](PaintedWindow& changed, const char* name) {
            const QImage before = changed.grab().toImage();
            ui.screenshot(changed, name);
            close(changed);
            PaintedWindow& reopened = open();
            const QImage after = reopened.grab().toImage();
            close(reopened);
            if (before.size() != after.size())
                return 1.0;
            int differing = 0;
            for (int y = 0; y < before.height(); ++y) {
                for (int x = 0; x < before.width(); ++x)
                    differing +=
                        std::abs(QColor(before.pixel(x, y)).lightness() - QColor(after.pixel(x, y)).lightness()) > 64;
            }
            return double(differing) / (before.width() * before.height());
        };
        PaintedWindow& opened = open();
        EXPECT_GT(light(opened), 0.5);
        Theme::instance().setPaletteName("Dark");
        UiDriver::settle();
        EXPECT_THAT(lookFaults(opened), testing::IsEmpty());
        // Only the preview of the font stays light: it shows paper.
        EXPECT_LT(light(opened), 0.3);
        EXPECT_LT(unlike(opened, "office_dialog_open_as_the_palette_became_dark"), 0.001) << "light to dark";
        PaintedWindow& dark = open();
        Theme::instance().setPaletteName("Default");
        UiDriver::settle();
        EXPECT_GT(light(dark), 0.5);
        EXPECT_LT(unlike(dark, "office_dialog_open_as_the_palette_became_light"), 0.001) << "dark to light";
    });
}

// The office fills a style's preview with the chosen cell's text, or with a sample when it has none to hand: a long
// title runs from edge to edge of the paper, which stays paper in the dark palette too.
TEST_F(OfficeEditors, TheConditionalFormattingPreviewKeepsItsPaperWhateverTextTheOfficePutsOnIt)
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Calder Mills Ltd: trade receivables at 31 December 2025");
    Theme::instance().setPaletteName("Dark");
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        PaintedWindow* const shown = openDialog(form, "acConditionalFormatDialog");
        ASSERT_NE(shown, nullptr);
        PaintedWindow& dialog = *shown;
        ui.screenshot(dialog, "office_conditional_format_dark");
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
        closeDialog(dialog, "Escape");
        ui.trigger(form, "acCancel");
    });
    QByteArray stored = CompressStream(book.save(Xlsx));
    editors.Spreadsheet().EditZStream(stored, "book.xlsx");
    Theme::instance().setPaletteName("Default");
}

// The table of contents' dialog shows a page of sample headings beside its settings: in the dark palette that page
// stays paper, with its letters whole, while the dialog stands on the dark ground.
// The help button of one of the office's own dialogs opens the program's page of the editor it belongs to, not the
// office's help, which is not installed, nor its site.
TEST_F(OfficeEditors, TheHelpOfAnOfficeDialogIsTheEditorsPage)
{
    QList<int> shown;
    setHelpViewer([&](int context) { shown << context; });
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        PaintedWindow* const dialog = openDialog(form, "acInsertMultiIndex");
        ASSERT_NE(dialog, nullptr);
        ui.press(*dialog, "Alt+H");
        EXPECT_TRUE(ui.waitUntil([&] { return !shown.isEmpty(); })) << "no help asked for";
        EXPECT_EQ(shown, QList<int>{helpContext(&form)});
        EXPECT_NE(helpContext(&form), 0);
        closeDialog(*dialog, "Escape");
    });
    setHelpViewer({});
}

// The program measures in millimetres, and the office's own dialogs do too, in both editors: a width of 20 typed into
// the column width dialog makes the column 20 mm wide, and an indent of 20 typed into the paragraph's dialog indents
// the paragraph by 20 mm, not 20 inches.
TEST_F(OfficeEditors, TheOfficesDialogsMeasureInTheProgramsUnits)
{
    ASSERT_EQ(QLocale().measurementSystem(), QLocale::MetricSystem);
    Workbook original;
    original.sheet(1).cell(1, 1).setValue("Kept");
    QByteArray stored = CompressStream(original.save(Xlsx));
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        PaintedWindow* const dialog = openDialog(form, "acColumnWidth");
        ASSERT_NE(dialog, nullptr);
        ui.screenshot(*dialog, "office_column_width");
        ui.press(*dialog, "Home, Shift+End");
        ui.typeKeys(*dialog, "20");
        closeDialog(*dialog, "Return");
        auto& book = dynamic_cast<Workbook&>(form.Editor().document());
        constexpr double kHundredthsOfAMillimetre = 196; // a character's width, as the workbooks measure it
        EXPECT_TRUE(ui.waitUntil([&] {
            return std::abs(book.sheet(1).columnWidth(1) * kHundredthsOfAMillimetre - 2000) < 50;
        })) << book.sheet(1).columnWidth(1) * kHundredthsOfAMillimetre / 100
            << " mm";
        ui.trigger(form, "acCancel");
    });
    editors.Spreadsheet().EditZStream(stored, "widths.xlsx");

    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        PaintedWindow* const dialog = openDialog(form, "acParagraphDialog");
        ASSERT_NE(dialog, nullptr);
        ui.press(*dialog, "Home, Shift+End");
        ui.typeKeys(*dialog, "20");
        closeDialog(*dialog, "Return");
        const RemoteObject paragraph = dynamic_cast<TextDocument&>(form.Editor().document())
                                           .model()
                                           .object("getText")
                                           .object("createEnumeration")
                                           .object("nextElement");
        EXPECT_TRUE(ui.waitUntil([&] { return paragraph.get("ParaLeftMargin").toInt() == 2000; }))
            << paragraph.get("ParaLeftMargin").toInt() / 100.0 << " mm";
    });
}

TEST_F(OfficeEditors, TheTableOfContentsPreviewKeepsItsPaperInTheDarkPalette)
{
    inTheDarkPalette("acInsertMultiIndex", [&](PaintedWindow& dialog) {
        ui.screenshot(dialog, "office_table_of_contents_dark");
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
    });
}

// The office lays its dialogs out for the screen that the program runs on, not for the 1,024 by 768 pixels that it
// believes it has without a display: the table of contents asks more than the 959 that such a screen gives a dialog,
// and shows its page of sample headings whole beside its settings.
TEST_F(OfficeEditors, TheTableOfContentsTakesTheRoomItAsksOnTheScreenOfTheProgram)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        constexpr int kBuiltInScreensDialog = 1024 - 65;
        PaintedWindow* const shown = openDialog(form, "acInsertMultiIndex");
        ASSERT_NE(shown, nullptr);
        PaintedWindow& dialog = *shown;
        ui.screenshot(dialog, "office_table_of_contents");
        EXPECT_GT(dialog.width(), kBuiltInScreensDialog);
        EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
        EXPECT_LE(dialog.height(), dialog.screen()->availableGeometry().height());
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
        closeDialog(dialog, "Escape");
    });
}

// The office draws the table of contents' page of samples from a sample document of the dialog's own: the page shows
// whole across its width, its right margin clear of the lines of the samples, in either palette.
TEST_F(OfficeEditors, TheTableOfContentsShowsItsPageOfSamplesWholeAcrossItsWidth)
{
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        Theme::instance().setPaletteName(palette);
        withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
            PaintedWindow* const shown = openDialog(form, "acInsertMultiIndex");
            ASSERT_NE(shown, nullptr);
            PaintedWindow& dialog = *shown;
            ASSERT_FALSE(dialog.drawingAreas().isEmpty());
            const QRect page = std::ranges::max(dialog.drawingAreas(), {}, &QRect::width);
            // The samples come once the office has loaded them.
            QImage picture;
            const auto inkIn = [&](int from, int to) {
                int ink = 0;
                for (int y = page.top() + 1; y < page.bottom(); ++y) {
                    for (int x = from; x <= to; ++x)
                        ink += picture.pixelColor(x, y).lightness() < 128;
                }
                return ink;
            };
            EXPECT_TRUE(ui.waitUntil([&] {
                picture = dialog.grab().toImage();
                return inkIn(page.left(), page.right()) > 500;
            })) << "pixels of the samples' letters";
            UiDriver::settle();
            ui.screenshot(dialog, QString("office_table_of_contents_samples_%1").arg(palette).toLower());
            picture = dialog.grab().toImage();
            // The samples' lines end as far from the page's right edge as they begin from its left.
            int left = page.left() + 1;
            while (left < page.right() && inkIn(left, left) == 0)
                ++left;
            int right = page.right() - 1;
            while (right > left && inkIn(right, right) == 0)
                --right;
            EXPECT_GE(page.right() - right, left - page.left() - 2)
                << "the samples' lines end at " << right << " of " << page.left() << " to " << page.right()
                << ", begun at " << left;
            closeDialog(dialog, "Escape");
        });
    }
    Theme::instance().setPaletteName("Default");
}

// The host fits the hidden view of the office's own sample document to the page of samples, and no other: a letter of
// ours whose temporary folder's path holds the names of the office's folder of internal templates keeps its zoom.
TEST_F(OfficeEditors, TheTableOfContentsFitsOnlyItsOwnSampleDocument)
{
    const QByteArray temp = qgetenv("TMPDIR");
    const QString alike = QDir(QString::fromLocal8Bit(temp)).filePath("share/template/common/internal");
    ASSERT_TRUE(QDir().mkpath(alike));
    // The host keeps its copies in the temporary folder that it started with.
    const auto startHostAnew = [&] {
        const std::shared_ptr<OfficeHost> host = OfficeHost::running();
        killOfficeHost();
        ASSERT_TRUE(ui.waitUntil([&] { return !host->checkRunning(); }));
    };
    qputenv("TMPDIR", QFile::encodeName(alike));
    startHostAnew();
    const auto zoom = [](const QByteArray& docx) {
        const QRegularExpression percent(R"re(<w:zoom\b[^>]*w:percent="(\d+)")re");
        return percent.match(QString::fromUtf8(OfficePackage(docx).part("word/settings.xml"))).captured(1);
    };
    QByteArray stored = CompressStream(convertDocument("<p>Dear client</p>", Html, Docx));
    const QString before = zoom(DecompressStream(stored));
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        PaintedWindow* const shown = openDialog(form, "acInsertMultiIndex");
        ASSERT_NE(shown, nullptr);
        // The samples come once the office has loaded them, and their view is fitted before each picture.
        const QRect page = std::ranges::max(shown->drawingAreas(), {}, &QRect::width);
        EXPECT_TRUE(ui.waitUntil([&] {
            const QImage picture = shown->grab().toImage().copy(page);
            int ink = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    ink += picture.pixelColor(x, y).lightness() < 128;
            return ink > 500;
        }));
        closeDialog(*shown, "Escape");
        ui.trigger(form, "acSave");
    });
    editors.RichView().EditZStream(stored, "letter.docx");
    qputenv("TMPDIR", temp);
    startHostAnew();
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(zoom(DecompressStream(stored)), before) << "the letter's zoom";
}

// The office gives each entry of the Hyperlink dialog's list of pages 100 pixels, whatever its caption: the captions
// show whole, "New Document" too, which ended in an ellipsis ("New Docu…"), three dots on the line's foot.
TEST_F(OfficeEditors, TheHyperlinkDialogsPagesShowTheirCaptionsWhole)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        PaintedWindow* const shown = openDialog(form, "acHyperlinkDialog");
        ASSERT_NE(shown, nullptr);
        PaintedWindow& dialog = *shown;
        ui.screenshot(dialog, "office_hyperlink");
        const QImage picture = dialog.grab().toImage();
        // The list of pages stands at the dialog's left, inside its frame; its last band of ink is the last caption.
        constexpr int kListLeft = 12;
        constexpr int kListRight = 112;
        const auto inked = [&](int x, int y) { return picture.pixelColor(x, y).lightness() < 110; };
        const auto rowInked = [&](int y) {
            for (int x = kListLeft; x <= kListRight; ++x)
                if (inked(x, y))
                    return true;
            return false;
        };
        // Below the letters stands the underline of the caption's mnemonic, a band of its own.
        int top = picture.height() * 3 / 4;
        int bottom = top;
        while (bottom - top < 5 && top > 0) {
            bottom = top - 1;
            while (bottom > 0 && !rowInked(bottom))
                --bottom;
            top = bottom;
            while (top > 0 && rowInked(top - 1))
                --top;
        }
        ASSERT_GE(bottom - top, 5) << "the last caption's letters";
        int right = kListRight;
        while (right > kListLeft && [&] {
            for (int y = top; y <= bottom; ++y)
                if (inked(right, y))
                    return false;
            return true;
        }())
            --right;
        // The caption's last letters rise above the middle of its line, where an ellipsis lies on its foot.
        int risen = 0;
        for (int x = right - 3; x <= right; ++x) {
            for (int y = top; y <= (top + bottom) / 2; ++y)
                risen += inked(x, y);
        }
        EXPECT_GT(risen, 0) << "the last caption ends in an ellipsis, at " << right;
        closeDialog(dialog, "Escape");
    });
}

// The office's pictures of check boxes are made for a dark ground, and on its own white an unchecked one stands as a
// dark square: in the dark palette the dialog shows the program's own check boxes, the checked ones in the palette's
// highlight as the program's own are, and no dark box of the office's.
TEST_F(OfficeEditors, TheCheckBoxesOfAnOfficeDialogAreTheProgramsOwnInTheDarkPalette)
{
    inTheDarkPalette("acInsertMultiIndex", [&](PaintedWindow& dialog) {
        ui.screenshot(dialog, "office_check_boxes_dark");
        const QImage picture = dialog.grab().toImage();
        const QRgb highlight = dialog.palette().color(QPalette::Highlight).rgb();
        // The office's box is filled with a dark grey of its own, #3a3a38.
        const QRgb officesBox = qRgb(0x3a, 0x3a, 0x38);
        int highlighted = 0;
        int boxes = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                highlighted += picture.pixel(x, y) == highlight;
                boxes += picture.pixel(x, y) == officesBox;
            }
        }
        // Four of the five boxes are checked: protected, outline, index marks and preview.
        EXPECT_GT(highlighted, 4 * 40) << "pixels of the checked boxes in the highlight";
        EXPECT_EQ(boxes, 0) << "pixels of the office's dark boxes";
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
    });
}

// The office draws its radio buttons and check boxes as pictures made for a dark ground onto a white of its own: on
// the dark palette's ground their edges show no ring of light grey dots, the shares of white left over.
TEST_F(OfficeEditors, TheRadioButtonsOfAnOfficeDialogStandOnTheDarkGroundWithoutALightRing)
{
    inTheDarkPalette("acInsertBreak", [&](PaintedWindow& dialog) {
        ui.screenshot(dialog, "office_insert_break_dark");
        const QImage picture = dialog.grab().toImage();
        const QRgb ground = dialog.palette().color(QPalette::Window).rgb();
        QStringList dots;
        for (int y = 1; y + 1 < picture.height(); ++y) {
            for (int x = 1; x + 1 < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                const bool grey =
                    std::abs(colour.red() - colour.green()) <= 3 && std::abs(colour.green() - colour.blue()) <= 3;
                const bool onTheGround = picture.pixel(x - 1, y) == ground || picture.pixel(x + 1, y) == ground ||
                                         picture.pixel(x, y - 1) == ground || picture.pixel(x, y + 1) == ground;
                if (grey && colour.lightness() >= 120 && colour.lightness() <= 235 && onTheGround)
                    dots << QString("%1,%2 %3").arg(x).arg(y).arg(colour.name());
            }
        }
        EXPECT_THAT(dots, testing::IsEmpty()) << "light grey dots on the ground";
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
    });
}

// The office's pictures of radio buttons are made for a dark ground, and on its own white they lose their lit rim:
// in the dark palette the dialog shows the program's own radio buttons in their places, the chosen one in the
// palette's highlight as a radio button of the program's own is, and no dark disc of the office's.
TEST_F(OfficeEditors, TheRadioButtonsOfAnOfficeDialogAreTheProgramsOwnInTheDarkPalette)
{
    inTheDarkPalette("acInsertBreak", [&](PaintedWindow& dialog) {
        const QImage picture = dialog.grab().toImage();
        const QRgb highlight = dialog.palette().color(QPalette::Highlight).rgb();
        // The office's disc is filled with a dark grey of its own, #3a3a38.
        const QRgb officesDisc = qRgb(0x3a, 0x3a, 0x38);
        int highlighted = 0;
        int discs = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                highlighted += picture.pixel(x, y) == highlight;
                discs += picture.pixel(x, y) == officesDisc;
            }
        }
        EXPECT_GT(highlighted, 40) << "pixels of the chosen radio button in the highlight";
        EXPECT_EQ(discs, 0) << "pixels of the office's dark discs";
    });
}

// The office shows a radio button that is chosen but disabled, such as the sort's third key until a second is chosen,
// without the light dot that tells a chosen one: in the dark palette the program's own radio buttons stand chosen
// where the office's are, as they tell assistive programs, one in each group, the disabled group's too.
TEST_F(OfficeEditors, TheRadioButtonsOfAnOfficeDialogInTheDarkPaletteAreChosenWhereTheOfficesAre)
{
    inTheDarkPaletteOnAWorkbook("acDataSort", [&](PaintedWindow& shown) {
        ui.screenshot(shown, "office_sort_dark");
        QStringList radios;
        for (const PaintedWindow::Indicator& indicator : shown.indicators()) {
            if (indicator.radioButton)
                radios << QString("%1%2").arg(indicator.state == Qt::Checked ? "chosen" : "-",
                                              indicator.enabled ? "" : " disabled");
        }
        // Ascending or descending for each of the three keys, then the direction of the rows or the columns.
        EXPECT_EQ(radios.join(", "), "chosen, -, chosen, -, chosen disabled, - disabled, chosen, -");
    });
}

// The office draws the picture of a disabled button in its light disabled shade, which on a dark ground stood as
// bright as an enabled one: the standard filter's remove buttons of its three unused rows. In the dark palette nothing
// in a disabled button of an office dialog stands further from its face than the palette's disabled text does, and a
// disabled remove button's cross stands nearer its face than the first row's enabled one, which keeps its picture.
TEST_F(OfficeEditors, TheDisabledButtonsOfAnOfficeDialogInTheDarkPaletteAreDrawnDisabled)
{
    inTheDarkPaletteOnAWorkbook("acDataFilterStandardFilter", [&](PaintedWindow& shown) {
        const QImage picture = shown.grab().toImage();
        ui.screenshot(shown, "office_standard_filter_dark");
        // How far the farthest of a button's pixels stands from its face, and the face's lightness.
        const auto ink = [&](const QRect& button) {
            const QRect inside = button.adjusted(2, 2, -2, -2) & picture.rect();
            const int face = QColor(picture.pixel(inside.topLeft())).lightness();
            int farthest = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x)
                    farthest = std::max(farthest, std::abs(QColor(picture.pixel(x, y)).lightness() - face));
            }
            return std::pair{farthest, face};
        };
        const int muted = shown.palette().color(QPalette::Disabled, QPalette::ButtonText).lightness();
        QList<QRect> removers;
        for (const QRect& button : shown.disabledButtons()) {
            const auto [farthest, face] = ink(button);
            EXPECT_LE(farthest, std::abs(muted - face) + 2)
                << "the disabled button at " << button.x() << "," << button.y();
            // The lists' own drop-down buttons are narrow; the remove buttons stand at the rows' ends.
            if (button.width() > button.height())
                removers << button;
        }
        std::ranges::sort(removers, {}, &QRect::y);
        ASSERT_EQ(removers.size(), 3) << "the remove buttons of the three unused rows, and not the first row's";
        EXPECT_EQ(removers[0].x(), removers[2].x());
        const QRect enabled = removers[0].translated(0, removers[0].y() - removers[1].y());
        EXPECT_FALSE(shown.disabledButtons().contains(enabled));
        const auto [cross, face] = ink(enabled);
        EXPECT_GT(cross, std::abs(muted - face) + 2) << "the enabled remove button was dimmed";
        for (const QRect& remover : removers)
            EXPECT_LT(ink(remover).first, cross)
                << "the disabled remove button at " << remover.y() << " beside the enabled one's " << cross;
    });
}

// The table's properties hold a column of radio buttons beside their fields: the office's dark greys of those
// pictures are not a preview's ink, and the page stands on the dark ground, not white.
TEST_F(OfficeEditors, TheTablesPropertiesStandOnTheDarkGroundBesideTheirRadioButtons)
{
    Theme::instance().setPaletteName("Dark");
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        insertTable(form);
        // The command follows the caret into the table, which the office reports a moment later.
        ASSERT_TRUE(ui.waitUntil([&] { return UiDriver::action(form, "acTableDialog").isEnabled(); }));
        PaintedWindow* const shown = openDialog(form, "acTableDialog");
        ASSERT_NE(shown, nullptr);
        ui.screenshot(*shown, "office_table_properties_dark");
        EXPECT_THAT(lookFaults(*shown), testing::IsEmpty());
        closeDialog(*shown, "Escape");
    });
    Theme::instance().setPaletteName("Default");
}

// The office lays the bookmarks' list out as wide as the field above it, 332 pixels, and gives its columns 40, 110,
// 150 and 160 pixels before the last, so that "Hidden" and "Condition" ran beyond its edge; the dialog is widened until
// they show whole, with the list and its buttons.
TEST_F(OfficeEditors, TheBookmarksListShowsTheTitlesOfAllItsColumns)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        constexpr int kColumnsBeforeTheLast = 40 + 110 + 150 + 160;
        PaintedWindow* const shown = openDialog(form, "acInsertBookmark");
        ASSERT_NE(shown, nullptr);
        PaintedWindow& dialog = *shown;
        EXPECT_TRUE(ui.waitUntil([&] { return dialog.width() > kColumnsBeforeTheLast; })) << dialog.width();
        UiDriver::settle();
        ui.screenshot(dialog, "office_bookmarks");
        EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
        closeDialog(dialog, "Escape");
    });
}

// The office draws the spelling dialog's sentence a few pixels above its field, and only up to the unknown word: the
// field shows the whole sentence, its first line whole, with the unknown word red and the rest in the palette's text on
// its editors' ground, in either palette, not white in the dark one.
TEST_F(OfficeEditors, TheSpellingDialogShowsTheWholeSentenceWithTheUnknownWordInRed)
{
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        Theme::instance().setPaletteName(palette);
        QByteArray stored = CompressStream(
            convertDocument("<p>Dear clent, the receivables of Calder Mills are confirmed.</p>", Html, Docx));
        ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
            PaintedWindow* const shown = openDialog(form, "acSpellingAndGrammarDialog");
            ASSERT_NE(shown, nullptr);
            PaintedWindow& dialog = *shown;
            ui.screenshot(dialog, QString("office_spelling_%1").arg(palette).toLower());
            ASSERT_EQ(dialog.textFields().size(), 1);
            const QRect field = dialog.textFields().front();
            const QImage picture = dialog.grab().toImage();
            const QColor ground = dialog.palette().color(QPalette::Base);
            EXPECT_EQ(picture.pixelColor(field.right() - 2, field.bottom() - 2).name(), ground.name())
                << "the field's ground";
            const auto inked = [&](const QColor& colour, int by) {
                return std::abs(colour.lightness() - ground.lightness()) > by;
            };
            int red = 0;
            int rightmostRed = -1;
            for (int y = field.top() + 1; y < field.bottom(); ++y) {
                for (int x = field.left() + 1; x < field.right(); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80) {
                        ++red;
                        rightmostRed = std::max(rightmostRed, x);
                    }
                }
            }
            EXPECT_GT(red, 20) << "pixels of the unknown word in red";
            int inkAfter = 0;
            for (int y = field.top() + 1; y < field.bottom(); ++y) {
                for (int x = rightmostRed + 1; rightmostRed >= 0 && x < field.right(); ++x)
                    inkAfter += inked(picture.pixelColor(x, y), 155);
            }
            EXPECT_GT(inkAfter, 100) << "pixels of the sentence after the unknown word";
            // Nothing of a letter touches the field's top, inside its frame.
            int cut = 0;
            for (int x = field.left() + 2; x < field.right() - 1; ++x)
                cut += inked(picture.pixelColor(x, field.top() + 1), 55);
            EXPECT_EQ(cut, 0) << "pixels of letters cut by the field's top";
            closeDialog(dialog, "Escape");
            ui.trigger(form, "acSave");
        });
        editors.RichView().EditZStream(stored, "letter.docx");
    }
    Theme::instance().setPaletteName("Default");
}

// The office leaves a list with column titles blank while it has no entries, as the bookmarks' of a letter without
// any: it says so in muted words, as the program's own lists do, until it has one.
TEST_F(OfficeEditors, AnOfficeListWithTitlesSaysItHasNoEntriesUntilItHasOne)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        for (const bool marked : {false, true}) {
            SCOPED_TRACE(marked ? "with a bookmark" : "without bookmarks");
            PaintedWindow* const shown = openDialog(form, "acInsertBookmark");
            ASSERT_NE(shown, nullptr);
            PaintedWindow& dialog = *shown;
            ui.screenshot(dialog, marked ? "office_bookmarks_one" : "office_bookmarks_none");
            ASSERT_EQ(dialog.emptyLists().size(), marked ? 0 : 1);
            if (!marked) {
                // The words stand within the list's room, in the palette's muted colour.
                const QRect list = dialog.emptyLists().front();
                const QImage picture = dialog.grab().toImage();
                const QColor muted = dialog.palette().color(QPalette::PlaceholderText);
                int inked = 0;
                for (int y = list.top(); y <= list.bottom(); ++y) {
                    for (int x = list.left(); x <= list.right(); ++x)
                        inked += QColor(picture.pixel(x, y)) == muted;
                }
                EXPECT_GT(inked, 20) << "pixels of the words in the list";
                EXPECT_TRUE(dialog.rect().contains(list));
            }
            // Insert, the dialog's default, marks the caret with the name that the office offers.
            closeDialog(dialog, marked ? "Escape" : "Return");
        }
    });
}

// A list without column titles that has no entries says so too, as the cross-references' selection and their ways of
// referring of a letter without any marks to refer to.
TEST_F(OfficeEditors, AnOfficeListWithoutTitlesSaysItHasNoEntries)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession&) {
        PaintedWindow* const shown = openDialog(form, "acInsertReferenceField");
        ASSERT_NE(shown, nullptr);
        PaintedWindow& dialog = *shown;
        ui.screenshot(dialog, "office_cross_references_none");
        EXPECT_EQ(dialog.emptyLists().size(), 2);
        const QImage picture = dialog.grab().toImage();
        const QColor muted = dialog.palette().color(QPalette::PlaceholderText);
        for (const QRect& list : dialog.emptyLists()) {
            int inked = 0;
            for (int y = list.top(); y <= list.bottom(); ++y) {
                for (int x = list.left(); x <= list.right(); ++x)
                    inked += QColor(picture.pixel(x, y)) == muted;
            }
            EXPECT_GT(inked, 20) << "pixels of the words in the list at " << list.x() << ',' << list.y();
        }
        closeDialog(dialog, "Escape");
    });
}

// The watermark's colour is the office's light grey, #c0c0c0, which it also gives a chosen entry of a list of
// pages; in the dark palette its sample still shows that grey.
TEST_F(OfficeEditors, TheWatermarksColourSampleShowsItsGreyInTheDarkPalette)
{
    inTheDarkPalette("acWatermark", [&](PaintedWindow& dialog) {
        ui.screenshot(dialog, "office_watermark_dark");
        const QImage picture = dialog.grab().toImage();
        int grey = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                grey += QColor(picture.pixel(x, y)) == QColor(0xc0c0c0);
        }
        EXPECT_GT(grey, 200) << "pixels of the sample's grey";
    });
}

// A workbook without defined names opens the name manager on an empty list, which says so as the product's lists do;
// one with names shows them, their ranges and the titles whole.
TEST_F(OfficeEditors, TheNameManagerShowsItsNamesWholeAndSaysWhenThereAreNone)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "with a name" : "without names");
        Workbook book;
        book.sheet(1).cell(1, 1).setValue("Receivables");
        if (named)
            book.defineName("LeadScheduleReceivables", book.sheet(1).range({1, 1, 3, 5}));
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
            ui.trigger(form, "acDefineName");
            const auto shown = [] {
                for (DescribedDialog* dialog : UiDriver::windows<DescribedDialog>()) {
                    if (dialog->isVisible() && !dialog->findChildren<QTreeWidget*>().isEmpty())
                        return dialog;
                }
                return static_cast<DescribedDialog*>(nullptr);
            };
            ASSERT_TRUE(ui.waitUntil([&] { return shown() != nullptr; }));
            DescribedDialog& dialog = *shown();
            UiDriver::settle();
            ui.screenshot(dialog, named ? "office_name_manager_named" : "office_name_manager");
            QTreeWidget& list = *dialog.findChildren<QTreeWidget*>().first();
            EXPECT_EQ(shownEmptyText(list), named ? QString() : noDataText());
            EXPECT_EQ(list.topLevelItemCount(), named ? 1 : 0);
            for (int column = 0; column < list.columnCount(); ++column) {
                EXPECT_GE(list.columnWidth(column), list.header()->sectionSizeHint(column)) << column;
                for (int row = 0; row < list.topLevelItemCount(); ++row) {
                    const QString text = list.topLevelItem(row)->text(column);
                    EXPECT_GT(list.columnWidth(column), list.fontMetrics().horizontalAdvance(text))
                        << text.toStdString();
                }
            }
            EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
            EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
            // The office describes the list again whenever something in the dialog changes, as a chosen name does:
            // each time it takes the width of its words, whatever width it stands at.
            QJsonArray headers, entries;
            for (int column = 0; column < list.columnCount(); ++column)
                headers << list.headerItem()->text(column);
            for (int row = 0; row < list.topLevelItemCount(); ++row) {
                QJsonArray columns;
                for (int column = 0; column < list.columnCount(); ++column)
                    columns << list.topLevelItem(row)->text(column);
                entries << QJsonObject{{"columns", columns}, {"row", QString::number(row)}};
            }
            const QJsonObject again{
                {"id", list.objectName()}, {"type", "treelistbox"}, {"headers", headers}, {"entries", entries}};
            const int width = list.minimumWidth();
            for (int time = 0; time < 3; ++time) {
                dialog.refresh(again);
                UiDriver::settle();
            }
            EXPECT_EQ(list.minimumWidth(), width);
            EXPECT_GE(dialog.width(), dialog.minimumSizeHint().width());
            EXPECT_LE(list.geometry().right(), dialog.width());
            dialog.close();
            ui.trigger(form, "acCancel");
        });
        QByteArray stored = CompressStream(book.save(Xlsx));
        editors.Spreadsheet().EditZStream(stored, "book.xlsx");
    }
}

// The office describes controls that it keeps hidden, its list of earlier searches under the box to type in say: their
// boxes fold away, so that the rows of Find and Replace stand as close as the others.
TEST_F(OfficeEditors, TheBoxesOfAnOfficeDialogWhoseControlsAreAllHiddenTakeNoRoom)
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Receivables");
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ui.trigger(form, "acSearchDialog");
        const auto shown = [] {
            for (DescribedDialog* dialog : UiDriver::windows<DescribedDialog>()) {
                if (dialog->isVisible())
                    return dialog;
            }
            return static_cast<DescribedDialog*>(nullptr);
        };
        ASSERT_TRUE(ui.waitUntil([&] { return shown() != nullptr; }));
        DescribedDialog& dialog = *shown();
        UiDriver::settle();
        EXPECT_THAT(lookFaults(dialog), testing::IsEmpty());
        QWidget& find = UiDriver::find<QWidget>(dialog, "searchterm");
        EXPECT_EQ(UiDriver::find<QWidget>(dialog, "label4").height(), find.height()) << "the row of Find";
        // "Other options" shows what it folds away, and folds it again.
        QCheckBox* options = nullptr;
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text().remove('&') == "Other options")
                options = box;
        ASSERT_TRUE(options);
        QWidget& regexp = UiDriver::find<QWidget>(dialog, "regexp");
        for (const bool open : {true, false}) {
            options->click();
            UiDriver::settle();
            EXPECT_EQ(regexp.isVisibleTo(&dialog), open);
        }
        dialog.close();
        ui.trigger(form, "acCancel");
    });
    QByteArray stored = CompressStream(book.save(Xlsx));
    editors.Spreadsheet().EditZStream(stored, "book.xlsx");
}

TEST_F(OfficeEditors, AFormulaInAWorkbookComesBackInItsFormatAndCancelLeavesTheBytes)
{
    const std::tuple<QString, QByteArray, OfficeFormat> workbooks[] = {
        {"ledger.xlsx", "PK", Xlsx}, {"ledger.xls", "\xD0\xCF", Xls}, {"ledger.xlsb", "PK", Xlsx}, {"", "PK", Xlsx}};
    for (const auto& [name, signature, format] : workbooks) {
        Workbook original;
        original.sheet(1).cell(2, 1).setValue("Kept");
        const QByteArray stored = CompressStream(original.save(format == Xls ? Xls : Xlsx));

        QByteArray cancelled = stored;
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
            typeInto<Workbook>(form, "=6*7\r", [](Workbook& book) { return book.sheet(1).cell(1, 1).value() == 42; });
            ui.trigger(form, "acCancel");
        });
        EXPECT_FALSE(editors.Spreadsheet().EditZStream(cancelled, name));
        EXPECT_EQ(cancelled, stored);

        QByteArray edited = stored;
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
            typeInto<Workbook>(form, "=6*7\r", [](Workbook& book) { return book.sheet(1).cell(1, 1).value() == 42; });
            expectFontShown(form, "Arial", "10");
            ui.screenshot(form, "spreadsheet_editor");
            ui.trigger(form, "acSave");
        });
        ASSERT_TRUE(editors.Spreadsheet().EditZStream(edited, name)) << name.toStdString();
        const QByteArray saved = DecompressStream(edited);
        EXPECT_TRUE(saved.startsWith(signature)) << name.toStdString();
        const Workbook reopened(saved, format);
        EXPECT_EQ(reopened.sheet(1).cell(1, 1).formula(), "=6*7") << name.toStdString();
        EXPECT_EQ(reopened.sheet(1).cell(1, 1).value(), 42) << name.toStdString();
        EXPECT_EQ(reopened.sheet(1).cell(2, 1).value(), "Kept") << name.toStdString();
    }
}

TEST_F(OfficeEditors, AViewedDocumentCannotBeChangedOrSaved)
{
    const QByteArray letter = convertDocument("<p>Signed</p>", Html, Docx);
    ui.expectDialog<TVelEditorRichviewView>([&](TVelEditorRichviewView& form) {
        form.Editor().setFocus();
        ui.typeKeys(form, "Changed ");
        ui.press(form, "Ctrl+X, Delete, Ctrl+V");
        UiDriver::waitUntil([] { return false; }, 500);
        auto& document = dynamic_cast<TextDocument&>(form.Editor().document());
        EXPECT_EQ(document.text(), "Signed");
        EXPECT_FALSE(document.isModified());
        EXPECT_FALSE(UiDriver::isShown(form, "acSave"));
        ui.screenshot(form, "document_viewer");
        ui.trigger(form, "acClose");
    });
    editors.RichView().ViewStream(letter, "letter.docx");

    Workbook book;
    book.sheet(1).cell(1, 1).setValue(7);
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        form.Editor().setFocus();
        ui.typeKeys(form, "99\r");
        ui.press(form, "Up, Delete");
        UiDriver::waitUntil([] { return false; }, 500);
        EXPECT_EQ(dynamic_cast<Workbook&>(form.Editor().document()).sheet(1).cell(1, 1).value(), 7);
        // Nothing to give up or keep: the viewer offers no Save and is left by Close, as the document viewer is.
        UiDriver::settle();
        EXPECT_FALSE(UiDriver::action(form, "acSave").isVisible());
        ui.trigger(form, "acClose");
    });
    editors.Spreadsheet().ViewStream(book.save(), "book.xlsx");
}

// The status bar names the figures that the selection has: a cell of text has a sum but no average.
TEST_F(OfficeEditors, TheSheetsStatusBarShowsOnlyTheFiguresOfTheSelection)
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Code");
    book.sheet(1).cell(2, 1).setValue(7);
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        auto& status = UiDriver::find<QLabel>(form, "StateTableCell");
        EXPECT_TRUE(ui.waitUntil([&] { return !status.text().isEmpty(); }));
        EXPECT_FALSE(status.text().contains(QRegularExpression(":\\s*(;|$)"))) << status.text().toStdString();
        EXPECT_TRUE(status.text().contains("Sum")) << status.text().toStdString();
        ui.trigger(form, "acClose");
    });
    editors.Spreadsheet().ViewStream(book.save(), "book.xlsx");
}

// The office gives the figures of a selection as bare numbers, an average to ten decimals: the status bar shows them
// as the program shows amounts, grouped and to two decimals at most.
TEST_F(OfficeEditors, TheSheetsStatusBarShowsTheFiguresGroupedAndToTwoDecimals)
{
    Workbook book;
    const double amounts[] = {23610, 350, 23960};
    for (int row = 1; row <= 3; ++row)
        book.sheet(1).cell(row, 1).setValue(amounts[row - 1]);
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        form.Editor().session()->execute("GoToCell", {{"ToPoint", QString("$A$1:$A$3")}});
        auto& status = UiDriver::find<QLabel>(form, "StateTableCell");
        EXPECT_TRUE(ui.waitUntil([&] { return status.text().contains("Sum: 47"); })) << status.text().toStdString();
        EXPECT_THAT(status.text().toStdString(), testing::HasSubstr("Sum: 47,920"));
        EXPECT_THAT(status.text().toStdString(), testing::HasSubstr("Average: 15,973.33"));
        EXPECT_FALSE(status.text().contains(QRegularExpression("\\d\\.\\d{3}"))) << status.text().toStdString();
        ui.trigger(form, "acClose");
    });
    editors.Spreadsheet().ViewStream(book.save(), "book.xlsx");
}

/// The workbook with its first sheet printed on landscape pages.
QByteArray Landscape(const QByteArray& workbook)
{
    OfficePackage package(workbook);
    const QString sheet = package.relatedParts(package.mainPart(), "worksheet").value(0);
    const xml::Document part = package.xmlPart(sheet);
    const xml::Element setup =
        part.root().selectFirst("s:pageSetup", {{"s", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}});
    if (!setup)
        throw std::runtime_error("the sheet has no page set-up");
    setup.setAttribute("orientation", "landscape");
    package.setXmlPart(sheet, part);
    return package.toBytes();
}

// In a dark palette the sheet's print preview shows its pages as paper, white on the dark ground around them, also
// a landscape page that fills most of the preview.
TEST_F(OfficeEditors, TheSheetsPrintPreviewShowsItsPagesAsPaperInTheDarkPalette)
{
    Workbook book;
    for (int column = 1; column <= 7; ++column)
        book.sheet(1).cell(1, column).setValue(QString("Column %1").arg(column));
    Theme::instance().setPaletteName("Dark");
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ui.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& preview) {
            UiDriver::settle();
            ui.screenshot(preview, "office_print_preview_dark");
            EXPECT_THAT(lookFaults(preview), testing::IsEmpty());
            preview.reject();
        });
        ui.trigger(form, "acPrintPreview");
        ui.trigger(form, "acClose");
    });
    editors.Spreadsheet().ViewStream(Landscape(book.save()), "book.xlsx");
    Theme::instance().setPaletteName("Default");
}

// A template that hides its column of keys and its row of field names, as a lead schedule's does, opens with the
// cursor on the first cell that shows, whether its cursor stands on a cell or on a range of them, as it does on
// merged cells, and what the user types lands there.
TEST_F(OfficeEditors, AWorkbookOpensWithItsCursorOnACellThatShows)
{
    Workbook book;
    book.sheet(1).cell(2, 2).setValue("Code");
    book.sheet(1).setColumnHidden(1, true);
    book.sheet(1).setRowHidden(1, true);
    const QByteArray single = book.save();
    book.sheet(1).range({1, 1, 1, 3}).merge();
    const std::pair<const char*, QByteArray> cases[] = {{"a cell", single}, {"merged cells", book.save()}};
    for (const auto& [cursor, saved] : cases) {
        SCOPED_TRACE(cursor);
        QByteArray stored = CompressStream(saved);
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
            auto& address = UiDriver::find<QLineEdit>(form, "cellAddress");
            EXPECT_TRUE(ui.waitUntil([&] { return !address.text().isEmpty(); }));
            EXPECT_EQ(address.text(), "B2");
            typeInto<Workbook>(form, "=6*7\r", [](Workbook& book) { return book.sheet(1).cell(2, 2).value() == 42; });
            EXPECT_EQ(dynamic_cast<Workbook&>(form.Editor().document()).sheet(1).cell(1, 1).value(), QVariant());
            ui.trigger(form, "acSave");
        });
        ASSERT_TRUE(editors.Spreadsheet().EditZStream(stored, "schedule.xlsx"));
    }
}

// A description that was never written opens as a new document: the ribbon must not claim a font of its own list
// before the office has told the one at the caret.
TEST_F(OfficeEditors, AnEmptyDocumentShowsTheOfficesFontAndNeverTheFirstOfTheList)
{
    QByteArray empty;
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        const QString first = UiDriver::find<QComboBox>(form, "cbFontHeight").currentText();
        EXPECT_TRUE(first.isEmpty() || first == "12") << first.toStdString();
        expectFontShown(form, "Liberation Serif", "12");
        ui.trigger(form, "acClose");
    });
    EXPECT_FALSE(editors.RichView().EditStream(empty, "description.rtf"));
}

// On a busy machine the first document's view may come up after the office has reported the states that a
// command starts, and the office does not report an unchanged state again unasked: the ribbon asks until the font at
// the caret has come, and reads with it the caret's weight, slant and lines and the alignment of its paragraph or of
// the chosen cells. The host here lets its view take no state for its first seconds.
TEST_F(OfficeEditors, AViewSlowToComeUpStillGetsTheStatesAtTheCaret)
{
    qputenv("QUENLEY_OFFICE_SLOW_VIEW", "3000");
    const auto expectChecked = [&](QWidget& form, const QStringList& toggles, const QStringList& on) {
        const auto checked = [&] {
            QStringList shown;
            for (const QString& name : toggles)
                if (UiDriver::action(form, name).isChecked())
                    shown << name;
            return shown;
        };
        EXPECT_TRUE(ui.waitUntil([&] { return checked() == on; })) << checked().join(' ').toStdString();
    };
    QByteArray letter =
        CompressStream(convertDocument(R"(<p align="center"><b><i><u>Dear client</u></i></b></p>)", Html, Docx));
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        expectFontShown(form, "Liberation Serif", "12");
        expectChecked(form,
                      {"acBold", "acItalic", "acUnderline", "acStrikeout", "acSuperScript", "acSubScript", "acLeftPara",
                       "acCenterPara", "acRightPara", "acJustifyPara"},
                      {"acBold", "acItalic", "acUnderline", "acCenterPara"});
        ui.trigger(form, "acSave");
    });
    editors.RichView().EditZStream(letter, "letter.docx");

    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Kept");
    book.sheet(1).cell(1, 1).setFormat({.bold = true, .italic = true, .alignment = Qt::AlignRight});
    QByteArray stored = CompressStream(book.save(Xlsx));
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        expectFontShown(form, "Arial", "10");
        expectChecked(form,
                      {"acBold", "acItalic", "acUnderline", "acStrikeout", "acAlignLeft", "acAlignHorizontalCenter",
                       "acAlignRight"},
                      {"acBold", "acItalic", "acAlignRight"});
        ui.trigger(form, "acCancel");
    });
    editors.Spreadsheet().EditZStream(stored, "book.xlsx");
    qunsetenv("QUENLEY_OFFICE_SLOW_VIEW");
}

// Leaving an editor otherwise than with "Save" must not lose typed work without a question.
TEST_F(OfficeEditors, LeavingTheDocumentEditorWithEditsAsksAndOnlyYesWritesBack)
{
    const QByteArray original = convertDocument("<p>Draft</p>", Html, Rtf);
    const auto edit = [&](const std::function<void(TVelEditorRichviewForm&)>& leave) {
        QByteArray stream = original;
        ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            typeInto<TextDocument>(form, "Final ",
                                   [](TextDocument& document) { return document.text() == "Final Draft"; });
            leave(form);
        });
        const bool saved = editors.RichView().EditStream(stream, "note.rtf");
        EXPECT_EQ(saved, stream != original);
        return saved ? TextDocument(stream, Rtf).text() : QString();
    };
    const auto answering = [&](const char* answer, bool byCommand) {
        return [&ui = ui, answer, byCommand](TVelEditorRichviewForm& form) {
            ui.expectMessage("Save changes?", answer);
            if (byCommand)
                ui.trigger(form, "acClose");
            else
                form.close();
        };
    };
    EXPECT_EQ(edit(answering("No", true)), "");
    EXPECT_EQ(edit(answering("Yes", true)), "Final Draft");
    EXPECT_EQ(edit(answering("No", false)), "");
    EXPECT_EQ(edit([&](TVelEditorRichviewForm& form) {
                  ui.expectMessage("Save changes?", "Cancel");
                  ui.trigger(form, "acClose");
                  EXPECT_TRUE(form.isVisible());
                  ui.expectMessage("Save changes?", "Cancel");
                  form.close();
                  EXPECT_TRUE(form.isVisible());
                  ui.expectMessage("Save changes?", "Yes");
                  form.close();
              }),
              "Final Draft");

    // Nothing changed, nothing to ask.
    QByteArray untouched = original;
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) { ui.trigger(form, "acClose"); });
    EXPECT_FALSE(editors.RichView().EditStream(untouched, "note.rtf"));
    EXPECT_EQ(untouched, original);
}

TEST_F(OfficeEditors, TheSpreadsheetEditorsCloseButtonAsksAboutEditsAndCancelGivesThemUp)
{
    Workbook original;
    original.sheet(1).cell(1, 1).setValue("Stored");
    const QByteArray stored = original.save();
    const auto edit = [&](const std::function<void(TVelEditorSpreadsheetForm&)>& leave) {
        QByteArray stream = stored;
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
            typeInto<Workbook>(form, "Typed\r",
                               [](Workbook& book) { return book.sheet(1).cell(1, 1).value() == "Typed"; });
            leave(form);
        });
        const bool saved = editors.Spreadsheet().EditStream(stream, "book.xlsx");
        EXPECT_EQ(saved, stream != stored);
        return Workbook(stream).sheet(1).cell(1, 1).value().toString();
    };
    EXPECT_EQ(edit([&](QWidget& form) {
                  ui.expectMessage("Save changes?", "Cancel");
                  form.close();
                  EXPECT_TRUE(form.isVisible());
                  ui.expectMessage("Save changes?", "Yes");
                  form.close();
              }),
              "Typed");
    EXPECT_EQ(edit([&](QWidget& form) {
                  ui.expectMessage("Save changes?", "No");
                  form.close();
              }),
              "Stored");
    EXPECT_EQ(edit([&](QWidget& form) { ui.trigger(form, "acCancel"); }), "Stored");
}

TEST_F(OfficeEditors, ADetachedEditorKeepsItsEditsBetweenShowings)
{
    const std::unique_ptr<IRichviewEditor> editor = editors.RichView().CreateRichviewEditor();
    editor->RichEdit().load(convertDocument("<p>Memo</p>", Html, Docx), Docx);
    for (const QString typed : {"one ", "two "}) {
        ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
            typeInto<TextDocument>(form, typed,
                                   [&](TextDocument& document) { return document.text().contains(typed + "Memo"); });
            ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(editor->Execute());
    }
    EXPECT_EQ(dynamic_cast<TextDocument&>(editor->RichEdit().document()).text(), "one two Memo");
}

TEST_F(OfficeEditors, TheSheetTakesTheClipboardUndoTheMouseTheWheelAndItsTabs)
{
    Workbook book;
    book.addSheet("Second");
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        const auto cell = [&](int row, int column) {
            return dynamic_cast<Workbook&>(form.Editor().document()).activeSheet().cell(row, column).value();
        };
        typeInto<Workbook>(form, "Alpha\r",
                           [](Workbook& sheets) { return sheets.sheet(1).cell(1, 1).value() == "Alpha"; });
        ui.press(form, "Up, Ctrl+C");
        ASSERT_TRUE(ui.waitUntil([] { return QGuiApplication::clipboard()->text().contains("Alpha"); }));
        QGuiApplication::clipboard()->setText("Beta");
        ui.press(form, "Down, Ctrl+V");
        ASSERT_TRUE(ui.waitUntil([&] { return cell(2, 1) == "Beta"; }));
        ui.press(form, "Ctrl+Z");
        ASSERT_TRUE(ui.waitUntil([&] { return cell(2, 1) == QVariant(); }));

        // A click puts the cell cursor where it was made, which the box of the address then shows.
        OfficeCanvas& canvas = *form.Editor().canvas();
        auto& address = UiDriver::find<QLineEdit>(form, "cellAddress");
        QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.viewport()->rect().center());
        ASSERT_TRUE(ui.waitUntil([&] { return address.text() != "A2"; }));
        const CellArea clicked = *CellArea::parse(address.text());
        EXPECT_GT(clicked.firstRow, 2);
        EXPECT_GT(clicked.firstColumn, 1);
        ui.typeKeys(form, "Here\r");
        ASSERT_TRUE(ui.waitUntil([&] { return cell(clicked.firstRow, clicked.firstColumn) == "Here"; }));

        QWheelEvent wheel(canvas.viewport()->rect().center(), canvas.viewport()->mapToGlobal(QPoint()), {}, {0, 120},
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas.viewport(), &wheel);
        EXPECT_GT(canvas.zoom(), 100);

        auto& tabs = UiDriver::find<QTabBar>(form, "sheets");
        ASSERT_EQ(tabs.count(), 2);
        EXPECT_EQ(tabs.tabText(1), "Second");
        tabs.setCurrentIndex(1);
        ASSERT_TRUE(ui.waitUntil(
            [&] { return dynamic_cast<Workbook&>(form.Editor().document()).activeSheet().name() == "Second"; }));
        expectFontShown(form, "Arial", "10");
        ui.screenshot(form, "spreadsheet_editor_second_sheet");
        ui.trigger(form, "acCancel");
    });
    QByteArray stream = book.save();
    EXPECT_FALSE(editors.Spreadsheet().EditStream(stream, "two.xlsx"));
}

// A failed save must leave the caller's document as it was, and the window open with the edits.
TEST_F(OfficeEditors, ASaveThatFailsOrAHostThatDiesLeavesTheStoredDocumentAndTheNextOneOpens)
{
    Workbook original;
    original.sheet(1).cell(1, 1).setValue("Stored");
    const QByteArray stored = CompressStream(original.save());

    QByteArray stream = stored;
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        typeInto<Workbook>(form, "Typed\r", [](Workbook& book) { return book.sheet(1).cell(1, 1).value() == "Typed"; });
        OfficeHost::running()->setPatience(std::chrono::milliseconds(0));
        ui.expectError("did not respond");
        ui.expectMessage("did not respond");
        ui.trigger(form, "acSave");
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(UiDriver::isEnabled(form, "acSave"));
        EXPECT_TRUE(UiDriver::isShown(form, "notice"));
        ui.screenshot(form, "spreadsheet_editor_stopped");
        form.close();
    });
    EXPECT_FALSE(editors.Spreadsheet().EditZStream(stream, "book.xlsx"));
    EXPECT_EQ(stream, stored);

    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        typeInto<Workbook>(form, "Again\r", [](Workbook& book) { return book.sheet(1).cell(1, 1).value() == "Again"; });
        ui.expectMessage("stopped unexpectedly");
        killOfficeHost();
        ASSERT_TRUE(UiDriver::waitUntil([&] { return UiDriver::isShown(form, "notice"); }));
        EXPECT_FALSE(UiDriver::isEnabled(form, "acSave"));
        form.close();
    });
    EXPECT_FALSE(editors.Spreadsheet().EditZStream(stream, "book.xlsx"));
    EXPECT_EQ(stream, stored);

    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        typeInto<Workbook>(form, "New\r", [](Workbook& book) { return book.sheet(1).cell(1, 1).value() == "New"; });
        ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(editors.Spreadsheet().EditZStream(stream, "book.xlsx"));
    EXPECT_EQ(Workbook(DecompressStream(stream)).sheet(1).cell(1, 1).value(), "New");
}

// The office reports the alignment that a paragraph takes, but not always that it has left the one before: the group
// shows the paragraph's one alignment pressed, never two at once.
TEST_F(OfficeEditors, TheParagraphGroupShowsOnlyTheAlignmentThatTheParagraphHas)
{
    QByteArray stored = CompressStream(
        convertDocument("<p style=\"text-align:right\">Harlow and Finch</p><p>Dear client</p>", Html, Docx));
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        OfficeSession& session = *form.Editor().session();
        const auto pressed = [&] {
            QStringList on;
            for (const char* name : {"acLeftPara", "acCenterPara", "acRightPara", "acJustifyPara"}) {
                if (UiDriver::action(form, name).isChecked())
                    on << name;
            }
            return on.join(' ');
        };
        EXPECT_TRUE(ui.waitUntil([&] { return pressed() == "acRightPara"; })) << pressed().toStdString();
        // Each alignment pressed and pressed again, as the ribbon's user tries them in turn: at no moment are two
        // shown pressed.
        for (const char* command : {"acLeftPara", "acCenterPara", "acRightPara", "acJustifyPara"}) {
            for (int time = 0; time < 2; ++time) {
                ui.trigger(form, command);
                ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << command;
                // The office's further reports come a moment after the command is carried out.
                ui.waitUntil([] { return false; }, 300);
                EXPECT_FALSE(pressed().contains(' ')) << command << ' ' << time << ": " << pressed().toStdString();
            }
        }
        ui.expectMessage("Save changes?", "No");
        ui.trigger(form, "acClose");
    });
    editors.RichView().EditZStream(stored, "letter.docx");
}

// Bold, Italic and Underline stand as the text at the caret has them, whatever moved it there: keys, a command undone,
// a paste.
TEST_F(OfficeEditors, TheFontGroupFollowsTheTextAtTheCaret)
{
    QByteArray stored = CompressStream(convertDocument(
        "<p><b>Harlow and Finch</b></p><p>Dear client</p><p><i>Private</i> and <u>confidential</u></p>", Html, Docx));
    ui.expectDialog<TVelEditorRichviewForm>([&](TVelEditorRichviewForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        OfficeSession& session = *form.Editor().session();
        const auto pressed = [&] {
            QStringList on;
            for (const char* name : {"acBold", "acItalic", "acUnderline"}) {
                if (UiDriver::action(form, name).isChecked())
                    on << name;
            }
            return on.join(' ');
        };
        const auto settled = [&] {
            EXPECT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); }));
            // The office's reports come a moment after what it carried out.
            ui.waitUntil([] { return false; }, 400);
        };
        form.Editor().setFocus();
        struct Step
        {
            const char* keys;
            const char* command;
            const char* expected;
        };
        const Step steps[] = {
            {"Ctrl+Home", nullptr, "acBold"},
            {"Down", nullptr, ""},
            {"Right", "acBold", "acBold"},
            {nullptr, "acUndo", ""},
            {"Up", nullptr, "acBold"},
            {"Down", nullptr, ""},
            {"Down, Right", nullptr, "acItalic"},
            {"End", nullptr, "acUnderline"},
            {"Up, End", nullptr, ""},
            {"Up, Home, Shift+End", nullptr, "acBold"},
            {"Ctrl+C", nullptr, "acBold"},
            {"Down, End", nullptr, ""},
            {"Ctrl+V", nullptr, "acBold"},
            // The paste undone, the caret keeps the format of what was pasted, as the office has it: what is typed
            // there is bold, and the bar says so.
            {nullptr, "acUndo", "acBold"},
            {"x, Shift+Left", nullptr, "acBold"},
            {"Home", nullptr, ""},
        };
        for (const Step& step : steps) {
            if (step.keys)
                ui.press(form.Editor(), step.keys);
            if (step.command)
                ui.trigger(form, step.command);
            settled();
            EXPECT_TRUE(ui.waitUntil([&] { return pressed() == step.expected; }, 3000))
                << (step.keys ? step.keys : "") << ' ' << (step.command ? step.command : "") << ": "
                << pressed().toStdString();
        }
        ui.expectMessage("Save changes?", "No");
        ui.trigger(form, "acClose");
    });
    editors.RichView().EditZStream(stored, "letter.docx");
}

// The office does not report where a cell's text stands upright: the ribbon shows Top, Middle or Bottom pressed as the
// chosen cell has it, after a command and as the cursor moves. A cell of a workbook saved as XLSX stands at the bottom.
TEST_F(OfficeEditors, TheSheetsUprightAlignmentShowsPressedAsTheChosenCellHasIt)
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Code");
    book.sheet(1).cell(2, 1).setValue(12.5);
    QByteArray stored = CompressStream(book.save());
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        OfficeSession& session = *form.Editor().session();
        const auto pressed = [&] {
            QStringList on;
            for (const char* name : {"acAlignTop", "acAlignVCenter", "acAlignBottom"}) {
                if (UiDriver::action(form, name).isChecked())
                    on << name;
            }
            return on.join(' ');
        };
        const auto goTo = [&](const QString& cell) {
            session.execute("GoToCell", {{"ToPoint", cell}});
            ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << cell.toStdString();
        };
        EXPECT_TRUE(ui.waitUntil([&] { return pressed() == "acAlignBottom"; })) << pressed().toStdString();
        for (const char* command : {"acAlignTop", "acAlignVCenter"}) {
            ui.trigger(form, command);
            ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << command;
            EXPECT_TRUE(ui.waitUntil([&] { return pressed() == command; }))
                << command << ": " << pressed().toStdString();
        }
        goTo("$A$2");
        EXPECT_TRUE(ui.waitUntil([&] { return pressed() == "acAlignBottom"; })) << pressed().toStdString();
        goTo("$A$1");
        EXPECT_TRUE(ui.waitUntil([&] { return pressed() == "acAlignVCenter"; })) << pressed().toStdString();
        ui.trigger(form, "acCancel");
    });
    editors.Spreadsheet().EditZStream(stored, "book.xlsx");
}

/// Which of the named commands of `form` stand pressed, in their order, apart by spaces.
std::string pressedOf(QWidget& form, std::initializer_list<const char*> names)
{
    QStringList on;
    for (const char* name : names) {
        if (UiDriver::action(form, name).isChecked())
            on << name;
    }
    return on.join(' ').toStdString();
}

// The office never tells whether a document shows its pages or stands as a web page: Print layout and Web layout show
// pressed as the view lays the document out, when it opens and after each of them, and Formatting marks as it shows
// them. Neither layout stood pressed in any picture of a letter.
TEST_F(OfficeEditors, TheLayoutsShowPressedAsTheViewLaysTheDocumentOut)
{
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession& session) {
        const auto pressed = [&] { return pressedOf(form, {"acPrintLayout", "acBrowseView", "acControlCodes"}); };
        EXPECT_TRUE(ui.waitUntil([&] { return pressed() == "acPrintLayout"; })) << "opened: " << pressed();
        for (const auto& [command, expected] : {std::pair{"acBrowseView", "acBrowseView"},
                                                {"acControlCodes", "acBrowseView acControlCodes"},
                                                {"acPrintLayout", "acPrintLayout acControlCodes"},
                                                {"acControlCodes", "acPrintLayout"},
                                                {"acPrintLayout", "acPrintLayout"}}) {
            ui.trigger(form, command);
            ASSERT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << command;
            EXPECT_TRUE(ui.waitUntil([&] { return pressed() == expected; })) << command << ": " << pressed();
        }
    });
}

/// A stored workbook of two sheets, the first with a heading in A1, the other named Notes.
QByteArray twoSheetBook()
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Code");
    book.addSheet("Notes");
    return CompressStream(book.save());
}

// The office tells late, or never, that a sheet's cell wraps its text, that the sheet shows its grid lines and that the
// format brush is taken up: Wrap text, Grid lines and Copy format show pressed as the sheet has them as soon as each
// command is carried out, the grid lines sheet by sheet. They stood unpressed in every picture taken after them.
TEST_F(OfficeEditors, ASheetsWrapTextGridLinesAndCopyFormatShowPressedAsSoonAsTheirCommandsAreDone)
{
    QByteArray stored = twoSheetBook();
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        OfficeSession& session = *form.Editor().session();
        const auto pressed = [&] { return pressedOf(form, {"acWrapText", "acToggleSheetGrid", "acFormatPaintbrush"}); };
        // What shows once the command is carried out, before the office has had a moment to tell.
        const auto after = [&](const char* command, const QVariantMap& arguments = {}) {
            if (QByteArray(command).startsWith("ac"))
                ui.trigger(form, command);
            else
                session.execute(command, arguments);
            EXPECT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << command;
            ui.settle();
            return pressed();
        };
        after("GoToCell", {{"ToPoint", "$A$1"}});
        EXPECT_TRUE(ui.waitUntil([&] { return pressed() == "acToggleSheetGrid"; })) << pressed();
        EXPECT_EQ(after("acWrapText"), "acWrapText acToggleSheetGrid");
        EXPECT_EQ(after("acToggleSheetGrid"), "acWrapText");
        EXPECT_EQ(after("GoToCell", {{"ToPoint", "$A$2"}}), "");
        EXPECT_EQ(after("acFormatPaintbrush"), "acFormatPaintbrush");
        EXPECT_EQ(after("acFormatPaintbrush"), "");
        EXPECT_EQ(after("JumpToNextTable"), "acToggleSheetGrid") << "the other sheet keeps its grid lines";
        EXPECT_EQ(after("JumpToPrevTable"), "");
        EXPECT_EQ(after("acToggleSheetGrid"), "acToggleSheetGrid");
        ui.trigger(form, "acCancel");
    });
    editors.Spreadsheet().EditZStream(stored, "book.xlsx");
}

// Grid lines show pressed while the sheet shows them. The view's own, set through the document, stand over every
// sheet's: with them put away, each sheet, and a sheet added then, showed none and the button pressed.
TEST_F(OfficeEditors, GridLinesShowPressedWhileTheSheetShowsThemAlsoWhenTheViewPutsThemAway)
{
    QByteArray stored = twoSheetBook();
    ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& form) {
        ASSERT_TRUE(ui.waitUntil([&] { return form.Editor().session(); }));
        OfficeSession& session = *form.Editor().session();
        Workbook& document = dynamic_cast<Workbook&>(session.document());
        // The grey of the grid lines, counted in the sheet's picture: a few pixels of a border show without them.
        const auto linesShown = [&] {
            const QImage picture = form.findChild<OfficeCanvas*>()->viewport()->grab().toImage();
            int grey = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    grey += colour.lightness() > 150 && colour.lightness() < 235 && colour.saturation() < 30;
                }
            }
            return grey > 5000;
        };
        const auto run = [&](const char* command, const QVariantMap& arguments = {}) {
            return [&, command, arguments] {
                if (QByteArray(command).startsWith("ac"))
                    ui.trigger(form, command);
                else
                    session.execute(command, arguments);
                EXPECT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); })) << command;
                // The cursor moves: the session reads the sheet's states again.
                session.execute("GoToCell", {{"ToPoint", "$B$2"}});
            };
        };
        const auto viewLines = [&](bool shown) {
            return [&, shown] {
                document.setGridLinesShown(shown);
                session.execute("GoToCell", {{"ToPoint", "$A$2"}});
            };
        };
        struct Step
        {
            const char* what;
            std::function<void()> act;
            bool shown;
        };
        const QList<Step> steps{
            {"opened", run("GoToCell", {{"ToPoint", "$A$1"}}), true},
            {"view's lines put away", viewLines(false), false},
            {"next sheet", run("JumpToNextTable"), false},
            {"sheet added", run("Insert", {{"Name", "Added"}, {"Index", 3}}), false},
            {"its own put away", run("acToggleSheetGrid"), false},
            {"back to the first", run("JumpToPrevTable"), false},
            {"view's lines shown again", viewLines(true), true},
            {"first sheet's put away", run("acToggleSheetGrid"), false},
            {"another sheet added", run("Insert", {{"Name", "Later"}, {"Index", 2}}), true},
            {"its own put away", run("acToggleSheetGrid"), false},
        };
        for (const Step& step : steps) {
            step.act();
            EXPECT_TRUE(ui.waitUntil([&] { return !session.isExecuting() && linesShown() == step.shown; }))
                << step.what << ": the sheet's picture";
            ui.settle();
            EXPECT_EQ(UiDriver::action(form, "acToggleSheetGrid").isChecked(), step.shown) << step.what;
        }
        ui.trigger(form, "acCancel");
    });
    editors.Spreadsheet().EditZStream(stored, "book.xlsx");
}

// A page on the dark ground looks like a page: the office's shadow is drawn for a light ground, and in the dark
// palette it left grey squares at the page's top corners, also once another document had been opened meanwhile.
TEST_F(OfficeEditors, ALettersPageStandsOnTheDarkGroundWithoutShadowCorners)
{
    Theme::instance().setPaletteName("Dark");
    withLetter([&](TVelEditorRichviewForm& form, OfficeSession& session) {
        QWidget& view = *form.findChild<OfficeCanvas*>()->viewport();
        const auto strayPixels = [&](const char* when) {
            SCOPED_TRACE(when);
            QImage picture;
            const auto white = [&](int x, int y) { return picture.pixelColor(x, y).lightness() > 245; };
            // The page's top left corner, found along the middle of the view and the middle of the page.
            int left = 0;
            int top = 0;
            EXPECT_TRUE(ui.waitUntil([&] {
                picture = view.grab().toImage();
                for (left = 0; left < picture.width() && !white(left, picture.height() / 2); ++left) {
                }
                const int middle = picture.width() / 2;
                for (top = 0; top < picture.height() && !white(middle, top); ++top) {
                }
                return left > 10 && left < picture.width() / 2 && top > 2 && top < picture.height() / 2;
            })) << "no page in the view";
            int right = picture.width() - 1;
            while (right > left && !white(right, picture.height() / 2))
                --right;
            UiDriver::settle();
            picture = view.grab().toImage();
            const QColor ground = picture.pixelColor(left / 2, top / 2);
            // Around each top corner every pixel is the page's white or the ground.
            QStringList stray;
            for (const int cornerX : {left, right}) {
                for (int y = std::max(0, top - 6); y < top + 12; ++y) {
                    for (int x = cornerX - 10; x <= cornerX + 10; ++x) {
                        const QColor colour = picture.pixelColor(x, y);
                        if (!white(x, y) && std::abs(colour.lightness() - ground.lightness()) >= 12)
                            stray << QString("%1,%2 %3").arg(x).arg(y).arg(colour.name());
                    }
                }
            }
            return stray.mid(0, 6).join(' ').toStdString();
        };
        EXPECT_EQ(strayPixels("opened"), "");
        // Field shadings are kept with the office's colours, which it reads again as they change.
        ui.trigger(form, "acMarks");
        EXPECT_TRUE(ui.waitUntil([&] { return !session.isExecuting(); }));
        EXPECT_EQ(strayPixels("field shadings"), "");
    });
    Theme::instance().setPaletteName("Default");
}

} // namespace
} // namespace quenley::test
