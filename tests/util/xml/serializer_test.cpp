/*
 * Writes objects to XML and reads them back through the properties that they describe. The sample
 * types cover plain values, a nested object, a list of objects and a data set. Tests compare the
 * exact text, so the order of the calls in describe matters: it is the order of the elements.
 */
#include "platform/data/data_set.h"
#include "platform/data/decimal_property.h"
#include "support/error_text.h"
#include "util/containers/int_list.h"
#include "util/xml/serializer.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

struct TStratum : reflect::Object
{
    Decimal Limit;
    void describe(reflect::Properties& p) override { p.add("Limit", Limit); }
};

struct TSample : reflect::Object
{
    QString Name;
    int Size = 25;
    bool Random = true;
    TIntList Picked;
    QString Secret = "secret";
    TStratum Top;
    std::vector<std::unique_ptr<TStratum>> Strata;

    void describe(reflect::Properties& p) override
    {
        p.add("Name", Name);
        p.add("Size", Size).withDefault(25);
        // No default is declared here, so the value is written even when defaults are left out.
        p.add("Random", Random);
        p.add("Picked", Picked);
        p.add("Secret", Secret).stored(false);
        p.add("Top", Top);
        p.addList("Strata", Strata);
    }
};

struct TTable : reflect::Object
{
    TTable()
    {
        Lines.createTable(
            {Field{"ID", FieldType::Integer}, Field{"NAME", FieldType::String, 20}, Field{"NOTE", FieldType::Memo}});
    }
    void describe(reflect::Properties& p) override
    {
        p.add("Lines", [this] { return &Lines; });
    }

    DataSet Lines;
};

// The values probe limits: spaces around a name, a number beyond 32 bits, and a decimal with 18
// digits, more than a double can hold exactly.
const QString kSample =
    R"(<Sample xmlns="urn:s"><Name> a&lt;b </Name><Size>3</Size><Random>False</Random><Picked>1,5000000000</Picked>)"
    "<Top><Limit>1234567890123456.78</Limit></Top><Strata><TStratum><Limit>2</Limit></TStratum></Strata></Sample>";

TEST(Serializer, WritesWhatItReadsInTheOrderOfTheProperties)
{
    const TRyXMLSerializer serializer("urn:s");
    TSample sample;
    serializer.DeSerializeFromString(sample, "<?xml version=\"1.0\"?><!-- saved -->" + kSample, "Sample");
    EXPECT_EQ(sample.Picked.Get(1), 5'000'000'000);
    EXPECT_EQ(serializer.SerializeToString(sample, "Sample"), kSample);

    serializer.DeSerializeFromString(sample, kSample, "Sample");
    EXPECT_EQ(sample.Strata.size(), 2U) << "reading adds to a collection";
}

TEST(Serializer, NumbersWrittenUnderOneLocaleReadUnderAnother)
{
    TStratum stratum;
    stratum.Limit = Decimal("1.5");
    // Bulgarian uses a decimal comma. The default locale is changed back before reading, so the
    // reader meets a comma that its own locale did not necessarily write.
    QLocale::setDefault(QLocale("bg_BG"));
    const QByteArray bytes = SerializeObject(stratum);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(bytes.trimmed(), "<TStratum><Limit>1,5</Limit></TStratum>");

    TStratum read;
    DeserializeObject(read, bytes);
    EXPECT_TRUE(read.Limit == stratum.Limit);
}

TEST(Serializer, OptionsLeaveOutValuesOrRefuseUnknownElements)
{
    TSample sample;
    TRyXMLSerializer serializer;
    // A foreign root is passed over without an error and its Size is not taken: the size stays 25,
    // which is why it is missing from the text below as a default.
    serializer.DeSerializeFromString(sample, "<Other><Size>1</Size></Other>");
    serializer.DeSerializeFromString(sample, "<TSample><Unknown/><Secret>told</Secret></TSample>");
    EXPECT_EQ(sample.Secret, "told");

    // This replaces the whole set of options, and with the new set unknown elements are refused,
    // including one that differs only in case.
    serializer.Options = {seoExcludeEmptyValues, seoExcludeDefaultValues};
    EXPECT_EQ(serializer.SerializeToString(sample),
              "<TSample><Random>True</Random><Top><Limit>0</Limit></Top><Strata/></TSample>");
    EXPECT_EQ(errorOf([&] { serializer.DeSerializeFromString(sample, "<Other/>"); }), "Unknown property: Other");
    EXPECT_EQ(errorOf([&] { serializer.DeSerializeFromString(sample, "<TSample><size/></TSample>"); }),
              "Unknown property: size");
}

TEST(Serializer, ABadValueStopsTheReading)
{
    TSample sample;
    EXPECT_THROW(DeserializeObject(sample, "<TSample><Name>n</Name><Size>x</Size><Random>0</Random></TSample>"), Error);
    // Values are set as they are read: the name before the bad size is kept, and Random after it
    // is never reached.
    EXPECT_EQ(std::tuple(sample.Name, sample.Size, sample.Random), std::tuple("n", 25, true));
}

TEST(Serializer, ADataSetIsReplacedRecordByRecord)
{
    TTable table;
    table.Lines.append({{"ID", 99}});
    // The row 99 disappears. A bad ID ends its own record, so the NAME before it is kept and the
    // NOTE after it is lost. Neither Stop nor the empty Record behind it adds a row.
    DeserializeObject(
        table, "<TTable><Lines><Record><ID>1</ID><NAME/><NOTE/><X>x</X></Record>"
               "<Record><NAME>kept</NAME><ID>bad</ID><NOTE>lost</NOTE></Record><Stop/><Record/></Lines></TTable>");

    EXPECT_TRUE(table.Lines.rowAt(0)["NAME"].isNull());
    // An empty element gives null in a string field but an empty, non-null text in a memo.
    EXPECT_FALSE(table.Lines.rowAt(0)["NOTE"].isNull());
    EXPECT_EQ(SerializeObject(table).trimmed(), "<TTable><Lines><Record><ID>1</ID><NAME/><NOTE/></Record>"
                                                "<Record><ID/><NAME>kept</NAME><NOTE/></Record></Lines></TTable>");
}

} // namespace
} // namespace quenley::test
