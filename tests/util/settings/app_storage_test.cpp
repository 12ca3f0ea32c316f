/*
 * Writes values into a storage by slash-separated paths and reads them back, directly or through
 * the XML document that the storage saves and loads. The steps of a path become element names, so
 * characters that a name cannot carry are replaced on writing and on reading alike. The last two
 * tests load documents given as text, one readable and the others damaged.
 */
#include "platform/system/error.h"
#include "util/settings/app_storage.h"

#include <gtest/gtest.h>

namespace quenley {
namespace {

TEST(AppStorage, KeepsAnyNameAndTextThroughItsDocument)
{
    TAppStorage written;
    written.WriteString("Form/2 grid:main", "  <Одит> & ]]>\n");
    // The escape is a bell character between a and b. XML 1.0 cannot hold it, so the text comes
    // back as "ab".
    written.WriteString("Form/Bell", "a\ab");
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    written.WriteBinary("Form/Bytes", QByteArray("\0\xff", 2));

    TAppStorage read;
    read.LoadFromXml(written.SaveToXml());

    EXPECT_EQ(read.ReadString("Form/2 grid:main"), "  <Одит> & ]]>\n");
    EXPECT_EQ(read.ReadString("Form/Bell"), "ab");
    EXPECT_EQ(read.ReadBinary("Form/Bytes"), QByteArray("\0\xff", 2));
    // Names come back as elements: "2 grid:main" gains an underscore before its digit, and its
    // space and colon become underscores.
    EXPECT_EQ(read.ChildNames("Form"), QStringList({"_2_grid_main", "Bell", "Bytes"}));

    read.Delete("Form");
    EXPECT_FALSE(read.Exists("Form/Bell"));
}

// A path is found by its element names whether it is written with them or with the characters they stand for, with
// any number of slashes between its steps.
TEST(AppStorage, FindsAValueByEveryPathThatNamesTheSameElements)
{
    struct Case
    {
        const char *written, *read, *element;
    };
    for (const auto& [written, read, element] :
         {Case{"Grid/Columns/RISK_NAME/Width", "/Grid//Columns/RISK_NAME/Width/", "Grid/Columns/RISK_NAME/Width"},
          {"Grid/2 grid:main", "Grid/_2_grid_main", "Grid/_2_grid_main"},
          {"Grid/-x.y", "Grid/_-x.y", "Grid/_-x.y"},
          {"Grid/Änderung", "Grid/Änderung", "Grid/Änderung"},
          {"Grid/Column.3_1", "Grid/Column.3_1", "Grid/Column.3_1"},
          {"Grid/日本", "Grid/__", "Grid/__"},
          {"Grid/_a b", "Grid/_a_b", "Grid/_a_b"}}) {
        SCOPED_TRACE(written);
        TAppStorage storage;
        storage.WriteInteger(written, 7);
        EXPECT_EQ(storage.ReadInteger(read), 7);
        EXPECT_TRUE(storage.ReadBoolean(read));
        // The second step is the child of Grid, so the first case expects "Columns" and not the
        // whole path.
        EXPECT_EQ(storage.ChildNames("Grid"), QStringList{QString(element).section('/', 1, 1)});
        storage.WriteInteger(read, 8);
        EXPECT_EQ(storage.ReadInteger(written), 8) << "written over, not beside";
        storage.Delete(read);
        EXPECT_FALSE(storage.Exists(written));
    }
}

TEST(AppStorage, ReadsAHandWrittenDocumentAndGivesDefaultsForWhatItCannotConvert)
{
    TAppStorage storage;
    storage.LoadFromXml("<Configuration>\n <A>yes</A> <B>N</B> <C>2</C> <D>maybe</D>\n</Configuration>");

    EXPECT_TRUE(storage.ReadBoolean("A"));
    // The default is the opposite of the stored N, so a false result can come only from the
    // document.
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

    // In turn: no content, a foreign root, a tag closed out of order, and nesting 100,000 levels
    // deep.
    for (const QByteArray& xml : QByteArrayList{"", "<Other/>", "<Configuration><A>1</Configuration>",
                                                "<Configuration>" + QByteArray("<a>").repeated(100'000)}) {
        EXPECT_THROW(storage.LoadFromXml(xml), Error) << xml.left(40).toStdString();
        EXPECT_EQ(storage.ReadInteger("Kept"), 1);
    }
}

} // namespace
} // namespace quenley
