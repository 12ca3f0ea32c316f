#include "engagement/model/item_classes.h"
#include "engagement/model/reference_item.h"
#include "engagement_fixture.h"
#include "platform/system/files.h"

namespace quenley::test {
namespace {

/// The methodology's side of a file paper: it takes the file's name and nothing opens.
class FileRow : public TBasicStepItem
{
public:
    explicit FileRow(const TStepItemPlace& place) : TBasicStepItem(place, sitFile) {}
    bool Edit() override { return false; }
    void TakeFile(const QString& path) override { taken = path; }
    inline static QString taken;
};

/// What a checklist's question list does for its references.
class Holder : public IAuditDataItemRefHolder
{
public:
    Holder(IAuditDataMethod& method, IAuditDataItem& owner) : method(method), owner(owner) {}
    IAuditDataMethod& Method() override { return method; }
    IAuditDataItem& ItemOwner() override { return owner; }
    void AddReference(qint64) override {}
    void RemoveReference(qint64) override {}
    void ReloadReferences() override {}

    IAuditDataMethod& method;
    IAuditDataItem& owner;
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
    EXPECT_EQ(section("C").ItemCount(), 3);
}

TEST_F(Papers, AReferenceMarksThePaperItStandsFor)
{
    TAuditDataItem& owner = paper("C", "C1");
    TAuditDataItem& target = paper("A", "A2");
    Holder holder(engagement(), owner);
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

    TAuditDataRefItem lost(holder, 987654, sitChecklist);
    EXPECT_EQ(lost.Item().ItemType(), sitUnknown);
    EXPECT_EQ(lost.GetDefaultFileName(), "987654.xml");
}

} // namespace
} // namespace quenley::test
