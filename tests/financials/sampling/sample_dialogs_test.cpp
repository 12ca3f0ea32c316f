#include "financials/sampling/sample_dialogs.h"
#include "financials/sampling/sample_kinds.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "support/ui/look_checks.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The room that a centred title takes in a title bar with the window's icon on one side and three buttons on the
/// other, each about a line of text wide, and as much again on the other side to keep the title in the middle.
int titleBarRoom(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + 2 * 4 * window.fontMetrics().height();
}

class SampleDialogs : public testing::Test
{
protected:
    SampleDialogs() { source.createTable({Field{"KONT_SUM", tr("Amount"), FieldType::Decimal, 2}}); }

    /// Shows the dialog of the sample's parameters and looks at it.
    template <class Dialog>
    void look(TCustomSample& sample)
    {
        bool shown = false;
        ui.expectDialog<Dialog>([&](Dialog& dialog) {
            shown = true;
            EXPECT_GE(dialog.width(), titleBarRoom(dialog)) << qPrintable(dialog.windowTitle());
            EXPECT_EQ(dialog.size().boundedTo({1366, 768}), dialog.size());
            EXPECT_TRUE(lookFaults(dialog).isEmpty()) << qPrintable(lookFaults(dialog).join("\n"));
            ui.trigger(dialog, "acCancel");
        });
        sample.EditProperties(source);
        EXPECT_TRUE(shown);
    }

    static QString tr(const char* text) { return text; }

    TestServices services;
    TestDatabase& db = services.database();
    qint64 audit = addBareEngagement(db, addSampleMethodology());
    UiDriver& ui = services.ui;
    DataSet source;
};

TEST_F(SampleDialogs, EachParametersDialogShowsItsTitleAndFieldsWholeOnASmallScreen)
{
    TRandomSample random(audit);
    look<TAuditDataSamplesRandomParams>(random);
    TMonetarySample monetary(audit);
    look<TAuditDataSamplesMonetaryParams>(monetary);
    TManualSample manual(audit);
    look<TAuditDataSamplesManualParams>(manual);
}

// The amounts of the monetary dialog read alike: the precision and the start value as the interval beside them, in the
// user's format for amounts, also when the precision is the engagement's performance materiality.
TEST_F(SampleDialogs, TheMonetaryDialogShowsItsAmountsInTheFormatOfItsInterval)
{
    TMonetarySample monetary(audit);
    monetary.Precision = Decimal(7000);
    monetary.StartValue = Decimal(1250);
    bool shown = false;
    ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
        shown = true;
        ui.screenshot(dialog, "sample-monetary-amounts");
        EXPECT_EQ(UiDriver::text(dialog, "lbInterval"), "2,333.33");
        EXPECT_EQ(dialog.mtParams["PRECISION"].toDecimal(), Decimal(7000));
        EXPECT_EQ(UiDriver::text(dialog, "START_VALUE"), "1,250.00");
        ui.trigger(dialog, "acCancel");
    });
    monetary.EditProperties(source);
    EXPECT_TRUE(shown);
}

// The precision of a sample over the performance materiality is that materiality, stored in thousands: while the box is
// ticked the dialog shows it, takes no other, and draws its interval and the start value's bound from it; what the
// user typed before comes back when the box is cleared, and is kept.
TEST_F(SampleDialogs, WhileThePerformanceMaterialityIsUsedItIsThePrecisionShownAndDrawnWith)
{
    db.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, IMPLEMENTATION_PERCENT) "
               "values (:A, 50, 100)",
               {{"A", audit}});
    TMonetarySample monetary(audit);
    monetary.UseImplementationMateriality = true;
    monetary.SetConfidence(90);
    EXPECT_EQ(monetary.Interval().toString(), "21739.1304");

    monetary.UseImplementationMateriality = false;
    monetary.Precision = Decimal(7000);
    ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
        ui.check(dialog, "USE_IMPLEMENTATION_MATERIALITY");
        EXPECT_EQ(UiDriver::text(dialog, "PRECISION"), "50,000.00");
        EXPECT_EQ(UiDriver::text(dialog, "lbInterval"), "21,739.13");
        ui.screenshot(dialog, "sample-monetary-performance-materiality");
        EXPECT_THROW(ui.type(dialog, "PRECISION", "9000"), Error);
        EXPECT_EQ(UiDriver::text(dialog, "lbInterval"), "21,739.13");
        ui.check(dialog, "USE_IMPLEMENTATION_MATERIALITY", false);
        EXPECT_EQ(dialog.mtParams["PRECISION"].toDecimal(), Decimal(7000));
        ui.check(dialog, "USE_IMPLEMENTATION_MATERIALITY");
        ui.type(dialog, "START_VALUE", "20000");
        ui.trigger(dialog, "acOK");
    });
    ASSERT_TRUE(monetary.EditProperties(source));
    EXPECT_TRUE(monetary.UseImplementationMateriality);
    EXPECT_EQ(monetary.Precision, Decimal(7000));
    EXPECT_EQ(monetary.StartValue, Decimal(20000));
    EXPECT_EQ(monetary.Interval().toString(), "21739.1304");
}

// A figure of the parameters left empty is not taken for 0, nor for the least confidence: OK names the field and the
// dialog stays open with the sample as it was; the draw would otherwise take no row or every row.
TEST_F(SampleDialogs, AFigureLeftEmptyIsRefusedAndTheSampleKeepsItsParameters)
{
    const auto cleared = [&]<class Dialog>(TCustomSample& sample, const char* field) {
        SCOPED_TRACE(field);
        const QString before = sample.GetAsXML();
        ui.expectDialog<Dialog>([&](Dialog& dialog) {
            ui.type(dialog, field, "");
            ui.expectError("Not all required fields are filled in.");
            ui.trigger(dialog, "acOK");
            ui.verify();
            EXPECT_TRUE(dialog.isVisible()) << "it closed";
            ui.trigger(dialog, "acCancel");
        });
        EXPECT_FALSE(sample.EditProperties(source));
        EXPECT_EQ(sample.GetAsXML(), before);
    };
    TRandomSample random(audit);
    cleared.operator()<TAuditDataSamplesRandomParams>(random, "POPULATION");
    TMonetarySample monetary(audit);
    monetary.Precision = Decimal(3000);
    monetary.StartValue = Decimal(1);
    for (const char* field : {"PRECISION", "CONFIDENCE", "START_VALUE"})
        cleared.operator()<TAuditDataSamplesMonetaryParams>(monetary, field);
}

} // namespace
} // namespace quenley::test
