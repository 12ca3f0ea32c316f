#pragma once

#include <QCoreApplication>
#include <QString>

namespace quenley {

/// How a permission code is presented to the administrator.
struct TPermissionTexts
{
    Q_DECLARE_TR_FUNCTIONS(TPermissionTexts)

public:
    QString Group;
    QString Name;
    QString Description;

    /// A code that the program does not know is shown as it is.
    static TPermissionTexts Of(const QString& code);
};

} // namespace quenley
