/*
 * Gives the files of a per-client export their names and asks for the export's options. The form
 * writes no file itself: its export command just closes with mrOk and leaves the choices in the
 * public widgets. TPerClientFileNames remembers the names it gave, so one object has to serve a
 * whole export.
 */
#include "practice/timesheet/report/report_export.h"

#include "platform/system/files.h"
#include "platform/widgets/messages.h"

#include <QLocale>

namespace quenley {

// Built once for all names. A null date leaves only ".pdf"; otherwise a hyphen and the date in the
// user's short format come before it.
TPerClientFileNames::TPerClientFileNames(const QDate& toDate)
    : FSuffix(toDate.isNull() ? QString(".pdf") : '-' + QLocale().toString(toDate, QLocale::ShortFormat) + ".pdf")
{
}

QString TPerClientFileNames::Next(const QString& clientText, qint64 clientID)
{
    // The date in the user's format may hold "/" as well as the client's name: the whole name is made safe.
    const auto safe = [](QString name) { return safeFileName(name.replace(' ', '_')); };
    QString name = safe(clientText + FSuffix);
    // Compared in lower case, since some file systems treat names that differ only in case as one
    // file. Without a date, "Blue Door" gives "Blue_Door.pdf", and "BLUE DOOR" with key 23 after
    // it gives "BLUE_DOOR_23.pdf".
    if (FUsed.contains(name.toLower()))
        name = safe(clientText + '_' + QString::number(clientID) + FSuffix);
    FUsed.insert(name.toLower());
    return name;
}

TAuditTimesheetReportAllRecordsExportReport::TAuditTimesheetReportAllRecordsExportReport(const QStringList& templates)
    : TTemplateSDIForm({.Caption = tr("Export report"), .Icon = "export", .HelpContext = 500101, .Size = {70, 10}}),
      acBrowse(this, "acBrowse", tr("Choose folder"), "folder",
               [this] {
                   // An empty answer means that no folder was chosen, and the one entered before
                   // stays.
                   if (const QString folder = askFolder(tr("Folder"), edFolder.text()); !folder.isEmpty())
                       edFolder.setText(folder);
               }),
      acExport(this, "acExport", tr("Export"), "export",
               {.run = [this] { Close(mrOk); },
                .enabled = [this] { return cbTemplate.currentIndex() >= 0 && !edFolder.text().trimmed().isEmpty(); },
                .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    cbTemplate.setObjectName("cbTemplate");
    cbTemplate.addItems(templates);
    // Without templates the index is -1, which keeps the export command disabled.
    cbTemplate.setCurrentIndex(templates.isEmpty() ? -1 : 0);
    edFolder.setObjectName("edFolder");
    cbAddToDate.setObjectName("cbAddToDate");
    cbAddToDate.setText(tr("Add \"To date\" to file name"));
    cbAddToDate.setChecked(true);
    StoreValue(
        "Path", [this] { return edFolder.text(); }, [this](const QString& value) { edFolder.setText(value); });
    // Only a stored "0" clears the box; any other text ticks it.
    StoreValue(
        "AddToDate", [this] { return QString::number(int(cbAddToDate.isChecked())); },
        [this](const QString& value) { cbAddToDate.setChecked(value != "0"); });
}

Layout TAuditTimesheetReportAllRecordsExportReport::BuildLayout()
{
    return Column{Item{cbTemplate}.caption(tr("Template")),
                  Across{Item{edFolder}.caption(tr("Folder")), Button{acBrowse}.iconOnly()}, Item{cbAddToDate},
                  Stretch{}, Buttons{Button{acExport}.primary(), Button{acCancel}}};
}

} // namespace quenley
