/*
 * Builds a checklist with numbered, weighted and conditional questions and gives tests typed
 * access to its copy in an engagement. The constructor and addConclusions fill the methodology,
 * and makeEngagement then sets auditID, so conclusions have to be added before it to be part of
 * the copy. After that checklist() returns the loaded paper, find() a question in it and stored()
 * the row in the database, which lets a test compare the object with what was saved.
 */
#pragma once

#include "engagement/checklists/checklist_item.h"
#include "engagement/model/engagement_fixture.h"

namespace quenley::test {

/// Checklist A1 of the sample methodology: a caption "Acceptance" with "Known client?" (Yes weighs 5) and its child
/// "Why known?" switched on by Yes, which has a child "Since when?"; and a plain "Fees agreed?" (No weighs 2) that
/// refers to paper A2 when answered No. Conclusions at 0 and 5 points. `makeEngagement` copies it into an engagement.
class ChecklistFixture : public EngagementFixture
{
protected:
    explicit ChecklistFixture(TestServices::Place place = TestServices::Embedded) : EngagementFixture(place)
    {
        RegisterChecklistItem();
        checklistID = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
        const qint64 root =
            question({{"ITEM_NAME", "Root"}, {"ITEM_INFO_CAPTION", 1}, {"ITEM_ORDER_TYPE", "iotNumber"}});
        const qint64 caption = question({{"PARENT_ID", root},
                                         {"ITEM_NO", 0},
                                         {"ITEM_NAME", "Acceptance"},
                                         {"ITEM_INFO_CAPTION", 1},
                                         {"ITEM_ORDER_TYPE", "iotNumber"}});
        // A question's ordering and numbering apply to its children. The caption's "iotNumber"
        // makes this one "1. Known client?", its own "inLCase" makes its child "a) Why known?",
        // and that child sets neither, so "Since when?" is shown without a number.
        known = question({{"PARENT_ID", caption},
                          {"ITEM_NO", 0},
                          {"ITEM_NAME", "Known client?"},
                          {"ITEM_WEIGHT_ON_Y", 5},
                          {"ITEM_DEFAULT_VALUE", -1},
                          {"ITEM_ORDER_TYPE", "iotNumber"},
                          {"ITEM_NUMBERING", "inLCase"}});
        why = question({{"PARENT_ID", known},
                        {"ITEM_NO", 0},
                        {"ITEM_NAME", "Why known?"},
                        {"ITEM_ACTIVATION_ON", "ciaYes"},
                        {"ITEM_WEIGHT_ON_Y", 1}});
        since = question({{"PARENT_ID", why}, {"ITEM_NO", 0}, {"ITEM_NAME", "Since when?"}});
        fees = question({{"PARENT_ID", root}, {"ITEM_NO", 1}, {"ITEM_NAME", "Fees agreed?"}, {"ITEM_WEIGHT_ON_N", 2}});
        letter = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2'").toInt64();
        db.execute("insert into IT_CHECKLIST_REF_ITEMS (ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_ACTIVATION_ON) "
                   "values (:Q, :S, 0, 'ciaNo')",
                   {{"Q", fees}, {"S", letter}});
    }

    qint64 question(Record columns)
    {
        // The checklist's id must be known before the first call. The record is a copy, so the
        // caller's columns stay as they were.
        columns.set("STEPITEM_ID", checklistID);
        return insertRow(db, "IT_CHECKLIST_ITEMS", columns, "ITEM_ID").toInt64();
    }

    void addConclusions()
    {
        // The points are lower bounds: a score of 2 still gets "Low", and 5 is the first to get
        // "High".
        for (auto [points, text] : {std::pair{0, "Low"}, {5, "High"}})
            db.execute("insert into IT_CHECKLIST_CONCLUSIONS (ITEM_ID, CONCLUSION_POINTS, CONCLUSION_DESC) "
                       "values (:I, :P, :T)",
                       {{"I", checklistID}, {"P", points}, {"T", text}});
    }

    void makeEngagement(Record columns = {}) { auditID = addBareEngagement(db, methodID, std::move(columns)); }

    TAuditDataItemChecklist& checklist()
    {
        // A paper of another type makes the cast throw std::bad_cast. CheckLoaded comes before the
        // return so that find() can search the questions by id.
        auto& item = dynamic_cast<TAuditDataItemChecklist&>(paper("A", "A1"));
        item.CheckLoaded();
        return item;
    }

    TAuditDataItemChecklistItems& find(qint64 id)
    {
        TAuditDataTreeElement* element = checklist().ElementsByID()[id];
        if (!element)
            throw Error("no question");
        // The cast is not checked at run time, so the id passed in has to be a question's.
        return static_cast<TAuditDataItemChecklistItems&>(*element);
    }

    /// "value|note|folder" as stored.
    QString stored(qint64 id, qint64 audit = -1)
    {
        // A negative audit stands for the current engagement, because a default argument cannot
        // name the member auditID. The trim is needed as iif gives both literals the length of the
        // longer one: '-' would come back padded to the six characters of 'folder'.
        return db
            .rows("select coalesce(ITEM_VALUE, '-') || '|' || coalesce(ITEM_NOTE, '-') || '|' || "
                  "trim(iif(FOLDER_ID is null, '-', 'folder')) from AD_IT_CHECKLIST_ITEMS "
                  "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}, {"AUDIT_ID", audit < 0 ? auditID : audit}})
            .join(' ');
    }

    qint64 checklistID = -1;
    qint64 known = -1, why = -1, since = -1, fees = -1, letter = -1;
};

} // namespace quenley::test
