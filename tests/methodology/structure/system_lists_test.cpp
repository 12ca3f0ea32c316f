#include "structure_fixture.h"

#include "methodology/model/root/reference_lists.h"
#include "platform/reflect/enums.h"
#include "platform/xml/xml.h"

namespace quenley::test {
namespace {

/// Stands in for a reference list's editor: it counts how often it was opened.
class CountedList : public IAuditStructMethodItem
{
public:
    explicit CountedList(TReferenceList list) : FList(list) {}

    QString GetName() const override { return reflect::enumName(FList); }
    bool Edit() override
    {
        ++s_opened[FList];
        return true;
    }
    void Load() override {}
    void Save() override {}
    void SaveToXMLDocument(const xml::Document& document) override { document.ensureRoot("List"); }
    void LoadFromXMLDocument(const xml::Document&, TImportContext&) override {}

    // Static because the instances come from the registered lambda. Nothing here clears it, so
    // counts add up across tests in one process.
    inline static std::map<TReferenceList, int> s_opened;

private:
    TReferenceList FList;
};

class SystemLists : public StructureEditing
{
protected:
    SystemLists()
    {
        // The lambda captures the list by value, since it is called after this loop has ended.
        for (const TReferenceList list : AllReferenceLists())
            RegisterReferenceList(list, [list](TAuditMethod&) { return std::make_unique<CountedList>(list); });
    }

    // Initialised after the base class, so the application already exists, and before the
    // constructor's body registers the lists.
    qint64 methodID = addSampleMethodology();
};

TEST_F(SystemLists, TheRootListsTheReferenceListsWhichOpenTheirOwnEditorsAndStayPut)
{
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    GridDriver items(form, "ilv");
    const QStringList rows = items.rows({"No", "Type"});
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows.first(), "1|System");
    EXPECT_EQ(rows.last(), "13|System");
    EXPECT_FALSE(UiDriver::isEnabled(form, "acItemsDelete"));
    EXPECT_FALSE(UiDriver::isEnabled(form, "acItemNewsitChecklist"));

    // Found by name, so the list's position does not matter.
    const int row = items.rowOf("Name", "Risks");
    items.doubleClick(row);
    EXPECT_EQ(CountedList::s_opened[TReferenceList::Risks], 1);
    GridDriver sections(form, "vst");
    items.click(row);
    items.dragRow(row, sections, sections.rowOf("Name", "A Acceptance and planning"), DropPosition::On,
                  Qt::ShiftModifier);
    EXPECT_EQ(items.rows({"Name"}).size(), 13);
    EXPECT_EQ(outlineOf(*TAuditStructMethods::GetMethod(methodID)), outlineOf(form.Method()));
}

} // namespace
} // namespace quenley::test
