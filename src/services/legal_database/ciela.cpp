/*
 * Lets the user pick a document from a local table of titles and looks up a title by its
 * identifier. TCiela is the entry point; its picker opens TCielaNormDocsList, whose filter reruns
 * the query on Enter.
 */
#include "services/legal_database/ciela.h"

#include "core/database/vel_dm.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"

#include <QKeyEvent>

namespace quenley {

namespace {

constexpr int kHelpContext = 113;

// Without coalesce a document with no name would never match, not even the pattern "%%" of an
// empty filter.
const Sql kDocuments{"select NORM_ID, NORM_NAME from CIELA_NORM_ID where upper(coalesce(NORM_NAME, '')) like :NAME"};
const Sql kTitle{"select NORM_NAME from CIELA_NORM_ID where NORM_ID = :ID"};

} // namespace

Value TCiela::GetNormDocID()
{
    TInstance<TCielaNormDocsList> list;
    // The identifier is read from the list's current row while the form still exists.
    return list.ShowModal() == mrOk ? list.CurrentID() : Value();
}

Value TCiela::GetTextByID(qint64 id)
{
    return VelDM->fdtVel.scalar(kTitle, {{"ID", id}});
}

TCielaNormDocsList::TCielaNormDocsList()
    : TTemplateSDIForm(
          {.Caption = tr("Ciela documents"), .Icon = "link", .HelpContext = kHelpContext, .Size = {100, 28}}),
      FDocuments(VelDM->fdtVel)
{
    FDocuments.define({.select = kDocuments}, {Field{"NORM_NAME", tr("Document")}});
    edFilter.installEventFilter(this);
    Search();
}

Layout TCielaNormDocsList::BuildLayout()
{
    return Column{
        edFilter,
        Grid{"grDocuments", FDocuments}.columns({"NORM_NAME"}).readOnly().autoWidth().wrapText().onActivate(acSelect),
        Buttons{acSelect, acCancel}};
}

void TCielaNormDocsList::Search()
{
    const WaitCursor wait;
    // Both sides are in upper case, so "tax" becomes "%TAX%" and also finds "Income Tax Act".
    FDocuments.open({{"NAME", QString('%' + edFilter.text().toUpper() + '%')}});
}

bool TCielaNormDocsList::eventFilter(QObject* watched, QEvent* event)
{
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    // Escape first clears a filled filter and searches again; with an empty one it goes to the
    // base form, like other keys.
    if (key == Qt::Key_Escape && !edFilter.text().isEmpty())
        edFilter.setValue({});
    else if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return TTemplateSDIForm::eventFilter(watched, event);
    guard([this] { Search(); });
    return true;
}

} // namespace quenley
