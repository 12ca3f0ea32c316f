#include "platform/archive/archive.h"
#include "platform/data/data_set.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "services/import/import_engine.h"
#include "support/error_text.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QTemporaryDir>

namespace quenley {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The staging rows of a trial balance, as the import window holds them.
class ImportEngine : public testing::Test
{
protected:
    ImportEngine()
    {
        target.createTable(
            {Field{"ACCOUNT_SHIF", "Account", FieldType::String, 20},
             Field{"ACCOUNT_NAME", "Name", FieldType::String, 150}, Field{"NS_DT", "Opening Dr", FieldType::Decimal, 2},
             Field{"KS_KT", "Closing Cr", FieldType::Decimal, 2}, Field{"CHECKED_ON", "Checked", FieldType::Date}});
    }

    static TImportSpecification tb(TImportSource source = TImportSource::Text)
    {
        TImportSpecification spec;
        spec.Source = source;
        spec.FieldDelimiter = ",";
        spec.FirstRow = 2;
        spec.FieldNamesRow = 1;
        spec.DateFormat = "yyyy-MM-dd";
        spec.Mappings = {
            {"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}, {"KS_KT", "H"}, {"CHECKED_ON", "I"}};
        return spec;
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        replaceFile(path, bytes);
        return path;
    }

    TImportResult run(const TImportSpecification& spec, const QString& path)
    {
        return TImportEngine(spec, target).Run(path);
    }

    QStringList rows() const
    {
        QStringList lines;
        for (const Row& row : target.rows())
            lines << QStringList{row["ACCOUNT_SHIF"].toString(), row["ACCOUNT_NAME"].toString(),
                                 row["NS_DT"].toString(), row["KS_KT"].toString(), row["CHECKED_ON"].toString()}
                         .join('|');
        return lines;
    }

    QTemporaryDir folder;
    DataSet target;
};

const QStringList kFixtureRows{"601|Материали|1200.50|0.00|2024-01-31", "602|Services, external|0.00|0.00|2024-02-29",
                               "401|Suppliers|0.00|4000.00|", "501|Cash|10.10|0.00|2023-12-31"};

TEST_F(ImportEngine, ReadsTheSameRowsFromEveryKindOfFile)
{
    const QByteArray csv = "Code,Name,Opening Dr,Opening Cr,Turnover Dr,Turnover Cr,Closing Dr,Closing Cr,Checked\r\n"
                           "601,Материали,1200.50,0,300,100.25,1400.25,0,2024-01-31\r\n"
                           "602,\"Services, external\",0,0,50,50,0,0,2024-02-29\r\n"
                           "401,Suppliers,0,5000,1000,0,0,4000,\r\n"
                           "\r\n"
                           "501,Cash,10.10,0,0,0,10.10,0,2023-12-31";
    const std::vector<std::pair<TImportSource, QString>> files{
        {TImportSource::Text, file("tb.csv", csv)},
        {TImportSource::Xlsx, test::sourcePath("tests/services/import/fixtures/tb.xlsx")},
        {TImportSource::Xls, test::sourcePath("tests/services/import/fixtures/tb.xls")},
        {TImportSource::Ods, test::sourcePath("tests/services/import/fixtures/tb.ods")}};
    for (const auto& [source, path] : files) {
        SCOPED_TRACE(path.toStdString());
        target.clear();
        const TImportResult result = run(tb(source), path);
        EXPECT_TRUE(result.Finished);
        EXPECT_THAT(result.Errors, testing::IsEmpty());
        EXPECT_EQ(result.Appended, 4);
        EXPECT_EQ(rows(), kFixtureRows);
        EXPECT_EQ(sourceOfFile(path), source);
    }
}

TEST_F(ImportEngine, ReadsTextInItsCodePageAndRefusesTheWrongOne)
{
    TImportSpecification spec = tb();
    spec.FieldDelimiter = ";";
    spec.DecimalSeparator = ",";
    spec.ThousandSeparator = " ";
    spec.FirstRow = 1;
    spec.FieldNamesRow = 0;
    spec.Mappings = {{"ACCOUNT_SHIF", "1"}, {"ACCOUNT_NAME", "2"}, {"NS_DT", "3"}, {"KS_KT", "4"}};
    const QString path = file("tb.csv", encodeText(u"601;Материали;1 200,50;(7,25)\n602;Услуги;-3;0\n", 1251));

    spec.CodePage = 1251;
    EXPECT_EQ(run(spec, path).Appended, 2);
    EXPECT_EQ(rows(), (QStringList{"601|Материали|1200.50|-7.25|", "602|Услуги|-3.00|0.00|"}));

    target.clear();
    spec.CodePage = kUtf8CodePage;
    EXPECT_THAT(test::errorOf([&] { run(spec, path); }), HasSubstr("not in the code page 65001: line 1"));
    EXPECT_TRUE(target.isEmpty());

    // The same file as a Bulgarian DOS program wrote it: its letters stand 64 places lower, and the numero sign at D5.
    QByteArray mik = encodeText(u"601;Материали № 5;1 200,50;(7,25)\n602;Услуги;-3;0\n", 1251);
    for (char& byte : mik)
        byte = uchar(byte) >= 0xC0 ? char(uchar(byte) - 0x40) : uchar(byte) == 0xB9 ? char(0xD5) : byte;
    spec.CodePage = kMikCodePage;
    EXPECT_EQ(run(spec, file("mik.csv", mik)).Appended, 2);
    EXPECT_EQ(rows(), (QStringList{"601|Материали № 5|1200.50|-7.25|", "602|Услуги|-3.00|0.00|"}));
}

TEST_F(ImportEngine, ReadsALargeTextAPieceAtATimeWithTheSameRows)
{
    // A file is read a megabyte at a time. After a first line of about that length come rows with quoted names that
    // hold delimiters, quotes and line breaks, Cyrillic letters of two bytes and every kind of line end; as the first
    // line grows by a character at a time, the end of the first piece moves through every place in a row: inside
    // characters, fields, quotes and CR LF pairs.
    constexpr int kRows = 400;
    TImportSpecification spec = tb();
    spec.FieldDelimiter = ";";
    spec.FirstRow = 2;
    spec.FieldNamesRow = 1;
    spec.TrimSpaces = false;
    spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}};
    // Rows are numbered as records: a row after the last one shows that none was split or counted twice.
    spec.LastRow = kRows + 1;
    const char* const ends[] = {"\r\n", "\n", "\r"};
    QByteArray bytes;
    QStringList expected;
    int lines = 1;
    for (int i = 0; i < kRows; ++i) {
        const QString name = i % 2 ? QString("Д\"%1\";\r\nж").arg(i) : QString("A%1").arg(i);
        const QString amount = QString("%1.%2").arg(i).arg(i % 100, 2, 10, QChar('0'));
        bytes += QString("%1;\"%2\";%3").arg(i).arg(QString(name).replace("\"", "\"\""), amount).toUtf8() + ends[i % 3];
        expected << QString("%1|%2|%3||").arg(i).arg(name, amount);
        lines += (i % 2) + (i % 3 < 2);
    }
    const int first = (1 << 20) - 4000;
    for (int pad = 0; pad < 96; ++pad) {
        SCOPED_TRACE(pad);
        target.clear();
        ASSERT_EQ(run(spec, file("large.csv", QByteArray(first + pad, 'x') + '\n' + bytes + "after;last;1\n")).Appended,
                  kRows);
        ASSERT_EQ(rows(), expected);
    }

    // A byte of another code page in a later piece is named by its line, and the run leaves nothing.
    target.clear();
    EXPECT_THAT(
        test::errorOf([&] { run(spec, file("bad.csv", QByteArray(1 << 20, 'x') + '\n' + bytes + "1;\xFF;0\n")); }),
        HasSubstr(QString("not in the code page 65001: line %1").arg(lines + 1).toStdString()));
    EXPECT_TRUE(target.isEmpty());
}

TEST_F(ImportEngine, ABadRowIsNamedAndNothingOfTheRunStays)
{
    target.append({{"ACCOUNT_SHIF", "100"}, {"ACCOUNT_NAME", "Kept"}});
    const QString path = file("tb.csv", "Code,Name,Dr\n601,A,12.00\n602,B,twelve\n603,C,\n604,D,1.2.3\n");
    TImportSpecification spec = tb();
    spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}};

    const TImportResult result = run(spec, path);
    EXPECT_THAT(result.Errors, ElementsAre("row: 3, error: column C (Opening Dr): not a number: \"twelve\"",
                                           "row: 5, error: column C (Opening Dr): not a number: \"1.2.3\""));
    EXPECT_EQ(result.Appended, 0);
    EXPECT_EQ(rows(), QStringList{"100|Kept|||"});

    // A file of another delimiter puts each whole row in column A. The reason comes before the value, so that the
    // errors window shows it without scrolling past a long row.
    spec.FieldDelimiter = ";";
    spec.Mappings = {{"ACCOUNT_SHIF", "B"}, {"NS_DT", "A"}};
    const QStringList whole = run(spec, path).Errors;
    ASSERT_FALSE(whole.isEmpty());
    EXPECT_EQ(whole.front(), "row: 2, error: column A (Opening Dr): not a number: \"601,A,12.00\"");
}

// A copy empties the data first: a row that the window refuses to give up, as a list's "no group" row, stops the run
// there, and the rows taken away before it come back (at the end: their order may change).
TEST_F(ImportEngine, ACopyThatMayNotEmptyTheDataKeepsEveryRow)
{
    for (const char* code : {"601", "602", "603"})
        target.append({{"ACCOUNT_SHIF", code}, {"ACCOUNT_NAME", QString("Kept ") + code}});
    target.beforeRemove.add([this] {
        if (target["ACCOUNT_SHIF"] == Value("602"))
            throw Error("This row stays.");
    });
    TImportSpecification spec = tb();
    spec.Mode = TImportMode::Copy;
    spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}};

    EXPECT_THAT(test::errorOf([&] { run(spec, file("tb.csv", "Code,Name\n700,New\n")); }),
                HasSubstr("This row stays."));
    QStringList kept = rows();
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"601|Kept 601|||", "602|Kept 602|||", "603|Kept 603|||"}));
}

/// Accounts that a window holds until its Save, with names of at most five characters, so that "602,Far too long" of
/// `kRefusedAtTheSecond` is refused; a delete, which writes no name, has the second account refused by the window.
void holdAccounts(DataSet& stored, TImportMode mode, const QStringList& codes)
{
    stored.createTable(
        {Field{"ACCOUNT_SHIF", "Account", FieldType::String, 20}, Field{"ACCOUNT_NAME", "Name", FieldType::String, 5}});
    stored.setCached(true);
    for (const QString& code : codes)
        stored.load(Record{{"ACCOUNT_SHIF", code}, {"ACCOUNT_NAME", "Old"}});
    stored.beforeRemove.add([&stored, mode] {
        if (mode == TImportMode::Delete && stored["ACCOUNT_SHIF"] == Value("602"))
            throw Error("This row stays.");
    });
}

/// The accounts' file without a header, matched by code.
TImportSpecification byCode(TImportMode mode)
{
    TImportSpecification spec;
    spec.Source = TImportSource::Text;
    spec.FieldDelimiter = ",";
    spec.Mode = mode;
    spec.KeyFields = {"ACCOUNT_SHIF"};
    spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}};
    return spec;
}

constexpr auto kRefusedAtTheSecond = "601,New\n602,Far too long\n";
constexpr TImportMode kModesThatChangeRows[] = {TImportMode::Copy, TImportMode::Delete, TImportMode::Update,
                                                TImportMode::AppendUpdate};

// The rows a window read from the database, whose changes wait for its save: a refused run leaves none of them
// changed, so that the save writes nothing for them (a removed row given back as a new one would be deleted and
// inserted again, and what hangs on it with it).
TEST_F(ImportEngine, ARefusedRunLeavesTheStoredRowsWithoutAChangeToSave)
{
    const QString path = file("tb.csv", kRefusedAtTheSecond);
    for (const TImportMode mode : kModesThatChangeRows) {
        SCOPED_TRACE(modeName(mode).toStdString());
        DataSet stored;
        holdAccounts(stored, mode, {"601"});
        stored.load(Record{{"ACCOUNT_SHIF", "602"}, {"ACCOUNT_NAME", "Other"}});
        EXPECT_FALSE(TImportEngine(byCode(mode), stored).Run(path).Errors.isEmpty());
        QStringList kept;
        for (const Row& row : stored.rows())
            kept << row.text("ACCOUNT_SHIF") + " " + row.text("ACCOUNT_NAME");
        kept.sort();
        EXPECT_EQ(kept, (QStringList{"601 Old", "602 Other"}));
        EXPECT_FALSE(stored.hasChanges());
    }
}

// Rows the user changed before the import, not yet saved: a refused run gives each back as it was, in its place and
// with its own pending change, and the details' changes that removing a row dropped with it, so that the save writes
// what the user did and nothing of the run (a kept row given back as a new one would be deleted and inserted again).
TEST_F(ImportEngine, ARefusedRunOverRowsChangedBeforeItGivesTheirChangesBackWhole)
{
    const QString path = file("tb.csv", kRefusedAtTheSecond);
    const auto kind = [](ChangeKind of) {
        return of == ChangeKind::Insert ? "insert" : of == ChangeKind::Update ? "update" : "delete";
    };
    for (const TImportMode mode : kModesThatChangeRows) {
        SCOPED_TRACE(modeName(mode).toStdString());
        DataSet stored;
        holdAccounts(stored, mode, {"601", "602", "603"});
        DataSet notes;
        notes.createTable(
            {Field{"ACCOUNT_SHIF", "Account", FieldType::String, 20}, Field{"NOTE", "Note", FieldType::String, 20}});
        notes.setCached(true);
        notes.load(Record{{"ACCOUNT_SHIF", "601"}, {"NOTE", "Stored"}});
        notes.setMaster(&stored, "ACCOUNT_SHIF", "ACCOUNT_SHIF");
        // The user's own changes: a name, a new row, a removed row, and a note of the first account.
        stored.update(stored.find("ACCOUNT_SHIF", "601").id(), {{"ACCOUNT_NAME", "Mine"}});
        stored.append({{"ACCOUNT_SHIF", "700"}, {"ACCOUNT_NAME", "Added"}});
        stored.remove(stored.find("ACCOUNT_SHIF", "603").id());
        stored.moveTo(stored.find("ACCOUNT_SHIF", "601").id());
        notes.update(notes.find("NOTE", "Stored").id(), {{"NOTE", "Typed"}});
        const auto state = [&] {
            QStringList lines;
            for (const Row& row : stored.rows())
                lines << row.text("ACCOUNT_SHIF") + " " + row.text("ACCOUNT_NAME");
            for (const DataSet* each : {&stored, &notes}) {
                for (const Change& change : each->changes())
                    lines << QString(kind(change.kind)) + " " +
                                 change.row.text(each == &stored ? "ACCOUNT_NAME" : "NOTE");
            }
            return lines;
        };
        const QStringList before = state();
        ASSERT_EQ(before, (QStringList{"601 Mine", "602 Old", "700 Added", "update Mine", "insert Added", "delete Old",
                                       "update Typed"}));

        EXPECT_FALSE(TImportEngine(byCode(mode), stored).Run(path).Errors.isEmpty());
        EXPECT_EQ(state(), before);
    }
}

TEST_F(ImportEngine, ModesMatchRowsByTheirKeys)
{
    const QString path = file("tb.csv", "601,New name,5\n700,Added,7\n");
    struct Case
    {
        TImportMode mode;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {TImportMode::Append, {"601|Old|1.00||", "602|Other|2.00||", "601|New name|5.00||", "700|Added|7.00||"}},
        {TImportMode::Update, {"601|New name|5.00||", "602|Other|2.00||"}},
        {TImportMode::AppendUpdate, {"601|New name|5.00||", "602|Other|2.00||", "700|Added|7.00||"}},
        {TImportMode::AppendNew, {"601|Old|1.00||", "602|Other|2.00||", "700|Added|7.00||"}},
        {TImportMode::Delete, {"602|Other|2.00||"}},
        {TImportMode::Copy, {"601|New name|5.00||", "700|Added|7.00||"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(modeName(each.mode).toStdString());
        target.clear();
        target.append({{"ACCOUNT_SHIF", "601"}, {"ACCOUNT_NAME", "Old"}, {"NS_DT", Decimal::parse(u"1")}});
        target.append({{"ACCOUNT_SHIF", "602"}, {"ACCOUNT_NAME", "Other"}, {"NS_DT", Decimal::parse(u"2")}});
        TImportSpecification spec = tb();
        spec.FirstRow = 1;
        spec.FieldNamesRow = 0;
        spec.Mode = each.mode;
        spec.KeyFields = {"ACCOUNT_SHIF"};
        spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}};
        run(spec, path);
        EXPECT_EQ(rows(), each.expected);
    }
}

// A window may show the code that its rows are found by as read-only, as the final statement's editor does: the code
// still matches the file's rows, and no read-only field is written.
TEST_F(ImportEngine, AReadOnlyKeyMatchesTheRowsAndNoReadOnlyFieldIsWritten)
{
    DataSet lines;
    lines.createTable({Field{"ITEM_SHIF", "Code", FieldType::String, 20}.readOnly(),
                       Field{"ITEM_NAME", "Name", FieldType::String, 100}.readOnly(),
                       Field{"PREVIOUS_VALUE", "Period -1", FieldType::Decimal, 2}});
    lines.append({{"ITEM_SHIF", "R"}, {"ITEM_NAME", "Turnover"}, {"PREVIOUS_VALUE", Decimal(388)}});
    lines.append({{"ITEM_SHIF", "K"}, {"ITEM_NAME", "Cost of sales"}, {"PREVIOUS_VALUE", Decimal(-221)}});
    TImportSpecification spec = tb();
    spec.Mode = TImportMode::Update;
    spec.KeyFields = {"ITEM_SHIF"};
    spec.Mappings = {{"ITEM_SHIF", "A"}, {"ITEM_NAME", "B"}, {"PREVIOUS_VALUE", "C"}};
    const QString path = file("published.csv", "Code,Name,Amount\nR,Sales,390\nX,Not a line,5\n");
    const TImportResult result = TImportEngine(spec, lines).Run(path);
    EXPECT_EQ(result.Updated, 1);
    EXPECT_EQ(result.Skipped, 1);
    QStringList shown;
    for (const Row& row : lines.rows())
        shown << row["ITEM_SHIF"].toString() + "|" + row["ITEM_NAME"].toString() + "|" +
                     row["PREVIOUS_VALUE"].toString();
    EXPECT_THAT(shown, ElementsAre("R|Turnover|390.00", "K|Cost of sales|-221.00"));
    // Not named a key, the read-only code is left out as any read-only field is, and nothing finds the rows.
    spec.KeyFields.clear();
    EXPECT_THAT(test::errorOf([&] { TImportEngine(spec, lines); }), HasSubstr("needs key fields"));
}

TEST_F(ImportEngine, ConditionsAndTheRowRangeChooseTheRows)
{
    const QString path = file("tb.csv", "head\n#601,skip,1\n602,B,-2\n603,C,3\n,total,2\n604,D,4\n");
    TImportSpecification spec = tb();
    spec.FirstRow = 2;
    spec.LastRow = 5;
    spec.LoadWhen = "A <> ''";
    spec.SkipIf = "(Copy(A, 1, 1) = '#') or (NS_DT < 0)";
    spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}};
    const TImportResult result = run(spec, path);
    EXPECT_EQ(rows(), QStringList{"603|C|3.00||"});
    EXPECT_EQ(result.Skipped, 3);
}

TEST_F(ImportEngine, AFormulaInPlaceOfAColumnComputesTheFieldFromTheRowsCells)
{
    // The formula reads the cells as text, and its value is converted as a cell of the row would be: a number
    // exactly, a text by the specification's formats; a value that does not fit is the row's error.
    const QString path = file("tb.csv", "head\n601/Goods,2,0.10,0.20,2024-01-31\n602,,,,\n");
    TImportSpecification spec = tb();
    spec.Mappings = {{"ACCOUNT_SHIF", "=IIF(Pos('/', A) > 0, Copy(A, 1, Pos('/', A) - 1), A)"},
                     {"ACCOUNT_NAME", " = UpperCase(Copy(A, Pos('/', A) + 1, 20)) + ' ' + B "},
                     {"NS_DT", "=IIF(C = '', 0, StrToFloat(C)) + IIF(D = '', 0, StrToFloat(D))"},
                     {"CHECKED_ON", "=IIF(E = '', '', Copy(E, 1, 7) + '-01')"}};
    EXPECT_EQ(run(spec, path).Appended, 2);
    EXPECT_EQ(rows(), (QStringList{"601|GOODS 2|0.30||2024-01-01", "602|602|0.00||"}));

    target.clear();
    spec.Mappings.push_back({"KS_KT", "='x' + A"});
    EXPECT_THAT(run(spec, path).Errors,
                ElementsAre("row: 2, error: column formula (Closing Cr): not a number: \"x601/Goods\"",
                            "row: 3, error: column formula (Closing Cr): not a number: \"x602\""));
    EXPECT_EQ(target.rowCount(), 0);
}

TEST_F(ImportEngine, RefusesWhatCannotBeRunWithAClearMessage)
{
    TImportSpecification unknownField = tb();
    unknownField.Mappings.push_back({"NO_SUCH", "B"});
    TImportSpecification badColumn = tb();
    badColumn.Mappings = {{"ACCOUNT_SHIF", "A1"}};
    TImportSpecification noKeys = tb();
    noKeys.Mode = TImportMode::Update;
    TImportSpecification badCondition = tb();
    badCondition.LoadWhen = "A <>";
    TImportSpecification badFormula = tb();
    badFormula.Mappings.push_back({"ACCOUNT_NAME", "=Copy(B, 1"});
    const std::vector<std::pair<TImportSpecification, std::string>> cases{
        {unknownField, "maps the field \"NO_SUCH\""},
        {badColumn, "neither letters from A to XFD nor a number"},
        {noKeys, "needs key fields"},
        {badCondition, "load condition of the specification is wrong"},
        {badFormula, "formula of the field \"Name\" is wrong"}};
    for (const auto& [spec, message] : cases)
        EXPECT_THAT(test::errorOf([&] { TImportEngine(spec, target); }), HasSubstr(message));
    EXPECT_THAT(test::errorOf([&] { TImportEngine(tb(), target, TAllowedImportOperation::aioUpdate); }),
                HasSubstr("\"Append\" is not offered here"));
    EXPECT_THAT(TImportEngine::ModesFor(TAllowedImportOperation::aioAppend),
                ElementsAre(TImportMode::Append, TImportMode::AppendUpdate, TImportMode::AppendNew));
    EXPECT_THAT(TImportEngine::ModesFor(TAllowedImportOperation::aioDelete),
                ElementsAre(TImportMode::Delete, TImportMode::Copy));
}

TEST_F(ImportEngine, ADamagedOrEmptyFileChangesNothing)
{
    target.append({{"ACCOUNT_SHIF", "100"}});
    const QByteArray workbook = readFile(test::sourcePath("tests/services/import/fixtures/tb.xlsx"));
    const std::vector<std::tuple<TImportSource, QString, std::string>> cases{
        {TImportSource::Xlsx, file("cut.xlsx", workbook.left(workbook.size() * 2 / 3)), "Cannot read"},
        {TImportSource::Xlsx, file("text.xlsx", "Code,Name\n1,2\n"), "is not a workbook"},
        {TImportSource::Ods, file("empty.ods", ""), "is empty"},
        {TImportSource::Text, file("empty.csv", ""), "is empty"},
        {TImportSource::Text, file("header.csv", "Code,Name\n"), "has no rows to import from row 2 on"},
        {TImportSource::Text, file("clients.mdb", "Standard Jet DB"), "an Access database, which the import does not"},
        {TImportSource::Text, file("contacts.wab", "x"), "an address book, which the import does not read"},
        {TImportSource::Xls, file("other.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not a workbook"),
         "workbook that can be read"}};
    for (const auto& [source, path, message] : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THAT(test::errorOf([&] { run(tb(source), path); }), HasSubstr(message));
        EXPECT_EQ(rows(), QStringList{"100||||"});
    }
}

TEST_F(ImportEngine, ALineOfOnlyTheOldEndOfFileMarkEndsTheText)
{
    // Ledgers exported by older programs end with Ctrl-Z; the line that holds only it is the end of the file, not a
    // row, and nothing after it is read. The mark within a row's text is kept as it stands.
    const QByteArray head = "Code,Name,Opening Dr\r\n601,Materials,1.50\r\n";
    TImportSpecification fixed = tb();
    fixed.FieldDelimiter.clear();
    fixed.Fixed = true;
    fixed.FixedWidths = {4, 10, 5};
    fixed.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}};
    const std::vector<std::tuple<std::string, TImportSpecification, QByteArray, QStringList>> cases{
        {"at the end", tb(), head + "\x1A", {"601|Materials|1.50||"}},
        {"on a line of its own", tb(), head + "\x1A\r\n", {"601|Materials|1.50||"}},
        {"before a tail", tb(), head + "\x1A\r\n\x01\x02 rubbish,after,the end\r\n", {"601|Materials|1.50||"}},
        {"within a name", tb(), head + "602,Ser\x1Avices,2\r\n", {"601|Materials|1.50||", "602|Ser\x1Avices|2.00||"}},
        {"after fixed-width rows", fixed, "Code\r\n601 Materials 1.50\r\n\x1A", {"601|Materials|1.50||"}}};
    for (const auto& [what, spec, bytes, expected] : cases) {
        SCOPED_TRACE(what);
        target.clear();
        const TImportResult result = run(spec, file("ledger.txt", bytes));
        EXPECT_THAT(result.Errors, testing::IsEmpty());
        EXPECT_EQ(rows(), expected);
    }
}

TEST_F(ImportEngine, ASpecificationReadsBackAsWrittenAndRefusesOtherFiles)
{
    TImportSpecification spec = tb(TImportSource::Ods);
    spec.FixedWidths = {3, 10};
    spec.KeyFields = {"ACCOUNT_SHIF", "NS_DT"};
    spec.Mode = TImportMode::AppendNew;
    spec.SkipIf = "A = '<x & \"y\">'";
    spec.FieldDelimiter = "\t";
    EXPECT_EQ(TImportSpecification::read(spec.write()), spec);

    const QString otherProgram = "[Common]\r\nApp=Other\r\n[Mappings]\r\nCount=0\r\n";
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(otherProgram.utf16()), otherProgram.size() * 2);
    for (const QByteArray& bytes :
         {utf16, QByteArray("<settings/>"), QByteArray(), QByteArray("<import-specification version=\"9\"/>"),
          QByteArray("<import-specification><rows first=\"-4\"/></import-specification>")})
        EXPECT_THAT(test::errorOf([&] { TImportSpecification::read(bytes, "mine.smi"); }),
                    HasSubstr("\"mine.smi\" is not an import specification that this program can run"));
}

/// A hand-written OpenDocument spreadsheet with one table, as LibreOffice shortens repeated rows and cells.
QByteArray odsWith(const QString& rows)
{
    const QString content =
        R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)"
        R"(<table:table table:name="Other"/><table:table table:name="TB">)" +
        rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
    return packArchive(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content.toUtf8()}},
        ArchiveFormat::Zip, ArchiveWriter::kStore);
}

TEST_F(ImportEngine, RepeatedRowsAndCellsOfASpreadsheetAreReadAsCopies)
{
    const QString cell =
        R"(<table:table-cell office:value-type="float" office:value="2.5"><text:p>2,50</text:p></table:table-cell>)";
    const QString path =
        file("tb.ods", odsWith(R"(<table:table-row table:number-rows-repeated="2"><table:table-cell )"
                               R"(office:value-type="string"><text:p>601</text:p></table:table-cell>)"
                               R"(<table:table-cell table:number-columns-repeated="2"/>)" +
                               cell +
                               R"(<table:table-cell table:number-columns-repeated="16380"/></table:table-row>)"
                               R"(<table:table-row table:number-rows-repeated="1048570"/>)"));
    TImportSpecification spec = tb(TImportSource::Ods);
    spec.SheetName = "tb";
    spec.FirstRow = 1;
    spec.FieldNamesRow = 0;
    spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"NS_DT", "D"}};
    EXPECT_EQ(run(spec, path).Appended, 2);
    EXPECT_EQ(rows(), (QStringList{"601||2.50||", "601||2.50||"}));

    target.clear();
    const QString bomb = file("bomb.ods", odsWith(R"(<table:table-row table:number-rows-repeated="1048576">)"
                                                  R"(<table:table-cell table:number-columns-repeated="16384" )"
                                                  R"(office:value-type="float" office:value="1"/></table:table-row>)"));
    EXPECT_THAT(test::errorOf([&] { run(spec, bomb); }), HasSubstr("more than a sheet holds"));
    EXPECT_TRUE(target.isEmpty());
}

TEST_F(ImportEngine, EveryShippedPresetRunsOnTheTrialBalanceRows)
{
    DataSet staging;
    staging.createTable({Field{"ACCOUNT_SHIF", FieldType::String, 20}, Field{"ACCOUNT_NAME", FieldType::String, 150},
                         Field{"NS_DT", FieldType::Decimal, 2}, Field{"NS_KT", FieldType::Decimal, 2},
                         Field{"OB_DT", FieldType::Decimal, 2}, Field{"OB_KT", FieldType::Decimal, 2},
                         Field{"KS_DT", FieldType::Decimal, 2}, Field{"KS_KT", FieldType::Decimal, 2},
                         Field{"NOTES", FieldType::Memo}});
    const QDir presets(test::sourcePath("resources/import"));
    const QStringList files = presets.entryList({"import01*.smi"});
    ASSERT_EQ(files.size(), 8);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const TImportSpecification spec = TImportSpecification::read(readFile(presets.filePath(name)), name);
        EXPECT_NO_THROW(TImportEngine(spec, staging));
        EXPECT_EQ(spec.FirstRow, 2);
    }

    // The six amounts from a workbook, and from text as an older Bulgarian program writes it.
    staging.clear();
    TImportEngine(TImportSpecification::read(readFile(presets.filePath("import0101_bg.smi"))), staging)
        .Run(test::sourcePath("tests/services/import/fixtures/tb.xlsx"));
    EXPECT_EQ(staging.rowCount(), 4);
    EXPECT_EQ(staging.sum("KS_KT"), Decimal::parse(u"4000"));
    EXPECT_EQ(staging.sum("OB_KT"), Decimal::parse(u"150.25"));
    staging.clear();
    const QString csv = file("oborotna.csv", encodeText(u"Сметка;Име;НС Дт;НС Кт;Об Дт;Об Кт;КС Дт;КС Кт\r\n"
                                                        u"601;Материали;1 200,50;0;300;100,25;1 400,25;0\r\n"
                                                        u"401;Доставчици;0;5 000;1 000;0;0;4 000\r\n",
                                                        1251));
    TImportEngine(TImportSpecification::read(readFile(presets.filePath("import0102_bg.smi"))), staging).Run(csv);
    EXPECT_EQ(staging.rowCount(), 2);
    EXPECT_EQ(staging.rowAt(0)["ACCOUNT_NAME"].toString(), "Материали");
    EXPECT_EQ(staging.sum("KS_DT"), Decimal::parse(u"1400.25"));
    EXPECT_EQ(staging.sum("NS_KT"), Decimal::parse(u"5000"));
}

} // namespace
} // namespace quenley
