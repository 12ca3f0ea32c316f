/*
 * Declares the dialog in which the user edits a TPrintSettings: SetValues takes the settings in
 * and GetValues gives them back. The header and the footer use the same class of controls, held
 * twice. Margins are typed as text in a unit the user picks, so closing with OK passes through
 * CloseQuery, where ReadMargins can refuse it and keep the window open.
 */
#pragma once

#include "platform/widgets/editors/editors.h"
#include "ui/editors/tovo/print_settings.h"
#include "ui/templates/base/template_form.h"

#include <QTextEdit>

#include <deque>

namespace quenley {

/// The controls for a header or a footer.
class TPrintBandControls
{
    Q_DECLARE_TR_FUNCTIONS(TPrintBandControls)

public:
    /// The controls' names begin with `name`.
    explicit TPrintBandControls(const QString& name);

    Layout BuildLayout(const QString& caption);
    void SetValues(const TPrintBand& band);
    void GetValues(TPrintBand& band) const;

private:
    // The array has three places, so a TPrintAlignment used as its index must lie between 0 and 2.
    std::array<QTextEdit, 3> FBoxes; ///< By TPrintAlignment.
    CheckEditor cbMirror;
    CheckEditor cbLine;
    CheckEditor cbBox;
    CheckEditor cbShadow;
    ColorEditor edLineColor;
    ColorEditor edShadowColor;
};

class TVelEditorsTovoPageSetup : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsTovoPageSetup)

public:
    TVelEditorsTovoPageSetup();

    void SetValues(const TPrintSettings& settings);
    void GetValues(TPrintSettings& settings) const;

protected:
    Layout BuildLayout() override;
    /// Refuses OK while a margin is no number.
    bool CloseQuery() override { return ModalResult != mrOk || ReadMargins(); }

private:
    // Ties a text editor to one double of TPrintMargins. The pointer to member lets the same code
    // reach whichever margin it is, as margins.*Member, without a case for each.
    struct TLength
    {
        TLength(const QString& name, const QString& label, double TPrintMargins::*member);

        TextEditor Editor;
        double TPrintMargins::*Member;
    };

    void ShowMargins();
    bool ReadMargins();
    void ChangeUnit();
    QTextEdit* CurrentBox() const;
    Action* BoxCommand(const QString& name, const QString& caption, const QString& icon,
                       std::function<void(QTextEdit&)> run);
    Action* Macro(const QString& name, const QString& caption, const QString& icon);
    Action* LineFont(const QString& name, const QString& caption, const QString& icon,
                     std::function<void(QFont&)> change);

    TPrintMargins FMargins;
    // A deque does not move its elements when it grows at the end, so a reference to an Editor
    // stays valid while more are added.
    std::deque<TLength> FLengths;
    ComboEditor cbUnits{"cbUnits", tr("Measures"), {tr("mm"), tr("cm"), tr("Inches"), tr("Thousandths Of Inches")}};
    CheckEditor cbMirrorMargins{"cbMirrorMargins", tr("Mirror margins")};
    CheckEditor cbLineNumbers{"cbLineNumbers", tr("Line numbers")};
    CheckEditor cbLineNumbersInMargin{"cbLineNumbersInMargin", tr("Line numbers in margin")};
    CheckEditor cbHighlight{"cbHighlight", tr("Syntax highlight")};
    CheckEditor cbColors{"cbColors", tr("Color print")};
    CheckEditor cbWrap{"cbWrap", tr("Word wrap")};
    TPrintBandControls FHeader{"Header"};
    TPrintBandControls FFooter{"Footer"};
    // This is the result CloseQuery looks for before it reads the margins; acCancel closes without
    // it, so a half-typed margin does not hold the window open.
    Action acOk{this, "acOk", tr("OK"), "ok", [this] { Close(mrOk); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(); }};
};

} // namespace quenley
