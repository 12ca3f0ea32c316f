/*
 * Opens the risk catalogue's list and its editor for the rest of the program through IRARisks, and
 * registers that module together with the message for a version that is in use.
 */
#include "risk/catalogue/ra_risks.h"

#include "core/errors/server_exceptions.h"
#include "risk/catalogue/ra_risks_form.h"
#include "ui/templates/base/form_utils.h"

#include <QCoreApplication>

namespace quenley {
namespace {

/// Keeps nothing of its own: its operations open the catalogue's windows.
class TRARisks : public IRARisks
{
public:
    QString GetName() const override { return QCoreApplication::translate("TRARisks", "Risks"); }
    bool Edit(qint64 versionID) override { return Open(versionID); }
    bool New() override { return Open({}); }
    void List() override { TFormUtils::ShowForm<TRARisksFormList>(); }

private:
    // A null key starts a new version. True comes back only when the editor closes with mrOk,
    // which tells the list to read again.
    static bool Open(const Value& versionID) { return TInstance<TRARisksFormEdit>(versionID).ShowModal() == mrOk; }
};

} // namespace

void RegisterRACatalogue()
{
    RegisterModule<IRARisks, TRARisks>();
    // The text is translated here, once, so the translations have to be installed before this is
    // called.
    FIBExceptionsList().RegisterException(
        "RiskVersionInUse",
        QCoreApplication::translate("TRARisks", "A risk assessment of the planning was made on this version of the "
                                                "risk factors, so it cannot be deleted."));
}

} // namespace quenley
