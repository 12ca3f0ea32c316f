#pragma once

#include "core/types/vel_types.h"
#include "ui/editors/vel_editor.h"

namespace quenley {

/// A viewer has the operations of an editor. It is asked for at each use, since the services come and go.
using TViewerSource = std::function<IVelEditor&()>;

/// The extension has its dot, in any letter case. A later viewer replaces an earlier one.
void RegisterViewer(const TViewerSource& viewer, const QString& extension);
IVelEditor& GetViewerClass(const QString& extension, TPreferedEditorType type);
/// Whether GetViewerClass gives a window of the program's own rather than the desktop's program.
bool HasBuiltInViewer(const QString& extension, TPreferedEditorType type = petAuto);

/// Hands documents to the desktop's program; a stream goes as a copy that is removed afterwards. It shows nothing.
class TDefaultVelViewer : public TVelEditor
{
    Q_DECLARE_TR_FUNCTIONS(TDefaultVelViewer)

public:
    void ViewFile(const QString& fileName, const QString& caption) override;
    void ViewStream(const QByteArray& stream, const QString& fileName, const QString& caption) override;
    bool EditFile(const QString& fileName, const QString& caption) override;
    bool EditStream(QByteArray& stream, const QString& fileName, const QString& caption) override;
    void ShowStream(const QByteArray&, const QString&, const QString&) override {}
};

} // namespace quenley
