#pragma once

#include "platform/grid/model/format_rules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quenley {

class DataGrid;

/// The user's rules of conditional formatting for one grid: which column, what condition, and how it looks.
class TGridFormatRulesDialog : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TGridFormatRulesDialog)

public:
    explicit TGridFormatRulesDialog(DataGrid& grid);

    GridFormatRules Rules() const { return FRules; }
    void AddRule(const GridFormatRule& rule);
    void RemoveRule(int index);
    /// Sets the grid's rules, refusing with a message a condition that does not suit its column.
    void accept() override;

private:
    void ShowRule(int index);
    void StoreRule();
    void ChooseColor(QColor GridFormatRule::*member);
    QString Summary(const GridFormatRule& rule) const;

    DataGrid& FGrid;
    GridFormatRules FRules;
    int FCurrent = -1;
    QListWidget* lbRules;
    QComboBox* cbColumn;
    QLineEdit* edCondition;
    QCheckBox* chWholeRecord;
    QCheckBox* chBold;
    QCheckBox* chItalic;
    QPushButton* btBackground;
    QPushButton* btColor;
};

/// Shows the dialog; true when the user kept the rules.
bool EditFormatRules(DataGrid& grid);

} // namespace quenley
