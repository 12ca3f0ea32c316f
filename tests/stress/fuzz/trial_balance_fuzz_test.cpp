#include "financials/trial_balance/tb_import_form.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "services/import/import_engine.h"
#include "stress/fuzz/fuzzer.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sandbox.h"

#include <QDialog>

namespace quenley::test {
namespace {

const char* const kAmounts[] = {"NS_DT", "NS_KT", "OB_DT", "OB_KT", "KS_DT", "KS_KT"};

/// The rows of the trial-balance import window: a code, a name, the six amounts and notes.
void MakeTrialBalanceTable(DataSet& table)
{
    std::vector<Field> fields{Field{"ACCOUNT_SHIF", FieldType::String, 20},
                              Field{"ACCOUNT_NAME", FieldType::String, 150}};
    for (const char* amount : kAmounts)
        fields.push_back(Field{amount, FieldType::Decimal, 2});
    fields.push_back(Field{"NOTES", FieldType::Memo});
    table.createTable(std::move(fields));
}

/// A client's trial balance in each form that the shipped specifications read: six amounts in UTF-8 and in the
/// Bulgarian code page, the closing balance alone, and a workbook.
QByteArrayList TrialBalanceSeeds()
{
    return {
        "Code,Name,Opening Dr,Opening Cr,Turnover Dr,Turnover Cr,Closing Dr,Closing Cr\r\n"
        "601,Materials,1200.50,0,300,100.25,1400.25,0\r\n602,\"Services, external\",0,0,50,50,0,0\r\n"
        "401,Suppliers,0,5000,1000,0,0,4000\r\n,Cash in hand,10.10,0,0,0,10.10,0\r\n",
        encodeText(u"Сметка;Име;НС Дт;НС Кт;Об Дт;Об Кт;КС Дт;КС Кт\r\n601;Материали;1 200,50;0;300;100,25;1 400,25;0"
                   u"\r\n401;\"Доставчици; чужди\";0;5 000;1 000;0;0;4 000\r\n",
                   1251),
        "Code,Name,Closing Dr,Closing Cr\n601,Materials,1400.25,0\n401,Suppliers,0,4000\n",
        readFile(sourcePath("tests/services/import/fixtures/tb.xlsx"))};
}

QByteArray TrialBalanceMutant(Mutator& mutator, const QByteArray& seed)
{
    return seed.startsWith("PK") && mutator.chance(50) ? mutator.mutateArchive(seed, ArchiveFormat::Zip)
                                                       : mutator.mutateBytes(seed);
}

const QByteArrayList kDictionary{",",
                                 ";",
                                 "\"",
                                 "\"\"",
                                 "\r\n",
                                 "\n",
                                 ".",
                                 " ",
                                 "-",
                                 "(",
                                 ")",
                                 "1e9",
                                 "99999999999999999999",
                                 "0,005",
                                 "\xef\xbb\xbf",
                                 "<row r=\"1048576\">",
                                 "t=\"inlineStr\""};

/// The shipped specifications of the trial-balance import, one for each form of the seeds: a workbook, six amounts in
/// UTF-8 and in the Bulgarian code page, the closing balance alone.
std::vector<std::pair<QString, TImportSpecification>> TrialBalanceSpecifications()
{
    std::vector<std::pair<QString, TImportSpecification>> specifications;
    const QDir presets(sourcePath("resources/import"));
    for (const char* name : {"import0101_en.smi", "import0102_en.smi", "import0102_bg.smi", "import0104_en.smi"})
        specifications.emplace_back(name, TImportSpecification::read(readFile(presets.filePath(name)), name));
    return specifications;
}

/// A trial balance as a client sends it, through the shipped specifications of its import: each reads it whole or
/// refuses it and leaves no row in the window.
TEST(TrialBalanceFuzz, TrialBalanceFilesAreReadWholeOrRefused)
{
    const auto specifications = TrialBalanceSpecifications();
    Fuzzer fuzzer("trial balance files", TrialBalanceSeeds());
    fuzzer.mutation = TrialBalanceMutant;
    fuzzer.dictionary = kDictionary;
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("oborotna");
        replaceFile(path, input);
        int read = 0;
        for (const auto& [name, specification] : specifications) {
            DataSet rows;
            MakeTrialBalanceTable(rows);
            try {
                const TImportResult result = TImportEngine(specification, rows).Run(path);
                if (!result.Errors.isEmpty() && !rows.isEmpty())
                    ADD_FAILURE() << qPrintable(name) << ": a refused file left rows behind";
                read += result.Errors.isEmpty();
            } catch (const Error&) {
                if (!rows.isEmpty())
                    ADD_FAILURE() << qPrintable(name) << ": a file that could not be read left rows behind";
            }
        }
        if (read == 0)
            throw Error("No specification reads it");
    });
    expectReadAndRefused(summary);
}

/// Text without the blanks at either end, as the server trims it.
QString Trimmed(QString text)
{
    while (text.startsWith(' '))
        text.remove(0, 1);
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

class TrialBalanceImportFuzz : public testing::Test
{
protected:
    TrialBalanceImportFuzz()
    {
        app.ui.dismissOtherDialogs();
        app.ui.allowWarning("");
        app.database().execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", engagement}});
    }

    TestApp app;
    qint64 engagement = addBareEngagement(app.database(), addSampleMethodology());
};

/// What was read goes to the server as the window's Save sends it, into a cleared chart: the server takes every row
/// that names an account, with all its amounts, or refuses the whole import and stores nothing.
TEST_F(TrialBalanceImportFuzz, ReadTrialBalancesImportWholeOrNotAtAll)
{
    std::vector<TImportSpecification> specifications;
    for (const auto& [name, specification] : TrialBalanceSpecifications())
        specifications.push_back(specification);
    // The server's part costs more than the reading, so fewer of them run.
    Fuzzer fuzzer("trial balance imports", TrialBalanceSeeds());
    fuzzer.count = fuzzer.count / 10;
    fuzzer.mutation = TrialBalanceMutant;
    fuzzer.dictionary = kDictionary;
    const SqlText import = SqlText::dynamic("execute procedure IMPORT_TB_DATA_START(:A, -1, 1, 0, 1, 0, 0, 3)");
    const SqlText stored = SqlText::dynamic(
        "select coalesce(sum(NS_DT), 0) as S0, coalesce(sum(NS_KT), 0) as S1, coalesce(sum(OB_DT), 0) as S2, "
        "coalesce(sum(OB_KT), 0) as S3, coalesce(sum(KS_DT), 0) as S4, coalesce(sum(KS_KT), 0) as S5 "
        "from AD_TB_START where AUDIT_ID = :A");
    const auto storedSums = [&](Transaction& transaction) {
        QStringList sums;
        for (const Query& row : transaction.query(stored, {{"A", engagement}}))
            for (int column = 0; column < 6; ++column)
                sums << row[QString("S%1").arg(column)].toDecimal().normalized().toString();
        return sums;
    };
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("oborotna");
        replaceFile(path, input);
        int imported = 0;
        for (const TImportSpecification& specification : specifications) {
            DataSet rows;
            MakeTrialBalanceTable(rows);
            try {
                if (!TImportEngine(specification, rows).Run(path).Errors.isEmpty() || rows.isEmpty())
                    continue;
            } catch (const Error&) {
                continue;
            }
            // The rows that name an account, by code or by name, as they are staged.
            Decimal expected[6];
            for (const Row& row : rows.allRows()) {
                if (Trimmed(row["ACCOUNT_SHIF"].toString().left(20)).isEmpty() &&
                    Trimmed(row["ACCOUNT_NAME"].toString().left(150)).isEmpty())
                    continue;
                for (int i = 0; i < 6; ++i)
                    expected[i] += row[kAmounts[i]].isNull() ? Decimal() : row[kAmounts[i]].toDecimal();
            }
            QStringList sums;
            for (const Decimal& sum : expected)
                sums << sum.normalized().toString();

            Transaction transaction(app.database().admin());
            transaction.start();
            try {
                StageTrialBalanceRows(transaction, rows, true);
                transaction.execute(import, {{"A", engagement}});
            } catch (const Error&) {
                transaction.rollback();
                Transaction after(app.database().admin());
                after.start();
                EXPECT_EQ(storedSums(after), QStringList(6, "0")) << "A refused import stores amounts";
                after.rollback();
                continue;
            }
            EXPECT_EQ(storedSums(transaction), sums) << "The server took a part of what was read";
            transaction.rollback();
            ++imported;
        }
        if (imported == 0)
            throw Error("Nothing imported");
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
