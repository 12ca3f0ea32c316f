/*
 * Objects list their properties in describe(), and reflect::Properties built on such an object
 * reads and writes its members as text, by position or by name. The tests cover the text of each
 * kind of value, what is accepted or refused on writing, and copying between objects by name and
 * kind. The last two check the comma-separated text and the day numbers.
 */
#include "platform/reflect/comma_text.h"
#include "platform/reflect/day_count.h"
#include "platform/reflect/reflect.h"
#include "platform/system/error.h"

#include <QFont>

#include <set>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// The gap before sdTop leaves 2 to 4 without a name, so the tests can tell a number that fits the
// type from one that is a value of it.
enum TSide { sdLeft, sdRight, sdTop = 5 };
// The fixed underlying type makes Scoped(7) a valid value that has no name.
enum class Scoped : quint8 { One, Two };

struct Shape : reflect::Object
{
    int Size = 0;
    void describe(reflect::Properties& p) override { p.add("Size", Size); }
};

// It describes the same properties as its base, so a test can tell the two apart by their dynamic
// type alone.
struct Circle : Shape
{
};

struct Sample : reflect::Object
{
    bool Flag = true;
    qint16 Small = -3;
    quint64 Large = 18'000'000'000'000'000'000U;
    QChar Letter = u',';
    // The sum isn't exactly 0.3 in binary, yet its text must be "0.3".
    double Ratio = 0.1 + 0.2;
    QDateTime Moment{{1900, 1, 1}, {18, 0}};
    QDate Day;
    QTime Hour{6, 0};
    QColor Color{1, 2, 3};
    TSide Side = sdTop;
    std::set<TSide> Sides{sdLeft, sdTop};
    QStringList Lines{"a b", "c"};
    QFont Font;
    std::unique_ptr<Shape> Optional;
    std::vector<std::unique_ptr<Shape>> Shapes;

    QString Name() const { return name; }
    // The setter changes what it gets, which shows that a write goes through it and not straight
    // to the field.
    void SetName(const QString& text) { name = text.toUpper(); }

    void describe(reflect::Properties& p) override
    {
        p.add("Flag", Flag);
        p.add("Small", Small);
        p.add("Large", Large);
        p.add("Letter", Letter);
        p.add("Ratio", Ratio);
        p.add("Moment", Moment);
        p.add("Day", Day);
        p.add("Hour", Hour);
        p.add("Color", Color);
        p.add("Side", Side);
        p.add("Sides", Sides);
        p.add("Lines", Lines);
        p.add("Name", this, &Sample::Name, &Sample::SetName);
        // With a getter alone the property is read-only: isWritable() is false and setText()
        // throws.
        p.add("Count", [this] { return Shapes.size(); });
        p.add("Font", Font);
        p.add("Optional", Optional);
        // The type given here is the one that copying creates for new items, though the list holds
        // pointers to the base.
        p.addList<Circle>("Shapes", Shapes);
    }

private:
    QString name = "N";
};

TEST(Reflect, ListsThePropertiesInOrderWithTheirTexts)
{
    QStringList texts;
    // The loop's own sample outlives the properties, which refer to its members.
    for (Sample sample; const reflect::Property& property : reflect::Properties(sample)) {
        texts << property.name() + u'=' + property.text();
        if (property.isWritable())
            property.setText(property.text());
        EXPECT_EQ(property.name() + u'=' + property.text(), texts.last()) << "it reads back what it writes";
    }
    // Day 0 is 30 December 1899, so 1 January 1900 at 18:00 is 2.75, and an invalid date also
    // reads 0. The colour has red in its lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(texts.join(u' '),
              "Flag=True Small=-3 Large=18000000000000000000 Letter=44 Ratio=0.3 Moment=2.75 Day=0 Hour=0.25 "
              "Color=197121 Side=sdTop Sides=sdLeft,sdTop Lines=\"a b\",c Name=N Count=0 Font= Optional= Shapes=");
}

TEST(Reflect, ReadsLenientlyButRefusesWhatDoesNotFit)
{
    Sample sample;
    const reflect::Properties properties(sample);
    // The rows share one sample, so their order counts: "ab" is no single character and leaves the
    // 59 that the row before it set.
    const std::tuple<QString, QString, QString> accepted[] = {
        {"Flag", "FALSE", "False"}, {"Flag", "-1", "True"},    {"Ratio", "1,5", "1.5"},
        {"Letter", ";", "59"},      {"Letter", "ab", "59"},    {"Side", "SDRIGHT", "sdRight"},
        {"Side", "0", "sdLeft"},    {"Sides", "", ""},         {"Sides", "[sdTop, sdRight]", "sdRight,sdTop"},
        {"Name", "x", "X"},         {"Day", "45356", "45356"}, {"Color", "536870911", ""}};
    for (const auto& [name, text, expected] : accepted) {
        properties[name].setText(text);
        EXPECT_EQ(properties[name].text(), expected);
    }
    EXPECT_EQ(sample.Day, QDate(2024, 3, 5));

    // 40000 is beyond a qint16, and 3 lies in the enumeration's gap. A refused text must leave the
    // old value in place.
    const std::pair<QString, QString> refused[] = {{"Flag", "yes"},  {"Small", "40000"},   {"Small", "1x"},
                                                   {"Large", "-1"},  {"Side", "sdBottom"}, {"Side", "3"},
                                                   {"Ratio", "nan"}, {"Count", "1"}};
    for (const auto& [name, text] : refused) {
        const QString before = properties[name].text();
        EXPECT_THROW(properties[name].setText(text), Error) << qPrintable(name);
        EXPECT_EQ(properties[name].text(), before);
    }
}

TEST(Reflect, WritingATextDoesNotReadItFirst)
{
    // A getter may remember what it handed out, and a setter compare with that.
    struct Remembering : reflect::Object
    {
        void describe(reflect::Properties& p) override
        {
            p.add(
                "Text", [this] { return ++reads, stored; }, [this](const QString& text) { stored = text; });
        }
        QString stored;
        int reads = 0;
    } object;
    reflect::Properties(object)["Text"].setText("new");
    EXPECT_EQ(object.stored, "new");
    EXPECT_EQ(object.reads, 0);
}

TEST(Reflect, CopiesValuesNestedObjectsAndItems)
{
    Sample source;
    source.Side = sdRight;
    source.Font.setBold(true);
    source.Optional = std::make_unique<Shape>();
    source.Shapes.emplace_back(std::make_unique<Circle>())->Size = 4;
    Sample target;
    // The target starts with an item of the base type, so the checks below show that the list is
    // replaced and not added to.
    target.Shapes.push_back(std::make_unique<Shape>());

    reflect::copyProperties(source, target);
    EXPECT_EQ(target.Side, sdRight);
    EXPECT_TRUE(target.Font.bold());
    EXPECT_FALSE(target.Optional) << "an object is filled, never created";
    ASSERT_EQ(target.Shapes.size(), 1U);
    EXPECT_EQ(dynamic_cast<Circle&>(*target.Shapes[0]).Size, 4);
}

TEST(Reflect, CopiesOnlyWhatAgreesInNameAndKind)
{
    struct Other : reflect::Object
    {
        // Side is an enumeration in the source and a number here, so it stays 9. Small is a whole
        // number in both and is copied despite the different widths. "small" differs in case and
        // finds no partner.
        int Side = 9, Small = 9, Lower = 9;
        void describe(reflect::Properties& p) override
        {
            p.add("Side", Side);
            p.add("Small", Small);
            p.add("small", Lower);
        }
    } other;
    reflect::copyProperties(Sample(), other);
    EXPECT_EQ(std::tuple(other.Side, other.Small, other.Lower), std::tuple(9, -3, 9));
}

TEST(Reflect, KnowsTheNamesOfAnyEnumeration)
{
    EXPECT_EQ(reflect::enumName(Scoped::Two), "Two");
    EXPECT_EQ(reflect::enumName(Scoped(7)), "");
    EXPECT_EQ(reflect::enumValues<TSide>(), (QList{sdLeft, sdRight, sdTop}));
    EXPECT_EQ(reflect::enumFromName<Scoped>(u"one"), Scoped::One);
}

TEST(CommaText, QuotesWhatNeedsItAndReadsItBack)
{
    const QStringList items{"a", "", "b c", "x,y", "say \"hi\"", "two\nlines", ""};
    // An empty item is written as a pair of quotes, and a quote within an item is doubled.
    EXPECT_EQ(toCommaText(items), "a,\"\",\"b c\",\"x,y\",\"say \"\"hi\"\"\",\"two\nlines\",\"\"");
    EXPECT_EQ(fromCommaText(toCommaText(items)), items);
    // Spaces separate items too, but one before a comma adds no empty item. A quote that is never
    // closed runs to the end of the text.
    EXPECT_EQ(fromCommaText(u" 1 2 ,,\"open"), (QStringList{"1", "2", "", "open"}));
    EXPECT_EQ(fromCommaText(u"1,"), (QStringList{"1", ""}));
    EXPECT_EQ(fromCommaText(u""), QStringList());
}

TEST(DayCount, TheFractionCountsForwardAlsoBeforeDayZero)
{
    const QDateTime morning({1899, 12, 29}, {6, 0});
    // The whole part counts the days back and the fraction still runs forward from midnight: day
    // -1 at a quarter past midnight's start is -1.25, not -0.75.
    EXPECT_EQ(toDayCount(morning), -1.25);
    EXPECT_EQ(fromDayCount(-1.25), morning);
    // A fraction within less than a millisecond of midnight rounds up and must carry into the next
    // day.
    EXPECT_EQ(fromDayCount(0.9999999999999), QDateTime({1899, 12, 31}, {0, 0}));
}

} // namespace
} // namespace quenley::test
