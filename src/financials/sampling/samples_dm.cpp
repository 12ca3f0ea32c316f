#include "financials/sampling/samples_dm.h"

#include "core/database/vel_dm.h"
#include "platform/data/changed_columns.h"
#include "platform/data/errors.h"
#include "platform/data/transaction.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

const Sql kSampleRecords{"select RECORD_ID, IN_SAMPLE, REVIEWED, ERROR_FOUND, ERROR_DESC "
                         "from VIEW_USER_AD_SAMPLES_RECORDS "
                         "where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID and TABLE_NAME = :TABLE_NAME"};
const Sql kStoreRecord{"execute procedure UPDATE_SAMPLE_RECORD(:SAMPLE_ID, :AUDIT_ID, :TABLE_NAME, :RECORD_ID, "
                       ":IN_SAMPLE, :REVIEWED, :ERROR_FOUND, :ERROR_DESC, :CHANGED_COLUMNS)"};

const Sql kSampleExists{"select count(*) from VIEW_USER_AD_SAMPLES "
                        "where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID and BUILDIN_TABLE = :TABLE_NAME"};

const char* const kMarks[] = {"IN_SAMPLE", "REVIEWED", "ERROR_FOUND"};
// What a save writes of a row's marks, of those the window changed: a colleague's other marks of the row stay.
const char* const kChangedMarks[] = {"IN_SAMPLE", "REVIEWED", "ERROR_FOUND", "ERROR_DESC"};

} // namespace

TAuditDataSamplesDM::TAuditDataSamplesDM(qint64 sampleID, qint64 auditID, QString tableName, QString keyField,
                                         DataSet& source, QString valueField)
    : FSampleID(sampleID),
      FAuditID(auditID),
      FTableName(std::move(tableName)),
      FKeyField(std::move(keyField)),
      FValueField(std::move(valueField)),
      FSource(source)
{
}

void TAuditDataSamplesDM::OpenDataSets(bool manual)
{
    // Only the key, the value field and the marks are held here; every other column shows the ledger's own row, read
    // when a cell is drawn, so that a ledger of a million rows is not copied whole.
    std::vector<Field> fields{Field{"IN_SAMPLE", tr("In sample"), FieldType::Boolean},
                              Field{"REVIEWED", tr("Reviewed"), FieldType::Boolean},
                              Field{"ERROR_FOUND", tr("Error found"), FieldType::Boolean}};
    for (int i = 0; i < FSource.fieldCount(); ++i) {
        Field field = FSource.field(i);
        field.readOnly();
        if (field.name() == FKeyField || field.name() == FValueField)
            field.calculated(nullptr);
        else
            field.calculated([this, i](const Row& row) { return FSource.value(SourceRow(row.id()), i); });
        fields.push_back(std::move(field));
    }
    fields.push_back(Field{"ERROR_DESC", tr("Error description"), FieldType::Memo}.hidden());
    mtRecords.createTable(std::move(fields));
    // The changed rows are remembered until the save, which writes only them.
    mtRecords.setCached(true);
    mtRecords.field("IN_SAMPLE").readOnly(!manual);

    const DataSet::Batch batch(mtRecords);
    FSourceGeneration = FSource.generation();
    mtRecords.load(FSource, {{"IN_SAMPLE", false}, {"REVIEWED", false}, {"ERROR_FOUND", false}});
    const std::vector<RowId>& own = mtRecords.rowIds();
    const std::vector<RowId>& ledger = FSource.rowIds();
    FSourceRows.assign(size_t(mtRecords.rowIdLimit()), kNoRow);
    for (size_t i = 0; i < own.size() && i < ledger.size(); ++i)
        FSourceRows[size_t(own[i])] = ledger[i];

    FStored.clear();
    Transaction read(VelDM->cnVel);
    for (const Query& record :
         read.query(kSampleRecords, {{"SAMPLE_ID", FSampleID}, {"AUDIT_ID", FAuditID}, {"TABLE_NAME", FTableName}})) {
        const Row row = mtRecords.findAnywhere(FKeyField, record["RECORD_ID"]);
        if (!row)
            continue;
        FStored.insert(record["RECORD_ID"].toInt64());
        for (const char* mark : kMarks)
            mtRecords.store(row.id(), mark, record[mark].toBool());
        mtRecords.store(row.id(), "ERROR_DESC", record["ERROR_DESC"]);
    }
    read.commit();
    mtRecords.first();
}

RowId TAuditDataSamplesDM::SourceRow(RowId own) const
{
    // The ledger's rows are those that were laid out here for as long as it is not read anew.
    if (own < 0 || size_t(own) >= FSourceRows.size() || FSource.generation() != FSourceGeneration)
        return kNoRow;
    return FSourceRows[size_t(own)];
}

void TAuditDataSamplesDM::SaveChanges()
{
    if (mtRecords.isEditing())
        mtRecords.post();
    int gone = 0;
    Transaction write(VelDM->cnVel);
    {
        SaveScope save(write);
        for (const Change& change : mtRecords.changes()) {
            if (change.kind != ChangeKind::Update)
                continue;
            const Row& row = change.row;
            const qint64 key = row[FKeyField].toInt64();
            const bool marked = row["IN_SAMPLE"].toBool() || row["REVIEWED"].toBool() || row["ERROR_FOUND"].toBool() ||
                                !row["ERROR_DESC"].toString().isEmpty();
            if (!marked && !FStored.contains(key))
                continue;
            try {
                write.execute(kStoreRecord, {{"SAMPLE_ID", FSampleID},
                                             {"AUDIT_ID", FAuditID},
                                             {"TABLE_NAME", FTableName},
                                             {"RECORD_ID", key},
                                             {"IN_SAMPLE", row["IN_SAMPLE"].toBool() ? 1 : 0},
                                             {"REVIEWED", row["REVIEWED"].toBool() ? 1 : 0},
                                             {"ERROR_FOUND", row["ERROR_FOUND"].toBool() ? 1 : 0},
                                             {"ERROR_DESC", row["ERROR_DESC"]},
                                             {"CHANGED_COLUMNS", changedColumns(row, kChangedMarks)}});
            } catch (const DatabaseError& error) {
                // A row that a colleague deleted meanwhile took its marks with it; the marks of the others are stored.
                // A sample deleted meanwhile took them all, and the save is refused as one of something gone.
                if (error.exceptionKey() != "ReferenceGone" || !SampleExists(write))
                    throw;
                ++gone;
            }
        }
    }
    if (gone > 0)
        showInformation(tr("Another user deleted %n row(s) of the ledger meanwhile, so their marks were not stored. "
                           "Your other marks were saved.",
                           nullptr, gone));
    for (const Change& change : mtRecords.changes())
        FStored.insert(change.row[FKeyField].toInt64());
    mtRecords.acceptUpdates();
}

bool TAuditDataSamplesDM::SampleExists(Transaction& transaction) const
{
    return transaction
               .scalar(kSampleExists, {{"SAMPLE_ID", FSampleID}, {"AUDIT_ID", FAuditID}, {"TABLE_NAME", FTableName}})
               .toInt() > 0;
}

void TAuditDataSamplesDM::CloseDatasets()
{
    mtRecords.close();
}

} // namespace quenley
