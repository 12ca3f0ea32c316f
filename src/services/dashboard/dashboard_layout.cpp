/*
 * Turns a layout view into a framed text and back. Write puts the heading, version and state
 * before the view's arrangement and an end mark after it. Read checks this frame before it touches
 * the view, then restores the arrangement and after it the state.
 */
#include "services/dashboard/dashboard_layout.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/layout/layout_view.h"

namespace quenley {
namespace {

const QString kHeading = "[Dashboard]";
const QString kVersion = "Version=1";
const QString kStateKey = "State=";
const QString kEnd = "[End]";

} // namespace

QByteArray TDashboardLayout::Write(const LayoutView& view)
{
    const QString head = QStringList{kHeading, kVersion, kStateKey + view.saveState()}.join('\n') + '\n';
    return head.toUtf8() + view.saveArrangement() + (kEnd + '\n').toUtf8();
}

void TDashboardLayout::Read(LayoutView& view, const QByteArray& text)
{
    const Error refusal(tr("The file is not a dashboard layout of this program, or it is incomplete."));
    QStringList lines = QString::fromUtf8(text).remove('\r').split('\n');
    // Blank lines at the end, such as the one after Write's last line break, would otherwise hide
    // the end mark.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The count is tested first, so the indexes that follow exist. Four lines are heading,
    // version, state and end mark; the version must match as a whole line.
    if (lines.size() < 4 || lines[0] != kHeading || lines[1] != kVersion || !lines[2].startsWith(kStateKey) ||
        lines.last() != kEnd)
        throw refusal;
    const QString state = lines[2].mid(kStateKey.size());
    try {
        // Three lines before and one after are left out: of 10 lines, the 6 at indexes 3 to 8 are
        // passed on.
        view.restoreArrangement(lines.mid(3, lines.size() - 4).join('\n').toUtf8());
    } catch (const Error&) {
        throw refusal;
    }
    view.restoreState(state);
}

/// The tabs of the shipped layout are captioned in the user's language.
QByteArray TDashboardLayout::Default()
{
    QString text = QString::fromUtf8(readFile(resourcePath("dashboard/DEFAULT_DASHBOARD.dashboard")));
    for (const char* caption : {QT_TR_NOOP("Events"), QT_TR_NOOP("Tasks")})
        text.replace(QString("\nCaption=%1\n").arg(caption),
                     QString("\nCaption=%1\n").arg(tr(caption).replace('%', "%25")));
    return text.toUtf8();
}

QByteArray TDashboardLayout::DefaultConfig()
{
    return readFile(resourcePath("dashboard/DEFAULT_DASHBOARD_CONFIG.xml"));
}

} // namespace quenley
