/*
 * Holds one editor of each kind and hands them out by reference behind IVelEditors.
 * RegisterEditors ties that interface, and the one for the HTML dialog, to their classes, so it
 * has to run before other code asks the services for either.
 */
#include "ui/editors/vel_editors.h"

#include "core/services/vel_services.h"
#include "ui/editors/html/html_dialog.h"
#include "ui/editors/html/html_editor.h"
#include "ui/editors/office/rich_text_editor.h"
#include "ui/editors/office/spreadsheet_editor.h"
#include "ui/editors/text/text_editors.h"
#include "ui/editors/tovo/tovo_editor.h"

namespace quenley {

namespace {

/// The kinds have no state, so one object of each serves all callers.
class TVelEditors : public IVelEditors
{
public:
    IVelEditorRichview& RichView() override { return FRichView; }
    IVelEditor& Spreadsheet() override { return FSpreadsheet; }
    IVelEditor& HTML() override { return FHTML; }
    IVelEditorText& TextEditor() override { return FTextEditor; }
    IVelEditorSynEdit& SynEdit() override { return FSynEdit; }
    IVelEditor& Tovo() override { return FTovo; }

private:
    // Held by value, so the references returned above are valid no longer than this object.
    TVelEditorRichView FRichView;
    TVelEditorSpreadsheet FSpreadsheet;
    TVelEditorHTML FHTML;
    TVelEditorTextEditor FTextEditor;
    TVelEditorSynEdit FSynEdit;
    TVelEditorTovo FTovo;
};

} // namespace

void RegisterEditors()
{
    RegisterService<IVelEditors, TVelEditors>();
    RegisterService<IVelHTMLTextDialog, TVelHTMLTextDialog>();
}

} // namespace quenley
