#pragma once

#include "methodology/reference_editors/shape/reference_list.h"
#include "platform/grid/grid_handlers.h"

#include <set>

// The lines of the statement of financial position and of the income statement: a tree of lines, each with the
// formula rows that pick its amounts out of the trial balance. The two lists differ only in their tables, groups and
// predefined formulas.

namespace quenley {

/// One row of a predefined formula: the amount taken and whether it is subtracted.
struct TFormulaTerm
{
    int Value;
    bool Subtracted;
};

/// A command of the editor that appends predefined formula rows to the current line.
struct TFormulaCommand
{
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    std::vector<TFormulaTerm> Terms;
};

/// What tells one statement from the other.
struct TStatementKind
{
    int Index;          ///< Of the variants of the statements that serve both lists.
    QString LineColumn; ///< The formula rows' column that names their line.
    int HelpContext;
    QStringList Groups; ///< The captions of ITEM_GROUP from 0.
    std::vector<TFormulaCommand> Commands;
};

class TStatementLinesDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TStatementLinesDM)

public:
    TStatementLinesDM(TMethodStore& store, const TStatementKind& kind);

    const TStatementKind& Kind;
    DataSet& Lines = AddDataSet();
    DataSet& Formulas = AddDataSet();

    /// Gives the lines the numbers 1 to N in the order in which the tree shows them.
    void Renumber();
    /// Puts `moved` above, below or under `target`, with what hangs below it.
    void Move(RowId moved, RowId target, DropPosition position);
    /// Appends the rows of a predefined formula to the current line, numbered after its last one.
    void AppendFormula(const std::vector<TFormulaTerm>& terms, int filterType = 0, const QString& filter = {});
    int NextFormulaNo() const;
    /// The variant of a statement of both lists for this list and this mode.
    SqlText Text(const Sql& sql) const;

protected:
    void BeforeApply() override;
    void AfterApply() override;

private:
    void WriteLine(const Change& change);
    void NoteFormulas(const Change& change);

    std::vector<std::pair<qint64, Value>> FParents;
    std::vector<qint64> FDeleted;
    std::set<qint64> FChangedFormulas;
};

class TStatementLines : public TAuditReferenceList
{
    Q_DECLARE_TR_FUNCTIONS(TStatementLines)

public:
    TStatementLines(TAuditMethod& method, const TStatementKind& kind) : TAuditReferenceList(method), FKind(kind) {}

    TStatementLinesDM& Data() { return static_cast<TStatementLinesDM&>(BaseDM()); }

    /// A negative ID takes the next of the generator, a parent of 0 is none. Returns the line's ID.
    qint64 NewItem(int no, const QString& code, const QString& name, qint64 id, int group, qint64 parentID,
                   int calcType, int valueFilter);
    void NewFormula(qint64 itemID, int no, const QString& accountFilter, bool subtract, int accountValue,
                    int filterType, int operatorValue);

    bool Edit() override;
    void SaveToXMLDocument(const xml::Document& document) override;

    /// The editor's items file: the same document, numbered as the editor shows the lines.
    void ExportItems(const QString& fileName);
    /// Merges an items file into the list: lines with a known code take the file's values and formulas, the others
    /// are added, and what the file does not name goes under a line "Not found".
    void ImportItems(const QString& fileName);

protected:
    std::unique_ptr<TReferenceListDM> CreateDM() override
    {
        return std::make_unique<TStatementLinesDM>(Store(), FKind);
    }
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
    void ReadDocument(const xml::Document& document, TIDMap& map, const TImportContext& import);

private:
    const TStatementKind& FKind;
};

class TAccountItems : public TStatementLines
{
    Q_DECLARE_TR_FUNCTIONS(TAccountItems)

public:
    explicit TAccountItems(TAuditMethod& method);

    QString GetName() const override { return tr("Statement of financial position items"); }
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override
    {
        ReadDocument(document, import.NomIDs.SFPItems, import);
    }
};

class TIncomeStatementItems : public TStatementLines
{
    Q_DECLARE_TR_FUNCTIONS(TIncomeStatementItems)

public:
    explicit TIncomeStatementItems(TAuditMethod& method);

    QString GetName() const override { return tr("Income statement items"); }
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override
    {
        ReadDocument(document, import.NomIDs.ISItems, import);
    }
};

} // namespace quenley
