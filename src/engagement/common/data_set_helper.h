#pragma once

#include "platform/data/data_set.h"

#include <QCoreApplication>

#include <span>

namespace quenley {

/// Small operations on data sets that data modules and forms share. None keeps state.
class TDataSetHelper
{
    Q_DECLARE_TR_FUNCTIONS(TDataSetHelper)

public:
    /// Raises a ValidationError listing, in field order, each required field whose value is null; with `onlyVisible`,
    /// hidden fields are left out.
    static void CheckRequiredFields(const DataSet& dataSet, bool onlyVisible);

    static void PostIfEditing(DataSet& dataSet);
    static void PostIfInserting(DataSet& dataSet);
    static void CancelIfEditing(DataSet& dataSet);
    /// An open data set that is not being edited is edited when it has rows, and gets a new row otherwise.
    static void EditOrInsert(DataSet& dataSet);

    /// Only numbers and dates have a display format, and only numbers an edit format; others are left alone.
    static void SetFieldDisplayFormat(Field* field, const QString& format);
    static void SetFieldEditFormat(Field* field, const QString& format);
    static void SetFieldsDisplayFormat(DataSet& dataSet, const QString& format, std::span<const FieldType> types);
    static void SetFieldsDisplayEditFormat(DataSet& dataSet, const QString& display, const QString& edit,
                                           std::span<const FieldType> types);
    /// Fields of these types show the user's short date and are edited in its pattern.
    static void SetShortDateFormats(DataSet& dataSet, std::span<const FieldType> types);
    /// As SetFieldsDisplayEditFormat, except for the fields named in `leaveOut` (keys and references, say).
    static void SetFieldClassesDisplayEditFormat(DataSet& dataSet, const QString& display, const QString& edit,
                                                 std::span<const FieldType> types, const QStringList& leaveOut);

    /// These fill a row from an outside source without overwriting what the user has entered.
    static void SetTextIfNotEmpty(DataSet& dataSet, const QString& field, const QString& text, bool allowEmpty);
    static void SetFieldValue(DataSet& dataSet, const QString& field, const Value& value, bool onlyIfNull);
    static void SetValueIfNull(DataSet& dataSet, const QString& field, const Value& value);
    static void SetFieldText(DataSet& dataSet, const QString& field, const QString& text, bool onlyIfBlank);
    /// Blank is null or only blanks.
    static void SetTextIfBlank(DataSet& dataSet, const QString& field, const QString& text);
};

} // namespace quenley
