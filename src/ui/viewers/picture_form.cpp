/*
 * Decodes one picture, converting metafiles first, and shows it scaled in a scroll box with a zoom
 * slider. The full-size FPicture stays unchanged, and copying, printing and each zoom start from
 * it. Slider, toolbar actions and window resizing all end in SetZoom, which brings size,
 * alignment, status text and slider in line.
 */
#include "ui/viewers/picture_form.h"

#include "platform/office/conversion.h"
#include "platform/system/error.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>

namespace quenley {

namespace {

constexpr int kMostZoom = 400;

QImage ReadPicture(const TEditorDocument& document)
{
    const bool isMetafile = document.FileName.endsWith(".wmf", Qt::CaseInsensitive) ||
                            document.FileName.endsWith(".emf", Qt::CaseInsensitive);
    QBuffer buffer;
    // Only the file name tells a metafile; for the rest the reader goes by the content.
    buffer.setData(isMetafile ? convertMetafile(document.Content) : document.Content);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw Error(TVelViewerPictureForm::tr("The picture cannot be read: %1").arg(reader.errorString()));
    return picture;
}

} // namespace

TVelViewerPictureForm::TVelViewerPictureForm(const TEditorDocument& document)
    : TTemplateSDIForm({document.CaptionOr(tr("Preview")), "file-image", kHelpFilePreview, {120, 34}}),
      FPicture(ReadPicture(document))
{
    img.setObjectName("img");
    img.setPixmap(QPixmap::fromImage(FPicture));
    img.setScaledContents(true);
    setContextMenu(img, {acCopy});
    acCopy.onRun([this] { QGuiApplication::clipboard()->setImage(FPicture); });
    FScrollBox.setWidget(&img);
    FScrollBox.installEventFilter(this);
    tbZoom.setObjectName("tbZoom");
    tbZoom.setRange(1, kMostZoom);
    // Connected after setRange, which moves the slider from 0 to 1; heard here, that would replace
    // the fit by 1%.
    connect(&tbZoom, &QSlider::valueChanged, this, &TVelViewerPictureForm::SetZoom);
}

Layout TVelViewerPictureForm::BuildLayout()
{
    return Column{ToolBar{acStretch, acFull, Separator{}, acPrint, acClose}, FScrollBox,
                  Across{Item{FStatus}.stretch(1), Item{tbZoom}.caption(tr("Zoom")).width(24)}};
}

bool TVelViewerPictureForm::eventFilter(QObject* watched, QEvent* event)
{
    // A fit follows the new window size; a fixed percentage comes out unchanged.
    if (watched == &FScrollBox && event->type() == QEvent::Resize)
        SetZoom(FZoom);
    return TTemplateSDIForm::eventFilter(watched, event);
}

void TVelViewerPictureForm::SetZoom(int percent)
{
    FZoom = percent;
    img.resize(percent ? FPicture.size() * percent / 100
                       : FPicture.size().scaled(FScrollBox.maximumViewportSize(), Qt::KeepAspectRatio));
    FScrollBox.setAlignment(percent ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    // Fitting 2000 × 1000 into 800 × 600 gives 800 × 400 and shows 40%. The width is never 0,
    // because ReadPicture refuses a null picture.
    const int shown = percent ? percent : 100 * img.width() / FPicture.width();
    FStatus.setText(tr("%1 × %2 pixels, %3%").arg(FPicture.width()).arg(FPicture.height()).arg(shown));
    // Without the blocker, writing 40 to the slider would call SetZoom(40) and end the fit.
    const QSignalBlocker silence(tbZoom);
    tbZoom.setValue(shown);
}

void TVelViewerPictureForm::Print()
{
    if (FPrinter.setUp())
        FPrinter.print(FPicture);
}

} // namespace quenley
