#include "ui/help/help_viewer.h"

#include "core/services/help.h"
#include "platform/archive/archive.h"
#include "platform/system/desktop.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QSettings>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quenley {

namespace {

constexpr int kHistoryLength = 10;
constexpr auto kGeometryKey = "Help/Geometry";

QString EntryKey(QString name)
{
    return name.replace('\\', '/').toLower();
}

} // namespace

/// Takes pages, pictures and style sheets from the help file and from nowhere else.
class THelpBrowser : public QTextBrowser
{
public:
    explicit THelpBrowser(const QString& helpFile)
    {
        if (QFile::exists(helpFile)) {
            for (const ArchiveFile& file : ArchiveReader(helpFile).readAll())
                FFiles[EntryKey(file.name)] = file.content;
        }
        setObjectName("HtmlViewer");
        setOpenLinks(false);
        setFrameShape(QFrame::NoFrame);
        document()->setDocumentMargin(2 * spacing::kWindowMargin);
        document()->setDefaultStyleSheet(
            QString("h1, h2 { font-weight: 500; } h1 { font-size: x-large; color: %1; } h2 { font-size: large; }"
                    "p, li { line-height: 130%; } td, th { padding: 3px 12px 3px 0; text-align: left; }")
                .arg(themeColor(Tone::Accent).name()));
    }

    void Load(const QString& page)
    {
        const QUrl link(page);
        FCurrent = link;
        const QString notFound = "<html><head><title>%1</title></head><body><h1>%1</h1></body></html>";
        const auto file = FFiles.constFind(EntryKey(link.toString(QUrl::RemoveFragment)));
        setHtml(file != FFiles.cend() ? QString::fromUtf8(*file)
                                      : notFound.arg(TSimpleHelpHtmlViewerForm::tr("Topic not found")));
        scrollToAnchor(link.fragment());
    }

    /// Pictures and style sheets are named relative to the page that shows them.
    QVariant loadResource(int, const QUrl& name) override
    {
        return FFiles.value(EntryKey(FCurrent.resolved(name).toString()));
    }

    /// Where a link leads, in the terms of the help file.
    QString Resolved(const QUrl& link) const { return FCurrent.resolved(link).toString(); }

private:
    QHash<QString, QByteArray> FFiles;
    QUrl FCurrent;
};

TSimpleHelpHtmlViewerForm::TSimpleHelpHtmlViewerForm(const IVelHelp& help, const QString& helpFile, QWidget* owner)
    : QWidget(owner, Qt::Window), FHelp(help), FBrowser(new THelpBrowser(helpFile))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(icon("help"));
    acHome.onRun([this] { ShowContext(FHelp.DefaultContext); });
    acToc.onRun([this] { ShowContext(FHelp.TOC); });
    acShowOnline.onRun([this] {
        const QString page = QFileInfo(FHistory.value(FPosition)).baseName();
        ShowOnlineHelpID(FHelp, page.isEmpty() ? QString::number(FHelp.DefaultContext) : page);
    });
    acShowOnline.setVisible(!FHelp.ExternalUrl.isEmpty());
    connect(FBrowser, &QTextBrowser::anchorClicked, this,
            guarded([this](const QUrl& link) { ShowPage(FBrowser->Resolved(link)); }));

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins({});
    rows->addWidget(new LayoutView(
        Column{Across{ToolBar{acBack, acForward, Separator{}, acHome, acToc, acShowOnline}.stretch(1), ToolBar{acClose}}
                   .flush(),
               FBrowser}
            .flush()));
    if (!restoreGeometry(QSettings().value(kGeometryKey).toByteArray()))
        resize(fontMetrics().averageCharWidth() * 105, fontMetrics().height() * 36);
}

void TSimpleHelpHtmlViewerForm::ShowContext(int context)
{
    ShowPage(QString("%1.html").arg(context));
}

void TSimpleHelpHtmlViewerForm::ShowPage(const QString& page)
{
    FHistory.resize(FPosition + 1);
    if (FHistory.isEmpty() || FHistory.last() != page)
        FHistory << page;
    if (FHistory.size() > kHistoryLength)
        FHistory.removeFirst();
    GoTo(FHistory.size() - 1);
}

void TSimpleHelpHtmlViewerForm::GoTo(qsizetype position)
{
    FPosition = position;
    FBrowser->Load(FHistory[position]);
    setWindowTitle(tr("Help - %1").arg(FBrowser->documentTitle()));
}

void TSimpleHelpHtmlViewerForm::closeEvent(QCloseEvent*)
{
    QSettings().setValue(kGeometryKey, saveGeometry());
}

void TSimpleHelpHtmlViewerForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::BackButton)
        acBack.execute();
    else if (event->button() == Qt::ForwardButton)
        acForward.execute();
}

void ShowOnlineHelpID(const IVelHelp& help, const QString& pageID)
{
    openWithDesktop(QUrl(QString(help.ExternalUrl).replace("{page}", QUrl::toPercentEncoding(pageID))));
}

} // namespace quenley
