/*
 * Builds the ribbon of a text document: a set of tabs for editing, or one short tab for reading.
 * Each tab function returns a description that pairs command names with labels and icons, and
 * addTextTabs() or addReadingTab() hands these to the ribbon. Two tabs belong to contexts, which
 * showContextWhile() shows and hides as the editor reports state changes. A few entries run a
 * function of their own, where a page style has to change or a text has to be asked for first.
 */
#include "platform/office/view/office_commands.h"

#include "platform/office/view/office_editor.h"
#include "platform/office/view/office_session.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"

#include <QComboBox>

namespace quenley {

using namespace ribbon;

// Of the clipboard and selection commands, Copy and Select all are offered here, which leave the
// text as it is.
void OfficeCommands::addReadingTab(OfficeEditor& editor, Ribbon& ribbon)
{
    OfficeCommands& self = of(editor);
    ribbon.addTab({"rtHome",
                   tr("Home"),
                   {printGroup(editor),
                    {"brEditing",
                     tr("Text"),
                     {self.command("Copy", tr("Copy"), "copy"),
                      self.command("SelectAll", tr("Select all"), "select-all"), self.findAction()}},
                    self.textViewGroup(),
                    self.zoomGroup()}});
}

// Registers the two contexts, then adds the tabs in the order of the list. tableTab() and
// objectTab() name their context in their last member, and that text must match the name given
// here, rcTable or rcObject.
void OfficeCommands::addTextTabs(Ribbon& ribbon)
{
    // The office enables this command while the cursor is in a table, so its state tells whether
    // the table tab has anything to act on.
    showContextWhile(ribbon, {"rcTable", tr("Table")}, "InsertRowsBefore", "enabled");
    showContextWhile(ribbon, {"rcObject", tr("Picture")}, OfficeSession::kObjectSelected, "true");
    const RibbonTab mailMerge{"rtMailMerge",
                              tr("Mail merge"),
                              {{"brFields",
                                tr("Fields"),
                                {large(command("InsertField", tr("Insert field..."), "text-field")),
                                 large(toggle("Marks", tr("Shade fields"), "visible")),
                                 large(command("UpdateFields", tr("Update fields"), "refresh"))}}}};
    for (const RibbonTab& tab :
         {textHomeTab(), textInsertTab(), pageLayoutTab(), headerFooterTab(), referencesTab(), mailMerge, reviewTab(),
          RibbonTab{"rtView", tr("View"), {textViewGroup(), zoomGroup()}}, tableTab(), objectTab()})
        ribbon.addTab(tab);
}

// Shows the context while the state of a command equals the given text and the editor is not
// read-only. The comparison is by text, so the caller must know the word used for that state.
void OfficeCommands::showContextWhile(Ribbon& ribbon, const RibbonContext& context, const QString& command,
                                      const QString& state)
{
    ribbon.addContext(context);
    // Hidden until the first matching stateChanged() arrives; the current state is not read here.
    ribbon.setPartVisible(context.name, false);
    // The parameters are references that may point to the caller's temporaries, so the function
    // keeps copies of them. The ribbon can be held by reference because it is also the receiver:
    // Qt ends the connection when the ribbon is destroyed.
    connect(&m_editor, &OfficeEditor::stateChanged, &ribbon, [=, this, &ribbon](const QString& changed) {
        if (changed == command)
            ribbon.setPartVisible(context.name, m_editor.session()->state(command) == state && !m_editor.isReadOnly());
    });
}

RibbonTab OfficeCommands::textHomeTab()
{
    auto* styles = new QComboBox;
    // Style names are data for the office, not captions, so they stay out of tr().
    styles->addItems(
        {"Default Paragraph Style", "Title", "Subtitle", "Heading 1", "Heading 2", "Heading 3", "Quotations"});
    // StyleApply serves more than paragraph styles, so the family goes with the name: "Heading 1"
    // gives Style "Heading 1" and FamilyName "ParagraphStyles".
    const auto styleArguments = [](const QString& name) {
        return QVariantMap{{"Style", name}, {"FamilyName", "ParagraphStyles"}};
    };
    return {
        "rtHome",
        tr("Home"),
        {clipboardGroup(),
         fontGroup({toggle("SubScript", tr("Subscript"), "subscript"),
                    toggle("SuperScript", tr("Superscript"), "superscript"),
                    colorCommand("FontColor", tr("Text colour"), "text-color"),
                    colorCommand("BackColor", tr("Highlight"), "fill-color"),
                    command("ResetAttributes", tr("Clear formatting"), "clear-all")}),
         {"brParagraph",
          tr("Paragraph"),
          {stateBox(styles, "StyleApply", tr("Style"), "paragraph-style", styleArguments),
           row({toggle("DefaultBullet", tr("Bullets"), "list-bulleted"),
                toggle("DefaultNumbering", tr("Numbering"), "list-numbered"),
                command("DecrementIndent", tr("Decrease indent"), "unindent"),
                command("IncrementIndent", tr("Increase indent"), "indent")}),
           row({toggle("LeftPara", tr("Align left"), "align-left"), toggle("CenterPara", tr("Centre"), "align-center"),
                toggle("RightPara", tr("Align right"), "align-right"),
                toggle("JustifyPara", tr("Justify"), "align-justify"),
                menu("LineSpacing", tr("Line spacing"), "line-spacing",
                     {toggle("SpacePara1", tr("Single"), "line-spacing-single"),
                      toggle("SpacePara15", tr("One and a half"), "line-spacing"),
                      toggle("SpacePara2", tr("Double"), "line-spacing")})})},
          command("ParagraphDialog", tr("Paragraph..."), "align-left")},
         editingGroup()}};
}

// InsertTable and InsertBookmark are given no arguments, so the office asks for the details in its
// own dialogs. With the cursor in the new table, the table context appears.
RibbonTab OfficeCommands::textInsertTab()
{
    return {"rtInsert",
            tr("Insert"),
            {{"brPages", tr("Pages"), {large(command("InsertPagebreak", tr("Page break"), "page-break"))}},
             {"brTables", tr("Tables"), {large(command("InsertTable", tr("Table"), "table"))}},
             illustrationsGroup(),
             {"brLinks",
              tr("Links"),
              {large(command("HyperlinkDialog", tr("Hyperlink"), "link")),
               large(command("InsertBookmark", tr("Bookmark"), "bookmark"))}},
             {"brSymbols", tr("Symbols"), {large(command("InsertSymbol", tr("Symbol"), "symbol"))}}}};
}

// Page settings belong to the page style, so a change in the page dialog reaches the other pages
// of that style too.
RibbonTab OfficeCommands::pageLayoutTab()
{
    return {
        "rtPageLayout",
        tr("Page layout"),
        {{"brPageSetup",
          tr("Page setup"),
          {large(command("PageDialog", tr("Page setup..."), "page-setup")),
           command("FormatColumns", tr("Columns..."), "columns"), command("InsertBreak", tr("Breaks..."), "page-break"),
           command("LineNumberingDialog", tr("Line numbers..."), "list-numbered")}},
         {"brBackground", tr("Background"), {large(command("Watermark", tr("Watermark..."), "image"))}}}};
}

// A header or footer is switched on in the page style, so these buttons change the style at the
// caret, and the other pages that use it follow.
RibbonTab OfficeCommands::headerFooterTab()
{
    // Makes the function for one button. The part spells both a property and a command, so it has
    // to be Header or Footer, untranslated: Header with on set writes HeaderIsOn and then runs
    // JumpToHeader.
    const auto switcher = [this](const QString& part, bool on) {
        return [this, part, on] {
            // Looked up at each click, since the caret may have moved to a page of another style.
            const RemoteObject caret =
                m_editor.document().model().object("getCurrentController").object("getViewCursor");
            const RemoteObject page = m_editor.document()
                                          .model()
                                          .object("getStyleFamilies")
                                          .named("PageStyles")
                                          .named(caret.get("PageStyleName").toString());
            // The property goes first: until it is on, there is no header or footer to jump to.
            // Turning it off also discards the text in it.
            page.set(part + "IsOn", on);
            if (on)
                execute("JumpTo" + part);
        };
    };
    // After Header or Footer the caret stands in that area, so the field buttons of the second
    // group then insert there.
    return {"rtHeaderFooter",
            tr("Header and footer"),
            {{"brHeaderFooter",
              tr("Header and footer"),
              {large(prompted("EditHeader", tr("Header"), "align-top", switcher("Header", true))),
               large(prompted("EditFooter", tr("Footer"), "align-bottom", switcher("Footer", true))),
               prompted("RemoveHeader", tr("Remove header"), "delete", switcher("Header", false)),
               prompted("RemoveFooter", tr("Remove footer"), "delete", switcher("Footer", false))}},
             {"brPageFields",
              tr("Insert"),
              {command("InsertPageNumberField", tr("Page number"), "document"),
               command("InsertPageCountField", tr("Page count"), "documents"),
               command("InsertDateField", tr("Date"), "calendar")}}}};
}

// A table of contents is made from the headings and does not follow later edits by itself, so
// Update stands beside it.
RibbonTab OfficeCommands::referencesTab()
{
    return {"rtReferences",
            tr("References"),
            {{"brContents",
              tr("Table of contents"),
              {large(command("InsertMultiIndex", tr("Table of contents"), "table-of-contents")),
               large(command("UpdateAllIndexes", tr("Update"), "refresh"))}},
             {"brNotes",
              tr("Notes"),
              {large(command("InsertFootnote", tr("Footnote"), "footnote")),
               large(command("InsertEndnote", tr("Endnote"), "endnote"))}},
             {"brCaptions",
              tr("Captions"),
              {command("InsertCaptionDialog", tr("Caption..."), "tag"),
               command("InsertReferenceField", tr("Cross-reference..."), "link")}}}};
}

RibbonTab OfficeCommands::reviewTab()
{
    // The text is asked for here and sent along as an argument. If askText() returns nothing, no
    // command is sent and the document stays as it is.
    const auto addComment = [this] {
        if (const auto text = askText(tr("New comment"), tr("Comment:")))
            execute("InsertAnnotation", {{"Text", *text}});
    };
    // Two names differ by one letter: AcceptTrackedChange accepts the change at the cursor, while
    // AcceptTrackedChanges opens the list of changes to manage.
    return {
        "rtReview",
        tr("Review"),
        {{"brProofing",
          tr("Proofing"),
          {large(command("SpellingAndGrammarDialog", tr("Spelling"), "spelling")),
           large(command("WordCountDialog", tr("Word count"), "statistics"))}},
         {"brComments",
          tr("Comments"),
          {large(prompted("InsertAnnotation", tr("New comment"), "comment", addComment)),
           large(command("DeleteAllNotes", tr("Delete all"), "delete"))}},
         {"brChanges",
          tr("Changes"),
          {large(toggle("TrackChanges", tr("Track changes"), "review")),
           command("AcceptTrackedChange", tr("Accept"), "ok"), command("RejectTrackedChange", tr("Reject"), "cancel"),
           command("AcceptTrackedChanges", tr("Manage..."), "list")}}}};
}

// Both the reading tab and the View tab use this group, so an entry added here appears in both.
RibbonGroup OfficeCommands::textViewGroup()
{
    return {"brViews",
            tr("Show"),
            {large(toggle("PrintLayout", tr("Print layout"), "document")),
             large(toggle("BrowseView", tr("Web layout"), "web")),
             large(toggle("ControlCodes", tr("Formatting marks"), "visible"))}};
}

// The closing rcTable ties the tab to its context. InsertRowsBefore, the first entry, is also the
// command whose state shows that context, so a change of its name has to be made in both places.
RibbonTab OfficeCommands::tableTab()
{
    return {"rtTable",
            tr("Layout and design"),
            {{"brRowsColumns",
              tr("Rows and columns"),
              {command("InsertRowsBefore", tr("Insert above"), "row-insert-above"),
               command("InsertRowsAfter", tr("Insert below"), "row-insert-below"),
               command("DeleteRows", tr("Delete rows"), "row-delete"),
               command("InsertColumnsBefore", tr("Insert left"), "column-insert-left"),
               command("InsertColumnsAfter", tr("Insert right"), "column-insert-right"),
               command("DeleteColumns", tr("Delete columns"), "column-delete"),
               large(command("DeleteTable", tr("Delete table"), "delete"))}},
             {"brMerge",
              tr("Merge"),
              {command("MergeCells", tr("Merge cells"), "cells-merge"),
               command("SplitCell", tr("Split cells..."), "cells-split"),
               command("SplitTable", tr("Split table..."), "split-vertical")}},
             {"brCellAlignment",
              tr("Alignment"),
              {toggle("CellVertTop", tr("Top"), "align-top"), toggle("CellVertCenter", tr("Middle"), "align-middle"),
               toggle("CellVertBottom", tr("Bottom"), "align-bottom")}},
             {"brTableDesign",
              tr("Design"),
              {large(colorCommand("TableCellBackgroundColor", tr("Shading"), "fill-color")),
               large(command("TableDialog", tr("Borders and properties"), "borders"))}}},
            "rcTable"};
}

// Tied to rcObject, so it shows while an object is selected, which these commands need as their
// target.
RibbonTab OfficeCommands::objectTab()
{
    return {"rtFormat",
            tr("Format"),
            {{"brWrap",
              tr("Wrap text"),
              {toggle("WrapOff", tr("Above and below"), "align-justify"), toggle("WrapOn", tr("Around"), "word-wrap"),
               toggle("WrapThrough", tr("Through"), "image")}},
             {"brArrange",
              tr("Arrange"),
              {command("BringToFront", tr("Bring to front"), "up"), command("SendToBack", tr("Send to back"), "down")}},
             {"brObject",
              tr("Properties"),
              {command("GraphicDialog", tr("Picture..."), "image"), command("FormatArea", tr("Fill..."), "fill-color"),
               command("TransformDialog", tr("Position and size..."), "move")}}},
            "rcObject"};
}

} // namespace quenley
