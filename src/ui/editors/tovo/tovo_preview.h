/*
 * Declares the preview window of a TTextPrintout, with its page and zoom state and the actions
 * that change them. The state is changed through GoTo and SetScale, so the page label and the size
 * of the sheet follow it.
 */
#pragma once

#include "ui/editors/tovo/text_printout.h"
#include "ui/templates/base/template_form.h"

#include <QLabel>
#include <QScrollArea>

namespace quenley {

class TVelEditorsTovoPreview : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelEditorsTovoPreview)

public:
    explicit TVelEditorsTovoPreview(const TTextPrintout& printout);

    /// In per cent, also in the modes that fit the page.
    int Scale() const;

protected:
    Layout BuildLayout() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum TScaleMode { smWholePage, smPageWidth, smPercent };

    void GoTo(int page);
    // The percentage counts in smPercent alone; the fitted modes leave it at 0, which is stored as
    // the least scale and not used.
    void SetScale(TScaleMode mode, int percent = 0);
    void ZoomByClick(Qt::MouseButton button);
    QSizeF PaperPixels() const;
    void PaintSheet();

    // Held by reference, so the printout must outlive the window.
    const TTextPrintout& FPrintout;
    int FPage = 1;
    TScaleMode FMode = smWholePage;
    int FPercent = 100;
    // FView must stay declared before FSheet. The scroll area takes its widget as a child and
    // would delete it; members are destroyed in reverse order, so the sheet goes first and
    // detaches itself.
    QScrollArea FView;
    QWidget FSheet;
    QLabel FHint;
    QLabel FPageNumber;
    Action acFirst{this, "acFirst", tr("First"), "first", {.shortcut = "Alt+F", .run = [this] { GoTo(1); }}};
    Action acPrevious{
        this, "acPrevious", tr("Previous"), "previous", {.shortcut = "Alt+P", .run = [this] { GoTo(FPage - 1); }}};
    Action acNext{this, "acNext", tr("Next"), "next", {.shortcut = "Alt+N", .run = [this] { GoTo(FPage + 1); }}};
    // GoTo brings this down to the last page, so the action need not know the page count.
    Action acLast{this, "acLast", tr("Last"), "last", {.shortcut = "Alt+L", .run = [this] { GoTo(INT_MAX); }}};
    Action acZoom{
        this, "acZoom", tr("Zoom"), "zoom-fit", {.shortcut = "Alt+Z", .run = [this] { SetScale(smWholePage); }}};
    Action acWholePage{this, "acWholePage", tr("Whole page"), "zoom-fit", [this] { SetScale(smWholePage); }};
    Action acPageWidth{this, "acPageWidth", tr("Page width"), "zoom-width", [this] { SetScale(smPageWidth); }};
    Action acPrint{this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { FPrintout.Print(); }}};
    Action acClose{this, "acClose", tr("Close"), "close", {.shortcut = "Alt+C", .run = [this] { Close(); }}};
};

} // namespace quenley
