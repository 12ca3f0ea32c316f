/*
 * Keeps the parameters of one type in a map by name and moves them between memory and the
 * database. The setters cut each text of a parameter to its length limit. Edits of the map stay in
 * memory until Save or SaveParams writes the whole map through CORE_UPDATE_PARAM. Load and Save
 * open a transaction of their own, while LoadParams and SaveParams work in the caller's, so that
 * several sets can share one. Replace writes its differences straight to the database and then
 * takes over the set as read back.
 */
#include "core/parameters/parameter_sets.h"

#include "platform/data/connection.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

constexpr int kTypeLength = 20;
constexpr int kNameLength = 40;
constexpr int kCaptionLength = 40;
constexpr int kValueLength = 150;

const Sql kDeleteParam{"delete from CORE_PARAMETERS where PARAM_TYPE = :PARAM_TYPE and PARAM_NAME = :PARAM_NAME"};
const Sql kParams{"select PARAM_NAME, PARAM_CAPTION, PARAM_VALUE from VIEW_CORE_PARAMETERS"
                  " where PARAM_TYPE = :PARAM_TYPE"};
const Sql kUpdateParam{"execute procedure CORE_UPDATE_PARAM(:PARAM_TYPE, :PARAM_NAME, :PARAM_CAPTION, :PARAM_VALUE)"};

} // namespace

TCustomParam::TCustomParam(const QString& name, const QString& caption, const QString& value)
{
    SetName(name);
    SetCaption(caption);
    SetValue(value);
}

void TCustomParam::SetName(const QString& name)
{
    FName = name.left(kNameLength);
}

void TCustomParam::SetCaption(const QString& caption)
{
    FCaption = caption.left(kCaptionLength);
}

void TCustomParam::SetValue(const QString& value)
{
    FValue = value.left(kValueLength);
}

TVelCustomParams::TVelCustomParams(Connection& connection, const QString& paramType) : FConnection(connection)
{
    SetParamType(paramType);
}

void TVelCustomParams::SetParamType(const QString& paramType)
{
    FParamType = paramType.left(kTypeLength);
}

TCustomParam& TVelCustomParams::GetItem(const QString& name)
{
    // The reference returned is to the entry in the map itself, so a change made through it is
    // written by the next Save.
    if (!FParams.contains(name))
        throw Error(tr("There is no parameter \"%1\".").arg(name));
    return FParams[name];
}

void TVelCustomParams::SetValue(const QString& name, const QString& value)
{
    // Without this test operator[] would add a parameter with neither name nor caption, which
    // SaveParams would then write.
    if (FParams.contains(name))
        FParams[name].SetValue(value);
}

void TVelCustomParams::Load()
{
    const WaitCursor waiting;
    Transaction reading(FConnection, Transaction::ReadOnly);
    LoadParams(reading);
}

void TVelCustomParams::LoadParams(Transaction& transaction)
{
    for (const Query& row : transaction.query(kParams, {{"PARAM_TYPE", FParamType}}))
        Merge(row["PARAM_NAME"].toString(), row["PARAM_CAPTION"].toString(), row["PARAM_VALUE"].toString());
}

void TVelCustomParams::Save() const
{
    const WaitCursor waiting;
    Transaction writing(FConnection);
    SaveParams(writing);
}

void TVelCustomParams::Replace(const QMap<QString, QString>& values)
{
    // Only what differs from what was read is written, so that a value, a parameter or a removal that a colleague
    // stored meanwhile stays; the set is then read again and shows it.
    TVelCustomParams stored(FConnection, FParamType);
    {
        Transaction transaction(FConnection);
        const SaveScope save(transaction);
        for (const QString& name : GetKeys()) {
            if (!values.contains(name))
                transaction.execute(kDeleteParam, {{"PARAM_TYPE", FParamType}, {"PARAM_NAME", name}});
        }
        for (const auto& [name, value] : values.asKeyValueRange()) {
            // Building a parameter cuts the new name and value as those in the map were cut, so
            // like is compared with like. A value of 160 characters whose first 150 equal the one
            // in the map counts as unchanged.
            const TCustomParam param(name, name, value);
            if (FParams.contains(param.GetName()) && FParams[param.GetName()].GetValue() == param.GetValue())
                continue;
            transaction.execute(kUpdateParam, {{"PARAM_TYPE", FParamType},
                                               {"PARAM_NAME", param.GetName()},
                                               {"PARAM_CAPTION", param.GetCaption()},
                                               {"PARAM_VALUE", param.GetValue()}});
        }
        // Read in the same transaction, so that the rows just written are included, and into a
        // second set, because LoadParams only merges and would keep the deleted names in this one.
        stored.LoadParams(transaction);
    }
    // An exception in the block above skips this line and leaves the map as it was.
    FParams = stored.FParams;
}

void TVelCustomParams::SaveParams(Transaction& transaction) const
{
    const SaveScope save(transaction);
    for (const TCustomParam& param : FParams) {
        transaction.execute(kUpdateParam, {{"PARAM_TYPE", FParamType},
                                           {"PARAM_NAME", param.GetName()},
                                           {"PARAM_CAPTION", param.GetCaption()},
                                           {"PARAM_VALUE", param.GetValue()}});
    }
}

} // namespace quenley
