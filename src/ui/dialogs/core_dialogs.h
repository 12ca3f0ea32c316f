/*
 * Declares the implementation of the core dialogs service, which keeps no state between calls.
 */
#pragma once

#include "core/services/core_dialogs.h"

namespace quenley {

class TVelCoreDialogs : public IVelCoreDialogs
{
public:
    void About() override;
    void ShowOptions(const QString& group, const QString& item) override;
    void Databases() override;
    void ShowUserDetails() override;
    int ChooseFromList(const QStringList& list, const QString& description) override;
    bool ChooseRecord(DataSet& records, const TRecordChoice& options) override;
    // The argument is both the proposed date and the result, and keeps its value when the answer
    // is false.
    bool ChooseDate(QDate& date, const QString& label) override;
    bool EditText(QString& text, const TTextEdit& options) override;
    bool EditStrings(QStringList& lines, const TTextEdit& options) override;
};

} // namespace quenley
