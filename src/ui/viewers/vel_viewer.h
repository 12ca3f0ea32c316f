#pragma once

#include "core/types/vel_types.h"

#include <QByteArray>
#include <QString>

namespace quenley {

/// Shows or edits a document of any type: in a built-in window when its extension has one and the preference allows
/// it, otherwise in the desktop's program. Reached through VelServices->GetViewer().
///
/// View and Edit wait for the user, and Edit changes the caller's data only when it returns true. Show returns at once,
/// and does nothing for a type without a built-in window. The file name of a stream is only a name.
class IVelViewer
{
public:
    using Preference = TPreferedEditorType;

    virtual ~IVelViewer() = default;

    virtual void ViewFile(const QString& fileName, const QString& caption, Preference type = petAuto) = 0;
    virtual void ViewStream(const QByteArray& stream, const QString& fileName, const QString& caption,
                            Preference type = petAuto) = 0;
    virtual void ViewGZipStream(const QByteArray& stream, const QString& fileName, const QString& caption,
                                Preference type = petAuto) = 0;
    virtual bool EditFile(const QString& fileName, const QString& caption, Preference type = petAuto) = 0;
    virtual bool EditStream(QByteArray& stream, const QString& fileName, const QString& caption,
                            Preference type = petAuto) = 0;
    virtual bool EditGZipStream(QByteArray& stream, const QString& fileName, const QString& caption,
                                Preference type = petAuto) = 0;
    virtual void ShowFile(const QString& fileName, const QString& caption) = 0;
    virtual void ShowStream(const QByteArray& stream, const QString& fileName, const QString& caption) = 0;
    virtual void ShowGZipStream(const QByteArray& stream, const QString& fileName, const QString& caption) = 0;
};

/// Registers the service and the built-in viewers. Needs the editors.
void RegisterViewers();

} // namespace quenley
