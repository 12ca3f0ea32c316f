/*
 * Implements two dialogs of the text editor: one finds or replaces, the other edits the display
 * options. The first works straight on the editor it was given, and its search actions share
 * Searching, which gathers the fields into a CodeSearch on each run. The second has no editor: it
 * copies CodeOptions into its fields, and the caller takes the edited values from Options.
 */
#include "ui/editors/tovo/tovo_dialogs.h"

#include "ui/editors/help_contexts.h"

#include <QApplication>
#include <QFontDialog>

namespace quenley {

namespace {

// Brings the number into the range least to most: for a tab width, 0 becomes 1 and 50 becomes 32.
int NumberIn(const NumberEditor& editor, int least, int most)
{
    return std::clamp(editor.value().toInt(), least, most);
}

} // namespace

TVelEditorsTovoSearch::TVelEditorsTovoSearch(CodeEditor& editor, bool replacing)
    : TTemplateSDIForm({replacing ? tr("Replace") : tr("Find"), "find", kHelpTextPrinting}),
      FEditor(editor),
      FReplacing(replacing)
{
    // Only the first line of the selection is offered, without its outer blanks. With nothing
    // selected the field starts empty, which leaves the search actions disabled until something is
    // typed.
    edFind.setValue(editor.selectedText().section('\n', 0, 0).trimmed());
    acReplace.setVisible(replacing);
    acReplaceAll.setVisible(replacing);
}

Layout TVelEditorsTovoSearch::BuildLayout()
{
    return Column{edFind, Item{edReplace}.hidden(!FReplacing),
                  Across{cbMatchCase, cbWholeWord, Item{cbUp}.hidden(FReplacing)},
                  Buttons{Button{acFind}.primary(), acReplace, acReplaceAll, acClose}};
}

QString TVelEditorsTovoSearch::StoragePath() const
{
    return ClassName() + (FReplacing ? "-Replace/" : "/");
}

ActionOptions TVelEditorsTovoSearch::Searching(std::function<bool(const CodeSearch&)> search)
{
    // The fields are read inside the lambda, so each run uses what they hold at that moment. The
    // search is captured by value because the returned options outlive this call.
    const auto run = [this, search] {
        if (!search({edFind.text(), cbMatchCase.isChecked(), cbWholeWord.isChecked(), cbUp.isChecked()}))
            QApplication::beep();
    };
    return {.run = run, .enabled = [this] { return !edFind.text().isEmpty(); }};
}

TVelEditorsTovoOptions::TVelEditorsTovoOptions(const CodeOptions& options)
    : TTemplateSDIForm({tr("Editor options"), "settings", kHelpTextPrinting}), FFont(options.font)
{
    edTabWidth.setValue(options.tabWidth);
    edLineSpacing.setValue(options.extraLineSpacing);
    edRightEdge.setValue(options.rightEdge);
    edEdgeColor.setColor(options.rightEdgeColor);
    edBackground.setColor(options.background);
    cbAutoIndent.setValue(options.autoIndent);
    cbSmartTabs.setValue(options.smartTabs);
    cbTabsToSpaces.setValue(options.tabsToSpaces);
    cbPastEnd.setValue(options.scrollPastEnd);
    cbLineNumbers.setValue(options.lineNumbers);
    cbBlockCaret.setValue(options.blockCaret);
}

CodeOptions TVelEditorsTovoOptions::Options() const
{
    // The background falls back to the default of CodeOptions when its field holds no valid
    // colour; the edge colour is passed on as it is.
    return {.font = FFont,
            .background = edBackground.color().isValid() ? edBackground.color() : CodeOptions().background,
            .rightEdgeColor = edEdgeColor.color(),
            .rightEdge = NumberIn(edRightEdge, 0, 1000),
            .tabWidth = NumberIn(edTabWidth, 1, 32),
            .extraLineSpacing = NumberIn(edLineSpacing, 0, 32),
            .autoIndent = cbAutoIndent.isChecked(),
            .smartTabs = cbSmartTabs.isChecked(),
            .tabsToSpaces = cbTabsToSpaces.isChecked(),
            .scrollPastEnd = cbPastEnd.isChecked(),
            .lineNumbers = cbLineNumbers.isChecked(),
            .blockCaret = cbBlockCaret.isChecked()};
}

Layout TVelEditorsTovoOptions::BuildLayout()
{
    return Column{
        Across{Group{tr("Display"), edTabWidth, edLineSpacing, edRightEdge, edEdgeColor, edBackground},
               Group{tr("Options"), cbAutoIndent, cbSmartTabs, cbTabsToSpaces, cbPastEnd, cbLineNumbers, cbBlockCaret}},
        Buttons{acFont, Stretch{}, Button{acOk}.primary(), acCancel}};
}

void TVelEditorsTovoOptions::ChooseFont()
{
    // On cancelling, getFont returns the font it was given, so the flag needs no check.
    bool chosen = false;
    FFont = QFontDialog::getFont(&chosen, FFont, this);
}

} // namespace quenley
