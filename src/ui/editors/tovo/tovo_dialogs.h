/*
 * Declares the search dialog and the options dialog of the text editor. The search dialog acts on
 * a live editor through actions that all go through Searching, while the options dialog works on
 * values only. A caller constructs the latter with the present options, shows it, and applies
 * Options if it closed with mrOk.
 */
#pragma once

#include "platform/widgets/code/code_editor.h"
#include "platform/widgets/editors/editors.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// Searches in an editor, and stays open for the next match. It beeps when there is none.
class TVelEditorsTovoSearch : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsTovoSearch)

public:
    TVelEditorsTovoSearch(CodeEditor& editor, bool replacing);

protected:
    Layout BuildLayout() override;
    /// Find and Replace are of different heights, so each keeps its own size.
    QString StoragePath() const override;

private:
    // The search returns whether it found something, and false leads to the beep. The resulting
    // action is enabled only while edFind has text.
    ActionOptions Searching(std::function<bool(const CodeSearch&)> search);

    // A reference, so the editor must outlive the dialog.
    CodeEditor& FEditor;
    bool FReplacing;
    // The fields stand before the actions because members are initialised in this order and the
    // actions' conditions read edFind.
    TextEditor edFind{"edFind", tr("Find what")};
    TextEditor edReplace{"edReplace", tr("Replace with")};
    CheckEditor cbMatchCase{"cbMatchCase", tr("Match case")};
    CheckEditor cbWholeWord{"cbWholeWord", tr("Whole words only")};
    CheckEditor cbUp{"cbUp", tr("Search up")};
    Action acFind{this, "acFind", tr("Find next"), "find",
                  Searching([this](const CodeSearch& search) { return FEditor.find(search); })};
    Action acReplace{this, "acReplace", tr("Replace"), "find-replace",
                     Searching([this](const CodeSearch& search) { return FEditor.replace(search, edReplace.text()); })};
    // The count is compared with 0 to give Searching its bool: 3 replacements stay quiet, 0 beeps.
    Action acReplaceAll{
        this, "acReplaceAll", tr("Replace all"), "find-replace",
        Searching([this](const CodeSearch& search) { return FEditor.replaceAll(search, edReplace.text()) > 0; })};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};
};

// Changes nothing outside itself, so cancelling needs no undoing.
class TVelEditorsTovoOptions : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsTovoOptions)

public:
    explicit TVelEditorsTovoOptions(const CodeOptions& options);

    CodeOptions Options() const;

protected:
    Layout BuildLayout() override;

private:
    void ChooseFont();

    // Has no field of its own: ChooseFont replaces it and Options hands it back.
    QFont FFont;
    NumberEditor edTabWidth{"edTabWidth", tr("Tab width"), 0, {.spin = true}};
    NumberEditor edLineSpacing{"edLineSpacing", tr("Extra line spacing"), 0, {.spin = true}};
    NumberEditor edRightEdge{"edRightEdge", tr("Right edge"), 0, {.spin = true}};
    ColorEditor edEdgeColor{"edEdgeColor", tr("Right edge colour")};
    ColorEditor edBackground{"edBackground", tr("Background")};
    CheckEditor cbAutoIndent{"cbAutoIndent", tr("Auto indent")};
    CheckEditor cbSmartTabs{"cbSmartTabs", tr("Smart tabs")};
    CheckEditor cbTabsToSpaces{"cbTabsToSpaces", tr("Tabs to spaces")};
    CheckEditor cbPastEnd{"cbPastEnd", tr("Caret past the end of a line")};
    CheckEditor cbLineNumbers{"cbLineNumbers", tr("Line numbers")};
    CheckEditor cbBlockCaret{"cbBlockCaret", tr("Block caret")};
    Action acFont{this, "acFont", tr("Font..."), "font", [this] { ChooseFont(); }};
    Action acOk{this, "acOk", tr("OK"), "ok", [this] { Close(mrOk); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
