#pragma once

#include "platform/data/field.h"

#include <vector>

namespace quenley {

/// One column of a ledger table as its window shows it: the caption has a band before a "|" where the columns are
/// grouped.
struct TLedgerColumn
{
    const char* Name;
    QString Caption;
    FieldType Type;
    int Size = 0; ///< the characters of a text, the decimals of an amount
    bool Money = false;

    Field MakeField() const;
};

/// The four ledgers of an engagement.
enum class TLedgerKind { OperationsLog, VatPurchases, VatSells, VatDocuments };

struct TLedgerInfo
{
    TLedgerKind Kind;
    const char* Table;
    const char* View;
    const char* KeyField;
    const char* Generator;
    const char* ImportType; ///< of the import category "Data"
    /// The entry columns in the window's order, the key and AUDIT_ID aside.
    std::vector<TLedgerColumn> Columns;
    /// Those that a new row starts at 0 in.
    QStringList Amounts;
};

const TLedgerInfo& LedgerInfo(TLedgerKind kind);

} // namespace quenley
