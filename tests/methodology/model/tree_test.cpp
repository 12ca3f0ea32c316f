#include "core/database/vel_dm.h"
#include "method_fixture.h"
#include "methodology/model/hide_params.h"
#include "methodology/model/root/parameters.h"
#include "platform/data/errors.h"
#include "platform/data/value_format.h"

#include <QPointer>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Every test runs on a methodology and on an engagement's copy.
class SectionTree : public MethodFixture, public testing::WithParamInterface<bool>
{
protected:
    SectionTree()
    {
        if (GetParam())
            switchToEngagement();
    }

    ~SectionTree() override
    {
        if (GetParam()) {
            EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(methodID)), kSample);
        }
    }

    QString table(const QString& name) const { return (GetParam() ? "AS_" : "") + name; }

    /// In memory, and in the database when it is read section by section and when it is read whole.
    void expectOutline(const QString& expected)
    {
        EXPECT_EQ(outlineOf(*method), expected);
        EXPECT_EQ(outlineOf(*reopened()), expected);
        const auto whole = reopened();
        whole->LoadMethod();
        EXPECT_EQ(outlineOf(*whole), expected);
    }

    void refuse(const QString& event, const QString& name, const QString& condition)
    {
        db.admin().defaultTransaction().executeVerbatim(
            QString("create trigger REFUSE for %1 before %2 as begin if (%3) then exception ERRRECORDINUSE; end")
                .arg(table(name), event, condition));
        services.restart();
    }
};

/// Every stored value of the subtree, a line for each section and item, in the tree's order.
QStringList valuesOf(TStepNode& section)
{
    const auto flag = [](bool value) { return value ? "1" : "0"; };
    QStringList lines;
    for (TBasicStepItem& item : section.Items())
        lines << QStringList{section.Shif(),
                             item.ItemType(),
                             item.Shif(),
                             item.Name(),
                             item.Description(),
                             item.ExpectedHours().toString(),
                             QString::number(item.HideParams()),
                             QString::number(item.NamespaceID()),
                             QString::number(item.UID()),
                             QString::number(item.Revision()),
                             flag(item.Visible()),
                             flag(item.Active()),
                             flag(item.CopyInNextAudit()),
                             flag(item.TBD()),
                             flag(item.TBC()),
                             flag(item.VisibleForClient()),
                             QString::number(item.StepID())}
                     .join('|');
    for (TStepNode& child : section.Children()) {
        lines << QStringList{section.Shif(),
                             child.Shif(),
                             child.Name(),
                             child.Description(),
                             QString::number(child.NameSpaceID()),
                             QString::number(child.UID()),
                             QString::number(child.Revision()),
                             flag(child.Visible()),
                             flag(child.Active())}
                     .join('|');
        lines << valuesOf(child);
    }
    return lines;
}

INSTANTIATE_TEST_SUITE_P(Modes, SectionTree, testing::Bool(),
                         [](const auto& mode) { return mode.param ? "Engagement" : "Methodology"; });

TEST_P(SectionTree, KeepsItsOrderThroughInsertsMovesDeletesAndSaves)
{
    expectOutline(kSample);

    method->Add({"N", "New"}, 1);
    method->MoveTo(section("A"), *method, 2);
    section("B").MoveTo(section("B.2"), section("N"));
    section("B.1").Items().MoveTo(item("B12"), section("A").Items(), 1);
    section("A").Items().MoveTo(item("A1"), section("A").Items());
    expectOutline("N(B.2(:B21 B22)) B(B.1(:B11)) A(A.1(:A11):B12 A2 A1) C(:C1)");

    method->Remove(section("N"));
    section("A").Items().Delete(0);
    addSampleItem(section("A"), sitLink, "A0", "Appended");
    item("A1").SetName("Zebra");
    section("C").SetName("Renamed");
    method->Save();
    expectOutline("B(B.1(:B11)) A(A.1(:A11):A2 A1 A0) C(:C1)");
    EXPECT_EQ(db.scalar("select count(*) from " + table("AUDIT_STEP_ITEMS")), 6);

    method->DeleteAll();
    expectOutline("");
}

TEST_P(SectionTree, RelinksAMovedSubtreeAndNeverMovesItBelowItself)
{
    method->MoveTo(section("B"), section("B.1"));
    expectOutline(kSample);

    method->MoveTo(section("B"), section("A.1"));
    EXPECT_EQ(
        db.rows(QString("select distinct S.STEP_SHIF, L.DISTANCE from %1 L join AUDIT_STEPS S on S.STEP_ID = L.ID_TO"
                        " where L.ID_FROM = :ID order by 2")
                    .arg(table("AUDIT_STEP_LINKS")),
                {{"ID", section("B.1").ID()}}),
        QStringList({"B.1|0", "B|1", "A.1|2", "A|3", "FA|4"}));
    EXPECT_EQ(section("B.1").Path(), "/Acceptance and planning/Understanding the entity/Fieldwork/Cash and bank");
    EXPECT_EQ(section("C").Path(true), "/Financial statement audit/Completion");

    section("A.1").MoveTo(section("B"), *method, 1);
    expectOutline(kSample);
}

/// Read whole, as the methodology opens, the tree is what it is read section by section: every section and item in its
/// place, with every value; also where the stored numbers tie or are missing, a section was moved and papers renamed
/// since, and many levels deep.
TEST_P(SectionTree, ReadsTheSameTreeWholeAsSectionBySection)
{
    TStepNode* deep = &section("C");
    for (int level = 1; level <= 12; ++level) {
        deep =
            &deep->Add({QString("D%1").arg(level), QString("Level %1").arg(level), "Depth " + QString::number(level)});
        addSampleItem(*deep, level % 2 ? sitLink : sitFile, QString("P%1").arg(level), "Paper");
    }
    method->MoveTo(section("B"), section("D5"), 0);
    addSampleItem(section("A"), sitLink, "A3", "Mike");
    item("A1").SetName("Zulu");
    item("A2").SetName("Alpha");
    item("P12").SetDescription("At the bottom");
    item("P12").SetExpectedHours(Decimal("7.25"));
    item("P12").SetHideParams(hpAdjustments);
    item("P12").SetUID(12);
    section("D12").SetActive(false);
    method->MoveTo(section("C"), *method, 0);
    method->Save();
    // The papers of A tie, so their names order them; the root's sections tie, so their keys do; a paper without a
    // number comes first.
    db.execute("update " + table("AUDIT_STEP_ITEMS") + " set ITEM_NO = 0 where STEP_ID = :ID",
               {{"ID", section("A").ID()}});
    db.execute("update " + table("AUDIT_STEPS") + " set STEP_NO = 0 where STEP_ID in (:A, :C)",
               {{"A", section("A").ID()}, {"C", section("C").ID()}});
    db.execute("update " + table("AUDIT_STEP_ITEMS") + " set ITEM_NO = null where ITEM_ID = :ID",
               {{"ID", item("P4").ID()}});
    addSampleItem(section("D4"), sitLink, "P4b", "Second");

    const QString outline = "A(A.1(:A11):A2 A3 A1) C(D1(D2(D3(D4(D5(B(B.1(:B11 B12) B.2(:B21 B22)) D6(D7(D8(D9(D10(D11("
                            "D12(:P12):P11):P10):P9):P8):P7):P6):P5):P4 P4b):P3):P2):P1):C1)";
    const auto bySection = reopened();
    EXPECT_EQ(outlineOf(*bySection), outline);
    const auto whole = reopened();
    whole->LoadMethod();
    EXPECT_EQ(outlineOf(*whole), outline);
    const QStringList values = valuesOf(*whole);
    EXPECT_EQ(values, valuesOf(*bySection));
    EXPECT_EQ(values.size(), 40);
    EXPECT_THAT(values, testing::Contains(QString("D12|sitFile|P12|Paper|At the bottom|7.2500|%1|0|12|0|1|1|0|1|1|0|%2")
                                              .arg(hpAdjustments)
                                              .arg(section("D12").ID())));
    EXPECT_THAT(values, testing::Contains("D11|D12|Level 12|Depth 12|0|-1|0|1|0"));
    EXPECT_EQ(whole->GetStepItem(item("P12").ID()), &itemWithCode(*whole, "P12"));
}

/// Papers alike in number and name, as a package without numbers leaves them, stand in the order they were added
/// however many there are, read whole and section by section.
TEST_P(SectionTree, PapersAlikeInNumberAndNameKeepTheOrderTheyWereAddedIn)
{
    TStepNode& alike = method->Add({"E", "Alike", {}});
    QStringList codes;
    for (int i = 0; i < 40; ++i) {
        codes << QString("E%1").arg(i, 2, 10, QChar('0'));
        addSampleItem(alike, sitLink, codes.back(), "Same");
    }
    method->Save();
    db.execute("update " + table("AUDIT_STEP_ITEMS") + " set ITEM_NO = 0 where STEP_ID = :ID", {{"ID", alike.ID()}});
    expectOutline(QString(kSample).append(" E(:%1)").arg(codes.join(' ')));
}

// A server that dies and comes back may give out again keys that it gave out before. A section or paper added then is
// added under a key that no row of its methodology, or of its engagement's copy, has: saved under section B's or paper
// A1's key, it would have changed that section or paper in place of adding itself.
TEST_P(SectionTree, ASectionOrPaperAddedUnderAKeyGivenOutAgainAddsItselfAndLeavesTheStoredOneAsItWas)
{
    const auto giveOutAgain = [&](const char* generator, qint64 key) {
        VelDM->cnVel.defaultTransaction().executeVerbatim(
            QString("execute block as declare ID bigint; begin ID = gen_id(%1, %2 - 1 - gen_id(%1, 0)); end")
                .arg(generator)
                .arg(key));
        VelDM->cnVel.defaultTransaction().commit();
    };
    giveOutAgain("GEN_AUDIT_STEPS_ID", section("B").ID());
    method->Add({"N", "New"}, 3);
    giveOutAgain("GEN_AUDIT_STEP_ITEMS_ID", item("A1").ID());
    addSampleItem(section("C"), sitLink, "C9", "New paper");
    method->Save();
    expectOutline("A(A.1(:A11):A1 A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(:C1 C9) N()");
}

TEST_P(SectionTree, StoresEveryValueOfSectionsAndItems)
{
    const qint64 firm = method->Namespaces().Add("firm.example");
    const TStepDetails details{"FA2", "Одит", "Two\nlines", firm, 5'000'000'000, 3};
    method->SetDetails(details);
    method->SetMethodDescription("<p>Long</p>");
    section("C").SetActive(false);
    // A name too long for its column is refused whole, and one that fits exactly is stored.
    const TStepDetails stored = section("C").Details();
    EXPECT_THAT(errorOf([&] { section("C").SetName(QString(300, 'n')); }),
                testing::AllOf(HasSubstr("Name"), HasSubstr("300"), HasSubstr("255")));
    EXPECT_THROW(section("C").SetShif(QString(21, 'c')), ValidationError);
    EXPECT_EQ(section("C").Details(), stored);
    section("C").SetName(QString(255, 'n'));
    item("A2").SetVisible(false);
    TBasicStepItem& changed = item("A1");
    changed.SetDescription("Why");
    changed.SetExpectedHours(Decimal("2.5"));
    changed.SetHideParams(hpAdjustments | hpAttachedFiles);
    changed.SetCopyInNextAudit(true);
    changed.SetVisibleForClient(true);
    changed.SetTBC(false);
    changed.SetNamespaceID(firm);
    changed.SetUID(77);
    method->Save();
    reopened()->Save();

    method = reopened();
    EXPECT_EQ(method->Details(), details);
    EXPECT_EQ(method->MethodDescription(), "<p>Long</p>");
    EXPECT_EQ(section("C").Details(), (TStepDetails{"C", QString(255, 'n')}));
    EXPECT_TRUE(section("C").Visible() && !section("C").Active() && !item("A2").Visible());

    const auto alone = StepItemsFactory().CreateStructItem({auditID, -1, item("A1").ID()}, sitChecklist);
    alone->Reload();
    EXPECT_EQ(alone->StepID(), section("A").ID());
    EXPECT_EQ(alone->Description(), "Why");
    EXPECT_EQ(alone->ExpectedHours(), Decimal("2.5"));
    EXPECT_EQ(alone->HideParams(), 260);
    EXPECT_TRUE(alone->CopyInNextAudit() && alone->VisibleForClient() && alone->TBD() && !alone->TBC());
    alone->SetShif("A9");
    alone->Save();
    EXPECT_EQ(outlineOf(sectionWithCode(*reopened(), "A")), "A.1(:A11):A9 A2");

    EXPECT_EQ(method->FindItemIDNS(77, "firm.example"), alone->ID());
    EXPECT_EQ(method->FindItemID(77, -1), alone->ID());
    EXPECT_EQ(method->FindItemID(77, 0), -1);
    EXPECT_EQ(method->FindItemIDNS(77, ""), -1);
    EXPECT_EQ(method->FindStepID(5'000'000'000, firm), methodID);
    EXPECT_EQ(method->FindStepIDNS(77, "firm.example"), -1);
}

TEST_P(SectionTree, AnEditorChangesOnlyWhatItChangesOfASectionThatAColleagueChangedMeanwhile)
{
    // Two editors have the methodology open; each changes another value of one section, in turn, through the
    // section's setters and through its dialog, which takes all the details back.
    const auto colleague = reopened();
    TStepNode& theirs = sectionWithCode(*colleague, "C");
    TStepNode& mine = section("C");
    mine.SetName("Completion");
    theirs.SetDescription("What the partner signs");
    mine.SetVisible(false);
    TStepDetails details = theirs.Details();
    details.Shif = "C9";
    theirs.SetDetails(details);
    mine.SetActive(false);

    const Value stored = db.scalar("select STEP_SHIF || '|' || STEP_NAME || '|' || coalesce(STEP_DESC, '') || '|' || "
                                   "STEP_VISIBLE || '|' || STEP_ACTIVE from " +
                                       table("AUDIT_STEPS") + " where STEP_ID = :S",
                                   {{"S", mine.ID()}});
    EXPECT_EQ(stored.toString(), QString("C9|Completion|What the partner signs|0|0"));
}

TEST_P(SectionTree, AnItemsEditorStoresOnlyWhatItChangesOfAnItemThatAColleagueChangedMeanwhile)
{
    // The item's editor sets every value it shows and saves; visibility is written at once.
    const auto colleague = reopened();
    TBasicStepItem& theirs = itemWithCode(*colleague, "B11");
    TBasicStepItem& mine = item("B11");
    theirs.SetName("Cash and bank");
    theirs.Save();
    mine.SetVisible(false);
    theirs.SetDescription("Confirmations from every bank");
    theirs.Save();
    mine.SetName(mine.Name());
    mine.SetShif("B19");
    mine.Save();

    const Value stored = db.scalar("select ITEM_SHIF || '|' || ITEM_NAME || '|' || coalesce(ITEM_DESC, '') || '|' || "
                                   "ITEM_VISIBLE from " +
                                       table("AUDIT_STEP_ITEMS") + " where ITEM_ID = :I",
                                   {{"I", mine.ID()}});
    EXPECT_EQ(stored.toString(), QString("B19|Cash and bank|Confirmations from every bank|0"));
}

// A stored item's save that finds no row writes nothing and is refused as a change at the same moment: writing the
// item anew added again a paper that a colleague had deleted, failed on its own key where the row stood after all, or
// put every value of the item over those that a colleague had just stored.
TEST_P(SectionTree, AStoredItemsSaveThatFindsNoRowWritesNothingAndIsRefusedAsGoneOrAsAChange)
{
    const auto stored = [&](qint64 id) {
        return db
            .scalar("select list(ITEM_NAME) from " + table("AUDIT_STEP_ITEMS") + " where ITEM_ID = :I", {{"I", id}})
            .toString();
    };

    // A colleague deletes B11 while its editor is open here; its name is saved, then its visibility, which is written
    // at once.
    const auto colleague = reopened();
    TBasicStepItem& mine = item("B11");
    const qint64 deleted = mine.ID();
    sectionWithCode(*colleague, "B.1").Items().Remove(itemWithCode(*colleague, "B11"));
    mine.SetName("Cash");
    EXPECT_THAT(errorOf([&] { mine.Save(); }), HasSubstr("RowGone"));
    EXPECT_THAT(errorOf([&] { mine.SetVisible(false); }), HasSubstr("RowGone"));
    EXPECT_EQ(stored(deleted), QString());

    // A paper that a colleague adds after this editor's transaction began, which reads the database as it was then:
    // its save misses the row as a save that reads what is committed does when a colleague's save of it ends just
    // then.
    Connection theirs(db.options());
    Transaction adding(theirs);
    const qint64 added =
        adding
            .scalar(SqlText::dynamic("insert into " + table("AUDIT_STEP_ITEMS") + " (" +
                                     (GetParam() ? "AUDIT_ID, " : "") + "ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, " +
                                     "ITEM_NAME) values (" + (GetParam() ? ":A, " : "") +
                                     "gen_id(GEN_AUDIT_STEP_ITEMS_ID, 1), :S, 9, :T, 'Theirs') returning ITEM_ID"),
                    {{"A", auditID}, {"S", section("C").ID()}, {"T", sitLink}})
            .toInt64();
    const auto alone = StepItemsFactory().CreateStructItem({auditID, -1, added}, sitLink);
    alone->Store().Work().setOptions({.autoCommit = true, .snapshot = true});
    alone->Store().Work().start();
    adding.commit();
    alone->SetName("Mine");
    EXPECT_THAT(errorOf([&] { alone->Save(); }), HasSubstr("ChangedByAnotherUser"));
    EXPECT_EQ(stored(added), "Theirs");
}

TEST_P(SectionTree, GoesBackWithTheDatabaseWhenASaveFails)
{
    const QPointer<TBasicStepItem> deleted = &item("B11");
    QPointer<TStepNode> added;
    const auto changeMuchAndFail = [&] {
        SaveScope save(method->Store().Work());
        added = &section("C").Add({"N", "New", "", method->Namespaces().Add("lost.example")});
        addSampleItem(*added, sitLink, "N1", "New");
        section("A").Items().MoveTo(item("A1"), added->Items());
        method->MoveTo(section("A"), *added);
        section("B.1").Items().Remove(*deleted);
        method->Remove(section("B"));
        section("C").SetShif("Z");
        throw Error("Stopped");
    };
    EXPECT_EQ(errorOf(changeMuchAndFail), "Stopped");

    expectOutline(kSample);
    EXPECT_TRUE(added.isNull());
    EXPECT_EQ(method->GetStepItem(item("B11").ID()), deleted);
    EXPECT_EQ(method->Namespaces().All().values(), QStringList{""});
}

TEST_P(SectionTree, KeepsAnItemThatTheDatabaseRefusesToDelete)
{
    method.reset();
    refuse("delete", "AUDIT_STEP_ITEMS", "old.ITEM_SHIF = 'A2'");
    method = reopened();
    const qint64 goneID = item("A1").ID();

    services.ui.expectMessage("Unable to delete: A2 Engagement letter");
    section("A").Items().DeleteAll();
    EXPECT_EQ(method->GetStepItem(goneID), nullptr);
    EXPECT_THAT(errorOf([&] { method->Remove(section("A")); }), HasSubstr("RecordInUse"));
    expectOutline("A(A.1(:A11):A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(:C1)");
}

TEST_P(SectionTree, CopiesASubtreeAsNewRows)
{
    attach("A.1", "F", "bytes");
    TStepNode& copy = section("C").Add({});
    copy.CopyFrom(section("A"));

    expectOutline("A(A.1(:A11 F):A1 A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(A(A.1(:A11 F):A1 A2):C1)");
    copy.UnloadItems(true);
    EXPECT_EQ(loaded(itemWithCode(copy, "F")).content, "bytes");
}

TEST_P(SectionTree, MirrorsAFolderOfFiles)
{
    const QByteArray binary("\0\xff\r\n", 4);
    replaceFile(folder.filePath("b.txt"), "text");
    replaceFile(folder.filePath("a.bin"), binary);
    replaceFile(makeFolder(folder.filePath("Letters")) + "/c.doc", "letter");
    QFile::link(folder.path(), folder.filePath("Letters/circle"));

    section("C").ImportFilesFromFolder(folder.filePath("missing"), true, false);
    section("C").ImportFilesFromFolder(folder.path(), true, false);
    section("B.1").ImportFilesFromFolder(folder.path(), false, false);

    method = reopened();
    EXPECT_EQ(section("C").Items()[1].Name(), "a.bin");
    EXPECT_EQ(loaded(section("C").Items()[1]).content, binary);
    EXPECT_EQ(section("C").Child(0).Name(), "Letters");
    EXPECT_EQ(section("C").Child(0).Items()[0].Name(), "c.doc");
    EXPECT_EQ(section("C").Child(0).Count(), 0);
    EXPECT_EQ(std::pair(section("B.1").Count(), section("B.1").Items().Count()), std::pair(0, 4));
}

TEST_P(SectionTree, StoresParametersOfEveryType)
{
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0));
    TAuditParameters& parameters = method->Parameters();
    parameters.New("Text", "a", ptString, true);
    parameters.New("Count", 5, ptInteger);
    parameters.New("Flag", true, ptBoolean);
    parameters.New("Rate", 1.0, ptFloat);
    parameters.New("Fee", Decimal("12.34"), ptCurrency);
    parameters.New("Due", noon, ptDate);
    EXPECT_EQ(errorOf([&] { parameters.New().SetName("Fee"); }), "Duplicate name");
    method->Save();
    parameters.Remove(parameters.Parameter("Parameter 6"));
    parameters.Parameter("Text").SetName("Title");
    method->Save();

    EXPECT_EQ(db.rows("select first 5 PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE from " +
                      table("AUDIT_PARAMETERS") + " order by PARAMETER_ID"),
              QStringList({"Title|ptString|a", "Count|ptInteger|5", "Flag|ptBoolean|true",
                           "Rate|ptFloat|000000000000F03F", "Fee|ptCurrency|123400"}));
    method = reopened();
    TAuditParameters& read = method->Parameters();
    ASSERT_EQ(read.Count(), 6);
    EXPECT_TRUE(read.Item(0).Variable);
    EXPECT_EQ(read.Parameter("Flag").StringValue(), "yes");
    EXPECT_EQ(read.Parameter("Rate").Value, 1.0);
    EXPECT_EQ(read.Parameter("Fee").Value, Decimal("12.34"));
    EXPECT_EQ(read.Parameter("Due").Value, noon);
    read.Parameter("Count").SetParameterType(ptFloat);
    EXPECT_EQ(read.Parameter("Count").Value, 0.0);
    read.Parameter("Title").Value = QString(256, 'x');
    EXPECT_THAT(errorOf([&] { method->Save(); }), HasSubstr("too long"));
}

using Methodologies = MethodFixture;

// A parameter's stored text is read as its type says, whatever wrote it: a text that does not parse gives the type's
// empty value, a number of hexadecimal digits is read as the eight bytes of a double, a leading zero added to an odd
// count, and a letter that is no digit stops the reading with a message.
TEST_F(Methodologies, ReadTheStoredTextOfAParameterAsItsTypeSays)
{
    const struct
    {
        const char* type;
        const char* stored;
        Value read;
        QString shown;
    } cases[] = {
        {"ptInteger", "5", qint64(5), "5"},
        {"ptInteger", "12 apples", qint64(0), "0"},
        {"ptInteger", "99999999999999999999", qint64(0), "0"},
        {"ptBoolean", "1", true, "yes"},
        {"ptBoolean", "TRUE", true, "yes"},
        {"ptBoolean", "maybe", false, "no"},
        {"ptBoolean", "0", false, "no"},
        {"ptFloat", "000000000000F03F", 1.0, ""},
        {"ptFloat", "00000000000F03F", 1.0, ""},
        {"ptFloat", "0000000000F03F", 0.0, ""},
        {"ptFloat", "000000000000F03F1234", 1.0, ""},
        {"ptFloat", "", 0.0, ""},
        {"ptCurrency", "123400", Decimal("12.34"), ""},
        {"ptCurrency", "twelve", Decimal("0"), ""},
        {"ptString", "as it is ", QString("as it is "), "as it is "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 \"%2\"").arg(c.type, c.stored).toStdString());
        db.execute("delete from AUDIT_PARAMETERS");
        db.execute("insert into AUDIT_PARAMETERS (STEP_ID, PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE) values "
                   "(:M, 'P', :T, :V)",
                   {{"M", methodID}, {"T", c.type}, {"V", c.stored}});
        method = reopened();
        TAuditParameters& read = method->Parameters();
        ASSERT_EQ(read.Count(), 1);
        EXPECT_EQ(read.Item(0).Value, c.read);
        EXPECT_GT(read.Item(0).ID(), 0);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(read.Item(0).StringValue(), c.shown);
        }
    }

    // The date of a stored moment is shown without its time, which it keeps.
    db.execute("delete from AUDIT_PARAMETERS");
    method->Parameters().Clear();
    const QDateTime evening(QDate(2025, 12, 31), QTime(18, 45));
    method->Parameters().New("Due", evening, ptDate);
    method->Parameters().New("Broken", 0.0, ptFloat);
    method->Save();
    method = reopened();
    EXPECT_EQ(method->Parameters().Parameter("Due").Value, evening);
    EXPECT_EQ(method->Parameters().Parameter("Due").StringValue(), formatValue(evening.date()));
    db.execute("update AUDIT_PARAMETERS set PARAMETER_VALUE = '00000000000GF03F' where PARAMETER_NAME = 'Broken'");
    EXPECT_THAT(errorOf([&] { method->Parameters().Load(); }),
                HasSubstr("\"00000000000GF03F\" is not a valid value of a parameter."));
}

// The description typed for a methodology that a colleague deleted meanwhile is refused, not said to be stored.
TEST_F(Methodologies, ADescriptionSavedAfterAColleagueDeletedTheMethodologyIsRefused)
{
    TAuditStructMethods::DeleteMethod(methodID);
    EXPECT_THAT(errorOf([&] { method->SetMethodDescription("<p>Mine</p>"); }), HasSubstr("deleted by another user"));
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_STEPS").toInt(), 0);
}

TEST_F(Methodologies, AreDeletedWholeAndLeaveTheirEngagementsAlone)
{
    addRule("OBJECTS", "A1", {});
    addRule("OBJ_SECTORS", "A1", {{"SECTOR_ID", addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Banks")}});
    method->Parameters().New();
    method->Save();
    EXPECT_EQ(TAuditStructMethods::GetMethod(section("A").ID()), nullptr);
    switchToEngagement();

    TAuditStructMethods::DeleteMethod(methodID);
    const QStringList tables{"AUDIT_STEPS",      "AUDIT_STEP_LINKS",        "AUDIT_STEP_ITEMS",
                             "AUDIT_PARAMETERS", "AUDIT_ACTIVATOR_OBJECTS", "AUDIT_ACTIVATOR_OBJ_SECTORS"};
    for (const QString& table : tables) {
        EXPECT_EQ(db.scalar("select count(*) from " + table), 0) << qPrintable(table);
        EXPECT_GT(db.scalar("select count(*) from AS_" + table), 0) << qPrintable(table);
    }
    EXPECT_EQ(outlineOf(*reopened()), kSample);

    db.execute("delete from AUDIT_AUDITS");
    for (const QString& table : tables)
        EXPECT_EQ(db.scalar("select count(*) from AS_" + table), 0) << qPrintable(table);
}

TEST_F(Methodologies, KeepTheKindOfAnItemThatThisProgramDoesNotKnow)
{
    db.execute("update AUDIT_STEP_ITEMS set ITEM_TYPE = 'sitSpreadsheet' where ITEM_SHIF = 'C1'");
    item("C1").SetVisible(false);

    EXPECT_FALSE(item("C1").Edit());
    EXPECT_EQ(itemWithCode(*reopened(), "C1").ItemType(), "sitSpreadsheet");
    EXPECT_EQ(StepItemsFactory().IndexOfID("sitSpreadsheet"), 8);
    EXPECT_EQ(StepItemsFactory().TypeByIndex(13).Name(), "Unknown");
    for (const TStepItemType& type : StepItemsFactory().Types())
        EXPECT_FALSE(type.Icon().isNull()) << qPrintable(type.ID());
}

TEST(StepItemKinds, KeepTheirOrderAndNamesAndAnswerUnknownForAnythingElse)
{
    const TStepItemsFactory& kinds = StepItemsFactory();
    QStringList creatable;
    for (const TStepItemType& kind : kinds.Types())
        creatable << kind.ID() + (kind.IsUserCreateable() ? "+" : "");
    EXPECT_EQ(creatable, (QStringList{"sitChecklist+", "sitSettings", "sitProgram+", "sitDocument+", "sitSpreadSheet+",
                                      "sitLink+", "sitHTML", "sitQuestionnaire+", "sitUnknown", "sitFile+",
                                      "sitLeadSchedule+", "sitReport", "sitStatement"}));
    EXPECT_EQ(kinds.TypeByID(sitLeadSchedule).Name(), "Lead Schedule");
    EXPECT_EQ(kinds.TypeByID(sitSpreadSheet).Name(), "Spreadsheet");
    EXPECT_EQ(kinds.TypeByIndex(12).ID(), sitStatement);
    for (const int index : {-1, 13})
        EXPECT_EQ(kinds.TypeByIndex(index).ID(), sitUnknown) << index;
    for (const QString& id : {QString(), QString("sitspreadsheet"), QString("sitChecklist ")})
        EXPECT_EQ(kinds.IndexOfID(id), 8) << qPrintable(id);
}

} // namespace
} // namespace quenley::test
