#include "platform/data/data_set.h"
#include "util/templates/mustache.h"

#include <QMenu>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

struct TUser : reflect::Object
{
    void describe(reflect::Properties& p) override
    {
        p.add("FullName", [] { return QString("Ana <Petrova>"); });
        p.add("active", [] { return true; });
        p.add("Office", [] { return QVariant(); });
    }
};

struct Templates : testing::Test
{
    Templates()
    {
        tasks.createTable(
            {Field{"NAME", "Name & title", FieldType::String, 20}, Field{"HOURS", FieldType::Integer}.format("0.00")});
        tasks.append({{"NAME", "Plan"}, {"HOURS", 2}});
        tasks.append({{"NAME", "Count"}});
        tasks.first();
        TMustacheObjectList::SetUserSource([this] { return &user; });
        parser.emplace().List().AddObject("My tasks", "Tasks", tasks);
    }
    ~Templates() override { TMustacheObjectList::SetUserSource({}); }

    TUser user;
    DataSet tasks;
    std::optional<TMustacheParser> parser;
};

TEST_F(Templates, FillWhatTheyKnowAndLeaveTheRest)
{
    const std::pair<QString, QString> cases[] = {
        {"{{User.fullname}}: {{User.Active}}", "Ana <Petrova>: true"},
        {"{{Tasks.name}} {{Tasks.HOURS}}", "Plan 2"},
        {"{{#Tasks}}open. {{Tasks.NAME}}", "{{#Tasks}}open. Plan"},
        {"{{#Other}}{{Tasks.NAME}}{{/Other}}", "{{#Other}}Plan{{/Other}}"},
        // Inside a section of no object, the sections of those that are there are filled all the same.
        {"{{#Other}}[{{#Tasks}}{{Tasks.NAME}};{{/Tasks}}]{{/Other}}", "{{#Other}}[Plan;Count;]{{/Other}}"},
        {"{{# Tasks }}{{Tasks.NAME}} {{/ Tasks }}", "Plan Count "},
        {"{{Tasks.NAME}}: {{#Tasks}}{{Tasks.NAME}}({{Tasks.HOURS}})\n{{/Tasks}}", "Count: Plan(2)\nCount()\n"}};
    for (const auto& [text, filled] : cases)
        EXPECT_EQ(parser->Parse(text), filled);

    const QString unknown = "{{user.FullName}} {{User.Office}} {{Tasks.X}} {{User.\nFullName}} { }";
    EXPECT_EQ(parser->Parse(unknown), unknown);
    tasks.clear();
    EXPECT_EQ(parser->Parse("[{{#Tasks}}row{{/Tasks}}]"), "[]");
}

// A value is filled in once: one that reads like a placeholder, filled by a section, is not filled again outside it.
// Into HTML a value goes as text, inside a section and outside it alike, and is escaped once.
TEST_F(Templates, AValueIsFilledInOnceAndIntoHtmlAsText)
{
    tasks.clear();
    tasks.append({{"NAME", R"(A & <b>B</b> "C")"}});
    tasks.append({{"NAME", "{{User.FullName}}"}});
    const QString text = "<p>{{User.FullName}}</p>{{#Tasks}}<i>{{Tasks.NAME}}</i>{{/Tasks}}|{{Tasks.NAME}}";
    EXPECT_EQ(parser->Parse(text),
              QString(R"(<p>Ana <Petrova></p><i>A & <b>B</b> "C"</i><i>{{User.FullName}}</i>|{{User.FullName}})"));
    EXPECT_EQ(parser->Parse(text, TMustacheValues::Html),
              "<p>Ana &lt;Petrova&gt;</p><i>A &amp; &lt;b&gt;B&lt;/b&gt; &quot;C&quot;</i><i>{{User.FullName}}</i>|"
              "{{User.FullName}}");
    // In the section of an object that is not there, the filled sections and the template text keep to the rule.
    EXPECT_EQ(parser->Parse("{{#Other}}{{#Tasks}}{{Tasks.NAME}};{{/Tasks}}{{User.FullName}}{{/Other}}",
                            TMustacheValues::Html),
              "{{#Other}}A &amp; &lt;b&gt;B&lt;/b&gt; &quot;C&quot;;{{User.FullName}};Ana &lt;Petrova&gt;{{/Other}}");
}

// Braces that a template leaves open, sections nested without end and sections that would repeat without end: the
// template is filled as far as it makes sense, or refused with a message, and the program goes on.
TEST_F(Templates, HostileBracesLeaveTheTextAsItStandsOrAreRefused)
{
    const QString section = "{{#Tasks}}{{Tasks.NAME}};{{/Tasks}}";
    for (const QString& unclosed :
         {QString("{{#a}} "), QString("{{#a}}x}}"), QString("{{#"), QString("{{/a}}{{#b}}")}) {
        const QString stray = unclosed.repeated(3000);
        EXPECT_EQ(parser->Parse(stray + section), stray + "Plan;Count;") << qPrintable(unclosed);
    }

    QString nested;
    for (int level = 0; level < 50000; ++level)
        nested += QString("{{#a%1}}").arg(level);
    nested += "{{Tasks.NAME}}";
    for (int level = 49999; level >= 0; --level)
        nested += QString("{{/a%1}}").arg(level);
    QString filled = nested;
    EXPECT_EQ(parser->Parse(nested), filled.replace("{{Tasks.NAME}}", "Count"));

    // Thirty sections over the two rows, one inside the other, would fill two to the thirtieth power bodies.
    QString repeated = QString("row ").repeated(250);
    for (int level = 0; level < 30; ++level) {
        parser->List().AddObject("Tasks", QString("T%1").arg(level), tasks);
        repeated = QString("{{#T%1}}%2{{/T%1}}").arg(level).arg(repeated);
    }
    EXPECT_THROW(parser->Parse(repeated), Error);
}

TEST_F(Templates, NamesAreUniqueAndThereMayBeNoUser)
{
    EXPECT_THROW(parser->List().AddObject("Again", "Tasks", std::make_unique<TUser>()), Error);
    TMustacheObjectList::SetUserSource([] { return nullptr; });
    EXPECT_EQ(TMustacheObjectList().Count(), 0);
}

TEST_F(Templates, TheMenuOffersEveryPlaceholder)
{
    QStringList offered;
    const std::unique_ptr<QMenu> menu(
        parser->List().CreatePopupMenu(nullptr, [&](const QString& text) { offered.last() += u'=' + text; }));
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    for (const QAction* object : menu->actions()) {
        for (QAction* item : object->menu()->actions()) {
            offered << item->text();
            item->trigger();
        }
    }
    EXPECT_EQ(offered, (QStringList{"active={{User.active}}", "FullName={{User.FullName}}", "Office={{User.Office}}",
                                    "My tasks={{#Tasks}}{{/Tasks}}", "", "Name && title={{Tasks.NAME}}",
                                    "HOURS={{Tasks.HOURS}}"}));
}

} // namespace
} // namespace quenley::test
