#pragma once

#include <QList>
#include <QString>

class QJsonArray;
class QWidget;

namespace quenley {

class OfficeSession;

// Both show a menu at the mouse pointer and return at once.

/// From pairs of an office command and its caption.
void popUpCommands(OfficeSession& session, QWidget* parent, const QList<std::pair<QString, QString>>& commands);
/// From the office's description of its context menu.
void popUpDescribedMenu(OfficeSession& session, QWidget* parent, const QJsonArray& entries);

} // namespace quenley
