/*
 * Reads the sections and items of a methodology or an engagement from the server as TStoredSection
 * and TStoredItem, and checks that texts fit their columns. Each SQL constant serves both modes
 * through the macros that WithColumns supplies. OfSection and OfMethod give a pair of statements
 * to Read, which passes the rows to the caller's sinks through ReadEach, while SectionRow and
 * ItemRow take a single row through FirstRow. The two reader classes look up the column places
 * first and then read by place, so the column lists and the readers must change together.
 */
#include "methodology/model/tree/stored_rows.h"

#include "platform/data/errors.h"
#include "platform/data/field.h"

#include <QCoreApplication>

#include <optional>

namespace quenley {
namespace {

// Limits in characters, as Field::characterCount counts them; a text of exactly the limit still
// passes.
constexpr int kShifLength = 20;
constexpr int kNameLength = 255;
constexpr int kDescriptionLength = 4096;

// The macros of the methodology come first and those of the engagement second; a statement that
// needs no source of its own per mode, such as kItem, passes neither. Each name that a reader
// below looks up must stand in its column list, or Place throws as soon as a row arrives.
std::vector<Macros> WithColumns(const Macros& methodology = {}, const Macros& engagement = {})
{
    return combine(
        BothModes(methodology, engagement),
        {{{"step_columns", "STEP_ID, PARENT_ID, STEP_NO, STEP_SHIF, STEP_NAME, STEP_DESC, STEP_VISIBLE, STEP_ACTIVE,"
                           " NAMESPACE_ID, STEP_UID, STEP_REV"},
          {"item_columns", "ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_VISIBLE,"
                           " ITEM_ACTIVE, ITEM_EXPECTED_DURATION, ITEM_COPY_ON_NEXT, ITEM_TBD, ITEM_TBC,"
                           " ITEM_HIDE_PARAMS, VISIBLE_FOR_CLIENT, NAMESPACE_ID, ITEM_UID, ITEM_REV"}}});
}

// These stand above the statements that use them, because the constants of one source file are
// initialised in the order of their definitions.
const Macros kMethodSteps{{"steps", "VIEW_AUDIT_STEPS"}};
const Macros kTeamSteps{{"steps", "VIEW_USER_AS_AUDIT_STEPS"}};

const Sql kSection{"select &step_columns from &steps where STEP_ID = :ID %and_audit%",
                   WithColumns(kMethodSteps, kTeamSteps)};
const Sql kItem{"select &item_columns from %tm%AUDIT_STEP_ITEMS where ITEM_ID = :ID %and_audit%", WithColumns()};

// DISTANCE = 1 keeps the direct children only: with links from 5 to 2 at distance 1 and from 9 to
// 2 at distance 2, asking for 2 gives 5 but not 9. The left join keeps a link even when &steps has
// no row for it, and Read then drops that row.
const Sql kSubsections{"select &step_columns"
                       " from (select ID_FROM from %tm%AUDIT_STEP_LINKS where ID_TO = :ID and DISTANCE = 1 %and_audit%)"
                       " left join &steps on STEP_ID = ID_FROM %and_audit%",
                       WithColumns(kMethodSteps, kTeamSteps)};
const Sql kSectionItems{"select &item_columns from %tm%AUDIT_STEP_ITEMS where STEP_ID = :ID %and_audit%",
                        WithColumns()};

// The methodology variant selects by :ID and the engagement variant by :AUDIT_ID. Read passes only
// ID, so the root does not narrow the engagement variant.
const Sql kAllSections{"select &step_columns from &source",
                       WithColumns({{"source", "VIEW_AUDIT_STEPS_MT where METHOD_ID = :ID"}},
                                   {{"source", "VIEW_USER_AS_AUDIT_STEPS where AUDIT_ID = :AUDIT_ID"}})};
const Sql kAllItems{"select &item_columns from &source",
                    WithColumns({{"source", "VIEW_AUDIT_STEP_ITEMS_MT where METHOD_ID = :ID"}},
                                {{"source", "TM_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID"}})};

/// Where a statement has a column, looked up once for all its rows.
int Place(const Query& rows, const char* name)
{
    const int place = rows.columnIndex(name);
    // A missing column is reported here with the statement's text, before a negative place can be
    // used to read a row.
    if (place < 0)
        throw DataError(QString("Field \"%1\" not found in: %2").arg(name, rows.sql().text()));
    return place;
}

/// Reads the section rows of a statement of the step columns, one by one.
class TSectionReader
{
public:
    explicit TSectionReader(const Query& rows)
        : FID(Place(rows, "STEP_ID")),
          FParentID(Place(rows, "PARENT_ID")),
          FNo(Place(rows, "STEP_NO")),
          FShif(Place(rows, "STEP_SHIF")),
          FName(Place(rows, "STEP_NAME")),
          FDescription(Place(rows, "STEP_DESC")),
          FVisible(Place(rows, "STEP_VISIBLE")),
          FActive(Place(rows, "STEP_ACTIVE")),
          FNamespaceID(Place(rows, "NAMESPACE_ID")),
          FUID(Place(rows, "STEP_UID")),
          FRevision(Place(rows, "STEP_REV"))
    {
    }

    TStoredSection operator()(const Query& row) const
    {
        // The values are matched to the members of TStoredSection and TStepDetails by position.
        // Swapping two of the same type, such as visible and active, would still compile and would
        // mix them up silently.
        return {row[FID].toId(),
                row[FParentID].toId(),
                row[FNo],
                {row[FShif].toString(), row[FName].toString(), row[FDescription].toString(),
                 row[FNamespaceID].toInt64(), row[FUID].toId(), row[FRevision].toInt()},
                row[FVisible].toBool(),
                row[FActive].toBool()};
    }

private:
    int FID, FParentID, FNo, FShif, FName, FDescription, FVisible, FActive, FNamespaceID, FUID, FRevision;
};

/// Reads the item rows of a statement of the item columns, one by one.
class TItemReader
{
public:
    explicit TItemReader(const Query& rows)
        : FID(Place(rows, "ITEM_ID")),
          FStepID(Place(rows, "STEP_ID")),
          FNo(Place(rows, "ITEM_NO")),
          FType(Place(rows, "ITEM_TYPE")),
          FShif(Place(rows, "ITEM_SHIF")),
          FName(Place(rows, "ITEM_NAME")),
          FDescription(Place(rows, "ITEM_DESC")),
          FVisible(Place(rows, "ITEM_VISIBLE")),
          FActive(Place(rows, "ITEM_ACTIVE")),
          FExpectedHours(Place(rows, "ITEM_EXPECTED_DURATION")),
          FCopyOnNextAudit(Place(rows, "ITEM_COPY_ON_NEXT")),
          FTBD(Place(rows, "ITEM_TBD")),
          FTBC(Place(rows, "ITEM_TBC")),
          FHideParams(Place(rows, "ITEM_HIDE_PARAMS")),
          FVisibleForClient(Place(rows, "VISIBLE_FOR_CLIENT")),
          FNamespaceID(Place(rows, "NAMESPACE_ID")),
          FUID(Place(rows, "ITEM_UID")),
          FRevision(Place(rows, "ITEM_REV"))
    {
    }

    // The members are set by name here, so the order of these lines is free. The number and the
    // name are handed on as Values, without conversion to text, because items are ordered by them.
    TStoredItem operator()(const Query& row) const
    {
        TStoredItem item;
        item.ID = row[FID].toInt64();
        item.StepID = row[FStepID].toInt64();
        item.No = row[FNo];
        item.Name = row[FName];
        item.Type = row[FType].toString();
        item.Details.Shif = row[FShif].toString();
        item.Details.Description = row[FDescription].toString();
        item.Details.ExpectedHours = row[FExpectedHours].toDecimal();
        item.Details.HideParams = row[FHideParams].toInt64();
        item.Details.NamespaceID = row[FNamespaceID].toInt64();
        item.Details.UID = row[FUID].toId();
        item.Details.Revision = row[FRevision].toInt();
        item.Details.Visible = row[FVisible].toBool();
        item.Details.Active = row[FActive].toBool();
        item.Details.CopyOnNextAudit = row[FCopyOnNextAudit].toBool();
        item.Details.TBD = row[FTBD].toBool();
        item.Details.TBC = row[FTBC].toBool();
        item.Details.VisibleForClient = row[FVisibleForClient].toBool();
        return item;
    }

private:
    int FID, FStepID, FNo, FType, FShif, FName, FDescription, FVisible, FActive, FExpectedHours, FCopyOnNextAudit, FTBD,
        FTBC, FHideParams, FVisibleForClient, FNamespaceID, FUID, FRevision;
};

/// Hands each row of the statement to `sink` as the reader reads it.
template <class Reader, class Sink>
void ReadEach(Query rows, const Sink& sink)
{
    // The reader is built from the first row, so the columns are looked up once however many rows
    // follow. A statement without rows builds none, and a missing column then goes unreported.
    std::optional<Reader> read;
    for (const Query& row : rows) {
        if (!read)
            read.emplace(row);
        // The sink gets a temporary, so it may move the texts out of it.
        sink((*read)(row));
    }
}

/// The first row of the statement, if any.
template <class Reader>
auto FirstRow(Query rows) -> std::optional<decltype(std::declval<Reader>()(rows))>
{
    // The loop ends in its first pass; later rows are not read, and a statement without rows falls
    // through to the empty result.
    for (const Query& row : rows)
        return Reader(row)(row);
    return std::nullopt;
}

// The same id is bound in both statements. The items are selected only after the last section has
// been handed over, so an exception from the section sink ends the call before any item is asked
// for.
void Read(TMethodStore& store, const Sql& sections, const Sql& items, qint64 id,
          const TStoredRows::TSectionSink& section, const TStoredRows::TItemSink& item)
{
    // A section that the reader's view leaves out comes as a row of nulls from the join.
    ReadEach<TSectionReader>(store.Select(sections, {{"ID", id}}), [&](TStoredSection&& row) {
        // Relies on toId() giving a negative number for a null STEP_ID.
        if (row.ID >= 0)
            section(std::move(row));
    });
    ReadEach<TItemReader>(store.Select(items, {{"ID", id}}), item);
}

} // namespace

void CheckTextsFit(const QString& shif, const QString& name, const QString& description)
{
    // The pairs refer to the caller's texts without copying them, which holds because the array
    // does not outlive the call.
    const std::pair<Field, const QString&> texts[] = {
        {Field{"SHIF", QCoreApplication::translate("TStepNode", "Code"), FieldType::String, kShifLength}, shif},
        {Field{"NAME", QCoreApplication::translate("TStepNode", "Name"), FieldType::String, kNameLength}, name},
        {Field{"DESCRIPTION", QCoreApplication::translate("TStepNode", "Description"), FieldType::Memo,
               kDescriptionLength},
         description}};
    // The first text that is too long ends the check: a code of 21 characters is reported against
    // the limit of 20, and the name and description are then not looked at.
    for (const auto& [field, text] : texts)
        if (Field::characterCount(text) > field.size())
            throw field.tooLong(Field::characterCount(text));
}

void TStoredRows::OfSection(TMethodStore& store, qint64 stepID, const TSectionSink& section, const TItemSink& item)
{
    Read(store, kSubsections, kSectionItems, stepID, section, item);
}

void TStoredRows::OfMethod(TMethodStore& store, qint64 rootID, const TSectionSink& section, const TItemSink& item)
{
    Read(store, kAllSections, kAllItems, rootID, section, item);
}

// Empty when the view of the current mode has no such section, so a caller cannot tell a section
// that does not exist from one that is not visible.
std::optional<TStoredSection> TStoredRows::SectionRow(TMethodStore& store, qint64 stepID)
{
    return FirstRow<TSectionReader>(store.Select(kSection, {{"ID", stepID}}));
}

std::optional<TStoredItem> TStoredRows::ItemRow(TMethodStore& store, qint64 itemID)
{
    return FirstRow<TItemReader>(store.Select(kItem, {{"ID", itemID}}));
}

} // namespace quenley
