#pragma once

#include "methodology/item_editors/lines/struct_line.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace quenley {

class TAuditStructChecklist;
struct TXMLBRMPChecklistItemType;

/// One question of a checklist, or its root.
class TAuditStructChecklistItem : public TAuditStructLineOf<TAuditStructChecklistItem>
{
public:
    TAuditStructChecklistItem(TAuditStructChecklist& step, TAuditStructChecklistItem* parent, qint64 id = -1);

    TBaseObjectType BaseObjectType() const override { return botChecklistItem; }
    TAuditStructChecklist& Step() const;

    /// Takes the presentation, texts and the children of the source; a clone keeps their IDs.
    void CopyFrom(const TAuditStructChecklistItem& source, bool clone) { CopyLinesFrom(source, clone); }

    TChecklistItemActivation ItemActivationOn = ciaBoth;
    int ItemWeightOnY = 0;
    int ItemWeightOnN = 0;
    TItemTriState ItemDefaultValue = itsNone;

protected:
    std::unique_ptr<TAuditStructLine> NewChild(qint64 id) override;

private:
    friend class TAuditStructChecklist;

    void SaveRow() override;
    Params OwnRow() const override;
    void ResetRootDefaults();
    void SaveToXMLNode(const TXMLBRMPChecklistItemType& node) const;
    void LoadFromXMLNode(const TXMLBRMPChecklistItemType& node, TImportContext& import);
};

/// The conclusions of a checklist: a text for each score from which it applies.
class TAuditStructChecklistConclusions
{
public:
    const std::map<int, QString>& Entries() const { return FEntries; }
    void Set(int points, const QString& text);
    void Remove(int points);
    void Clear();
    /// The values removed since the last save, which are not set again.
    const std::set<int>& Deleted() const { return FDeleted; }

private:
    friend class TAuditStructChecklist;

    std::map<int, QString> FEntries;
    std::set<int> FDeleted;
    /// The values stored when the checklist was read or last saved, with their texts: those are written by their key,
    /// so that one a colleague deleted meanwhile is not added again, and a text only where it changed since, so that
    /// a colleague's text of another value stays.
    std::map<int, QString> FStored;
};

/// A checklist item of a methodology, or of an engagement's copy of one.
class TAuditStructChecklist : public TBasicStepItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructChecklist)

public:
    explicit TAuditStructChecklist(const TStepItemPlace& place);
    ~TAuditStructChecklist() override;

    TAuditStructChecklistItem& Checklist() const { return *FChecklist; }
    TAuditStructChecklistConclusions& Conclusion() { return FConclusion; }
    /// Replaces the entries by those of the other set.
    void SetConclusion(const TAuditStructChecklistConclusions& source);

    /// The questions as a workbook of the sheet "Checklist", which is then opened.
    void SaveToXLS(const QString& fileName) const;
    /// The first row of the sheet goes into the root and the others are added below it; nothing is stored until the
    /// item is saved. A workbook without the sheet is an error and changes nothing.
    void LoadFromXLS(const QString& fileName);

    bool Edit() override;

protected:
    void LoadDetails() override;
    void UnloadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;
    std::vector<qint64> ReferencedItemIDs() const override;

private:
    void NewRoot();
    void SaveConclusions();

    std::unique_ptr<TAuditStructChecklistItem> FChecklist;
    TAuditStructChecklistConclusions FConclusion;
};

} // namespace quenley
