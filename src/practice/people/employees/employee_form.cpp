/*
 * Edits one employee together with the tabs registered for the editor, all in the form's one
 * transaction. The constructor defines the employee's data set and creates the tabs the user may
 * see; BuildLayout then gives each a page after the general one. AfterOpenDatasets reads the
 * employee or starts a new row, settles FEmployeeID and only then opens the tabs, which ask for
 * that key through GetEmployee. On closing, BeforeCloseDatasets tells each tab whether to save or
 * discard what it holds.
 */
#include "practice/people/employees/employee_form.h"

#include "platform/data/errors.h"
#include "platform/data/required_row.h"
#include "platform/grid/grid.h"

#include <algorithm>

namespace quenley {
namespace {

// For a new employee the parameter is null, and since nothing equals null in SQL the set opens
// empty; AfterOpenDatasets then appends the row to fill in.
const Sql kEmployee{"select EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, EMPLOYEE_CODE, "
                    "EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER, EMPLOYEE_PHOTO, "
                    "EMPLOYEE_PHOTO_FORMAT, EMPLOYEE_SIGNATURE, EMPLOYEE_LANGUAGE, EMPLOYEE_NAME from VIEW_EMPLOYEE "
                    "where EMPLOYEE_ID = :EMPLOYEE_ID"};

/// A photo is kept as the bytes of a PNG or JPEG file, and its format beside it for those that read it.
QString PictureFormat(const Value& photo)
{
    const QByteArray bytes = photo.isNull() ? QByteArray() : photo.toBytes();
    if (bytes.isEmpty())
        return {};
    // The leading bytes decide, not the file's name: a JPEG saved as face.png yields "jpg" here.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "jpg";
    throw ValidationError(THREmployeesFormEditEmployee::tr("The photo must be a PNG or JPEG picture."),
                          {"EMPLOYEE_PHOTO"});
}

/// The files a photo is loaded from: those of the formats it may have.
QString PhotoFiles()
{
    // Labels and patterns alternate between the bars, so a translation must keep the bars and
    // patterns as they are. The filter only narrows the choice of file; PictureFormat still checks
    // the content.
    return THREmployeesFormEditEmployee::tr("All supported formats (*.png, *.jpg)|*.png;*.jpg|PNG File (*.png)|*.png|"
                                            "JPG File (*.jpg)|*.jpg");
}

} // namespace

THREmployeesFormEditEmployee::THREmployeesFormEditEmployee(const Value& employeeID)
    : TTemplateDBSDILayoutControlForm({.Caption = employeeID.isNull() ? tr("Add employee") : tr("Edit employee"),
                                       .Icon = "employee",
                                       .HelpContext = 400706,
                                       .Size = {110, 34},
                                       .Permission = "HR"}),
      FEmployeeID(employeeID)
{
    // The photo's validator calls PictureFormat for its exception alone; the format it returns is
    // stored by the beforePost handler below.
    fbdsEmployee.define(
        {.select = kEmployee,
         .writeTo = "VIEW_EMPLOYEE",
         .key = {"EMPLOYEE_ID", "GEN_EMPLOYEE_ID"},
         .cached = true,
         .refreshAfterWrite = true},
        {Field{"EMPLOYEE_ID"}.hidden(), Field{"EMPLOYEE_FIRSTNAME", tr("First name")}.required(),
         Field{"EMPLOYEE_MIDDLENAME", tr("Middle name")}, Field{"EMPLOYEE_LASTNAME", tr("Last name")},
         Field{"EMPLOYEE_CODE", tr("Code")}, Field{"EMPLOYEE_EMAIL", tr("E-Mail")},
         Field{"EMPLOYEE_PHONE", tr("Phone")}, Field{"EMPLOYEE_MOBILE", tr("Mobile")},
         Field{"EMPLOYEE_MESSENGER", tr("Internet messenger")},
         Field{"EMPLOYEE_PHOTO", tr("Photo"), FieldType::Blob}.onValidate(
             [](const Value& photo) { PictureFormat(photo); }),
         Field{"EMPLOYEE_PHOTO_FORMAT"}.hidden(), Field{"EMPLOYEE_SIGNATURE"}.hidden(),
         Field{"EMPLOYEE_LANGUAGE", tr("Language")}.lookup(FLanguages.Languages, "LANG_CODE", "LANG_NAME"),
         Field{"EMPLOYEE_NAME"}.hidden().readOnly()});
    fbdsEmployee.setParam("EMPLOYEE_ID", employeeID);
    // Derives the format from the photo at each post, so that the two columns agree: a PNG gives
    // "png", and a removed photo sets the format back to null.
    fbdsEmployee.beforePost.add([this] {
        const QString format = PictureFormat(fbdsEmployee["EMPLOYEE_PHOTO"]);
        fbdsEmployee.set("EMPLOYEE_PHOTO_FORMAT", format.isEmpty() ? Value() : Value(format));
    });
    fbdsEmployee.afterPost.add([this] { FEmployeeID = fbdsEmployee["EMPLOYEE_ID"]; });

    // The register is ordered by position, and so are the tabs made from it. For a new employee a
    // tab without AvailableOnNew is left out, whatever its permissions.
    for (const THREmployeesEditFrameClass& frameClass : HREmployeesEditFrames()) {
        if (!frameClass.Info.HasPermissions() || (employeeID.isNull() && !frameClass.Info.AvailableOnNew))
            continue;
        std::unique_ptr<THREmployeesFrameEditTemplate> frame = frameClass.Create(IBTransaction);
        frame->setObjectName("tsEF" + frame->ClassName());
        frame->setWindowTitle(frameClass.Info.Caption);
        // Asks for the key on each call instead of copying employeeID, which stays null for a new
        // employee even after AfterOpenDatasets has set FEmployeeID.
        frame->GetEmployee = [this] { return GetEmployeeID(); };
        // One who may only read the register reads the tabs too: the server would refuse their rows.
        if (ReadOnly) {
            for (DataSet* dataSet : frame->DataSetList)
                dataSet->setReadOnly(true);
        }
        EditFrames.push_back(std::move(frame));
    }
}

Layout THREmployeesFormEditEmployee::BuildLayout()
{
    const Input photo =
        Input{"EMPLOYEE_PHOTO", {.kind = EditorKind::Picture, .fileFilter = PhotoFiles()}}.captionAbove().width(24);
    Tabs pages{Page{tr("General"), Across{Column{"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME",
                                                 "EMPLOYEE_PHONE", "EMPLOYEE_MOBILE", "EMPLOYEE_EMAIL",
                                                 "EMPLOYEE_MESSENGER", "EMPLOYEE_CODE", "EMPLOYEE_LANGUAGE", Stretch{}},
                                          photo}}
                   .named("tsGeneral")};
    for (const auto& frame : EditFrames)
        pages.add(Page{frame->windowTitle(), Item{*frame}}.named("ts" + frame->objectName()));
    return Column{pages, SaveCancelButtons()}.of(fbdsEmployee);
}

void THREmployeesFormEditEmployee::AfterOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::AfterOpenDatasets();
    if (!FEmployeeID.isNull())
        requireRow(fbdsEmployee);
    else
        fbdsEmployee.append();
    // A new employee has its key from the start, so that rows of the tabs can name it.
    FEmployeeID = fbdsEmployee["EMPLOYEE_ID"];
    // Opened any earlier, the tabs of a new employee would bind a null key to their selects.
    for (const auto& frame : EditFrames)
        frame->OpenDataSets();
}

void THREmployeesFormEditEmployee::BeforeCloseDatasets()
{
    TTemplateDBSDILayoutControlForm::BeforeCloseDatasets();
    for (const auto& frame : EditFrames)
        frame->CloseDataSets(IsSaving());
}

bool THREmployeesFormEditEmployee::HasUnsavedChanges() const
{
    return TTemplateDBSDILayoutControlForm::HasUnsavedChanges() ||
           std::ranges::any_of(EditFrames, [](const auto& frame) { return frame->HasChanges(); });
}

} // namespace quenley
