#include "engagement/common/data_set_helper.h"

#include "platform/data/errors.h"
#include "ui/settings/vel_properties.h"

#include <algorithm>

namespace quenley {

void TDataSetHelper::CheckRequiredFields(const DataSet& dataSet, bool onlyVisible)
{
    QStringList names;
    QString lines;
    for (int index = 0; index < dataSet.fieldCount(); ++index) {
        const Field& field = dataSet.field(index);
        if ((!onlyVisible || !field.isHidden()) && field.isRequired() && dataSet.isNull(dataSet.currentId(), index)) {
            names << field.name();
            lines += QStringLiteral("   \u2022 ") + field.label() + QStringLiteral("\r\n");
        }
    }
    if (!names.isEmpty())
        throw ValidationError(
            tr("Not all required fields are filled in.") + "\r\n" + tr("Fill in the fields:") + "\r\n" + lines, names);
}

void TDataSetHelper::PostIfEditing(DataSet& dataSet)
{
    if (dataSet.isOpen() && dataSet.isEditing())
        dataSet.post();
}

void TDataSetHelper::PostIfInserting(DataSet& dataSet)
{
    if (dataSet.state() == DataSet::State::Insert)
        dataSet.post();
}

void TDataSetHelper::CancelIfEditing(DataSet& dataSet)
{
    if (dataSet.isOpen() && dataSet.isEditing())
        dataSet.cancel();
}

void TDataSetHelper::EditOrInsert(DataSet& dataSet)
{
    if (!dataSet.isOpen() || dataSet.isEditing())
        return;
    if (dataSet.rowCount() != 0)
        dataSet.edit();
    else
        dataSet.insert();
}

namespace {

bool HasDisplayFormat(FieldType type)
{
    return isNumeric(type) || isTemporal(type);
}

bool HasEditFormat(FieldType type)
{
    return isNumeric(type);
}

} // namespace

void TDataSetHelper::SetFieldDisplayFormat(Field* field, const QString& format)
{
    if (field && HasDisplayFormat(field->type()))
        field->format(format, field->editFormat());
}

void TDataSetHelper::SetFieldEditFormat(Field* field, const QString& format)
{
    if (field && HasEditFormat(field->type()))
        field->format(field->displayFormat(), format);
}

void TDataSetHelper::SetFieldsDisplayFormat(DataSet& dataSet, const QString& format, std::span<const FieldType> types)
{
    for (int index = 0; index < dataSet.fieldCount(); ++index) {
        Field& field = dataSet.field(index);
        if (std::ranges::find(types, field.type()) != types.end())
            SetFieldDisplayFormat(&field, format);
    }
}

void TDataSetHelper::SetFieldsDisplayEditFormat(DataSet& dataSet, const QString& display, const QString& edit,
                                                std::span<const FieldType> types)
{
    SetFieldClassesDisplayEditFormat(dataSet, display, edit, types, {});
}

void TDataSetHelper::SetShortDateFormats(DataSet& dataSet, std::span<const FieldType> types)
{
    const TFormatSettings system = TFormatSettings::Of(QLocale());
    const TLocaleFormatSettings* locale = VelProperties ? &VelProperties->LocaleFormatSettings : nullptr;
    const TFormatSettings& formats = locale ? locale->FormatSettings() : system;
    SetFieldsDisplayEditFormat(dataSet, formats.DatePattern(formats.ShortDateFormat),
                               locale ? locale->ShortDateEditFormat() : system.DatePattern(system.ShortDateFormat),
                               types);
}

void TDataSetHelper::SetFieldClassesDisplayEditFormat(DataSet& dataSet, const QString& display, const QString& edit,
                                                      std::span<const FieldType> types, const QStringList& leaveOut)
{
    for (int index = 0; index < dataSet.fieldCount(); ++index) {
        Field& field = dataSet.field(index);
        if (std::ranges::find(types, field.type()) == types.end() ||
            leaveOut.contains(field.name(), Qt::CaseInsensitive))
            continue;
        SetFieldDisplayFormat(&field, display);
        SetFieldEditFormat(&field, edit);
    }
}

void TDataSetHelper::SetTextIfNotEmpty(DataSet& dataSet, const QString& field, const QString& text, bool allowEmpty)
{
    if (allowEmpty || !text.isEmpty())
        dataSet.setText(field, text);
}

void TDataSetHelper::SetFieldValue(DataSet& dataSet, const QString& field, const Value& value, bool onlyIfNull)
{
    if (onlyIfNull)
        SetValueIfNull(dataSet, field, value);
    else
        dataSet.set(field, value);
}

void TDataSetHelper::SetValueIfNull(DataSet& dataSet, const QString& field, const Value& value)
{
    if (dataSet.isNull(dataSet.currentId(), field))
        dataSet.set(field, value);
}

void TDataSetHelper::SetFieldText(DataSet& dataSet, const QString& field, const QString& text, bool onlyIfBlank)
{
    if (onlyIfBlank)
        SetTextIfBlank(dataSet, field, text);
    else
        dataSet.setText(field, text);
}

void TDataSetHelper::SetTextIfBlank(DataSet& dataSet, const QString& field, const QString& text)
{
    if (dataSet.isNull(dataSet.currentId(), field) || dataSet[field].toString().trimmed().isEmpty())
        dataSet.setText(field, text);
}

} // namespace quenley
