/*
 * A window for one picture whose zoom state lives in FZoom alone: the toolbar actions set it and
 * are checked by it, so moving the slider to 100 also checks the 1:1 action.
 */
#pragma once

#include "platform/office/view/pdf_printer.h"
#include "ui/editors/vel_editor.h"
#include "ui/templates/base/template_form.h"

#include <QLabel>
#include <QScrollArea>
#include <QSlider>

namespace quenley {

class TVelViewerPictureForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelViewerPictureForm)

public:
    explicit TVelViewerPictureForm(const TEditorDocument& document);

protected:
    Layout BuildLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// 0 fits the picture to the window.
    void SetZoom(int percent);
    void Print();

    QImage FPicture;
    // Stays 0 during a fit, although the slider then shows the resulting percentage.
    int FZoom = 0;
    PdfPrinter FPrinter{this};
    QScrollArea FScrollBox;
    // Declared after FScrollBox and so destroyed before it: the scroll box owns its widget after
    // setWidget and would otherwise delete this member.
    QLabel img;
    QLabel FStatus;
    QSlider tbZoom{Qt::Horizontal};
    Action acStretch{this,
                     "acStretch",
                     tr("Fit"),
                     "zoom-fit",
                     {.run = [this] { SetZoom(0); }, .checked = [this] { return FZoom == 0; }}};
    Action acFull{this,
                  "acFull",
                  tr("1:1"),
                  "zoom-original",
                  {.run = [this] { SetZoom(100); }, .checked = [this] { return FZoom == 100; }}};
    Action acCopy{this, "acCopy", tr("Copy"), "copy", {.shortcut = "Ctrl+C"}};
    Action acPrint{this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { Print(); }}};
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(mrOk); }};
};

} // namespace quenley
