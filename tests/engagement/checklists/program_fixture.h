#pragma once

#include "engagement/checklists/program/program_item.h"
#include "engagement/model/engagement_fixture.h"

namespace quenley::test {

/// Program B11 of the sample methodology, numbered 1., 2. ... at the top and by path below "Counts":
///
///     Root (objectives "Existence", "Completeness", "Cut-off")
///       1. Counts (caption; serves Completeness)     1.1. T1 Count the till (serves Existence, Cut-off)
///       2. Old step (switched off by the rules)      below it "Below the old step"
///       3. Confirm balances, referring to paper B12
///
/// `makeEngagement` copies it into an engagement.
class ProgramFixture : public EngagementFixture
{
protected:
    explicit ProgramFixture(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterProgramItem();
        programID = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11'").toInt64();
        db.execute("delete from IT_PROGRAM_ITEMS where STEPITEM_ID = :P", {{"P", programID}});
        root = step({{"ITEM_NAME", "Root"}, {"ITEM_INFO_CAPTION", 1}, {"ITEM_ORDER_TYPE", "iotNumber"}});
        counts = step({{"PARENT_ID", root},
                       {"ITEM_NO", 0},
                       {"ITEM_NAME", "Counts"},
                       {"ITEM_INFO_CAPTION", 1},
                       {"ITEM_ORDER_TYPE", "iotNumber"},
                       {"ITEM_NUMBERING", "inSub"}});
        till = step({{"PARENT_ID", counts}, {"ITEM_NO", 0}, {"ITEM_SHIF", "T1"}, {"ITEM_NAME", "Count the till"}});
        old = step({{"PARENT_ID", root}, {"ITEM_NO", 1}, {"ITEM_NAME", "Old step"}, {"ITEM_ORDER_TYPE", "iotBullet"}});
        belowOld = step({{"PARENT_ID", old}, {"ITEM_NO", 0}, {"ITEM_NAME", "Below the old step"}});
        confirm = step(
            {{"PARENT_ID", root}, {"ITEM_NO", 2}, {"ITEM_NAME", "Confirm balances"}, {"ITEM_REF_TYPE", "irtElements"}});
        db.execute("update or insert into IT_PROGRAM_DETAILS (ITEM_ID, PROGRAM_ITEM) values (:P, :R) "
                   "matching (ITEM_ID)",
                   {{"P", programID}, {"R", root}});
        // Numbered out of order, so that the list follows the numbers and not the keys.
        for (auto [no, text] : {std::pair{2, "Cut-off"}, {0, "Existence"}, {1, "Completeness"}})
            targets[text] = insertRow(db, "IT_PROGRAM_TARGETS",
                                      {{"ITEM_ID", programID}, {"TARGET_NO", no}, {"TARGET_DESC", text}}, "TARGET_ID")
                                .toInt64();
        for (auto [procedure, target] : {std::pair{till, "Cut-off"}, {till, "Existence"}, {counts, "Completeness"}})
            db.execute("insert into IT_PROGRAM_ITEM_TARGETS (ITEM_ID, TARGET_ID) values (:I, :T)",
                       {{"I", procedure}, {"T", targets.at(target)}});
        schedule = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B12'").toInt64();
        db.execute("insert into IT_PROGRAM_REF_ITEMS (ITEM_ID, STEPITEM_ID, ITEM_NO) values (:P, :S, 0)",
                   {{"P", confirm}, {"S", schedule}});
    }

    qint64 step(Record columns)
    {
        columns.set("STEPITEM_ID", programID);
        return insertRow(db, "IT_PROGRAM_ITEMS", columns, "ITEM_ID").toInt64();
    }

    /// The copy, with "Old step" switched off by the engagement's rules.
    void makeEngagement(Record columns = {})
    {
        auditID = addBareEngagement(db, methodID, std::move(columns));
        db.execute("insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, IS_ACTIVE, IS_VISIBLE) "
                   "values (:ID, 4, :AUDIT_ID, 0, 0)",
                   {{"ID", old}, {"AUDIT_ID", auditID}});
    }

    TAuditDataItemProgram& program()
    {
        auto& item = dynamic_cast<TAuditDataItemProgram&>(paper("B.1", "B11"));
        item.CheckLoaded();
        return item;
    }

    TAuditDataItemProgramItems& find(qint64 id)
    {
        TAuditDataItemProgramItems* procedure = program().FindProcedure(id);
        if (!procedure)
            throw Error("no procedure");
        return *procedure;
    }

    /// "note|folder" as stored, "" without a row.
    QString stored(qint64 id)
    {
        return db
            .rows("select coalesce(ITEM_NOTE, '-') || '|' || trim(iif(FOLDER_ID is null, '-', 'folder')) "
                  "from AD_IT_PROGRAM_ITEMS where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    qint64 programID = -1, schedule = -1;
    qint64 root = -1, counts = -1, till = -1, old = -1, belowOld = -1, confirm = -1;
    std::map<QString, qint64> targets;
};

} // namespace quenley::test
