#pragma once

#include "ui/templates/base/template_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSet>

namespace quenley {

/// The names of one export's files, one for each client. A client's text becomes a name that is safe for the file
/// system as a whole, date included, with blanks as underscores; a name that this export gave before gets the
/// client's key, so that two clients of one name do not overwrite each other.
class TPerClientFileNames
{
public:
    /// `toDate` null: no date in the names.
    explicit TPerClientFileNames(const QDate& toDate = {});

    QString Next(const QString& clientText, qint64 clientID);

private:
    QString FSuffix;
    QSet<QString> FUsed;
};

/// Asks for the template, the folder and whether the names carry the end of the period.
class TAuditTimesheetReportAllRecordsExportReport : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTimesheetReportAllRecordsExportReport)

public:
    explicit TAuditTimesheetReportAllRecordsExportReport(const QStringList& templates);

    QComboBox cbTemplate;
    QLineEdit edFolder;
    QCheckBox cbAddToDate;

protected:
    Layout BuildLayout() override;

private:
    Action acBrowse;
    Action acExport;
    Action acCancel;
};

} // namespace quenley
