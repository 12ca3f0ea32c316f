/*
 * Lays out the main window's commands: one Fill takes the ribbon and hands back its application
 * menu, the other fills the status bar, and the private methods each make one tab, menu or item
 * for them.
 */
#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

#include <QCoreApplication>

class QMenu;
class QStatusBar;

namespace quenley {

class ApplicationMenu;
class Ribbon;
class TMainCommands;

/// Where each command of the main window stands.
class TMainRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TMainRibbon)

public:
    TMainRibbon(const TMainCommands& commands, QWidget& searchBox, QWidget& dateBox);

    /// Returns the application menu, whose pane the window fills.
    ApplicationMenu& Fill(Ribbon& ribbon) const;
    void Fill(QStatusBar& statusBar) const;

private:
    RibbonTab HomeTab() const;
    RibbonTab ReportsTab() const;
    RibbonTab PlanningTab() const;
    RibbonTab SettingsTab() const;
    RibbonTab AuditTab() const;
    RibbonTab RisksTab() const;
    RibbonTab AuditReportsTab() const;
    RibbonTab StatementsTab() const;
    ApplicationMenu* AppMenu(QWidget& parent) const;

    RibbonItem Large(const QString& name) const;
    RibbonItem Small(const QString& name) const;
    RibbonItem Icon(const QString& name) const;
    QList<QAction*> Actions(const QStringList& names) const;

    // Held by reference, not owned: the commands and both widgets must outlive each use of this
    // object.
    const TMainCommands& FCommands;
    QWidget& FSearchBox;
    QWidget& FDateBox;
};

} // namespace quenley
