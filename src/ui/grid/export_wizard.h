#pragma once

#include "util/grid/export/grid_formats.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace quenley {

class DataGrid;

/// Exports a grid in a format, with the columns and records the user chooses, to a file.
class TGridExportWizard : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(TGridExportWizard)

public:
    explicit TGridExportWizard(DataGrid& grid);

    struct TFormat
    {
        QString Description;
        QString Extension;
        TGridFormat Format;
    };
    static const std::vector<TFormat>& Formats();

    QComboBox& FormatBox() const { return *cbFormat; }
    QListWidget& ColumnList() const { return *lbColumns; }
    QCheckBox& SelectionOnly() const { return *chSelection; }
    QLineEdit& FileName() const { return *edFileName; }
    QCheckBox& OpenAfterwards() const { return *chOpen; }

    /// Writes the file actually named, with its extension set by the format. Throws what the export throws.
    QString Export();
    void accept() override;

private:
    void Browse();
    void FollowFormat();

    DataGrid& FGrid;
    QComboBox* cbFormat;
    QListWidget* lbColumns;
    QCheckBox* chSelection;
    QLineEdit* edFileName;
    QCheckBox* chOpen;
};

void RunExportWizard(DataGrid& grid);

} // namespace quenley
