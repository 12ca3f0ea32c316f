/*
 * Declares the window that shows a PDF, with the viewer above a status line. Its actions come in
 * two kinds: members, which exist from construction, and those that the group methods create when
 * the ribbon is built.
 */
#pragma once

#include "platform/office/view/pdf_printer.h"
#include "platform/office/view/pdf_view.h"
#include "platform/widgets/ribbon/ribbon_item.h"
#include "ui/editors/vel_editor.h"

#include <QLabel>

namespace quenley {

class TVelViewerPDFForm : public TVelTemplateRibbonForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelViewerPDFForm)

public:
    explicit TVelViewerPDFForm(const TEditorDocument& document);

protected:
    Layout BuildLayout() override { return Column{pdfViewer, FStatus}.flush(); }
    void BuildRibbon(Ribbon& ribbon) override;

private:
    RibbonGroup NavigationGroup();
    RibbonGroup ZoomGroup();
    RibbonGroup ToolsGroup();
    // Each call creates a new action owned by the window; leave out `enabled` for a command that
    // has no condition.
    Action* Command(const QString& name, const QString& caption, const QString& icon, Handler run, Rule enabled = {});
    RibbonItem Menu(const QString& name, const QString& caption, const QString& icon, const QList<QAction*>& entries);
    void Print();

    // Declared before the label and the actions, so it is built before them and destroyed after
    // them; their handlers refer to it.
    PdfView pdfViewer;
    QLabel FStatus;
    PdfPrinter FPrinter{this};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(); }};
    Action acPrint{this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { Print(); }}};
    // Has no handler here: the constructor sets it.
    Action acCopy{this, "acCopy", tr("Copy"), "copy", {.shortcut = "Ctrl+C"}};
    Action acSelectAll{this, "acSelectAll", tr("Select all"), "select-all", {.shortcut = "Ctrl+A", .run = [this] {
                                                                                 pdfViewer.selectAll();
                                                                             }}};
};

} // namespace quenley
