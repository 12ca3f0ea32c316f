#pragma once

#include "core/services/help.h"
#include "platform/reflect/reflect.h"

#include <QPointer>

namespace quenley {

class TSimpleHelpHtmlViewerForm;

/// Answers F1 and the help commands, from the help file or, if the user prefers and an address is set, in the browser.
class TVelHelp : public QObject, public IVelHelp
{
public:
    TVelHelp();
    ~TVelHelp() override;

    void ShowContext(int context) override;

    /// The help file for a language: "Quenley.helpBG", else "Quenley.help", else "Quenley.BG.help" of the folder,
    /// whichever exists first; "Quenley.help" when none does.
    static QString GetHelpFileName(const QString& folder, const QString& languageCode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FHelpFile;
    QPointer<TSimpleHelpHtmlViewerForm> FViewer;
};

/// The stored choice between the two.
struct TVelHelpProperties : reflect::Object
{
    void describe(reflect::Properties& p) override;
};

void RegisterHelp();

} // namespace quenley
