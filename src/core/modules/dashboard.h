#pragma once

#include "core/modules/audit_app.h"

#include <QString>

namespace quenley {

/// The tiles that the main window shows as its first tab.
class IVelDashboard : public IModule
{
public:
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    /// Starts the customisation of the layout.
    virtual void Edit() = 0;
    virtual bool IsCustomizing() const = 0;
    virtual void LoadDashboardFromFile(const QString& fileName) = 0;
    virtual void SaveDashboardToFile(const QString& fileName) = 0;
    virtual void ResetDashboard() = 0;
    virtual void Save() = 0;
};

} // namespace quenley
