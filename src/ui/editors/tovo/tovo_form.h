#pragma once

#include "platform/office/view/pdf_printer.h"
#include "ui/editors/text/edit_actions.h"
#include "ui/editors/tovo/text_printout.h"
#include "ui/editors/vel_editor.h"
#include "ui/templates/base/template_form.h"

#include <QFontComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>

namespace quenley {

/// A text window with menus, searching and printing. Its text can be typed over in every mode; only when it is not
/// read-only does closing ask whether to keep that.
class TVelEditorsTovoForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsTovoForm)

public:
    explicit TVelEditorsTovoForm(const TEditorDocument& document);

    /// The lines as UTF-8 with a byte-order mark.
    QByteArray Content() const;
    /// Chooses the highlighting by an extension with its dot.
    void SetExt(const QString& extension);

protected:
    Layout BuildLayout() override;
    void DoCreate() override { Editor.setFocus(); }
    bool CloseQuery() override { return FDocument.ReadOnly || AskSaveChanges(*this, mrOk); }
    void DoLoadFormSettings() override;
    void DoSaveFormSettings() override;

private:
    void BuildMenus();
    void SetOptions(const CodeOptions& options);
    void ApplyFontBoxes();
    void ShowStatus();
    void SaveAs();
    TTextPrintout Printout();
    /// Until the user has chosen in a printer's dialog, the paper turns to the text: landscape for lines that a
    /// portrait page has no room for, such as the rows of a wide table.
    void TurnPaper();
    void Print();
    void Preview();
    void SetUpPrinter();
    void SetUpPage();
    void Search(bool replacing);
    void EditOptions();
    void About();

    TEditorDocument FDocument;
    TPrintSettings SynEditPrint;
    PdfPrinter FPrinter{this};
    bool FPaperChosen = false;
    CodeEditor Editor{"Editor"};
    TEditActions FEdit{Editor};
    QMenuBar FMenus;
    QFontComboBox cbFont;
    QSpinBox edSize;
    QLabel FStatus;
    Action acSaveAs{this, "acSaveAs", tr("Save as..."), "save-as", {.shortcut = "Ctrl+S", .run = [this] { SaveAs(); }}};
    Action acPrint{this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { Print(); }}};
    Action acPreview{this, "acPreview", tr("Preview..."), "print-preview", [this] { Preview(); }};
    Action acPrinterSetup{this, "acPrinterSetup", tr("Printer setup"), "settings", [this] { SetUpPrinter(); }};
    Action acPageSetup{this, "acPageSetup", tr("Page..."), "page-setup", [this] { SetUpPage(); }};
    Action acExit{this, "acExit", tr("Exit"), "exit", [this] { Close(); }};
    Action acSearch{
        this, "acSearch", tr("Search..."), "find", {.shortcut = "Ctrl+F", .run = [this] { Search(false); }}};
    Action acReplace{
        this, "acReplace", tr("Replace..."), "find-replace", {.shortcut = "Ctrl+R", .run = [this] { Search(true); }}};
    Action acSpecialChars{
        this,
        "acSpecialChars",
        tr("Hidden symbols"),
        "visible",
        {.run = [this] { Editor.setSpecialCharactersShown(acSpecialChars.isChecked()); }, .toggle = true}};
    Action acOptions{this, "acOptions", tr("Editor..."), "settings", [this] { EditOptions(); }};
    Action acAbout{this, "acAbout", tr("About..."), "about", [this] { About(); }};
};

} // namespace quenley
