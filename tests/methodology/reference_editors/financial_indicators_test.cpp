/*
 * Tests the editors of the financial and materiality indicators: what typed rows store, how import
 * and export treat edits not saved yet, and what a save does when the database has changed since
 * the editor opened. A colleague is played by statements run inside the lambda given to edit(),
 * when the list has already been read. Tests that insert their indicators by SQL reopen the
 * methodology before editing, while addIndicator() goes through the list itself. Results are read
 * from the tables, or from the exported file, after the editor has closed.
 */
#include "list_fixture.h"
#include "methodology/reference_editors/indicators/financial_indicators.h"
#include "platform/system/files.h"
#include "platform/widgets/editors/memo_editor.h"
#include "platform/widgets/editors/spelling.h"
#include "platform/xml/xml.h"

#include <QTextBlock>
#include <QTextLayout>

namespace quenley::test {
namespace {

using enum TReferenceList;

class Indicators : public ListFixture
{
protected:
    // The parts are code, name, expression flag, alert value, above flag and source, so "CR
    // Current ratio 1 0.00 1 1" is an expression with alert value 0.00, alerting above it, whose
    // source is 1. Only a null source is shown as a dash; an empty one shows as nothing after the
    // last blank.
    QStringList stored(const QString& table = "AUDIT_FINANCIAL_INDICATORS") const
    {
        return db.rows("select FORMULA_CODE || ' ' || FORMULA_NAME || ' ' || FORMULA_EXPRESSION || ' ' || "
                       "ALERT_VALUE || ' ' || ALERT_WHEN_ABOVE || ' ' || coalesce(FORMULA_SOURCE, '-') from " +
                           table + " where " + ownerColumn() + " = :OWNER order by FORMULA_CODE",
                       owner());
    }

    // Goes through the list and not through SQL, so the row gets the list's defaults: expression
    // 1, alert value 0.00 and above 1. It adds to the financial indicators only; the materiality
    // ones are inserted by statement where a test needs them.
    void addIndicator(const QString& code, const QString& name)
    {
        auto& indicators = list<TAuditStructFinancialIndicators>(FinancialIndicators);
        indicators.Load();
        indicators.New({{"FORMULA_CODE", code}, {"FORMULA_NAME", name}, {"FORMULA_SOURCE", "1"}}, -1);
        method->Save();
    }
};

/// The words that the memo of that name underlines as misspelt.
QStringList misspelt(QWidget& window, const QString& name)
{
    auto& memo = UiDriver::find<MemoEditor>(window, name);
    QStringList words;
    // A syntax highlighter leaves its marks in the layout of each block and not in the document's
    // text formats, so they are read there. Their positions count from the start of the block.
    // Whatever a mark looks like, it is counted, so a memo with other highlighting would return
    // those words as well.
    for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& mark : block.layout()->formats())
            words << block.text().mid(mark.start, mark.length);
    return words;
}

TEST_F(Indicators, AFormulasSourceIsCodeWhoseNamesAreNotMarkedAsMisspeltWhereItsDescriptionIsChecked)
{
    SpellChecker::instance().loadDictionaries({"/usr/share/hunspell"});
    // The dictionaries may take a while to load. Without a language nothing would be underlined,
    // and the empty result for the source would prove nothing, so the test stops here if none
    // arrives.
    ASSERT_TRUE(ui.waitUntil([] { return !SpellChecker::instance().languages().isEmpty(); }));
    for (const TReferenceList kind : {FinancialIndicators, MaterialityIndicators}) {
        SCOPED_TRACE(int(kind));
        edit(kind, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgIndicators");
            grid.append({{"FORMULA_CODE", "F1"}, {"FORMULA_NAME", "Receivables to current assets"}});
            ui.type(editor, "FORMULA_SOURCE", "DIVIDE(Coalesce(SFPValue['A1'],0),\nCoalesce(ISCurrent['A'],0))");
            ui.type(editor, "FORMULA_DESCRIPTION", "Recievables over current assets");
            // The marks are read only after the checker has had time to react to the typing.
            ui.settle();
            EXPECT_EQ(misspelt(editor, "FORMULA_SOURCE"), QStringList{});
            // The misspelling found here shows that the checker was at work in the same editor
            // that left the source unmarked.
            EXPECT_EQ(misspelt(editor, "FORMULA_DESCRIPTION"), QStringList{"Recievables"});
            ui.trigger(editor, "acCancel");
        });
    }
}

TEST_F(Indicators, TypedIndicatorsAreStoredWithTheirAlertsAndFunctionOutlines)
{
    edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.append({{"FORMULA_CODE", "CR"},
                     {"FORMULA_NAME", "Current ratio"},
                     {"ALERT_VALUE", "12.34567"},
                     {"ALERT_WHEN_ABOVE", "≤"}});
        // Inserts into the source of the current row, so it has to come before the next append
        // moves on from CR.
        ui.trigger(editor, "acInsertSFPValue");
        // Half a cent goes away from zero.
        grid.append({{"FORMULA_CODE", "NM"}, {"FORMULA_NAME", "Net margin"}, {"ALERT_VALUE", "-0.005"}});
        grid.append(
            {{"FORMULA_CODE", "ROE"}, {"FORMULA_NAME", "Return on equity"}, {"FORMULA_EXPRESSION", "Function"}});
        ui.screenshot(editor, "financial_indicators_editor");
        ui.trigger(editor, "acSave");
    });
    // 12.34567 is rounded to two decimals as 12.35, and "≤" is stored as above 0. NM chose no
    // direction and gets 1. ROE became a function, so its expression flag is 0 and its source
    // starts with an outline, whose line ends are CR LF.
    EXPECT_EQ(stored(), (QStringList{"CR Current ratio 1 12.35 0 SFPValue['']", "NM Net margin 1 -0.01 1 -",
                                     "ROE Return on equity 0 0.00 1 function FinancialIndicatorsIndicator: Variant; "
                                     "begin\r\n  Result := 0\r\nend;\r\nbegin\r\nend."}));
}

TEST_F(Indicators, AnImportJoinsTheUnsavedEditsAndCancelDiscardsBoth)
{
    addIndicator("CR", "Current ratio");
    const QString file = folder.filePath("indicators.xml");
    replaceFile(file, R"(<FinancialIndicators><FinancialIndicator ID="3" Code="QR" Name="Quick ratio"
        ScriptType="PascalScript" Expression="true" AlertValue="1.5" AlertWhenAbove="false"/></FinancialIndicators>)");
    // Renames before importing, so the grid check shows that the import added QR without reading
    // the list again and losing "Liquidity". The action given as ending then decides about both
    // changes together.
    const auto importAfterRenaming = [&](const QString& ending) {
        edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgIndicators");
            grid.select("FORMULA_CODE", "CR");
            grid.type("FORMULA_NAME", "Liquidity");
            ui.expectFile(file);
            ui.trigger(editor, "acImport");
            EXPECT_EQ(grid.rows({"FORMULA_CODE", "FORMULA_NAME"}), (QStringList{"CR|Liquidity", "QR|Quick ratio"}));
            ui.trigger(editor, ending);
        });
    };
    // Cancel has to be tried first: after a save the table would already hold QR and the new name,
    // and the second round would not start from the same list.
    importAfterRenaming("acCancel");
    EXPECT_EQ(stored(), QStringList{"CR Current ratio 1 0.00 1 1"});
    importAfterRenaming("acSave");
    // The file's 1.5 is stored as 1.50 and its AlertWhenAbove="false" as 0. It names no source,
    // which arrives as empty text and not as null, hence no dash.
    EXPECT_EQ(stored(), (QStringList{"CR Liquidity 1 0.00 1 1", "QR Quick ratio 1 1.50 0 "}));
}

// A file that cannot be read whole adds none of its indicators: one whose second indicator has no number for its key,
// one of another list and one that is no XML at all. The editor says why and shows the list as it was.
TEST_F(Indicators, AFileThatCannotBeReadWholeAddsNoneOfItsIndicators)
{
    addIndicator("CR", "Current ratio");
    // In the first file QR is sound and only DR fails, so QR's absence shows that a late failure
    // takes back what was read before it.
    const std::pair<QString, QString> files[] = {
        {R"(<FinancialIndicators><FinancialIndicator ID="3" Code="QR" Name="Quick ratio"/>
            <FinancialIndicator ID="4x" Code="DR" Name="Debt ratio"/></FinancialIndicators>)",
         "\"4x\" is not a valid value for ID"},
        {R"(<ProjectPlan><Task ID="1" Title="Planning"/></ProjectPlan>)",
         "holds \"ProjectPlan\" instead of \"FinancialIndicators\""},
        {"<FinancialIndicators><FinancialIndicator ID=\"3\" Code=\"QR\"", ""}};
    const QString file = folder.filePath("indicators.xml");
    for (const auto& [content, reason] : files) {
        SCOPED_TRACE(reason.toStdString());
        replaceFile(file, content.toUtf8());
        edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgIndicators");
            ui.expectFile(file);
            ui.expectError(reason);
            ui.trigger(editor, "acImport");
            EXPECT_EQ(grid.rows({"FORMULA_CODE", "FORMULA_NAME"}), QStringList{"CR|Current ratio"});
            // Saves instead of cancelling, so that an indicator left in the list by the failed
            // import, though not shown in the grid, would reach the table.
            ui.trigger(editor, "acSave");
        });
        EXPECT_EQ(stored(), QStringList{"CR Current ratio 1 0.00 1 1"});
    }
}

// The export reads the list as stored: an import and an edit that the editor has not saved yet stay out of the file.
TEST_F(Indicators, AnExportWritesTheIndicatorsAsStoredWithoutWhatTheEditorHasNotSaved)
{
    addIndicator("CR", "Current ratio");
    const QString imported = folder.filePath("imported.xml"), exported = folder.filePath("exported.xml");
    replaceFile(imported, R"(<FinancialIndicators><FinancialIndicator ID="3" Code="QR" Name="Quick ratio"
        AlertValue="1.5"/></FinancialIndicators>)");
    edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.select("FORMULA_CODE", "CR");
        grid.type("FORMULA_NAME", "Liquidity");
        ui.expectFile(imported);
        ui.trigger(editor, "acImport");
        ui.expectFile(exported);
        // At this point the list holds both the new name and the imported QR, and neither is in
        // the database.
        ui.trigger(editor, "acExport");
        ui.trigger(editor, "acCancel");
    });
    QStringList written;
    for (const xml::Element& element : xml::Document::fromFile(exported).root().children("FinancialIndicator"))
        written << element.attribute("Code") + " " + element.attribute("Name");
    // "Liquidity" or a second entry for QR would mean that the export had written the editor's
    // state.
    EXPECT_EQ(written, QStringList{"CR Current ratio"});
}

// An indicator that a colleague deleted while the editor was open is not stored again under its old key with the new
// name: the save is refused, and stores nothing.
TEST_F(Indicators, AnIndicatorAColleagueDeletedMeanwhileIsRefusedAtTheSave)
{
    for (const auto& [kind, table] : {std::pair{FinancialIndicators, "AUDIT_FINANCIAL_INDICATORS"},
                                      std::pair{MaterialityIndicators, "AUDIT_MATERIALITY_INDICATORS"}}) {
        SCOPED_TRACE(table);
        // Each text supplies the code and the name, in the order of the columns in the insert.
        for (const char* values : {"'CR', 'Current ratio'", "'QR', 'Quick ratio'"})
            db.execute(
                QString("insert into %1 (STEP_ID, FORMULA_CODE, FORMULA_NAME) values (:M, %2)").arg(table, values),
                {{"M", methodID}});
        method = reopened();
        EXPECT_FALSE(edit(kind, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgIndicators");
            // CR disappears after the editor has read it, so it can still be selected and renamed
            // in the grid below.
            db.execute(QString("delete from %1 where FORMULA_CODE = 'CR'").arg(table));
            grid.select("FORMULA_CODE", "CR");
            grid.type("FORMULA_NAME", "Liquidity");
            grid.select("FORMULA_CODE", "QR");
            // QR still exists, so this change could be stored by itself. It is there to show that
            // the refusal of CR holds it back too.
            grid.type("FORMULA_NAME", "Acid test");
            ui.expectError("deleted by another user");
            ui.trigger(editor, "acSave");
            ui.verify();
            ui.trigger(editor, "acCancel");
        }));
        // "Acid test" is absent, and CR has not come back as "Liquidity".
        EXPECT_EQ(db.rows(QString("select FORMULA_CODE || ' ' || FORMULA_NAME from %1 order by 1").arg(table)),
                  QStringList{"QR Quick ratio"});
    }
}

// A save writes of an indicator what the editor changed in it: what a colleague stored meanwhile in its other columns
// stays, and of a column both changed, the later save's.
TEST_F(Indicators, ASaveKeepsWhatAColleagueChangedMeanwhileInTheColumnsItLeft)
{
    for (const auto& [kind, table] : {std::pair{FinancialIndicators, "AUDIT_FINANCIAL_INDICATORS"},
                                      std::pair{MaterialityIndicators, "AUDIT_MATERIALITY_INDICATORS"}}) {
        SCOPED_TRACE(table);
        db.execute(QString("insert into %1 (STEP_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_SOURCE) "
                           "values (:M, 'CR', 'Current ratio', '1')")
                       .arg(table),
                   {{"M", methodID}});
        method = reopened();
        edit(kind, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgIndicators");
            // Needs no condition, since the table holds just the one indicator. The code is
            // changed to LR so that both sides have written the same column.
            db.execute(QString("update %1 set FORMULA_DESCRIPTION = 'Below one', FORMULA_SOURCE = '2', "
                               "FORMULA_CODE = 'LR'")
                           .arg(table));
            // Still found under CR, because the open editor does not know of the LR stored
            // meanwhile.
            grid.select("FORMULA_CODE", "CR");
            grid.type("FORMULA_NAME", "Liquidity");
            grid.type("FORMULA_CODE", "CUR");
            ui.trigger(editor, "acSave");
        });
        // The name was typed in the editor, while source 2 and the description are the
        // colleague's. The code was changed by both, so CUR from the later save replaces LR.
        EXPECT_EQ(db.rows(QString("select FORMULA_CODE || ' ' || FORMULA_NAME || ' ' || FORMULA_SOURCE || ' ' || "
                                  "coalesce(FORMULA_DESCRIPTION, '-') from %1")
                              .arg(table)),
                  QStringList{"CUR Liquidity 2 Below one"});
    }
}

TEST_F(Indicators, ADeletionThatTheDatabaseRefusesIsReportedAndTheSaveGoesOn)
{
    addIndicator("CR", "Current ratio");
    switchToEngagement();
    edit(FinancialIndicators, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgIndicators");
        grid.select("FORMULA_CODE", "CR");
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(editor, "acGridDelete");
        // The engagement is completed only after the editor is open, since a completed one refuses
        // to open it. The deletion has been confirmed by then but reaches the database only with
        // the save.
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID",
                   {{"ID", auditID}});
        // Announced as a message and not as an error: the save goes on and the editor closes
        // without a cancel, unlike a refused change of a deleted indicator.
        ui.expectMessage("Unable to delete: CR Current ratio\nException: The audit is completed.");
        ui.trigger(editor, "acSave");
    });
    // The row that could not be deleted is still in the engagement's copy, unchanged.
    EXPECT_EQ(stored("AS_AUDIT_FINANCIAL_INDICATORS"), QStringList{"CR Current ratio 1 0.00 1 1"});
}

} // namespace
} // namespace quenley::test
