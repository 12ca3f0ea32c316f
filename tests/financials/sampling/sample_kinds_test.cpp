/*
 * Runs the random and the monetary sample over small in-memory tables and checks which rows they
 * mark, then how settings pass through XML and how the kinds are registered. A test fills a table
 * with amounts, sets the sample's public parameters, and hands ApplySample the rows with the order
 * to walk them in. The draw answers only through the IN_SAMPLE column, which the tests read back
 * as a string of marks or a count. No database is opened.
 */
#include "financials/sampling/sample_kinds.h"
#include "platform/data/data_set.h"
#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley {
namespace {

using testing::HasSubstr;

/// A sample window's table: the mark, a key and an amount per row.
class Rows
{
public:
    explicit Rows(const std::vector<Value>& amounts)
    {
        data.createTable({Field{"IN_SAMPLE", FieldType::Boolean}, Field{"ROW_ID", FieldType::BigInt},
                          Field{"AMOUNT", FieldType::Decimal, 2}});
        // Every row starts unmarked, with keys counted from 1. A null amount is loaded as it is,
        // which is how a test gets a row with an empty amount.
        for (size_t i = 0; i < amounts.size(); ++i)
            data.load({{"IN_SAMPLE", false}, {"ROW_ID", qint64(i + 1)}, {"AMOUNT", amounts[i]}});
    }

    std::vector<RowId> order() const { return data.rowIds(); }
    // One character per row in table order, 'x' for a marked row, so that a failed comparison
    // shows which rows were chosen.
    QString marks() const
    {
        QString text;
        for (const Row& row : data.rows())
            text += row["IN_SAMPLE"].toBool() ? 'x' : '.';
        return text;
    }
    int count() const { return int(marks().count('x')); }

    DataSet data;
};

// Takes whole numbers only; a table with an empty amount has to list its values itself.
std::vector<Value> Amounts(std::initializer_list<int> values)
{
    std::vector<Value> amounts;
    for (int value : values)
        amounts.push_back(Decimal(value));
    return amounts;
}

TEST(RandomSample, TakesItsShareOfTheRowsRoundedHalfToEven)
{
    TRandomSample sample(1);
    // The two ties tell the rounding apart: 10 % of 25 is 2.5 and gives 2, while 10 % of 35 is 3.5
    // and gives 4. Rounding half up would give 3 for the first. 1 % of 7 is 0.07 and draws
    // nothing.
    for (const auto& [rows, percent, expected] :
         {std::tuple{25, 10, 2}, std::tuple{35, 10, 4}, std::tuple{20, 100, 20}, std::tuple{7, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << percent << " % of " << rows);
        sample.Population = percent;
        Rows table(std::vector<Value>(rows, Decimal(1)));
        sample.ApplySample(table.data, table.order());
        EXPECT_EQ(table.count(), expected);
    }
    // A count is taken as it is, and a draw leaves the rows not drawn unmarked.
    sample.PercentOfPopulation = false;
    sample.Population = 5;
    Rows table(std::vector<Value>(40, Decimal(1)));
    // The mark of an earlier draw, accepted as stored data. If it survived, the count would be 6
    // whenever the new draw missed this row.
    table.data.update(table.order()[0], {{"IN_SAMPLE", true}});
    table.data.acceptUpdates();
    sample.ApplySample(table.data, table.order());
    EXPECT_EQ(table.count(), 5);
    // An empty ledger changes nothing.
    Rows empty({});
    // The sample still asks for 5 rows here, so the draw meets a count above the number of rows.
    EXPECT_NO_THROW(sample.ApplySample(empty.data, empty.order()));
}

TEST(RandomSample, ACountLargerThanTheLedgerTakesEveryRow)
{
    TRandomSample sample(1);
    sample.PercentOfPopulation = false;
    sample.Population = 50;
    Rows table(std::vector<Value>(20, Decimal(1)));
    sample.ApplySample(table.data, table.order());
    EXPECT_EQ(table.marks(), QString(20, 'x'));
}

TEST(MonetarySample, DividesThePrecisionByTheFactorOfTheConfidence)
{
    // The factor is 3 at 95 % and 2.3 at 90 %, and the quotient is kept to four decimals: 50000 /
    // 2.3 = 21739.1304. No precision gives an interval of 0 rather than an error.
    EXPECT_EQ(TMonetarySample::IntervalOf(Decimal(30000), 95), Decimal(10000));
    EXPECT_EQ(TMonetarySample::IntervalOf(Decimal(50000), 90).toString(), "21739.1304");
    EXPECT_EQ(TMonetarySample::IntervalOf(Decimal(), 95), Decimal());
    for (const auto& [confidence, factor] : {std::pair{99, "4.6"}, std::pair{88, "2.2"}, std::pair{74, "1.4"},
                                             std::pair{64, "1.1"}, std::pair{57, "0.9"}, std::pair{50, "0.7"}})
        EXPECT_EQ(TMonetarySample::ReliabilityFactor(confidence).toString(), factor) << confidence;
    TMonetarySample sample(1);
    // A confidence outside 50 to 99 is moved to the nearer bound, not refused.
    sample.SetConfidence(120);
    EXPECT_EQ(sample.Confidence(), 99);
    sample.SetConfidence(3);
    EXPECT_EQ(sample.Confidence(), 50);
}

TEST(MonetarySample, ChoosesEachRowThatHoldsASamplingPointOnce)
{
    TMonetarySample sample(1);
    sample.FieldName = "AMOUNT";
    sample.SetConfidence(95);
    // Confidence 95 stays set for all draws, so a precision of 300 means an interval of 100. A row
    // is chosen when the running total goes beyond the point, not when it only reaches it: with
    // amounts 100, 1, 98, 2 from 100 the totals are 100, 101, 199, 201, so the second row passes
    // 100 and the fourth passes 200.
    const auto draw = [&](int precision, int start, std::initializer_list<int> amounts) {
        sample.Precision = Decimal(precision);
        sample.StartValue = Decimal(start);
        Rows table(Amounts(amounts));
        sample.ApplySample(table.data, table.order());
        return table.marks();
    };
    // Interval 100 from 80: the second row holds 80, 180 and 280; the point then stands at 380.
    EXPECT_EQ(draw(300, 80, {50, 250, 10, 60}), ".x..");
    // A point on the total through a row chooses the next row.
    EXPECT_EQ(draw(300, 100, {100, 1, 98, 2}), ".x.x");
    // Without an interval every row whose running total passes the start value is chosen, one of 0 too.
    EXPECT_EQ(draw(0, 1, {1, 5, 0, 7}), ".xxx");
    // Negative and empty amounts hold no point, and a negative one lowers the running total.
    sample.Precision = Decimal(300);
    sample.StartValue = Decimal(1);
    // The totals run -50, -50, 70, 160: the third row passes the point 1, and the fourth passes
    // the next one, 101.
    Rows table({Decimal(-50), Value(), Decimal(120), Decimal(90)});
    sample.ApplySample(table.data, table.order());
    EXPECT_EQ(table.marks(), "..xx");
}

TEST(MonetarySample, NeedsAValueFieldThatTheRowsHave)
{
    TMonetarySample sample(1);
    Rows table(Amounts({10, 20}));
    EXPECT_EQ(test::errorOf([&] { sample.ApplySample(table.data, table.order()); }),
              "Select a data field for the sample!");
    sample.FieldName = "MISSING";
    EXPECT_THAT(test::errorOf([&] { sample.ApplySample(table.data, table.order()); }), HasSubstr("MISSING"));
    // Neither refused draw has marked a row.
    EXPECT_EQ(table.count(), 0);
}

TEST(SampleSettings, AreWrittenWithAPointAndReadWithAPointOrAComma)
{
    TMonetarySample written(1);
    written.FieldName = "KONT_SUM";
    written.StartValue = *Decimal::parse(QStringView(u"12.5"));
    written.Precision = Decimal(30000);
    written.SetConfidence(90);
    written.UseImplementationMateriality = true;
    const QString xml = written.GetAsXML();
    EXPECT_THAT(xml.toStdString(), HasSubstr("<StartValue>12.5</StartValue>"));
    EXPECT_THAT(xml.toStdString(), HasSubstr("urn:morvell:quenley:sample-settings"));

    TMonetarySample read(1);
    read.SetAsXML(xml);
    // Comparing the whole text covers each setting that is written, without naming them one by
    // one.
    EXPECT_EQ(read.GetAsXML(), xml);

    QString comma = xml;
    // QString::replace leaves the text as it is when it finds no match, so these literals must
    // follow the written form exactly. The confidence of 120 shows that reading applies the same
    // upper bound as SetConfidence.
    comma.replace("<StartValue>12.5</StartValue>", "<StartValue>12,5</StartValue>")
        .replace("<Confidence>90</Confidence>", "<Confidence>120</Confidence>");
    TMonetarySample fromComma(1);
    fromComma.SetAsXML(comma);
    EXPECT_EQ(fromComma.StartValue.toString(), "12.5");
    EXPECT_EQ(fromComma.Confidence(), 99);

    TRandomSample random(1);
    EXPECT_THROW(random.SetAsXML("<Sample><Population>ten</Population></Sample>"), Error);
    EXPECT_THROW(random.SetAsXML("not a document"), Error);
}

TEST(SampleKinds, RegisterOnceAndAnUnknownKindEndsTheCommandSilently)
{
    // The second call must add nothing. The registry is a single shared instance, so a new kind
    // changes the count expected below.
    RegisterSampleKinds();
    RegisterSampleKinds();
    const TSamples& samples = TSamples::Instance();
    ASSERT_EQ(samples.RegisteredClasses().size(), 3u);
    EXPECT_EQ(samples.CreateSample("TManualSample", 7)->IsManual(), true);
    EXPECT_EQ(samples.CreateSample("TMonetarySample", 7)->SampleName(), "Monetary sample");
    EXPECT_THROW(samples.CreateSample("TStratifiedSample", 7), Abort);
}

} // namespace
} // namespace quenley
