/*
 * Sets up a running program with a sample methodology and gives derived tests short ways to reach
 * sections and papers by code and to read their stored rows. The fixture registers the model and
 * builds the services and the methodology, but a derived test must set auditID before it uses the
 * lookups. section() and paper() go through engagement(), which asks the manager for that id
 * again, while the query helpers read the database directly, so that tests can compare the objects
 * with what was written.
 */
#pragma once

#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/reference_item.h"
#include "support/app/engagement_tree.h"
#include "support/error_text.h"
#include "support/printers.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {

/// The sample methodology and an engagement on it, with the program running.
class EngagementFixture : public testing::Test
{
protected:
    explicit EngagementFixture(TestServices::Place place = TestServices::Embedded) : services(registered(place)) {}
    /// The papers' classes and menus that the test registered go with it.
    ~EngagementFixture() override { TAuditDataItemClasses::Restore(std::move(kindsBefore)); }

    static TestServices::Place registered(TestServices::Place place)
    {
        RegisterEngagementModel();
        return place;
    }

    IAuditDataMethods& audits() { return AuditApp->Audits(); }
    TAuditDataMethod& engagement() { return dynamic_cast<TAuditDataMethod&>(audits().OpenAudit(auditID)); }

    TAuditDataStep& section(const QString& code)
    {
        TAuditDataStep* found = findSection(engagement().LoadRootStep(), code);
        if (!found)
            throw Error("No section " + code);
        return *found;
    }

    // Searches the papers directly in that section, not those of its subsections: A11 sits in A.1,
    // so asking for it under A throws.
    TAuditDataItem& paper(const QString& sectionCode, const QString& code)
    {
        TAuditDataStep& step = section(sectionCode);
        for (int i = 0; i < step.ItemCount(); ++i)
            if (step.Item(i).Shif() == code)
                return step.Item(i);
        throw Error("No paper " + code);
    }

    /// The stored keys of the engagement's section and paper of that code.
    qint64 sectionID(const QString& code)
    {
        return db
            .scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = :C and AUDIT_ID = :A",
                    {{"C", code}, {"A", auditID}})
            .toInt64();
    }

    qint64 itemID(const QString& code)
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = :C and AUDIT_ID = :A",
                    {{"C", code}, {"A", auditID}})
            .toInt64();
    }

    /// "set|by" of one mark as stored.
    QString stored(const QString& mark, const QString& code)
    {
        // A column name cannot be a bound parameter, so mark is joined into the text. The left
        // join keeps a paper without a stored row, which then reads as 0 and a null setter.
        return db
            .rows("select coalesce(D." + mark + ", 0), D." + mark +
                      "_BY from AS_AUDIT_STEP_ITEMS I left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID "
                      "and D.AUDIT_ID = I.AUDIT_ID where I.ITEM_SHIF = :CODE and I.AUDIT_ID = :AUDIT_ID",
                  {{"CODE", code}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    // Must stay above services: members are initialised in declaration order, and the initialiser
    // of services registers the model, which this snapshot has to precede.
    TAuditDataItemClasses::TKinds kindsBefore = TAuditDataItemClasses::Registrations();
    TestServices services;
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 auditID = -1;
};

/// What a checklist's question list does for its references, and nothing more.
class ReferenceHolder : public IAuditDataItemRefHolder
{
public:
    // Keeps references, so the engagement and the owner must outlive the holder.
    ReferenceHolder(IAuditDataMethod& method, IAuditDataItem& owner) : method(method), owner(owner) {}
    IAuditDataMethod& Method() override { return method; }
    IAuditDataItem& ItemOwner() override { return owner; }
    void AddReference(qint64) override {}
    void RemoveReference(qint64) override {}
    void ReloadReferences() override {}

    IAuditDataMethod& method;
    IAuditDataItem& owner;
};

} // namespace quenley::test
