#include "platform/office/view/painted_window.h"

#include "platform/office/view/dialog_ground.h"
#include "platform/office/view/office_session.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/theme/theme.h"

#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <algorithm>

namespace quenley {

PaintedWindow::PaintedWindow(OfficeSession& session, unsigned id, Qt::WindowType type, QWidget* parent)
    : QWidget(parent, type), m_session(session), m_id(id), m_openedIn(palette())
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void PaintedWindow::apply(const QJsonObject& event)
{
    if (event.contains("size")) {
        const QPoint size = parsePoint(event["size"].toString());
        setFixedSize(size.x(), size.y());
    }
    if (event.contains("title"))
        setWindowTitle(event["title"].toString());
    if (event["action"] == "cursor_invalidate")
        m_caret = parseRectangle(event["rectangle"].toString().toUtf8());
    if (event["action"] == "cursor_visible")
        m_caretShown = event["visible"] == "true";
}

void PaintedWindow::dismiss()
{
    m_dismissed = true;
    close();
    deleteLater();
}

bool PaintedWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        // A drop-down list also gets the clicks outside it, which close it.
        if (windowType() == Qt::Popup && !rect().contains(mouse.pos()))
            break;
        m_session.sendMouse(m_id, mouse, mouse.pos());
        return true;
    }
    case QEvent::KeyPress:
        m_session.sendKey(m_id, *static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::InputMethod:
        m_session.sendText(m_id, *static_cast<QInputMethodEvent*>(event));
        return true;
    case QEvent::Close:
        if (!m_dismissed)
            m_session.post("closeWindow", {m_id});
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

QVariantMap officeDialogColours(const QPalette& palette)
{
    const auto rgb = [&](QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
        return QVariant(int(palette.color(group, role).rgb() & 0xffffff));
    };
    return {{"DialogColor", rgb(QPalette::Window)},
            {"DialogTextColor", rgb(QPalette::WindowText)},
            {"WorkspaceColor", rgb(QPalette::Window)},
            {"LabelTextColor", rgb(QPalette::WindowText)},
            {"GroupTextColor", rgb(QPalette::WindowText)},
            {"RadioCheckTextColor", rgb(QPalette::WindowText)},
            {"FaceColor", rgb(QPalette::Button)},
            {"ButtonTextColor", rgb(QPalette::ButtonText)},
            {"ButtonRolloverTextColor", rgb(QPalette::ButtonText)},
            {"FieldColor", rgb(QPalette::Base)},
            {"FieldTextColor", rgb(QPalette::Text)},
            {"FieldRolloverTextColor", rgb(QPalette::Text)},
            {"WindowColor", rgb(QPalette::Base)},
            {"WindowTextColor", rgb(QPalette::Text)},
            {"HighlightColor", rgb(QPalette::Highlight)},
            {"HighlightTextColor", rgb(QPalette::HighlightedText)},
            // The lit edges of frames: the light palette's own is white, and so is the ground they stand on.
            {"LightColor", rgb(QPalette::Mid)},
            {"ShadowColor", rgb(QPalette::Dark)},
            {"DarkShadowColor", rgb(QPalette::Shadow)},
            {"CheckedColor", rgb(QPalette::Midlight)},
            {"DisableColor", rgb(QPalette::WindowText, QPalette::Disabled)},
            {"ActiveTabColor", rgb(QPalette::Window)},
            {"InactiveTabColor", rgb(QPalette::Button)},
            {"HelpColor", rgb(QPalette::ToolTipBase)},
            {"HelpTextColor", rgb(QPalette::ToolTipText)},
            {"MenuColor", rgb(QPalette::Window)},
            {"MenuTextColor", rgb(QPalette::WindowText)},
            {"MenuHighlightColor", rgb(QPalette::Highlight)},
            {"MenuHighlightTextColor", rgb(QPalette::HighlightedText)},
            // The office draws tab captions white of its own accord, and so would lose their insides to the
            // window's colour in a dark palette.
            {"TabTextColor", rgb(QPalette::WindowText)},
            {"TabRolloverTextColor", rgb(QPalette::WindowText)},
            {"TabHighlightTextColor", rgb(QPalette::WindowText)},
            {"FontColor", rgb(QPalette::Text)},
            {"ButtonPressedRolloverTextColor", rgb(QPalette::ButtonText)},
            {"DefaultButtonTextColor", rgb(QPalette::ButtonText)},
            {"DefaultButtonRolloverTextColor", rgb(QPalette::ButtonText)},
            {"DefaultButtonPressedRolloverTextColor", rgb(QPalette::ButtonText)},
            {"ActionButtonTextColor", rgb(QPalette::ButtonText)},
            {"ActionButtonRolloverTextColor", rgb(QPalette::ButtonText)},
            {"ActionButtonPressedRolloverTextColor", rgb(QPalette::ButtonText)},
            {"DefaultActionButtonTextColor", rgb(QPalette::ButtonText)},
            {"DefaultActionButtonRolloverTextColor", rgb(QPalette::ButtonText)},
            {"DefaultActionButtonPressedRolloverTextColor", rgb(QPalette::ButtonText)},
            {"FlatButtonTextColor", rgb(QPalette::ButtonText)},
            {"FlatButtonRolloverTextColor", rgb(QPalette::ButtonText)},
            {"FlatButtonPressedRolloverTextColor", rgb(QPalette::ButtonText)},
            {"ToolTextColor", rgb(QPalette::WindowText)},
            {"LinkColor", rgb(QPalette::Link)},
            {"VisitedLinkColor", rgb(QPalette::LinkVisited)},
            {"AlternatingRowColor", rgb(QPalette::AlternateBase)},
            {"LightBorderColor", rgb(QPalette::Mid)},
            // Check boxes and radio buttons are pictures of the office's icon theme, whose dark twin has them dark.
            {"DarkIcons", palette.color(QPalette::Window).lightness() < 128}};
}

/// The office's white becomes the window's colour, with the texts drawn on it. A dialog open while the user chose
/// another palette keeps the colours of the one it opened in for some of its own: its lists keep their field's
/// colour, and the texts of its fields, which take the new field colour, keep theirs.
QList<DialogGround> dialogGrounds(const QPalette& openedIn, const QPalette& now)
{
    const auto texts = [&](std::initializer_list<QPalette::ColorRole> roles) {
        QList<TextColour> colours;
        const auto add = [&](const QColor& drawn, const QColor& shown) {
            if (std::ranges::none_of(colours, [&](const TextColour& text) { return text.drawn == drawn; }))
                colours.append({drawn, shown});
        };
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : roles) {
                add(now.color(group, role), now.color(group, role));
                add(openedIn.color(group, role), now.color(group, role));
            }
        }
        return colours;
    };
    QList<DialogGround> grounds{{Qt::white, now.color(QPalette::Window),
                                 texts({QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Link})}};
    // In a dark palette the office marks the chosen entry of a list of pages, such as the Hyperlink dialog's, in a
    // light grey of its own, which no setting reaches; it shows as our lists show a chosen row.
    if (now.color(QPalette::Window).lightness() < 128) {
        grounds.append({QColor(0xc0c0c0), mixColors(now.color(QPalette::Base), now.color(QPalette::Highlight), 0.3),
                        texts({QPalette::WindowText, QPalette::Text, QPalette::ButtonText}), 200});
    }
    if (openedIn == now)
        return grounds;
    // The frames of its fields, too, keep their colours.
    grounds.front().texts += texts({QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark});
    // Fields and buttons that keep the colour they opened in, and those whose texts keep theirs on the new one.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> fields[] = {{QPalette::Base, QPalette::Text},
                                                                          {QPalette::Button, QPalette::ButtonText}};
    for (const auto& [field, text] : fields) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
            for (const QColor& drawn : {openedIn.color(group, field), now.color(group, field)}) {
                if (std::ranges::none_of(grounds, [&](const DialogGround& ground) { return ground.drawn == drawn; }))
                    grounds.append({drawn, now.color(group, field), texts({text})});
            }
        }
    }
    return grounds;
}

/// With the palette's colours, which the office gives its dialogs, those open too, once the user has chosen another
/// palette. Their texts the office keeps in the colours of the palette that the dialog opened in.
void PaintedWindow::paintEvent(QPaintEvent*)
{
    const QVariantList painted = m_session.call("paintWindow", {m_id, size(), officeDialogColours(palette())}).toList();
    QByteArray pixels = painted.value(0).toByteArray();
    if (pixels.size() != qsizetype(width()) * height() * 4)
        return;
    m_emptyLists.clear();
    for (const QVariant& list : painted.value(1).toList())
        m_emptyLists << list.toRect();
    m_drawingAreas.clear();
    m_indicators.clear();
    for (const QVariant& area : painted.value(2).toList())
        m_drawingAreas << area.toRect();
    QImage picture(reinterpret_cast<uchar*>(pixels.data()), width(), height(), QImage::Format_ARGB32_Premultiplied);
    // In a light palette the office's white is ground enough, unless the dialog opened in another palette.
    const QPalette& now = palette();
    const bool dark = now.color(QPalette::Window).lightness() < 128;
    const QImage drawn = dark ? picture.copy() : QImage();
    if (dark || now != m_openedIn)
        putOnGround(picture, dialogGrounds(m_openedIn, now), m_drawingAreas);
    m_disabledButtons.clear();
    if (dark) {
        for (const QVariant& button : painted.value(6).toList())
            m_disabledButtons << button.toRect();
        dimDisabledButtons(picture);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    if (dark) {
        drawRadioButtons(painter, drawn, picture, painted.value(3).toList());
        drawCheckBoxes(painter, drawn, picture, painted.value(5).toList());
    }
    drawTextFields(painter, picture, painted.value(4).toList());
    // As the program's own lists say it, in muted words amid the rows' room.
    painter.setPen(palette().color(QPalette::PlaceholderText));
    for (const QRect& list : std::as_const(m_emptyLists))
        painter.drawText(list.marginsRemoved({4, 4, 4, 4}), Qt::AlignCenter | Qt::TextWordWrap, noDataText());
    if (m_caretShown)
        painter.fillRect(m_caret.x(), m_caret.y(), 1, m_caret.height(), palette().color(QPalette::Text));
}

namespace {

/// The picture of a radio button's disc or a check box's box that the office drew at the left of its control: the
/// pixels that are not its white, up to the first column of white after them.
QRect indicatorOf(const QImage& picture, const QRect& control)
{
    const QRect within = control & picture.rect();
    const auto drawnAt = [&](int x, int y) { return QColor(picture.pixel(x, y)).lightness() < 235; };
    QRect disc;
    for (int x = within.left(); x <= within.right(); ++x) {
        bool inColumn = false;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            if (drawnAt(x, y)) {
                inColumn = true;
                disc |= QRect(x, y, 1, 1);
            }
        }
        if (!inColumn && disc.isValid())
            break;
    }
    return disc;
}

} // namespace

/// Draws the program's own indicator of that kind, in that state, over the office's picture of one at the left of the
/// control, as it came; an indicator of the office's is as high as it is wide, and this one no larger, which leaves its
/// caption the room it had.
void PaintedWindow::drawIndicator(QPainter& painter, const QImage& drawn, const QImage& shown, const QRect& control,
                                  bool enabled, QStyle::PrimitiveElement element, QStyle::PixelMetric side,
                                  QStyle::State state)
{
    const QRect indicator = indicatorOf(drawn, control);
    if (indicator.width() < 8 || indicator.width() > 24 || std::abs(indicator.width() - indicator.height()) > 3)
        return;
    QStyleOptionButton option;
    option.initFrom(this);
    const int length = std::min(style()->pixelMetric(side, &option, this), indicator.width() + 1);
    option.rect = QRect(0, 0, length, length);
    option.rect.moveCenter(indicator.center());
    option.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) | state;
    const QPoint beside(std::max(0, indicator.left() - 2), indicator.center().y());
    painter.fillRect(indicator.adjusted(-1, -1, 1, 1) | option.rect, QColor(shown.pixel(beside)));
    style()->drawPrimitive(element, &option, &painter, this);
    m_indicators << Indicator{option.rect, element == QStyle::PE_IndicatorRadioButton, enabled,
                              state & QStyle::State_On         ? Qt::Checked
                              : state & QStyle::State_NoChange ? Qt::PartiallyChecked
                                                               : Qt::Unchecked};
}

/// The office draws the picture on a disabled button, such as the remove buttons of a filter's unused rows, in its
/// dark icons' light disabled shade, which stands out on a dark ground as an enabled one. In a dark palette nothing
/// inside a disabled button stands further from its face than the palette's disabled button text does.
void PaintedWindow::dimDisabledButtons(QImage& picture) const
{
    const int muted = palette().color(QPalette::Disabled, QPalette::ButtonText).lightness();
    for (const QRect& button : m_disabledButtons) {
        const QRect inside = button.adjusted(2, 2, -2, -2) & picture.rect();
        if (inside.isEmpty())
            continue;
        const QColor face(picture.pixel(inside.topLeft()));
        const int reach = std::max(1, std::abs(muted - face.lightness()));
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor colour(picture.pixel(x, y));
                const int distance = std::abs(colour.lightness() - face.lightness());
                if (distance > reach)
                    picture.setPixel(x, y, mixColors(face, colour, double(reach) / distance).rgb());
            }
        }
    }
}

/// The office draws a radio button with a picture of its dark icons, made for a dark ground, onto its own white: its
/// lit rim is lost on the ground, and what is left is a dark blob beside the caption. In a dark palette the program's
/// own radio button stands in its place, chosen where the office's is, as it tells assistive programs: a disabled
/// one that is chosen has no light dot of the office's to tell it by.
void PaintedWindow::drawRadioButtons(QPainter& painter, const QImage& drawn, const QImage& shown,
                                     const QVariantList& buttons)
{
    for (const QVariant& button : buttons) {
        const QVariantList described = button.toList();
        const QStyle::State state = described.value(2).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        drawIndicator(painter, drawn, shown, described.value(0).toRect(), described.value(1).toBool(),
                      QStyle::PE_IndicatorRadioButton, QStyle::PM_ExclusiveIndicatorWidth, state);
    }
}

/// The office's check boxes are pictures of its dark icons too, dark boxes whose lit edges are lost on the ground, so
/// that an unchecked one stands as a dark square. In a dark palette the program's own check box stands in its place,
/// in the state that the office's box tells assistive programs.
void PaintedWindow::drawCheckBoxes(QPainter& painter, const QImage& drawn, const QImage& shown,
                                   const QVariantList& boxes)
{
    for (const QVariant& box : boxes) {
        const QVariantList described = box.toList();
        const QStyle::State states[] = {QStyle::State_Off, QStyle::State_NoChange, QStyle::State_On};
        const QStyle::State state = states[std::clamp(described.value(2).toInt(), 0, 2)];
        drawIndicator(painter, drawn, shown, described.value(0).toRect(), described.value(1).toBool(),
                      QStyle::PE_IndicatorCheckBox, QStyle::PM_IndicatorWidth, state);
    }
}

/// The office draws the letters of a field that edits a text of its own, such as the spelling dialog's sentence, a few
/// pixels above the field's top and only up to the first word of another colour, the unknown word. The field is drawn
/// again whole, as the palette draws an editor's ground and text (the office gives it the white and black of a
/// document), the words the office marks in their own colours, and in the office's font, so that its caret and the
/// mouse meet the letters where the office has them.
void PaintedWindow::drawTextFields(QPainter& painter, const QImage& shown, const QVariantList& fields)
{
    constexpr int kMargin = 2;
    constexpr int kCaretAbove = 8;
    constexpr quint32 kAutomatic = 0xffffffff;
    m_textFields.clear();
    const QColor ground = palette().color(QPalette::Active, QPalette::Base);
    const QColor ink = palette().color(QPalette::Active, QPalette::Text);
    for (const QVariant& each : fields) {
        const QVariantList field = each.toList();
        // The office's dialogs are laid out at 96 dots an inch.
        QFont font(field.value(4).toString());
        font.setPixelSize(std::max(8, int(std::lround(field.value(5).toDouble() * 96 / 72))));
        const QRect place = field.value(0).toRect();
        const QRect inside = place.adjusted(1, 1, -1, -1);
        if (inside.width() <= 2 * kMargin || inside.height() <= 2 * kMargin)
            continue;
        m_textFields << place;
        QList<QTextLayout::FormatRange> formats;
        for (const QVariant& run : field.value(2).toList()) {
            const QVariantList described = run.toList();
            const quint32 colour = described.value(2).toUInt();
            QTextLayout::FormatRange range{described.value(0).toInt(), described.value(1).toInt(), {}};
            range.format.setForeground(colour == kAutomatic ? ink : QColor(QRgb(colour | 0xff000000)));
            formats << range;
        }
        QTextLayout layout(field.value(1).toString(), font, this);
        layout.setFormats(formats);
        QTextOption wrapping(Qt::AlignLeft);
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        qreal top = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(inside.width() - 2 * kMargin);
            line.setPosition({0, top});
            top += line.height();
        }
        layout.endLayout();
        painter.save();
        painter.setClipRect(inside);
        painter.fillRect(inside, ground);
        const QPointF origin = inside.topLeft() + QPointF(kMargin, kMargin);
        layout.draw(&painter, origin);
        const int caret = field.value(3).toInt();
        painter.setPen(ink);
        if (caret >= 0)
            layout.drawCursor(&painter, origin, caret);
        painter.restore();
        // The office draws its caret, which it does not report, as high as its letters, so that its top stands above
        // the field and over its frame: each of those rows takes the colour beside the caret's place.
        if (const QTextLine line = caret >= 0 ? layout.lineForTextPosition(caret) : QTextLine(); line.isValid()) {
            const int x = int(std::lround(origin.x() + line.cursorToX(caret)));
            for (int y = std::max(0, place.top() - kCaretAbove); y <= place.top(); ++y) {
                const QPoint beside(std::max(0, x - 6), y);
                if (shown.rect().contains(beside))
                    painter.fillRect(x - 4, y, 9, 1, shown.pixelColor(beside));
            }
        }
    }
}

QPoint parsePoint(const QString& text)
{
    return {text.section(',', 0, 0).toInt(), text.section(',', 1, 1).toInt()};
}

} // namespace quenley
