#pragma once

#include "methodology/model/references.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quenley {

class Sql;
struct TImportContext;
struct TXMLBRMPLineType;

/// A line of a checklist or an audit program, or the root of its tree: what both kinds share. New lines have negative
/// IDs until the item is saved; a parent remembers the stored lines that were removed below it until then.
class TAuditStructLine : public IAuditStructItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructLine)

public:
    ~TAuditStructLine() override;

    qint64 ID() const override { return FID; }
    TAuditMethod* Method() const override { return FStep.Method(); }
    TMethodStore& Store() const override { return FStep.Store(); }
    void DoChange() override { FStep.DoChange(); }

    TBasicStepItem& StepItem() const { return FStep; }
    TAuditStructLine* BaseParent() const { return FParent; }
    bool IsRoot() const { return !FParent; }
    int Count() const { return int(FItems.size()); }
    TAuditStructLine& LineAt(int index) const { return *FItems.at(index); }
    int Index() const;
    /// How deep below the root; the root is 0.
    int Level() const;
    bool Persist() const { return FPersist; }
    TAuditStructActivator Activator() const { return TAuditStructActivator(*this); }

    /// A new last child.
    TAuditStructLine& AppendLine() { return AddLine(-1); }
    /// Frees the child; the stored lines of its sub-tree are deleted on the next save.
    void Delete(int index);
    /// Moves `node`, a child of this line, under `destination` at `position` (-1 or past the end: last). A line
    /// cannot move into its own sub-tree.
    void MoveTo(TAuditStructLine& node, TAuditStructLine& destination, int position);
    /// Whether `other` is this line or lies below it.
    bool Contains(const TAuditStructLine& other) const;
    /// What the line shows before its text, by the marking that its parent gives its children.
    QString Numbering() const;

    QString Shif;
    QString Name;
    QString Description;
    TItemOrderType ItemOrderType = iotNone;
    TItemNumbering ItemNumbering = inArabic;
    QChar ItemBullet = QChar(0x2022);
    bool ItemInfoCaption = false;
    TItemRefType ItemRefType = irtElements;
    qint64 UID = -1;
    TAuditRefStepItems RefElements{*this};

protected:
    TAuditStructLine(TBasicStepItem& step, TAuditStructLine* parent, qint64 id);

    virtual std::unique_ptr<TAuditStructLine> NewChild(qint64 id) = 0;
    TAuditStructLine& AddLine(int position, qint64 id = -1);
    /// The presentation and the texts, and copies of the children; a clone keeps their IDs.
    void CopyLinesFrom(const TAuditStructLine& source, bool clone);
    virtual void CopyOwnFrom(const TAuditStructLine& source);
    /// Makes this line and those below it new.
    void ForgetIDs();
    /// Gives the line its ID, to be taken back when the save is undone.
    void TakeNewID(const char* generator);
    void SetPersist() { FPersist = true; }
    void SetLoadedID(qint64 id) { FID = id; }
    /// The stored lines that were removed anywhere in this sub-tree; the lists are emptied until a rollback.
    void TakeDeleted(std::vector<qint64>& ids);

    /// Writes this line's row, then those below it, parents first.
    void SaveTree();
    /// Writes the line's own row and what hangs from it; the line takes its ID first if it has none.
    virtual void SaveRow() = 0;
    /// The line's row as its kind stores it: the common columns and the kind's own.
    virtual Params OwnRow() const = 0;
    /// Writes the line's row: `insert` for a new line (an import that keeps its keys may name one already stored),
    /// `update` by its key for a stored one. A stored line that the update does not find, deleted by a colleague
    /// meanwhile or no longer the member's to see, is refused and nothing is written: adding it anew would bring back
    /// the question or procedure that the colleague deleted, with whatever hung from it gone.
    /// The update writes the line's place, and of the rest only the columns that changed since the line was read or
    /// last written: each column X takes the flag C_X. An editor open for an hour holds every question or procedure
    /// as it read them, and a colleague may have changed another one, or another setting of this one, since.
    void WriteOwnRow(const Sql& insert, const Sql& update, const Params& row);
    /// The row as it was read, to tell later what the editor changed.
    void RememberStored() { FStoredRow = OwnRow(); }
    /// The columns of the row that the lines of every kind have: the line's ID, place, texts and presentation.
    Params CommonRow() const;
    /// Reads them back; a stored name that this version does not know gives the default.
    void ReadCommonRow(const Record& row, TItemRefType refTypeDefault);
    /// After the line's row: the references removed since the last save go, then those that are new or changed since
    /// they were read or last written are written in their order. `row` gives the parameters of one reference beyond
    /// the line, the item and the position. A reference as the line read it is not written again, so that one that a
    /// colleague removed meanwhile does not come back, nor one that a colleague changed go back.
    void SaveReferences(const Sql& deleteRef, const Sql& saveRef,
                        const std::function<void(const TAuditRefStepItem&, Params&)>& row = {});
    /// What a save's rollback is to undo on the line goes with it.
    const QObject* Lifetime() const { return FLifetime.get(); }
    void WriteCommonXML(const TXMLBRMPLineType& node) const;
    void ReadCommonXML(const TXMLBRMPLineType& node, const TImportContext& import);

public:
    /// The items that this line and those below it refer to.
    void CollectReferencedIDs(std::vector<qint64>& ids) const;
    /// The references as they were read, with the same `row` as the save's.
    void RememberStoredReferences(const std::function<void(const TAuditRefStepItem&, Params&)>& row = {});

protected:
private:
    void CollectStored(std::vector<qint64>& ids) const;
    Params ReferenceRow(int index, const std::function<void(const TAuditRefStepItem&, Params&)>& row) const;

    TBasicStepItem& FStep;
    TAuditStructLine* FParent;
    qint64 FID;
    std::vector<std::unique_ptr<TAuditStructLine>> FItems;
    std::vector<qint64> FDeletedItems;
    bool FPersist = false;
    /// The row as it was read or last written; empty for a line that has none.
    Params FStoredRow;
    /// The references as they were read or last written, by the referenced item.
    std::map<qint64, Params> FStoredRefs;
    /// Goes with the line, and with it what a rolled-back save would undo on it: the item may free its lines, when it
    /// is unloaded, before the save ends.
    std::unique_ptr<QObject> FLifetime = std::make_unique<QObject>();
};

/// The typed face of a kind's lines.
template <class L>
class TAuditStructLineOf : public TAuditStructLine
{
public:
    L* Parent() const { return static_cast<L*>(BaseParent()); }
    L& operator[](int index) const { return static_cast<L&>(LineAt(index)); }
    /// Appends a new child, or inserts it at `position`.
    L& Add(int position = -1) { return static_cast<L&>(AddLine(position)); }
    /// A child that was read from the database.
    L& AddLoaded(qint64 id)
    {
        auto& line = static_cast<L&>(AddLine(-1, id));
        line.SetPersist();
        return line;
    }

    /// Builds a tree from its stored rows, parents before children whatever the order of the rows; the children of a
    /// line keep the order of their rows, which the caller sorts by position. A row whose parent is missing is
    /// skipped. `fill` reads a row into its line; `lines` gets every line by its ID. Without a root row the tree is a
    /// new root.
    template <class Step>
    static std::unique_ptr<L> LoadTree(Step& step, std::vector<Record> rows, std::map<qint64, L*>& lines,
                                       const std::function<void(L&, const Record&)>& fill)
    {
        const Record* rootRow = nullptr;
        std::map<qint64, std::vector<const Record*>> children;
        for (const Record& row : rows) {
            const Value parentID = row["PARENT_ID"];
            if (!parentID.isNull())
                children[parentID.toInt64()].push_back(&row);
            else if (!rootRow)
                rootRow = &row;
        }
        if (!rootRow)
            return std::make_unique<L>(step, nullptr);
        auto root = std::make_unique<L>(step, nullptr, (*rootRow)["ITEM_ID"].toInt64());
        root->SetPersist();
        fill(*root, *rootRow);
        root->RememberStored();
        lines[root->ID()] = root.get();
        // Level by level, so that a line is there before its children are added to it; each row has one parent, so
        // none is read twice and a cycle that does not reach the root stays out.
        std::vector<L*> level{root.get()};
        while (!level.empty()) {
            std::vector<L*> next;
            for (L* parent : level) {
                const auto found = children.find(parent->ID());
                if (found == children.end())
                    continue;
                for (const Record* row : found->second) {
                    L& line = parent->AddLoaded((*row)["ITEM_ID"].toInt64());
                    fill(line, *row);
                    line.RememberStored();
                    lines[line.ID()] = &line;
                    next.push_back(&line);
                }
            }
            level = std::move(next);
        }
        return root;
    }

protected:
    using TAuditStructLine::TAuditStructLine;
};

/// A reference read with the referenced item's code, name and kind: ITEM_SHIF, ITEM_NAME, ITEM_TYPE.
TAuditRefStepItem StoredReference(const Record& row);
/// A reference to the paper that the user picks in the engagement's tree, for a line of a paper of the current
/// engagement that was opened without its methodology's tree ("Edit structure" in the engagement's window); none when
/// the pick is cancelled. Elsewhere there is nothing to pick from, and that is an error.
std::optional<TAuditRefStepItem> PickEngagementReference(const TAuditStructLine& line);
bool MayPickEngagementReference(const TAuditStructLine& line);

/// Adds a line below `parent` for each line of the text that is not blank: "code<Tab>name", or the name alone.
template <class L>
void PasteLines(TAuditStructLineOf<L>& parent, const QString& text)
{
    for (QString line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        auto& added = parent.Add();
        if (const qsizetype tab = line.indexOf('\t'); tab >= 0) {
            added.Shif = line.left(tab);
            added.Name = line.mid(tab + 1);
        } else {
            added.Name = line;
        }
    }
}

/// Where a line dropped above, on or below another goes: its new parent and position, counted after it left its list.
struct TLineDrop
{
    TAuditStructLine* Destination = nullptr;
    int Position = -1;
};
/// None when the move is not allowed: the root, or a line into its own sub-tree.
std::optional<TLineDrop> LineDropPlace(const TAuditStructLine& moving, TAuditStructLine& target, int where);

} // namespace quenley
