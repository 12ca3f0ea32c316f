/*
 * Runs two keyed lists, an integer list and the stack of override cursors through short sequences
 * of calls. The steps of a test build on one another, so an expected index, text or count holds
 * only after the calls above it. The cursor belongs to the whole application, so that test must
 * end with no override left.
 */
#include "support/error_text.h"
#include "util/containers/dict_list.h"
#include "util/containers/int_list.h"
#include "util/containers/screen_helper.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPointer>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

TEST(DictList, KeepsItsOrderAndRefusesWithoutChanging)
{
    TDictList<qint64, QString> list{{5, "five"}, {3, "three"}};
    // Add returns the new count, not the index: two entries become three.
    EXPECT_EQ(list.Add(9, "nine"), 3);
    list.Insert(0, 7, "seven");
    list.AddOrSetValue(5, "FIVE");
    list.SetItem(2, 4);
    list.Delete(0);

    EXPECT_EQ(errorOf([&] { list.Insert(0, 9, "again"); }), "Duplicates not allowed");
    EXPECT_EQ(errorOf([&] { list.SetItem(0, 9); }), "Duplicates not allowed");
    EXPECT_EQ(errorOf([&] { list.Insert(4, 1, "far"); }), "Argument out of range");
    // Extract takes a key, not an index, and SetItem has renamed 3 to 4.
    EXPECT_EQ(errorOf([&] { list.Extract(3); }), "Item not found");
    EXPECT_THAT(list.Keys(), ElementsAre(5, 4, 9));
    EXPECT_EQ(list.Value(0) + list[4], "FIVEthree");
    EXPECT_EQ(list.IndexOf(9), 2);
    EXPECT_FALSE(list.ContainsKey(1));
}

TEST(DictList, DestroysOnlyWhatItStillOwnsAndIsConsistentByThen)
{
    TObjectDictList<QString, QObject> list;
    QList<int> countsAtDestruction;
    for (const char* key : {"a", "b", "c"}) {
        list.Add(key, std::make_unique<QObject>());
        QObject::connect(list[key].get(), &QObject::destroyed, [&] { countsAtDestruction << list.Count(); });
    }
    list.SetItem(0, "renamed");
    const auto extracted = list.Extract("renamed");
    list.Remove("b");
    list.Clear();
    // Remove("b") leaves only c, hence 1; Clear has emptied the list before c dies, hence 0.
    EXPECT_THAT(countsAtDestruction, ElementsAre(1, 0));
    extracted->disconnect();
}

TEST(IntList, ReadsAndWritesSixtyFourBitsAsText)
{
    TIntList list;
    // An empty line and text that is no number both read as 0.
    list.SetText("5000000000\r\n\nx\r-2\n");
    EXPECT_EQ(list.CommaText(), "5000000000,0,0,-2");
    list.SetCommaText(" 1,,2 5000000000,");
    EXPECT_EQ(list.Text(), "1\r\n0\r\n2\r\n5000000000\r\n0\r\n");

    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    list.SaveToStream(stream);
    // Two bytes a character, low byte first, with no byte order mark.
    EXPECT_EQ(stream.data().left(6).toHex(), "31000d000a00");
    stream.reset();
    TIntList loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded, list);
}

TEST(IntList, ASortedListDecidesThePositions)
{
    TIntList list;
    list.SetCommaText("5,3");
    list.SetSorted(true);
    // A duplicate is ignored by default, and Add returns the index of the 5 already in 3,5.
    EXPECT_EQ(list.Add(5), 1);
    EXPECT_EQ(list.Add(4), 1);
    EXPECT_EQ(errorOf([&] { list.Move(0, 1); }), "Operation not allowed on sorted list");
    EXPECT_EQ(errorOf([&] { list.Delete(3); }), "List index out of bounds (3)");
    list.Duplicates = dupError;
    EXPECT_THROW(list.Add(5), Error);
    list.Duplicates = dupAccept;
    list.Add(5);
    EXPECT_EQ(list.CommaText(), "3,4,5,5");
}

TEST(IntList, ObjectsTravelWithTheirEntriesAndEventsComeOnce)
{
    TIntList list;
    QString events;
    list.OnChanging = [&] { events += u'('; };
    list.OnChange = [&] { events += u')'; };
    list.SetCommaText("1,2,3");
    list.PutObject(0, std::make_shared<int>());
    // Held weakly, so that the list is the only owner and Delete frees the object.
    const std::weak_ptr object = list.GetObjectByValue(1);
    list.Move(0, 2);

    EXPECT_EQ(events, "()()()");
    EXPECT_EQ(list.CommaText(), "2,3,1");
    EXPECT_EQ(list.IndexOfObject(object.lock().get()), 2);
    list.Delete(2);
    EXPECT_TRUE(object.expired());
}

TEST(ScreenCursor, ReturnsToWhatItWas)
{
    TScreenHelper::PushCursor(Qt::WaitCursor);
    TScreenHelper::PushCursor(Qt::ArrowCursor);
    // An arrow lifts the override but still takes a level, so the next pop brings back the wait
    // cursor.
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    TScreenHelper::PopCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    TScreenHelper::PopCursor();
    TScreenHelper::PopCursor();
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

} // namespace
} // namespace quenley::test
