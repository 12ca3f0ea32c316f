#include "platform/data/data_set.h"
#include "platform/widgets/layout/layout_view.h"
#include "stress/fuzz/fuzzer.h"
#include "support/ui/ui_driver.h"

namespace quenley::test {
namespace {

/// A window's fields in tabs, a splitter, a collapsible group and a container of the user's own.
struct LayoutFuzz : testing::Test
{
    LayoutFuzz()
    {
        ui.allowWarning("");
        std::vector<Field> fields;
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            fields.push_back(Field{name, QString("Field ") + name, FieldType::String});
        data.createTable(fields);
    }

    /// As a window opens: built, shown, then given what was stored.
    std::unique_ptr<LayoutView> open()
    {
        auto form = std::make_unique<LayoutView>(Column{
            Tabs{Page{"One", Splitter{Column{"A"}.width(20), Group{"More", "B"}.collapsible().named("lgMore")}}.named(
                     "tsOne"),
                 Page{"Two", Across{"C", "D"}.named("across"), "E"}.named("tsTwo")}
                .named("tabs"),
            Column{"F"}.named("main")}
                                                     .of(data)
                                                     .flush());
        form->resize(600, 400);
        ui.show(*form);
        return form;
    }

    /// The user's own arrangement and state of the window.
    std::pair<QByteArray, QByteArray> stored()
    {
        const auto form = open();
        LayoutItem& group = form->addUserContainer(LayoutKind::Group, form->item("main"), 0);
        group.setUserCaption("Mine = [all]\n");
        form->move(form->item("C"), group);
        form->item("E").setPlaced(false);
        ui.click(*form, "lgMore:collapse");
        return {form->saveArrangement(), form->saveState().toUtf8()};
    }

    UiDriver ui;
    DataSet data;
};

TEST_F(LayoutFuzz, StoredArrangementsAreTakenOrRefused)
{
    Fuzzer fuzzer("layout arrangements", {stored().first});
    fuzzer.dictionary = {"[Item ",      "]\n",  "Parent=", "Placed=", "Position=", "Caption=", "Kind=",
                         "Version=1\n", "Root", "main",    "tabs",    "lgMore",    "=-1\n",    "=99999999999\n"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const auto form = open();
        form->restoreArrangement(input);
        form->saveArrangement();
        UiDriver::settle();
    });
    expectReadAndRefused(summary);
}

TEST_F(LayoutFuzz, StoredSplittersAndGroupsAreTakenOrPassedOver)
{
    Fuzzer fuzzer("layout states", {stored().second});
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const auto form = open();
        form->restoreState(QString::fromUtf8(input));
        UiDriver::settle();
    });
    EXPECT_GT(summary.results, 0);
}

} // namespace
} // namespace quenley::test
