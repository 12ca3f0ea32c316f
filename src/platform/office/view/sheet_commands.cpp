/*
 * Describes the ribbon for workbooks as nested data: a tab has an identifier, a title and groups,
 * and a group has the same with its entries. addSheetTabs() builds the tabs and hands them to the
 * ribbon one after the other. Most entries just pair an office command with a label and an icon,
 * and groups such as the clipboard's come from other members of OfficeCommands. The comment entry
 * is the exception: it runs code of its own, which reads the present note from the canvas and asks
 * the user for a new one.
 */
#include "platform/office/view/office_commands.h"

#include "platform/office/view/office_editor.h"
#include "platform/office/view/sheet_canvas.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {

using namespace ribbon;

void OfficeCommands::addSheetTabs(Ribbon& ribbon)
{
    // The print area commands carry no range: the office applies them to what is selected in the
    // sheet.
    const RibbonTab pageLayout{"rtPageLayout",
                               tr("Page layout"),
                               {{"brPageSetup",
                                 tr("Page setup"),
                                 {large(command("PageFormatDialog", tr("Page setup..."), "page-setup")),
                                  command("DefinePrintArea", tr("Set print area"), "select"),
                                  command("DeletePrintArea", tr("Clear print area"), "select-none"),
                                  command("InsertRowBreak", tr("Page break"), "page-break")}}}};
    // The canvas depends on the first of these toggles: when the state of FreezePanes changes,
    // SheetCanvas loads its headers again and sets the size of the frozen part.
    const RibbonTab view{"rtView",
                         tr("View"),
                         {zoomGroup(),
                          {"brWindow",
                           tr("Window"),
                           {large(toggle("FreezePanes", tr("Freeze panes"), "pin")),
                            large(toggle("ToggleSheetGrid", tr("Grid lines"), "grid"))}}}};
    // The order of this list is the order in which the ribbon receives the tabs. A new tab has to
    // be named here as well as built.
    for (const RibbonTab& tab :
         {sheetHomeTab(), sheetInsertTab(), pageLayout, formulasTab(), dataTab(), sheetReviewTab(), view})
        ribbon.addTab(tab);
}

RibbonTab OfficeCommands::sheetHomeTab()
{
    // Names that look alike do different things. Insert adds a sheet and Delete clears contents,
    // while Remove deletes the sheet; the menus around them are therefore called InsertMenu and
    // DeleteMenu. Several commands also stand in the context menus of SheetTabs and SheetCanvas,
    // so a changed name must be changed there too. Entries made with toggle() stand for something
    // that a cell has or has not, such as wrapped text; those made with command() act once for
    // each press, such as one more step of indent.
    return {
        "rtHome",
        tr("Home"),
        {clipboardGroup(),
         fontGroup({colorCommand("Color", tr("Text colour"), "text-color"),
                    colorCommand("BackgroundColor", tr("Fill colour"), "fill-color"),
                    command("FormatCellBorders", tr("Borders..."), "borders"),
                    command("ResetAttributes", tr("Clear formatting"), "clear-all")}),
         {"brAlignment",
          tr("Alignment"),
          {row({toggle("AlignTop", tr("Top"), "align-top"), toggle("AlignVCenter", tr("Middle"), "align-middle"),
                toggle("AlignBottom", tr("Bottom"), "align-bottom"), toggle("WrapText", tr("Wrap text"), "word-wrap")}),
           row({toggle("AlignLeft", tr("Align left"), "align-left"),
                toggle("AlignHorizontalCenter", tr("Centre"), "align-center"),
                toggle("AlignRight", tr("Align right"), "align-right"),
                toggle("ToggleMergeCells", tr("Merge cells"), "cells-merge")}),
           row({command("DecrementIndent", tr("Decrease indent"), "unindent"),
                command("IncrementIndent", tr("Increase indent"), "indent")})}},
         {"brNumber",
          tr("Number"),
          {row({toggle("NumberFormatCurrency", tr("Currency"), "money"),
                toggle("NumberFormatPercent", tr("Percent"), "percent"),
                toggle("NumberFormatDate", tr("Date"), "calendar")}),
           row({command("NumberFormatIncDecimals", tr("More decimals"), "decimals-more"),
                command("NumberFormatDecDecimals", tr("Fewer decimals"), "decimals-less"),
                toggle("NumberFormatDecimal", tr("Thousands"), "calculate")}),
           menu("Conditional", tr("Conditional"), "color",
                {command("ConditionalFormatDialog", tr("New rule..."), "add"),
                 command("ColorScaleFormatDialog", tr("Colour scale..."), "color"),
                 command("DataBarFormatDialog", tr("Data bar..."), "chart"),
                 command("ConditionalFormatManagerDialog", tr("Manage rules..."), "list")})}},
         {"brCells",
          tr("Cells"),
          {menu("InsertMenu", tr("Insert"), "row-insert-above",
                {command("InsertRowsBefore", tr("Rows"), "row-insert-above"),
                 command("InsertColumnsBefore", tr("Columns"), "column-insert-left"),
                 command("InsertCell", tr("Cells..."), "table"), command("Insert", tr("Sheet..."), "new")}),
           menu("DeleteMenu", tr("Delete"), "row-delete",
                {command("DeleteRows", tr("Rows"), "row-delete"),
                 command("DeleteColumns", tr("Columns"), "column-delete"),
                 command("DeleteCell", tr("Cells..."), "table"), command("Delete", tr("Contents..."), "clear-all"),
                 command("Remove", tr("Sheet"), "delete")}),
           menu("FormatMenu", tr("Format"), "cells-format",
                {command("RowHeight", tr("Row height..."), "row-height"),
                 command("ColumnWidth", tr("Column width..."), "column-width"),
                 command("SetOptimalColumnWidthDirect", tr("Fit column width"), "zoom-width"),
                 command("RenameTable", tr("Rename sheet..."), "rename"),
                 command("FormatCellDialog", tr("Format cells..."), "cells-format")})}},
         editingGroup()}};
}

RibbonTab OfficeCommands::sheetInsertTab()
{
    // Pictures and the like come from illustrationsGroup(); just the link and symbol groups are
    // spelled out here.
    return {"rtInsert",
            tr("Insert"),
            {illustrationsGroup(),
             {"brLinks", tr("Links"), {large(command("HyperlinkDialog", tr("Hyperlink"), "link"))}},
             {"brSymbols", tr("Symbols"), {large(command("InsertSymbol", tr("Symbol"), "symbol"))}}}};
}

RibbonTab OfficeCommands::formulasTab()
{
    // Labels and command names cross over here: DefineName is labelled as the name manager, and
    // the entry that defines a name is AddName. CalculateHard works out all formulas again, not
    // just those whose input has changed.
    return {"rtFormulas",
            tr("Formulas"),
            {{"brFunctions",
              tr("Functions"),
              {large(command("AutoSum", tr("Sum"), "sum")),
               large(command("FunctionDialog", tr("Insert function"), "formula"))}},
             {"brNames",
              tr("Defined names"),
              {large(command("DefineName", tr("Name manager"), "tag")),
               large(command("AddName", tr("Define name"), "add"))}},
             {"brCalculation",
              tr("Calculation"),
              {large(command("CalculateHard", tr("Calculate now"), "calculate")),
               command("FillDown", tr("Fill down"), "down"), command("FillRight", tr("Fill right"), "right")}}}};
}

RibbonTab OfficeCommands::dataTab()
{
    // The automatic filter is a toggle because it stays on the sheet until it is switched off. The
    // custom filter is set up anew each time, and grouping has a separate command for each
    // direction, so these are plain commands.
    return {
        "rtData",
        tr("Data"),
        {{"brSort",
          tr("Sort and filter"),
          {command("SortAscending", tr("Ascending"), "sort-ascending"),
           command("SortDescending", tr("Descending"), "sort-descending"), command("DataSort", tr("Sort..."), "sort"),
           large(toggle("DataFilterAutoFilter", tr("Filter"), "filter")),
           command("DataFilterStandardFilter", tr("Custom filter..."), "filter"),
           command("DataFilterRemoveFilter", tr("Clear filter"), "filter-clear")}},
         {"brValidation", tr("Input"), {large(command("Validation", tr("Validation..."), "check"))}},
         {"brGrouping",
          tr("Grouping"),
          {large(command("Group", tr("Group"), "group")), command("Ungroup", tr("Ungroup"), "unlink"),
           command("ShowDetail", tr("Show detail"), "expand"), command("HideDetail", tr("Hide detail"), "collapse")}}}};
}

RibbonTab OfficeCommands::sheetReviewTab()
{
    // Runs when the entry is used, not when the ribbon is built, so it reads the note of the cell
    // that is current at that moment. The cast is unchecked: this tab may be built only for an
    // editor whose canvas is a SheetCanvas.
    const auto editComment = [this] {
        const QString old = static_cast<SheetCanvas*>(m_editor.canvas())->currentNote();
        // Without an answer nothing is sent, and the cell keeps its note. The same command serves
        // a first note and a changed one, with the old text offered for editing.
        if (const auto text = askText(tr("Comment"), tr("Comment:"), old))
            execute("InsertAnnotation", {{"Text", *text}});
    };
    // The name Comment is not what goes to the office; editComment sends InsertAnnotation. The
    // state that Protect switches also matters to SheetCanvas, which checks for a protected sheet
    // when a header is dragged and may then resize through the workbook instead of a command.
    return {"rtReview",
            tr("Review"),
            {{"brComments",
              tr("Comments"),
              {large(prompted("Comment", tr("Comment..."), "comment", editComment)),
               large(command("DeleteNote", tr("Delete comment"), "delete"))}},
             {"brChanges",
              tr("Changes"),
              {large(toggle("Protect", tr("Protect sheet"), "lock")),
               large(toggle("ToolProtectionDocument", tr("Protect workbook"), "lock"))}}}};
}

} // namespace quenley
