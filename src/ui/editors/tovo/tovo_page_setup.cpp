/*
 * Lets the user edit the print settings: margins in a unit of choice, options, and a header and a
 * footer of three text boxes each. SetValues fills the controls and GetValues writes them back.
 * Margins are kept in millimetres in FMargins and converted only in ShowMargins and ReadMargins,
 * so changing the unit means reading in the old one and showing in the new. One toolbar serves all
 * the header and footer boxes, as its commands act on the box that CurrentBox finds.
 */
#include "ui/editors/tovo/tovo_page_setup.h"

#include "platform/widgets/messages.h"
#include "ui/editors/help_contexts.h"

#include <QFontDialog>
#include <QTextBlock>

namespace quenley {

namespace {

// Enough to bring a length back nearly unchanged: 10 mm in units of 25.4 mm shows as 0.39370079,
// which reads back within a ten-millionth of a millimetre.
constexpr int kSignificantDigits = 8;

// A line counts as having one font, that of its first fragment. An empty line has no fragment, so
// the format of the block itself is used. What the format leaves open comes from the document's
// default font.
QFont FontOf(const QTextBlock& line)
{
    const QTextCharFormat format = line.text().isEmpty() ? line.charFormat() : line.begin().fragment().charFormat();
    return format.font().resolve(line.document()->defaultFont());
}

QTextCharFormat FormatOf(const QFont& font)
{
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

} // namespace

TPrintBandControls::TPrintBandControls(const QString& name)
    : cbMirror(name + "Mirror", tr("Reversed position")),
      cbLine(name + "Line", tr("Line")),
      cbBox(name + "Box", tr("Border")),
      cbShadow(name + "Shadow", tr("Shadow")),
      edLineColor(name + "LineColor", tr("Line color")),
      edShadowColor(name + "ShadowColor", tr("Shadow color"))
{
    // The boxes are indexed by alignment, which SetValues and GetValues rely on to match items
    // with boxes.
    FBoxes[paLeft].setObjectName(name + "Left");
    FBoxes[paCenter].setObjectName(name + "Middle");
    FBoxes[paRight].setObjectName(name + "Right");
    for (QTextEdit& box : FBoxes) {
        // Pasted text arrives without formatting, so it brings no fonts of its own into a line.
        box.setAcceptRichText(false);
        // Tab moves on to the next control instead of inserting a tab character.
        box.setTabChangesFocus(true);
    }
}

Layout TPrintBandControls::BuildLayout(const QString& caption)
{
    const auto box = [this](TPrintAlignment alignment, const QString& label) {
        return Item{FBoxes[alignment]}.caption(label).captionAbove().lines(3);
    };
    return Group{caption, Across{box(paLeft, tr("Left")), box(paCenter, tr("Middle")), box(paRight, tr("Right"))},
                 Across{cbMirror, cbLine, cbBox, cbShadow}, Across{edLineColor, edShadowColor}};
}

void TPrintBandControls::SetValues(const TPrintBand& band)
{
    cbMirror.setValue(band.MirrorPosition);
    cbLine.setValue(bool(band.FrameTypes & TPrintBand::ftLine));
    cbBox.setValue(bool(band.FrameTypes & TPrintBand::ftBox));
    cbShadow.setValue(bool(band.FrameTypes & TPrintBand::ftShaded));
    edLineColor.setColor(band.LineColor);
    edShadowColor.setColor(band.ShadedColor);
    for (QTextEdit& box : FBoxes) {
        box.clear();
        box.setFont(band.DefaultFont);
    }
    QList<TPrintItem> items = band.Items;
    std::ranges::stable_sort(items, {}, &TPrintItem::Line);
    for (const TPrintItem& item : items) {
        QTextCursor cursor = FBoxes[item.Alignment].textCursor();
        // A cleared box already has its first block, so only later lines need a new one.
        if (item.Line > 1)
            cursor.insertBlock();
        cursor.insertText(item.Text, FormatOf(item.Font));
    }
}

void TPrintBandControls::GetValues(TPrintBand& band) const
{
    band.FrameTypes = (cbLine.isChecked() ? TPrintBand::ftLine : 0) | (cbBox.isChecked() ? TPrintBand::ftBox : 0) |
                      (cbShadow.isChecked() ? TPrintBand::ftShaded : 0);
    band.LineColor = edLineColor.color();
    band.ShadedColor = edShadowColor.color();
    band.MirrorPosition = cbMirror.isChecked();
    band.Items.clear();
    for (const TPrintAlignment alignment : {paLeft, paCenter, paRight}) {
        const QTextDocument& text = *FBoxes[alignment].document();
        for (QTextBlock line = text.begin(); line.isValid() && !text.isEmpty(); line = line.next())
            band.Items.append({line.text(), FontOf(line), alignment, line.blockNumber() + 1});
    }
}

// Pairs a field with the margin it edits, so that ShowMargins and ReadMargins can treat all
// lengths in one loop.
TVelEditorsTovoPageSetup::TLength::TLength(const QString& name, const QString& label, double TPrintMargins::*member)
    : Editor(name, label), Member(member)
{
}

TVelEditorsTovoPageSetup::TVelEditorsTovoPageSetup()
    : TTemplateSDIForm({tr("Page setup"), "page-setup", kHelpTextPrinting})
{
    // The order here is the order of the fields in the margins group.
    FLengths.emplace_back("edLeft", tr("Left"), &TPrintMargins::Left);
    FLengths.emplace_back("edRight", tr("Right"), &TPrintMargins::Right);
    FLengths.emplace_back("edTop", tr("Top"), &TPrintMargins::Top);
    FLengths.emplace_back("edBottom", tr("Bottom"), &TPrintMargins::Bottom);
    FLengths.emplace_back("edGutter", tr("Gutter"), &TPrintMargins::Gutter);
    FLengths.emplace_back("edHeader", tr("Header"), &TPrintMargins::Header);
    FLengths.emplace_back("edFooter", tr("Footer"), &TPrintMargins::Footer);
    FLengths.emplace_back("LeftHFTextIndent", tr("Header and footer: left indent"), &TPrintMargins::LeftHFTextIndent);
    FLengths.emplace_back("RightHFTextIndent", tr("Header and footer: right indent"),
                          &TPrintMargins::RightHFTextIndent);
    FLengths.emplace_back("HFInternalMargin", tr("Header and footer: inner margin"), &TPrintMargins::HFInternalMargin);
    cbUnits.changed.add([this] { ChangeUnit(); });
}

Layout TVelEditorsTovoPageSetup::BuildLayout()
{
    Group margins{tr("Margins"), cbUnits};
    for (TLength& length : FLengths)
        margins.add(length.Editor);
    const auto chooseFont = [this](QFont& font) {
        bool chosen = false;
        font = QFontDialog::getFont(&chosen, font, this);
    };
    const ToolBar tools = ToolBar{
        Macro("PAGENUM", tr("Page number"), "document"),
        Macro("PAGECOUNT", tr("Page count"), "documents"),
        Macro("TIME", tr("Time"), "clock"),
        Macro("DATE", tr("Date"), "calendar"),
        Macro("TITLE", tr("Title"), "tag"),
        Separator{},
        LineFont("acFont", tr("Font"), "font", chooseFont),
        LineFont("acBold", tr("Bold"), "bold", [](QFont& font) { font.setBold(!font.bold()); }),
        LineFont("acItalic", tr("Italic"), "italic", [](QFont& font) { font.setItalic(!font.italic()); }),
        LineFont("acUnderline", tr("Underline"), "underline", [](QFont& font) {
            font.setUnderline(!font.underline());
        })}.iconsOnly();
    const Group options{tr("Options"), cbMirrorMargins, cbLineNumbers, cbLineNumbersInMargin,
                        cbHighlight,   cbColors,        cbWrap};
    return Column{Tabs{Page{tr("Fields and options"), Across{margins, options}},
                       Page{tr("Header and footer"), tools, FHeader.BuildLayout(tr("Header")),
                            FFooter.BuildLayout(tr("Footer"))}},
                  Buttons{Button{acOk}.primary(), acCancel}};
}

void TVelEditorsTovoPageSetup::SetValues(const TPrintSettings& settings)
{
    FMargins = settings.Margins;
    ShowMargins();
    cbLineNumbers.setValue(settings.LineNumbers);
    cbLineNumbersInMargin.setValue(settings.LineNumbersInMargin);
    cbHighlight.setValue(settings.Highlight);
    cbColors.setValue(settings.Colors);
    cbWrap.setValue(settings.Wrap);
    FHeader.SetValues(settings.Header);
    FFooter.SetValues(settings.Footer);
}

// Takes the margins from FMargins and not from the fields, so ReadMargins must have succeeded
// after the last edit.
void TVelEditorsTovoPageSetup::GetValues(TPrintSettings& settings) const
{
    settings.Margins = FMargins;
    settings.LineNumbers = cbLineNumbers.isChecked();
    settings.LineNumbersInMargin = cbLineNumbersInMargin.isChecked();
    settings.Highlight = cbHighlight.isChecked();
    settings.Colors = cbColors.isChecked();
    settings.Wrap = cbWrap.isChecked();
    FHeader.GetValues(settings.Header);
    FFooter.GetValues(settings.Footer);
}

void TVelEditorsTovoPageSetup::ShowMargins()
{
    cbUnits.setValue(int(FMargins.UnitSystem));
    cbMirrorMargins.setValue(FMargins.MirrorMargins);
    const double unit = TPrintMargins::MillimetresPer(FMargins.UnitSystem);
    // Written in the user's locale, as ReadMargins parses it with the same one.
    for (TLength& length : FLengths)
        length.Editor.setValue(QLocale().toString(FMargins.*length.Member / unit, 'g', kSignificantDigits));
}

// Reads the fields in the unit that FMargins still names. It stops at the first one that is not a
// number, reports it and puts the focus there; the lengths before it have been taken over by then,
// the others keep their values.
bool TVelEditorsTovoPageSetup::ReadMargins()
{
    FMargins.MirrorMargins = cbMirrorMargins.isChecked();
    for (TLength& length : FLengths) {
        bool isNumber = false;
        const double number = QLocale().toDouble(length.Editor.text(), &isNumber);
        // A text can also parse as infinity or as not a number, which no page could be laid out
        // with.
        if (!isNumber || !std::isfinite(number)) {
            showError(tr("Invalid number!"));
            length.Editor.setFocus();
            return false;
        }
        FMargins.*length.Member = number * TPrintMargins::MillimetresPer(FMargins.UnitSystem);
    }
    return true;
}

void TVelEditorsTovoPageSetup::ChangeUnit()
{
    // Must come before the new unit is set. A field showing 25.4 for millimetres is stored as 25.4
    // and then shown as 1 in units of 25.4 mm; with the unit set first it would be read as 645.16
    // mm.
    ReadMargins();
    FMargins.UnitSystem = TUnitSystem(cbUnits.currentIndex());
    ShowMargins();
}

QTextEdit* TVelEditorsTovoPageSetup::CurrentBox() const
{
    // Null when the focus is on no widget or on one that is not a text box.
    return qobject_cast<QTextEdit*>(focusWidget());
}

Action* TVelEditorsTovoPageSetup::BoxCommand(const QString& name, const QString& caption, const QString& icon,
                                             std::function<void(QTextEdit&)> run)
{
    // The box is looked up on each run, and run may dereference it because the action is enabled
    // only while there is one.
    return new Action(
        this, name, caption, icon,
        {.run = [this, run] { run(*CurrentBox()); }, .enabled = [this] { return CurrentBox() != nullptr; }});
}

Action* TVelEditorsTovoPageSetup::Macro(const QString& name, const QString& caption, const QString& icon)
{
    // The name "DATE" gives the action "acDATE" and inserts "$DATE$" at the caret, replacing a
    // selection.
    return BoxCommand("ac" + name, caption, icon, [name](QTextEdit& box) { box.insertPlainText('$' + name + '$'); });
}

Action* TVelEditorsTovoPageSetup::LineFont(const QString& name, const QString& caption, const QString& icon,
                                           std::function<void(QFont&)> change)
{
    return BoxCommand(name, caption, icon, [change](QTextEdit& box) {
        QTextCursor caret = box.textCursor();
        // Where several lines are selected, only the one in which the selection starts is changed.
        caret.setPosition(caret.selectionStart());
        QFont font = FontOf(caret.block());
        change(font);
        QTextCursor line(caret.block());
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The whole line gets the font, in keeping with FontOf, which reads one font per line.
        line.setCharFormat(FormatOf(font));
        // An empty line has no characters to carry the font, so the block must hold it for FontOf
        // to find.
        line.setBlockCharFormat(FormatOf(font));
        // Puts the caret at the start of the former selection, which is thereby dropped.
        box.setTextCursor(caret);
    });
}

} // namespace quenley
