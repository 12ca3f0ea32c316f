#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/templates/template_check.h"
#include "stress/fuzz/fuzzer.h"
#include "support/sandbox.h"
#include "util/templates/mustache.h"

#include <QDir>
#include <QRegularExpression>

namespace quenley::test {
namespace {

/// A message template as a file holds it: read, checked as the template editor checks it before it stores one, then
/// filled for a task with three assignees of one client. A template that passes the check goes out with every section
/// of a known object filled: no tag of one is left in the text that the recipient reads.
TEST(MailTemplateFuzz, TemplatesAreFilledWholeOrRefused)
{
    QByteArrayList seeds;
    for (const QFileInfo& file : QDir(sourcePath("resources/messages")).entryInfoList({"*.xml"}, QDir::Files))
        seeds << readFile(file.filePath());
    seeds << "<MessageTemplate TemplateType=\"html\"><Subject>{{Task.TASK_TITLE}} for {{Client.CONTRACTOR_NAME}}"
             "</Subject><Body><![CDATA[<ul>{{#Assignees}}<li>{{Assignees.EMPLOYEE_NAME}}{{#Client}} at "
             "{{Client.CONTRACTOR_NAME}}{{/Client}}</li>{{/Assignees}}</ul>]]></Body></MessageTemplate>";

    DataSet task, assignees, client;
    task.createTable({Field{"TASK_TITLE", FieldType::String, 100}, Field{"DUE_DATE", FieldType::Date}});
    task.append({{"TASK_TITLE", "Count the stock"}, {"DUE_DATE", QDate(2026, 1, 15)}});
    assignees.createTable({Field{"EMPLOYEE_NAME", FieldType::String, 100}});
    for (const char* name : {"Ana Petrova", "Ivan Kolev", "Mara Dimova"})
        assignees.append({{"EMPLOYEE_NAME", name}});
    client.createTable({Field{"CONTRACTOR_NAME", FieldType::String, 100}});
    client.append({{"CONTRACTOR_NAME", "Calder Mills"}});
    TMustacheParser parser;
    parser.List().AddObject("Task", "Task", task);
    parser.List().AddObject("Assignees", "Assignees", assignees);
    parser.List().AddObject("Client", "Client", client);

    Fuzzer fuzzer("mail templates", seeds);
    fuzzer.dictionary = {"{{",
                         "}}",
                         "{{#Task}}",
                         "{{/Task}}",
                         "{{#Assignees}}",
                         "{{/Assignees}}",
                         "{{#Client}}",
                         "{{/Client}}",
                         "{{# Task }}",
                         "{{/ Task}}",
                         "{{Task.}}",
                         "{{.}}",
                         "<![CDATA[",
                         "]]>",
                         "TemplateType=\"html\"",
                         "<Subject>",
                         "</Body>",
                         "<!ENTITY a \"{{#Task}}\">",
                         "&a;",
                         "\r\n"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const TSearchedTemplateItem read = ReadMessageTemplate(input);
        CheckMessageTemplate(read.Subject);
        CheckMessageTemplate(read.Body);
        static const QRegularExpression knownSection(R"(\{\{\s*[#/]\s*(Task|Assignees|Client)\s*\}\})");
        for (const QString& text : {read.Subject, read.Body}) {
            const QRegularExpressionMatch left = knownSection.match(parser.Parse(text));
            if (left.hasMatch())
                ADD_FAILURE() << "A checked template goes out with " << qPrintable(left.captured())
                              << " in its text: " << qPrintable(text.mid(text.indexOf(left.captured(1)) - 200, 400));
        }
        TVelMessaging::CheckHeader(parser.Parse(read.Subject));
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
