/*
 * Shows an office document in a form, and can hand a copy of it to another program and take it
 * back. The constructor loads the file, AfterConstruction lets the request's OpenEvent fill it,
 * and AfterShowHook may open it externally at once. Save first fetches what was changed outside,
 * then gives the document to SaveEvent. FExternal holds the copy while it is out, and FHandedOver
 * the bytes it started with. The Word and Excel classes differ in the settings that decide when
 * the copy goes out and whether it stays there.
 */
#include "ui/containers/container_forms.h"

#include "platform/office/view/office_commands.h"
#include "platform/office/view/office_session.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/editors/vel_editor.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"

#include <QToolBar>

namespace quenley {

namespace {

constexpr int kFloatingWidth = 400;

const TViewerSettings& Settings()
{
    return VelProperties->ViewerSettings;
}

/// The extension may be missing or wrong for the kind; the content then has the last word.
OfficeFormat FormatOf(const QString& fileName, DocumentKind kind)
{
    // The extension counts only if it fits the kind: a workbook named "list.docx" is loaded as
    // Xlsx, and so is one with no known extension.
    const auto named = officeFormatOf(fileName);
    if (named && kindOf(*named) == kind)
        return *named;
    return kind == DocumentKind::Workbook ? OfficeFormat::Xlsx : OfficeFormat::Docx;
}

} // namespace

TVelOleContainer::TVelOleContainer(const TContainerRequest& request)
    : TVelOleContainer(request, kindOf(OfficeDocument::formatOfFile(request.FileName)))
{
}

TVelOleContainer::TVelOleContainer(const TContainerRequest& request, DocumentKind kind)
    : TTemplateSDIForm({request.Caption,
                        kind == DocumentKind::Workbook ? "file-spreadsheet" : "file-document",
                        kHelpOfficeContainer,
                        {170, 40}}),
      oc(kind),
      FRequest(request)
{
    oc.setObjectName("oc");
    oc.setReadOnly(request.ReadOnly);
    oc.load(readFile(request.FileName), FormatOf(request.FileName, kind));
    OfficeCommands::addEditingTabs(oc, FOfficeRibbon);
}

Layout TVelOleContainer::BuildLayout()
{
    MenuItems items = Commands();
    items.insert(items.end(), {acSave, acCancel});
    tbButtons = makeToolBar(this, items);
    tbButtons->setObjectName("tbButtons");
    tbButtons->setWindowTitle(FRequest.Caption);
    if (!Settings().UseFloatingToolbars)
        return Column{tbButtons, FOfficeRibbon, oc}.flush();
    // As a tool window the bar is left out of the layout, but it still has the form as its parent
    // and is destroyed with it.
    tbButtons->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    tbButtons->setMinimumWidth(kFloatingWidth);
    return Column{FOfficeRibbon, oc}.flush();
}

void TVelOleContainer::AfterConstruction()
{
    TTemplateSDIForm::AfterConstruction();
    oc.setFocus();
    guard([this] {
        const WaitCursor wait;
        if (FRequest.OpenEvent) {
            FRequest.OpenEvent(oc.document());
            oc.moveCursorOffHiddenCells();
        }
        // Comes after OpenEvent, so that what the event filled in does not count as a change by
        // the user.
        oc.document().forgetChanges();
    });
}

void TVelOleContainer::AfterShowHook()
{
    // True only for the floating bar, since the other one sits in the layout. It is centred over
    // the form at the top of the screen: with the form's centre at x = 900, its left edge is at
    // 900 - 200 = 700.
    if (tbButtons->isWindow()) {
        tbButtons->move(geometry().center().x() - kFloatingWidth / 2, 0);
        tbButtons->show();
    }
    if (StartsExternally())
        OpenExternally();
}

bool TVelOleContainer::CloseQuery()
{
    // A document that cannot be saved closes without a question. Otherwise Save runs only after a
    // yes, and if it returns false the form stays open.
    if (!CanSave()) {
        ModalResult = mrNo;
        return true;
    }
    return AskSaveChanges(*this, mrYes) && (ModalResult != mrYes || Save());
}

bool TVelOleContainer::Save()
{
    // A copy that stays external is read and kept, without asking whether it is still open. Any
    // other copy must come back first, and a user who declines that stops the save before
    // SaveEvent.
    if (IsExternal() && StaysExternal()) {
        TakeExternalChanges();
        FExternal->Keep();
    } else if (IsExternal() && !BringBack()) {
        return false;
    }
    const WaitCursor wait;
    // Input still being typed has to be in the document before SaveEvent receives it.
    oc.document().commitInput();
    if (FRequest.SaveEvent)
        FRequest.SaveEvent(oc.document());
    return true;
}

void TVelOleContainer::OpenExternally()
{
    // These bytes are kept to tell later whether the other program changed the copy.
    FHandedOver = oc.document().save();
    FExternal.emplace(FHandedOver, FRequest.FileName);
    if (FRequest.ReadOnly)
        QFile::setPermissions(FExternal->Path(), QFile::ReadOwner);
    if (ShellOpenFile(FExternal->Path()))
        oc.setNotice(tr("The document is open in another program. Save and close it there, then continue here."));
    else
        FExternal.reset();
}

bool TVelOleContainer::BringBack()
{
    // A read-only copy has no changes to lose, so the question is skipped for it.
    if (!FRequest.ReadOnly && isFileInUse(FExternal->Path()) &&
        !confirm(tr("The document is still open in the other program. What you have not saved there will be missing. "
                    "Continue?"),
                 MessageKind::Warning))
        return false;
    // The copy must be read before the reset, which gives up the object that knows its path.
    TakeExternalChanges();
    FExternal.reset();
    oc.setNotice({});
    return true;
}

void TVelOleContainer::TakeExternalChanges()
{
    // For a read-only request the bytes handed over are used again, whatever the copy now holds.
    // Equal bytes need no reload unless the session has stopped.
    const QByteArray content = FRequest.ReadOnly ? FHandedOver : readFile(FExternal->Path());
    if (content != FHandedOver || oc.session()->isStopped())
        oc.load(content, oc.document().format());
}

ActionOptions TVelOleContainer::WhileInPlace(Handler run)
{
    return {.run = std::move(run), .enabled = [this] { return oc.isActive(); }};
}

bool TVelOleContainerWord::StartsExternally() const
{
    return Settings().UseFloatingToolbars;
}

TVelOleContainerOpenOffice::TVelOleContainerOpenOffice(const TContainerRequest& request)
    : TVelOleContainer(request, DocumentKind::Workbook)
{
    // The two conditions are opposites, so at most one of these actions is visible at a time.
    acOpenExternal.visibleWhen([this] { return OffersExternalEdit() && !IsExternal(); });
    acEditInplace.visibleWhen([this] { return OffersExternalEdit() && IsExternal(); });
}

bool TVelOleContainerExcel::OffersExternalEdit() const
{
    // With floating toolbars the workbook already starts externally, so neither switching action
    // is offered.
    return !Settings().UseFloatingToolbars;
}

bool TVelOleContainerExcel::StartsExternally() const
{
    return Settings().UseFloatingToolbars || Settings().OpenInExternalExcelEditor;
}

bool TVelOleContainerExcel::StaysExternal() const
{
    return Settings().LeaveExternalExcelEditor;
}

} // namespace quenley
