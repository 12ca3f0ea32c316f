/*
 * Builds the about box with its two tabs, and holds the replaceable factory that makes it.
 */
#include "ui/dialogs/about_box.h"

#include "core/services/vel_services.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "ui/templates/base/form_utils.h"

#include <QTextBrowser>

namespace quenley {

// A variable, not a function, so that another about box can be assigned to it before it is called.
std::function<TTemplateAboutBox&()> AboutBoxClass = TFormUtils::CreateForm<TTemplateAboutBox>;

TTemplateAboutBox::TTemplateAboutBox()
    : TTemplateSDIForm({.Caption = tr("About..."), .Icon = "about", .HelpContext = 114, .Size = {72, 26}})
{
    // The factory hands out a bare reference and TVelCoreDialogs::About() only shows it, so the
    // form has to free itself.
    FreeOnClose = true;
}

Layout TTemplateAboutBox::BuildLayout()
{
    auto* licenses = new QTextBrowser(this);
    licenses->setObjectName("reLicenses");
    licenses->setOpenExternalLinks(true);
    licenses->setHtml(QString::fromUtf8(readFile(resourcePath("about/licenses.html"))));

    return Column{Tabs{Page{tr("About"), BuildAboutPage()}, Page{tr("Licenses"), licenses}}.below(),
                  Buttons{Button{acClose}.primary()}};
}

Layout TTemplateAboutBox::BuildAboutPage()
{
    // Reached through a virtual call in BuildLayout(): a derived box replaces this page and keeps
    // the licenses and the button.
    return Column{Label{"Quenley", Label::Heading},
                  Label{tr("Version: %1").arg(VelServices->GetApplicationVersion()), Label::Muted}, Stretch{}};
}

} // namespace quenley
