#pragma once

#include "practice/timesheet/timesheet_properties.h"

#include <QComboBox>
#include <QListWidget>
#include <QToolButton>
#include <QWidget>

namespace quenley {

/// The texts that a display setting joins, in their order: only tokens of its table can be added, so no typed text
/// becomes a key. A token may stand twice.
class TTimesheetTokenEdit : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetTokenEdit)

public:
    TTimesheetTokenEdit(const QString& name, const TTimesheetDisplayTokens& tokens);

    /// The keys joined by ";"; keys that the table lacks are left out.
    QString text() const;
    void setText(const QString& keys);
    /// Adds the offered token of that caption, or of that key; false for any other text.
    bool addToken(const QString& captionOrKey);

    QListWidget lbTokens;
    QComboBox cbOffered;
    QToolButton btAdd, btRemove;

private:
    void add(const QString& key, const QString& caption);

    const TTimesheetDisplayTokens& FTokens;
};

} // namespace quenley
