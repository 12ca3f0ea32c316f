/*
 * Keeps two bars in step with the office session: the line with a cell's address and formula, and
 * the row of sheet tabs. Both listen to OfficeSession::notified and send the user's input back as
 * commands. In the formula line the modified flag decides who wins: typed text stays until
 * commit() or Escape, while m_content holds what the office last reported. The tabs are rebuilt
 * from the session's list, with signals blocked so that this does not look like a choice by the
 * user.
 */
#include "platform/office/view/sheet_bars.h"

#include "platform/office/view/office_menu.h"
#include "platform/office/view/office_session.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/theme/icons.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QJsonDocument>

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

namespace quenley {

FormulaBar::FormulaBar(OfficeSession& session, QWidget* sheet) : m_session(session), m_sheet(sheet)
{
    m_address.setObjectName("cellAddress");
    m_address.setToolTip(tr("Cell or name to go to"));
    m_address.setFixedWidth(fontMetrics().averageCharWidth() * 20);
    m_formula.setObjectName("cellFormula");
    m_formula.addAction(icon("formula"), QLineEdit::LeadingPosition);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(&m_address);
    layout->addWidget(&m_formula, 1);

    connect(&session, &OfficeSession::notified, this, &FormulaBar::receive);
    connect(&m_address, &QLineEdit::returnPressed, this, [this] {
        m_session.execute("GoToCell", {{"ToPoint", m_address.text()}});
        m_sheet->setFocus();
    });
    connect(&m_formula, &QLineEdit::editingFinished, this, &FormulaBar::commit);
    connect(&m_formula, &QLineEdit::returnPressed, m_sheet, qOverload<>(&QWidget::setFocus));
}

bool FormulaBar::event(QEvent* event)
{
    // Enters text that is still being typed without waiting for Return or a change of focus.
    if (event->type() == commitInputEvent())
        commit();
    return QWidget::event(event);
}

void FormulaBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // setText() also clears the modified flag, so the loss of focus that follows commits
        // nothing.
        m_formula.setText(m_content);
        m_sheet->setFocus();
    } else if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        event->ignore();
    }
}

void FormulaBar::receive(int type, const QByteArray& payload)
{
    if (type == LOK_CALLBACK_CELL_ADDRESS && !(m_address.hasFocus() && m_address.isModified())) {
        m_address.setText(QString::fromUtf8(payload));
    } else if (type == LOK_CALLBACK_CELL_FORMULA) {
        // Stored even while the user types, so that Escape goes back to the latest content.
        m_content = QString::fromUtf8(payload);
        m_formula.setReadOnly(m_session.isReadOnly());
        if (!m_formula.isModified())
            m_formula.setText(m_content);
    }
}

void FormulaBar::commit()
{
    if (!m_formula.isModified())
        return;
    // Return ends the editing and also moves the focus, so editingFinished can come twice; with
    // the flag cleared, the second call returns early.
    m_formula.setModified(false);
    m_session.execute("CancelFormula");
    m_session.execute("EnterString", {{"StringName", m_formula.text()}});
}

SheetTabs::SheetTabs(OfficeSession& session) : m_session(session)
{
    setObjectName("sheets");
    setShape(RoundedSouth);
    setExpanding(false);
    setDrawBase(false);
    setFocusPolicy(Qt::NoFocus);
    reload();
    connect(this, &QTabBar::currentChanged, this, [this](int index) { m_session.post("setSheet", {tabData(index)}); });
    connect(this, &QTabBar::tabBarDoubleClicked, this, [this] { m_session.execute("RenameTable"); });
    connect(&session, &OfficeSession::notified, this, [this](int type) {
        if (type == LOK_CALLBACK_SET_PART || type == LOK_CALLBACK_DOCUMENT_SIZE_CHANGED)
            reload();
    });
}

void SheetTabs::contextMenuEvent(QContextMenuEvent* event)
{
    // The commands name no sheet, so the tab under the pointer is made current first.
    if (const int index = tabAt(event->pos()); index >= 0)
        setCurrentIndex(index);
    popUpCommands(m_session, this,
                  {{"Insert", tr("&Insert...")},
                   {"Remove", tr("&Delete")},
                   {"RenameTable", tr("&Rename...")},
                   {"Move", tr("&Move or copy...")},
                   {"Hide", tr("&Hide")},
                   {"Show", tr("&Show...")}});
}

void SheetTabs::reload()
{
    const QVariantList sheets = m_session.call("sheets").toList();
    const QSignalBlocker silence(this);
    int tab = 0;
    // Item 0 is the current sheet; then come a name and a JSON description for each sheet, so
    // sheet 1 has items 3 and 4.
    for (int sheet = 0; 2 * sheet + 2 < sheets.size(); ++sheet) {
        if (QJsonDocument::fromJson(sheets[2 * sheet + 2].toByteArray())["visible"] == "0")
            continue;
        if (tab == count())
            addTab({});
        setTabText(tab, sheets[2 * sheet + 1].toString().replace('&', "&&"));
        // Hidden sheets get no tab, so the two numbers can differ: if sheet 1 is hidden, tab 1
        // carries sheet 2.
        setTabData(tab, sheet);
        if (sheet == sheets[0].toInt())
            setCurrentIndex(tab);
        ++tab;
    }
    while (count() > tab)
        removeTab(tab);
}

} // namespace quenley
