#include "financials/ledgers/ledger_columns.h"
#include "financials/sampling/sample_kinds.h"
#include "platform/data/data_set.h"
#include "platform/data/decimal_property.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "services/import/import_engine.h"
#include "stress/fuzz/fuzzer.h"
#include "support/sandbox.h"

namespace quenley::test {
namespace {

/// A line of a ledger file: the shared head, then `amounts` amounts of 15 characters and a code of two.
QByteArray LedgerLine(int number, const QString& client, int amounts)
{
    const auto field = [](const QString& text, int width) { return text.leftJustified(width, ' ', true); };
    QString line = field("BG123456789", 15) + field("202512", 6) + field("0", 4) + field(QString::number(number), 15) +
                   field("01", 2) + field(QString("00000%1").arg(number), 20) + field("15/12/2025", 10) +
                   field("BG999888777", 15) + field(client, 50) + field("Стоки", 30);
    for (int i = 0; i < amounts; ++i)
        line += QString::number(100 + i * 7.5, 'f', 2).rightJustified(15);
    return encodeText(line + "  \r\n", 1251);
}

void MakeLedgerTable(DataSet& table, TLedgerKind kind)
{
    std::vector<Field> fields;
    for (const TLedgerColumn& column : LedgerInfo(kind).Columns)
        fields.push_back(column.MakeField());
    table.createTable(std::move(fields));
}

/// The ledger files of the VAT return and a journal, through every shipped preset of their ledgers: each imports
/// whole or leaves no row behind.
TEST(LedgerFuzz, LedgerFilesAreImportedWholeOrRefused)
{
    const QByteArrayList seeds{LedgerLine(1, "Търговия ООД", 7) + LedgerLine(2, "Доставки ЕАД", 7),
                               LedgerLine(1, "Клиент АД", 17) + LedgerLine(2, "Клиент 2", 17),
                               "DATA_ROW;TRANSACTION_NUM;DOC_NUMBER;DOC_DATE\n1;101;INV-1;02.12.2025\n"};
    const std::vector<std::pair<TLedgerKind, const char*>> presets{{TLedgerKind::VatPurchases, "import0201_bg.smi"},
                                                                   {TLedgerKind::VatSells, "import0301_bg.smi"},
                                                                   {TLedgerKind::VatDocuments, "import0401_en.smi"},
                                                                   {TLedgerKind::VatDocuments, "import0402_en.smi"},
                                                                   {TLedgerKind::OperationsLog, "import1011_en.smi"}};
    std::vector<TImportSpecification> specifications;
    for (const auto& [kind, file] : presets)
        specifications.push_back(
            TImportSpecification::read(readFile(sourcePath(QString("resources/import/") + file)), file));

    Fuzzer fuzzer("ledger files", seeds);
    fuzzer.dictionary = {"/", "31/02/2025", "99999999999999999999", "\xa0", "-", ".", ";", "\r\n", "\n", "\x98"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("POKUPKI.txt");
        replaceFile(path, input);
        for (size_t i = 0; i < presets.size(); ++i) {
            DataSet target;
            MakeLedgerTable(target, presets[i].first);
            try {
                const TImportResult result = TImportEngine(specifications[i], target).Run(path);
                if (!result.Errors.isEmpty() && !target.isEmpty())
                    ADD_FAILURE() << "A refused ledger file left rows behind";
            } catch (const Error&) {
                if (!target.isEmpty())
                    ADD_FAILURE() << "A file that could not be read left rows behind";
            }
        }
    });
    EXPECT_GT(summary.results, 0);
}

/// The settings document of every kind of sample: read into each kind, or refused with an error, and written again.
TEST(LedgerFuzz, SampleSettingsAreReadOrRefused)
{
    TRandomSample random(1);
    random.FieldName = "KONT_SUM";
    random.Population = 25;
    TMonetarySample monetary(1);
    monetary.FieldName = "FIELD_03_30";
    monetary.StartValue = *Decimal::parse(QStringView(u"12.5"));
    monetary.Precision = Decimal(30000);
    monetary.UseImplementationMateriality = true;
    TManualSample manual(1);
    manual.FieldName = "DOCUMENT_SUM";
    const QByteArrayList seeds{random.GetAsXML().toUtf8(), monetary.GetAsXML().toUtf8(), manual.GetAsXML().toUtf8()};

    Fuzzer fuzzer("sample settings", seeds);
    fuzzer.dictionary = {"<Confidence>255</Confidence>",
                         "<StartValue>1,5</StartValue>",
                         "<Precision>-1e9</Precision>",
                         "<Population>-2147483649</Population>",
                         "True",
                         "False",
                         "<!ENTITY a \"aaaa\">",
                         "&a;",
                         "xmlns=\"urn:other\"",
                         "<Sample>"};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const QString text = QString::fromUtf8(input);
        int failures = 0;
        std::vector<std::unique_ptr<TCustomSample>> kinds;
        kinds.push_back(std::make_unique<TRandomSample>(1));
        kinds.push_back(std::make_unique<TMonetarySample>(1));
        kinds.push_back(std::make_unique<TManualSample>(1));
        for (const std::unique_ptr<TCustomSample>& kind : kinds) {
            try {
                kind->SetAsXML(text);
            } catch (const Error&) {
                ++failures;
            }
            kind->GetAsXML();
        }
        if (const auto* read = dynamic_cast<TMonetarySample*>(kinds[1].get());
            read->Confidence() < 50 || read->Confidence() > 99)
            ADD_FAILURE() << "A confidence outside 50 to 99 was taken";
        if (failures == 3)
            throw Error("No kind could read the settings");
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
