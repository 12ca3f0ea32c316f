#pragma once

#include <QDialog>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>

class QAbstractButton;

namespace quenley {

class OfficeSession;

/// A dialog that the office only describes, as a tree of controls, for us to build and to report the input of.
class DescribedDialog : public QDialog
{
    Q_OBJECT

public:
    DescribedDialog(OfficeSession& session, const QJsonObject& description, QWidget* parent);

    /// Brings a control and those inside it up to date.
    void refresh(const QJsonObject& control);
    void perform(const QJsonObject& action);
    void dismiss();
    void reject() override;

private:
    QWidget* build(const QJsonObject& control);
    QWidget* buildContainer(const QJsonObject& control);
    QWidget* buildExpander(const QJsonObject& control);
    QWidget* buildButton(const QJsonObject& control);
    QWidget* buildToggle(QAbstractButton* toggle, const QJsonObject& control);
    QWidget* buildEdit(const QString& id);
    QWidget* buildComboBox(const QString& id, bool editable);
    QWidget* buildList(const QString& id);
    void send(const QString& id, const QString& type, const QString& command, const QString& data = {});
    void refreshControl(const QJsonObject& control);
    /// Hides each box of controls whose controls are all hidden, which its layout would still give the room of its
    /// spacing, and shows again those that have one shown once more.
    void foldEmptyBoxes();

    OfficeSession& m_session;
    qulonglong m_id;
    QHash<QString, QString> m_responses;
    QHash<QString, QWidget*> m_controls;
    /// The boxes of controls in the order they were made, each before those inside it, and those folded away.
    QList<QWidget*> m_boxes;
    QSet<QWidget*> m_folded;
    bool m_refreshing = false;
};

} // namespace quenley
