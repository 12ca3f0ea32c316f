/*
 * Checks papers, references to papers, reference lists, paper kinds with their menus, and cached
 * lookups on a bare engagement. Small test classes are registered with the program's factories for
 * features such as the section picker or a paper's errors; since the program creates them, tests
 * reach them through static members. Marks set through a reference end up on the paper it refers
 * to, so the tests compare the reference, the paper and the stored row. Listeners are keyed by the
 * address of a local list and are unsubscribed before that list is gone.
 */
#include "core/modules/engagement_parts.h"
#include "engagement/model/cached_lists.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/reference_item.h"
#include "engagement/model/reference_list.h"
#include "engagement_fixture.h"
#include "platform/system/files.h"

#include <QMenu>

namespace quenley::test {
namespace {

/// The methodology's side of a file paper: it takes the file's name and nothing opens.
class FileRow : public TBasicStepItem
{
public:
    explicit FileRow(const TStepItemPlace& place) : TBasicStepItem(place, sitFile) {}
    bool Edit() override { return false; }
    void TakeFile(const QString& path) override { taken = path; }
    // Static because the factory makes the row and the test never holds it; the last path taken
    // stays until the next one.
    inline static QString taken;
};

class Papers : public EngagementFixture
{
protected:
    Papers()
    {
        StepItemsFactory().RegisterStructItem<FileRow>(sitFile);
        auditID = addBareEngagement(db, methodID);
    }
};

TEST_F(Papers, AreAddedNewOrFromAFileAndInheritTheSectionsAccess)
{
    TAuditDataStep& completion = section("C");
    const qint64 added = completion.NewItem(sitDocument);
    // The flag tells a file from a link: with false, the last part of the path becomes the paper's
    // name and the row is handed the whole path.
    const qint64 file = completion.AddFromFile("/tmp/evidence/bank letter.pdf", false);
    ASSERT_EQ(completion.ItemCount(), 3);
    EXPECT_EQ(completion.Item(1).Name(), "New document");
    EXPECT_EQ(completion.Item(2).Name(), "bank letter.pdf");
    EXPECT_EQ(FileRow::taken, "/tmp/evidence/bank letter.pdf");
    EXPECT_EQ(db.rows("select ITEM_ID, ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS "
                      "where ITEM_ID in (:A, :B) order by ITEM_ID",
                      {{"A", added}, {"B", file}}),
              QStringList({QString("%1|0|4").arg(added), QString("%1|0|4").arg(file)}));
    EXPECT_EQ(errorOf([&] { completion.AddFromFile("/tmp/site", true); }),
              "An item of this kind cannot be made from a file.")
        << "links come with their feature";

    audits().UnloadCurrent();
    // Still C1 and the two new papers: the refused link left no row behind.
    EXPECT_EQ(section("C").ItemCount(), 3);
}

TEST_F(Papers, AReferenceMarksThePaperItStandsFor)
{
    TAuditDataItem& owner = paper("C", "C1");
    TAuditDataItem& target = paper("A", "A2");
    ReferenceHolder holder(engagement(), owner);
    // Belongs to C1 through the holder but refers to A2 by id; the marks, number and comment set
    // on it below go to A2.
    TAuditDataRefItem reference(holder, target.ID(), target.ItemType());
    EXPECT_EQ(reference.Item().Name(), "Engagement letter");

    reference.DoComplete(true, QDateTime::currentDateTime());
    EXPECT_TRUE(reference.Completed());
    const QString admin = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT").toString();
    EXPECT_EQ(stored("COMPLETED", "A2"), "1|" + admin);

    reference.Item().CheckLoaded();
    reference.SetNumber("A2/1");
    EXPECT_EQ(reference.Number(), "A2/1");
    EXPECT_EQ(reference.Item().Number(), "A2/1");

    reference.SetComment("Agreed to the signed letter");
    EXPECT_EQ(reference.Item().Comment(), "Agreed to the signed letter");
    EXPECT_TRUE(reference.HasComment());

    // An id that no paper has still gives an item, of the unknown kind, and the file name is then
    // built from the id.
    TAuditDataRefItem lost(holder, 987654, sitChecklist);
    EXPECT_EQ(lost.Item().ItemType(), sitUnknown);
    EXPECT_EQ(lost.GetDefaultFileName(), "987654.xml");
}

/// The engagement's section picker, answering the section that a test names (-1: cancelled).
class PickedSection : public IAuditDataSearch
{
public:
    explicit PickedSection(IAuditDataMethod&) {}
    void SearchItems() override {}
    qint64 SearchForItem(const QString&) override { return -1; }
    qint64 SearchForSpreadsheetItem() override { return -1; }
    qint64 SelectItem() override { return -1; }
    qint64 SelectItemID() override { return -1; }
    std::vector<qint64> SelectItemIDs() override { return {}; }
    qint64 SelectStepID() override { return picked; }
    std::vector<qint64> SelectStepIDs() override { return {}; }
    qint64 SelectTargetStepID() override { return picked; }
    // Static, since the engagement makes the picker itself; a test sets it before the call that
    // asks for a section.
    inline static qint64 picked = -1;
};

/// A question's references: what it is told to refer to, read back into its list as a question list would.
class QuestionReferences : public ReferenceHolder
{
public:
    using ReferenceHolder::ReferenceHolder;
    void AddReference(qint64 id) override { referred.push_back(id); }
    void ReloadReferences() override
    {
        // Rebuilds the whole list from the noted ids, so listeners hear the old references go and
        // then the new ones arrive. The kind is sitFile for all of them, whatever the paper is.
        list.Clear();
        for (const qint64 id : referred)
            list.Add(std::make_unique<TAuditDataRefItem>(*this, id, sitFile));
    }
    std::vector<qint64> referred;
    // Declared after referred and built on this holder, so it is destroyed first, while the rest
    // of the holder still exists.
    TAuditDataRefItems list{*this};
};

TEST_F(Papers, AReferenceListAddsPapersInTheChosenSectionAndTellsItsListeners)
{
    RegisterEngagementPart<IAuditDataSearch, PickedSection>();
    QuestionReferences holder(engagement(), paper("C", "C1"));
    QStringList heard;
    // The address of heard is the key for unsubscribing. Anything but an addition is noted as a
    // removal; the number after @ is the position in the list.
    holder.list.Listeners().SubscribeReference(
        &heard, [&heard](QObject*, TVelListenersEventType event, int tag, QObject*) {
            heard << QString("%1@%2").arg(event == leChildAdd ? "add" : "remove").arg(tag);
        });

    const auto papers = [this] {
        return db.rows("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", auditID}});
    };
    const QStringList before = papers();
    PickedSection::picked = -1;
    EXPECT_EQ(holder.list.AddFromFile("/tmp/evidence/stock count.xlsx", false), -1);
    EXPECT_EQ(holder.list.NewItem(sitDocument), -1);
    EXPECT_TRUE(heard.isEmpty()) << "a cancelled section picker adds nothing";
    EXPECT_EQ(papers(), before);

    PickedSection::picked = section("B.2").ID();
    const qint64 file = holder.list.AddFromFile("/tmp/evidence/stock count.xlsx", false);
    const qint64 added = holder.list.NewItem(sitDocument);
    EXPECT_EQ(holder.referred, std::vector<qint64>({file, added}));
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where ITEM_ID in (:F, :N) and STEP_ID = :S "
                      "order by ITEM_ID",
                      {{"F", file}, {"N", added}, {"S", PickedSection::picked}}),
              QStringList({"stock count.xlsx", "New document"}));
    // The first call finds an empty list: the reload adds at 0 and the final notice names 0 again.
    // The second removes 0, adds both ids at 0 and 1, and then names 1.
    EXPECT_EQ(heard, QStringList({"add@0", "add@0", "remove@0", "add@0", "add@1", "add@1"}))
        << "each reload is heard, then the reference to the new paper";

    heard.clear();
    // The reference to the new document moves up to 0. referred still has both ids, because
    // RemoveReference does nothing in this holder, so a reload would bring the deleted reference
    // back.
    holder.list.Delete(0);
    EXPECT_EQ(holder.list.RefCount(), 1);
    EXPECT_EQ(holder.list.Item(0).ID(), added);
    EXPECT_THROW(holder.list.Item(1), std::out_of_range);
    EXPECT_EQ(heard, QStringList({"remove@0"}));
    // heard is destroyed before holder, so the subscription has to end here, or a later event
    // would write to strings that are gone.
    holder.list.Listeners().UnSubscribe(&heard);
}

TEST_F(Papers, AReferenceListsStateCountsOnlyTheReferencesThatAreOn)
{
    QuestionReferences holder(engagement(), paper("C", "C1"));
    // Each case takes its papers from here by position, so a case can have at most three
    // references.
    const qint64 ids[] = {paper("A", "A1").ID(), paper("A", "A2").ID(), paper("B.1", "B11").ID()};
    EXPECT_EQ(holder.list.ItemsState(), risNoRefs);
    // Marks of each reference in order: completed, checked, on.
    struct Case
    {
        std::vector<std::array<bool, 3>> references;
        TRefItemsState state;
    };
    // References that are off are left out first. In the fourth case one of the two that are on is
    // completed and the checked one is off, so the state is risHasCompleted. In the last, one of
    // two is checked and none completed, which gives just risHasRefs.
    for (const Case& test : {Case{{{true, true, false}, {true, true, false}}, risNoRefs},
                             Case{{{false, true, true}, {false, true, true}, {false, false, false}}, risAllChecked},
                             Case{{{true, false, true}, {true, true, true}}, risAllCompleted},
                             Case{{{true, false, true}, {false, false, true}, {false, true, false}}, risHasCompleted},
                             Case{{{false, false, true}, {false, true, true}}, risHasRefs}}) {
        holder.list.Clear();
        for (size_t i = 0; i < test.references.size(); ++i) {
            auto reference = std::make_unique<TAuditDataRefItem>(holder, ids[i], sitChecklist);
            const auto [completed, checked, on] = test.references[i];
            const QDateTime now = QDateTime::currentDateTime();
            if (completed)
                reference->DoComplete(true, now);
            if (checked)
                reference->DoCheck(true, now);
            // The marks belong to the paper and the switch to the reference, so a reference that
            // is off can still point to a completed or checked paper.
            reference->SetEnabled(on);
            holder.list.Add(std::move(reference));
        }
        EXPECT_EQ(holder.list.ItemsState(), test.state) << int(test.state);
        // The marks live in the papers' rows, which outlast the references; left there, they would
        // carry over into the next case.
        for (const qint64 id : ids)
            db.execute("delete from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I", {{"I", id}});
    }
}

/// A paper's errors as their feature keeps them: a changed text waits for the paper's save.
class KeptErrors : public IAuditDataErrors, public IAuditDataItemPartState
{
public:
    explicit KeptErrors(IAuditDataItem&) {}
    std::vector<TAuditDataAdjustment> Adjustments() override { return {}; }
    QString InfoErrorText() override { return text; }
    void SetInfoErrorText(const QString& value) override { text = value; }
    void Edit() override {}
    void Save() override { saved << text; }
    void Unload() override { text.clear(); }

    QString text;
    inline static QStringList saved;
};

TEST_F(Papers, ThePartsOfOtherFeaturesAreSavedAndUnloadedWithThePaper)
{
    RegisterItemPart<IAuditDataErrors, KeptErrors>();
    TAuditDataItem& a2 = paper("A", "A2");
    a2.CheckLoaded();
    a2.Save();
    EXPECT_TRUE(KeptErrors::saved.isEmpty()) << "a part that nobody asked for is not made to be saved";
    // The first Part call makes the part, and from then on the paper's Save and Unload reach it.
    a2.Part<IAuditDataErrors>().SetInfoErrorText("Cut-off not tested");
    a2.Save();
    EXPECT_EQ(KeptErrors::saved, QStringList{"Cut-off not tested"});
    a2.Unload();
    EXPECT_EQ(a2.Part<IAuditDataErrors>().InfoErrorText(), "") << "what was read goes with the paper's data";
}

TEST_F(Papers, ASectionTellsWhoHoldsItsPapersOfEachOneReadAndOfEachOneDroppedWhileItStillLives)
{
    TAuditDataStep& cash = section("B.1");
    ASSERT_EQ(cash.ItemCount(), 2);
    QStringList heard;
    cash.ItemsListeners().SubscribeReference(&heard, [&](QObject*, TVelListenersEventType event, int tag, QObject*) {
        // Reads the paper at the given position during the event, so a removal has to be told
        // while the paper is still in the list. Dropping from the end keeps the remaining
        // positions right: B12 at 1, then B11 at 0.
        heard << QString(event == leChildAdd ? "+" : "-") + cash.Item(tag).Shif();
    });
    cash.CheckItemsLoaded(true);
    EXPECT_EQ(heard, QStringList({"-B12", "-B11", "+B11", "+B12"}));
    heard.clear();
    cash.UnloadItems();
    EXPECT_EQ(heard, QStringList({"-B12", "-B11"}));
    cash.ItemsListeners().UnSubscribe(&heard);
}

/// A link that counts the merge data that it takes in and writes out.
class CountingLink : public TAuditDataItem, public IAuditDataTemplateDataLink
{
public:
    explicit CountingLink(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitLink) {}
    // The suffix would show a link that is asked to take in data before its own data is loaded.
    void LoadTemplateData() override { exchanged << "in:" + Shif() + (Loaded() ? "" : "(unloaded)"); }
    void SaveTemplateData() override { exchanged << "out:" + Shif(); }
    inline static QStringList exchanged;
};

TEST_F(Papers, ASectionExchangesTheMergeDataOfEveryLinkBelowItAndDropsWhatItReadForThat)
{
    RegisterAuditDataItemClass<CountingLink>(sitLink);
    // L1 and L2 lie in subsections of B, while L3 lies in C, outside the section under test. The
    // rows go in before the test first reads the tree.
    for (const auto& [sectionCode, code] : {std::pair{"B.1", "L1"}, std::pair{"B.2", "L2"}, std::pair{"C", "L3"}})
        db.execute("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
                   "values (:A, (select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = :S and AUDIT_ID = :A), 9, "
                   "'sitLink', :C, :C)",
                   {{"A", auditID}, {"S", sectionCode}, {"C", code}});
    TAuditDataStep& fieldwork = section("B");
    ASSERT_FALSE(fieldwork.Child(0).ItemsLoaded());

    fieldwork.LoadLinkTemplateData();
    fieldwork.SaveLinkTemplateData();
    EXPECT_EQ(CountingLink::exchanged, QStringList({"in:L1", "in:L2", "out:L1", "out:L2"}))
        << "each link is loaded first, and only those below the section take part";
    EXPECT_FALSE(fieldwork.ItemsLoaded());
    EXPECT_FALSE(fieldwork.Child(0).ItemsLoaded()) << "the papers read for the exchange are dropped again";
}

/// A kind's own paper, to tell it from the unknown one.
class QuestionnairePaper : public TAuditDataItem
{
public:
    explicit QuestionnairePaper(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitQuestionnaire) {}
};

// Each call of the factory makes a new menu, which the caller owns. The title is copied into the
// factory, so the factory may outlive the argument.
TAuditDataItemClasses::TPopupMenuFactory menuTitled(const QString& title)
{
    return [title](IAuditDataItem&) {
        auto menu = std::make_unique<QMenu>();
        menu->setTitle(title);
        return menu;
    };
}

TEST_F(Papers, AreMadeByTheirKindWithItsNameImageAndMenusAndUnknownIdentifiersGiveTheUnknownPaper)
{
    RegisterAuditDataItemClass<QuestionnairePaper>(sitQuestionnaire);
    // Kinds are compared with their exact letters, so this spelling gets no class from the
    // registration: the second case below still gives the unknown paper.
    RegisterAuditDataItemClass<QuestionnairePaper>("sitquestionnaire");
    const qint64 questionnaire = paper("A.1", "A11").ID();
    const qint64 stepID = paper("A.1", "A11").StepID();

    struct Case
    {
        QString type;
        bool ownClass;
        int imageIndex;
        QString typeName;
    };
    // The requested kind decides the class, image and name, not the stored one, as all cases use
    // the id of the same questionnaire. Known kinds without a class registered here keep their
    // image and name, such as 4 and Spreadsheet, while an unrecognised spelling gets 8 and
    // Unknown.
    for (const Case& kind :
         {Case{sitQuestionnaire, true, 7, "Questionnaire"}, Case{"sitquestionnaire", false, 8, "Unknown"},
          Case{sitSpreadSheet, false, 4, "Spreadsheet"}, Case{"sitSpreadsheet", false, 8, "Unknown"},
          Case{sitLeadSchedule, false, 10, "Lead Schedule"}, Case{sitStatement, false, 12, "Statement"},
          Case{"", false, 8, "Unknown"}}) {
        const std::unique_ptr<TAuditDataItem> item =
            TAuditDataItemClasses::CreateDataItem(engagement(), stepID, questionnaire, kind.type, false);
        EXPECT_EQ(dynamic_cast<QuestionnairePaper*>(item.get()) != nullptr, kind.ownClass) << kind.type.toStdString();
        EXPECT_EQ(item->ItemType(), kind.ownClass ? QString(sitQuestionnaire) : kind.type);
        EXPECT_EQ(item->ImageIndex(), kind.imageIndex) << kind.type.toStdString();
        EXPECT_EQ(item->ItemTypeName(), kind.typeName) << kind.type.toStdString();
        EXPECT_EQ(item->Name(), "") << "nothing is read without the base load";
    }
    EXPECT_EQ(
        TAuditDataItemClasses::CreateDataItem(engagement(), stepID, questionnaire, sitQuestionnaire, true)->Name(),
        "Control environment");
    EXPECT_TRUE(dynamic_cast<QuestionnairePaper*>(engagement().GetItem(questionnaire).get()));
    EXPECT_TRUE(dynamic_cast<QuestionnairePaper*>(&paper("A.1", "A11")));

    // Has to be asked before the base menus are registered below, as it checks the state without
    // them.
    TAuditDataItem& checklist = paper("A", "A1");
    EXPECT_EQ(checklist.PopupMenu(), nullptr) << "no window has offered menus yet";
    TAuditDataItemClasses::RegisterBasePopupMenus(menuTitled("paper"), menuTitled("reference"));
    // The first factory is for papers and the second for references; where one is empty, the base
    // menu of that sort is used.
    TAuditDataItemClasses::RegisterPopupMenus(sitQuestionnaire, menuTitled("questionnaire"), {});
    TAuditDataItemClasses::RegisterPopupMenus("sitquestionnaire", menuTitled("wrong"), menuTitled("wrong"));

    const std::unique_ptr<TAuditDataItem> other =
        TAuditDataItemClasses::CreateDataItem(engagement(), stepID, questionnaire, sitChecklist, false);
    ASSERT_NE(other->PopupMenu(), nullptr);
    EXPECT_EQ(other->PopupMenu(), other->PopupMenu());
    EXPECT_EQ(other->PopupMenu()->title(), "paper");
    EXPECT_EQ(paper("A.1", "A11").PopupMenu()->title(), "questionnaire");
    ReferenceHolder holder(engagement(), checklist);
    TAuditDataRefItem toQuestionnaire(holder, questionnaire, sitQuestionnaire);
    EXPECT_EQ(toQuestionnaire.PopupMenu()->title(), "reference") << "the kind has only a menu for its papers";
    TAuditDataRefItem toChecklist(holder, checklist.ID(), sitChecklist);
    EXPECT_EQ(toChecklist.PopupMenu()->title(), "reference");
}

TEST_F(Papers, AWindowsCacheAsksTheEngagementOncePerIDAndKeepsNothingForAnUnknownOne)
{
    const qint64 id = paper("B.1", "B11").ID();
    TAuditDataCachedItemsList items(engagement());
    IAuditDataItem* first = items.GetItem(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Shif(), "B11");
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_SHIF = 'Renamed' where ITEM_ID = :I", {{"I", id}});
    EXPECT_EQ(items.GetItem(id), first) << "the second request is the same object, not read again";
    EXPECT_EQ(items.GetItem(-5), nullptr);
    // Drops the cached items, so first must not be used after this point.
    items.Clear();
    EXPECT_EQ(items.GetItem(id)->Shif(), "Renamed");

    TAuditDataCachedStepsList steps(engagement());
    TAuditDataStep* step = steps.GetStep(section("B.2").ID());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Shif(), "B.2");
    // A step from the cache is read by itself, apart from the engagement's tree, where B.2 lies
    // below B.
    EXPECT_EQ(step->Parent(), nullptr);
    EXPECT_EQ(steps.GetStep(section("B.2").ID()), step);
}

} // namespace
} // namespace quenley::test
