/*
 * Modal windows that show an office document in the embedded editor oc, or pass it to another
 * program as a TExternalCopy. A TContainerRequest goes in, and the result of ShowModal() comes
 * out, mrYes from Save and mrNo from Cancel. The base class owns the document, the two closing
 * actions and the state that tells whether a copy is out. Derived windows add toolbar commands
 * through Commands() and steer the external path through small virtual hooks.
 */
#pragma once

#include "platform/office/view/office_editor.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/containers/ole_containers.h"
#include "ui/editors/external_copy.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

// Filled by position in ole_containers.cpp, so the order of the fields matters. The two events
// have the same type: swapping them would still compile, and would run the save step on opening.
struct TContainerRequest
{
    QString FileName;
    QString Caption;
    TOleContainerEvent SaveEvent;
    TOleContainerEvent OpenEvent;
    bool ReadOnly;
};

/// Closes with mrYes after a save. The document is either in place, or a copy of it is with the desktop's program.
class TVelOleContainer : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelOleContainer)

public:
    explicit TVelOleContainer(const TContainerRequest& request);

protected:
    // Lets a derived window fix the kind of document, as the Word window does with
    // DocumentKind::Text.
    TVelOleContainer(const TContainerRequest& request, DocumentKind kind);

    /// What stands on the toolbar before "Save" and "Cancel".
    virtual MenuItems Commands() { return {}; }
    // During the base constructor a virtual call still answers false, whatever a derived class
    // says. A decision that depends on this hook has to wait until the whole object exists.
    virtual bool StartsExternally() const { return false; }
    /// Whether the other program may go on showing the document after a save.
    virtual bool StaysExternal() const { return false; }

    Layout BuildLayout() override;
    void AfterConstruction() override;
    void AfterShowHook() override;
    bool CloseQuery() override;
    // Deliberately empty: Escape does not close this window, whichever derived class is shown.
    void EscapePressed() override {}

    // FExternal is the only record of this state: it holds a value exactly while a copy counts as
    // being outside.
    bool IsExternal() const { return FExternal.has_value(); }
    void OpenExternally();
    /// False when the user prefers to finish in the other program first.
    bool BringBack();
    ActionOptions WhileInPlace(Handler run);

    OfficeEditor oc;

private:
    // A read-only request can never be saved. Otherwise a document must exist, either active in oc
    // or out as a copy; with neither, "Save" is disabled.
    bool CanSave() const { return !FRequest.ReadOnly && (oc.isActive() || IsExternal()); }
    bool Save();
    void TakeExternalChanges();

    TContainerRequest FRequest;
    Ribbon FOfficeRibbon;
    QToolBar* tbButtons = nullptr;
    std::optional<TExternalCopy> FExternal;
    QByteArray FHandedOver;
    Action acSave{this,
                  "acSave",
                  tr("Save"),
                  "save",
                  {.shortcut = "Ctrl+S", .run = [this] { Close(mrYes); }, .enabled = [this] { return CanSave(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrNo); }};
};

class TVelOleContainerWord : public TVelOleContainer
{
    Q_DECLARE_TR_FUNCTIONS(TVelOleContainerWord)

public:
    explicit TVelOleContainerWord(const TContainerRequest& request) : TVelOleContainer(request, DocumentKind::Text) {}

protected:
    MenuItems Commands() override { return {acPrintPreview, acQuickPrint, acPrintSetup, Separator{}}; }
    bool StartsExternally() const override;

private:
    // Base classes are constructed before members, so WhileInPlace() can be called in these
    // initializers. The lambda only captures the window and touches oc when the command runs.
    Action acPrintPreview{this, "acPrintPreview", tr("Print preview"), "print-preview",
                          WhileInPlace([this] { oc.printPreview(); })};
    Action acQuickPrint{this, "acQuickPrint", tr("Quick print"), "quick-print",
                        WhileInPlace([this] { oc.quickPrint(); })};
    Action acPrintSetup{this, "acPrintSetup", tr("Printer setup"), "settings",
                        WhileInPlace([this] { oc.printer().setUp(); })};
};

class TVelOleContainerOpenOffice : public TVelOleContainer
{
    Q_DECLARE_TR_FUNCTIONS(TVelOleContainerOpenOffice)

public:
    explicit TVelOleContainerOpenOffice(const TContainerRequest& request);

protected:
    MenuItems Commands() override { return {acPrint, Separator{}, acOpenExternal, acEditInplace, Separator{}}; }
    virtual bool OffersExternalEdit() const { return true; }

private:
    Action acPrint{this, "acPrint", tr("Print"), "print", WhileInPlace([this] { oc.print(); })};
    Action acOpenExternal{this, "acOpenExternal", tr("External edit"), "export",
                          WhileInPlace([this] { OpenExternally(); })};
    // Not wrapped in WhileInPlace(), because it is needed while the document is outside. The
    // result of BringBack() is dropped: on false there is nothing further to do here.
    Action acEditInplace{this, "acEditInplace", tr("Inplace edit"), "import", [this] { BringBack(); }};
};

/// The same window, with the user's settings for external editing applied.
class TVelOleContainerExcel : public TVelOleContainerOpenOffice
{
public:
    using TVelOleContainerOpenOffice::TVelOleContainerOpenOffice;

protected:
    bool OffersExternalEdit() const override;
    bool StartsExternally() const override;
    // The Word and OpenOffice windows keep the false of the base class; of the windows here only
    // this one can answer otherwise.
    bool StaysExternal() const override;
};

} // namespace quenley
