#pragma once

#include "ui/editors/html/html_edit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

namespace quenley {

/// Leads to the headings of a document, and to the places where a text occurs.
class THtmlSidePanel : public QTabWidget
{
    Q_DECLARE_TR_FUNCTIONS(THtmlSidePanel)

public:
    explicit THtmlSidePanel(THtmlEdit& editor);

    /// Lists the headings anew and clears the search.
    void Refresh();

protected:
    void showEvent(QShowEvent*) override { Refresh(); }

private:
    void Search();
    void GoTo(const QListWidgetItem& place, bool toTop);

    THtmlEdit& FEditor;
    QListWidget FHeadings;
    QWidget FSearchPage;
    QLineEdit FSearchText;
    QListWidget FResults;
    QTimer FSearchTimer;
};

} // namespace quenley
