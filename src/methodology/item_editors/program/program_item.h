#pragma once

#include "methodology/item_editors/lines/struct_line.h"

namespace quenley {

class TAuditStructProgram;
struct TXMLBRMPProgramItemType;

/// One procedure of an audit program, or its root. It keeps the IDs of the program's objectives that it serves.
class TAuditStructProgramItem : public TAuditStructLineOf<TAuditStructProgramItem>
{
public:
    TAuditStructProgramItem(TAuditStructProgram& step, TAuditStructProgramItem* parent, qint64 id = -1);

    TBaseObjectType BaseObjectType() const override { return botProgramItem; }
    TAuditStructProgram& Step() const;

    /// Takes the presentation, texts, objectives and the children of the source; a clone keeps their IDs.
    void CopyFrom(const TAuditStructProgramItem& source, bool clone) { CopyLinesFrom(source, clone); }
    /// In this procedure and all below it.
    void ChangeTargetID(qint64 oldID, qint64 newID);
    void RemoveTargetID(qint64 id);

    std::vector<qint64> ItemObjectives;
    /// The links to objectives as stored, which a save brings in line with ItemObjectives.
    std::vector<qint64> StoredObjectives;

protected:
    std::unique_ptr<TAuditStructLine> NewChild(qint64 id) override;
    void CopyOwnFrom(const TAuditStructLine& source) override;

private:
    friend class TAuditStructProgram;

    void SaveRow() override;
    Params OwnRow() const override;
    void SaveToXMLNode(const TXMLBRMPProgramItemType& node) const;
    void LoadFromXMLNode(const TXMLBRMPProgramItemType& node, TImportContext& import);
};

/// The objectives of a program in their order. New ones have negative IDs until the program is saved.
class TAuditStructProgramObjectives
{
public:
    struct TObjective
    {
        qint64 ID;
        QString Text;
    };

    explicit TAuditStructProgramObjectives(TAuditStructProgram& owner) : FOwner(owner) {}

    const std::vector<TObjective>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    /// Returns the new objective's provisional ID.
    qint64 New(const QString& text);
    void SetText(int index, const QString& text);
    /// The procedures stop serving it.
    void Delete(int index);
    /// Forgets everything, without deleting rows.
    void Reset();

private:
    friend class TAuditStructProgram;

    TAuditStructProgram& FOwner;
    std::vector<TObjective> FItems;
    std::vector<qint64> FDeletedItems;
    /// The texts of the stored objectives as they were read or last written: a save writes a text only where it
    /// changed since, so that a colleague's text of another objective stays.
    std::map<qint64, QString> FStoredTexts;
    qint64 FTargetID = 1;
};

/// An audit program item of a methodology, or of an engagement's copy of one.
class TAuditStructProgram : public TBasicStepItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructProgram)

public:
    explicit TAuditStructProgram(const TStepItemPlace& place);
    ~TAuditStructProgram() override;

    TAuditStructProgramItem& Program() const { return *FProgram; }
    TAuditStructProgramObjectives& Objectives() { return FObjectives; }

    /// The procedures as a workbook of the sheet "Program", which is then opened.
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
    void SaveObjectives();

    std::unique_ptr<TAuditStructProgramItem> FProgram;
    TAuditStructProgramObjectives FObjectives{*this};
};

} // namespace quenley
