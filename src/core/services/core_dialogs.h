#pragma once

#include <QDate>
#include <QStringList>

namespace quenley {

class DataSet;

/// The dialogs that every module may need. All are modal.
class IVelCoreDialogs
{
public:
    struct TRecordChoice
    {
        QString Caption;
        bool ReadOnly = true; ///< Otherwise the user may switch editing on.
        bool LocalDS = true;  ///< The user may sort and filter.
        bool AutoFit = false;
    };

    struct TTextEdit
    {
        int Length = 0; ///< The longest text allowed; 0 for no limit.
        bool ReadOnly = false;
        QString Caption;
        bool IsHTML = false; ///< Needs the service IVelHTMLTextDialog.
    };

    virtual ~IVelCoreDialogs() = default;

    virtual void About() = 0;
    /// The settings window, at the given page when there is one. Needs the service IVelSettingsWindow.
    virtual void ShowOptions(const QString& group, const QString& item) = 0;
    void Options() { ShowOptions({}, {}); }
    virtual void Databases() = 0;
    virtual void ShowUserDetails() = 0;

    /// The index of the chosen line in `list`, or -1.
    virtual int ChooseFromList(const QStringList& list, const QString& description) = 0;
    /// True when the user chose the record that is now current.
    virtual bool ChooseRecord(DataSet& records, const TRecordChoice& options) = 0;

    // These change their first argument only when they return true.
    virtual bool ChooseDate(QDate& date, const QString& label) = 0;
    virtual bool EditText(QString& text, const TTextEdit& options) = 0;
    virtual bool EditStrings(QStringList& lines, const TTextEdit& options) = 0;
};

class IVelSettingsWindow
{
public:
    virtual ~IVelSettingsWindow() = default;
    virtual void Show(const QString& group, const QString& item) = 0;
};

class IVelHTMLTextDialog
{
public:
    virtual ~IVelHTMLTextDialog() = default;
    /// As IVelCoreDialogs::EditText.
    virtual bool Edit(QString& html, const IVelCoreDialogs::TTextEdit& options) = 0;
};

} // namespace quenley
