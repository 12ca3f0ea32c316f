#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/report_data.h"
#include "engagement/model/archive_settings.h"
#include "financials/statements/final_edit_form.h"
#include "financials/statements/initial_edit_form.h"
#include "financials/statements/statement_form.h"
#include "financials/trial_balance/mapped_form.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "platform/data/connection.h"
#include "platform/data/statement_hook.h"
#include "platform/data/transaction.h"
#include "platform/office/view/office_canvas.h"
#include "platform/office/view/office_session.h"
#include "platform/office/view/sheet_header.h"
#include "platform/office/workbook.h"
#include "platform/system/folders.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/theme/theme.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/database/landing_write.h"
#include "support/database/test_server.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"

#include <QDir>
#include <QGroupBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(180'000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The rows of the sample's lines of equity and liabilities after `rows`: these tests' trial balance gives them
/// nothing, and each shows `value`.
QStringList AndClaims(QStringList rows, const QString& value)
{
    for (const char* code : {"L", "L1", "L2", "L3", "L4"})
        rows << code + value;
    return rows;
}

/// Calder Mills of the sample firm, whose statement lines take the accounts mapped to them from its trial balance:
/// debtors of 15,500.00, the bank and petty cash of 120,000.00 and 2,499.00, sales of 250,000.00 on the credit side.
class StatementsJourney : public testing::Test
{
protected:
    StatementsJourney()
    {
        // In place of the formulas that the engagement took from the methodology: each line takes one amount alone.
        for (const char* formulas : {"AS_AUDIT_ACCOUNT_ITEMS_FORMULAS", "AS_AUDIT_ACCOUNT_ISITEMS_FORML"})
            db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(formulas), {{"A", firm.engagement}});
        for (const char* table : {"AS_AUDIT_ACCOUNT_ITEMS", "AS_AUDIT_ACCOUNT_ISITEMS"})
            db.execute(
                QString("update %1 set ITEM_CALC_TYPE = 2 where AUDIT_ID = :A and ITEM_CALC_TYPE = 0").arg(table),
                {{"A", firm.engagement}});
        for (const auto& [table, formulas, column, value] :
             {std::tuple{"AS_AUDIT_ACCOUNT_ITEMS", "AS_AUDIT_ACCOUNT_ITEMS_FORMULAS", "ACCOUNTITEM_ID", 4},
              {"AS_AUDIT_ACCOUNT_ISITEMS", "AS_AUDIT_ACCOUNT_ISITEMS_FORML", "ACCOUNTISITEM_ID", 3}})
            db.execute(QString("insert into %1 (%2, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE, FILTER_TYPE) select ITEM_ID, "
                               "AUDIT_ID, 0, %3, 0 from %4 where AUDIT_ID = :A and ITEM_CALC_TYPE = 2")
                           .arg(formulas, column)
                           .arg(value)
                           .arg(table),
                       {{"A", firm.engagement}});
        store("START", "1100", 15500);
        store("START", "1200", 120000);
        store("START", "1230", 2499);
        store("START", "4000", 0, 250000);
    }

    void store(const QString& version, const char* account, int debit, int credit = 0)
    {
        const int ob = credit ? credit : 0;
        db.execute("execute procedure UPDATE_AD_TB_" + version +
                       "((select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = :C), "
                       ":A, null, 0, 0, 0, :OB, :KD, :KC)",
                   {{"A", firm.engagement}, {"C", account}, {"OB", ob}, {"KD", debit}, {"KC", credit}});
    }

    /// "code|current|period -1" of the final version as stored, from a second connection.
    QStringList storedFinal()
    {
        return db.rows("select L.ITEM_SHIF, coalesce(cast(R.CURRENT_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(R.PREVIOUS_VALUE as varchar(20)), '-') from AD_ACCOUNTITEMS_REPORT R "
                       "join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = R.ACCOUNTITEM_ID and L.AUDIT_ID = R.AUDIT_ID "
                       "where R.AUDIT_ID = :A and R.RDTYPE = 0 and coalesce(R.CURRENT_VALUE, R.PREVIOUS_VALUE) "
                       "is not null order by L.ITEM_NO",
                       {{"A", firm.engagement}});
    }

    TAuditReportDataStatementForm& openStatementFP()
    {
        OpenEngagement(app, "Calder Mills Ltd");
        return app.open<TAuditReportDataStatementForm>("acRDStatementFP");
    }

    /// Opens the final editor from the window's "Final" tab and runs `work` in it.
    void editFinal(TAuditReportDataStatementForm& window, std::function<void(TAuditReportDataStatementEdit&)> work)
    {
        UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(1);
        ui.expectDialog<TAuditReportDataStatementEdit>(std::move(work));
        ui.trigger(window, "acEditData");
    }

    /// "Calculate" in the editor with the choices of its dialog.
    void calculate(TAuditReportDataStatementEdit& editor, int source, bool current = false, bool earlier = true)
    {
        ui.expectDialog<TAuditReportDataStatementsCopyFromInitialDialog>(
            [&](TAuditReportDataStatementsCopyFromInitialDialog& dialog) {
                dialog.mtChoice.set("SOURCE", source);
                dialog.mtChoice.set("COPY_CURRENT", current ? 1 : 0);
                dialog.mtChoice.set("COPY_PRECURRENT", earlier ? 1 : 0);
                ui.trigger(dialog, "Copy");
            });
        ui.trigger(editor, "acCopyFromInitialReport");
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
};

// The bar "Data" sets its commands apart in three groups: printing, editing and refreshing.
TEST_F(StatementsJourney, TheStatementsBarSetsPrintingEditingAndRefreshingApart)
{
    openStatementFP();
    UiDriver::settle();
    const RibbonButton* editData = nullptr;
    for (const RibbonButton* button : app.mainWindow().findChildren<RibbonButton*>())
        if (button->isVisible() && button->accessibleName() == "Edit data")
            editData = button;
    ASSERT_NE(editData, nullptr);
    std::vector<std::pair<int, QString>> shown;
    for (const QWidget* widget : editData->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (widget->isVisible()) {
            const auto* button = qobject_cast<const RibbonButton*>(widget);
            shown.emplace_back(widget->x() * 100 + widget->y(), button ? button->accessibleName() : "|");
        }
    std::ranges::sort(shown);
    QStringList bar;
    for (const auto& [place, caption] : shown)
        bar << caption;
    EXPECT_EQ(bar.join(' '), "Print | Edit data Edit items | Refresh");
}

TEST_F(StatementsJourney, TheFinalStatementIsCalculatedFromEachSourceCancelKeepsNothingAndACompletedEngagementRefuses)
{
    auto& window = openStatementFP();
    // The initial version is computed from the trial balance: 15.5 thousand is 16, 2.499 is 2.
    EXPECT_THAT(GridDriver(window.dgInitial).rows({"ITEM_SHIF", "CURRENT_VALUE"}),
                ElementsAreArray(AndClaims({"A|138", "A1|16", "A2|122"}, "|0")));
    ui.screenshot(app.mainWindow(), "statement-fp");

    // The periods to copy stand indented under the copy, before the other sources; choosing a source is the choice.
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        ui.expectDialog<TAuditReportDataStatementsCopyFromInitialDialog>(
            [&](TAuditReportDataStatementsCopyFromInitialDialog& dialog) {
                const auto at = [&](const char* name) {
                    QWidget& widget = UiDriver::find<QWidget>(dialog, name);
                    EXPECT_TRUE(widget.isVisible()) << name;
                    return widget.mapTo(&dialog, QPoint());
                };
                const QPoint copy = at("rbCopyDataFromInitialReport"), current = at("COPY_CURRENT"),
                             earlier = at("COPY_PRECURRENT"), fromFinal = at("rbCalculateFromFinalTB"),
                             control = at("rbCalculateFromControlTB");
                EXPECT_TRUE(dialog.rbCopyDataFromInitialReport.isChecked());
                EXPECT_GT(current.x(), copy.x() + 10);
                EXPECT_EQ(earlier.x(), current.x());
                EXPECT_EQ(fromFinal.x(), copy.x());
                EXPECT_EQ(control.x(), copy.x());
                EXPECT_TRUE(copy.y() < current.y() && current.y() < earlier.y() && earlier.y() < fromFinal.y() &&
                            fromFinal.y() < control.y());
                EXPECT_TRUE(dialog.findChildren<QGroupBox*>().isEmpty());
                ui.screenshot(dialog, "statement-calculate");
                QTest::mouseClick(&dialog.rbCalculateFromControlTB, Qt::LeftButton);
                EXPECT_EQ(dialog.Choice("SOURCE"), int(TAuditReportDataStatementEdit::FromControlTB));
                dialog.mtChoice.set("SOURCE", int(TAuditReportDataStatementEdit::FromFinalTB));
                EXPECT_TRUE(dialog.rbCalculateFromFinalTB.isChecked());
                ui.trigger(dialog, "Cancel");
            });
        ui.trigger(editor, "acCopyFromInitialReport");
        ui.trigger(editor, "acCancel");
    });

    // Copying the initial version's current period, then Cancel: nothing is stored.
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        calculate(editor, TAuditReportDataStatementEdit::CopyInitial, true, true);
        EXPECT_THAT(GridDriver(editor.dgStatement).rows({"ITEM_SHIF", "CURRENT_VALUE"}),
                    ElementsAreArray(AndClaims({"A|138", "A1|16", "A2|122"}, "|0")));
        ui.trigger(editor, "acCancel");
    });
    EXPECT_TRUE(storedFinal().isEmpty());

    // The same with Save, and a period -1 typed beside it.
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        calculate(editor, TAuditReportDataStatementEdit::CopyInitial, true, false);
        GridDriver grid(editor.dgStatement);
        grid.select("ITEM_SHIF", "A1");
        grid.type("PREVIOUS_VALUE", "20");
        ui.screenshot(editor, "statement-fp-final-edit");
        ui.trigger(editor, "acSave");
    });
    EXPECT_THAT(storedFinal(), ElementsAreArray(AndClaims({"A|138|-", "A1|16|20", "A2|122|-"}, "|0|-")));
    // The window reads both versions again; the variance is current minus period -1, in percent of the current
    // value, and stays empty against a period without a value.
    EXPECT_THAT(GridDriver(window.dgFinal)
                    .rows({"ITEM_SHIF", "CURRENT_VARIANCE_V", "CURRENT_VARIANCE_P", "PREVIOUS_VARIANCE_P"}),
                ElementsAreArray(AndClaims({"A|||", "A1|-4|-25|", "A2|||"}, "||0|")));

    // From the final trial balance, which a posted misstatement has not touched, and then from the control one.
    store("FINISH", "1100", -3000);
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        calculate(editor, TAuditReportDataStatementEdit::FromFinalTB);
        EXPECT_THAT(GridDriver(editor.dgStatement).rows({"ITEM_SHIF", "CURRENT_VALUE", "PREVIOUS_VALUE"}),
                    ElementsAreArray(AndClaims({"A|138|", "A1|16|20", "A2|122|"}, "||")));
        calculate(editor, TAuditReportDataStatementEdit::FromControlTB);
        ui.trigger(editor, "acSave");
    });
    EXPECT_THAT(storedFinal(), ElementsAre("A|-3|-", "A1|-3|20"));
    ui.screenshot(app.mainWindow(), "statement-fp-final");
    EXPECT_EQ(GridDriver(window.dgFinal).style(0, "CURRENT_VALUE").color, QColor(Qt::red));

    // Completed from elsewhere while the editor is open: the server refuses the calculation.
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A",
                   {{"A", firm.engagement}});
        ui.expectError("ERRAUDITISCOMPLETED");
        calculate(editor, TAuditReportDataStatementEdit::FromFinalTB);
        ui.trigger(editor, "acCancel");
    });
    EXPECT_THAT(storedFinal(), ElementsAre("A|-3|-", "A1|-3|20"));
}

// On a completed engagement neither statement's data nor its lines can change any more: both windows grey the two
// commands, which would only be refused.
TEST_F(StatementsJourney, OnACompletedEngagementNeitherStatementOffersItsDataOrItsItems)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    OpenEngagement(app, "Calder Mills Ltd");
    app.trigger("acRDStatementFP");
    app.trigger("acRDIncomeStatement");
    QStringList offered;
    for (TVelTemplateBaseForm* form : TFormUtils::Forms())
        if (auto* window = dynamic_cast<TAuditReportDataStatementForm*>(form))
            for (const char* command : {"acEditData", "acEditNomenclature"})
                offered << QString("%1 %2").arg(command, UiDriver::isEnabled(*window, command) ? "enabled" : "greyed");
    EXPECT_EQ(offered.join(", "), "acEditData greyed, acEditNomenclature greyed, acEditData greyed, "
                                  "acEditNomenclature greyed");
}

TEST_F(StatementsJourney, TheInitialStatementIsEditedInItsSheetAndTheWindowShowsWhatTheServerComputesOfIt)
{
    // The assessment of the cash line keeps its own columns: the sheet writes only its note.
    db.execute(
        "insert into AD_ACCOUNTITEMS_MATERIALITY (ACCOUNTITEM_ID, AUDIT_ID, IS_MATERIAL, NOTE) select ITEM_ID, "
        "AUDIT_ID, 1, 'Counted at year end' from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A2'",
        {{"A", firm.engagement}});
    auto& window = openStatementFP();
    using Sheet = TAuditReportDataStatementEditInitial;
    const auto edit = [&](std::function<void(Sheet&, Worksheet&, int a, int a1, int a2)> work) {
        ui.expectDialog<Sheet>([&](Sheet& editor) {
            Worksheet sheet = editor.Sheet().sheet(1);
            const auto row = [&](const char* code) {
                return editor.RowOf(editor.qryStatement.find("ITEM_SHIF", QString(code))["ITEM_ID"].toInt64());
            };
            work(editor, sheet, row("A"), row("A1"), row("A2"));
        });
        ui.trigger(window, "acEditData");
    };
    const auto stored = [&] {
        return db.rows("select L.ITEM_SHIF, coalesce(cast(R.CURRENT_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(R.PREVIOUS_VALUE as varchar(20)), '-') from AD_ACCOUNTITEMS_REPORT R "
                       "join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = R.ACCOUNTITEM_ID and L.AUDIT_ID = R.AUDIT_ID "
                       "where R.AUDIT_ID = :A and R.RDTYPE = 1 order by L.ITEM_NO",
                       {{"A", firm.engagement}});
    };

    edit([&](Sheet& editor, Worksheet& sheet, int a, int a1, int a2) {
        using enum Sheet::TColumn;
        EXPECT_EQ(sheet.name(), "Report");
        EXPECT_TRUE(sheet.isProtected());
        for (const int hidden : {colTB, colFromCorrections, colRowTotal, colUnfiltered})
            EXPECT_TRUE(sheet.isColumnHidden(hidden)) << hidden;
        // The parent adds its children's calculated values and corrections; a line that takes the trial balance shows
        // its amount in thousands; the note is the comment of the correction.
        EXPECT_EQ(sheet.cell(a, colCalculated).formula(), QString("=D%1+E%2+E%3").arg(a).arg(a1).arg(a2));
        EXPECT_EQ(sheet.cell(a, colCurrent).value().toInt(), 138);
        EXPECT_EQ(sheet.cell(a1, colTB).value().toInt(), 16);
        EXPECT_EQ(sheet.cell(a2, colCorrection).note(), "Counted at year end");
        // The additions and the earlier periods are the cells the user may change.
        sheet.cell(a1, colCorrection).setValue(4);
        sheet.cell(a2, colCorrection).setValue(-200);
        sheet.cell(a2, colPrevious).setValue(90);
        EXPECT_EQ(sheet.cell(a, colCurrent).value().toInt(), -58);
        EXPECT_EQ(sheet.cell(a, colFromCorrections).value().toInt(), -196);
        // Once the sheet settles, the parent's addition shows its children's corrections beside its own, which it
        // keeps as its value; a line whose corrections are its own shows them plainly.
        sheet.cell(a, colCorrection).setValue(5);
        QTRY_COMPARE(sheet.cell(a, colCorrection).text(), "-196 + 5");
        EXPECT_EQ(sheet.cell(a, colCorrection).value().toInt(), 5);
        EXPECT_EQ(sheet.cell(a, colCurrent).value().toInt(), -53);
        EXPECT_EQ(sheet.cell(a2, colCorrection).text(), "(200)");
        sheet.cell(a, colCorrection).setValue(QVariant());
        QTRY_COMPARE(sheet.cell(a, colCorrection).text(), "");
        EXPECT_FALSE(editor.Sheet().gridLinesShown());
        EXPECT_TRUE(editor.ssItems.findChild<QTabBar*>()->isHidden());
        // The roots are set in a larger font than the lines below them.
        EXPECT_GT(sheet.cell(a, colName).format().fontSize.value_or(0),
                  sheet.cell(a1, colName).format().fontSize.value_or(0));
        ui.screenshot(editor, "statement-fp-initial-sheet");
        // The user may widen a column and heighten a row of the protected sheet from its headers.
        const double width = sheet.columnWidth(colCode), height = sheet.rowHeight(a1);
        for (SheetHeader* header : editor.ssItems.canvas()->findChildren<SheetHeader*>()) {
            const bool columns = header->width() > header->height();
            emit header->resized(columns ? colCode : a1, columns ? 150 : 60);
        }
        EXPECT_GT(sheet.columnWidth(colCode), width + 1);
        EXPECT_GT(sheet.rowHeight(a1), height + 1);
        EXPECT_TRUE(sheet.isProtected());
        // The user may format locked cells beside an open one, from the keyboard; the values stay locked, the open
        // cell stays open, and undoing takes back the format alone.
        OfficeCanvas& canvas = *editor.ssItems.canvas();
        canvas.setFocus();
        editor.ssItems.session()->execute("GoToCell", {{"ToPoint", QString("B%1:F%1").arg(a1)}});
        QTest::keyClick(&canvas, Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(sheet.cell(a1, colCode).format().bold, true);
        EXPECT_EQ(sheet.cell(a1, colCorrection).format().bold, true);
        EXPECT_EQ(sheet.cell(a1, colCode).format().locked, true);
        EXPECT_EQ(sheet.cell(a1, colCorrection).format().locked, false);
        EXPECT_TRUE(sheet.isProtected());
        editor.ssItems.session()->execute("GoToCell", {{"ToPoint", QString("B%1").arg(a1)}});
        editor.ssItems.session()->execute("BackgroundColor", {{"BackgroundColor", int(0xFFFF00)}});
        EXPECT_EQ(sheet.cell(a1, colCode).format().background, QColor(Qt::yellow));
        ui.typeKeys(canvas, "77\r");
        EXPECT_EQ(sheet.cell(a1, colCode).value().toString(), "A1");
        editor.ssItems.session()->execute("Undo");
        editor.ssItems.session()->execute("Undo");
        QTRY_COMPARE(sheet.cell(a1, colCode).format().bold, false);
        EXPECT_TRUE(sheet.isProtected());
        ui.typeKeys(canvas, "77\r");
        EXPECT_EQ(sheet.cell(a1, colCode).value().toString(), "A1");
        ui.trigger(editor, "acSave");
    });
    EXPECT_THAT(stored(), ElementsAre("A1|4|0", "A2|-200|90"));
    EXPECT_EQ(db.rows("select IS_MATERIAL, NOTE from AD_ACCOUNTITEMS_MATERIALITY where AUDIT_ID = :A",
                      {{"A", firm.engagement}}),
              QStringList{"1|Counted at year end"});
    // The window reads what the server computes now, negatives red; reopened, the sheet shows the same.
    GridDriver initial(window.dgInitial);
    EXPECT_THAT(initial.rows({"ITEM_SHIF", "CURRENT_VALUE", "PREVIOUS_VALUE"}),
                ElementsAreArray(AndClaims({"A|-58|0", "A1|20|0", "A2|-78|90"}, "|0|0")));
    EXPECT_EQ(initial.style(0, "CURRENT_VALUE").color, QColor(Qt::red));
    ui.screenshot(app.mainWindow(), "statement-fp-initial");
    edit([&](Sheet& editor, Worksheet& sheet, int a, int, int a2) {
        using enum Sheet::TColumn;
        // Undo has nothing of the build to take back.
        for (int step = 0; step < 5; ++step)
            editor.ssItems.session()->execute("Undo");
        EXPECT_TRUE(sheet.isProtected());
        EXPECT_EQ(sheet.cell(a, colCurrent).value().toInt(), -58);
        EXPECT_EQ(sheet.cell(a2, colPrevious).value().toInt(), 90);
        ui.trigger(editor, "acSave");
    });
    // Saving what was not changed writes nothing.
    EXPECT_THAT(stored(), ElementsAre("A1|4|0", "A2|-200|90"));
}

// The sheet's filters and the formulas over other lines' additions: a total against the filter's sign shows 0 as the
// current period, one with it shows as it is; a formula over the additions of other lines subtracts each of them in
// its owner's calculated value, and a parent that adds only its children leaves such a formula out.
TEST_F(StatementsJourney, TheSheetFiltersEachTotalAndAddsTheAdditionsItsFormulasName)
{
    db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE, "
               "SUBSTRACT_VALUE, ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE) select ITEM_ID, AUDIT_ID, 1, 4, 1, "
               "'A_', 4, 2 from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF in ('A', 'A1')",
               {{"A", firm.engagement}});
    auto& window = openStatementFP();
    using Sheet = TAuditReportDataStatementEditInitial;
    const auto filter = [&](int value) {
        db.execute("update AS_AUDIT_ACCOUNT_ITEMS set ITEM_VALUE_FILTER = :F where AUDIT_ID = :A and ITEM_SHIF = 'A2'",
                   {{"F", value}, {"A", firm.engagement}});
    };
    for (const auto& [valueFilter, current] : {std::pair{1, 0}, {-1, -78}, {0, -78}}) {
        filter(valueFilter);
        ui.expectDialog<Sheet>([&](Sheet& editor) {
            using enum Sheet::TColumn;
            Worksheet sheet = editor.Sheet().sheet(1);
            const auto row = [&](const char* code) {
                return editor.RowOf(editor.qryStatement.find("ITEM_SHIF", QString(code))["ITEM_ID"].toInt64());
            };
            const int a = row("A"), a1 = row("A1"), a2 = row("A2");
            sheet.cell(a1, colCorrection).setValue(4);
            sheet.cell(a2, colCorrection).setValue(-200);
            EXPECT_EQ(sheet.cell(a2, colCurrent).value().toInt(), current) << valueFilter;
            // A1: its 16 less the additions of A1 and A2, 4 and -200; A adds its children and ignores its formula.
            EXPECT_EQ(sheet.cell(a1, colCalculated).value().toInt(), 16 - 4 + 200) << valueFilter;
            EXPECT_EQ(sheet.cell(a, colCalculated).value().toInt(), 212 + 122) << valueFilter;
            ui.trigger(editor, "acCancel");
        });
        ui.trigger(window, "acEditData");
    }
}

// The income statement's editors write its own tables: an addition, a period -1 and a note typed in the initial
// version's sheet, and a current value typed in the final version's grid for a line that had no row of it.
// The statement of financial position's final version opens sorted by code and name; the income statement's keeps
// its lines' order, also once the other window has left its settings behind.
TEST_F(StatementsJourney, OnlyTheStatementOfFinancialPositionsFinalVersionOpensSortedByCodeAndName)
{
    const auto sortedFinal = [](TAuditReportDataStatementForm& window) {
        QStringList sorted;
        for (const char* field : {"ITEM_SHIF", "ITEM_NAME"})
            sorted << QString("%1 %2").arg(field).arg(window.dgFinal.column(field).spec().sortRank);
        return sorted.join(", ");
    };
    auto& position = openStatementFP();
    EXPECT_EQ(sortedFinal(position), QString("ITEM_SHIF 1, ITEM_NAME 2"));
    position.close();
    UiDriver::settle();
    auto& income = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    EXPECT_EQ(sortedFinal(income), QString("ITEM_SHIF 0, ITEM_NAME 0"));
}

// Two who add a line at once, or an import, may give two lines one number. Such lines stand by code, then name and key,
// in every window and in what is printed from them: here the receivables' line is moved to the cash line's number and
// recoded A9, so that its key comes before the cash line's and its code after. The statement and the mapped trial
// balance, which went by number and key, showed A9 first; the final editor, which goes by number and code, A2.
TEST_F(StatementsJourney, LinesThatShareANumberStandByCodeInEveryWindowAndInTheLeadSchedule)
{
    const Params a{{"A", firm.engagement}};
    db.execute(
        "update AS_AUDIT_ACCOUNT_ITEMS set ITEM_NO = 3, ITEM_SHIF = 'A9' where AUDIT_ID = :A and ITEM_SHIF = 'A1'", a);
    const Value schedule =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B12'", a);
    db.execute("insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) select AUDIT_ID, :I, ITEM_ID "
               "from AS_AUDIT_ACCOUNT_FSITEMS where AUDIT_ID = :A and ITEM_CODE = 'A9'",
               {{"A", firm.engagement}, {"I", schedule}});
    const QStringList tied{"A2", "A9"};
    const auto inOrder = [&](const QStringList& codes) {
        QStringList found;
        for (const QString& code : codes)
            if (tied.contains(code.trimmed()))
                found << code.trimmed();
        return found;
    };

    auto& window = openStatementFP();
    EXPECT_EQ(inOrder(GridDriver(window.dgInitial).rows({"ITEM_SHIF"})), tied) << "the statement, as printed";
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        EXPECT_EQ(inOrder(GridDriver(editor.dgStatement).rows({"ITEM_SHIF"})), tied) << "the final editor";
        ui.trigger(editor, "acCancel");
    });
    ui.expectDialog<TReferenceListEditor>([&](TReferenceListEditor& editor) {
        EXPECT_EQ(inOrder(GridDriver(editor, "dgItems").rows({"ITEM_SHIF"})), tied) << "the lines' editor";
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(window, "acEditNomenclature");

    auto& mapped = app.open<TTrialBalanceMappedForm>("acRDTrialBalanceNoteLines");
    QStringList lines;
    for (const Row& row : mapped.mtLines.rows())
        if (row["ACCOUNT_ID"].toInt64() < 0 && !row["IS_SUBTOTAL"].toBool())
            lines << row["ITEM_CODE"].toString();
    EXPECT_EQ(inOrder(lines), tied) << "the mapped trial balance";
    EXPECT_EQ(inOrder(db.rows("select ITEM_CODE from GET_AD_LEADSCHEDULE(:A, :I, 1, 0) where ACCOUNT_ID < 0 "
                              "and IS_SUBTOTAL = 0 order by ITEM_NO",
                              {{"A", firm.engagement}, {"I", schedule}})),
              tied)
        << "the lead schedule";
}

TEST_F(StatementsJourney, TheIncomeStatementsEditorsStoreItsOwnRowsAndNotes)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    using Sheet = TAuditReportDataStatementEditInitial;
    ui.expectDialog<Sheet>([&](Sheet& editor) {
        using enum Sheet::TColumn;
        Worksheet sheet = editor.Sheet().sheet(1);
        const int k = editor.RowOf(editor.qryStatement.find("ITEM_SHIF", QString("K"))["ITEM_ID"].toInt64());
        sheet.cell(k, colCorrection).setValue(-12);
        sheet.cell(k, colCorrection).setNote("Wages accrued");
        sheet.cell(k, colPrevious).setValue(30);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEditData");
    UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(1);
    ui.expectDialog<TAuditReportDataStatementEdit>([&](TAuditReportDataStatementEdit& editor) {
        GridDriver grid(editor.dgStatement);
        grid.select("ITEM_SHIF", "O");
        grid.type("CURRENT_VALUE", "41");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEditData");
    EXPECT_EQ(db.rows("select L.ITEM_SHIF, R.RDTYPE, coalesce(cast(R.CURRENT_VALUE as varchar(20)), '-'), "
                      "coalesce(cast(R.PREVIOUS_VALUE as varchar(20)), '-') from AD_INCOMESTATEMENT_REPORT R "
                      "join AS_AUDIT_ACCOUNT_ISITEMS L on L.ITEM_ID = R.ACCOUNTISITEM_ID and L.AUDIT_ID = R.AUDIT_ID "
                      "where R.AUDIT_ID = :A order by R.RDTYPE, L.ITEM_NO",
                      {{"A", firm.engagement}}),
              (QStringList{"O|0|41|-", "K|1|-12|30"}));
    EXPECT_EQ(
        db.rows("select L.ITEM_SHIF, N.NOTE from AD_INCOMESTATEMENT_MATERIALITY N join AS_AUDIT_ACCOUNT_ISITEMS L "
                "on L.ITEM_ID = N.ACCOUNTISITEM_ID and L.AUDIT_ID = N.AUDIT_ID where N.AUDIT_ID = :A",
                {{"A", firm.engagement}}),
        QStringList{"K|Wages accrued"});
    EXPECT_EQ(
        db.scalar("select count(*) from AD_ACCOUNTITEMS_REPORT where AUDIT_ID = :A", {{"A", firm.engagement}}).toInt(),
        0);
    EXPECT_THAT(GridDriver(window.dgInitial).rows({"ITEM_SHIF", "CURRENT_VALUE", "PREVIOUS_VALUE"}),
                ElementsAre("R|-250|0", "K|-12|30", "O|0|0"));
}

// Two who edit one statement at once each change their own figures of a line: a save writes the columns that its
// editor changed, and a colleague's figure of another period, stored while the editor stood open, stays. In both
// editors, and in both versions.
TEST_F(StatementsJourney, AnEditorsSaveKeepsTheFiguresAColleagueStoredMeanwhileInTheColumnsItLeftAlone)
{
    const auto line = [&](const char* code) {
        return db.scalar("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                         {{"A", firm.engagement}, {"C", code}});
    };
    const auto colleague = [&](const char* code, int version, const QString& values) {
        db.execute(QString("execute procedure UPDATE_RD_SFP_ROW(:L, :A, %1, %2)").arg(version).arg(values),
                   {{"L", line(code)}, {"A", firm.engagement}});
    };
    const auto stored = [&](int version) {
        return db.rows("select L.ITEM_SHIF, coalesce(cast(R.CURRENT_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(R.PREVIOUS_VALUE as varchar(20)), '-'), "
                       "coalesce(cast(R.PREPREVIOUS_VALUE as varchar(20)), '-') from AD_ACCOUNTITEMS_REPORT R "
                       "join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = R.ACCOUNTITEM_ID and L.AUDIT_ID = R.AUDIT_ID "
                       "where R.AUDIT_ID = :A and R.RDTYPE = :V order by L.ITEM_NO",
                       {{"A", firm.engagement}, {"V", version}});
    };
    colleague("A1", 0, "7, 8, 9");
    colleague("A1", 1, "1, 2, 3");
    auto& window = openStatementFP();

    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        GridDriver grid(editor.dgStatement);
        grid.select("ITEM_SHIF", "A1");
        grid.type("CURRENT_VALUE", "70");
        // A line that had no row when the editor read it, and that a colleague gave one meanwhile.
        grid.select("ITEM_SHIF", "A2");
        grid.type("PREPREVIOUS_VALUE", "33");
        colleague("A1", 0, "7, 80, 90");
        colleague("A2", 0, "11, 22, null");
        ui.trigger(editor, "acSave");
    });
    EXPECT_THAT(stored(0), ElementsAre("A1|70|80|90", "A2|11|22|33"));

    using Sheet = TAuditReportDataStatementEditInitial;
    UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(0);
    ui.expectDialog<Sheet>([&](Sheet& editor) {
        using enum Sheet::TColumn;
        Worksheet sheet = editor.Sheet().sheet(1);
        const int a1 = editor.RowOf(line("A1").toInt64());
        sheet.cell(a1, colPrevious).setValue(20);
        colleague("A1", 1, "10, 2, 30");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(window, "acEditData");
    EXPECT_THAT(stored(1), ElementsAre("A1|10|20|30"));
}

// The final editor reads its lines with the stored values of the version in one computation of the statement,
// however many lines the statement has: a reading for each line made a statement of 400 lines take seconds to open.
TEST_F(StatementsJourney, TheFinalEditorReadsItsStatementOnceForAllItsLines)
{
    db.execute("execute block (A bigint = :A) as declare I integer = 0; begin while (I < 400) do begin "
               "insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_CALC_TYPE) "
               "values (900000 + :I, :A, 100 + :I, 'Z' || lpad(:I, 3, '0'), 'Line ' || :I, 0); I = I + 1; end end",
               {{"A", firm.engagement}});
    db.execute("execute procedure UPDATE_RD_SFP_ROW(900007, :A, 0, 70, null, 7)", {{"A", firm.engagement}});
    const auto calls = [&] {
        return db.scalar("select gen_id(GEN_RD_STATEMENT_CALLS, 0) from RDB$DATABASE").toInt64();
    };
    auto& window = openStatementFP();
    const qint64 before = calls();
    editFinal(window, [&](TAuditReportDataStatementEdit& editor) {
        EXPECT_EQ(calls() - before, 1);
        EXPECT_EQ(editor.qryStatement.rowCount(), 408);
        GridDriver grid(editor.dgStatement);
        grid.select("ITEM_SHIF", "Z007");
        EXPECT_EQ(grid.current("CURRENT_VALUE"), "70");
        EXPECT_EQ(grid.current("PREPREVIOUS_VALUE"), "7");
        ui.trigger(editor, "acCancel");
    });
}
// The sheet is paper, white in every palette: its shading and its figures are those of the light palette, not a
// dark palette's light text on the sheet's white.
TEST_F(StatementsJourney, TheInitialStatementsSheetKeepsPapersColoursInADarkPalette)
{
    Theme::instance().setPaletteName("Dark");
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    auto& window = openStatementFP();
    using Sheet = TAuditReportDataStatementEditInitial;
    ui.expectDialog<Sheet>([&](Sheet& editor) {
        using enum Sheet::TColumn;
        Worksheet sheet = editor.Sheet().sheet(1);
        const auto row = [&](const char* code) {
            return editor.RowOf(editor.qryStatement.find("ITEM_SHIF", QString(code))["ITEM_ID"].toInt64());
        };
        const int a = row("A"), a1 = row("A1");
        // A plain correction, and the parent's, which shows its children's beside its own.
        sheet.cell(a1, colCorrection).setValue(4);
        sheet.cell(a, colCorrection).setValue(5);
        QTRY_COMPARE(sheet.cell(a, colCorrection).text(), "4 + 5");
        const auto onPaper = [&](int line, int column) {
            const CellFormat format = sheet.cell(line, column).format();
            const QColor ground = format.background.value_or(QColor()).isValid() ? *format.background : Qt::white;
            return QString("%1 on %2")
                .arg(format.textColor.value_or(Qt::black).lightness() < 100 ? "dark" : "light",
                     ground.lightness() > 200 ? "light" : "dark");
        };
        for (const auto& [line, column] : {std::pair{a1, colCalculated},
                                           {a1, colCurrent},
                                           {a1, colCorrection},
                                           {a, colCalculated},
                                           {a, colCorrection}})
            EXPECT_EQ(onPaper(line, column), "dark on light") << "row " << line << ", column " << column;
        ui.trigger(editor, "acCancel");
    });
    ui.trigger(window, "acEditData");
}

TEST_F(StatementsJourney, TheStoredRowsAndTheLogsTravelAsRawFilesThatSkipAnEngagementNoLongerOpen)
{
    OpenEngagement(app, "Calder Mills Ltd");
    IAuditReportDataItems& items = AuditApp->Audits().CurrentAudit()->Part<IAuditReportDataItems>();
    db.execute("execute procedure CALC_RD_STATEMENTFP_TB(:A, 0)", {{"A", firm.engagement}});
    db.execute("execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 0, 0, 1)", {{"A", firm.engagement}});
    db.execute("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER, DOC_DESC, KONT_SUM) values (:A, '17', 'Фактура', 12.5)",
               {{"A", firm.engagement}});
    const auto journal = [&] {
        return db.rows("select DIARY_ID, DOC_NUMBER, DOC_DESC, KONT_SUM from AD_DOC_DIARY where AUDIT_ID = :A",
                       {{"A", firm.engagement}});
    };
    const QStringList statement = storedFinal(), log = journal();
    ASSERT_FALSE(statement.isEmpty());
    QTemporaryDir folder;
    const QString base = folder.path() + "/";
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        items.ExportToRawFile(read, base);
        read.commit();
    }
    for (const char* file : {"Statements_SFP", "Statements_IS", "Statements_Transactions", "Statements_VAT_Sales"})
        EXPECT_TRUE(QFile::exists(base + file)) << file;
    const auto clear = [&] {
        db.execute("delete from AD_ACCOUNTITEMS_REPORT where AUDIT_ID = :A", {{"A", firm.engagement}});
        db.execute("delete from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", firm.engagement}});
    };
    const auto apply = [&] {
        Transaction write(VelDM->cnVel);
        write.start();
        items.ImportFromRawFile(write, base);
        write.commit();
    };
    clear();
    apply();
    EXPECT_EQ(storedFinal(), statement);
    EXPECT_EQ(journal(), log);

    // A statement's rows skip an engagement that may no longer change; a log's view refuses it.
    clear();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    EXPECT_THAT(errorOf(apply), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_TRUE(storedFinal().isEmpty());
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(StatementsJourney, AReturnFromOfflineWritesOnlyTheRowsTheCopyCreatedChangedOrDeleted)
{
    OpenEngagement(app, "Calder Mills Ltd");
    IAuditReportDataItems& items = AuditApp->Audits().CurrentAudit()->Part<IAuditReportDataItems>();
    const Params a{{"A", firm.engagement}};
    const auto line = [&](const char* code) {
        return db.scalar("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                         {{"A", firm.engagement}, {"C", code}});
    };
    const auto enter = [&](const char* code, int current, int previous) {
        db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 0, :C, :P, null)",
                   {{"L", line(code)}, {"A", firm.engagement}, {"C", current}, {"P", previous}});
    };
    enter("A", 100, 90);
    enter("A1", 10, 9);
    // As an offline copy holds the rows it was given, its statement lines among them: unstamped, its changes logged
    // from then on.
    db.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    db.execute("update AD_ACCOUNTITEMS_REPORT set CREATEDON = null, MODIFIEDON = null where AUDIT_ID = :A", a);
    db.execute("update AS_AUDIT_ACCOUNT_ITEMS set CREATEDON = null, MODIFIEDON = null where AUDIT_ID = :A", a);
    db.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    db.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    enter("A1", 11, 9);
    enter("A2", 20, 19);
    db.execute("delete from VIEW_USER_RD_SFP_S where ACCOUNTITEM_ID = :L and AUDIT_ID = :A and RDTYPE = 0",
               {{"L", line("A")}, {"A", firm.engagement}});
    QTemporaryDir folder;
    const QString base = folder.path() + "/";
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        items.ExportOfflineDataToRawFile(read, base);
        read.commit();
    }
    for (const char* suffix : {"-i", "-u", "-d"})
        EXPECT_TRUE(QFile::exists(base + "Statements_SFP" + suffix)) << suffix;
    db.execute("execute procedure LOG_TABLES_ACTIVE(0)");

    // Meanwhile the server kept the rows as they were, and someone changed period -1 of the line the copy deleted.
    db.execute("delete from AD_ACCOUNTITEMS_REPORT where AUDIT_ID = :A", a);
    enter("A", 100, 95);
    enter("A1", 10, 9);
    // Applied inside a merge of the return, as the program applies it.
    {
        Transaction write(VelDM->cnVel);
        openOfflineMerge(db, write, firm.engagement);
        items.ImportOfflineDataFromRawFileNew(write, base);
        items.ImportOfflineDataFromRawFileUpdated(write, base);
        items.ImportOfflineDataFromRawFileDeleted(write, base);
        write.commit();
    }
    EXPECT_THAT(storedFinal(), ElementsAre("A1|11|9", "A2|20|19"));

    // A completed engagement takes none of it.
    db.execute("delete from AD_ACCOUNTITEMS_REPORT where AUDIT_ID = :A", a);
    enter("A1", 10, 9);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", a);
    Transaction write(VelDM->cnVel);
    openOfflineMerge(db, write, firm.engagement);
    items.ImportOfflineDataFromRawFileNew(write, base);
    items.ImportOfflineDataFromRawFileUpdated(write, base);
    items.ImportOfflineDataFromRawFileDeleted(write, base);
    write.commit();
    EXPECT_THAT(storedFinal(), ElementsAre("A1|10|9"));
}

// The income statement's window read the sales before a colleague stored more of them; the engagement file written
// while the window stays open has the stored sales, and so does the window once the file is written.
TEST_F(StatementsJourney, TheEngagementFileHasTheStatementAsStoredThoughItsWindowReadItBefore)
{
    OpenEngagement(app, "Calder Mills Ltd");
    auto& income = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    EXPECT_THAT(GridDriver(income.dgInitial).rows({"ITEM_SHIF", "CURRENT_VALUE"}), ElementsAre("R|-250", "K|0", "O|0"));
    store("START", "4000", 0, 300000);
    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path());
    settings.SetCreateHTMLFiles(false);
    AuditApp->Audits().CurrentAudit()->Part<IAuditReportDataItems>().SaveToAuditArchive(settings);
    EXPECT_EQ(RunTool("xmllint", {"--xpath", "string(/IncomeStatement/Initial/Row[@Shif='R']/@Current)",
                                  folder.filePath("items/RD_IncomeStatement.xml")})
                  .trimmed(),
              "-300");
    EXPECT_THAT(GridDriver(income.dgInitial).rows({"ITEM_SHIF", "CURRENT_VALUE"}), ElementsAre("R|-300", "K|0", "O|0"));
}

TEST_F(StatementsJourney, TheEngagementFileGetsEachStatementAsAPageAnIndependentReaderOpensAndAsAPdf)
{
    OpenEngagement(app, "Calder Mills Ltd");
    // The income statement takes the sales with the account's sign for it: a credit turnover, negative and red.
    auto& income = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    GridDriver lines(income.dgInitial);
    EXPECT_THAT(lines.rows({"ITEM_SHIF", "CURRENT_VALUE"}), ElementsAre("R|-250", "K|0", "O|0"));
    EXPECT_EQ(lines.style(0, "CURRENT_VALUE").color, QColor(Qt::red));
    EXPECT_TRUE(UiDriver::isEnabled(income, "acEditNomenclature"));
    ui.screenshot(app.mainWindow(), "income-statement");
    IAuditReportDataItems& items = AuditApp->Audits().CurrentAudit()->Part<IAuditReportDataItems>();
    QTemporaryDir folder;
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html);
        const QString dest = folder.filePath(html ? "html" : "xml");
        // The file's template puts the style sheets beside the pages.
        QDir().mkpath(dest + "/items");
        for (const QString& sheet : QDir(resourcePath("archive/items")).entryList({"*.xsl"}))
            QFile::copy(resourcePath("archive/items/" + sheet), dest + "/items/" + sheet);
        TAuditDataArchiveSettings settings;
        settings.SetDestFolder(dest);
        settings.SetCreateHTMLFiles(html);
        items.SaveToAuditArchive(settings);
        if (html) {
            const QString cells =
                RunTool("xmllint", {"--html", "--xpath", "//td//text()", dest + "/items/RD_StatementFP.html"});
            EXPECT_TRUE(cells.contains("Trade receivables")) << cells.toStdString();
            EXPECT_FALSE(QFile::exists(dest + "/items/RD_StatementFP.xml"));
            const QString negative =
                RunTool("xmllint", {"--html", "--xpath", "string(//td[contains(@class, 'negative')])",
                                    dest + "/items/RD_IncomeStatement.html"});
            EXPECT_EQ(negative.trimmed(), "-250");
        } else {
            EXPECT_EQ(RunTool("xmllint", {"--xpath", "string(/StatementFP/Initial/Row[@Shif='A2']/@Current)",
                                          dest + "/items/RD_StatementFP.xml"})
                          .trimmed(),
                      "122");
            EXPECT_EQ(RunTool("xmllint",
                              {"--xpath", "count(/IncomeStatement/Final/Row)", dest + "/items/RD_IncomeStatement.xml"})
                          .trimmed(),
                      "3");
        }
        const QString printed =
            RunTool("pdftotext", {"-layout", dest + "/items/statements/RD_StatementFP.pdf", "-"}).simplified();
        EXPECT_THAT(printed.toStdString(), HasSubstr("Cash at bank and in hand 122"));
        EXPECT_THAT(printed.toStdString(), HasSubstr("Calder Mills"));
    }
}

/// On the firm's server under the staff's own logins: the assistant, who may only read the engagement, sees its
/// statements, is offered no editor of either version, and has the server refuse her figures and her calculations;
/// the manager's are kept.
TEST(StatementsOnServer, OnlyAMemberWithFullAccessChangesTheStatementsOfAnOpenEngagement)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :E and "
               "STEP_ID = (select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A)",
               {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    const auto stored = [&] {
        return db.rows(
            "select L.ITEM_SHIF, R.CURRENT_VALUE from AD_ACCOUNTITEMS_REPORT R join AS_AUDIT_ACCOUNT_ITEMS L "
            "on L.ITEM_ID = R.ACCOUNTITEM_ID and L.AUDIT_ID = R.AUDIT_ID where R.AUDIT_ID = :A",
            {{"A", firm.engagement}});
    };
    const auto editFinal = [&](const char* login, const std::function<void(TAuditReportDataStatementEdit&)>& work) {
        app.restart(login);
        OpenEngagement(app, "Calder Mills Ltd");
        auto& window = app.open<TAuditReportDataStatementForm>("acRDStatementFP");
        EXPECT_THAT(GridDriver(window.dgInitial).rows({"ITEM_SHIF"}),
                    ElementsAreArray(AndClaims({"A", "A1", "A2"}, "")));
        UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(1);
        ui.expectDialog<TAuditReportDataStatementEdit>([&](TAuditReportDataStatementEdit& editor) {
            GridDriver grid(editor.dgStatement);
            grid.select("ITEM_SHIF", "A1");
            grid.type("CURRENT_VALUE", "5");
            work(editor);
        });
        ui.trigger(window, "acEditData");
        window.close();
    };

    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    for (const char* command : {"acRDStatementFP", "acRDIncomeStatement"}) {
        auto& window = app.open<TAuditReportDataStatementForm>(command);
        for (const int version : {0, 1}) {
            UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(version);
            EXPECT_FALSE(UiDriver::isEnabled(window, "acEditData")) << command << " version " << version;
        }
        window.close();
    }
    {
        Connection assistant(db.options("NAIR"));
        for (const char* refused : {"execute procedure UPDATE_RD_SFP_ROW(:L, :A, 0, 5, null, null)",
                                    "execute procedure CALC_RD_STATEMENTFP_TB(:A, 0)",
                                    "execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 0, 1, 1)"}) {
            Transaction write(assistant);
            EXPECT_THAT(errorOf([&] {
                            write.execute(SqlText::dynamic(refused),
                                          {{"A", firm.engagement},
                                           {"L", db.scalar("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID "
                                                           "= :A and ITEM_SHIF = 'A1'",
                                                           {{"A", firm.engagement}})}});
                        }),
                        HasSubstr("ERRNOPERMISSIONS"))
                << refused;
        }
    }
    EXPECT_TRUE(stored().isEmpty());

    editFinal("OKAFOR", [&](TAuditReportDataStatementEdit& editor) { ui.trigger(editor, "acSave"); });
    EXPECT_EQ(stored(), QStringList{"A1|5"});
}

/// The engagement's statement line A1, as :A and :L.
Params statementLineA1(TestDatabase& db, qint64 engagement)
{
    return {{"A", engagement},
            {"L", db.scalar("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A1'",
                            {{"A", engagement}})}};
}

/// The three periods stored of that line in the final (0) or the initial (1) statement.
QStringList storedPeriods(TestDatabase& db, const Params& line, int version)
{
    return db.rows("select CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE from AD_ACCOUNTITEMS_REPORT "
                   "where AUDIT_ID = :A and ACCOUNTITEM_ID = :L and RDTYPE = :V",
                   Params{line}.set("V", version));
}

/// On the firm's server the partner's figure of a period lands just as the manager's save of another period of the same
/// line is about to be written, after anything the editor read before: the server reads the periods the editor left
/// while it holds the line's row, so his figure stays beside hers.
TEST(StatementsOnServer, AFinalEditorsSaveKeepsAColleaguesFigureStoredJustBeforeItIsWritten)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params line = statementLineA1(db, firm.engagement);
    db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 0, 7, 8, 9)", line);
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TAuditReportDataStatementForm>("acRDStatementFP");
    UiDriver::find<QTabWidget>(window, "lgVersions").setCurrentIndex(1);
    LandingWrite partners(db, "HARLOW",
                          "UPDATE_RD_SFP_ROW(:", "execute procedure UPDATE_RD_SFP_ROW(:L, :A, 0, 7, 80, 9)", line);
    app.ui.expectDialog<TAuditReportDataStatementEdit>([&](TAuditReportDataStatementEdit& editor) {
        GridDriver grid(editor.dgStatement);
        grid.select("ITEM_SHIF", "A1");
        grid.type("CURRENT_VALUE", "70");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(window, "acEditData");
    partners.stop();
    EXPECT_TRUE(partners.landed());
    EXPECT_EQ(storedPeriods(db, line, 0), QStringList{"70|80|9"});
}

/// The same for the initial statement's sheet: the partner's earlier period lands just as the manager's addition to the
/// same line is written, and stays beside it.
TEST(StatementsOnServer, AnInitialSheetsSaveKeepsAColleaguesFigureStoredJustBeforeItIsWritten)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params line = statementLineA1(db, firm.engagement);
    db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 1, 7, 8, 9)", line);
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto& window = app.open<TAuditReportDataStatementForm>("acRDStatementFP");
    LandingWrite partners(db, "HARLOW",
                          "UPDATE_RD_SFP_ROW(:", "execute procedure UPDATE_RD_SFP_ROW(:L, :A, 1, 7, 80, 9)", line);
    using Sheet = TAuditReportDataStatementEditInitial;
    app.ui.expectDialog<Sheet>([&](Sheet& editor) {
        Worksheet sheet = editor.Sheet().sheet(1);
        sheet.cell(editor.RowOf(line["L"].toInt64()), Sheet::colCorrection).setValue(70);
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(window, "acEditData");
    partners.stop();
    EXPECT_TRUE(partners.landed());
    EXPECT_EQ(storedPeriods(db, line, 1), QStringList{"70|80|9"});
}

} // namespace
} // namespace quenley::test
