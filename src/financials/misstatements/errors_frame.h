#pragma once

#include "financials/misstatements/errors.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_frame.h"

class QLineEdit;

namespace quenley {

class TAuditDataFrameMemo;

/// The misstatements of one working paper: its adjusting entries with their lines, its errors in the lines of both
/// statements and its informational error. Rows that reach the engagement's thresholds are coloured: errors above
/// the performance materiality (in thousands, as they are), misstatements above it in currency units or above the
/// threshold of uncorrected misstatements, whichever is lower. Both thresholds show in thousands, as they are decided.
/// The frame keeps no data of its own.
class TAuditDataFrameErrors : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameErrors)

public:
    explicit TAuditDataFrameErrors(TAuditDataErrors& errors);
    ~TAuditDataFrameErrors() override;

    /// The object given to the constructor binds it again, and none unbinds it.
    void SetErrors(TAuditDataErrors* errors);
    TAuditDataErrors* Errors() const { return FErrors; }
    void SetReadOnly(bool readOnly);
    /// Set by its host, or with nothing bound, or below full access to the paper.
    bool GetReadOnly() const;

    /// Reads the thresholds and opens the tables, the informational error after them.
    void Load();
    /// Posts pending edits and closes the tables.
    void Save();

    qint64 ImplementationMateriality() const { return FImplementationMateriality; }
    /// In currency units, as the adjusting entries.
    const Decimal& WarningMateriality() const { return FWarningMateriality; }
    const Decimal& MaterialMisstatements() const { return FMaterialMisstatements; }
    /// The background of a row, or none.
    QColor ErrorColor(const Row& error) const;
    QColor AdjustmentColor(const Row& adjustment) const;
    /// Whether the informational error's mark may be changed now.
    bool CanFixInfo() const;
    TAuditDataFrameMemo& InfoErrorMemo() const { return *fraInfoError; }

    DataGrid dgAdjustments{"dgAdjustments"};
    DataGrid dgEntries{"dgEntries"};
    DataGrid dgAIErrors{"dgAIErrors"};
    DataGrid dgISErrors{"dgISErrors"};
    Action acAddAdjustment, acEditAdjustment, acAdjustmentDetails, acDeleteAdjustment, acFixInfo;

protected:
    Layout BuildLayout() override;

private:
    Layout ErrorsPage(DataGrid& grid, DataSet& errors, const QString& codeField, const QString& nameField);
    void UpdateInfoErrorReadOnly();
    void RefreshAdjustments(bool keepPosition, const Value& locate = {});
    void DeleteAdjustments();
    qint64 CurrentAdjustment() const;

    TAuditDataErrors& FBound;
    TAuditDataErrors* FErrors = nullptr;
    TAuditDataErrorsDM& FDM;
    TTrialBalanceSettings FSettings;
    bool FReadOnly = false;
    qint64 FImplementationMateriality = 0;
    Decimal FWarningMateriality;
    Decimal FMaterialMisstatements;
    TAuditDataFrameMemo* fraInfoError;
    QLineEdit* edImplementationMateriality;
    QLineEdit* edMaterialMisstatements;
};

} // namespace quenley
