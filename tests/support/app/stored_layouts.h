#pragma once

#include "core/database/vel_dm.h"
#include "platform/system/error.h"
#include "util/settings/app_storage.h"

#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quenley::test {

/// The splitter that holds the widget as one of its panes, at any depth.
inline QSplitter& splitterAround(QWidget& widget)
{
    for (QWidget* above = widget.parentWidget(); above; above = above->parentWidget())
        if (auto* splitter = qobject_cast<QSplitter*>(above))
            return *splitter;
    throw Error(widget.objectName() + " stands in no splitter");
}

/// The entries of the layout that a window keeps in the user's profile, to be read or changed as an older program
/// would have stored them, and written back.
struct StoredLayout
{
    explicit StoredLayout(const QString& form) : form(form)
    {
        VelDM->LoadXMLAppStorage(profile, form);
        for (const QString& window : profile.ChildNames({}))
            if (profile.Exists(window + "/LayoutState"))
                path = window + "/LayoutState";
        if (path.isEmpty())
            throw Error(form + " keeps no layout in the profile");
        entries = profile.ReadString(path).split(';');
    }

    void save()
    {
        profile.WriteString(path, entries.join(';'));
        VelDM->SaveXMLAppStorage(profile, form);
    }

    QString form;
    TAppStorage profile;
    QString path;
    QStringList entries;
};

} // namespace quenley::test
