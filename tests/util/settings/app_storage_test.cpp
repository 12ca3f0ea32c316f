#include "platform/system/error.h"
#include "util/settings/app_storage.h"

#include <gtest/gtest.h>

namespace quenley {
namespace {

TEST(AppStorage, KeepsAnyNameAndTextThroughItsDocument)
{
    TAppStorage written;
    written.WriteString("Form/2 grid:main", "  <Одит> & ]]>\n");
    written.WriteString("Form/Bell", "a\ab");
    written.WriteBinary("Form/Bytes", QByteArray("\0\xff", 2));

    TAppStorage read;
    read.LoadFromXml(written.SaveToXml());

    EXPECT_EQ(read.ReadString("Form/2 grid:main"), "  <Одит> & ]]>\n");
    EXPECT_EQ(read.ReadString("Form/Bell"), "ab");
    EXPECT_EQ(read.ReadBinary("Form/Bytes"), QByteArray("\0\xff", 2));
    EXPECT_EQ(read.ChildNames("Form"), QStringList({"_2_grid_main", "Bell", "Bytes"}));

    read.Delete("Form");
    EXPECT_FALSE(read.Exists("Form/Bell"));
}

TEST(AppStorage, ReadsAHandWrittenDocumentAndGivesDefaultsForWhatItCannotConvert)
{
    TAppStorage storage;
    storage.LoadFromXml("<Configuration>\n <A>yes</A> <B>N</B> <C>2</C> <D>maybe</D>\n</Configuration>");

    EXPECT_TRUE(storage.ReadBoolean("A"));
    EXPECT_FALSE(storage.ReadBoolean("B", true));
    EXPECT_TRUE(storage.ReadBoolean("C"));
    EXPECT_TRUE(storage.ReadBoolean("D", true));
    EXPECT_EQ(storage.ReadInteger("D", 7), 7);
    EXPECT_EQ(storage.ReadString("A/Missing", "default"), "default");
}

TEST(AppStorage, RefusesADamagedDocumentAndKeepsItsContent)
{
    TAppStorage storage;
    storage.WriteInteger("Kept", 1);

    for (const QByteArray& xml : QByteArrayList{"", "<Other/>", "<Configuration><A>1</Configuration>",
                                                "<Configuration>" + QByteArray("<a>").repeated(100'000)}) {
        EXPECT_THROW(storage.LoadFromXml(xml), Error) << xml.left(40).toStdString();
        EXPECT_EQ(storage.ReadInteger("Kept"), 1);
    }
}

} // namespace
} // namespace quenley
