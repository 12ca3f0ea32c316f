/*
 * Loads, saves, copies, exports and imports a lead schedule, with SQL that mostly has one form for
 * a methodology and one for an engagement's copy. LoadDetails reads the type, the level and a flag
 * for the workbook, while ReadStoredData fetches the bytes separately. Both can set FIsAD, which
 * steers the saves to the engagement's own working paper or to the structure's row.
 * FStoredSettings remembers that a row was loaded and with what values, so that SaveDetails can
 * choose a partial update. Statement lines are not held here but read and written directly in the
 * database.
 */
#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"

#include "methodology/item_editors/lead_schedule/lead_schedule_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/xml/item_document.h"
#include "platform/reflect/enums.h"
#include "platform/widgets/busy.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

// In an engagement's copy the engagement's own working paper and its settings win over those of the copy.
const Sql kLoadSchedule{
    "select &type as LS_TYPE, &level as LS_REPORT_LEVEL, iif(&data is null, 0, 1) as HAS_DATA, &ad as IS_AD"
    " from &tables where D.ITEM_ID = :ITEM_ID &and_d_audit",
    BothModes({{"type", "D.LS_TYPE"},
               {"level", "D.LS_REPORT_LEVEL"},
               {"data", "D.LS_TEMPLATE_DATA"},
               {"ad", "0"},
               {"tables", "IT_LEADSCHEDULE_DETAILS D"},
               {"and_d_audit", ""}},
              {{"type", "coalesce(AD.LS_TYPE, D.LS_TYPE)"},
               {"level", "coalesce(AD.LS_REPORT_LEVEL, D.LS_REPORT_LEVEL)"},
               {"data", "coalesce(AD.LS_DATA, D.LS_TEMPLATE_DATA)"},
               {"ad", "iif(AD.ITEM_ID is null, 0, 1)"},
               {"tables", "TM_IT_LEADSCHEDULE_DETAILS D left join VIEW_USER_AD_IT_LS_DETAILS AD"
                          " on AD.ITEM_ID = D.ITEM_ID and AD.AUDIT_ID = D.AUDIT_ID"},
               {"and_d_audit", "and D.AUDIT_ID = :AUDIT_ID"}})};
// Repeats the joins of kLoadSchedule so that both pick the same workbook: AD.LS_DATA where it is
// filled, else the template. IS_AD depends on the AD row alone, so it can be 1 while the bytes are
// still the template's.
const Sql kLoadScheduleData{
    "select &data as DATA, &ad as IS_AD from &tables where D.ITEM_ID = :ITEM_ID &and_d_audit",
    BothModes(
        {{"data", "D.LS_TEMPLATE_DATA"}, {"ad", "0"}, {"tables", "IT_LEADSCHEDULE_DETAILS D"}, {"and_d_audit", ""}},
        {{"data", "coalesce(AD.LS_DATA, D.LS_TEMPLATE_DATA)"},
         {"ad", "iif(AD.ITEM_ID is null, 0, 1)"},
         {"tables", "TM_IT_LEADSCHEDULE_DETAILS D left join VIEW_USER_AD_IT_LS_DETAILS AD"
                    " on AD.ITEM_ID = D.ITEM_ID and AD.AUDIT_ID = D.AUDIT_ID"},
         {"and_d_audit", "and D.AUDIT_ID = :AUDIT_ID"}})};

// LS_TEMPLATE_ID is kept by the table and always written empty.
const Sql kSaveScheduleWithData{
    "update or insert into %tm%IT_LEADSCHEDULE_DETAILS (%audit_column% ITEM_ID, LS_TEMPLATE_ID, LS_TEMPLATE_DATA,"
    " LS_TYPE, LS_REPORT_LEVEL) values (%audit_value% :ITEM_ID, null, :LS_DATA, :LS_TYPE, :LS_REPORT_LEVEL)",
    BothModes()};
// LS_TEMPLATE_DATA is left out of the columns, so a row that already exists keeps its workbook.
const Sql kSaveSchedule{"update or insert into %tm%IT_LEADSCHEDULE_DETAILS (%audit_column% ITEM_ID, LS_TEMPLATE_ID,"
                        " LS_TYPE, LS_REPORT_LEVEL) values (%audit_value% :ITEM_ID, null, :LS_TYPE, :LS_REPORT_LEVEL)",
                        BothModes()};
// A stored row: its type and level only where the editor changed them, its workbook where one is held.
const Sql kUpdateSchedule{"update %tm%IT_LEADSCHEDULE_DETAILS set LS_TYPE = iif(:C_TYPE = 1, :LS_TYPE, LS_TYPE),"
                          " LS_REPORT_LEVEL = iif(:C_LEVEL = 1, :LS_REPORT_LEVEL, LS_REPORT_LEVEL),"
                          " LS_TEMPLATE_DATA = iif(:C_DATA = 1, :LS_DATA, LS_TEMPLATE_DATA)"
                          " where ITEM_ID = :ITEM_ID %and_audit%",
                          BothModes()};
const Sql kSaveScheduleData{
    "update %tm%IT_LEADSCHEDULE_DETAILS set LS_TEMPLATE_DATA = :LS_DATA where ITEM_ID = :ITEM_ID %and_audit%",
    BothModes()};
const Sql kSaveWorkingPaperWithData{
    "update or insert into VIEW_USER_AD_IT_LS_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL)"
    " values (:ITEM_ID, :AUDIT_ID, :LS_DATA, :LS_TYPE, :LS_REPORT_LEVEL) matching (ITEM_ID, AUDIT_ID)"};
const Sql kSaveWorkingPaper{"update or insert into VIEW_USER_AD_IT_LS_DETAILS (ITEM_ID, AUDIT_ID, LS_TYPE,"
                            " LS_REPORT_LEVEL) values (:ITEM_ID, :AUDIT_ID, :LS_TYPE, :LS_REPORT_LEVEL)"
                            " matching (ITEM_ID, AUDIT_ID)"};
const Sql kSaveWorkingPaperData{
    "update VIEW_USER_AD_IT_LS_DETAILS set LS_DATA = :LS_DATA where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

// ITEM_ID closes the sort, which keeps the order stable among lines with equal numbers, codes and
// names.
const Sql kChosenLines{
    "select I.ITEM_ID, I.ITEM_CODE from &chosen FS"
    " join &lines I on I.ITEM_ID = FS.FSITEM_ID &and_same_audit"
    " where FS.ITEM_ID = :ITEM_ID and I.%root% = :ROOT_ID order by I.ITEM_NO, I.ITEM_CODE, I.ITEM_NAME, I.ITEM_ID",
    BothModes({{"chosen", "VIEW_IT_LS_FSITEMS"}, {"lines", "VIEW_AUDIT_ACCOUNT_FSITEMS"}, {"and_same_audit", ""}},
              {{"chosen", "VIEW_USER_AS_IT_LS_FSITEMS"},
               {"lines", "VIEW_USER_AUDIT_FS_ITEMS"},
               {"and_same_audit", "and I.AUDIT_ID = FS.AUDIT_ID"}})};
const Sql kAddLineByCode{
    "execute procedure &procedure(:ITEM_ID, :ROOT_ID, :FSITEM_CODE)",
    BothModes({{"procedure", "ADD_IT_LS_FSITEMS_BY_CODE"}}, {{"procedure", "ADD_AS_IT_LS_FSITEMS_BY_CODE"}})};
// Has no engagement form, since ReadDetails runs it only when the store is not an engagement.
const Sql kSelectLine{"execute procedure UPDATE_IT_LS_FSITEMS(:ITEM_ID, :FSITEM_ID, 1)"};

// A null and a number outside wptSimple to wptXLSM both become wptXLS, so the cast never yields a
// value beyond that range.
TLSWorkingPaperType TypeOf(const Value& stored)
{
    const int type = stored.isNull() ? int(wptXLS) : stored.toInt();
    return type >= wptSimple && type <= wptXLSM ? TLSWorkingPaperType(type) : wptXLS;
}

} // namespace

TAuditStructLeadSchedule::TAuditStructLeadSchedule(const TStepItemPlace& place)
    : TAuditStructContentItem(place, sitLeadSchedule)
{
}

// Gives nothing when the row is missing or its workbook is null, and then FIsAD keeps its earlier
// value.
std::optional<QByteArray> TAuditStructLeadSchedule::ReadStoredData()
{
    const std::optional<Record> row = Store().Row(kLoadScheduleData, {{"ITEM_ID", ID()}});
    if (!row || (*row)["DATA"].isNull())
        return std::nullopt;
    FIsAD = (*row)["IS_AD"].toBool();
    return (*row)["DATA"].toBytes();
}

void TAuditStructLeadSchedule::LoadDetails()
{
    const WaitCursor wait;
    UnloadDetails();
    // Stays empty when no row is found, which SaveDetails takes as having nothing to update; the
    // other fields then keep their values.
    FStoredSettings.reset();
    if (const std::optional<Record> row = Store().Row(kLoadSchedule, {{"ITEM_ID", ID()}})) {
        FLSType = TypeOf((*row)["LS_TYPE"]);
        FLSReportLevel = (*row)["LS_REPORT_LEVEL"].toInt();
        FIsAD = (*row)["IS_AD"].toBool();
        SetStoredState((*row)["HAS_DATA"].toBool());
        // Holds the values after conversion: a null LS_TYPE is remembered as wptXLS, so a save
        // that leaves the type alone sends C_TYPE = 0 and the column stays null.
        FStoredSettings = {FLSType, FLSReportLevel};
    }
}

void TAuditStructLeadSchedule::SaveDetails()
{
    Params params{{"ITEM_ID", ID()}, {"LS_TYPE", int(FLSType)}, {"LS_REPORT_LEVEL", FLSReportLevel}};
    if (DataLoaded())
        params.set("LS_DATA", DataValue());
    // The engagement's own paper takes both type and level on every save, without the comparison
    // below, and FStoredSettings stays as it was.
    if (Store().IsEngagement() && FIsAD) {
        Store().Work().execute(DataLoaded() ? kSaveWorkingPaperWithData : kSaveWorkingPaper, Store().Scoped(params));
        return;
    }
    const std::optional<std::pair<TLSWorkingPaperType, int>> stored = FStoredSettings;
    if (stored) {
        // A row that is gone is refused rather than written anew.
        params.set("C_TYPE", stored->first != FLSType ? 1 : 0);
        // Loaded as wptXLS with level 0 and now at level 2, the item sends C_TYPE = 0 and C_LEVEL
        // = 1: the level is written and LS_TYPE is set to itself, whatever it holds by then.
        params.set("C_LEVEL", stored->second != FLSReportLevel ? 1 : 0);
        params.set("C_DATA", DataLoaded() ? 1 : 0);
        // kUpdateSchedule names :LS_DATA in either case, so it gets a null here, which C_DATA = 0
        // keeps out of the column.
        if (!DataLoaded())
            params.set("LS_DATA", Value());
        Store().ExecuteOnRow(kUpdateSchedule, params);
    } else {
        Store().Execute(DataLoaded() ? kSaveScheduleWithData : kSaveSchedule, params);
    }
    FStoredSettings = {FLSType, FLSReportLevel};
    // After a rollback the row holds its old values again; restoring them here keeps the next save
    // from taking unsaved changes for stored ones.
    Store().Work().onRollback(this, [this, stored] { FStoredSettings = stored; });
}

// Does nothing without a held workbook, which leaves the stored one alone. Type and level are not
// sent, so FStoredSettings stays valid and changes to them still wait for SaveDetails.
void TAuditStructLeadSchedule::SaveData()
{
    if (!DataLoaded())
        return;
    SaveScope save(Store().Work());
    const Params params{{"ITEM_ID", ID()}, {"LS_DATA", DataValue()}};
    if (Store().IsEngagement() && FIsAD)
        Store().Work().execute(kSaveWorkingPaperData, Store().Scoped(params));
    else
        Store().Execute(kSaveScheduleData, params);
}

QStringList TAuditStructLeadSchedule::FSItemCodes()
{
    QStringList codes;
    for (const Query& row : Store().Select(kChosenLines, {{"ITEM_ID", ID()}}))
        codes << row["ITEM_CODE"].toString();
    return codes;
}

// The report level and the statement lines stay those of the copy.
void TAuditStructLeadSchedule::CopyDetails(TBasicStepItem& source, bool)
{
    auto& schedule = static_cast<TAuditStructLeadSchedule&>(source);
    FLSType = schedule.FLSType;
    CopyContentFrom(schedule);
}

// The report level is not part of the document.
void TAuditStructLeadSchedule::WriteDetails(const xml::Document& document)
{
    const TXMLBRMPLeadScheduleDocumentType node = GetLeadScheduleDocument(document);
    node.LSType = FLSType;
    const auto lines = node.FSItems();
    for (const Query& row : Store().Select(kChosenLines, {{"ITEM_ID", ID()}})) {
        const TXMLBRMPLeadScheduleFSItem line = lines.Add();
        // Both ID and code go out because ReadDetails maps lines by ID when a whole methodology is
        // loaded and by code otherwise.
        line.ID = row["ITEM_ID"].toInt64();
        line.Code = row["ITEM_CODE"].toString();
    }
}

void TAuditStructLeadSchedule::ReadDetails(const xml::Document& document, TImportContext& import)
{
    const TXMLBRMPLeadScheduleDocumentType node = GetLeadScheduleDocument(document);
    // A missing or unknown name falls back to wptXLS, as TypeOf does for stored numbers.
    FLSType = reflect::enumFromName<TLSWorkingPaperType>(node.Element().attribute("LSType")).value_or(wptXLS);
    DoChange();
    // A whole methodology brings its statements under new IDs; a section or an item finds the lines by code.
    const bool byID = import.MethodLoading && !Store().IsEngagement();
    // Lines go to the database at once under ID() and do not wait for SaveDetails, so the item
    // must have its stored ID by then.
    for (const TXMLBRMPLeadScheduleFSItem& line : node.FSItems().All()) {
        if (byID) {
            const qint64 old = line.ID();
            // SFPItems is searched first, then ISItems: an old ID 40 that only ISItems knows, as
            // 912, gives 912. Found in neither it gives -1, and the line is skipped.
            const qint64 id = import.NomIDs.SFPItems.value(old, import.NomIDs.ISItems.value(old, -1));
            if (id > 0)
                Store().Work().execute(kSelectLine, {{"ITEM_ID", ID()}, {"FSITEM_ID", id}});
        } else if (const QString code = line.Code(); !code.isEmpty()) {
            Store().Execute(kAddLineByCode, {{"ITEM_ID", ID()}, {"FSITEM_CODE", code}});
        }
    }
}

bool TAuditStructLeadSchedule::Edit()
{
    return EditItemInForm<TAuditStructLeadScheduleForm>(*this);
}

} // namespace quenley
