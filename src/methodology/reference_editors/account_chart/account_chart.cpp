/*
 * Keeps the chart of accounts and three read-only lists of statement lines in datasets, and
 * carries the accounts to and from mapping lines and XML. Change handlers on the accounts keep an
 * account's three line references in step while one of them is edited. InUpdate is the state that
 * the data module and the list share: while it is set, the handlers do nothing. ApplyMappingLines
 * needs the handlers to run, since it sets just the financial statement line, whereas New holds
 * them off because it is given all three references. Both XML methods call Load before they touch
 * the rows.
 */
#include "methodology/reference_editors/account_chart/account_chart.h"

#include "methodology/xml/accounts.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

// The lines to map an account to, after an empty one that takes the account off its line.
const Sql kSFPItems{"select ITEM_ID, ITEM_SHIF, ITEM_NAME from (select null as ITEM_ID, null as ITEM_SHIF, "
                    "null as ITEM_NAME, 0 as LIST_PART, 0 as ITEM_NO from RDB$DATABASE union all "
                    "select ITEM_ID, ITEM_SHIF, ITEM_NAME, 1, ITEM_NO from %tm%AUDIT_ACCOUNT_ITEMS "
                    "where %root% = :ROOT_ID) order by LIST_PART, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_ID",
                    BothModes()};
// LIST_PART is 0 for the empty row and 1 for the stored lines, and it sorts first. The empty row
// therefore stays on top even if a stored line has a negative ITEM_NO.
const Sql kISItems{"select ITEM_ID, ITEM_SHIF, ITEM_NAME from (select null as ITEM_ID, null as ITEM_SHIF, "
                   "null as ITEM_NAME, 0 as LIST_PART, 0 as ITEM_NO from RDB$DATABASE union all "
                   "select ITEM_ID, ITEM_SHIF, ITEM_NAME, 1, ITEM_NO from %tm%AUDIT_ACCOUNT_ISITEMS "
                   "where %root% = :ROOT_ID) order by LIST_PART, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_ID",
                   BothModes()};
// The code column is ITEM_CODE here and ITEM_SHIF in the other two lists, which is why DefineLines
// takes the column's name as a parameter.
const Sql kFSItems{"select ITEM_ID, ITEM_CODE, ITEM_NAME from (select null as ITEM_ID, null as ITEM_CODE, "
                   "null as ITEM_NAME, 0 as LIST_PART, 0 as ITEM_NO from RDB$DATABASE union all "
                   "select ITEM_ID, ITEM_CODE, ITEM_NAME, 1, ITEM_NO from %tm%AUDIT_ACCOUNT_FSITEMS "
                   "where %root% = :ROOT_ID) order by LIST_PART, ITEM_NO, ITEM_CODE, ITEM_NAME, ITEM_ID",
                   BothModes()};
// Three references but two sign flags: the financial statement line has no flag of its own.
const Sql kAccounts{
    "select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTISITEM_ID, ACCOUNTFSITEM_ID, "
    "ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE from %tm%AUDIT_ACCOUNTCHART "
    "where %root% = :ROOT_ID order by ACCOUNT_SHIF",
    BothModes()};
constexpr char kGenerator[] = "GEN_AUDIT_ACCOUNTCHART_ID";

// One set-up for the three lists, which differ in their select, their code column and their title.
// They serve as choices for the accounts, so they are made read-only.
void DefineLines(DataSet& lines, const Sql& select, TMethodStore& store, const QString& codeField, const QString& title)
{
    lines.define({.select = store.Text(select)},
                 {Field{"ITEM_ID"}, Field{codeField, title + "|" + TAuditStructAccountChartDM::tr("Code")},
                  Field{"ITEM_NAME", title + "|" + TAuditStructAccountChartDM::tr("Name")}});
    lines.setReadOnly(true);
}

// Turns a reference from a file into a database value: a missing, zero or negative ID becomes
// null, and 17 stays 17. This undoes SaveToXMLDocument, which writes 0 for null.
Value ReferenceOrNull(const std::optional<qint64>& id)
{
    return id && *id > 0 ? Value(*id) : Value();
}

// Exchanges a file's ID for the one in the map. With a map of 5 to 112, 5 gives 112, while 6, 0
// and a missing ID give null, so an account never keeps a file's ID that has no counterpart here.
Value Translated(const std::optional<qint64>& id, const TIDMap& map)
{
    return id && *id > 0 && map.contains(*id) ? Value(map.value(*id)) : Value();
}

} // namespace

TAuditStructAccountChartDM::TAuditStructAccountChartDM(TMethodStore& store) : TReferenceListDM(store)
{
    DefineLines(SFPItems, kSFPItems, store, "ITEM_SHIF", tr("Statement of Financial position items"));
    DefineLines(ISItems, kISItems, store, "ITEM_SHIF", tr("Income statement items"));
    DefineLines(FSItems, kFSItems, store, "ITEM_CODE", tr("Financial statement items"));

    const QString sfp = tr("Statement of Financial Position items");
    const QString is = tr("Income Statement items");
    const QString fs = tr("Financial Statement items");
    // Each reference appears as two fields: the stored ID, shown as the line's code, and a text
    // field that finds the line's name through the same ID. The text fields are not columns of
    // kAccounts; they follow the ID field named in lookedUp.
    Accounts.define(OwnTable(kAccounts, "AUDIT_ACCOUNTCHART", "ACCOUNT_ID", kGenerator),
                    {Field{"ACCOUNT_ID", tr("ID")}.readOnly().hidden(),
                     Field{"ACCOUNT_SHIF", tr("Account|Code")}.required(), Field{"ACCOUNT_NAME", tr("Account|Name")},
                     Field{"ACCOUNTFSITEM_ID", fs + "|" + tr("Code")}.lookup(FSItems, "ITEM_ID", "ITEM_CODE",
                                                                             {"ITEM_CODE", "ITEM_NAME"}),
                     Field{"AccountFSItemName", fs + "|" + tr("Name"), FieldType::String, 100}.lookedUp(
                         "ACCOUNTFSITEM_ID", FSItems, "ITEM_ID", "ITEM_NAME"),
                     Field{"ACCOUNTITEM_SIGN_CHANGE", sfp + "|-"}.boolean().initially(false),
                     Field{"ACCOUNTITEM_ID", sfp + "|" + tr("Code")}.lookup(SFPItems, "ITEM_ID", "ITEM_SHIF",
                                                                            {"ITEM_SHIF", "ITEM_NAME"}),
                     Field{"AccountItemName", sfp + "|" + tr("Name"), FieldType::String, 100}.lookedUp(
                         "ACCOUNTITEM_ID", SFPItems, "ITEM_ID", "ITEM_NAME"),
                     Field{"ACCOUNTISITEM_SIGN_CHANGE", is + "|-"}.boolean().initially(false),
                     Field{"ACCOUNTISITEM_ID", is + "|" + tr("Code")}.lookup(ISItems, "ITEM_ID", "ITEM_SHIF",
                                                                             {"ITEM_SHIF", "ITEM_NAME"}),
                     Field{"AccountISItemName", is + "|" + tr("Name"), FieldType::String, 100}.lookedUp(
                         "ACCOUNTISITEM_ID", ISItems, "ITEM_ID", "ITEM_NAME")});
    // The macro only marks the text for translation, under the context TAuditReferenceList, so
    // that context has to be used when the text is looked up. The three field names stand in the
    // order of the message's ID, Code and Name.
    NameRowsInErrors(Accounts,
                     QT_TRANSLATE_NOOP("TAuditReferenceList",
                                       "Error while %1 account:\n  ID: %2\n  Code: %3\n  Name: %4\n\nException: %5"),
                     "ACCOUNT_ID", "ACCOUNT_SHIF", "ACCOUNT_NAME");
    DefineMappingRules();
}

void TAuditStructAccountChartDM::DefineMappingRules()
{
    // Choosing the line of one statement takes the account off the other one. Emptying a cell that was already
    // empty changes nothing, so the mapping to the other statement stays.
    const auto statementRule = [this](const QString& chosen, const QString& other) {
        return [this, chosen, other] {
            // The sets below write to fields that have handlers themselves. Without this check
            // those would answer in turn and could undo the choice just made.
            if (InUpdate)
                return;
            // Puts the earlier value back on every way out, including the early return below and
            // an exception.
            const QScopedValueRollback updating(InUpdate, true);
            const Value line = Accounts[chosen];
            if (line.isNull() && !Accounts[other].isNull())
                return;
            if (!line.isNull())
                Accounts.set(other, Value());
            // A null gets this far only when the other statement has no line either, and then the
            // financial statement line is emptied as well.
            Accounts.set("ACCOUNTFSITEM_ID", line);
        };
    };
    Accounts.onChange("ACCOUNTITEM_ID", statementRule("ACCOUNTITEM_ID", "ACCOUNTISITEM_ID"));
    Accounts.onChange("ACCOUNTISITEM_ID", statementRule("ACCOUNTISITEM_ID", "ACCOUNTITEM_ID"));
    Accounts.onChange("ACCOUNTFSITEM_ID", [this] {
        if (InUpdate)
            return;
        const QScopedValueRollback updating(InUpdate, true);
        const Value line = Accounts["ACCOUNTFSITEM_ID"];
        // The statement of financial position is searched first, so an ID that is in both lists
        // goes there.
        if (line.isNull()) {
            Accounts.set("ACCOUNTITEM_ID", Value());
            Accounts.set("ACCOUNTISITEM_ID", Value());
        } else if (SFPItems.findAnywhere("ITEM_ID", line)) {
            Accounts.set("ACCOUNTITEM_ID", line);
            Accounts.set("ACCOUNTISITEM_ID", Value());
        } else if (ISItems.findAnywhere("ITEM_ID", line)) {
            Accounts.set("ACCOUNTISITEM_ID", line);
            Accounts.set("ACCOUNTITEM_ID", Value());
        }
    });
}

QStringList TAuditStructAccountChartDM::MappingLines() const
{
    QStringList lines;
    for (const Row& account : Accounts.rows()) {
        const QString code = account.text("ACCOUNT_SHIF");
        const Value line = account["ACCOUNTFSITEM_ID"];
        const Row fsItem = line.isNull() ? Row() : FSItems.findAnywhere("ITEM_ID", line);
        // An account whose line is not in the list gets an empty code here and is left out, like
        // one with no line. Account 1010 on line A20 gives 1010, a tab and A20.
        const QString lineCode = fsItem ? fsItem.text("ITEM_CODE") : QString();
        if (!code.isEmpty() && !lineCode.isEmpty())
            lines << code + '\t' + lineCode;
    }
    return lines;
}

void TAuditStructAccountChartDM::ApplyMappingLines(const QStringList& lines)
{
    const DataSet::Batch batch(Accounts);
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf('\t');
        // Text without a tab leaves both codes empty and is skipped, which also covers blank
        // lines. Only the first tab divides the line.
        const QString code = tab < 0 ? QString() : line.left(tab);
        const QString lineCode = tab < 0 ? QString() : line.mid(tab + 1);
        if (code.isEmpty() || lineCode.isEmpty())
            continue;
        // The sets below act on the current row, so an account that is not found must be skipped,
        // or its mapping would land on another one. If an account is named twice, the later line
        // wins.
        if (!Accounts.locate("ACCOUNT_SHIF", code))
            continue;
        const Row fsItem = FSItems.findAnywhere("ITEM_CODE", lineCode);
        if (fsItem) {
            // The handler of this field fills in the matching statement and empties the other, so
            // InUpdate must not be set while the lines are applied.
            Accounts.set("ACCOUNTFSITEM_ID", fsItem["ITEM_ID"]);
        } else {
            // All three are named, so that the account ends up without a line whatever each field
            // held before.
            for (const char* field : {"ACCOUNTFSITEM_ID", "ACCOUNTITEM_ID", "ACCOUNTISITEM_ID"})
                Accounts.set(field, Value());
        }
        // Finishes this account before the next line moves to another row.
        Accounts.post();
    }
}

qint64 TAuditAccountChart::New(const QString& shif, const QString& name, const Value& sfpItemID, const Value& isItemID,
                               bool sfpItemSignChange, bool isItemSignChange, const Value& fsItemID, qint64 id)
{
    // Zero counts as a given ID; only a negative one draws on the generator.
    if (id < 0)
        id = Store().NextID(kGenerator);
    TAuditStructAccountChartDM& data = Data();
    // The references arrive ready-made. With the handlers running, setting one statement's line
    // could empty the other's.
    const QScopedValueRollback updating(data.InUpdate, true);
    data.Accounts.append({{"ACCOUNT_ID", id},
                          {"ACCOUNT_SHIF", shif},
                          {"ACCOUNT_NAME", name},
                          {"ACCOUNTITEM_ID", sfpItemID},
                          {"ACCOUNTISITEM_ID", isItemID},
                          {"ACCOUNTFSITEM_ID", fsItemID},
                          {"ACCOUNTITEM_SIGN_CHANGE", sfpItemSignChange},
                          {"ACCOUNTISITEM_SIGN_CHANGE", isItemSignChange}});
    return id;
}

void TAuditAccountChart::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    const TXMLBRMPAccountsType elements = GetAccounts(document);
    for (const Row& row : Data().Accounts.rows()) {
        const TXMLBRMPAccountType element = elements.Add();
        element.ID = row["ACCOUNT_ID"].toInt64();
        element.Code = row.text("ACCOUNT_SHIF");
        element.Name = row.text("ACCOUNT_NAME");
        // In the document 0 stands for no line, and the import reads it back as null.
        element.AccountItemID = row["ACCOUNTITEM_ID"].isNull() ? 0 : row["ACCOUNTITEM_ID"].toInt64();
        element.AccountISItemID = row["ACCOUNTISITEM_ID"].isNull() ? 0 : row["ACCOUNTISITEM_ID"].toInt64();
        element.AccountFSItemID = row["ACCOUNTFSITEM_ID"].isNull() ? 0 : row["ACCOUNTFSITEM_ID"].toInt64();
        element.AccountItemSignChange = row["ACCOUNTITEM_SIGN_CHANGE"].toBool();
        element.AccountISItemSignChange = row["ACCOUNTISITEM_SIGN_CHANGE"].toBool();
    }
}

// Adds the document's accounts to those already in the list; nothing here removes or matches
// existing rows. Unless IDs are kept, the maps for both statements must be filled beforehand,
// since a line missing from them leaves its account unmapped.
void TAuditAccountChart::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    const TXMLBRMPAccountsType elements = GetAccounts(document);
    const TImportNomIDs& maps = import.NomIDs;
    for (const TXMLBRMPAccountType& element : elements.All()) {
        const auto sfp = element.AccountItemID();
        const auto is = element.AccountISItemID();
        const auto fs = element.AccountFSItemID();
        if (import.KeepsIDs) {
            New(element.Code(), element.Name(), ReferenceOrNull(sfp), ReferenceOrNull(is),
                element.AccountItemSignChange(), element.AccountISItemSignChange(), ReferenceOrNull(fs), element.ID());
            continue;
        }
        // There is no separate map for financial statement lines, as they share their IDs with the
        // other two lists. If 7 is not in SFPItems but ISItems maps it to 310, the result is 310.
        Value fsLine = Translated(fs, maps.SFPItems);
        if (fsLine.isNull())
            fsLine = Translated(fs, maps.ISItems);
        New(element.Code(), element.Name(), Translated(sfp, maps.SFPItems), Translated(is, maps.ISItems),
            element.AccountItemSignChange(), element.AccountISItemSignChange(), fsLine, -1);
    }
    // A document without accounts changes nothing, so no change is announced.
    if (elements.Count() > 0)
        DoChange();
}

} // namespace quenley
