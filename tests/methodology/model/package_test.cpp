/*
 * Sends methodologies, sections and single items through one package file and back, and compares
 * what arrives with what was sent. A test either exports to the shared path or has writePackage
 * put a handmade archive there, then imports from it. Good packages are judged by outline, values
 * and references, bad ones by the message they give and by row counts that stay as they were.
 * Where the stored rows matter rather than the objects in memory, a test goes on with reopened()
 * or GetMethod(), which also replaces the objects that section() and item() search.
 */
#include "core/database/vel_dm.h"
#include "core/settings/temp_folder.h"
#include "method_fixture.h"
#include "methodology/xml/manifest.h"
#include "platform/archive/archive.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QProcess>

namespace quenley::test {
namespace {

using testing::HasSubstr;

class Packages : public MethodFixture
{
protected:
    static void refer(Attachment& from, const TBasicStepItem& to)
    {
        // The reference is added in memory first, so the save is what makes it part of the stored
        // item that an export or a reopened methodology can see.
        from.references.Add(TAuditRefStepItem::To(to));
        from.Save();
    }

    static qint64 referenceOf(TBasicStepItem& item)
    {
        // Anything but exactly one reference gives -1, so comparing the result with a real item's
        // ID fails for a lost reference as well as for a doubled one.
        return loaded(item).references.Count() == 1 ? loaded(item).references[0].ID : -1;
    }

    /// As an independent reader lists them.
    QStringList entries() const
    {
        // If 7zz cannot be started, the output is empty and so is the list, and the comparisons on
        // it fail.
        QProcess lister;
        lister.start("7zz", {"l", "-ba", path});
        lister.waitForFinished();
        QStringList names;
        // The bare listing has one line per entry with the name in the last column, so the text
        // after the last space is the name. This holds only for names without spaces, as these
        // packages have.
        for (const QString& line : QString(lister.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            names << line.section(' ', -1);
        return names;
    }

    // Takes the archive's first entry without looking at its name, so it fits only packages whose
    // manifest comes first, as exported ones do; the handmade package that lists it last must not
    // be read this way.
    xml::Document manifest() const { return xml::Document::fromBytes(ArchiveReader(path).readAll().first().content); }
    void writePackage(const QList<ArchiveFile>& files) const
    {
        replaceFile(path, packArchive(files, ArchiveFormat::SevenZip));
    }
    QString entryOf(const QString& code, const char* extension) const
    {
        // The item's ID in this database is the stem of its entries, so one item's .xml and .dat
        // differ only in the extension.
        return QString::number(item(code).ID()) + extension;
    }

    QStringList rowCounts()
    {
        // The order of the counts is fixed by the query. It needs "union all": a plain union would
        // merge two tables that happen to have the same number of rows. Namespaces are counted
        // too, so that one left behind by a failed import shows.
        return db.rows(
            "select count(*) from AUDIT_STEPS union all select count(*) from AUDIT_STEP_ITEMS"
            " union all select count(*) from AUDIT_NAMESPACES union all select count(*) from AUDIT_ACTIVATOR_OBJECTS");
    }

    // Built from the base class's folder, which is ready before this member is. One file serves
    // the whole test, and each export or writePackage replaces what was there.
    const QString path = folder.filePath("package.brm");
};

TEST_F(Packages, CarryAMethodWithNewIDsAndItsReferencesFollow)
{
    // The length is given because the first byte is zero: from the pointer alone the array would
    // end there and be empty. The byte 0xFE cannot occur in UTF-8, so content treated as text on
    // the way would not come back equal.
    const QByteArray bytes("\0\1\xfe", 3);
    refer(attach("A", "F", bytes), item("C1"));
    method->SetDetails({"FA", "Одит", "Short", method->Namespaces().Add("firm.example"), 12, 3});
    // The characters "]]>" end a CDATA section in XML, so a description written as one such
    // section without care would be cut off there.
    method->SetMethodDescription("<b>a ]]> b</b>");
    section("B.2").SetActive(false);
    item("A2").SetExpectedHours(Decimal("2.5"));
    item("A2").Save();

    // German writes 2.5 as "2,5". Export and import both run under it, so the hours of A2 survive
    // only if the package's numbers do not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German));
    method->ExportMethod(path);
    const auto copy = TAuditStructMethods::GetMethod(TAuditStructMethods::ImportMethodFromFile(path));
    // The default locale is shared by the whole process and has to be put back before the tests
    // that follow.
    QLocale::setDefault(QLocale::c());

    // After the manifest come the papers of a section's subsections, then its own: A11 of A.1
    // stands before A1 and A2. The attachment F has a second entry for its content, directly after
    // its .xml.
    EXPECT_EQ(entries().mid(0, 6), QStringList({"manifest.xml", entryOf("A11", ".xml"), entryOf("A1", ".xml"),
                                                entryOf("A2", ".xml"), entryOf("F", ".xml"), entryOf("F", ".dat")}));
    EXPECT_TRUE(manifest().root().child("Documents").isNull());
    EXPECT_NE(copy->ID(), methodID);
    EXPECT_EQ(outlineOf(*copy), outlineOf(*method));
    EXPECT_EQ(copy->Details(), method->Details());
    EXPECT_EQ(copy->MethodDescription(), "<b>a ]]> b</b>");
    EXPECT_FALSE(sectionWithCode(*copy, "B.2").Active());
    EXPECT_EQ(itemWithCode(*copy, "A2").ExpectedHours(), Decimal("2.5"));
    EXPECT_EQ(loaded(itemWithCode(*copy, "F")).content, bytes);
    // The reference has to lead to the copy's own C1; the number of the source's C1 would still
    // name an existing item, but in the other methodology.
    EXPECT_EQ(referenceOf(itemWithCode(*copy, "F")), itemWithCode(*copy, "C1").ID());
}

TEST_F(Packages, InstallAnEngagementsCopyUnderTheSameIDs)
{
    // With true the package keeps the IDs, which is why the import below can return methodID
    // itself instead of a new key.
    method->ExportMethod(path, true);
    auditID = addBareEngagement(db, -1);
    // The new engagement has no copy yet, so what is found after the import can only come from the
    // package. The variable method still holds the source, and the ID comparisons below rely on
    // that.
    EXPECT_EQ(reopened(), nullptr);

    EXPECT_EQ(TAuditStructMethods::ImportMethodFromFile(path, {}, auditID), methodID);
    const auto copy = reopened();
    EXPECT_EQ(outlineOf(*copy), kSample);
    EXPECT_EQ(sectionWithCode(*copy, "B.2").ID(), section("B.2").ID());
    EXPECT_EQ(itemWithCode(*copy, "B22").ID(), item("B22").ID());
}

TEST_F(Packages, CarryASectionWithAllThatItRefersTo)
{
    Attachment& first = attach("B.1", "F1");
    Attachment& inside = attach("B.2", "F2");
    Attachment& outside = attach("C", "F3");
    // The references form a chain, F1 to F2 to F3 to A1. F2 lies inside B, F3 outside it, and A1
    // is reached only through F3, so the export has to follow references of items that it took
    // along for a reference.
    refer(first, inside);
    refer(inside, outside);
    refer(outside, item("A1"));
    method = reopened();
    method->ExportStep(path, section("B"), true);
    // The manifest and one .xml for each of eight items: B11, B12, F1, B21, B22, F2, F3 and A1.
    // The attachments were made without content, so there is no .dat among the nine.
    EXPECT_EQ(entries().size(), 9);
    EXPECT_EQ(GetManifest(manifest()).Documents().Count(), 0);

    const auto target = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod("T", "Target"));
    // The callback sees the manifest before anything is stored. Its false ends the import with a
    // null result, and the single B in the outline below shows that this first attempt added
    // nothing.
    EXPECT_EQ(target->ImportStepFromFile(path, *target, [](auto&) { return false; }), nullptr);
    target->ImportStepFromFile(path, *target,
                               [](const TXMLBRMPManifestType& shown) { return shown.Step().Name() == "Fieldwork"; });

    // F3 and A1, which come from outside B, have no section of their own in the target and are
    // placed directly in the imported B.
    EXPECT_EQ(outlineOf(*target), "B(B.1(:B11 B12 F1) B.2(:B21 B22 F2):F3 A1)");
    for (const auto& [from, to] : {std::pair("F1", "F2"), {"F2", "F3"}, {"F3", "A1"}})
        EXPECT_EQ(referenceOf(itemWithCode(*target, from)), itemWithCode(*target, to).ID()) << from;
}

TEST_F(Packages, BindAnItemsOtherReferencesByUIDAndNamespace)
{
    Attachment& exported = attach("A", "F");
    // UID and namespace together are what lets an import recognise C1 again. B11 gets neither
    // here, so a reference to it cannot be bound once B11 itself is left out of the package.
    item("C1").SetUID(40);
    item("C1").SetNamespaceID(method->Namespaces().Add("firm.example"));
    item("C1").Save();
    refer(exported, item("B11"));
    refer(exported, item("C1"));
    const qint64 knownID = item("C1").ID();

    method->ExportItem(path, exported, false);
    method = reopened();
    const std::vector<TBasicStepItem*> added = method->ImportItemFromFile(path, *method);
    ASSERT_EQ(added.size(), 1U);
    // Of the two references only the one to C1 remains; referenceOf would give -1 if the one to
    // B11 had been kept as well.
    EXPECT_EQ(referenceOf(*added[0]), knownID);

    method->ExportItem(path, item("F"), true);
    method->ImportItemFromFile(path, section("A.1"));
    // Exported with true, the item brings along the C1 that it refers to, and both land in A.1;
    // with false above, F came alone.
    EXPECT_EQ(outlineOf(sectionWithCode(*reopened(), "A.1")), ":A11 F C1");
}

TEST_F(Packages, ThatAreWrittenByHandImportToo)
{
    // The ID is above 4294967295, so it fits only in 64 bits, and it must match the LastID of the
    // manifest's Document for the two to meet. The manifest stands last in the list here, and the
    // attributes that an export would write are mostly absent.
    writePackage({{"5000000007.xml", R"(<Document Code="H1" Name="By hand" ExpectedHours="1.25" TBD="1"/>)"},
                  {"5000000007.dat", "content"},
                  {"manifest.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
                    <manifest version="1.0"><Info FileType="Method"/>
                      <Method Code="H" Name="Handmade" LastID="1"><Steps>
                        <Step Code="S" Name="Only" LastID="2"><Documents>
                          <Document LastID="5000000007" DocType="sitFile"/><Document LastID="8" DocType="sitFuture"/>
                        </Documents></Step>
                      </Steps></Method>
                    </manifest>)"}});
    method = TAuditStructMethods::GetMethod(TAuditStructMethods::ImportMethodFromFile(path));

    // The second document has no 8.xml in the package. It is imported all the same with an empty
    // code, which is the blank after H1.
    EXPECT_EQ(outlineOf(*method), "S(:H1 )");
    // The manifest says nothing of Active, so the section takes the default, which is true;
    // TBD="1" is read as true.
    EXPECT_TRUE(section("S").Active() && item("H1").TBD());
    EXPECT_EQ(item("H1").ExpectedHours(), Decimal("1.25"));
    EXPECT_EQ(loaded(item("H1")).content, "content");
    EXPECT_EQ(section("S").Items()[1].ItemType(), "sitFuture");
}

TEST_F(Packages, ThatAreWrongOrDamagedGiveAMessageAndChangeNothing)
{
    // The element and the declared file type are separate arguments, so a case can make them
    // contradict each other. The namespace is one that the database lacks, so an import that fails
    // after adding it would change the row counts.
    const auto content = [](const QByteArray& element, const QByteArray& type) {
        return "<manifest><Info FileType='" + type + "'/><" + element +
               " Name='X' Namespace='new.example'><Documents><Document LastID='1' DocType='sitFile'/></Documents></" +
               element + "></manifest>";
    };
    const QStringList before = rowCounts();
    for (const QByteArray element : {"Step", "Method"}) {
        const auto import = [&] {
            if (element == "Step")
                method->ImportStepFromFile(path, section("A"));
            else
                TAuditStructMethods::ImportMethodFromFile(path);
        };
        // Correct by itself: it lists document 1, so the cases spoil it through a further entry,
        // mostly a 1.xml or 1.dat that belongs to that document.
        const ArchiveFile sound{"manifest.xml", content(element, element)};
        // A plan's task linked to a section by the ID that the package gives it would go to one of the two.
        const ArchiveFile sectionTwice{"manifest.xml", "<manifest><Info FileType='" + element + "'/><" + element +
                                                           " Name='X'><Steps><Step Name='A' LastID='7'/>"
                                                           "<Step Name='B' LastID='7'/></Steps></" +
                                                           element + "></manifest>"};
        // A wrong element and a wrong declared type give different messages. The pair of sound
        // entries puts manifest.xml in twice. The long texts are one character past the limit: 21
        // for 20, 256 for 255 and 4097 for 4096.
        const std::vector<std::pair<QList<ArchiveFile>, const char*>> cases{
            {{{"other.xml", "<a/>"}}, "Invalid file format!"},
            {{{"manifest.xml", content("Documents", "Document")}}, "Invalid file format!"},
            {{{"manifest.xml", content(element, "Document")}}, "Selected file is not a "},
            {{sound, {"../x", "x"}}, "not allowed: \"../x\""},
            {{sound, sound}, "not allowed"},
            {{sound, {"1.xml", "<Document Revision='many'/>"}}, "many"},
            {{sound, {"1.xml", "<Document/>"}, {"1.dat", "unreadable"}}, "The content is unreadable"},
            // An item's texts longer than their columns are told by the field, as a section's are.
            {{sound, {"1.xml", "<Document Code='" + QByteArray(21, 'C') + "'/>"}},
             "Code: the text has 21 characters, and at most 20 fit."},
            {{sound, {"1.xml", "<Document Name='" + QByteArray(256, 'N') + "'/>"}},
             "Name: the text has 256 characters, and at most 255 fit."},
            {{sound, {"1.xml", "<Document><Description>" + QByteArray(4097, 'D') + "</Description></Document>"}},
             "Description: the text has 4097 characters, and at most 4096 fit."},
            {{sectionTwice}, "The package lists the section 7 twice."},
        };
        for (const auto& [files, message] : cases) {
            writePackage(files);
            EXPECT_THAT(errorOf(import), HasSubstr(message));
        }
        // A 7z archive keeps its directory of entries at the end, so losing the last 20 bytes
        // makes the whole file unreadable, and the message has to name the file.
        replaceFile(path, readFile(path).chopped(20));
        EXPECT_THAT(errorOf(import), HasSubstr("package.brm"));
        QFile::remove(path);
        EXPECT_THAT(errorOf(import), HasSubstr("File not found: "));
    }
    // Checked once after both kinds of import, so a row left behind by any of the failures above
    // shows here.
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(outlineOf(*method), kSample);
}

// A server that dies and comes back may give out again a key that it gave out before: the new methodology's root's,
// which the import draws as it opens the package, before its transaction begins, or one that a stored row of another
// methodology has. An import only adds rows, so it passes over such a key rather than write a section or paper over
// that row: once, a section under the root's key took the root's place, and the methodology was imported one section
// short. Each case sets a generator back so that the key it gives next is the new root's, the sample methodology's
// section B's or its paper A1's, at the moment the case names; the import then stores the whole methodology under keys
// of its own, and the sample stays as it was.
TEST_F(Packages, ThatAreGivenAKeyAgainThatARowHasPassOverIt)
{
    method->ExportMethod(path);
    const QStringList before = rowCounts();
    // Adds the difference between the wanted and the present value, so the generator ends at %1 -
    // 1 wherever it stood. With key 12 wanted and the generator at 1050, the step is 12 - 1 - 1050
    // = -1039, which leaves 11, and the next draw of one gives 12.
    const QString stepsBack = "gen_id(GEN_AUDIT_STEPS_ID, %1 - 1 - gen_id(GEN_AUDIT_STEPS_ID, 0))";
    struct Case
    {
        const char* name;
        QString sql;
    };
    const qint64 b = section("B").ID(), a1 = item("A1").ID();
    // The plain blocks set the generator before the import starts. The triggers act in the middle
    // of it, when the row with the root's code FA is inserted; there a step of -1 is enough, since
    // the root's key was the last one drawn.
    const Case cases[] = {
        {"a new section takes the new root's key, once the root is stored",
         "create trigger TEST_GIVE_KEY_AGAIN for AUDIT_STEPS after insert position 100 as declare ID bigint; "
         "begin if (new.STEP_SHIF = 'FA') then ID = gen_id(GEN_AUDIT_STEPS_ID, -1); end"},
        {"the new root takes section B's key",
         QString("execute block as declare ID bigint; begin ID = %1; end").arg(stepsBack.arg(b))},
        {"a new section takes section B's key, once the root is stored",
         QString("create trigger TEST_GIVE_KEY_AGAIN for AUDIT_STEPS after insert position 100 as declare ID bigint; "
                 "begin if (new.STEP_SHIF = 'FA') then ID = %1; end")
             .arg(stepsBack.arg(b))},
        {"a new paper takes paper A1's key",
         QString("execute block as declare ID bigint; begin "
                 "ID = gen_id(GEN_AUDIT_STEP_ITEMS_ID, %1 - 1 - gen_id(GEN_AUDIT_STEP_ITEMS_ID, 0)); end")
             .arg(a1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Past every key there, and then back for the case.
        VelDM->cnVel.defaultTransaction().executeVerbatim(
            "execute block as declare ID bigint; begin ID = gen_id(GEN_AUDIT_STEPS_ID, 1000); "
            "ID = gen_id(GEN_AUDIT_STEP_ITEMS_ID, 1000); end");
        VelDM->cnVel.defaultTransaction().executeVerbatim(c.sql);
        // The import has to find the trigger in place, and a trigger created in Firebird takes
        // effect with the commit.
        VelDM->cnVel.defaultTransaction().commit();
        // Stays -1 if the import throws, so the assertion below ends the test before the other
        // checks use an ID that does not exist.
        qint64 imported = -1;
        EXPECT_EQ(errorOf([&] { imported = TAuditStructMethods::ImportMethodFromFile(path); }), "no error");
        // Two cases create a trigger of this same name, so it has to go before the next one.
        // Dropping it ahead of the assertion also removes it when the import failed.
        if (c.sql.startsWith("create")) {
            VelDM->cnVel.defaultTransaction().executeVerbatim("drop trigger TEST_GIVE_KEY_AGAIN");
            VelDM->cnVel.defaultTransaction().commit();
        }
        ASSERT_GT(imported, 0);
        EXPECT_NE(imported, methodID);
        EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(imported)), kSample);
        EXPECT_EQ(outlineOf(*reopened()), kSample);
        // Without this the imported rows would stay, and the comparison with the counts taken
        // before the first case would fail from here on.
        TAuditStructMethods::DeleteMethod(imported);
        EXPECT_EQ(rowCounts(), before);
    }
    // Nor does the server let a section take a root's place, whoever calls it.
    EXPECT_THAT(errorOf([&] {
                    // Passes the root's own key as that of a section to be stored below B, which
                    // would hang the methodology beneath one of its own sections.
                    db.execute(
                        "execute procedure UPDATE_STEP_MD(:ROOT, 'X', 'X', -1, :B, 1, 1, null, null, null, null)",
                        {{"ROOT", methodID}, {"B", b}});
                }),
                HasSubstr("IncorrectOperation"));
    EXPECT_EQ(outlineOf(*reopened()), kSample);
    // Nor does it draw a key of a generator that no table of the methodology declares it passes over.
    EXPECT_THAT(errorOf([&] { method->Store().NextID("GEN_PM_EVENTS_ID"); }), HasSubstr("IncorrectOperation"));
}

TEST_F(Packages, CarryRulesAndReportThoseThatCannotBeStored)
{
    // The entries have to exist first, because the rules below and the expected texts are built
    // from their IDs.
    const qint64 banks = addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Banks");
    const qint64 cash = addListEntry("AUDIT_ACCOUNT_ITEMS", "ITEM", "Cash");
    const qint64 sales = addListEntry("AUDIT_ACCOUNT_ISITEMS", "ITEM", "Sales");
    const qint64 existence = addListEntry("AUDIT_RISK_ASSERTIONS", "ASSERTION", "Existence");
    addRule("OBJECTS", "C1",
            {{"ACTIVE_IN_ORDER_TYPE", 5}, {"ACTIVATED_ON_SP", 1}, {"ON_SECTOR_TYPE_DEFAULT_ACTIVE", 1}});
    addRule("OBJ_SECTORS", "C1", {{"SECTOR_ID", banks}, {"SET_VISIBLE", 1}});
    addRule("SFPITEMS", "C1", {{"ITEM_ID", cash}, {"IS_RISK_SIGNIFICANT", 1}});
    addRule("ISITEMS_ATS", "C1", {{"ITEM_ID", sales}, {"ASSERTION_ID", existence}, {"IS_MATERIAL", 1}});
    // Writes the rule into a new document each time, so two rules can be compared as text,
    // whichever item they belong to.
    const auto ruleOf = [](const TBasicStepItem& owner) {
        const xml::Document document;
        owner.Activator().SaveToXMLNode(TXMLBRMPActivator(document.ensureRoot("Activator")));
        return document.toText().toStdString();
    };
    const std::string rule = ruleOf(item("C1"));
    // Columns that were not set appear as false or empty. For the income statement, materiality
    // belongs to the assertion and not to the item: with assertion 7 the text is
    // Assertions="7=1:0", while the item's own IsMaterial stays false.
    for (const QString& part :
         {QString(R"(ItemActiveInType="5" ActivatedOnTest="false" ActivatedOnAP="true")"),
          QString(R"(OnSectorTypeDefaultVisible="false" OnSectorTypeDefaultActive="true")"),
          QString(R"(<SectorTypes><Item ItemID="%1" Visible="true" Active="false"/>)").arg(banks),
          QString(
              R"(<StatementOfFPItems><Item ItemID="%1" Assertions="" IsMaterial="false" IsRiskSignificant="true"/>)")
              .arg(cash),
          QString(R"(<IncomeStatementItems><Item ItemID="%1" Assertions="%2=1:0" IsMaterial="false")")
              .arg(sales)
              .arg(existence)})
        EXPECT_THAT(rule, HasSubstr(part.toStdString()));

    method->ExportItem(path, item("C1"), false);
    // The list entries are still in this database, so their IDs in the package can be bound and
    // the rule comes back identical.
    EXPECT_EQ(ruleOf(*method->ImportItemFromFile(path, section("A"))[0]), rule);

    // The rows that use the sector are deleted before the sector itself. The package written
    // earlier still names it, so the next import meets an ID with nothing behind it.
    db.execute("delete from AUDIT_ACTIVATOR_OBJ_SECTORS");
    db.execute("delete from AUDIT_METHOD_SECTOR_TYPE");
    services.ui.expectMessage("A dependency was left out");
    // Only the sector is dropped, and the rest of the rule is imported. The original is fetched by
    // its place in C because its code now also belongs to the copies in A.
    EXPECT_EQ(ruleOf(*method->ImportItemFromFile(path, section("A"))[0]), ruleOf(section("C").Items()[0]));

    // A whole method brings its own lists, and this package has none.
    method->ExportMethod(path);
    const auto copy = TAuditStructMethods::GetMethod(TAuditStructMethods::ImportMethodFromFile(path));
    EXPECT_THAT(ruleOf(itemWithCode(*copy, "C1")),
                testing::AllOf(HasSubstr("ActivatedOnAP=\"true\""), Not(HasSubstr("ItemID"))));
}

// A package from outside may unpack to far more than it weighs: one that the disk cannot hold is told as a full disk
// whatever its kind, stores nothing, and leaves nothing of itself in the temporary folder.
TEST_F(Packages, ThatUnpackToMoreThanTheDiskHoldsSaySoAndLeaveNothing)
{
    // 24 MiB of a single letter packs to less than 1 MiB, so the 8 MiB limit below lets the
    // package through and stops only its unpacked content.
    const QByteArray big(24 << 20, 'z');
    const auto documents = [](const QByteArray& element) {
        return "<" + element +
               " Name='Big' LastID='2'><Documents><Document LastID='1' DocType='sitFile'/></Documents></" + element +
               ">";
    };
    // One package for each kind of import, all leading to document 1 and its large content. The
    // last lists the document directly in the manifest, without a section around it.
    const std::pair<QByteArray, std::function<void()>> kinds[]{
        {"<Info FileType='Method'/><Method Name='Big'><Steps>" + documents("Step") + "</Steps></Method>",
         [&] { TAuditStructMethods::ImportMethodFromFile(path); }},
        {"<Info FileType='Step'/>" + documents("Step"), [&] { method->ImportStepFromFile(path, section("A")); }},
        {"<Info FileType='Document'/><Documents><Document LastID='1' DocType='sitFile'/></Documents>",
         [&] { method->ImportItemFromFile(path, section("A")); }}};
    const QStringList before = rowCounts();
    const auto temporaries = [] { return QDir(GetTempFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); };
    // Taken before the first import, as the folder may already hold other entries; only a
    // difference from this list counts as something left behind.
    const QStringList kept = temporaries();
    for (const auto& [manifest, import] : kinds) {
        SCOPED_TRACE(manifest.left(30).toStdString());
        writePackage({{"manifest.xml", "<manifest>" + manifest + "</manifest>"},
                      {"1.xml", "<Document Code='B1'/>"},
                      {"1.dat", big}});
        // Makes sure that the limit cannot be reached by the package file itself, which would give
        // the expected message for the wrong reason.
        ASSERT_LT(QFileInfo(path).size(), 1 << 20);
        {
            // Lasts to the end of this inner block, so the checks after it run without the limit.
            const FileSizeLimit full(8 << 20);
            EXPECT_THAT(errorOf(import), HasSubstr(": the disk is full."));
        }
        EXPECT_EQ(rowCounts(), before);
        EXPECT_EQ(temporaries(), kept);
    }
    EXPECT_EQ(outlineOf(*reopened()), kSample);
}

} // namespace
} // namespace quenley::test
