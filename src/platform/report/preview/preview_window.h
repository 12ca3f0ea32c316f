#pragma once

#include "platform/report/exports/exports.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace quenley::report {

class PageView;

/// Shows a prepared report, to leaf through, search, print and export.
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    /// `moreExports` end the Export menu.
    explicit PreviewWindow(const Document& document, const MenuItems& moreExports = {});

    PageView& view() const { return *m_view; }

private:
    MenuItems exportItems(const MenuItems& more);
    MenuItems pagingItems();
    MenuItems zoomItems();
    MenuItems searchItems();
    Action* command(const QString& name, const QString& caption, const QString& icon, ActionOptions options);

    void exportAs(const ExportFormat& format);
    void find(bool backwards);
    void showState();

    const Document& m_document;
    PageView* m_view;
    QSpinBox* m_page;
    QLabel* m_zoom;
    QLineEdit* m_search;
};

/// Tells the user what went wrong while the document was prepared, if anything did.
void showProblems(const QStringList& problems);

} // namespace quenley::report
