/*
 * Collects the target folder, the viewer and the output form for one engagement file. The
 * constructor fills the viewer list from the program's templates and hands both check boxes to
 * StoreValue; the Create action checks the folder before it closes with mrOk, so a caller that
 * gets mrOk can count on a folder that existed at that moment. The caller then reads the public
 * controls, where the folder is still the text as typed.
 */
#include "engagement/archive/create_archive_form.h"

#include "methodology/xml/archive_templates.h"
#include "platform/system/folders.h"
#include "platform/widgets/messages.h"

#include <QDir>

namespace quenley {

TAuditDataMethodsCreateAuditArchive::TAuditDataMethodsCreateAuditArchive()
    : TTemplateSDIForm(
          {.Caption = tr("Create engagement file"), .Icon = "engagement-file", .HelpContext = 201124, .Size = {84, 0}}),
      acChooseFolder(this, "acChooseFolder", tr("Select"), "folder",
                     [this] {
                         // An empty answer leaves the field as it was. QDir gives the path without
                         // a closing separator, so one is added: "C:/Files/Audit" is shown as
                         // "C:\Files\Audit\" on Windows.
                         if (const QString folder = askFolder(tr("Engagement file's folder"), edFolder.text());
                             !folder.isEmpty())
                             edFolder.setText(QDir::toNativeSeparators(QDir(folder).path() + '/'));
                     }),
      acCreate(this, "acCreate", tr("Create"), "engagement-file",
               {.run =
                    [this] {
                        // An Error thrown here skips Close, so the dialog does not report mrOk for
                        // a folder that cannot be used.
                        CheckFolder();
                        Close(mrOk);
                    },
                .enabled = [this] { return !edFolder.text().trimmed().isEmpty(); },
                .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    cbTemplate.setObjectName("cbTemplate");
    const xml::Document list = xml::Document::fromFile(resourcePath("archive/templates.xml"));
    for (const TXMLArchiveTemplate& entry : GetTemplates(list).All())
        cbTemplate.addItem(entry.Caption(), entry.Name());
    // With an empty list the index stays -1, and TemplateName then returns an empty string.
    cbTemplate.setCurrentIndex(cbTemplate.count() > 0 ? 0 : -1);
    edFolder.setObjectName("edFolder");
    cbSaveFileAsPDF.setObjectName("cbSaveFileAsPDF");
    cbSaveFileAsPDF.setText(tr("Save documents as PDF"));
    lbPDFNote.setText(tr("Only \"Text document\" and \"Spreadsheet\" file types can be exported as PDF files."));
    cbCreateHTMLFiles.setObjectName("cbCreateHTMLFiles");
    cbCreateHTMLFiles.setText(tr("Create HTML Files"));
    cbCreateHTMLFiles.setChecked(true);
    lbHTMLNote.setText(tr("If not checked then files in XML format will be created instead of HTML.") + '\n' +
                       tr("In this case, you may have problems opening files from local folder (not website) with "
                          "some browsers."));
    for (QLabel* note : {&lbPDFNote, &lbHTMLNote}) {
        note->setWordWrap(true);
        note->setForegroundRole(QPalette::PlaceholderText);
    }
    // A box is kept as "1" or "0"; any other text read back unchecks it. The inner lambdas hold
    // references to the boxes, so pass members of the form, not locals.
    const auto storeCheck = [this](const QString& name, QCheckBox& box) {
        StoreValue(
            name, [&box] { return QString::number(int(box.isChecked())); },
            [&box](const QString& value) { box.setChecked(value == "1"); });
    };
    storeCheck("SaveFileAsPDF", cbSaveFileAsPDF);
    storeCheck("CreateHTMLFiles", cbCreateHTMLFiles);
}

QString TAuditDataMethodsCreateAuditArchive::TemplateName() const
{
    return cbTemplate.currentData().toString();
}

Layout TAuditDataMethodsCreateAuditArchive::BuildLayout()
{
    return Column{
        Item{cbTemplate}.caption(tr("Engagement file template")),
        Across{Item{edFolder}.caption(tr("Folder in which the file will be created")), Button{acChooseFolder}},
        Group{tr("Options"), Item{cbSaveFileAsPDF}, Item{lbPDFNote}, Item{cbCreateHTMLFiles}, Item{lbHTMLNote}},
        Stretch{}, Buttons{Button{acCreate}.primary(), Button{acCancel}}};
}

void TAuditDataMethodsCreateAuditArchive::CheckFolder()
{
    // The same trimming and separator change that the caller applies to the field, so the folder
    // checked is the folder written to.
    const QString folder = QDir::fromNativeSeparators(edFolder.text().trimmed());
    if (folder.isEmpty())
        throw Error(tr("Folder does not exist."));
    // mkpath also makes missing parents. A path that names an existing file is no folder and
    // cannot be made into one, so it ends here too.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw Error(tr("The folder cannot be created."));
    if (!QFileInfo(folder).isDir())
        throw Error(tr("Folder does not exist."));
}

} // namespace quenley
