/*
 * Joins a document, the session through which the office works on it and the page of widgets that
 * shows it. Loading replaces the session and the page but keeps the document object, and the
 * editor relays the session's signals, so its listeners stay connected across loads. The first
 * show, or the first call that needs a document, creates an empty one. The page's widgets refer to
 * the session, which is built on the document, so they must be destroyed in the order page,
 * session, document.
 */
#include "platform/office/view/office_editor.h"

#include "platform/data/decimal.h"
#include "platform/data/errors.h"
#include "platform/data/value_format.h"
#include "platform/office/text_document.h"
#include "platform/office/view/office_dialogs.h"
#include "platform/office/view/office_session.h"
#include "platform/office/view/sheet_bars.h"
#include "platform/office/view/sheet_canvas.h"
#include "platform/office/workbook.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

namespace quenley {

namespace {

constexpr int kZoomSliderWidth = 130;

/// A figure as the program shows amounts, grouped and to two decimals at most: the office gives a bare number, an
/// average to ten decimals. Text that is no number stays as the office wrote it.
QString shownFigure(const QString& figure)
{
    // The last colon parts the name from the number. "Sum: 1234.5678" has it at index 3, so the
    // first 5 characters stay and 1234.5678 is rounded to 1234.57 before it is grouped.
    const qsizetype colon = figure.lastIndexOf(": ");
    try {
        if (const std::optional<Decimal> number =
                colon < 0 ? std::nullopt : Decimal::parse(QStringView(figure).mid(colon + 2)))
            return figure.left(colon + 2) + formatNumber(number->rounded(2).normalized(), "#,##0.##");
    } catch (const DataError&) {
        // Beyond the range of an amount: as the office wrote it.
    }
    return figure;
}

/// The office names every figure of a selection, those that it has not too: a cell of text reads "Average: ; Sum: 0".
/// Only the figures that the selection has are shown.
QString shownState(const QString& state)
{
    if (state == "disabled")
        return {};
    QStringList figures;
    // In "Average: ; Sum: 0" the first part trims to "Average:" and is dropped for its final
    // colon, while "Sum: 0" stays. Untrimmed, the blank after the colon would let the empty figure
    // through.
    for (const QString& part : state.split(';')) {
        if (const QString figure = part.trimmed(); !figure.isEmpty() && !figure.endsWith(':'))
            figures << shownFigure(figure);
    }
    return figures.join("; ");
}

QLabel* stateLabel(OfficeSession& session, const QString& command)
{
    auto* label = new QLabel;
    label->setObjectName(command);
    label->setTextFormat(Qt::PlainText);
    // The label is the context of the connection, which therefore ends with it. It stays blank
    // until the session first reports this command.
    QObject::connect(&session, &OfficeSession::stateChanged, label, [&session, label, command](const QString& changed) {
        if (changed == command)
            label->setText(shownState(session.state(command)));
    });
    return label;
}

void addZoom(QBoxLayout& layout, OfficeCanvas& canvas)
{
    auto* slider = new QSlider(Qt::Horizontal);
    auto* label = new QLabel;
    slider->setObjectName("zoom");
    slider->setToolTip(OfficeEditor::tr("Zoom"));
    // The range comes before the value because a slider clamps to its range, at first 0 to 99: a
    // zoom of 100 would become 99.
    slider->setRange(OfficeCanvas::kLeastZoom, OfficeCanvas::kMostZoom);
    slider->setFixedWidth(kZoomSliderWidth);
    slider->setFocusPolicy(Qt::NoFocus);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("400%"));
    const auto show = [slider, label](int percent) {
        slider->setValue(percent);
        label->setText(QString("%1%").arg(percent));
    };
    // Shown before the signals are connected, so that the first value does not set the zoom again.
    // Later the slider and the canvas update each other, which ends because a slider reports only
    // a value that differs.
    show(canvas.zoom());
    QObject::connect(&canvas, &OfficeCanvas::zoomChanged, label, show);
    QObject::connect(slider, &QSlider::valueChanged, &canvas, &OfficeCanvas::setZoom);
    layout.addWidget(slider);
    layout.addWidget(label);
}

} // namespace

OfficeEditor::OfficeEditor(DocumentKind kind, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_notice(new QLabel(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_notice->setObjectName("notice");
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_notice);
}

// Defined here because the header only declares OfficeSession, and its owning pointer needs the
// full type to delete it. The members go in reverse order of declaration: page, session, document.
OfficeEditor::~OfficeEditor() = default;

void OfficeEditor::load(const QByteArray& content, OfficeFormat format)
{
    const WaitCursor wait;
    if (m_document)
        m_document->load(content, format);
    else if (m_kind == DocumentKind::Workbook)
        m_document = std::make_unique<Workbook>(content, format);
    else
        m_document = std::make_unique<TextDocument>(content, format);
    // Asked before the page goes, since the canvas holds the focus for the editor and loses it
    // when deleted.
    const bool hadFocus = hasFocus();
    // Nothing above this touches the page or the session, so an error while loading leaves both in
    // place. The page goes first because its widgets hold references to the old session.
    m_page.reset();
    m_session = std::make_unique<OfficeSession>(*m_document);
    moveCursorOffHiddenCells();
    m_session->setReadOnly(m_readOnly);
    connect(m_session.get(), &OfficeSession::stateChanged, this, &OfficeEditor::stateChanged);
    connect(m_session.get(), &OfficeSession::notified, this, [this](int type) {
        if (type == LOK_CALLBACK_INVALIDATE_TILES)
            emit contentChanged();
    });
    connect(m_session.get(), &OfficeSession::stopped, this,
            guarded([this](const QString& reason) { hostStopped(reason); }));
    buildPage();
    // Also takes away the notice of a host that had stopped, so that the editor is active again
    // with its new session.
    setNotice({});
    if (hadFocus)
        setFocus();
}

void OfficeEditor::moveCursorOffHiddenCells()
{
    if (const auto* workbook = dynamic_cast<const Workbook*>(m_document.get()))
        if (const std::optional<CellArea> shown = workbook->shownCellFromCursor())
            m_session->execute("GoToCell", {{"ToPoint", shown->address()}});
}

OfficeDocument& OfficeEditor::document()
{
    if (!m_document)
        load({}, m_kind == DocumentKind::Workbook ? OfficeFormat::Xlsx : OfficeFormat::Docx);
    return *m_document;
}

bool OfficeEditor::isActive() const
{
    // isHidden tells whether the notice itself was hidden, so the answer does not depend on the
    // editor's window being on screen.
    return m_session && !m_session->isStopped() && m_notice->isHidden();
}

void OfficeEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_session)
        m_session->setReadOnly(readOnly);
}

void OfficeEditor::setSheetTabsShown(bool shown)
{
    m_sheetTabsShown = shown;
    if (m_page)
        if (auto* tabs = m_page->findChild<SheetTabs*>())
            tabs->setVisible(shown);
}

void OfficeEditor::setNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setHidden(text.isEmpty());
    if (m_page)
        m_page->setHidden(!text.isEmpty());
}

void OfficeEditor::print()
{
    const QByteArray pdf = document().printout();
    if (m_printer.setUp(pdf))
        m_printer.print(pdf);
}

void OfficeEditor::quickPrint()
{
    m_printer.print(document().printout());
}

void OfficeEditor::printPreview()
{
    m_printer.preview(document().printout());
}

void OfficeEditor::showEvent(QShowEvent*)
{
    guard([this] { document(); });
}

void OfficeEditor::buildPage()
{
    m_page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(m_page.get());
    column->setContentsMargins({});
    column->setSpacing(0);
    if (m_kind == DocumentKind::Workbook) {
        m_canvas = new SheetCanvas(*m_session);
        column->addWidget(new FormulaBar(*m_session, m_canvas));
    } else {
        m_canvas = new OfficeCanvas(*m_session);
    }
    column->addWidget(m_canvas, 1);
    // The status bar takes the canvas for its zoom slider, so m_canvas must be set by now.
    column->addWidget(buildStatusBar());
    // The canvas becomes its parent and deletes it.
    new OfficeDialogs(*m_session, *m_canvas);
    layout()->addWidget(m_page.get());
    setFocusProxy(m_canvas);
}

QWidget* OfficeEditor::buildStatusBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(spacing::kItems, 0, spacing::kItems, 2);
    row->setSpacing(spacing::kColumns);
    if (m_kind == DocumentKind::Workbook) {
        auto* tabs = new SheetTabs(*m_session);
        tabs->setVisible(m_sheetTabsShown);
        row->addWidget(tabs, 1);
        // Hidden tabs take no room in the row, so the stretch keeps the figures at the right.
        if (!m_sheetTabsShown)
            row->addStretch(1);
        row->addWidget(stateLabel(*m_session, "StateTableCell"));
    } else {
        row->addWidget(stateLabel(*m_session, "StatePageNumber"));
        row->addWidget(stateLabel(*m_session, "StateWordCount"), 1);
    }
    addZoom(*row, *m_canvas);
    return bar;
}

void OfficeEditor::hostStopped(const QString& reason)
{
    const QString text = tr("%1 The changes since the document was opened are lost; the stored document is unchanged. "
                            "Close this window and open the document again.")
                             .arg(reason);
    setNotice(text);
    // An editor out of sight raises no message; its notice is there when it is shown.
    if (isVisible())
        showError(text);
}

} // namespace quenley
