/*
 * Provides the fixture that opens a sample methodology in a test database, and a minimal file item
 * for tests that need content and references. The fixture's auditID decides what reopened() loads,
 * and the lookup helpers work on whichever method is open at the time. Attachments keep their
 * details in a static map keyed by item ID, so an item loaded again after its method was closed
 * finds what was saved.
 */
#pragma once

#include "methodology/model/references.h"
#include "platform/system/files.h"
#include "support/error_text.h"
#include "support/printers.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {

/// The least of a kind that has content and references. It keeps its details beside the database.
class Attachment : public TBasicStepItem
{
public:
    explicit Attachment(const TStepItemPlace& place) : TBasicStepItem(place, sitFile) {}

    bool Edit() override { return false; }
    void TakeFile(const QString& path) override { content = readFile(path); }
    QByteArray PackageData() override { return content; }

    void LoadPackageData(const QByteArray& data) override
    {
        // This one content stands for a damaged package. The throw comes before the assignment, so
        // the old content is kept.
        if (data == "unreadable")
            throw Error("The content is unreadable");
        content = data;
    }

    QByteArray content;
    TAuditRefStepItems references{*this};

protected:
    void LoadDetails() override
    {
        // An ID that was never saved yields an empty entry. References are appended, so the list
        // must be empty beforehand, as UnloadDetails() leaves it.
        content = s_stored[ID()].first;
        for (const TAuditRefStepItem& reference : s_stored[ID()].second)
            references.Add(reference);
    }

    void UnloadDetails() override
    {
        content.clear();
        references.Clear();
    }

    void SaveDetails() override { s_stored[ID()] = {content, {references.begin(), references.end()}}; }
    // The cast is unchecked, so the source must be an Attachment too.
    void CopyDetails(TBasicStepItem& source, bool) override { content = static_cast<Attachment&>(source).content; }
    void WriteDetails(const xml::Document& document) override { references.SaveToXMLNode(referencesIn(document)); }

    void ReadDetails(const xml::Document& document, TImportContext& import) override
    {
        references.LoadFromXMLNode(referencesIn(document), import);
    }

    std::vector<qint64> ReferencedItemIDs() const override
    {
        std::vector<qint64> ids;
        for (const TAuditRefStepItem& reference : references)
            ids.push_back(reference.ID);
        return ids;
    }

private:
    static TXMLBRMPRefItemsType referencesIn(const xml::Document& document)
    {
        // Writing and reading both go through here, so they agree on the element names.
        return {document.root().ensureChild("RefItems"), "RefItem"};
    }

    inline static std::map<qint64, std::pair<QByteArray, std::vector<TAuditRefStepItem>>> s_stored;
};

/// The sample methodology, opened.
class MethodFixture : public testing::Test
{
protected:
    // Within the brackets, subsections come before the colon and items after it: A holds the
    // subsection A.1, with A11 in it, and its own items A1 and A2.
    static constexpr char kSample[] = "A(A.1(:A11):A1 A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(:C1)";

    explicit MethodFixture(TestServices::Place place = TestServices::Embedded) : services(place)
    {
        // Runs after the member initialisers, so the sample is already open when the file kind is
        // registered.
        StepItemsFactory().RegisterStructItem<Attachment>(sitFile);
    }

    /// From now on `method` is the copy of a new engagement.
    void switchToEngagement(const Record& columns = {})
    {
        // The ID must be set before reopening. Replacing the method destroys the old one, so
        // references from section() or item() must be fetched again.
        auditID = addBareEngagement(db, methodID, columns);
        method = reopened();
    }

    std::unique_ptr<TAuditMethod> reopened() const
    {
        return auditID < 0 ? TAuditStructMethods::GetMethod(methodID)
                           : TAuditStructMethods::GetEngagementMethod(auditID);
    }

    TStepNode& section(const QString& code) const { return sectionWithCode(*method, code); }
    TBasicStepItem& item(const QString& code) const { return itemWithCode(*method, code); }

    static Attachment& loaded(TBasicStepItem& item)
    {
        // Loading comes first so that content assigned afterwards is not overwritten by stored
        // details. An item of another kind makes the cast throw.
        item.Load();
        return dynamic_cast<Attachment&>(item);
    }

    Attachment& attach(const QString& sectionCode, const QString& code, const QByteArray& content = {}) const
    {
        Attachment& attachment = loaded(addSampleItem(section(sectionCode), sitFile, code, "File " + code));
        attachment.content = content;
        attachment.Save();
        return attachment;
    }

    /// An entry of one of the methodology's lists.
    qint64 addListEntry(const QString& table, const QString& prefix, const QString& name)
    {
        // The prefix names both columns: "SECTOR" fills SECTOR_NAME and returns SECTOR_ID.
        return insertRow(db, table, {{"STEP_ID", methodID}, {prefix + "_NAME", name}}, prefix + "_ID").toInt64();
    }

    /// A row of one of the rule tables, for the item with that code.
    void addRule(const QString& table, const QString& code, Record values)
    {
        // The item is looked up in the open method, but the rule is always filed under the
        // methodology's ID.
        values.merge({{"OBJECT_ID", item(code).ID()}, {"OBJECT_TYPE", botDocument}, {"STEP_ID", methodID}});
        insertRow(db, "AUDIT_ACTIVATOR_" + table, values, "OBJECT_ID");
    }

    // The order of these members matters: the database comes from the services, the sample needs
    // the database, and reopened() reads both IDs. Destruction runs in reverse, so the method goes
    // before the services.
    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
    std::unique_ptr<TAuditMethod> method = reopened();
    QTemporaryDir folder;
};

} // namespace quenley::test
