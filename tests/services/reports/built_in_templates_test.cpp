#include "platform/system/folders.h"
#include "services/reports/report_environment.h"
#include "services/reports/report_fixture.h"

namespace quenley {
namespace {

using BuiltInTemplates = test::ReportFixture;

TEST_F(BuiltInTemplates, EveryShippedOneIsValidInEveryLanguage)
{
    const QFileInfoList files = QDir(resourcePath("reports")).entryInfoList({"*.xml"});
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& file : files) {
        for (const char* language : {"EN", "BG", "ES"}) {
            SCOPED_TRACE(file.fileName().toStdString() + ' ' + language);
            const TBuiltInTemplates templates(file.completeBaseName(), language);
            EXPECT_THAT(templates.Untranslated(), testing::IsEmpty());
            for (const auto& [key, name] : templates.Index()) {
                EXPECT_TRUE(key.contains(QRegularExpression("^report\\d{4}$"))) << key.toStdString();
                // Without data every field is a problem, but a fault of syntax throws and an unknown style shows.
                EXPECT_THAT(
                    report::checkTemplate(templates.Load(key), {.extendScript = AddReportFunctions}).filter("style \""),
                    testing::IsEmpty());
            }
        }
    }
}

TEST_F(BuiltInTemplates, OneLayoutServesThreeLanguages)
{
    const auto names = [](const QString& type, const QString& language) {
        QStringList result;
        for (const auto& [key, name] : TBuiltInTemplates(type, language).Index())
            result << name;
        return result.join('|');
    };
    EXPECT_EQ(names("Test.Invoice-List", "ES"),
              "Lista de facturas|Lista de facturas (para insertar)|Lista de facturas 2");
    EXPECT_EQ(names("TEST.Invoice-List.Any table", "BG"), "Списък на фактурите|Списък на фактурите 2");
    EXPECT_EQ(names("Test.Invoice-List", "DE"), "");
    EXPECT_EQ(names("Test.Other", "EN"), "");

    const auto firstPage = [&](const QString& key) {
        return test::textsOf(
            report::prepare(TBuiltInTemplates("Test.Invoice-List", "ES").Load(key), ledger.environment()).pages.at(0));
    };
    EXPECT_EQ(firstPage("report9002").first(), "Factura|Valor");
    EXPECT_THAT(firstPage("report9001"), testing::Contains("Factura|Importe"));
    EXPECT_THAT(firstPage("report0000"), testing::IsEmpty());
}

} // namespace
} // namespace quenley
