/*
 * Builds the general option pages: viewers, help, the folder for temporary files and the colours.
 * The first three bind editors to settings, so the inherited LoadSettings fills them and
 * SaveSettings writes them back. The colour page instead gives the settings object itself to a
 * property inspector and tells the theme about each change reported there. RegisterGeneralPages
 * adds the pages under one common heading.
 */
#include "core/services/help.h"
#include "core/services/vel_services.h"
#include "core/settings/temp_folder.h"
#include "platform/grid/vertical/property_inspector.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"
#include "ui/options/pages/pages.h"
#include "ui/settings/vel_properties.h"

namespace quenley {

namespace {

class TVelPropertiesFrameViewEdit : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        // A reference and not a copy: the editors made below keep referring to these settings
        // after BuildLayout has returned, so the settings object must outlive the page.
        TViewerSettings& viewers = VelProperties->ViewerSettings;
        return Column{Group{tr("Viewers"),
                            Radio("rgViewers", {}, {tr("Use external viewers"), tr("Use internal viewers")},
                                  viewers.UseInternalViewers, 1)
                                .noCaption(),
                            Check("cbFloatingToolbars", tr("Use floating toolbar in MS Word and MS Excel files"),
                                  viewers.UseFloatingToolbars)}};
    }
};

class TVelHelpPropertiesFrame : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        IVelHelp& help = VelServices->GetHelp();
        // The note about the missing address is decided here, while the layout is being built, and
        // does not follow an address set later while the page is open.
        return Column{
            Group{tr("Help system"),
                  Radio("rgHelpSystem", {}, {tr("Offline"), tr("Online")}, help.UseExternal, 1).noCaption(),
                  Label{tr("No address is set for the online help, so the help file is used either way."), Label::Muted}
                      .hidden(!help.ExternalUrl.isEmpty())}};
    }
};

// Lets the user replace the temporary folder by one of their own. The tick box governs both the
// folder editor and the button beside it, and it does so by its state on the page, so they react
// before anything is saved.
class TVelPropertiesFrameTempFolder : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        // The setting is reached through a pair of functions, so it is bound with them directly;
        // Check would need a bool to refer to.
        const Item use = Bind(*new CheckEditor("cbUseCustom", tr("Use custom temp folder")),
                              TTempFolderSettings::UseCustomTempFolder,
                              [](const Value& value) { TTempFolderSettings::SetUseCustomTempFolder(value.toBool()); });
        // The editor is a member and not created here, because SelectFolder also reads and changes
        // it.
        Item folder = Bind(edFolder, TTempFolderSettings::CustomTempFolder,
                           [](const Value& value) { TTempFolderSettings::SetCustomTempFolder(value.toString()); });
        // Ticked finds the box by its object name, so the text here, the one at the button and the
        // name given to the editor above must be the same. With a name that matches no box the
        // rule is simply false.
        return Column{use, Across{folder.enabledWhen(Ticked("cbUseCustom")), acSelectFolder}};
    }

    void SelectFolder()
    {
        // An empty answer leaves the present folder as it is. A chosen one goes into the editor
        // only and reaches the setting when SaveSettings runs.
        if (const QString folder = askFolder(tr("Select folder"), edFolder.text()); !folder.isEmpty())
            edFolder.setValue(folder);
    }

    TextEditor edFolder{"edFolder", tr("Folder"), {.locked = true}};
    Action acSelectFolder{this,
                          "acSelectFolder",
                          tr("Select folder"),
                          "folder-open",
                          {.run = [this] { SelectFolder(); }, .enabled = Ticked("cbUseCustom")}};
};

/// The caption of a colour or of its group, by its stored name; "Warning" stands in two groups. Null for another name.
const char* ColourCaption(const QString& name)
{
    // Built at the first call and then kept. It holds source texts and not translations, so the
    // caller translates at each lookup. A key can stand here only once, as a later entry would
    // replace an earlier one; names that share a caption, such as RiskLevelLow and RiskScoreLow,
    // each need an entry of their own.
    static const QHash<QString, const char*> captions{
        {"PlanningColors", QT_TRANSLATE_NOOP("TOptionPages", "Planning")},
        {"TypeActivity", QT_TRANSLATE_NOOP("TOptionPages", "Other activities")},
        {"TypeInitial", QT_TRANSLATE_NOOP("TOptionPages", "Audit")},
        {"TypeSubsequent", QT_TRANSLATE_NOOP("TOptionPages", "Subsequent engagement")},
        {"TypeIntermediate", QT_TRANSLATE_NOOP("TOptionPages", "Intermediate engagement")},
        {"TypeFollowUp", QT_TRANSLATE_NOOP("TOptionPages", "Follow-up")},
        {"TypeOther", QT_TRANSLATE_NOOP("TOptionPages", "Other engagement")},
        {"TypePrevious", QT_TRANSLATE_NOOP("TOptionPages", "Previous period")},
        {"TypePreviousAudit", QT_TRANSLATE_NOOP("TOptionPages", "Audit of the previous period")},
        {"TypePreviousFollowUp", QT_TRANSLATE_NOOP("TOptionPages", "Follow-up of the previous period")},
        {"ItemActivity", QT_TRANSLATE_NOOP("TOptionPages", "Activity row")},
        {"ItemEntity", QT_TRANSLATE_NOOP("TOptionPages", "Audited entity row")},
        {"ItemInfoValue", QT_TRANSLATE_NOOP("TOptionPages", "Information value")},
        {"AuditCoverage", QT_TRANSLATE_NOOP("TOptionPages", "Audit coverage")},
        {"HoursLower", QT_TRANSLATE_NOOP("TOptionPages", "Fewer hours than planned")},
        {"HoursGreater", QT_TRANSLATE_NOOP("TOptionPages", "More hours than planned")},
        {"RiskLevelColors", QT_TRANSLATE_NOOP("TOptionPages", "Risk levels")},
        {"RiskLevelLow", QT_TRANSLATE_NOOP("TOptionPages", "Low")},
        {"RiskLevelBelowMedium", QT_TRANSLATE_NOOP("TOptionPages", "Below medium")},
        {"RiskLevelMedium", QT_TRANSLATE_NOOP("TOptionPages", "Medium")},
        {"RiskLevelAboveMedium", QT_TRANSLATE_NOOP("TOptionPages", "Above medium")},
        {"RiskLevelHigh", QT_TRANSLATE_NOOP("TOptionPages", "High")},
        {"AuditColors", QT_TRANSLATE_NOOP("TOptionPages", "Engagements")},
        {"AuditCompleted", QT_TRANSLATE_NOOP("TOptionPages", "Completed")},
        {"AuditProject", QT_TRANSLATE_NOOP("TOptionPages", "Project")},
        {"AuditDraft", QT_TRANSLATE_NOOP("TOptionPages", "Draft")},
        {"ErrorsColors", QT_TRANSLATE_NOOP("TOptionPages", "Misstatements and adjustments")},
        {"Warning", QT_TRANSLATE_NOOP("TOptionPages", "Warning")},
        {"FixedError", QT_TRANSLATE_NOOP("TOptionPages", "Corrected")},
        {"FixedErrorTextOnly", QT_TRANSLATE_NOOP("TOptionPages", "Corrected, its text")},
        {"Reclassified", QT_TRANSLATE_NOOP("TOptionPages", "Reclassification")},
        {"Elimination", QT_TRANSLATE_NOOP("TOptionPages", "Elimination")},
        {"ErrorValue", QT_TRANSLATE_NOOP("TOptionPages", "Amount in error")},
        {"SampleColors", QT_TRANSLATE_NOOP("TOptionPages", "Samples")},
        {"InSample", QT_TRANSLATE_NOOP("TOptionPages", "In the sample")},
        {"Reviewed", QT_TRANSLATE_NOOP("TOptionPages", "Reviewed")},
        {"ErrorFound", QT_TRANSLATE_NOOP("TOptionPages", "Misstatement found")},
        {"RiskScoreColors", QT_TRANSLATE_NOOP("TOptionPages", "Risk scores")},
        {"RiskScoreLow", QT_TRANSLATE_NOOP("TOptionPages", "Low")},
        {"RiskScoreMedium", QT_TRANSLATE_NOOP("TOptionPages", "Medium")},
        {"RiskScoreHigh", QT_TRANSLATE_NOOP("TOptionPages", "High")},
        {"RiskScoreVeryHigh", QT_TRANSLATE_NOOP("TOptionPages", "Very high")},
        {"RiskColors", QT_TRANSLATE_NOOP("TOptionPages", "Risks")},
        {"IdentifiedRow", QT_TRANSLATE_NOOP("TOptionPages", "Identified risk")},
        {"RiskCAAssertionStatusColors", QT_TRANSLATE_NOOP("TOptionPages", "Assertions covered by control activities")},
        {"FullCoverage", QT_TRANSLATE_NOOP("TOptionPages", "Fully covered")},
        {"PartialCoverage", QT_TRANSLATE_NOOP("TOptionPages", "Partly covered")},
        {"NoCoverage", QT_TRANSLATE_NOOP("TOptionPages", "Not covered")},
        {"NoItems", QT_TRANSLATE_NOOP("TOptionPages", "No control activities")},
        {"CommonColors", QT_TRANSLATE_NOOP("TOptionPages", "Common")},
        {"Info", QT_TRANSLATE_NOOP("TOptionPages", "Information")},
        {"Error", QT_TRANSLATE_NOOP("TOptionPages", "Error")},
        {"EnterValue", QT_TRANSLATE_NOOP("TOptionPages", "Value to enter")},
    };
    // For a name not in the table QHash returns a default value, which for this pointer type is
    // null. The caller must test for it before translating.
    return captions.value(name);
}

// Shows the colours in a property inspector. It binds no editor, so the inherited load and save
// have nothing to do here, and the inspector works on the settings object whose address it
// receives.
class TAuditPropertiesColorsFrame : public TTemplatePropertiesFrame
{
    Layout BuildLayout() override
    {
        auto* inspector = new PropertyInspector("Properties", this);
        // The previous caption function is copied into words before the new one takes its place.
        // Calling inspector->captionOf from inside the lambda would call the lambda itself without
        // end. "RiskLevelHigh" thus gets the translation of "High", while a name the table lacks
        // falls back to the previous function.
        inspector->captionOf = [words = inspector->captionOf](const QString& name) {
            const char* caption = ColourCaption(name);
            return caption ? TOptionPages::tr(caption) : words(name);
        };
        // Comes after the caption function has been set, so that the names are captioned by it
        // from the start.
        inspector->inspect(&AppProperties().ColorsProperties);
        // The colours are used outside this page too, so the theme is told that its formats have
        // changed.
        inspector->changed.add([] { Theme::instance().formatsChanged(); });
        return Column{inspector};
    }
};

} // namespace

void RegisterGeneralPages()
{
    // Kept in one variable because the pages belong under the same heading, and a differing text
    // would name another one. It is a source text, marked for translation but not yet translated.
    const char* const general = QT_TRANSLATE_NOOP("TOptionPages", "General");
    RegisterPropFrame<TVelPropertiesFrameViewEdit>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "View/Edit"));
    RegisterPropFrame<TVelHelpPropertiesFrame>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Help"));
    RegisterPropFrame<TVelPropertiesFrameTempFolder>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Temp folder"));
    RegisterPropFrame<TAuditPropertiesColorsFrame>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Colours"));
}

} // namespace quenley
