#pragma once

#include <QLineEdit>
#include <QTabBar>

namespace quenley {

class OfficeSession;

/// The address and the content of the current cell, both of which can be typed over.
class FormulaBar : public QWidget
{
    Q_OBJECT

public:
    FormulaBar(OfficeSession& session, QWidget* sheet);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void receive(int type, const QByteArray& payload);
    void commit();

    OfficeSession& m_session;
    QWidget* m_sheet;
    QLineEdit m_address;
    QLineEdit m_formula;
    QString m_content;
};

/// A tab for each visible sheet.
class SheetTabs : public QTabBar
{
    Q_OBJECT

public:
    explicit SheetTabs(OfficeSession& session);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void reload();

    OfficeSession& m_session;
};

} // namespace quenley
