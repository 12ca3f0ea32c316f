#pragma once

#include <QCoreApplication>
#include <QLabel>

namespace quenley {

/// A notice that stays on top while it exists, for long work that cannot tell its progress.
class TVelFormProcessing : public QLabel
{
    Q_DECLARE_TR_FUNCTIONS(TVelFormProcessing)

public:
    explicit TVelFormProcessing(const QString& status = tr("Processing..."));

    QString Status() const { return text(); }
    /// Paints the text at once.
    void SetStatus(const QString& status);
};

} // namespace quenley
