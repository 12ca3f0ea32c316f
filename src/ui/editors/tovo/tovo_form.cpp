/*
 * Runs the text window: it decodes a document into the editor, picks the highlighting by file
 * extension, and connects menus, toolbar, searching, saving and printing. Options reach the editor
 * through SetOptions, which also updates the font boxes, while a change in those boxes goes back
 * through ApplyFontBoxes. Printing and preview first let TurnPaper choose the orientation and then
 * lay the text out anew with Printout. The editor's options and the print settings are loaded and
 * saved together with the form's own settings.
 */
#include "ui/editors/tovo/tovo_form.h"

#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "ui/editors/text/text_lines.h"
#include "ui/editors/tovo/tovo_dialogs.h"
#include "ui/editors/tovo/tovo_page_setup.h"
#include "ui/editors/tovo/tovo_preview.h"
#include "util/settings/persistent.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace quenley {

namespace {

const QString kSettingsPath = "FormEditor/";

// The patterns are in lower case because SetExt lowers the extension before looking for it.
const std::pair<Syntax, QString> kHighlighters[] = {
    {Syntax::Ini, "*.ini"},         {Syntax::Sql, "*.sql"},
    {Syntax::Batch, "*.bat;*.cmd"}, {Syntax::Xml, "*.xml;*.xsd;*.xsl;*.xslt;*.dtd"},
    {Syntax::VbScript, "*.vbs"},    {Syntax::Html, "*.htm;*.html"},
    {Syntax::Css, "*.css"},         {Syntax::Pascal, "*.pas;*.pp;*.dpr;*.dpk;*.inc"}};

// Gives the options the property names under which they are stored. Some differ from the members,
// such as "Gutter" for lineNumbers, so renaming a member must leave its string alone or values
// saved earlier no longer match.
struct TStoredOptions : CodeOptions, reflect::Object
{
    explicit TStoredOptions(const CodeOptions& options) : CodeOptions(options) {}

    void describe(reflect::Properties& p) override
    {
        p.add("Font", font);
        p.add("Color", background);
        p.add("RightEdgeColor", rightEdgeColor);
        p.add("RightEdge", rightEdge);
        p.add("TabWidth", tabWidth);
        p.add("ExtraLineSpacing", extraLineSpacing);
        p.add("AutoIndent", autoIndent);
        p.add("SmartTabs", smartTabs);
        p.add("TabsToSpaces", tabsToSpaces);
        p.add("ScrollPastEol", scrollPastEnd);
        p.add("Gutter", lineNumbers);
        p.add("BlockCaret", blockCaret);
    }
};

} // namespace

TVelEditorsTovoForm::TVelEditorsTovoForm(const TEditorDocument& document)
    : TTemplateSDIForm({document.CaptionOrName(tr("Editor")), "file-text", kHelpTextPrinting, {130, 36}}),
      FDocument(document)
{
    cbFont.setObjectName("cbFont");
    cbFont.setToolTip(tr("Font"));
    edSize.setObjectName("edSize");
    edSize.setToolTip(tr("Size"));
    edSize.setRange(4, 72);
    FStatus.setObjectName("Status");
    FStatus.setMargin(4);
    const qsizetype dot = document.FileName.lastIndexOf('.');
    // The dot is kept, as SetExt expects: "query.sql" gives ".sql". A name without a dot gives an
    // empty extension and so no highlighting.
    SetExt(dot < 0 ? QString() : document.FileName.mid(dot));
    Editor.setText(decodeTextFile(document.Content));
    SetOptions(Editor.options());
    ShowStatus();
    BuildMenus();
    // Connected last, so that filling the window above runs none of these handlers; that is why
    // ShowStatus is called by hand.
    connect(&Editor, &CodeEditor::moved, &FStatus, [this] { ShowStatus(); });
    connect(&cbFont, &QFontComboBox::currentFontChanged, this, &TVelEditorsTovoForm::ApplyFontBoxes);
    connect(&edSize, &QSpinBox::valueChanged, this, &TVelEditorsTovoForm::ApplyFontBoxes);
}

QByteArray TVelEditorsTovoForm::Content() const
{
    // The result is UTF-8 whatever the encoding of the document was; SaveAs instead passes the
    // original content to EncodeLike.
    return EncodeWithMark(JoinLines(SplitLines(Editor.text())), QStringConverter::Utf8);
}

void TVelEditorsTovoForm::SetExt(const QString& extension)
{
    // ".PAS" becomes "*.pas" and is found in the Pascal patterns. Without the test for an empty
    // extension the search would be for "*" alone, which the first entry already contains, and a
    // file without an extension would be shown as Ini.
    const auto found = std::ranges::find_if(kHighlighters, [&](const auto& highlighter) {
        return !extension.isEmpty() && highlighter.second.contains('*' + extension.toLower());
    });
    Editor.setSyntax(found == std::end(kHighlighters) ? Syntax::None : found->first);
}

Layout TVelEditorsTovoForm::BuildLayout()
{
    return Column{Item{FMenus}.stretch(0),
                  ToolBar{acSaveAs, acPrint, acPreview, Separator{}, FEdit.acCut, FEdit.acCopy, FEdit.acPaste,
                          FEdit.acUndo, Separator{}, acSearch, acReplace, acSpecialChars, Separator{}, &cbFont, &edSize,
                          Separator{}, acExit}
                      .iconsOnly(),
                  Editor, FStatus}
        .flush();
}

void TVelEditorsTovoForm::BuildMenus()
{
    addItems(*FMenus.addMenu(tr("&File")),
             {acSaveAs, Separator{}, acPrint, acPreview, acPrinterSetup, acPageSetup, Separator{}, acExit});
    addItems(*FMenus.addMenu(tr("&Edit")),
             {FEdit.acUndo, Separator{}, FEdit.acCut, FEdit.acCopy, FEdit.acPaste, FEdit.acDelete, FEdit.acSelectAll});
    addItems(*FMenus.addMenu(tr("&Search")), {acSearch, acReplace});
    addItems(*FMenus.addMenu(tr("&Tools")), {acSpecialChars, acOptions});
    addItems(*FMenus.addMenu(tr("&Help")), {acAbout});
}

void TVelEditorsTovoForm::DoLoadFormSettings()
{
    TTemplateSDIForm::DoLoadFormSettings();
    SynEditPrint.Load(AppStorage, kSettingsPath);
    TStoredOptions options(Editor.options());
    ReadPersistent(AppStorage, kSettingsPath + "Editor", options);
    // Goes through SetOptions rather than straight to the editor, so that the font boxes show the
    // loaded font.
    SetOptions(options);
}

void TVelEditorsTovoForm::DoSaveFormSettings()
{
    TTemplateSDIForm::DoSaveFormSettings();
    SynEditPrint.Save(AppStorage, kSettingsPath);
    WritePersistent(AppStorage, kSettingsPath + "Editor", TStoredOptions(Editor.options()));
}

void TVelEditorsTovoForm::SetOptions(const CodeOptions& options)
{
    Editor.setOptions(options);
    // Without the blockers, setting cbFont would run ApplyFontBoxes while edSize still holds the
    // old size: with 10 in the box and a new font of 12 points, the editor would fall back to 10.
    const QSignalBlocker fontSilence(cbFont);
    const QSignalBlocker sizeSilence(edSize);
    cbFont.setCurrentFont(options.font);
    edSize.setValue(options.font.pointSize());
}

void TVelEditorsTovoForm::ApplyFontBoxes()
{
    // Starts from the present options so that only the font changes.
    CodeOptions options = Editor.options();
    options.font = QFont(cbFont.currentFont().family(), edSize.value());
    Editor.setOptions(options);
}

void TVelEditorsTovoForm::ShowStatus()
{
    const qsizetype selected = Editor.selectedText().size();
    // The third part is the number of selected characters, left blank when nothing is selected.
    FStatus.setText(tr("Row: %1     Col: %2     %3")
                        .arg(Editor.caretRow())
                        .arg(Editor.caretColumn())
                        .arg(selected ? QString::number(selected) : QString()));
}

void TVelEditorsTovoForm::SaveAs()
{
    const QString path = askSaveFile({.title = tr("Save to file"),
                                      .filter = tr("Text files (*.txt)|*.txt|All files (*.*)|*.*"),
                                      .fileName = "unknown.txt",
                                      .extension = "txt"});
    if (!path.isEmpty())
        replaceFile(path, EncodeLike(Editor.text(), FDocument.Content));
}

TTextPrintout TVelEditorsTovoForm::Printout()
{
    // Built anew on each call, so it takes in the present text, print settings and paper. It keeps
    // a reference to the printer, which belongs to this form.
    return {Editor, SynEditPrint, PrintTitleOf(windowTitle()), FPrinter.printer()};
}

void TVelEditorsTovoForm::TurnPaper()
{
    // The flag is not cleared again, so a choice made in a dialog holds for as long as the window
    // lives.
    if (!FPaperChosen)
        FPrinter.printer().setPageOrientation(TTextPrintout::OrientationFor(Editor, SynEditPrint, FPrinter.printer()));
}

void TVelEditorsTovoForm::Print()
{
    TurnPaper();
    // Leaving here keeps FPaperChosen as it was, so a print that was not confirmed does not stop
    // the paper from following the text.
    if (!FPrinter.setUp())
        return;
    FPaperChosen = true;
    // Laid out only after the dialog, because the paper may have been changed there.
    Printout().Print();
}

void TVelEditorsTovoForm::Preview()
{
    TurnPaper();
    // Declared before the form, so it is destroyed after it.
    const TTextPrintout printout = Printout();
    TInstance<TVelEditorsTovoPreview> form(printout);
    form.ShowModal();
}

void TVelEditorsTovoForm::SetUpPrinter()
{
    TurnPaper();
    if (QPageSetupDialog(&FPrinter.printer(), this).exec() == QDialog::Accepted)
        FPaperChosen = true;
}

void TVelEditorsTovoForm::SetUpPage()
{
    TInstance<TVelEditorsTovoPageSetup> form;
    form.SetValues(SynEditPrint);
    if (form.ShowModal() == mrOk)
        form.GetValues(SynEditPrint);
}

void TVelEditorsTovoForm::Search(bool replacing)
{
    // The dialog acts on the editor itself, so there is no result to fetch, unlike in EditOptions.
    TInstance<TVelEditorsTovoSearch>(Editor, replacing).ShowModal();
}

void TVelEditorsTovoForm::EditOptions()
{
    TInstance<TVelEditorsTovoOptions> form(Editor.options());
    if (form.ShowModal() == mrOk)
        SetOptions(form.Options());
}

void TVelEditorsTovoForm::About()
{
    VelServices->GetDialogs().About();
}

} // namespace quenley
