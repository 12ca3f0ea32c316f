#include "platform/data/data_set.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "services/messaging/messaging_options.h"
#include "services/messaging/messaging_service.h"
#include "support/services/test_services.h"
#include "util/grid/data_packet_loader.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// Anna's program on the private server; the administrator changes the switches on a connection of his own. Each
/// change reaches her cache by the server's event, without a reload of hers, and only the value 1 is on.
TEST(MessagingOptions, AChangeAtTheServerReachesAnotherClientAndOnlyTheValueOneIsOn)
{
    RegisterMessaging();
    TestServices services(TestServices::Server);
    services.addUser("ANNA");
    services.restart("ANNA");
    TVelMessagingOptions& options = VelMessaging().Options();
    EXPECT_FALSE(options.GetOption("General.UseMailerService"));
    EXPECT_TRUE(options.GetOption("Events.Tasks"));
    EXPECT_FALSE(options.GetOption("Events.Engagement")) << "a key without a row";

    const auto set = [&](const QString& name, const QString& value) {
        services.database().execute(
            QString("update MESSAGE_OPTIONS set OPTION_VALUE = %1 where OPTION_NAME = :NAME").arg(value),
            {{"NAME", name}});
    };
    set("UseMailerService", "1");
    EXPECT_TRUE(UiDriver::waitUntil([&] { return options.GetOption("General.UseMailerService"); }));
    for (const char* off : {"0", "2", "-1", "null"}) {
        set("Tasks", off);
        EXPECT_TRUE(UiDriver::waitUntil([&] { return !options.GetOption("Events.Tasks"); })) << off;
        set("Tasks", "1");
        EXPECT_TRUE(UiDriver::waitUntil([&] { return options.GetOption("Events.Tasks"); })) << off;
    }
}

// The options page takes its captions from the packet that the program ships, one row for each category and option.
TEST(MessagingOptions, TheCaptionsOfTheCategoriesAndOptionsAreShippedAsADataPacket)
{
    DataSet captions;
    LoadMemTableFromXMLDataPacket(captions, xml::Document::fromFile(resourcePath("messaging/XMLDS_MSGOPTIONS.xml")));
    ASSERT_EQ(captions.fieldCount(), 2);
    for (const auto& [name, width] : {std::pair{"ID", 20}, {"VALUE", 120}})
        EXPECT_TRUE(captions.field(name).size() == width && captions.field(name).isRequired()) << name;
    QStringList codes;
    for (const Row& row : captions.rows())
        codes << row["ID"].toString();
    EXPECT_EQ(codes, QStringList({"General", "Events", "Engagement", "Tasks", "WorkingPaperCheck",
                                  "WorkingPaperComplete", "UseMailerService"}));
    EXPECT_EQ(captions.find("ID", "Engagement")["VALUE"].toString(), "Engagement: Added, Updated, Completed");
}

// Where the folder holds a packet of captions in the interface language, that one takes the shipped one's place; in
// another language the shipped one is read. The program looks in its own resources.
TEST(MessagingOptions, ThePacketInTheInterfaceLanguageWinsWhereThereIsOne)
{
    const QTemporaryDir folder;
    const QString shipped = resourcePath("messaging/XMLDS_MSGOPTIONS.xml");
    QByteArray bulgarian = readFile(shipped);
    ASSERT_TRUE(bulgarian.contains("Engagement: Added, Updated, Completed"));
    bulgarian.replace("Engagement: Added, Updated, Completed", "Ангажимент: добавен, променен, приключен");
    replaceFile(folder.filePath("XMLDS_MSGOPTIONS.xml"), readFile(shipped));
    replaceFile(folder.filePath("XMLDS_MSGOPTIONS_BG.xml"), bulgarian);
    const auto caption = [&](const QString& language) {
        DataSet captions;
        LoadMemTableFromXMLDataPacket(captions,
                                      xml::Document::fromFile(MessagingOptionsCaptionsFile(folder.path(), language)));
        return captions.find("ID", "Engagement")["VALUE"].toString();
    };
    EXPECT_EQ(caption("BG"), "Ангажимент: добавен, променен, приключен");
    for (const char* language : {"EN", "ES"})
        EXPECT_EQ(caption(language), "Engagement: Added, Updated, Completed") << language;
    EXPECT_EQ(MessagingOptionsCaptionsFile(resourcePath("messaging"), "EN"), shipped);
}

} // namespace
} // namespace quenley::test
