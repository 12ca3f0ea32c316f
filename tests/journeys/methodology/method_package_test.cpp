/*
 * Exports methodologies, sections and items to package files, imports them again, and checks the
 * result in two ways: with selects that show codes in place of IDs, and by comparing the parts of
 * two packages with their keys renumbered. The fixture keeps one application at a time, and
 * starting the second database ends the first, so whatever a test needs from the first must be
 * read before that; the package folder and plain values carry over. Some tests go through the
 * forms as a user does, others call `TAuditStructMethods` directly, and the last signs in on a
 * server as a user with one permission.
 */
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/structure/dialogs/method_export_form.h"
#include "methodology/structure/dialogs/method_import_form.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "util/procs/compression.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::Contains;
using testing::IsSubsetOf;

// What a methodology holds, with every ID replaced by the code of what it names, so that two databases compare.
const QString kMethodItems = "with M as (select I.* from AUDIT_STEP_LINKS R join AUDIT_STEP_ITEMS I on I.STEP_ID ="
                             " R.ID_FROM where R.ID_TO = :ROOT) ";
// Each select runs with :ROOT set to the methodology's own step. The test of the hand-written
// package compares the first eight lines by position, so the first three selects must keep their
// place and their columns.
const QStringList kFingerprint{
    "select S.STEP_SHIF, S.STEP_NAME, S.STEP_DESC, S.METHOD_DESCRIPTION, N.NAMESPACE from AUDIT_STEPS S"
    " left join AUDIT_NAMESPACES N on N.NAMESPACE_ID = S.NAMESPACE_ID where S.STEP_ID = :ROOT",
    "select P.STEP_SHIF, S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_DESC, S.STEP_VISIBLE, S.STEP_ACTIVE"
    " from AUDIT_STEP_LINKS R join AUDIT_STEPS S on S.STEP_ID = R.ID_FROM"
    " join AUDIT_STEP_LINKS L on L.ID_FROM = S.STEP_ID and L.DISTANCE = 1 join AUDIT_STEPS P on P.STEP_ID = L.ID_TO"
    " where R.ID_TO = :ROOT and R.DISTANCE > 0 order by P.STEP_SHIF, S.STEP_NO",
    kMethodItems + "select S.STEP_SHIF, I.ITEM_NO, I.ITEM_TYPE, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_VISIBLE,"
                   " I.ITEM_ACTIVE, I.ITEM_EXPECTED_DURATION, I.ITEM_TBD, I.ITEM_TBC, I.ITEM_HIDE_PARAMS"
                   " from M I join AUDIT_STEPS S on S.STEP_ID = I.STEP_ID order by S.STEP_SHIF, I.ITEM_NO",
    kMethodItems + "select I.ITEM_SHIF, F.FILE_NAME, F.FILE_TYPE, F.FILE_READONLY from M I"
                   " join IT_FILE_DETAILS F on F.ITEM_ID = I.ITEM_ID order by 1",
    kMethodItems + "select I.ITEM_SHIF, L.ITEM_NO, L.ITEM_SHIF, L.ITEM_NAME, L.ITEM_WEIGHT_ON_Y, P.ITEM_NAME from M I"
                   " join IT_CHECKLIST_ITEMS L on L.STEPITEM_ID = I.ITEM_ID"
                   " left join IT_CHECKLIST_ITEMS P on P.ITEM_ID = L.PARENT_ID order by 1, 6, 2",
    // A reference counts only when it names an item of this same methodology.
    kMethodItems + "select I.ITEM_SHIF, L.ITEM_NAME, F.ITEM_NO, T.ITEM_SHIF from M I"
                   " join IT_CHECKLIST_ITEMS L on L.STEPITEM_ID = I.ITEM_ID"
                   " join IT_CHECKLIST_REF_ITEMS F on F.ITEM_ID = L.ITEM_ID join M T on T.ITEM_ID = F.STEPITEM_ID"
                   " order by 1, 2, 3",
    "select coalesce(I.ITEM_SHIF, S.STEP_SHIF), R.OBJECT_TYPE, R.ACTIVE_IN_ORDER_TYPE, R.ACTIVATED_ON_SECTOR_TYPE,"
    " R.ON_SECTOR_TYPE_DEFAULT_VISIBLE, R.ON_SECTOR_TYPE_DEFAULT_ACTIVE from AUDIT_ACTIVATOR_OBJECTS R"
    " left join AUDIT_STEP_ITEMS I on R.OBJECT_TYPE = 2 and I.ITEM_ID = R.OBJECT_ID"
    " left join AUDIT_STEPS S on R.OBJECT_TYPE = 1 and S.STEP_ID = R.OBJECT_ID"
    // An import writes the rule of every object; only those that say something count.
    " where R.STEP_ID = :ROOT and (R.ACTIVE_IN_ORDER_TYPE <> 31 or 1 in (R.ACTIVATED_ON_SECTOR_TYPE,"
    " R.ACTIVATED_ON_AUDIT_TYPE, R.ACTIVATED_ON_TEST, R.ACTIVATED_ON_SP, R.ACTIVATED_ON_RISK)) order by 1",
    "select I.ITEM_SHIF, T.SECTOR_NAME, X.SET_VISIBLE, X.SET_ACTIVE from AUDIT_ACTIVATOR_OBJ_SECTORS X"
    " join AUDIT_METHOD_SECTOR_TYPE T on T.SECTOR_ID = X.SECTOR_ID and T.STEP_ID = :ROOT"
    " join AUDIT_STEP_ITEMS I on I.ITEM_ID = X.OBJECT_ID where X.STEP_ID = :ROOT order by 1, 2",
    "select SECTOR_CODE, SECTOR_NAME, SECTOR_DESCRIPTION from AUDIT_METHOD_SECTOR_TYPE where STEP_ID = :ROOT order by 2",
    "select ITEM_SHIF, ITEM_NAME from AUDIT_ACCOUNT_ITEMS where STEP_ID = :ROOT order by 1",
};

/// The stored documents of a methodology's items, unpacked, by the item's code and the table.
QMap<QString, QByteArray> contentsOf(TestDatabase& db, qint64 rootID)
{
    // The key is the table and the code, such as "IT_FILE_DETAILS:C2". Two items with one code in
    // the same table would fall on one key, so codes must be unique within a methodology.
    QMap<QString, QByteArray> contents;
    // Only the first entry names `std::pair`; the type of the list is deduced from it, and the
    // other entries take it over.
    for (const auto& [table, column] : {std::pair{"IT_FILE_DETAILS", "FILE_DATA"},
                                        {"IT_DOCUMENT_DETAILS", "DOCUMENT_DATA"},
                                        {"IT_SPREADSHEET_DETAILS", "SPREADSHEET_DATA"},
                                        {"IT_HTML_DETAILS", "HTML_DATA"},
                                        {"IT_LEADSCHEDULE_DETAILS", "LS_TEMPLATE_DATA"}}) {
        // Items whose column is null are left out, so the size of the result is the number of
        // items that have content.
        const QStringList codes =
            db.rows(kMethodItems + "select I.ITEM_SHIF from M I join " + table +
                        " D on D.ITEM_ID = I.ITEM_ID where D." + column + " is not null order by 1",
                    {{"ROOT", rootID}});
        for (const QString& code : codes) {
            const Value data = db.scalar(kMethodItems + "select D." + column + " from M I join " + table +
                                             " D on D.ITEM_ID = I.ITEM_ID where I.ITEM_SHIF = :CODE",
                                         {{"ROOT", rootID}, {"CODE", code}});
            contents.insert(QString(table) + ":" + code, DecompressStream(data.toBytes()));
        }
    }
    return contents;
}

QStringList fingerprintOf(TestDatabase& db, qint64 rootID)
{
    // The "--" after each select keeps its rows apart from those of the next. A select without
    // rows still leaves its mark, so a row that moved from one select to another cannot go
    // unnoticed.
    QStringList lines;
    for (const QString& select : kFingerprint)
        lines << db.rows(select, {{"ROOT", rootID}}) << "--";
    return lines;
}

QStringList itemIDsOf(TestDatabase& db, qint64 rootID)
{
    // The IDs come as text, the form in which they name the entries of a package.
    return db.rows(kMethodItems + "select ITEM_ID from M order by 1", {{"ROOT", rootID}});
}

/// The entries of a package as an independent reader lists them.
QStringList entriesOf(const QString& package)
{
    // With these switches 7zz lists without a header and gives the properties of an entry on lines
    // of their own. The program must be installed where it can be found by name; if it prints
    // nothing, the list stays empty and the expectations on it fail.
    const ProcessResult listed = runProcess({.program = "7zz", .arguments = {"l", "-ba", "-slt", package}});
    QStringList names;
    for (const QString& line : listed.output.split('\n')) {
        // "Path = " is seven characters long, which is what `mid(7)` cuts off; trimming takes away
        // a carriage return at the end of the line.
        if (line.startsWith("Path = "))
            names << line.mid(7).trimmed();
    }
    return names;
}

/// Every part of a package in its order, each ID in it given as the order in which it first appears ("#1", "#2", ...)
/// and the moment of the export left out: two packages of one methodology read alike whatever keys its rows have.
/// Keys are told by their size, so the database's generators must stand past a million.
QStringList partsOf(const QString& package)
{
    // 1000000 is the first number with seven digits. Shorter ones, such as a UID of 4100, are left
    // as they are and so take part in the comparison.
    static const QRegularExpression key(R"(\b\d{7,}\b)");
    static const QRegularExpression moment(R"( DateCreated="[^"]*")");
    // A rule stored at its defaults writes them, an object without one leaves them out: both read alike.
    static const QRegularExpression defaults(
        R"( OnAuditTypeDefaultVisible="false" OnAuditTypeDefaultActive="false")"
        R"( OnSectorTypeDefaultVisible="false" OnSectorTypeDefaultActive="false")");
    // One table of keys serves the whole package, so a key gets the same number in the manifest,
    // in the name of an entry and in a reference from another entry. A reference that points to
    // the wrong row therefore shows as a different number.
    QHash<QString, int> keys;
    // Copies the text between the keys and puts a number in the place of each key: "70000012
    // 70000015 70000012" becomes "#1 #2 #1" when neither key was met before.
    const auto canonical = [&](const QString& text) {
        QString result;
        qsizetype last = 0;
        for (auto found = key.globalMatch(text); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            // The size before the insertion plus one makes the numbers start at 1 and run without
            // gaps.
            if (!keys.contains(match.captured()))
                keys.insert(match.captured(), int(keys.size()) + 1);
            const int order = keys.value(match.captured());
            result += text.mid(last, match.capturedStart() - last) + '#' + QString::number(order);
            last = match.capturedEnd();
        }
        // What follows the last key is added here; a text without a key comes back unchanged.
        return result + text.mid(last);
    };
    QStringList parts;
    // The parts are taken in the order of the archive. The numbers depend on it, so two packages
    // with the same parts in another order do not read alike.
    for (const ArchiveFile& part : ArchiveReader(package).readAll()) {
        // Content that is not XML is stood for by its hash and size, which keeps a failure short
        // where the bytes differ.
        const QString content =
            part.name.endsWith(".xml")
                // An element a line, for a readable difference.
                ? QString::fromUtf8(part.content).remove(moment).remove(defaults).replace("><", ">\n<")
                : "sha1:" + QCryptographicHash::hash(part.content, QCryptographicHash::Sha1).toHex() + " size " +
                      QString::number(part.content.size());
        // The name and a line break open each part, and the tests can pick out a part by that
        // beginning.
        parts << canonical(part.name) + '\n' + canonical(content);
    }
    return parts;
}

/// The comma-decimal locale of a German desktop while it lives.
struct CommaDecimals
{
    // Under this locale Qt writes 2.75 as "2,75" wherever the default locale is used, so a package
    // that is read or written with it instead of a fixed format shows a wrong number.
    CommaDecimals() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Sets the C locale, whatever stood before, so two of these must not overlap.
    ~CommaDecimals() { QLocale::setDefault(QLocale::c()); }
};

/// One database after another, as on two installations: what leaves the first is imported into the second.
class MethodPackages : public testing::Test
{
protected:
    explicit MethodPackages(TestServices::Place place = TestServices::Embedded) : app(std::make_unique<TestApp>(place))
    {
    }

    QString file(const QString& name) const { return folder.filePath(name); }

    TAuditStructMethodsForm& library() { return app->open<TAuditStructMethodsForm>("acAuditStructures"); }

    TAuditStructStepsForm& openEditor(const QString& name)
    {
        auto& methods = library();
        GridDriver(methods, "dgMethods").select("STRUCTURE_NAME", name);
        app->ui.trigger(methods, "acEditMethod");
        auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
        // The ASSERT macros work only in functions that return nothing. This one returns a
        // reference, so a missing editor ends the test with an exception.
        if (!form)
            throw Error("No structure editor is open");
        return *form;
    }

    /// The sample with an item of every kind that has content, references between items, a rule tied to a sector
    /// and two reference lists.
    void enrichSample()
    {
        TestDatabase& db = app->database();
        // The key of the new sector is kept for the rule at the end, which ties the checklist to
        // it.
        const qint64 banks = insertRow(db, "AUDIT_METHOD_SECTOR_TYPE",
                                       {{"STEP_ID", methodID},
                                        {"SECTOR_CODE", "K"},
                                        {"SECTOR_NAME", "Banks"},
                                        {"SECTOR_DESCRIPTION", "Credit institutions"}},
                                       "SECTOR_ID")
                                 .toInt64();
        insertRow(db, "AUDIT_ACCOUNT_ITEMS", {{"STEP_ID", methodID}, {"ITEM_SHIF", "10"}, {"ITEM_NAME", "Cash"}},
                  "ITEM_ID");

        const auto method = TAuditStructMethods::GetMethod(methodID);
        method->LoadMethod();
        SaveScope save(method->Store().Work());
        // Holds markup and "]]>", the sequence that ends a CDATA section in XML, so the text
        // arrives whole only if the package escapes it.
        method->SetMethodDescription("<p>For <b>small</b> companies ]]> and others</p>");
        // One section is inactive and another invisible, so the two flags cannot be taken for each
        // other without a difference in the fingerprint.
        sectionWithCode(*method, "B.2").SetActive(false);
        sectionWithCode(*method, "A.1").SetVisible(false);

        // Each item is loaded before its content is set and saved after it. The letter's 2.75
        // hours have a fraction, which the import must read with a point even under the comma
        // locale.
        TBasicStepItem& letter = itemWithCode(*method, "A2");
        letter.Load();
        letter.SetExpectedHours(Decimal("2.75"));
        letter.LoadPackageData(sampleLetter());
        letter.Save();
        TBasicStepItem& ageing = itemWithCode(*method, "B22");
        ageing.Load();
        ageing.LoadPackageData(sampleLedger());
        ageing.Save();

        TStepNode& completion = sectionWithCode(*method, "C");
        // The path is taken here because the local `file` two lines down hides the member function
        // of that name.
        const QString scan = file("scan.bin");
        replaceFile(scan, fileBytes);
        TBasicStepItem& file = addSampleItem(completion, sitFile, "C2", "Scanned confirmation");
        file.TakeFile(scan);
        file.Save();
        TBasicStepItem& link = addSampleItem(completion, sitLink, "C3", "Accountancy act");
        // Letters outside ASCII, which must survive the encoding of the package.
        link.SetDescription("Ändert sich jährlich");
        link.Save();

        auto& checklist = dynamic_cast<TAuditStructChecklist&>(itemWithCode(*method, "C1"));
        checklist.Load();
        TAuditStructChecklistItem& question = checklist.Checklist().Add();
        question.Shif = "Q1";
        question.Name = "Letter signed?";
        question.ItemWeightOnY = 3;
        // The letter lies in section A and the scan in C, next to the checklist. Exporting section
        // C alone therefore has to take along an item from elsewhere. The order of the two calls
        // is kept as ITEM_NO: 0 for A2, 1 for C2.
        question.RefElements.Add(TAuditRefStepItem::To(letter));
        question.RefElements.Add(TAuditRefStepItem::To(file));
        question.Add().Name = "By both parties";
        checklist.Save();

        // The order type 5, other than 31, and the sector flag each make this a rule that says
        // something, so the fingerprint includes it.
        insertRow(db, "AUDIT_ACTIVATOR_OBJECTS",
                  {{"OBJECT_ID", checklist.ID()},
                   {"OBJECT_TYPE", botDocument},
                   {"STEP_ID", methodID},
                   {"ACTIVE_IN_ORDER_TYPE", 5},
                   {"ACTIVATED_ON_SECTOR_TYPE", 1},
                   {"ON_SECTOR_TYPE_DEFAULT_ACTIVE", 0}},
                  "OBJECT_ID");
        insertRow(db, "AUDIT_ACTIVATOR_OBJ_SECTORS",
                  {{"OBJECT_ID", checklist.ID()},
                   {"OBJECT_TYPE", botDocument},
                   {"STEP_ID", methodID},
                   {"SECTOR_ID", banks},
                   {"SET_VISIBLE", 1},
                   {"SET_ACTIVE", 1}},
                  "OBJECT_ID");
    }

    /// The second installation: every generator far ahead, so that no ID of the first can come back by chance.
    void startSecondDatabase()
    {
        // The first application is ended before the second is built; an assignment alone would
        // construct the new one while the old one still ran. References to the first database and
        // its forms are invalid afterwards.
        app.reset();
        app = std::make_unique<TestApp>();
        TestDatabase& db = app->database();
        // Only the generators that do not belong to the system are moved. Calling `gen_id` in a
        // select is what advances them, so the result is not needed: one that stood at 40 stands
        // at 1000040.
        for (const QString& generator :
             db.rows("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"))
            db.scalar("select gen_id(" + generator + ", 1000000) from RDB$DATABASE");
    }

    QStringList rowCounts()
    {
        // `union all` keeps a row for each table; a plain `union` would merge two tables that
        // happen to have the same count.
        return app->database().rows(
            "select count(*) from AUDIT_STEPS union all select count(*) from AUDIT_STEP_ITEMS union all select"
            " count(*) from IT_CHECKLIST_ITEMS union all select count(*) from AUDIT_ACTIVATOR_OBJECTS");
    }

    void newMethod(const QString& name)
    {
        auto& methods = library();
        // The dialog's answers are in place before the action below opens it.
        app->ui.expectDialog<TAuditStructStepEdit>([&](TAuditStructStepEdit& dialog) {
            app->ui.type(dialog, "edName", name);
            app->ui.trigger(dialog, "acSave");
        });
        app->ui.trigger(methods, "acNewMethod");
    }

    void importMethod(const QString& package)
    {
        auto& methods = library();
        // The file to choose and the answer to the import dialog are both registered before the
        // action that asks for them.
        app->ui.expectFile(package);
        app->ui.expectDialog<TAuditStructMethodsImportForm>(
            [this](TAuditStructMethodsImportForm& dialog) { app->ui.trigger(dialog, "acOK"); });
        app->ui.trigger(methods, "acImportMethod");
    }

    qint64 methodNamed(const QString& name)
    {
        // Where two methodologies share the name, as after importing the sample beside itself, the
        // one with the highest key is given. Without a match `max` yields null, so callers check
        // the result before they use it.
        return app->database()
            .scalar("select max(STRUCTURE_ID) from AUDIT_STRUCTURES where STRUCTURE_NAME = :NAME", {{"NAME", name}})
            .toInt64();
    }

    /// The sample firm's methodology, with an item of every kind and their contents, the thirteen lists, a section and
    /// a paper with every setting of their own away from its default, and rules of every kind on a section, a paper, a
    /// question and a procedure. Each generator stands in a range of its own, past a million, for `partsOf`.
    qint64 addFullSample()
    {
        TestDatabase& db = app->database();
        // Each generator in a range of its own, so that no two kinds of key meet.
        const QStringList generators = db.rows("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS"
                                               " where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
        // The first generator starts at 10000000, the second at 20000000 and so on, which leaves
        // room for ten million keys each. This must come before the sample is added, or its rows
        // would have short keys that `partsOf` does not recognise.
        for (qsizetype i = 0; i < generators.size(); ++i)
            db.execute(QString("alter sequence \"%1\" restart with %2").arg(generators[i]).arg((i + 1) * 10000000));
        const qint64 sampleID = addSampleMethodology();
        {
            // The block ends the writer before the rows it wrote are read below.
            SampleDatabase writer(db.admin());
            fillSampleMethodology(writer, sampleID);
        }
        const Params root{{"ROOT", sampleID}};
        const auto first = [&](const QString& select) { return db.scalar(select, root).toInt64(); };
        const qint64 sector = first("select min(SECTOR_ID) from AUDIT_METHOD_SECTOR_TYPE where STEP_ID = :ROOT");
        const qint64 type = first("select min(TYPE_ID) from AUDIT_METHOD_AUDIT_TYPE where STEP_ID = :ROOT");
        const qint64 asset = first("select min(ITEM_ID) from AUDIT_ACCOUNT_ITEMS where STEP_ID = :ROOT");
        const qint64 income = first("select min(ITEM_ID) from AUDIT_ACCOUNT_ISITEMS where STEP_ID = :ROOT");
        const qint64 assertion = first("select min(ASSERTION_ID) from AUDIT_RISK_ASSERTIONS where STEP_ID = :ROOT");
        // Without an entry in one of the lists the rules below would have nothing to refer to.
        if (std::min({sector, type, asset, income, assertion}) <= 0)
            throw Error("The sample has no list entry for a rule");
        const auto method = TAuditStructMethods::GetMethod(sampleID);
        method->LoadMethod();
        {
            // A section and a paper with every setting of their own away from its default.
            SaveScope save(method->Store().Work());
            const qint64 firm = method->Namespaces().Add("firm.example");
            TStepNode& receivables = sectionWithCode(*method, "B.2");
            // The UID 4100 here and 4200 on the paper are values that the export test looks for in
            // the package. With four digits they are not taken for keys, so they are compared as
            // they stand.
            receivables.SetDetails({"B.2", "Receivables", "Trade and other", firm, 4100, 3});
            receivables.SetVisible(false);
            receivables.SetActive(false);
            TBasicStepItem& ageing = itemWithCode(*method, "B22");
            ageing.Load();
            ageing.SetVisible(false);
            ageing.SetActive(false);
            ageing.SetVisibleForClient(true);
            ageing.SetCopyInNextAudit(true);
            ageing.SetTBD(false);
            ageing.SetTBC(false);
            ageing.SetExpectedHours(Decimal("3.25"));
            ageing.SetHideParams(5);
            ageing.SetNamespaceID(firm);
            ageing.SetUID(4200);
            ageing.SetRevision(7);
            ageing.Save();
        }
        // A question and a procedure are rows inside an item, not items themselves, so their keys
        // are read from the tables of the checklist A1 and the program B11.
        const qint64 question = db.scalar("select min(ITEM_ID) from IT_CHECKLIST_ITEMS where STEPITEM_ID = :ID",
                                          {{"ID", itemWithCode(*method, "A1").ID()}})
                                    .toInt64();
        const qint64 procedure = db.scalar("select min(ITEM_ID) from IT_PROGRAM_ITEMS where STEPITEM_ID = :ID",
                                           {{"ID", itemWithCode(*method, "B11").ID()}})
                                     .toInt64();
        const std::pair<qint64, TBaseObjectType> objects[]{{sectionWithCode(*method, "B.1").ID(), botStep},
                                                           {itemWithCode(*method, "B22").ID(), botDocument},
                                                           {question, botChecklistItem},
                                                           {procedure, botProgramItem}};
        for (const auto& [object, objectType] : objects) {
            const Record rule{{"OBJECT_ID", object}, {"OBJECT_TYPE", int(objectType)}, {"STEP_ID", sampleID}};
            // Adds the three columns that every rule table needs, so the calls below give only
            // what is particular to their table.
            const auto add = [&](const QString& table, Record values) {
                values.merge(rule);
                insertRow(db, "AUDIT_ACTIVATOR_" + table, values, "OBJECT_ID");
            };
            // The order type differs with the kind of object, and only the paper reacts to risk,
            // so a rule that lands on the wrong object shows in the comparison.
            add("OBJECTS", {{"ACTIVE_IN_PROJECT", 0},
                            {"ACTIVE_IN_ORDER_TYPE", 5 + int(objectType)},
                            {"ACTIVATED_ON_TEST", 1},
                            {"ACTIVATED_ON_RISK", objectType == botDocument},
                            {"ACTIVATED_ON_AUDIT_TYPE", 1},
                            {"ON_AUDIT_TYPE_DEFAULT_VISIBLE", 1},
                            {"ACTIVATED_ON_SECTOR_TYPE", 1},
                            {"ON_SECTOR_TYPE_DEFAULT_ACTIVE", 1}});
            // Visible and active have opposite values, and the other way round for the audit type
            // below, so that swapping the two columns or the two tables makes a difference.
            add("OBJ_SECTORS", {{"SECTOR_ID", sector}, {"SET_VISIBLE", 1}, {"SET_ACTIVE", 0}});
            add("OBJ_ENG_TYP", {{"TYPE_ID", type}, {"SET_VISIBLE", 0}, {"SET_ACTIVE", 1}});
            add("SFPITEMS", {{"ITEM_ID", asset}, {"IS_MATERIAL", 1}});
            add("ISITEMS_ATS", {{"ITEM_ID", income}, {"ASSERTION_ID", assertion}, {"IS_RISK_SIGNIFICANT", 1}});
        }
        return sampleID;
    }

    static void expectSameParts(const QStringList& written, const QStringList& expected)
    {
        // The sizes must agree before the loop, which takes the same index from both lists.
        ASSERT_EQ(written.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(written[i].toStdString(), expected[i].toStdString());
    }

    QTemporaryDir folder;
    // Declared before `methodID`, whose initialiser needs a running application to add the sample
    // to.
    std::unique_ptr<TestApp> app;
    // Set once, for the first database. The second one starts without the sample, so this key has
    // no meaning there.
    qint64 methodID = addSampleMethodology();
    // A zero byte at the start, bytes that are not valid UTF-8, a line end and 0x1A: treating the
    // content as text would change or shorten it. The length 14 is needed because the zero would
    // otherwise end it at once.
    const QByteArray fileBytes{"\0\1\2 scan \xff\xfe\r\n\x1a", 14};
};

TEST_F(MethodPackages, AMethodologyArrivesInAnotherDatabaseWhole)
{
    enrichSample();
    TestDatabase& first = app->database();
    // All that is compared later is copied here, while the first database still exists.
    const QStringList exported = fingerprintOf(first, methodID);
    const QMap<QString, QByteArray> contents = contentsOf(first, methodID);
    const QStringList exportedIDs = itemIDsOf(first, methodID);
    // The three are the letter A2, the ledger B22 and the scan C2.
    ASSERT_EQ(contents.size(), 3) << contents.keys().join(' ').toStdString();
    ASSERT_THAT(exported, Contains("C1|Letter signed?|0|A2"));

    const QString package = file("audit.brm");
    {
        TAuditStructStepsForm& form = openEditor("Financial statement audit");
        // With the methodology itself selected, the action saves all of it as "*.brm"; with a
        // section selected, as in the test further down, it saves "*.brms".
        ASSERT_TRUE(form.Steps.select(&form.Method()));
        app->ui.expectFile(package, "*.brm");
        app->ui.trigger(form, "acStepSaveToFile");
        ASSERT_TRUE(form.Close());
    }
    // The manifest comes first, and each item has an entry named by its ID. This is checked as a
    // subset, since items with content have a ".dat" entry too and the lists follow at the end.
    QStringList expected{"manifest.xml"};
    for (const QString& id : exportedIDs)
        expected << id + ".xml";
    const QStringList listed = entriesOf(package);
    EXPECT_EQ(listed.value(0), "manifest.xml");
    EXPECT_THAT(expected, IsSubsetOf(listed));
    for (const char* code : {"A2", "B22", "C2"}) {
        const QString id =
            first.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = :CODE", {{"CODE", code}}).toString();
        EXPECT_THAT(listed, Contains(id + ".dat")) << code;
    }
    EXPECT_EQ(listed.mid(listed.size() - 13),
              (QStringList{"AccountChart.xml", "ControlActionsAssessmentWeights.xml", "AccountItems.xml",
                           "IncomeStatementItems.xml", "ManagementAssertions.xml", "MaterialityIndicators.xml",
                           "FinancialIndicators.xml", "Sectors.xml", "AuditTypes.xml", "TBReports.xml",
                           "ProjectPlan.xml", "Risks.xml", "ControlActions.xml"}));

    const CommaDecimals locale;
    // From here on `first` must not be used. The locale is set before, so the second application
    // already starts with comma decimals.
    startSecondDatabase();
    TestDatabase& second = app->database();
    importMethod(package);
    const qint64 copyID = methodNamed("Financial statement audit");
    ASSERT_GT(copyID, 0);
    EXPECT_EQ(fingerprintOf(second, copyID).join('\n').toStdString(), exported.join('\n').toStdString());
    EXPECT_EQ(contentsOf(second, copyID), contents);
    EXPECT_EQ(contentsOf(second, copyID).value("IT_FILE_DETAILS:C2"), fileBytes);
    // The generators of the second database stand far ahead, so an ID that comes back can only
    // have been taken over from the package.
    for (const QString& id : itemIDsOf(second, copyID))
        EXPECT_FALSE(exportedIDs.contains(id)) << id.toStdString();

    // The copy opens in the structure editor like any methodology made here.
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    EXPECT_EQ(form.Method().ID(), copyID);
    // In the outline the sections come before the colon and the items after it: "B.1(:B11 B12)" is
    // a section with two items and no section below.
    EXPECT_EQ(outlineOf(form.Method()), "A(A.1(:A11):A1 A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(:C1 C2 C3)");
    EXPECT_EQ(itemWithCode(form.Method(), "A2").ExpectedHours(), Decimal("2.75"));
    ASSERT_TRUE(form.Close());
}

// Exported, imported and exported again, a methodology gives the same package, part for part, under keys of its own.
TEST_F(MethodPackages, AMethodologyExportedAndImportedAgainGivesTheSamePackage)
{
    const qint64 sampleID = addFullSample();
    const QString exported = file("sample.brm");
    const QString again = file("again.brm");
    TAuditStructMethods::GetMethod(sampleID)->ExportMethod(exported);
    const qint64 copyID = TAuditStructMethods::ImportMethodFromFile(exported);
    // The copy goes into the same database beside the sample, so it must have a key of its own,
    // later than the sample's.
    ASSERT_GT(copyID, sampleID);
    TAuditStructMethods::GetMethod(copyID)->ExportMethod(again);

    const QStringList parts = partsOf(exported);
    // Two packages that lack the same thing would still be equal. This count and the texts looked
    // for below make sure that there is something to compare.
    ASSERT_GT(parts.size(), 25);
    for (const char* kept :
         {"RefItem", "Target", "Question", "FSItem", "StatementOfFPItems", "SectorTypes", "AuditTypes", R"(UID="4100")",
          R"(UID="4200" Revision="7")", R"(HideParams="5")", "firm.example"})
        EXPECT_TRUE(parts.join('\n').contains(kept)) << kept;
    expectSameParts(partsOf(again), parts);
}

// An engagement's copy, as an offline package carries it, is installed in another engagement under its own keys and
// gives the same package again. Its risks and control activities are the engagement's own work, which the package's
// other files carry, so they are not installed from the methodology's.
TEST_F(MethodPackages, AnEngagementsCopyInstalledFromItsPackageGivesTheSamePackage)
{
    TestDatabase& db = app->database();
    // The engagement takes its copy from the full sample, so the rules and lists of every kind are
    // in the package.
    const qint64 engagement = addBareEngagement(db, addFullSample());
    const QString exported = file("copy.brm");
    const QString again = file("installed.brm");
    TAuditStructMethods::GetEngagementMethod(engagement)->ExportMethod(exported, true);
    const qint64 installed = addBareEngagement(db, -1);
    TAuditStructMethods::ImportMethodFromFile(exported, {}, installed);
    TAuditStructMethods::GetEngagementMethod(installed)->ExportMethod(again, true);

    // Dropped after the keys are numbered. In a methodology's package these two parts stand at the
    // very end, so their keys are numbered last and the numbers in the other parts do not change.
    const auto method = [](QStringList parts) {
        parts.removeIf([](const QString& part) {
            return part.startsWith("Risks.xml\n") || part.startsWith("ControlActions.xml\n");
        });
        return parts;
    };
    const QStringList parts = method(partsOf(exported));
    ASSERT_GT(parts.size(), 20);
    EXPECT_TRUE(parts.join('\n').contains("SectorTypes"));
    expectSameParts(method(partsOf(again)), parts);
}

TEST_F(MethodPackages, ASectionGoesThroughThePreviewIntoAnotherDatabaseAndBadFilesChangeNothing)
{
    enrichSample();
    const QString section = file("completion.brms");
    const QString item = file("letter.brmp");
    {
        TAuditStructStepsForm& form = openEditor("Financial statement audit");
        ASSERT_TRUE(form.Steps.select(&sectionWithCode(form.Method(), "C")));
        app->ui.expectFile(section, "*.brms");
        app->ui.expectDialog<TAuditStructMethodsExportForm>(
            [this](TAuditStructMethodsExportForm& dialog) { app->ui.trigger(dialog, "acExport"); });
        app->ui.trigger(form, "acStepSaveToFile");
        // Section A is selected first because the list of items shows those of the selected
        // section.
        ASSERT_TRUE(form.Steps.select(&sectionWithCode(form.Method(), "A")));
        GridDriver(form, "ilv").select("Name", "A2. Engagement letter");
        app->ui.expectFile(item, "*.brmp");
        app->ui.expectDialog<TAuditStructMethodsExportForm>(
            [this](TAuditStructMethodsExportForm& dialog) { app->ui.trigger(dialog, "acExport"); });
        app->ui.trigger(form, "acItemsSaveToFile");
        ASSERT_TRUE(form.Close());
    }

    const CommaDecimals locale;
    startSecondDatabase();
    TestDatabase& second = app->database();
    // An empty methodology made in the second database, to take in the section.
    newMethod("Review");
    const qint64 reviewID = methodNamed("Review");
    TAuditStructStepsForm& form = openEditor("Review");
    ASSERT_TRUE(form.Steps.select(&form.Method()));
    app->ui.expectFile(section, "*.brms");
    app->ui.expectDialog<TAuditStructMethodsImportForm>([this](TAuditStructMethodsImportForm& dialog) {
        EXPECT_EQ(dialog.edType.text(), "Step");
        // The items that the section refers to come along, after its own.
        EXPECT_EQ(GridDriver(dialog, "tlItems").rows({"NAME"}),
                  (QStringList{"Completion", "  C1 Completion review", "  C2 Scanned confirmation",
                               "  C3 Accountancy act", "  A2 Engagement letter"}));
        app->ui.trigger(dialog, "acOK");
    });
    // Nothing here has the sector of the checklist's rule.
    app->ui.expectMessage("A dependency was left out");
    app->ui.trigger(form, "acStepLoadFromFile");
    // The letter lands in section C after its own items, since its former section A is not in the
    // package.
    EXPECT_EQ(outlineOf(form.Method()), "C(:C1 C2 C3 A2)");
    // Joining M a second time, for the target, shows that the references now point to the items of
    // this methodology, in their former order.
    EXPECT_EQ(second.rows(kMethodItems + "select I.ITEM_SHIF, L.ITEM_NAME, T.ITEM_SHIF from M I"
                                         " join IT_CHECKLIST_ITEMS L on L.STEPITEM_ID = I.ITEM_ID"
                                         " join IT_CHECKLIST_REF_ITEMS F on F.ITEM_ID = L.ITEM_ID"
                                         " join M T on T.ITEM_ID = F.STEPITEM_ID order by F.ITEM_NO",
                          {{"ROOT", reviewID}}),
              (QStringList{"C1|Letter signed?|A2", "C1|Letter signed?|C2"}));
    EXPECT_EQ(contentsOf(second, reviewID).value("IT_FILE_DETAILS:C2"), fileBytes);
    EXPECT_EQ(
        second.rows(kMethodItems + "select ITEM_EXPECTED_DURATION from M where ITEM_SHIF = 'A2'", {{"ROOT", reviewID}}),
        QStringList{"2.7500"});

    // An item file where a section is asked for, a package cut short, and one with an entry outside its folder.
    const QStringList before = rowCounts();
    // Both damaged files are made from a sound one: half of its bytes, and all of its entries with
    // one more whose path leaves the folder. Only the change itself can be the cause of the
    // refusal.
    const QByteArray sound = readFile(section);
    replaceFile(file("truncated.brms"), sound.left(sound.size() / 2));
    const QList<ArchiveFile> entries = ArchiveReader(section).readAll();
    QList<ArchiveFile> escaping = entries;
    escaping.append(ArchiveFile{"../x", "outside"});
    replaceFile(file("escaping.brms"), packArchive(escaping, ArchiveFormat::SevenZip));
    // Each file is paired with a text expected in its error, for two of them the name of the file
    // or entry at fault.
    for (const auto& [path, message] :
         std::vector<std::pair<QString, QString>>{{item, "Invalid file format!"},
                                                  {file("truncated.brms"), "truncated.brms"},
                                                  {file("escaping.brms"), "../x"}}) {
        ASSERT_TRUE(form.Steps.select(&form.Method()));
        app->ui.expectFile(path, "*.brms");
        app->ui.expectError(message);
        app->ui.trigger(form, "acStepLoadFromFile");
        // Checked in each round, so an error that does not come is reported for its own file.
        app->ui.verify();
    }
    // The counts are those from before the three attempts, so a refused file must not leave even
    // part of its rows.
    EXPECT_EQ(rowCounts(), before);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("x")));
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(reviewID)), "C(:C1 C2 C3 A2)");
    ASSERT_TRUE(form.Close());
}

TEST_F(MethodPackages, AHandWrittenPackageImportsFromTheLibrary)
{
    const CommaDecimals locale;
    startSecondDatabase();
    const QString package = file("handmade.brm");
    // The manifest gives the tree, and LastID leads to the entries of a document: 7 takes its
    // code, name and hours from "7.xml" and its bytes from "7.dat". Document 8 is a link and has
    // no content entry.
    replaceFile(package,
                packArchive({{"manifest.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest version="1.0"><Info FileType="Method"/>
  <Method Code="H" Name="Handmade" LastID="1" Namespace="urn:handmade"><Steps>
    <Step Code="S" Name="Only section" LastID="2"><Steps>
      <Step Code="S.1" Name="Inner" LastID="3" Active="false"/></Steps><Documents>
      <Document LastID="7" DocType="sitFile"/><Document LastID="8" DocType="sitLink"/>
    </Documents></Step>
  </Steps></Method>
</manifest>)"},
                             {"7.xml", R"(<Document Code="H1" Name="Handbook" ExpectedHours="1.25" TBD="true"/>)"},
                             {"7.dat", "handbook bytes"},
                             {"8.xml", R"(<Document Code="H2" Name="Regulator" Visible="false"/>)"}},
                            ArchiveFormat::SevenZip));
    importMethod(package);
    const qint64 id = methodNamed("Handmade");
    ASSERT_GT(id, 0);
    TestDatabase& db = app->database();
    // The first eight lines are the methodology, its two sections and its two items, each group
    // closed by "--". Attributes that the package leaves out show their defaults: the handbook is
    // visible and active, the regulator has 0.0000 hours. "1.25" is read with a point despite the
    // comma locale.
    EXPECT_EQ(
        fingerprintOf(db, id).mid(0, 8),
        (QStringList{"H|Handmade||<null>|urn:handmade", "--", "H|0|S|Only section||1|1", "S|0|S.1|Inner||1|0", "--",
                     "S|0|sitFile|H1|Handbook||1|1|1.2500|1|0|0", "S|1|sitLink|H2|Regulator||0|1|0.0000|0|0|0", "--"}));
    EXPECT_EQ(contentsOf(db, id).value("IT_FILE_DETAILS:H1"), "handbook bytes");
}

/// On the server, where a methodologist works under his own login, which holds "Methods" at write and nothing else.
class MethodPackagesOnServer : public MethodPackages
{
protected:
    MethodPackagesOnServer() : MethodPackages(TestServices::Server) {}
};

// A server restarted without its last generator steps on disk gives out again keys that stored rows have. An import
// from the Library under the methodologist's own login passes over them: each generator of the methodology's tables
// stands just behind the lowest key of the sample's rows, and the new methodology's rows, its lists' too, all come
// after the highest, where one of them would otherwise have written over the sample's row of that key.
TEST_F(MethodPackagesOnServer, AnImportPassesOverTheStoredKeysThatTheGeneratorsGiveOutAgain)
{
    TestDatabase& db = app->database();
    const qint64 sampleID = addFullSample();
    const QString package = file("sample.brm");
    // The package and the fingerprint are taken before the generators are set back and before the
    // login changes.
    TAuditStructMethods::GetMethod(sampleID)->ExportMethod(package);
    const QStringList sample = fingerprintOf(db, sampleID);
    struct Keyed
    {
        QString table, key, generator;
        QStringList before;
    };
    std::vector<Keyed> tables;
    std::map<QString, std::pair<qint64, qint64>> storedKeys; // the lowest and the highest, by generator
    // Only the tables with a catch-up permission are taken. For each one the keys it holds now are
    // kept, to tell later which rows the import added.
    for (const QString& line : db.rows("select trim(TABLE_NAME), trim(FIELD_NAME), trim(GENERATOR_NAME) from "
                                       "CORE_TABLE_GENERATORS where CATCH_UP_PERMISSION is not null order by 1")) {
        const QStringList fields = line.split('|');
        Keyed& keyed = tables.emplace_back(Keyed{fields[0], fields[1], fields[2]});
        keyed.before = db.rows(QString("select %1 from %2").arg(keyed.key, keyed.table));
        for (const QString& key : keyed.before) {
            // Tables can share a generator, so the range grows over all of them: keys 101 to 150
            // in one table and 151 to 180 in another give 101 and 180. The keys are compared as
            // numbers, since as text "99" would come after "100".
            const auto [place, added] = storedKeys.try_emplace(keyed.generator, key.toLongLong(), key.toLongLong());
            place->second = {std::min(place->second.first, key.toLongLong()),
                             std::max(place->second.second, key.toLongLong())};
        }
    }
    // Guards against a loop that sets back few generators or none and leaves little to test.
    ASSERT_GE(storedKeys.size(), 12u);
    // A generator whose tables are empty has no entry here and stays where it is.
    for (const auto& [generator, keys] : storedKeys)
        db.execute(QString("alter sequence %1 restart with %2").arg(generator).arg(keys.first - 1));

    // The user is added while the first login is still in use, and the import then runs under the
    // new one. `restart` keeps the same `TestApp`, so `db` is still used afterwards.
    app->addUser("CARL", {{"Methods", aclWrite}});
    app->restart("CARL");
    importMethod(package);

    const qint64 copyID = methodNamed("Financial statement audit");
    // The lookup gives the highest key of that name. It would be the sample's own if the import
    // had taken a lower key or none.
    ASSERT_NE(copyID, sampleID);
    EXPECT_EQ(fingerprintOf(db, copyID).join('\n').toStdString(), sample.join('\n').toStdString());
    // A new row written over a stored one would not appear among the added keys below; it would
    // show here, as a change in the sample.
    EXPECT_EQ(fingerprintOf(db, sampleID), sample);
    for (const Keyed& keyed : tables) {
        SCOPED_TRACE(keyed.table.toStdString());
        const auto stored = storedKeys.find(keyed.generator);
        QStringList added;
        for (const QString& key : db.rows(QString("select %1 from %2").arg(keyed.key, keyed.table))) {
            if (!keyed.before.contains(key))
                added << key;
        }
        for (const QString& key : added) {
            // A generator that had no stored keys has no highest key to compare with, so the rows
            // added under it are passed over.
            if (stored != storedKeys.end()) {
                EXPECT_GT(key.toLongLong(), stored->second.second);
            }
        }
    }
}

} // namespace
} // namespace quenley::test
