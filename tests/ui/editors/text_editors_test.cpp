#include "platform/data/value_format.h"
#include "platform/system/code_pages.h"
#include "platform/widgets/theme/theme.h"
#include "support/office/office_samples.h"
#include "support/services/test_services.h"
#include "ui/editors/html/html_dialog.h"
#include "ui/editors/html/html_editor.h"
#include "ui/editors/html/html_table_dialog.h"
#include "ui/editors/text/text_forms.h"
#include "ui/editors/tovo/text_printout.h"
#include "ui/editors/tovo/tovo_dialogs.h"
#include "ui/editors/tovo/tovo_editor.h"
#include "ui/editors/tovo/tovo_page_setup.h"
#include "ui/editors/tovo/tovo_preview.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quenley::test {
namespace {

const QByteArray kUtf8Mark = "\xEF\xBB\xBF";
const QByteArray kUtf16Mark = "\xFF\xFE";

QByteArray utf16(const QString& text)
{
    return kUtf16Mark + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

class TextEditors : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterEditors(); }

    TestServices services;
    UiDriver& ui = services.ui;
    IVelEditors& editors = VelServices->GetEditors();
};

TEST_F(TextEditors, AConfirmedEditIsUtf16WithAMarkAndNothingOfTheOldText)
{
    // Without a mark the bytes are in the ANSI code page: 0xE9 is "é" in English.
    const std::pair<QByteArray, QString> inputs[] = {{kUtf8Mark + "Line one\nLine two is long\n", "Line one"},
                                                     {"caf\xE9\r\nbar", "café"}};
    for (const auto& [input, firstLine] : inputs) {
        QByteArray stream = input;
        ui.expectDialog<TVelEditorsTextForm>([&](QWidget& form) {
            EXPECT_EQ(form.windowTitle(), "notes.txt");
            auto& memo = UiDriver::find<QPlainTextEdit>(form, "meEdit");
            EXPECT_EQ(memo.document()->firstBlock().text(), firstLine);
            memo.setPlainText("ab\ncd");
            ui.trigger(form, "acSave");
        });
        ASSERT_TRUE(editors.TextEditor().EditStream(stream, "C:/Work/Client/notes.txt"));
        EXPECT_EQ(stream, utf16("ab\r\ncd\r\n"));
    }

    QByteArray kept = kUtf8Mark + "same";
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Text editor");
        ui.trigger(form, "acClose");
    });
    EXPECT_FALSE(editors.TextEditor().EditStream(kept, {}));
    EXPECT_EQ(kept, kUtf8Mark + "same");
}

// The text file editor has no frame: its text stands the window's margin in from the edge, as the other editors'.
TEST_F(TextEditors, TheTextFileEditorsTextStandsAMarginInFromTheEdge)
{
    QByteArray stream = kUtf8Mark + "To Harlow & Finch LLP\nSigned on behalf of the board\n";
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& form) {
        auto& memo = UiDriver::find<QPlainTextEdit>(form, "meEdit");
        const QRect caret = memo.cursorRect(QTextCursor(memo.document()));
        const QPoint start = memo.viewport()->mapTo(&form, caret.topLeft());
        EXPECT_GE(start.x(), spacing::kWindowMargin) << "text starts " << start.x() << " px from the left edge";
        UiDriver::screenshotInBothPalettes(form, "text_file_editor");
        ui.trigger(form, "acClose");
    });
    editors.TextEditor().EditStream(stream, {});
}

TEST_F(TextEditors, AShownTextIsReadOnlyAndTheCodeEditorHighlightsAndKeepsACancelledString)
{
    editors.TextEditor().ShowString("first\nsecond\nthird", "Description");
    ASSERT_EQ(UiDriver::windows<TVelEditorsTextForm>().size(), 1);
    TVelEditorsTextForm& shown = *UiDriver::windows<TVelEditorsTextForm>().first();
    auto& memo = UiDriver::find<QPlainTextEdit>(shown, "meEdit");
    EXPECT_EQ(memo.blockCount(), 3);
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_FALSE(UiDriver::isEnabled(shown, "acSave"));
    ui.screenshot(shown, "text_editor_shown");
    shown.close();

    QString html = "<p>Text</p>";
    ui.expectDialog<TVelEditorsSynEditForm>([&](QWidget& form) {
        EXPECT_EQ(UiDriver::find<CodeEditor>(form, "Editor").syntax(), Syntax::Html);
        UiDriver::find<CodeEditor>(form, "Editor").setFocus();
        ui.typeKeys(form, "<b>");
        ui.screenshot(form, "code_editor");
        ui.expectMessage("Save changes?", "No");
        ui.trigger(form, "acClose");
    });
    EXPECT_FALSE(editors.SynEdit().EditString(html, {}, tftHTML));
    EXPECT_EQ(html, "<p>Text</p>");
}

// A window closed otherwise than by its Save asks about what was typed: Cancel stays, Yes keeps it, No gives it up. A
// window closed without a change asks nothing, and an explicit Cancel gives the change up at once.
TEST_F(TextEditors, AnEditorClosedWithTypedChangesAsksAndLosesNothing)
{
    const auto closeButton = [](QWidget& form) { form.close(); };
    const auto closeCommand = [&](QWidget& form) { ui.trigger(form, "acClose"); };
    const auto focus = [](QWidget& form, const QString& name) { UiDriver::find<QWidget>(form, name).setFocus(); };
    struct Editor
    {
        QString name;
        /// Runs the editor on the text, answering whether it took the changes, through `work` in its window.
        std::function<bool(QString&, std::function<void(QWidget&)>)> edit;
        std::function<void(QWidget&)> type;
        std::function<void(QWidget&)> close;
        QString cancel; ///< the command that gives changes up without a question, if any
    };
    const Editor editors[] = {
        {"text file",
         [&](QString& text, auto work) {
             ui.expectDialog<TVelEditorsTextForm>(work);
             QByteArray stream = text.toUtf8();
             const bool taken = this->editors.TextEditor().EditStream(stream, "notes.txt");
             text = decodeTextFile(stream);
             return taken;
         },
         [&](QWidget& form) {
             focus(form, "meEdit");
             ui.typeKeys(form, "Added ");
         },
         closeCommand,
         {}},
        {"code",
         [&](QString& text, auto work) {
             ui.expectDialog<TVelEditorsSynEditForm>(work);
             return this->editors.SynEdit().EditString(text, {}, tftHTML);
         },
         [&](QWidget& form) {
             focus(form, "Editor");
             ui.typeKeys(form, "Added ");
         },
         closeButton,
         {}},
        {"HTML",
         [&](QString& text, auto work) {
             ui.expectDialog<TVelEditorsHTMLForm>(work);
             QByteArray stream = text.toUtf8();
             const bool taken = this->editors.HTML().EditStream(stream, {});
             text = decodeTextFile(stream);
             return taken;
         },
         [&](QWidget& form) {
             focus(form, "HtmlEditor");
             ui.typeKeys(form, "Added ");
         },
         closeButton, "acCancel"},
        {"HTML text dialog",
         [&](QString& text, auto work) {
             ui.expectDialog<TVelDialogEditHTML>(work);
             return TVelHTMLTextDialog().Edit(text, {});
         },
         [&](QWidget& form) {
             focus(form, "HtmlEditor");
             ui.typeKeys(form, "Added ");
         },
         closeButton, "acCancel"},
    };
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.name.toStdString());
        const QString original = "<p>Letter to the board</p>";
        QString text = original;
        EXPECT_TRUE(editor.edit(text, [&](QWidget& form) {
            editor.type(form);
            ui.expectMessage("Save changes?", "Cancel");
            editor.close(form);
            EXPECT_TRUE(form.isVisible());
            ui.expectMessage("Save changes?", "Yes");
            editor.close(form);
        }));
        EXPECT_THAT(text.toStdString(), testing::HasSubstr("Added"));

        text = original;
        EXPECT_FALSE(editor.edit(text, [&](QWidget& form) {
            editor.type(form);
            ui.expectMessage("Save changes?", "No");
            editor.close(form);
        }));
        EXPECT_EQ(text, original);

        EXPECT_FALSE(editor.edit(text, editor.close));
        if (!editor.cancel.isEmpty()) {
            EXPECT_FALSE(editor.edit(text, [&](QWidget& form) {
                editor.type(form);
                ui.trigger(form, editor.cancel);
            }));
        }
        EXPECT_EQ(text, original);
    }
}

TEST_F(TextEditors, TheTovoEditorGivesTheTextBackWhenTheUserSavesOnClosing)
{
    QByteArray stream = "begin\nend.";
    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "script.pas");
        auto& editor = UiDriver::find<CodeEditor>(form, "Editor");
        EXPECT_EQ(editor.syntax(), Syntax::Pascal);
        editor.setFocus();
        ui.typeKeys(form, "program P; ");
        ui.screenshot(form, "tovo_editor");
        ui.expectMessage("Save changes?", "Cancel");
        ui.trigger(form, "acExit");
        EXPECT_TRUE(form.isVisible());
        ui.expectMessage("Save changes?", "Yes");
        ui.trigger(form, "acExit");
    });
    ASSERT_TRUE(editors.Tovo().EditStream(stream, "script.pas"));
    EXPECT_EQ(stream, kUtf8Mark + "program P; begin\r\nend.\r\n");

    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        ui.typeKeys(form, "x");
        ui.expectMessage("Save changes?", "No");
        form.close();
    });
    EXPECT_FALSE(editors.Tovo().EditStream(stream, "notes.HTM"));
    EXPECT_EQ(stream, kUtf8Mark + "program P; begin\r\nend.\r\n");

    // What is typed in a view is not asked about.
    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        EXPECT_EQ(UiDriver::find<CodeEditor>(form, "Editor").syntax(), Syntax::Html);
        ui.typeKeys(form, "x");
        form.close();
    });
    editors.Tovo().ViewStream(stream, "page.HTM");
}

// A text shown in the editor under a caption, as the framework's procedures show one, reads as it was given, letters
// beyond the Latin ones among it, and closing asks nothing.
TEST_F(TextEditors, ATextShownInTheEditorReadsAsItWasGivenUnderItsCaption)
{
    const QString text = QStringLiteral("Материали № 5\r\nSüßwaren; 100 €");
    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Differences");
        EXPECT_EQ(UiDriver::find<CodeEditor>(form, "Editor").text(), text);
        ui.typeKeys(form, "x");
        form.close();
    });
    ShowTextInEditor(text, "Differences");
}

TEST_F(TextEditors, FindAndReplaceEachOpenAtTheirOwnHeight)
{
    // The Find dialog has one box and no Replace buttons; at the Replace dialog's height it showed an empty band.
    QByteArray stream = "one two";
    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        int findHeight = 0;
        int replaceHeight = 0;
        const auto measure = [&](const char* command, int& height) {
            ui.expectDialog<TVelEditorsTovoSearch>([&](QWidget& search) {
                height = search.height();
                ui.trigger(search, "acClose");
            });
            ui.trigger(form, command);
        };
        measure("acSearch", findHeight);
        measure("acReplace", replaceHeight);
        EXPECT_GT(replaceHeight, findHeight);
        int findAgain = 0;
        measure("acSearch", findAgain);
        EXPECT_EQ(findAgain, findHeight);
        int replaceAgain = 0;
        measure("acReplace", replaceAgain);
        EXPECT_EQ(replaceAgain, replaceHeight);
        form.close();
    });
    editors.Tovo().ViewStream(stream, "notes.txt");
}

TEST_F(TextEditors, TheHtmlEditorAddsTextATableAndAListAndEditsItsSource)
{
    QByteArray stream = "<p>Findings</p>";
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, " in full");
        ui.press(form, "Return");
        ui.trigger(form, "acOrderedList");
        ui.typeKeys(form, "First point");
        ui.press(form, "Return, Return");
        ui.expectDialog<TVelDialogHTMLTable>([&](QWidget& dialog) {
            ui.type(dialog, "edRows", "2");
            ui.type(dialog, "edColumns", "3");
            ui.trigger(dialog, "acOk");
        });
        ui.trigger(form, "acInsertTable");
        ui.screenshot(form, "html_editor");
        ui.expectDialog<TVelEditorsSynEditForm>([&](QWidget& source) {
            auto& editor = UiDriver::find<CodeEditor>(source, "Editor");
            EXPECT_THAT(editor.text().toStdString(), testing::HasSubstr("<table"));
            editor.setText(editor.text().replace("Findings", "Results"));
            ui.trigger(source, "acSave");
        });
        ui.trigger(form, "acViewSource");
        ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(editors.HTML().EditStream(stream, {}));
    ASSERT_TRUE(stream.startsWith(kUtf8Mark));
    const QString html = QString::fromUtf8(stream.mid(3));
    EXPECT_TRUE(html.contains("Results in full")) << html.toStdString();
    EXPECT_TRUE(html.contains("<ol")) << html.toStdString();
    EXPECT_TRUE(html.contains("First point")) << html.toStdString();
    EXPECT_EQ(html.count("<td"), 6) << html.toStdString();
}

TEST_F(TextEditors, TheHtmlEditorShowsATemplatesVariablesByTheirSamplesAndKeepsThem)
{
    QByteArray stream = "<p>Dear <CLIENT></CLIENT>, <CLIENT:Name></CLIENT:Name>, <CLIENT_Name></CLIENT_Name></p>";
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        // A sample reads as the name that the variable stands for, with no doubled stop.
        EXPECT_EQ(UiDriver::find<QTextEdit>(form).toPlainText(), "Dear Sample Ltd, Sample Ltd:Name, Sample Ltd.Name");
        ui.press(form, "Ctrl+End");
        ui.typeKeys(form, ".");
        ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(editors.HTML().EditStream(stream, {}));
    const QString html = QString::fromUtf8(stream.mid(3));
    EXPECT_TRUE(html.contains("Dear <CLIENT></CLIENT>, <CLIENT:Name></CLIENT:Name>, <CLIENT_Name></CLIENT_Name>."))
        << html.toStdString();
}

TEST_F(TextEditors, TheHtmlEditorPastesAPictureOnlyWhenTheClipboardHoldsOne)
{
    QByteArray stream = "<p>Count</p>";
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        QGuiApplication::clipboard()->setText("no picture");
        UiDriver::settle();
        EXPECT_FALSE(UiDriver::action(form, "acPasteImage").isEnabled());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(picture);
        UiDriver::settle();
        ui.trigger(form, "acPasteImage");
        ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(editors.HTML().EditStream(stream, {}));
    EXPECT_THAT(stream.toStdString(), testing::HasSubstr("data:image/png;base64,"));
}

// The size box reads the size that the text at the caret is drawn in: a heading's, larger than its paragraph's and
// not among the box's own sizes, and a size chosen for the heading's words, which they are then drawn in.
TEST_F(TextEditors, TheHtmlEditorsSizeBoxReadsTheSizeOfTheTextAtTheCaret)
{
    QByteArray stream = "<h1>Planning memorandum</h1><p>Materiality is set at 2% of revenue.</p>";
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        auto& text = UiDriver::find<QTextEdit>(form);
        const auto& size = UiDriver::find<QComboBox>(form, "cbFontSize");
        // The size of the character after the caret as the document lays it out, and the height of its line.
        const auto drawn = [&] {
            QTextCursor next = text.textCursor();
            next.movePosition(QTextCursor::NextCharacter);
            return QString::number(qRound(next.charFormat().font().pointSizeF()));
        };
        const auto lineHeight = [&] {
            const QTextBlock block = text.textCursor().block();
            text.document()->documentLayout()->blockBoundingRect(block);
            return block.layout()->lineAt(0).height();
        };
        ui.press(form, "Ctrl+End");
        const QString paragraph = drawn();
        const qreal paragraphLine = lineHeight();
        EXPECT_EQ(size.currentText(), paragraph);
        ui.press(form, "Ctrl+Home");
        const QString heading = drawn();
        EXPECT_GT(heading.toInt(), paragraph.toInt());
        EXPECT_GT(lineHeight(), paragraphLine) << "the heading stands larger";
        EXPECT_EQ(size.currentText(), heading) << "in the heading";
        UiDriver::screenshotInBothPalettes(form, "html_editor_heading");
        ui.press(form, "Shift+End");
        ui.type(form, "cbFontSize", "28");
        ui.press(form, "Home");
        EXPECT_EQ(drawn(), "28");
        EXPECT_EQ(size.currentText(), "28");
        ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(editors.HTML().EditStream(stream, {}));
    EXPECT_THAT(stream.toStdString(), testing::HasSubstr("font-size:28pt"));
}

// The window opens with the caret before the first heading's first word, and its size box and Bold read that word
// before the caret has moved.
TEST_F(TextEditors, TheHtmlEditorOpensWithItsFormatBarReadingTheTextAtTheCaret)
{
    QByteArray stream = "<h1>Planning memorandum</h1><p>Materiality is set at 2% of revenue.</p>";
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        auto& text = UiDriver::find<QTextEdit>(form);
        QTextCursor next = text.textCursor();
        ASSERT_EQ(next.position(), 0);
        next.movePosition(QTextCursor::NextCharacter);
        const QString heading = QString::number(qRound(next.charFormat().font().pointSizeF()));
        EXPECT_EQ(UiDriver::find<QComboBox>(form, "cbFontSize").currentText(), heading);
        EXPECT_TRUE(UiDriver::action(form, "acBold").isChecked());
        ui.trigger(form, "acCancel");
    });
    editors.HTML().EditStream(stream, {});
}

// Bold, Italic and the rest stand as the text at the caret shows them, as it comes there, after the command and after
// its undo: with no selection the word at the caret takes the effect, a heading's word as any other. Behind a blank
// before a bold word the bar read the blank and showed Bold up, and Bold then left the word bold.
TEST_F(TextEditors, TheHtmlEditorsEffectsStandAsTheTextAtTheCaretShowsThem)
{
    QByteArray stream = "<h1>Planning memorandum</h1><p>Materiality is <b>set</b> at 2% of revenue.</p>";
    ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
        auto& text = UiDriver::find<QTextEdit>(form);
        // The letter before the caret; after it at the start of a paragraph, or of a word behind a blank.
        const auto shown = [&](int position) {
            QTextCursor at(text.document());
            at.setPosition(position);
            const QString line = at.block().text();
            const int inLine = at.positionInBlock();
            if (at.atBlockStart() ||
                (inLine < line.size() && line.at(inLine - 1).isSpace() && line.at(inLine).isLetter()))
                at.movePosition(QTextCursor::NextCharacter);
            return at.charFormat();
        };
        struct Step
        {
            const char* keys;
            const char* command;
            const char* effect;
            bool (*has)(const QTextCharFormat&);
        };
        const auto bold = [](const QTextCharFormat& format) { return format.font().bold(); };
        const auto italic = [](const QTextCharFormat& format) { return format.fontItalic(); };
        const Step steps[] = {
            {"Right, Right", "acBold", "acBold", bold},
            {nullptr, "acUndo", "acBold", bold},
            {nullptr, "acBold", "acBold", bold},
            {nullptr, "acBold", "acBold", bold},
            {"Ctrl+End, Left", "acBold", "acBold", bold},
            {nullptr, "acItalic", "acItalic", italic},
            {nullptr, "acUndo", "acItalic", italic},
            {"Ctrl+Home, Right", "acItalic", "acItalic", italic},
            // Behind the blank before "set", and behind the one after it.
            {"Down, Home, Ctrl+Right, Ctrl+Right", nullptr, "acBold", bold},
            {nullptr, "acBold", "acBold", bold},
            {nullptr, "acUndo", "acBold", bold},
            {"Ctrl+Right", nullptr, "acBold", bold},
            {"Left", nullptr, "acBold", bold},
        };
        for (const Step& step : steps) {
            if (step.keys)
                ui.press(text, step.keys);
            if (step.command)
                ui.trigger(form, step.command);
            const int caret = text.textCursor().position();
            const bool pressed = UiDriver::action(form, step.effect).isChecked();
            EXPECT_EQ(pressed, step.has(shown(caret)))
                << (step.keys ? step.keys : "") << ' ' << (step.command ? step.command : "") << ": " << step.effect
                << " pressed " << pressed << " at " << caret;
        }
        // Typed where the word was taken out of bold, the text is not bold.
        ui.press(text, "Ctrl+Home, Right, Right");
        ui.trigger(form, "acBold");
        ASSERT_FALSE(UiDriver::action(form, "acBold").isChecked());
        ui.press(text, "x");
        EXPECT_FALSE(shown(3).font().bold());
        UiDriver::screenshotInBothPalettes(form, "html_editor_heading_bold");
        ui.trigger(form, "acSave");
    });
    editors.HTML().EditStream(stream, {});
}

TEST_F(TextEditors, TheHtmlTextDialogRefusesATextOverItsLimit)
{
    const auto edit = [&](int limit, const QString& html) {
        TInstance<TVelDialogEditHTML> dialog;
        dialog.LimitText = limit;
        dialog.HTMLFrame.SetHTML(html);
        const int length = int(dialog.HTMLFrame.HTML().size());
        ui.expectDialog<TVelDialogEditHTML>([&](QWidget& form) {
            if (limit > 0 && length > limit)
                ui.expectMessage(QString("Maximum length: %1\n  Actual length: %2").arg(limit).arg(length));
            ui.trigger(form, "acSave");
            if (form.isVisible())
                ui.trigger(form, "acCancel");
        });
        return dialog.ShowModal() == mrOk;
    };
    TInstance<TVelDialogEditHTML> probe;
    probe.HTMLFrame.SetHTML("<p>Short</p>");
    const int length = int(probe.HTMLFrame.HTML().size());
    EXPECT_TRUE(edit(length, "<p>Short</p>"));
    EXPECT_FALSE(edit(length - 1, "<p>Short</p>"));
    EXPECT_TRUE(edit(0, "<p>Short</p>"));

    // Yes to "Save changes?" at the close button keeps the limit too: the dialog stays open with the text.
    TInstance<TVelDialogEditHTML> closing;
    closing.LimitText = length;
    closing.HTMLFrame.SetHTML("<p>Short</p>");
    ui.expectDialog<TVelDialogEditHTML>([&](QWidget& form) {
        UiDriver::find<QWidget>(form, "HtmlEditor").setFocus();
        ui.typeKeys(form, "Longer ");
        ui.expectMessage("Save changes?", "Yes");
        ui.expectMessage(QString("Maximum length: %1").arg(length));
        form.close();
        EXPECT_TRUE(form.isVisible());
        ui.trigger(form, "acCancel");
    });
    EXPECT_NE(closing.ShowModal(), mrOk);

    // Only shown, the text has nothing to save or cancel.
    TInstance<TVelDialogEditHTML> shown(IVelCoreDialogs::TTextEdit{.ReadOnly = true});
    ui.expectDialog<TVelDialogEditHTML>([&](QWidget& form) {
        EXPECT_FALSE(ui.isShown(form, "acSave"));
        EXPECT_FALSE(ui.isShown(form, "acCancel"));
        ui.trigger(form, "acClose");
    });
    EXPECT_NE(shown.ShowModal(), mrOk);
}

TEST_F(TextEditors, PageSetupKeepsLengthsAcrossUnitsAndFooterItemsInTheirBoxes)
{
    TPrintSettings settings;
    settings.Footer.Items = {{"Printed on $DATE$", QFont("Arial", 7), paLeft, 1},
                             {"Page $PAGENUM$ of $PAGECOUNT$", QFont("Arial", 7), paRight, 1},
                             {"Confidential", QFont("Arial", 7), paCenter, 1},
                             {"Draft", QFont("Arial", 7), paCenter, 2}};
    TInstance<TVelEditorsTovoPageSetup> form;
    form.SetValues(settings);
    ui.expectDialog<TVelEditorsTovoPageSetup>([&](QWidget& dialog) {
        EXPECT_EQ(UiDriver::text(dialog, "edLeft"), "25");
        ui.type(dialog, "cbUnits", "cm");
        EXPECT_EQ(UiDriver::text(dialog, "edLeft"), "2.5");
        ui.type(dialog, "edTop", "x");
        ui.expectMessage("Invalid number!");
        ui.trigger(dialog, "acOk");
        EXPECT_TRUE(dialog.isVisible());
        ui.type(dialog, "edTop", "3");
        ui.screenshot(dialog, "tovo_page_setup");
        ui.trigger(dialog, "acOk");
    });
    ASSERT_EQ(form.ShowModal(), mrOk);
    form.GetValues(settings);
    EXPECT_EQ(settings.Margins.UnitSystem, usCM);
    EXPECT_DOUBLE_EQ(settings.Margins.Left, 25);
    EXPECT_DOUBLE_EQ(settings.Margins.Top, 30);
    QStringList items;
    for (const TPrintItem& item : settings.Footer.Items)
        items << QString("%1 %2 %3").arg(item.Alignment).arg(item.Line).arg(item.Text);
    EXPECT_EQ(items, QStringList({"0 1 Printed on $DATE$", "2 1 Confidential", "2 2 Draft",
                                  "1 1 Page $PAGENUM$ of $PAGECOUNT$"}));
}

TEST_F(TextEditors, ThePrintPreviewZoomsByClicksWithinItsLimits)
{
    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        ui.expectDialog<TVelEditorsTovoPreview>([&](TVelEditorsTovoPreview& preview) {
            QWidget& sheet = UiDriver::find<QWidget>(preview, "Sheet");
            QList<int> scales;
            const auto click = [&](Qt::MouseButton button) {
                QTest::mouseClick(&sheet, button);
                scales << preview.Scale();
            };
            for (const Qt::MouseButton button : {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                                 Qt::RightButton, Qt::RightButton, Qt::RightButton})
                click(button);
            ui.trigger(preview, "acScale50");
            click(Qt::RightButton);
            click(Qt::RightButton);
            EXPECT_EQ(scales, QList<int>({100, 200, 400, 400, 200, 100, 50, 25, 25}));
            ui.screenshot(preview, "tovo_preview");
            ui.trigger(preview, "acClose");
        });
        ui.trigger(form, "acPreview");
        form.close();
    });
    editors.Tovo().ViewStream(QByteArray("select *\nfrom AUDITS\n").repeated(80), "query.sql");
}

TEST_F(TextEditors, APrintedFooterShowsTheDateAsTheUserWritesIt)
{
    const QString pattern = std::exchange(displayFormats().date, "yyyy~MM~dd");
    CodeEditor editor("edText");
    editor.setText("First line");
    TPrintSettings settings;
    settings.Footer.Items = {{"Printed on $DATE$", QFont("Arial", 9), paLeft, 1}};
    QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("printed.pdf"));
    TTextPrintout(editor, settings, "Notes", printer).Print();
    displayFormats().date = pattern;

    QFile printed(folder.filePath("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_THAT(pdfText(printed.readAll()).toStdString(),
                testing::HasSubstr(("Printed on " + QDate::currentDate().toString("yyyy~MM~dd")).toStdString()));
}

// A table of columns printed from the editor keeps each row on one line: on a landscape page where a portrait one has
// no room for it, smaller where that is not room enough, down to half its size; a table wider still goes on with its
// further columns on pages of their own. The rows of the engagement's timesheet, the transaction log and the VAT logs
// broke over two or three lines and more at the portrait page's edge, the rules between them too. A text that is no
// table is wrapped at its own size where it fits no page even at half size, and a narrow text stays portrait.
TEST_F(TextEditors, AWideTablePrintsWithItsRowsWhole)
{
    const auto text = [](int width, bool ruled) {
        QStringList rows;
        if (ruled)
            rows << "├" + QString(width - 2, '-') + "┤";
        for (int i = 1; i <= 3; ++i) {
            const QString start = QString("ROW%1 │").arg(i), end = QString("│ END%1").arg(i);
            rows << start + QString(" 1,234.56 │").repeated((width - start.size() - end.size()) / 11) + end;
        }
        return rows.join('\n');
    };
    const auto table = [&](int width) { return text(width, true); };
    // The printed lines, one by one.
    const auto printed = [](const QString& text, QPageLayout::Orientation orientation) {
        CodeEditor editor("edText");
        editor.setText(text);
        QTemporaryDir folder;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("printed.pdf"));
        printer.setPageOrientation(orientation);
        TTextPrintout(editor, TPrintSettings(), "Transaction log", printer).Print();
        QProcess reader;
        reader.start("pdftotext", {"-layout", folder.filePath("printed.pdf"), "-"});
        reader.waitForFinished();
        return QString::fromUtf8(reader.readAllStandardOutput()).split('\n');
    };
    // Each printed line that holds a row's start, with what it ends in.
    const auto printedRows = [&](const QString& text, QPageLayout::Orientation orientation) {
        QStringList rows;
        for (const QString& line : printed(text, orientation)) {
            if (line.contains("ROW"))
                rows << line.simplified().section(' ', 0, 0) + "…" + line.simplified().section(' ', -1);
        }
        return rows.join(' ').toStdString();
    };
    // The starts and ends of rows in the order printed.
    const auto startsAndEnds = [&](const QString& text) {
        QStringList marks;
        for (const QString& line : printed(text, QPageLayout::Landscape)) {
            for (const QString& word : line.simplified().split(' ')) {
                if (word.startsWith("ROW") || word.startsWith("END"))
                    marks << word;
            }
        }
        return marks.join(' ').toStdString();
    };
    const auto orientationOf = [](const QString& text) {
        CodeEditor editor("edText");
        editor.setText(text);
        QPrinter printer;
        return TTextPrintout::OrientationFor(editor, TPrintSettings(), printer);
    };

    EXPECT_EQ(orientationOf(table(160)), QPageLayout::Landscape);
    EXPECT_EQ(printedRows(table(160), QPageLayout::Landscape), "ROW1…END1 ROW2…END2 ROW3…END3");
    EXPECT_EQ(printedRows(table(110), QPageLayout::Portrait), "ROW1…END1 ROW2…END2 ROW3…END3")
        << "printed smaller on the portrait paper that the user chose";
    EXPECT_EQ(orientationOf(table(60)), QPageLayout::Portrait);
    EXPECT_EQ(printedRows(table(60), QPageLayout::Portrait), "ROW1…END1 ROW2…END2 ROW3…END3");
    EXPECT_EQ(orientationOf(table(600)), QPageLayout::Landscape);
    EXPECT_EQ(startsAndEnds(table(600)), "ROW1 ROW2 ROW3 END1 END2 END3")
        << "the further columns on a page of their own";
    EXPECT_EQ(startsAndEnds(text(600, false)), "ROW1 END1 ROW2 END2 ROW3 END3") << "a text that is no table wraps";

    // Each page of further columns begins and ends at a border between columns, so that no column is cut in two: the
    // cut fell at the page's width, through the middle of a date or an amount. On each page drawn, the ink of the rows
    // ends on either side within half a character of a bar that runs down through all of them.
    QStringList cells;
    for (int column = 1; column <= 40; ++column)
        cells << QString("C%1-").arg(column) + QString(column % 5 * 3, 'x');
    QString rule = "├", row = "│";
    for (const QString& cell : std::as_const(cells)) {
        rule += QString(cell.size() + 2, '-') + "┼";
        row += ' ' + cell + " │";
    }
    rule.back() = QChar(0x2524);
    CodeEditor editor("edText");
    editor.setText(QStringList{rule, row, row, row, rule}.join('\n'));
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    const TTextPrintout printout(editor, TPrintSettings(), "Transaction log", printer);
    ASSERT_GT(printout.PageCount(), 2);
    const double character = QFontMetricsF(editor.options().font).horizontalAdvance(' ') * 96 / 72;
    QStringList ends;
    for (int page = 1; page <= printout.PageCount(); ++page) {
        QImage image((printout.PaperInches() * 96).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        printout.Paint(painter, image.rect(), page);
        painter.end();
        // The rows stand between the top margin and the footer; a bar is ink down more than three lines of them.
        const int top = int(TPrintMargins().Top / 25.4 * 96), bottom = image.height() / 2;
        const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        int left = image.width(), right = -1;
        QList<int> bars;
        for (int x = 0; x < image.width(); ++x) {
            int run = 0, longest = 0;
            for (int y = top; y < bottom; ++y) {
                run = ink(x, y) ? run + 1 : 0;
                longest = std::max(longest, run);
                if (ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (longest > 3 * character * 1.2)
                bars << x;
        }
        ASSERT_FALSE(bars.isEmpty()) << page;
        if (bars.first() - left > character / 2 || right - bars.last() > character / 2)
            ends << QString("page %1: ink %2–%3, bars %4–%5")
                        .arg(page)
                        .arg(left)
                        .arg(right)
                        .arg(bars.first())
                        .arg(bars.last());
    }
    EXPECT_EQ(ends.join("; ").toStdString(), "");

    // The editor's preview shows the wide table on a landscape page.
    ui.expectDialog<TVelEditorsTovoForm>([&](QWidget& form) {
        ui.expectDialog<TVelEditorsTovoPreview>([&](TVelEditorsTovoPreview& preview) {
            const QWidget& sheet = UiDriver::find<QWidget>(preview, "Sheet");
            EXPECT_GT(sheet.width(), sheet.height());
            ui.trigger(preview, "acClose");
        });
        ui.trigger(form, "acPreview");
        form.close();
    });
    editors.Tovo().ViewStream(table(160).toUtf8(), {}, "Report - Transaction log");
}

// A snippet of blocks goes between the text before the caret and the text after it: at a heading's start, a line
// took the heading into its own block, which is saved as the line alone, and the heading was gone from the page.
TEST_F(TextEditors, TheHtmlEditorsSnippetsKeepTheTextOnEachSideOfTheCaretAndItsHeading)
{
    // The editor writes a definition list and a quotation as indented paragraphs of its own.
    const std::pair<const char*, const char*> snippets[] = {{"acSnippetHR", "<hr"},
                                                            {"acSnippetPRE", "<pre"},
                                                            {"acSnippetDL", "Planning"},
                                                            {"acSnippetBLOCKQUOTE:CITE", "Planning"},
                                                            {"acSnippetPortrait", "page-break-before"}};
    for (const auto& [snippet, markup] : snippets) {
        for (const char* caret : {"Ctrl+Home", "Ctrl+End"}) {
            SCOPED_TRACE(std::string(snippet) + " at " + caret);
            QByteArray stream = "<h1>Planning memorandum</h1><p>Materiality is set at 2% of revenue.</p>";
            ui.expectDialog<TVelEditorsHTMLForm>([&](QWidget& form) {
                ui.press(form, caret);
                ui.trigger(form, snippet);
                ui.trigger(form, "acSave");
            });
            ASSERT_TRUE(editors.HTML().EditStream(stream, {}));
            const QString html = QString::fromUtf8(stream);
            for (const char* kept : {"Planning memorandum", "Materiality is set at 2% of revenue.", "<h1", markup})
                EXPECT_TRUE(html.contains(kept)) << kept << " in " << html.toStdString();
        }
    }
}

// The editor widens its scroll range as it draws the lines, a moment after it is shown: a line wider than the view
// must then be reachable by the scroll bar, to its last character.
TEST_F(TextEditors, ALineWiderThanTheEditorIsReachedByItsScrollBar)
{
    QWidget window;
    auto* editor = new CodeEditor("edText");
    (new QVBoxLayout(&window))->addWidget(editor);
    const QString wide = "Code | Name | " + QString(300, 'x') + "|end";
    editor->setText("Report: Currencies\n\n" + wide + "\nGBP | British Pound\n");
    window.resize(500, 300);
    window.show();
    auto* area = editor->findChild<QAbstractScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar& bar = *area->horizontalScrollBar();
    ASSERT_TRUE(ui.waitUntil([&] { return bar.isVisible(); }, 2'000))
        << "no horizontal scroll bar, range " << bar.maximum();
    const int lineWidth = QFontMetrics(editor->options().font).horizontalAdvance(wide);
    EXPECT_GE(bar.maximum() + area->viewport()->width(), lineWidth) << bar.maximum();
}

// A printed table's blank record is a line of bars and blanks between lines of text: each of its bars joins the bars
// of the lines above and below, so that the table's columns run unbroken down the page.
TEST_F(TextEditors, ALineOfOnlyBarsAndBlanksDrawsEachBarBetweenLinesOfText)
{
    QWidget window;
    auto* editor = new CodeEditor("edText");
    (new QVBoxLayout(&window))->addWidget(editor);
    const QString bar(QChar(0x2502));
    const QString text = bar + "GB193847562      " + bar + "2";
    editor->setText(QStringList{text, bar + QString(17, ' ') + bar + ' ', text}.join('\n') + '\n');
    window.resize(400, 200);
    window.show();
    UiDriver::settle();
    auto* area = editor->findChild<QAbstractScrollArea*>();
    ASSERT_NE(area, nullptr);
    // Painted twice, as the editor is whenever it is uncovered.
    area->viewport()->grab();
    const QImage shown = area->viewport()->grab().toImage();
    const QColor ground = shown.pixelColor(shown.width() - 2, shown.height() - 2);
    // A column of the three lines' bars is dark for three lines' height, a column of letters far less.
    const int lines = QFontMetrics(editor->options().font).height();
    std::vector<int> barColumns;
    for (int x = 0; x < shown.width(); ++x) {
        int dark = 0;
        for (int y = 0; y < shown.height(); ++y)
            dark += std::abs(qGray(shown.pixel(x, y)) - qGray(ground.rgb())) > 100;
        if (dark >= 3 * lines - 3 && (barColumns.empty() || barColumns.back() < x - 1))
            barColumns.push_back(x);
    }
    EXPECT_EQ(barColumns.size(), 2u) << "columns of bars three lines high at " << testing::PrintToString(barColumns);
}

} // namespace
} // namespace quenley::test
