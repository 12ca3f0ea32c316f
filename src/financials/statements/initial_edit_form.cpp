/*
 * Edits the initial version of a statement as a protected spreadsheet whose formulas add up trial
 * balance values, corrections and child lines while the user types. Loading reads the lines in a
 * read-only transaction, keeps the figures as read in FStored and builds the sheet from the data
 * set; FItemRows then links each line to its row. A short timer repaints the corrections after
 * changes. Saving compares the open cells with FStored and sends just the differences through a
 * separate write transaction. The sheet must be built before it is painted or compared, because
 * both go by FItemRows.
 */
#include "financials/statements/initial_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/data_import.h"
#include "financials/statements/statement.h"
#include "financials/statements/statement_editors.h"
#include "platform/office/workbook.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"
#include "ui/templates/base/form_utils.h"

#include <QLocale>
#include <QPalette>

namespace quenley {

namespace {

// The order matters beyond display: the sheet is built in one pass that expects a parent before
// its children. CURRENT_VALUE and TB_VALUE may come as null and then give empty cells, while the
// earlier periods come as 0.
const Sql kLines{
    "select P.ITEM_ID, L.ITEM_SHIF, L.ITEM_NAME, P.CURRENT_VALUE, P.TB_VALUE, "
    "coalesce(P.PREVIOUS_VALUE, 0) as PREVIOUS_VALUE, coalesce(P.PREPREVIOUS_VALUE, 0) as "
    "PREPREVIOUS_VALUE, L.ITEM_CALC_TYPE, P.PARENT_ID, L.ITEM_VALUE_FILTER, P.ITEM_LEVEL, P.NOTE, "
    "L.AUDIT_ID, coalesce(P.RDTYPE_STORED, 1) as RDTYPE "
    "from GET_RD_%short%_TB(:AUDIT_ID, 1) P join &lines L on L.ITEM_ID = P.ITEM_ID and L.AUDIT_ID = :AUDIT_ID "
    "order by P.ITEM_NO, L.ITEM_SHIF, L.ITEM_NAME",
    kStatementVariants};
// The formulas that add the entered values of other lines, each with every line of the statement that it selects.
const Sql kFormulas{
    "select F.&line_id as OWNER_ID, F.SUBSTRACT_VALUE, L.ITEM_ID from &formulas F "
    "join &lines L on L.AUDIT_ID = F.AUDIT_ID and (F.OPERAND_VALUE = 0 and L.ITEM_SHIF = F.ACCOUNT_FILTER "
    "or F.OPERAND_VALUE = 1 and L.ITEM_SHIF <> F.ACCOUNT_FILTER "
    "or F.OPERAND_VALUE = 2 and L.ITEM_SHIF like F.ACCOUNT_FILTER "
    "or F.OPERAND_VALUE = 3 and L.ITEM_SHIF not like F.ACCOUNT_FILTER) "
    "where F.AUDIT_ID = :AUDIT_ID and F.FILTER_TYPE = 4 order by 1",
    kStatementVariants};
// The literal 1 is the version that kLines reads, so both statements must keep the same number.
const Sql kStoreRow{"execute procedure UPDATE_RD_%short%_ROW(:ITEM_ID, :AUDIT_ID, 1, :CURRENT_VALUE, :PREVIOUS_VALUE, "
                    ":PREPREVIOUS_VALUE, :CHANGED_COLUMNS)",
                    kStatementVariants};
const Sql kStoreNote{"execute procedure UPDATE_RD_%short%_NOTE(:ITEM_ID, :AUDIT_ID, :NOTE)", kStatementVariants};

// Thousands separators, no decimals, negatives red in parentheses.
const char kNumberFormat[] = "#,##0_);[RED](#,##0)";

// Turns a column counted from 1 and a row into an address: column 5, row 12 gives "E12". It makes
// one letter only, so columns past 26 are out of its range.
QString Cell(int column, int row)
{
    return QChar('A' + column - 1) + QString::number(row);
}

/// How one line's cells are made: its own terms, and those that its children and formulas add.
struct TStatementCalc
{
    int RowNo;
    // Sums without the leading "=", which is put in front when the cells are written. The first
    // three start with the line's own cells and grow as its children are met; ItemsFormula starts
    // empty and gets a signed term for each line that a formula selects.
    QString ChildFormula, CorrectionsFormula, TotalFormula, ItemsFormula;
    bool CanAddChildren, CanAddFormula;
    // -1 lets only negative totals through and 1 only positive ones; with any other value the
    // total stays as it is.
    int Filter;
};

using enum TAuditReportDataStatementEditInitial::TColumn;

/// The value of a cell as a whole number; empty for an empty cell.
Value WholeOf(const QVariant& cell)
{
    // An empty cell must stay apart from 0, because Same treats the two as different. Other values
    // are rounded, so 1234.6 becomes 1235.
    if (!cell.isValid() || cell.toString().isEmpty())
        return Value();
    return Value(qint64(qRound64(cell.toDouble())));
}

// Two nulls are equal, but null and 0 are not: clearing a cell that was read as 0 counts as a
// change.
bool Same(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toInt64() == b.toInt64();
}

} // namespace

// Reading and writing have a transaction each. Loading starts only the read-only one; the write
// transaction first comes into use on saving.
TAuditReportDataStatementEditInitial::TAuditReportDataStatementEditInitial(TAuditReportDataStatement& statement)
    : TTemplatePDBSDIForm({.Caption = statement.Kind().InitialEditorCaption(),
                           .Icon = "edit",
                           .HelpContext = statement.Kind().HelpInitialEditor,
                           .Size = {180, 42}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      qryStatement(ReadTransaction),
      qryFormulas(ReadTransaction),
      acImport(this, "acImport", tr("Import data"), "import",
               {.run =
                    [this] {
                        ImportIntoStatement(FStatement, qryStatement);
                        // The import changes the data set, not the sheet, so the sheet is made
                        // anew from it. FStored stays as loaded, which is why imported figures
                        // show up as edits and get saved.
                        BuildSheet();
                    },
                .visible = [] { return HasModule<IDataImportTypes>(); }}),
      FStatement(statement)
{
    const int variant = statement.Kind().Variant;
    const auto whole = [](const char* name, const QString& label) {
        return Field{name, label, FieldType::BigInt}.format(",0", "0");
    };
    // There is no update statement: imported values stay in the cached rows, and saving goes
    // through the sheet instead.
    qryStatement.define(
        {.select = kLines.variant(variant), .key = {"ITEM_ID"}, .cached = true},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name")},
         whole("CURRENT_VALUE", tr("Add to calculated value")), whole("TB_VALUE", tr("TB Value")),
         whole("PREVIOUS_VALUE", tr("Period -1")), whole("PREPREVIOUS_VALUE", tr("Period -2")),
         Field{"ITEM_CALC_TYPE", FieldType::Integer}.hidden(), Field{"PARENT_ID", FieldType::BigInt}.hidden(),
         Field{"ITEM_VALUE_FILTER", FieldType::Integer}.hidden(), Field{"ITEM_LEVEL", FieldType::Integer}.hidden(),
         Field{"NOTE", tr("Note"), FieldType::Memo}, Field{"AUDIT_ID", FieldType::BigInt}.hidden().required(),
         Field{"RDTYPE", FieldType::Integer}.hidden()});
    qryFormulas.define({.select = kFormulas.variant(variant)});
    // Typing and recalculating repaint the sheet; the additions follow once it settles.
    FRepaint.setSingleShot(true);
    // Each change starts the timer again, so a burst of typing leads to one repaint, 150 ms after
    // the last change.
    FRepaint.setInterval(150);
    connect(&ssItems, &OfficeEditor::contentChanged, &FRepaint, qOverload<>(&QTimer::start));
    connect(&FRepaint, &QTimer::timeout, this, guarded([this] { PaintCorrections(); }));
}

Workbook& TAuditReportDataStatementEditInitial::Sheet()
{
    // The cast to a reference throws if the editor holds no workbook, so a workbook must have been
    // loaded before this is called.
    return dynamic_cast<Workbook&>(ssItems.document());
}

// Tells how a correction cell is to look. No value means the plain number; a text means a painted
// cell that shows how its sum is made up, first what other lines add and then the own entry. An
// own entry of 30 in a sum of 100 gives "70 + 30", and one of -30 in the same sum gives "130-30".
// An own entry of 0 gives just "100".
std::optional<QString> TAuditReportDataStatementEditInitial::CorrectionText(const QVariant& correction,
                                                                            const QVariant& fromCorrections)
{
    // Stays false for an empty cell, so a line without an entry of its own is left plain even if
    // its children have corrections.
    bool readable = false;
    const double own = correction.isValid() ? correction.toDouble(&readable) : 0;
    if (!readable)
        return std::nullopt;
    const qint64 f = qRound64(own);
    bool total = false;
    const double sum = fromCorrections.isValid() ? fromCorrections.toDouble(&total) : 0;
    const qint64 g = total ? qRound64(sum) : 0;
    // Equal figures mean that other lines add nothing, so there is no composition to show.
    if (f == g)
        return std::nullopt;
    // The sum could not be read as a number while the own entry is not 0: the cell is painted, but
    // with an empty text.
    if (!total)
        return QString();
    const QLocale locale;
    QString text = locale.toString(g - f);
    // A negative number brings its own sign, so only a positive one needs a plus, and 0 adds no
    // term.
    if (f > 0)
        text += " + " + locale.toString(f);
    else if (f < 0)
        text += locale.toString(f);
    return text;
}

void TAuditReportDataStatementEditInitial::PaintCorrections()
{
    // The timer may fire when there are no lines or the editor is not active.
    if (FItemRows.empty() || !ssItems.isActive())
        return;
    Worksheet sheet = Sheet().sheet(1);
    const int last = kFirstRow + int(FItemRows.size()) - 1;
    // The two columns must stay neighbours: below, index 0 is taken as the correction and index 1
    // as the sum from corrections.
    const CellValues values = sheet.range({kFirstRow, colCorrection, last, colFromCorrections}).values();
    const QPalette palette = paperPalette();
    for (int n = kFirstRow; n <= last; ++n) {
        const QVariantList cells = values.value(n - kFirstRow);
        const std::optional<QString> text = CorrectionText(cells.value(0), cells.value(1));
        // A mark of its own for a painted cell, so that an empty painted text differs from the plain cell.
        const QString mark = text ? "=" + *text : QString();
        // A row not painted since the last build starts with an empty mark, which equals that of a
        // plain cell, so plain cells cost no write. If painting itself reports a change, the next
        // pass finds the marks equal and stops there.
        QString& painted = FPainted[n];
        if (painted == mark)
            continue;
        painted = mark;
        // The cell keeps its number; a format of the text alone shows the composition in its place.
        const QString shown = QString("\"%1\"").arg(text.value_or(QString()));
        // A number format has sections for positive, negative, zero and text. The same quoted text
        // in all four shows the composition whatever the cell holds.
        sheet.cell(n, colCorrection)
            .setFormat(text ? CellFormat{.textColor = palette.color(QPalette::ToolTipText),
                                         .background = palette.color(QPalette::ToolTipBase),
                                         .numberFormat = QStringList{shown, shown, shown, shown}.join(';')}
                            : CellFormat{.textColor = palette.color(QPalette::Text),
                                         .background = QColor(),
                                         .numberFormat = QString(kNumberFormat)});
    }
}

// Gives 0 for a line that has no row in the sheet.
int TAuditReportDataStatementEditInitial::RowOf(qint64 lineID) const
{
    const auto found = FItemRows.find(lineID);
    return found == FItemRows.end() ? 0 : found->second;
}

Layout TAuditReportDataStatementEditInitial::BuildLayout()
{
    return Column{ToolBar{acImport}, ssItems, SaveCancelButtons()};
}

void TAuditReportDataStatementEditInitial::DoLoadData()
{
    const WaitCursor wait;
    // Loading again goes on in a transaction that is already running.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    qryStatement.open({{"AUDIT_ID", FStatement.Method().AuditID()}});
    // The snapshot is taken straight from the opened rows, before an import can change them, since
    // it decides later what counts as an edit.
    FStored.clear();
    for (const Row& row : qryStatement.rows())
        FStored[row["ITEM_ID"].toInt64()] = {row["CURRENT_VALUE"], row["PREVIOUS_VALUE"], row["PREPREVIOUS_VALUE"],
                                             row["NOTE"].toString()};
    // The workbook has to exist before Sheet is used for the first time.
    ssItems.load({}, OfficeFormat::Xlsx);
    ssItems.setSheetTabsShown(false);
    Sheet().setGridLinesShown(false);
    BuildSheet();
}

// Fills the sheet from the data set in two passes. The first gives each line its row and collects
// the terms of its sums; the formulas add theirs; only then are all sums complete, and the second
// pass writes them. Formats, notes and protection follow, and the painting of corrections comes
// after the formats that it overrides.
void TAuditReportDataStatementEditInitial::BuildSheet()
{
    const WaitCursor wait;
    FItemRows.clear();
    // The formats set below wipe out earlier painting. With old marks left, PaintCorrections would
    // take such cells for painted and skip them.
    FPainted.clear();
    Workbook& book = Sheet();
    Worksheet sheet = book.sheet(1);
    // Built again after an import, over the locked cells of the last build.
    if (sheet.isProtected())
        sheet.unprotect();
    sheet.setName(tr("Report"));
    const int count = int(qryStatement.rowCount());
    // Never lies above the first line's row: with no lines it is kFirstRow itself, so the ranges
    // formatted below stay valid, and with five lines it is kFirstRow + 4.
    const int last = kFirstRow + std::max(count, 1) - 1;

    // Headers, widths and the columns that only hold steps of the calculation.
    const QStringList headers{tr("Code"),
                              tr("Name"),
                              tr("From TB"),
                              tr("Calculated"),
                              tr("Correction / Manual entry"),
                              tr("From corrections"),
                              tr("Current period(row)"),
                              tr("Current period (w/o filter)"),
                              tr("Current period"),
                              tr("Period -1"),
                              tr("Period -2")};
    sheet.range({kFirstRow - 1, colCode, kFirstRow - 1, colPrePrevious})
        .setValues({QVariantList(headers.begin(), headers.end())});
    sheet.setColumnWidth(colCode, 9);
    sheet.setColumnWidth(colName, 42);
    for (int column = colTB; column <= colPrePrevious; ++column)
        sheet.setColumnWidth(column, 14);
    // The hidden columns cannot be dropped, because the formulas of other cells refer to them.
    for (const int hidden : {colTB, colFromCorrections, colRowTotal, colUnfiltered})
        sheet.setColumnHidden(hidden, true);

    // The lines, and the terms of each line's formulas.
    std::map<qint64, TStatementCalc> calcs;
    CellValues texts;
    std::vector<std::pair<int, int>> levels;
    int index = 0;
    for (const Row& row : qryStatement.rows()) {
        const int n = kFirstRow + index++;
        const qint64 id = row["ITEM_ID"].toInt64();
        // Type 1 adds up children, 2 adds formulas, 3 does both; any other type has only the
        // line's own terms.
        const int type = row["ITEM_CALC_TYPE"].toInt();
        texts.append({row["ITEM_SHIF"].toString(), row["ITEM_NAME"].toString()});
        levels.emplace_back(n, row["ITEM_LEVEL"].toInt());
        TStatementCalc calc{.RowNo = n,
                            .ChildFormula = Cell(colTB, n),
                            .CorrectionsFormula = Cell(colCorrection, n),
                            .TotalFormula = Cell(colTB, n) + "+" + Cell(colCorrection, n),
                            .ItemsFormula = {},
                            .CanAddChildren = type == 1 || type == 3,
                            .CanAddFormula = type == 2 || type == 3,
                            .Filter = row["ITEM_VALUE_FILTER"].toInt()};
        // The lines come parents first, so that a child finds its parent here.
        if (const auto parent = calcs.find(row["PARENT_ID"].isNull() ? -1 : row["PARENT_ID"].toInt64());
            parent != calcs.end() && parent->second.CanAddChildren) {
            // A parent in row 5 with children in rows 6 and 7 ends up with its own TB cell plus
            // the Calculated cells of rows 6 and 7. Those cells include the children's own
            // children, so each level needs to add only the next one.
            parent->second.ChildFormula += "+" + Cell(colCalculated, n);
            parent->second.CorrectionsFormula += "+" + Cell(colFromCorrections, n);
            // The child's cells used here are those before its value filter, so a child whose own
            // total is filtered to 0 still counts in its parent.
            parent->second.TotalFormula += "+" + Cell(colCalculated, n) + "+" + Cell(colFromCorrections, n);
        }
        calcs.emplace(id, calc);
        // Painting and saving find the line's cells through this number.
        FItemRows[id] = n;
    }
    qryFormulas.open({{"AUDIT_ID", FStatement.Method().AuditID()}});
    // There is one row for each line that a formula selects, so a formula matching three lines
    // adds three terms.
    for (const Row& row : qryFormulas.rows()) {
        const auto owner = calcs.find(row["OWNER_ID"].toInt64());
        const auto matched = calcs.find(row["ITEM_ID"].toInt64());
        // A formula is passed over if its owner or the selected line is not in the sheet, or if
        // the owner's type does not take formulas.
        if (owner == calcs.end() || !owner->second.CanAddFormula || matched == calcs.end())
            continue;
        // The term is the selected line's entered correction, not its calculated value. As built,
        // those cells hold plain numbers, so a formula cannot lead in a circle, even if it selects
        // its own line.
        owner->second.ItemsFormula +=
            (row["SUBSTRACT_VALUE"].toInt() == 1 ? "-" : "+") + Cell(colCorrection, matched->second.RowNo);
    }
    qryFormulas.close();

    QList<QStringList> cells;
    index = 0;
    for (const Row& row : qryStatement.rows()) {
        const TStatementCalc& calc = calcs.at(row["ITEM_ID"].toInt64());
        const int n = calc.RowNo;
        const QString e = Cell(colCalculated, n), g = Cell(colFromCorrections, n), i = Cell(colUnfiltered, n);
        // Comes to the same sum as Calculated plus From corrections. Take a parent with TB 100 and
        // correction 5, and a child with 40 and 10: Calculated is 140, From corrections 15, and
        // the total 100+5+40+10 is 155 as well.
        const QString total = calc.TotalFormula + calc.ItemsFormula;
        QString h = "=" + e + "+" + g, j = "=" + i, unfiltered = "=" + total;
        // With filter 1, a calculated 40 and a correction of -50 give -10, which fails the test
        // and shows as 0; filter -1 would keep the -10. The sum needs no brackets before the sign,
        // because a comparison binds more loosely than plus and minus.
        if (calc.Filter == -1 || calc.Filter == 1) {
            const QString sign = calc.Filter == -1 ? " < 0" : " > 0";
            h = QString("=IF(%1+%2%3;%1+%2;0)").arg(e, g, sign);
            j = QString("=IF(%1%2;%1;0)").arg(i, sign);
            unfiltered = QString("=IF(%1%2;%1;0)").arg(total, sign);
        }
        // A null becomes an empty cell rather than 0, so that an untouched cell compares equal to
        // what was read.
        const auto number = [&](const char* name) {
            return row[name].isNull() ? QString() : QString::number(row[name].toInt64());
        };
        // The nine entries follow the columns from colTB to colPrePrevious; a new column needs its
        // entry at the same place.
        cells.append({number("TB_VALUE"), "=" + calc.ChildFormula + calc.ItemsFormula, number("CURRENT_VALUE"),
                      "=" + calc.CorrectionsFormula, h, unfiltered, j, number("PREVIOUS_VALUE"),
                      number("PREPREVIOUS_VALUE")});
        ++index;
    }
    if (count > 0) {
        sheet.range({kFirstRow, colCode, last, colName}).setValues(texts);
        sheet.range({kFirstRow, colTB, last, colPrePrevious}).setFormulas(cells);
    }

    // Formats: numbers, the calculated columns in the tooltip colours, indents, notes, borders, headers. The sheet is
    // paper: its colours are those of the light palette in every palette.
    const QPalette palette = paperPalette();
    // Also resets the composition texts that an earlier build left as number formats.
    sheet.range({kFirstRow, colTB, last, colPrePrevious}).setFormat({.numberFormat = QString(kNumberFormat)});
    for (const int column : {colTB, colCalculated, colFromCorrections, colRowTotal, colUnfiltered, colCurrent})
        sheet.range({kFirstRow, column, last, column})
            .setFormat({.textColor = palette.color(QPalette::ToolTipText),
                        .background = palette.color(QPalette::ToolTipBase)});
    sheet.range({kFirstRow, colName, last, colName}).setFormat({.wrapped = true});
    // The upper levels in larger fonts, two points a level, at most three steps; the deepest in the sheet's own.
    int maxLevel = 0;
    for (const auto& [n, level] : levels)
        maxLevel = std::max(maxLevel, level);
    const double fontSize = sheet.cell(kFirstRow, colCode).format().fontSize.value_or(10);
    // With a deepest level of 2, level 0 gets 4 points more, level 1 gets 2 and level 2 none. With
    // 5 levels below the top the steps stop at 3: levels 0 to 2 get 6, 4 and 2 points, and the
    // rest keep the sheet's size.
    const int steps = std::min(maxLevel, 3);
    for (const auto& [n, level] : levels) {
        if (level > 0)
            sheet.range({n, colName, n, colName}).setFormat({.indent = 2 * level});
        if (level < steps)
            sheet.range({n, colCode, n, colName}).setFormat({.fontSize = fontSize + 2 * (steps - level)});
    }
    // The note hangs on the correction cell, where SheetEdits looks for it.
    for (const Row& row : qryStatement.rows())
        if (const QString note = row["NOTE"].toString(); !note.isEmpty())
            sheet.cell(FItemRows.at(row["ITEM_ID"].toInt64()), colCorrection).setNote(note);
    sheet.range({kFirstRow - 1, colCode, last, colPrePrevious}).drawGrid();
    sheet.range({kFirstRow - 1, colCode, kFirstRow - 1, colPrePrevious})
        .setFormat({.bold = true,
                    .textColor = palette.color(QPalette::HighlightedText),
                    .background = palette.color(QPalette::Highlight),
                    .alignment = Qt::AlignCenter,
                    .wrapped = true});
    // These are the columns that SheetEdits reads back. They are unlocked before the sheet is
    // protected, so that the user can type in them and nowhere else.
    for (const int open : {colCorrection, colPrevious, colPrePrevious})
        sheet.range({kFirstRow, open, last, open}).setFormat({.locked = false});
    // Locked cells keep their values; their columns and rows may be sized and their cells formatted to read them.
    book.setResizingProtectedAllowed(true);
    book.setFormattingProtectedAllowed(true);
    sheet.protect();
    PaintCorrections();
    // The user's undo starts from the sheet as built: undoing the build would take the protection away and blank the
    // cells that Save reads.
    book.forgetChanges();
}

// Lists the lines whose figures or note differ from FStored, without changing the data set or the
// database. It serves both the question whether anything is unsaved and the saving itself.
std::vector<TAuditReportDataStatementEditInitial::TLineEdit> TAuditReportDataStatementEditInitial::SheetEdits()
{
    Worksheet sheet = Sheet().sheet(1);
    const int last = kFirstRow + int(FItemRows.size()) - 1;
    // Without lines the last row would lie above the first, so no range is read then.
    const CellValues values =
        FItemRows.empty() ? CellValues{} : sheet.range({kFirstRow, colCorrection, last, colPrePrevious}).values();
    std::vector<TLineEdit> edits;
    for (const auto& [id, n] : FItemRows) {
        const QVariantList cells = values.value(n - kFirstRow);
        const TStored& stored = FStored.at(id);
        // The values come as a block that starts at the correction column, so the other columns
        // are found by their distance from it.
        TLineEdit edit{.ItemID = id,
                       .Current = WholeOf(cells.value(0)),
                       .Previous = WholeOf(cells.value(colPrevious - colCorrection)),
                       .PrePrevious = WholeOf(cells.value(colPrePrevious - colCorrection))};
        // A figure left as read is not named: the server writes it as stored under its lock on the row, where a
        // colleague may have changed it meanwhile.
        QString changed = ",";
        // Each name ends up between commas: changes to the current period and Period -1 give
        // ",CURRENT_VALUE,PREVIOUS_VALUE,". A lone comma means that no figure changed.
        for (const auto& [cell, read, name] : {std::tuple{edit.Current, stored.Current, "CURRENT_VALUE"},
                                               {edit.Previous, stored.Previous, "PREVIOUS_VALUE"},
                                               {edit.PrePrevious, stored.PrePrevious, "PREPREVIOUS_VALUE"}})
            if (!Same(cell, read))
                changed += QString(name) + ',';
        if (changed != ",")
            edit.ChangedColumns = changed;
        // Only a comment that says something else changes the note.
        if (const QString note = sheet.cell(n, colCorrection).note(); !note.isEmpty() && note != stored.Note)
            edit.Note = note;
        // ChangedColumns and Note are filled independently, so a line may be listed for either one
        // alone.
        if (!edit.ChangedColumns.isEmpty() || !edit.Note.isEmpty())
            edits.push_back(std::move(edit));
    }
    return edits;
}

// Compares the contents instead of keeping a flag, so typing a figure and then putting the old one
// back leaves nothing unsaved.
bool TAuditReportDataStatementEditInitial::HasUnsavedChanges() const
{
    // Reading the sheet changes nothing in it.
    return !const_cast<TAuditReportDataStatementEditInitial*>(this)->SheetEdits().empty();
}

void TAuditReportDataStatementEditInitial::DoSaveData()
{
    const int variant = FStatement.Kind().Variant;
    // The sheet is read in full before the write scope opens, so a failure in reading it comes
    // before anything is written.
    const std::vector<TLineEdit> edits = SheetEdits();
    SaveScope save(WriteTransaction);
    const qint64 audit = FStatement.Method().AuditID();
    for (const TLineEdit& edit : edits) {
        // All three figures are passed, and CHANGED_COLUMNS tells which of them the user changed.
        // A line with only a new note skips this call.
        if (!edit.ChangedColumns.isEmpty())
            WriteTransaction.execute(kStoreRow.variant(variant), {{"ITEM_ID", edit.ItemID},
                                                                  {"AUDIT_ID", audit},
                                                                  {"CURRENT_VALUE", edit.Current},
                                                                  {"PREVIOUS_VALUE", edit.Previous},
                                                                  {"PREPREVIOUS_VALUE", edit.PrePrevious},
                                                                  {"CHANGED_COLUMNS", edit.ChangedColumns}});
        // Only the note is written: the line's assessment keeps its own columns.
        if (!edit.Note.isEmpty())
            WriteTransaction.execute(
                kStoreNote.variant(variant),
                {{"ITEM_ID", edit.ItemID}, {"AUDIT_ID", audit}, {"NOTE", Value::textOrNull(edit.Note)}});
    }
}

void TAuditReportDataStatementEditInitial::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    qryStatement.close();
    // Writes that were not saved are rolled back; the read-only transaction has nothing to lose
    // and is simply ended.
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void EditInitialStatement(TAuditReportDataStatement& statement)
{
    TInstance<TAuditReportDataStatementEditInitial>(statement).ShowModal();
}

} // namespace quenley
