#pragma once

#include <QWidget>

class QListWidget;

namespace quenley {

/// The registered copy options as a check list, every one ticked at first, sorted by caption.
class TAuditDataMethodsCopyOptionsFrame : public QWidget
{
public:
    explicit TAuditDataMethodsCopyOptionsFrame(QWidget* parent = nullptr);

    /// The keys of the ticked options in the order shown, each followed by ";"; empty when none is ticked.
    QString GetOptionsString() const;

    void btnAllClick() { SetAllChecked(true); }
    void btnNoneClick() { SetAllChecked(false); }

private:
    void SetAllChecked(bool checked);

    QListWidget* clbOptions;
};

} // namespace quenley
