/*
 * Builds the option pages for the items of an engagement file: how files are edited, how the
 * engagement file and its caption are shown, what opening an attachment does, adjustments, and
 * font sizes. The editors are bound to the application's settings, with a few viewer options
 * coming from VelProperties. The method page adds a menu that helps to compose the caption format,
 * and one template supplies both font pages. RegisterItemPages adds them all under a common
 * heading.
 */
#include "core/modules/caption_objects.h"
#include "ui/options/pages/pages.h"
#include "ui/settings/vel_properties.h"
#include "util/templates/mustache_objects.h"

#include <QMenu>

namespace quenley {

namespace {

class TAuditPropFilesFrame : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        // The page writes to two separate stores: the methods per file type belong to the
        // application properties, the two options on external editors to the viewer settings.
        TFileProperties& files = AppProperties().FileProperties;
        TViewerSettings& viewers = VelProperties->ViewerSettings;
        const QString document = tr("Text document (Word 2007+)");
        const QString spreadsheet = tr("Spreadsheet");
        const QStringList editors{tr("OLE Container"), tr("External application")};
        const QStringList ways{tr("Direct"), tr("With OLE Automation")};
        return Column{
            Group{tr("Edit file with"), Radio("rgDocumentEdit", document, editors, files.DocumentOptions.EditMethod),
                  Radio("rgWord2003Edit", tr("Word 97-2003 file"), editors, files.Word2003Options.EditMethod),
                  Radio("rgSpreadsheetEdit", spreadsheet, editors, files.SpreadsheetOptions.EditMethod),
                  Check("cbLeaveExternal", tr("Leave external editor on save"), viewers.LeaveExternalExcelEditor),
                  Check("cbOpenExternal", tr("Open in external editor by default"), viewers.OpenInExternalExcelEditor)},
            Group{tr("Write/Read data fields"),
                  Radio("rgDocumentFields", document, ways, files.DocumentOptions.ReadWriteMethod),
                  SpreadsheetFields(spreadsheet, files.SpreadsheetOptions.ReadWriteMethod)}};
    }

    /// Here automation comes first, as users of spreadsheets know it.
    Item SpreadsheetFields(const QString& caption, TReadWriteMethod& setting)
    {
        // The order of the buttons is the reverse of the list used for documents, so position and
        // value are translated here by hand. A stored rwmDirect gives 1 and selects the second
        // button; choosing the first gives 0 and stores rwmExternalApp. A stored value other than
        // rwmDirect is shown as automation. Changing the order of the captions means changing both
        // lambdas.
        return Bind(
            *new RadioEditor("rgSpreadsheetFields", caption, {tr("With OLE Automation"), tr("Direct")}),
            [&setting] { return Value(setting == rwmDirect ? 1 : 0); },
            [&setting](const Value& value) { setting = value.toInt() == 1 ? rwmDirect : rwmExternalApp; });
    }
};

// Sets how an engagement file is displayed and the format of its caption. The format is a text
// with placeholders in double braces, which can be typed or put together from the menu behind the
// editor's button.
class TAuditPropMethodFrame : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        TMethodProperties& method = AppProperties().MethodProperties;
        edCaptionFormat.addButton({.hint = tr("Insert a field"), .run = [this](Editor&) { ShowCaptionMenu(); }});
        // Bound by hand and not through Text, since the editor is a member that carries a button
        // and is changed by the menu.
        const Item caption = Bind(
            edCaptionFormat, [&method] { return method.CaptionFormat; },
            [&method](const Value& value) { method.CaptionFormat = value.toString(); });
        return Column{
            Group{tr("Engagement file display mode"),
                  Radio("rgEditType", {}, {tr("Tree-and-list"), tr("Tree-like"), tr("Grid")}, method.MethodEditType, 1)
                      .noCaption()},
            Check("cbExpanded", tr("Expanded by default"), method.ExpandedByDefault), caption};
    }

    void ShowCaptionMenu()
    {
        // Holds only the page's pointer and no local variable, so it remains valid in the menu
        // after this method has returned.
        const auto insert = [this](const QString& placeholder) {
            edCaptionFormat.insert(placeholder);
            // Inserting changes just a part of the text; the complete result is then entered, in
            // the same way as a predefined format.
            edCaptionFormat.enter(edCaptionFormat.text());
        };
        // The objects are fetched when the menu is first needed and kept for later openings.
        // Without the module the pointer stays null, and the next opening asks again.
        if (!FObjects && HasModule<IAuditCaptionObjects>())
            FObjects = AuditApp->Get<IAuditCaptionObjects>().EmptyObjects();
        // Null when there are no objects, and a null result of the call is allowed for as well:
        // the title is then skipped and the menu offers the predefined formats alone.
        QMenu* fields = FObjects ? FObjects->CreatePopupMenu(this, insert) : nullptr;
        if (fields)
            fields->setTitle(tr("Fields"));

        // These replace the whole format, whereas the field menu adds to it. For a client North,
        // period 2023 and code A7 the first one stands for "North (2023) A7".
        const SubMenu predefined{
            tr("Predefined formats"),
            "template",
            {Preset(tr("Client (period) audit code"),
                    "{{cdsContractor.CONTRACTOR_NAME}} ({{cdsAudit.AUDIT_PERIOD}}) {{cdsAudit.AUDIT_SHIF}}"),
             Preset(tr("Audit code name (period)"),
                    "{{cdsAudit.AUDIT_SHIF}} {{cdsAudit.AUDIT_NAME}} ({{cdsAudit.AUDIT_PERIOD}})"),
             Preset(tr("Entity code name (period)"),
                    "{{cdsAudit.ENTITY_CODE}} {{cdsAudit.ENTITY_NAME}} ({{cdsAudit.AUDIT_PERIOD}})")}};
        popUpMenu(this, fields ? MenuItems{predefined, Separator{}, fields} : MenuItems{predefined});
    }

    QAction* Preset(const QString& caption, const QString& format)
    {
        // The format is captured by value, because the action runs long after the caller's string
        // is gone.
        return new Action(this, {}, caption, {}, [this, format] { edCaptionFormat.enter(format); });
    }

    std::shared_ptr<TMustacheObjectList> FObjects;
    TextEditor edCaptionFormat{
        "edCaptionFormat", tr("Caption format"), {.placeholder = tr("Default caption format...")}};
};

class TAuditPropertiesFrameAttachments : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        return Column{Group{tr("Attachment default action"), Radio("rgDefaultAction", {}, {tr("View"), tr("Edit")},
                                                                   AppProperties().AttachmentsProperties.DefaultAction)
                                                                 .noCaption()}};
    }
};

class TAuditPropertiesFrameErrors : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        return Column{Group{tr("Trial balance adjusments"),
                            Check("cbFixTBCB", tr("Fix closing balance"), AppProperties().ErrorsProperties.FixTBCB)}};
    }
};

// One page class for the settings groups that share a type. The member pointer picks the group at
// compile time, and each instantiation is a type of its own, so the two pages have different
// type_index values, the kind of key PropFrames uses.
template <TItemTreeProperties TAppProperties::*Kind>
class TItemFontsFrame : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    static constexpr int kSmallest = 6;
    // Both font sizes accept 6 to 72; the limits are passed to each of the two editors below.
    static constexpr int kLargest = 72;

    Layout BuildLayout() override
    {
        // Applies the member pointer to the live settings, so the editors refer to the chosen
        // group itself and not to a copy.
        TItemTreeProperties& fonts = AppProperties().*Kind;
        return Column{Group{
            tr("Font size"), Spin("edRootFontSize", tr("Root item font size"), fonts.RootFontSize, kSmallest, kLargest),
            Spin("edMinFontSize", tr("Item min font size"), fonts.ItemMinFontSize, kSmallest, kLargest)}};
    }
};

using TAuditPropChecklistFrame = TItemFontsFrame<&TAppProperties::ChecklistProperties>;
using TAuditPropProgramsFrame = TItemFontsFrame<&TAppProperties::ProgramProperties>;

} // namespace

void RegisterItemPages()
{
    const char* const items = QT_TRANSLATE_NOOP("TOptionPages", "Items");
    RegisterPropFrame<TAuditPropFilesFrame>(kPages, items, QT_TRANSLATE_NOOP("TOptionPages", "Files"));
    RegisterPropFrame<TAuditPropMethodFrame>(kPages, items, QT_TRANSLATE_NOOP("TOptionPages", "Method"));
    RegisterPropFrame<TAuditPropertiesFrameAttachments>(kPages, items,
                                                        QT_TRANSLATE_NOOP("TOptionPages", "Attached file"));
    RegisterPropFrame<TAuditPropertiesFrameErrors>(kPages, items, QT_TRANSLATE_NOOP("TOptionPages", "Adjustments"));
    RegisterPropFrame<TAuditPropChecklistFrame>(kPages, items, QT_TRANSLATE_NOOP("TOptionPages", "Checklist"));
    RegisterPropFrame<TAuditPropProgramsFrame>(kPages, items, QT_TRANSLATE_NOOP("TOptionPages", "Program"));
}

} // namespace quenley
