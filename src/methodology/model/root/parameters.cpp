/*
 * Converts the parameters of a methodology between typed values in memory and rows of text, and
 * keeps them in a list keyed by name. Load decodes the rows into new objects; edits stay in memory
 * until Save deletes the removed rows, encodes the remaining values and writes them in one save
 * scope. FID and FStored carry a parameter's state between saves: a negative ID has yet to be
 * drawn, and FStored decides between adding a row and updating it. Renaming goes through the
 * owning list, because the name is also the key there.
 */
#include "methodology/model/root/parameters.h"

#include "platform/data/value_format.h"
#include "platform/reflect/day_count.h"
#include "platform/reflect/enums.h"
#include "util/procs/invariant_values.h"

#include <QRegularExpression>
#include <QtEndian>

namespace quenley {
namespace {

constexpr int kNameLength = 40;
constexpr int kValueLength = 255;
constexpr int kCurrencyDecimals = 4;

const Sql kParameters{"select PARAMETER_ID, PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE, PARAMETER_VARIABLE"
                      " from %tm%AUDIT_PARAMETERS where STEP_ID = :STEP_ID %and_audit% order by PARAMETER_ID",
                      BothModes()};
const Sql kSaveParameter{"update or insert into %tm%AUDIT_PARAMETERS (%audit_column% PARAMETER_ID, STEP_ID,"
                         " PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE, PARAMETER_VARIABLE)"
                         " values (%audit_value% :ID, :STEP_ID, :NAME, :KIND, :TEXT, :IS_VARIABLE)",
                         BothModes()};
const Sql kUpdateParameter{"update %tm%AUDIT_PARAMETERS set PARAMETER_NAME = :NAME, PARAMETER_TYPE = :KIND,"
                           " PARAMETER_VALUE = :TEXT, PARAMETER_VARIABLE = :IS_VARIABLE"
                           " where PARAMETER_ID = :ID %and_audit%",
                           BothModes()};
const Sql kDeleteParameter{"delete from %tm%AUDIT_PARAMETERS where PARAMETER_ID = :ID %and_audit%", BothModes()};

/// The eight bytes in hexadecimal, the least significant first.
QString DoubleToHex(double value)
{
    QByteArray bytes(sizeof value, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    // The byte order is fixed, so the text does not depend on the machine: 1.0 becomes
    // 000000000000F03F.
    return bytes.toHex().toUpper();
}

double HexToDouble(const QString& text)
{
    // QByteArray::fromHex silently skips characters that are not hexadecimal, which would shift
    // the remaining digits into a wrong number. They are therefore refused beforehand.
    static const QRegularExpression foreign("[^0-9A-Fa-f]");
    if (text.contains(foreign))
        throw Error(TAuditParameters::tr("\"%1\" is not a valid value of a parameter.").arg(text));
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    // Fewer than eight bytes, as from an empty text, give 0; bytes after the eighth are ignored.
    return bytes.size() < qsizetype(sizeof(double)) ? 0 : qFromLittleEndian<double>(bytes.constData());
}

QString Encoded(const Value& value, TAuditParamType type)
{
    switch (type) {
    case ptInteger:
        return QString::number(value.toInt64());
    case ptBoolean:
        return BoolToText(value.toBool());
    case ptFloat:
        return DoubleToHex(value.toDouble());
    case ptCurrency:
        // Money is stored as a whole number of ten-thousandths, so no binary fraction is involved:
        // 12.34567 is rounded to 12.3457 and written as 123457. Decoded must use the same number
        // of decimals.
        return QString::number(qint64(value.toDecimal().rounded(kCurrencyDecimals).units()));
    case ptDate:
        return DoubleToHex(toDayCount(value.toDateTime()));
    default:
        return value.toString();
    }
}

// The inverse of Encoded. An empty text is valid for all types and gives the empty or zero value,
// which SetParameterType relies on for its defaults. Text that is no whole number reads as 0 for
// ptInteger and ptCurrency.
Value Decoded(const QString& text, TAuditParamType type)
{
    switch (type) {
    case ptInteger:
        return text.toLongLong();
    case ptBoolean:
        return TextToBoolDefault(text, false);
    case ptFloat:
        return HexToDouble(text);
    case ptCurrency:
        return Decimal::fromUnits(text.toLongLong(), kCurrencyDecimals);
    case ptDate:
        return fromDayCount(HexToDouble(text));
    default:
        return text;
    }
}

} // namespace

TAuditParameter::TAuditParameter(TAuditParameters& owner, QString name, TAuditParamType type)
    : FOwner(owner), FName(std::move(name)), FParameterType(type)
{
}

void TAuditParameter::SetName(const QString& name)
{
    if (name != FName && FOwner.NameExists(name))
        throw Error(tr("Duplicate name"));
    // The list gets the new key first, since the position is looked up by the old name. The
    // parameter keeps its place in the order.
    FOwner.FParameters.SetItem(FOwner.FParameters.IndexOf(FName), name);
    FName = name;
}

void TAuditParameter::SetParameterType(TAuditParamType type)
{
    // Stores the new type and compares the previous one in a single step; choosing the same type
    // again leaves the value alone.
    if (std::exchange(FParameterType, type) == type)
        return;
    // A date starts at the current moment, because decoding an empty text would give day 0.
    const quenley::Value initial = type == ptDate ? QDateTime::currentDateTime() : Decoded({}, type);
    // No conversion is attempted: a value of another kind is replaced, and a change to ptString
    // always starts with an empty text.
    if (type == ptString || Value.type() != initial.type())
        Value = initial;
}

QString TAuditParameter::StringValue() const
{
    switch (FParameterType) {
    case ptInteger:
        return QString::number(Value.toInt64());
    case ptBoolean:
        return Value.toBool() ? tr("yes") : tr("no");
    case ptFloat:
        return formatNumber(Decimal::fromDouble(Value.toDouble()).normalized(), {});
    case ptCurrency:
        return QLocale().toCurrencyString(Value.toDecimal().toDouble());
    case ptDate:
        return formatValue(Value.toDate());
    default:
        return Value.toString();
    }
}

TAuditParameter& TAuditParameters::New(const QString& name, const Value& value, TAuditParamType type, bool variable)
{
    std::unique_ptr<TAuditParameter> parameter(new TAuditParameter(*this, name, type));
    parameter->Value = value;
    parameter->Variable = variable;
    FParameters.Add(name, std::move(parameter));
    // The local pointer is empty after the move, so the parameter is fetched from the list.
    return Parameter(name);
}

TAuditParameter& TAuditParameters::New()
{
    return New(tr("Parameter %1").arg(Count()), QString(), ptString);
}

void TAuditParameters::Remove(const TAuditParameter& parameter)
{
    // A parameter without a drawn ID has no row to delete. One whose save was rolled back keeps
    // its ID and is noted too; deleting it then simply matches no row.
    if (parameter.ID() > 0)
        FDeletedItems.push_back(parameter.ID());
    FParameters.Extract(parameter.Name());
}

void TAuditParameters::Clear()
{
    FParameters.Clear();
    FDeletedItems.clear();
}

void TAuditParameters::Assign(const TAuditParameters& source)
{
    if (&source == this)
        return;
    // Removed rather than forgotten: their rows would come back beside the new ones of the same names.
    while (Count() > 0)
        Remove(Item(0));
    for (int index = 0; index < source.Count(); ++index) {
        const TAuditParameter& parameter = source.Item(index);
        // The copies start with a negative ID and FStored unset, so Save gives them rows of their
        // own and leaves the source's rows alone.
        New(parameter.Name(), parameter.Value, parameter.ParameterType(), parameter.Variable);
    }
}

void TAuditParameters::Load()
{
    Clear();
    for (const Query& row : FOwner.Store().Select(kParameters, {{"STEP_ID", FOwner.ID()}})) {
        // A type name that the enumeration does not know is read as ptString, which keeps the
        // stored text as it is.
        const auto type = reflect::enumFromName<TAuditParamType>(row["PARAMETER_TYPE"].toString()).value_or(ptString);
        TAuditParameter& parameter =
            New(row["PARAMETER_NAME"].toString(), Decoded(row["PARAMETER_VALUE"].toString(), type), type,
                row["PARAMETER_VARIABLE"].toBool());
        parameter.FID = row["PARAMETER_ID"].toInt64();
        parameter.FStored = true;
    }
}

void TAuditParameters::Save()
{
    // The statements can be repeated, so the IDs drawn and the removals stay right after a rollback.
    TMethodStore& store = FOwner.Store();
    SaveScope save(store.Work());
    for (const qint64 id : FDeletedItems)
        store.Execute(kDeleteParameter, {{"ID", id}});
    for (int index = 0; index < Count(); ++index) {
        TAuditParameter& parameter = Item(index);
        const QString text = Encoded(parameter.Value, parameter.ParameterType());
        // The limit applies to the encoded text, not to what the user sees: a ptFloat always takes
        // 16 characters, whatever its digits.
        if (parameter.Name().size() > kNameLength || text.size() > kValueLength)
            throw Error(tr("The name or the value of the parameter \"%1\" is too long.").arg(parameter.Name()));
        if (parameter.FID < 0)
            parameter.FID = store.NextID("GEN_AUDIT_PARAMETERS_ID");
        const Params row{{"ID", parameter.FID},
                         {"STEP_ID", FOwner.ID()},
                         {"NAME", parameter.Name()},
                         {"KIND", reflect::enumName(parameter.ParameterType())},
                         {"TEXT", text},
                         {"IS_VARIABLE", parameter.Variable}};
        // A parameter that a colleague deleted since it was read is not added again.
        if (parameter.FStored) {
            store.ExecuteOnRow(kUpdateParameter, row);
            continue;
        }
        store.Execute(kSaveParameter, row);
        parameter.FStored = true;
        // The row vanishes with a rollback, so the next save must add it again instead of updating
        // it. The parameter is searched by ID because it may have been removed and freed by then,
        // and FLifetime ties the callback to the life of this list.
        store.Work().onRollback(FLifetime.get(), [this, id = parameter.FID] {
            for (int each = 0; each < Count(); ++each) {
                if (Item(each).FID == id)
                    Item(each).FStored = false;
            }
        });
    }
}

} // namespace quenley
