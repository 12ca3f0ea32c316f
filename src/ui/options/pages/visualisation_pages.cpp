/*
 * Builds the option pages for appearance: default print type, editor fonts, locale formats and
 * grid defaults. Most editors are bound to VelProperties and written by the inherited
 * SaveSettings. The font and locale pages extend that step, because their new values must also be
 * applied once they are stored; the locale page checks its separators beforehand.
 * RegisterVisualisationPages adds the pages under one heading.
 */
#include "platform/system/error.h"
#include "ui/options/pages/pages.h"
#include "ui/settings/vel_properties.h"
#include "util/grid/grid_center.h"

#include <QFontDialog>

namespace quenley {

namespace {

class TVelPropertiesFramePrint : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        return Column{
            Group{tr("Default print"), Radio("rgDefaultPrint", {}, {tr("Preview"), tr("Editor"), tr("Template")},
                                             VelProperties->PrintOptions.DefaultPrintType, 1)
                                           .noCaption()}};
    }
};

// Offers three fonts, each with a tick box that says whether it is used. The rows differ only in
// their names, texts and the pair of settings they refer to, so FontRow builds them all.
class TPropFrameDisplayFormats : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        TDisplayFormats& fonts = VelProperties->DisplayFormats;
        return Column{FontRow("DefaultEditFont", tr("Use custom default edit font"), tr("Select Default edit font"),
                              fonts.UseCustomDefaultEditFont, fonts.DefaultEditFont),
                      FontRow("EditMemoFont", tr("Use custom Edit memo font"), tr("Select Edit memo font"),
                              fonts.UseCustomEditMemoFont, fonts.EditMemoFont),
                      FontRow("ViewMemoFont", tr("Use custom View memo font"), tr("Select View memo font"),
                              fonts.UseCustomViewMemoFont, fonts.ViewMemoFont)};
    }

    // Derives the object names from one stem: "EditMemoFont" gives the box "cbEditMemoFont" and
    // the action "acEditMemoFont". The stems must therefore differ between rows.
    Layout FontRow(const QString& name, const QString& caption, const QString& hint, bool& use, QFont& font)
    {
        // The lambda runs long after FontRow has returned. It copies the hint, which may be a
        // temporary of the caller, but refers to the font, which is the setting itself and lives
        // on.
        const auto choose = [this, hint, &font] {
            bool accepted = false;
            const QFont chosen = QFontDialog::getFont(&accepted, font, this, hint);
            // After a cancelled dialog getFont still returns a font, so only the flag tells
            // whether there was a choice.
            if (accepted)
                font = chosen;
        };
        auto* select = new Action(this, "ac" + name, tr("Font..."), "font", {.hint = hint, .run = choose});
        return Across{Check("cb" + name, caption, use).width(40), *select, Stretch{}};
    }

    void SaveSettings() override
    {
        // The base class must run first: it writes the tick boxes to the settings that
        // ApplyFormats is then called on.
        TTemplatePropertiesFrame::SaveSettings();
        VelProperties->DisplayFormats.ApplyFormats();
    }
};

// Lets the user override the system's separators, date, time and number formats. Everything below
// the first box is enabled only while that box is ticked, judged by its state on the page and not
// by the stored setting.
class TPropFrameLocaleFormatSettings : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        // The flag has a getter and a setter instead of a plain bool, so the pair is bound here
        // directly.
        const Item overriding = Bind(
            *new CheckEditor("cbOverride", tr("Override system settings")),
            [this] { return FSettings.OverrideSystemSettings(); },
            [this](const Value& value) { FSettings.SetOverrideSystemSettings(value.toBool()); });
        return Column{overriding, Column{Separators(), DatesAndTimes(), Numbers()}.enabledWhen(Ticked("cbOverride"))};
    }

    Layout Separators()
    {
        TFormatSettings& own = FSettings.Custom;
        return Group{tr("Separators"),
                     Across{Character("edDateSeparator", tr("Date"), own.DateSeparator),
                            Character("edTimeSeparator", tr("Time"), own.TimeSeparator),
                            Character("edListSeparator", tr("List"), own.ListSeparator),
                            Character("edThousandSeparator", tr("Thousand"), own.ThousandSeparator),
                            Character("edDecimalSeparator", tr("Decimal"), own.DecimalSeparator), Stretch{}}};
    }

    Layout DatesAndTimes()
    {
        TFormatSettings& own = FSettings.Custom;
        return Column{Group{tr("Date format"), Across{Text("edShortDate", tr("Short date"), own.ShortDateFormat),
                                                      Text("edLongDate", tr("Long date"), own.LongDateFormat)}},
                      Group{tr("Time format"),
                            Across{Text("edShortTime", tr("Short time"), own.ShortTimeFormat),
                                   Text("edAM", tr("AM"), own.TimeAMString, 12).width(7)},
                            Across{Text("edLongTime", tr("Long time"), own.LongTimeFormat),
                                   Text("edPM", tr("PM"), own.TimePMString, 12).width(7)}}};
    }

    Layout Numbers()
    {
        // The currency sign belongs to Custom, beside the separators, while the number patterns
        // are kept in CustomFormats; this group edits both.
        TNumberFormats& own = FSettings.CustomFormats;
        return Column{Group{tr("Currency"),
                            Text("edCurrency", tr("Currency"), FSettings.Custom.CurrencyString, 12).width(12),
                            Patterns("edFullCurrency", tr("Full currency display format"), own.FullCurrencyFormat,
                                     own.CurrencyEditFormat),
                            Patterns("edFullCurrencyInt", tr("Full currency format (Integer)"),
                                     own.FullCurrencyFormatInt, own.CurrencyEditFormatInt)},
                      Group{tr("Number"),
                            Patterns("edFullNumber", tr("Full number display format"), own.FullNumberFormat,
                                     own.NumberEditFormat),
                            Patterns("edFullNumberInt", tr("Full number display format (Integer)"),
                                     own.FullNumberFormatInt, own.NumberEditFormatInt)}};
    }

    // Puts a display pattern and its edit pattern side by side. The second editor's name is the
    // first one's plus "Edit", so "edFullNumber" is joined by "edFullNumberEdit".
    Layout Patterns(const QString& name, const QString& caption, QString& display, QString& edit)
    {
        return Across{Text(name, caption, display), Text(name + "Edit", tr("Edit format"), edit).width(14)};
    }

    // Edits a single character as a text of at most one. A null character is shown as an empty
    // value, and an emptied editor is stored as null again, so a separator can be left unset.
    Item Character(const QString& name, const QString& caption, QChar& setting)
    {
        const auto read = [&setting] { return setting.isNull() ? Value() : Value(QString(setting)); };
        const auto write = [&setting](const Value& value) {
            // An empty string has no first character, so this is tested before front is called.
            setting = value.toString().isEmpty() ? QChar() : value.toString().front();
        };
        return Bind(*new LineEditor(Field{name, caption, FieldType::String, 1}), read, write).width(4);
    }

    void SaveSettings() override
    {
        // Reads the editors by object name and not the settings, which still hold the old values
        // at this point. Renaming an editor means changing the names used here as well.
        const auto typed = [this](const char* name) { return LayoutControl().editor(name).value(); };
        // Checked before the base class writes, so a refusal leaves the settings untouched. A
        // comma for both separators is refused while the override is ticked, but not without it.
        if (typed("cbOverride").toBool() && typed("edDecimalSeparator") == typed("edThousandSeparator"))
            throw Error(tr("The decimal separator must differ from the thousand separator."));
        TTemplatePropertiesFrame::SaveSettings();
        // Follows the writing, as the formats to apply are those just stored.
        FSettings.ApplyFormats();
    }

    // A reference, so the bindings write to the shared settings directly. It is set when the page
    // is constructed, and VelProperties must exist by then.
    TLocaleFormatSettings& FSettings = VelProperties->LocaleFormatSettings;
};

class TVelPropertiesFrameGridStyles : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        TGridProperties& grids = VelProperties->GridProperties;
        // The value sits behind a getter and a setter, so Check, which needs a bool to refer to,
        // cannot bind it.
        const Item newItemRow = Bind(
            *new CheckEditor("cbNewItemRow", tr("Use new item row")), [&grids] { return grids.NewItemRow(); },
            [&grids](const Value& value) { grids.SetNewItemRow(value.toBool()); });
        return Column{Group{tr("Default grid settings"), Across{acDefaults, Stretch{}}, newItemRow}};
    }

    // Opens the editor of the defaults at once, outside the bindings; only the tick box beside it
    // waits for SaveSettings.
    Action acDefaults{this, "acDefaults", tr("Default settings"), "table", [] { GridCenter().EditDefaults(); }};
};

} // namespace

void RegisterVisualisationPages()
{
    const char* const visualisation = QT_TRANSLATE_NOOP("TOptionPages", "Visualisation");
    RegisterPropFrame<TVelPropertiesFramePrint>(kPages, visualisation, QT_TRANSLATE_NOOP("TOptionPages", "Print"));
    RegisterPropFrame<TPropFrameDisplayFormats>(kPages, visualisation, QT_TRANSLATE_NOOP("TOptionPages", "Display"));
    RegisterPropFrame<TPropFrameLocaleFormatSettings>(kPages, visualisation,
                                                      QT_TRANSLATE_NOOP("TOptionPages", "Formatting"));
    RegisterPropFrame<TVelPropertiesFrameGridStyles>(kPages, visualisation,
                                                     QT_TRANSLATE_NOOP("TOptionPages", "Grid settings"));
}

} // namespace quenley
