#include "engagement/common/audit_data_common_dm.h"
#include "financials/lead_schedule/lead_schedule_fixture.h"
#include "financials/misstatements/errors.h"
#include "financials/misstatements/errors_frame.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/widgets/theme/theme.h"
#include "services/reports/reports_module.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/settings/vel_properties.h"

#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>

namespace quenley::test {
namespace {

using testing::ElementsAre;

class LeadScheduleWindows : public LeadScheduleFixture
{
protected:
    LeadScheduleWindows() { services.restart("ANNA"); }
};

TEST_F(LeadScheduleWindows, TheOneColumnScheduleShowsHeadingsAccountsTotalsEntriesAndTheDifferingControl)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        GridDriver rows(form.dgLeadSchedule);
        form.acTreeView.trigger();
        EXPECT_THAT(
            rows.rows({"ITEM_NAME", "ITEM_CODE", "INITIAL_VALUE", "ADJUSTMENTS_DR", "FINAL_VALUE", "CONTROL_VALUE"}),
            ElementsAre("Assets|A||||", "Cash|A1||||", "Cash in hand|501|100.00||100.00|100.00",
                        "Bank|503||20.00|20.00|5.00", "Total: Cash|A1|100.00|20.00|120.00|105.00",
                        "Total: Assets|A|100.00|20.00|120.00|105.00"));
        const int bankRow = rows.rowOf("ITEM_CODE", "503");
        // The errors' warning colour of the user's settings, which marks differing figures in the errors' windows.
        EXPECT_EQ(rows.style(bankRow, "CONTROL_VALUE").background.name(),
                  AppProperties().ColorsProperties.ErrorsColors.Warning.name());
        EXPECT_FALSE(rows.style(rows.rowOf("ITEM_CODE", "501"), "CONTROL_VALUE").background.isValid());
        EXPECT_TRUE(rows.style(rows.rowOf("ITEM_NAME", "Total: Cash"), "ITEM_NAME").italic);

        // The account lists every line of its posted entry, also the other account's; the unposted one is absent.
        rows.select("ITEM_CODE", "503");
        GridDriver entries(form.dgTBFixedDetails);
        EXPECT_EQ(form.DM().mtAdjErrors.rowCount(), 2);
        rows.select("ITEM_CODE", "501");
        EXPECT_EQ(form.DM().mtAdjErrors.rowCount(), 0);
        ui.screenshot(form, "lead_schedule");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

// The paper's own Adjustments page posts a misstatement on petty cash: back on the schedule, the figures have moved,
// as they would after closing and opening the paper.
TEST_F(LeadScheduleWindows, AnEntryPostedOnThePapersAdjustmentsPageMovesTheScheduleAtOnce)
{
    RegisterMisstatements();
    const qint64 entry =
        db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 0, 'Count', null, null, 0, "
                  "null)",
                  {{"A", auditID}, {"ITEM", scheduleID}})
            .toInt64();
    int number = 0;
    for (const auto& [account, debit, credit] : {std::tuple{cash, 0, 40}, std::tuple{sales, 40, 0}})
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :ADJ, :ACC, :NO, 0, 0, 0, 0, :DT, :KT)",
                   {{"A", auditID}, {"ADJ", entry}, {"ACC", account}, {"NO", number++}, {"DT", debit}, {"KT", credit}});

    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        GridDriver rows(form.dgLeadSchedule);
        const auto cashInHand = [&] {
            return rows.rows({"ITEM_CODE", "ADJUSTMENTS_CR", "ADJUSTED_VALUE"})[rows.rowOf("ITEM_CODE", "501")]
                .trimmed();
        };
        rows.select("ITEM_CODE", "501");
        ASSERT_EQ(cashInHand(), "501||100.00");

        QTabWidget& pages = form.Pages();
        auto* adjustments = dynamic_cast<TAuditDataFrameErrors*>(pages.findChild<QWidget*>("fraAdjustments"));
        ASSERT_NE(adjustments, nullptr);
        for (int page = 0; page < pages.count(); ++page)
            if (pages.widget(page)->isAncestorOf(adjustments) || pages.widget(page) == adjustments)
                pages.setCurrentIndex(page);
        ASSERT_TRUE(adjustments->isVisible());
        // The paper's only entry is the current one.
        ASSERT_EQ(GridDriver(adjustments->dgAdjustments).rows().size(), 1);
        ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
            dialog.mtAdjustment.set("ADJUSTMENT_FIXED", 1);
            ui.trigger(dialog, "acSave");
        });
        adjustments->acEditAdjustment.trigger();

        pages.setCurrentIndex(pages.indexOf(pages.findChild<QWidget*>("lgLeadSchedule")));
        EXPECT_EQ(cashInHand(), "501|40.00|60.00");
        EXPECT_EQ(form.DM().mtLeadSchedule["ITEM_CODE"].toString(), "501");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

// The Adjustments page's figures stand on the info colour of the palette in use, also when the palette changes while
// the paper is open.
TEST_F(LeadScheduleWindows, TheAdjustmentsPagesFiguresFollowAChangeOfPalette)
{
    RegisterMisstatements();
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        auto* adjustments = dynamic_cast<TAuditDataFrameErrors*>(form.Pages().findChild<QWidget*>("fraAdjustments"));
        ASSERT_NE(adjustments, nullptr);
        auto* box = adjustments->findChild<QLineEdit*>("edImplementationMateriality");
        ASSERT_NE(box, nullptr);
        const QLineEdit& figure = *box;
        QTabWidget& pages = form.Pages();
        for (int page = 0; page < pages.count(); ++page)
            if (pages.widget(page)->isAncestorOf(adjustments))
                pages.setCurrentIndex(page);
        ui.screenshotInBothPalettes(form, "lead_schedule/adjustments_page");
        const auto ground = [&] { return figure.palette().color(QPalette::Base).name().toStdString(); };
        const QColor info = AppProperties().ColorsProperties.CommonColors.Info;
        EXPECT_EQ(ground(), themedBackground(info).name().toStdString());
        Theme::instance().setPaletteName("Dark");
        const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
        EXPECT_EQ(ground(), themedBackground(info).name().toStdString()) << "in the dark palette";
        EXPECT_LT(figure.palette().color(QPalette::Base).lightness(), 128);
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

// An entry posted meanwhile on an account that had no figures brings it into the schedule above the row in focus,
// which moves every row below one down: coming back to the schedule, the focus is on the account or total it was on,
// and so are the cell's tickmarks, not on its new neighbour.
TEST_F(LeadScheduleWindows, ComingBackToTheScheduleKeepsTheFocusOnItsAccountThoughAnAccountAppearedAbove)
{
    RegisterMisstatements();
    const qint64 petty = addAccount("500", "Petty cash", cashLine);
    const qint64 till = addAccount("499", "Till", cashLine);
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        GridDriver rows(form.dgLeadSchedule);
        QTabWidget& pages = form.Pages();
        const int schedule = pages.indexOf(pages.findChild<QWidget*>("lgLeadSchedule"));
        for (const auto& [column, focused, appearing] :
             {std::tuple{"ITEM_CODE", "501", petty}, std::tuple{"ITEM_NAME", "Total: Cash", till}}) {
            SCOPED_TRACE(focused);
            rows.select(column, focused);
            ASSERT_EQ(rows.current(column), focused);
            const int row = rows.rowOf(column, focused);
            // Posted on the paper's Adjustments page, or by a colleague: the schedule reads it on coming back.
            addEntry(0, true, {{appearing, 3, 0}, {sales, 0, 3}});
            pages.setCurrentIndex(schedule == 0 ? 1 : 0);
            pages.setCurrentIndex(schedule);
            ASSERT_EQ(rows.rowOf(column, focused), row + 1) << "no account appeared above";
            EXPECT_EQ(rows.current(column), focused);
            EXPECT_EQ(form.DM().mtLeadSchedule[column].toString(), focused);
        }
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

// A filter typed into the schedule's filter row is for that look: opened again, the schedule shows every account and
// total, not only those the last filter let through.
TEST_F(LeadScheduleWindows, AFilterOfTheScheduleIsNotKeptForItsNextOpening)
{
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again);
        ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
            GridDriver rows(form.dgLeadSchedule);
            const auto codes = [&] {
                QStringList shown = rows.rows({"ITEM_CODE"});
                for (QString& code : shown)
                    code = code.trimmed();
                return shown;
            };
            EXPECT_EQ(codes(), (QStringList{"A", "A1", "501", "503", "A1", "A"}));
            if (!again) {
                rows.filter("ITEM_CODE", "501");
                ASSERT_EQ(codes(), (QStringList{"A", "A1", "501"}));
            }
            ui.trigger(form, "acClose");
        });
        choose("miItemEdit");
        ui.verify();
    }
}

// The total of a long heading is longer than the column of names: its row grows to show it whole rather than end it
// in "...".
TEST_F(LeadScheduleWindows, AHeadingsTotalTooLongForItsColumnTakesASecondLine)
{
    db.execute("update AS_AUDIT_ACCOUNT_ITEMS set ITEM_NAME = :NAME where ITEM_ID = :ID",
               {{"ID", cashLine}, {"NAME", "Cash at bank and in hand, deposits and short-term investments"}});
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        // One font for every row, so that only the text can make a row taller.
        form.acChangeFonts.trigger();
        ASSERT_FALSE(form.acChangeFonts.isChecked());
        GridDriver rows(form.dgLeadSchedule);
        const GridGeometry& places = form.dgLeadSchedule.view().places();
        const int total =
            rows.rowOf("ITEM_NAME", "Total: Cash at bank and in hand, deposits and short-term investments");
        ASSERT_GE(total, 0);
        EXPECT_GT(places.rowHeight(total), places.rowHeight(rows.rowOf("ITEM_CODE", "503")) * 3 / 2);
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

// The headings' own fonts come and go on the cells at once, not only once the focus next moves.
TEST_F(LeadScheduleWindows, UseDifferentFontsRedrawsTheHeadingsAtOnce)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        ASSERT_TRUE(form.acChangeFonts.isChecked());
        GridDriver rows(form.dgLeadSchedule);
        const auto heading = [&] { return rows.shown(rows.rowOf("ITEM_CODE", "A1"), "ITEM_NAME"); };
        const QImage ownFonts = heading();
        form.acChangeFonts.trigger();
        UiDriver::settle();
        const QImage oneFont = heading();
        EXPECT_NE(oneFont, ownFonts);
        form.acChangeFonts.trigger();
        UiDriver::settle();
        EXPECT_EQ(heading(), ownFonts);
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

class SixColumnLeadSchedule : public LeadScheduleFixture
{
protected:
    SixColumnLeadSchedule() : LeadScheduleFixture(0) { services.restart("ANNA"); }
};

TEST_F(SixColumnLeadSchedule, EveryTabShowsOneVersionBesideTheNames)
{
    addEntry(0, true, {{cash, 1234567, 0}, {sales, 0, 1234567}});
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        const QStringList names{"ITEM_NAME", "ITEM_CODE", "TB_REPORT_NAME"};
        const char* const versions[] = {"INITIAL", "ADJUSTMENTS", "ADJUSTED", "RECLASSIFICATIONS",
                                        "FINAL",   "CONTROL",     "PREVIOUS"};
        for (int tab = 0; tab < 7; ++tab) {
            form.tcNoteLines.setCurrentIndex(tab);
            QStringList shown;
            for (const GridColumn* column : form.dgLeadSchedule.columns().visible())
                shown << column->name();
            QStringList expected = names;
            if (tab == 1)
                expected << "ADJUSTMENTS_COUNT";
            if (tab == 3)
                expected << "RECLASSIFICATIONS_COUNT";
            for (const char* part : {"OB_DR", "OB_CR", "TO_DR", "TO_CR", "CB_DR", "CB_CR"})
                expected << QString(versions[tab]) + '_' + part;
            if (tab == 0)
                expected << "INITIAL_NOTES";
            EXPECT_EQ(shown, expected) << tab;
        }
        GridDriver rows(form.dgLeadSchedule);
        form.tcNoteLines.setCurrentIndex(2);
        EXPECT_EQ(rows.cell(rows.rowOf("ITEM_CODE", "503"), "ADJUSTED_CB_DR"), "320.00");
        // The schedule, not its details, has the most of the window.
        const auto* panes = form.findChild<QSplitter*>("spLeadSchedule");
        ASSERT_TRUE(panes);
        EXPECT_GT(form.dgLeadSchedule.height(), panes->height() / 2);
        // The window opens wide enough for the Initial tab's columns, its notes included, without a scroll.
        form.tcNoteLines.setCurrentIndex(0);
        UiDriver::settle();
        EXPECT_EQ(form.dgLeadSchedule.view().horizontalScrollBar()->maximum(), 0);
        // So are the posted entries beside their note: the six amounts, both results and the date, each read whole,
        // an amount of a million among them.
        GridDriver entries(form.dgTBFixedDetails);
        for (const char* line : {"503", "501"}) {
            SCOPED_TRACE(line);
            rows.select("ITEM_CODE", line);
            ASSERT_EQ(form.DM().mtAdjErrors.rowCount(), 2);
            UiDriver::settle();
            EXPECT_EQ(form.dgTBFixedDetails.view().horizontalScrollBar()->maximum(), 0);
            for (const GridColumn* column : form.dgTBFixedDetails.columns().visible())
                for (const QString& account : {QString(line), QString("702")})
                    EXPECT_TRUE(entries.showsWhole(entries.rowOf("ACCOUNT_SHIF", account), column->name()))
                        << column->name().toStdString() << ' ' << account.toStdString() << ' '
                        << qPrintable(entries.cell(entries.rowOf("ACCOUNT_SHIF", account), column->name()));
        }
        ui.screenshot(form, "lead_schedule_6c");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(LeadScheduleWindows, ItPrintsItsLinesAccountsAndTotalsThroughItsOwnLayout)
{
    RegisterReports();
    RegisterEngagementCommonData();
    auto& schedule = dynamic_cast<TAuditDataItemLeadSchedule&>(b12());
    const std::unique_ptr<TReportTemplate> report = schedule.GetReportTemplate();
    EXPECT_EQ(report->TemplateType(), "Audit.LeadSchedule");
    const QString pdf = folder.filePath("schedule.pdf");
    ASSERT_TRUE(report->SaveDefaultReport(pdf));
    const QString text = pdfText(readFile(pdf)).simplified();
    for (const char* shown : {"501 Cash in hand 0.00 100.00", "A1 Total: Cash 0.00 100.00 20.00",
                              "A Total: Assets 0.00 100.00 20.00 0.00 120.00 0.00 120.00 105.00"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// The report of the paper, whose data set "Lead Schedule" holds its lines.
std::unique_ptr<TReportTemplate> ReportOf(TAuditDataItem& paper)
{
    RegisterReports();
    RegisterEngagementCommonData();
    return dynamic_cast<TAuditDataItemLeadSchedule&>(paper).GetReportTemplate();
}

/// The report's lines give the deepest level of their rows, in each layout, as "MAX_LEVEL" in every row.
void ExpectTheReportReadsTheDeepestLevel(TAuditDataItem& paper)
{
    const std::unique_ptr<TReportTemplate> report = ReportOf(paper);
    DataSet& lines = report->DatasetList.at("Lead Schedule").GetDataSet();
    int deepest = -1;
    for (const Row& row : lines.rows())
        deepest = std::max(deepest, row["ITEM_LEVEL"].toInt());
    ASSERT_GT(deepest, 0);
    lines.first();
    EXPECT_EQ(lines["MAX_LEVEL"].toInt(), deepest);
    lines.last();
    EXPECT_EQ(lines["MAX_LEVEL"].toInt(), deepest);
}

/// A line's flags reach the template as true or false, as the window reads them: a total, a line of the statements
/// rather than an account, and a control value that differs.
void ExpectTheReportsFlagsAreTrueOrFalse(TAuditDataItem& paper)
{
    const std::unique_ptr<TReportTemplate> report = ReportOf(paper);
    DataSet& lines = report->DatasetList.at("Lead Schedule").GetDataSet();
    QStringList seen;
    for (const Row& row : lines.rows())
        for (const char* flag : {"IS_SUBTOTAL", "IsItem", "Warning"}) {
            const Value value = row[flag];
            EXPECT_EQ(value.type(), FieldType::Boolean) << flag << " is " << value.toString().toStdString();
            if (value.toBool())
                seen << flag;
        }
    seen.removeDuplicates();
    EXPECT_TRUE(seen.contains("IS_SUBTOTAL") && seen.contains("IsItem")) << seen.join(", ").toStdString();
}

TEST_F(LeadScheduleWindows, ItsReportGivesTheDeepestLevelOfItsLines)
{
    ExpectTheReportReadsTheDeepestLevel(b12());
}

TEST_F(SixColumnLeadSchedule, ItsReportGivesTheDeepestLevelOfItsLines)
{
    ExpectTheReportReadsTheDeepestLevel(b12());
}

TEST_F(LeadScheduleWindows, ItsReportGivesTheFlagsOfItsLinesAsTrueOrFalse)
{
    ExpectTheReportsFlagsAreTrueOrFalse(b12());
}

TEST_F(SixColumnLeadSchedule, ItsReportGivesTheFlagsOfItsLinesAsTrueOrFalse)
{
    ExpectTheReportsFlagsAreTrueOrFalse(b12());
}

// The change against the previous year in whole percent, as the window shows it, for each account of the line.
TEST_F(LeadScheduleWindows, ThePercentagesAgainstThePreviousYearRoundAsTheirDoublesDo)
{
    const struct
    {
        const char* code;
        int previous, initial;
        const char* percent;
    } cases[] = {{"601", 300, 400, "33"}, {"602", 300, 200, "-33"}, {"603", 150, 151, "1"}, {"604", -100, -150, "50"},
                 {"605", 100, 0, "-100"}, {"606", 200, 205, "2"},   {"607", 0, 50, "-"}};
    for (const auto& c : cases) {
        const qint64 account = addAccount(c.code, QString("Case %1").arg(c.code), cashLine);
        store("AD_TB_PREVIOUS", account, {0, 0, 0, 0, std::max(c.previous, 0), std::max(-c.previous, 0)});
        store("AD_TB_START", account, {0, 0, 0, 0, std::max(c.initial, 0), std::max(-c.initial, 0)});
    }
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        for (const auto& c : cases) {
            const Row row = form.DM().mtLeadSchedule.find("ITEM_CODE", QString(c.code));
            ASSERT_TRUE(row) << c.code;
            EXPECT_EQ(row["DiffPYInitialPerc"].isNull() ? "-" : row["DiffPYInitialPerc"].toString(), c.percent)
                << c.code << ": " << c.previous << " to " << c.initial;
        }
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// Beside the cash line, last year's figures in cents, a line of liabilities with a credit balance, and a posted
/// reclassification of 10.25 from the bank to the payables. The figures worked by hand from the trial balance:
///   501  previous  80.10, initial 100.00, final 100.00, control 100.00
///   503  previous  -7.35, initial 0, misstatement Dr 20.00, reclassification -10.25, final 9.75, control 5.00
///   401  previous -200.00, initial -250.55, reclassification 10.25, final -240.30, control -240.30
class LeadScheduleFigures : public LeadScheduleFixture
{
protected:
    explicit LeadScheduleFigures(int accountingType = 1) : LeadScheduleFixture(accountingType)
    {
        const qint64 liabilities = addLine({}, 3, "L", "Liabilities");
        const qint64 payables = addAccount("401", "Payables", liabilities);
        const auto closing = [&](const char* table, qint64 account, const char* debit, const char* credit) {
            db.execute(QString("update or insert into %1 (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, "
                               "KS_DT, KS_KT) values (:ACC, :A, :R, 0, 0, 0, 0, :DT, :KT) "
                               "matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID)")
                           .arg(table),
                       {{"ACC", account}, {"A", auditID}, {"R", root}, {"DT", debit}, {"KT", credit}});
        };
        closing("AD_TB_PREVIOUS", cash, "80.10", "0");
        closing("AD_TB_PREVIOUS", bank, "0", "7.35");
        closing("AD_TB_PREVIOUS", payables, "0", "200");
        closing("AD_TB_START", payables, "0", "250.55");
        closing("AD_TB_FINISH", payables, "0", "240.30");
        const qint64 entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 1, 1, 'Reclassify', "
                                       "null, null, 0, null)",
                                       {{"A", auditID}, {"ITEM", paperID}})
                                 .toInt64();
        int number = 0;
        for (const auto& [account, debit, credit] :
             {std::tuple{payables, "10.25", "0"}, std::tuple{bank, "0", "10.25"}})
            db.execute(
                "execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :ADJ, :ACC, :NO, 0, 0, 0, 0, :DT, :KT)",
                {{"A", auditID}, {"ADJ", entry}, {"ACC", account}, {"NO", number++}, {"DT", debit}, {"KT", credit}});
        db.execute("insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) values (:A, :I, :F)",
                   {{"A", auditID}, {"I", scheduleID}, {"F", liabilities}});
        services.restart("ANNA");
    }

    /// The paper's printout as text.
    QString printed()
    {
        RegisterReports();
        RegisterEngagementCommonData();
        const std::unique_ptr<TReportTemplate> report =
            dynamic_cast<TAuditDataItemLeadSchedule&>(b12()).GetReportTemplate();
        const QString pdf = folder.filePath("schedule.pdf");
        EXPECT_TRUE(report->SaveDefaultReport(pdf));
        return pdfText(readFile(pdf)).simplified();
    }
};

// Every version of the one-column schedule, the change against last year in money and in percent, and the counts, as
// worked by hand; the printout shows the window's figures.
TEST_F(LeadScheduleFigures, EveryColumnOfOneColumnIsTheTrialBalanceWorkedByHandInTheWindowAndThePrintout)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        form.acTreeView.trigger();
        GridDriver rows(form.dgLeadSchedule);
        EXPECT_THAT(
            rows.rows({"ITEM_CODE", "PREVIOUS_VALUE", "INITIAL_VALUE", "ADJUSTMENTS_DR", "ADJUSTED_VALUE",
                       "RECLASSIFICATIONS_VALUE", "FINAL_VALUE", "CONTROL_VALUE", "DiffPYInitial", "DiffPYInitialPerc",
                       "DiffPYFinal", "DiffPYFinalPerc", "ADJUSTMENTS_COUNT", "RECLASSIFICATIONS_COUNT"}),
            ElementsAre("A|||||||||||||", "A1|||||||||||||",
                        "501|80.10|100.00||100.00||100.00|100.00|19.90|25|19.90|25||",
                        "503|-7.35||20.00|20.00|-10.25|9.75|5.00|7.35|-100|17.10|-233|1|1",
                        "A1|72.75|100.00|20.00|120.00|-10.25|109.75|105.00|27.25|37|37.00|51|1|1",
                        "A|72.75|100.00|20.00|120.00|-10.25|109.75|105.00|27.25|37|37.00|51|1|1", "L|||||||||||||",
                        "401|-200.00|-250.55||-250.55|10.25|-240.30|-240.30|-50.55|25|-40.30|20||1",
                        "L|-200.00|-250.55||-250.55|10.25|-240.30|-240.30|-50.55|25|-40.30|20||1"));
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    const QString text = printed();
    for (const char* shown : {"501 Cash in hand 80.10 100.00 0.00 0.00 100.00 0.00 100.00 100.00",
                              "503 Bank -7.35 0.00 20.00 0.00 20.00 -10.25 9.75 5.00",
                              "A Total: Assets 72.75 100.00 20.00 0.00 120.00 -10.25 109.75 105.00",
                              "401 Payables -200.00 -250.55 0.00 0.00 -250.55 10.25 -240.30 -240.30",
                              "L Total: Liabilities -200.00 -250.55 0.00 0.00 -250.55 10.25 -240.30 -240.30"})
        EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
}

class SixColumnLeadScheduleFigures : public LeadScheduleFigures
{
protected:
    SixColumnLeadScheduleFigures() : LeadScheduleFigures(0) {}
};

// Six columns keep each side: the previous year on its side, the reclassification beside the balance it moves, the
// warning where the control differs from the adjusted side; the printout shows the final version's sides.
TEST_F(SixColumnLeadScheduleFigures, EachVersionKeepsItsSidesInTheWindowAndThePrintout)
{
    ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& form) {
        QStringList shown;
        for (const Row& row : form.DM().mtLeadSchedule.rows()) {
            if (row["IsItem"].toBool() && !row["IS_SUBTOTAL"].toBool())
                continue;
            QStringList line{row["ITEM_CODE"].toString(), row["Warning"].toBool() ? "W" : "-"};
            for (const char* version : {"PREVIOUS", "INITIAL", "RECLASSIFICATIONS", "FINAL", "CONTROL"})
                line << row[QString(version) + "_CB_DR"].toString() + "/" + row[QString(version) + "_CB_CR"].toString();
            shown << line.join("|");
        }
        EXPECT_THAT(shown, ElementsAre("501|-|80.10/0.00|100.00/0.00|0.00/0.00|100.00/0.00|100.00/0.00",
                                       "503|W|0.00/7.35|300.00/300.00|0.00/10.25|320.00/310.25|5.00/0.00",
                                       "A1|W|80.10/7.35|400.00/300.00|0.00/10.25|420.00/310.25|105.00/0.00",
                                       "A|W|80.10/7.35|400.00/300.00|0.00/10.25|420.00/310.25|105.00/0.00",
                                       "401|W|0.00/200.00|0.00/250.55|10.25/0.00|10.25/250.55|0.00/240.30",
                                       "L|W|0.00/200.00|0.00/250.55|10.25/0.00|10.25/250.55|0.00/240.30"));
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    const QString text = printed();
    for (const char* line :
         {"503 Bank 0.00 0.00 0.00 0.00 320.00 310.25", "401 Payables 0.00 0.00 0.00 0.00 10.25 250.55",
          "L Total: Liabilities 0.00 0.00 0.00 0.00 10.25 250.55"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// The rows' sizes by level, from a grid of 8 points: the top levels larger and the deepest smaller, 2 points a level,
// as the window draws them and the workbook formats them.
TEST(LeadScheduleLevelSizes, TheTopLevelsGrowAndTheDeepestShrinkTwoPointsALevel)
{
    const std::pair<int, std::vector<int>> cases[] = {
        {-1, {}}, {0, {8}}, {1, {8, 8}}, {2, {10, 8, 8}}, {5, {14, 12, 10, 8, 8, 6}}, {6, {14, 12, 10, 8, 8, 6, 4}}};
    for (const auto& [deepest, sizes] : cases)
        EXPECT_EQ(LeadScheduleLevelSizes(deepest, 8), sizes) << "deepest level " << deepest;
}

} // namespace
} // namespace quenley::test
