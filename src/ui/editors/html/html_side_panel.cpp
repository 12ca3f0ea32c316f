#include "ui/editors/html/html_side_panel.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace quenley {

namespace {

constexpr int kSearchDelay = 500;
constexpr int kContextLength = 20;
constexpr int kPositionRole = Qt::UserRole;
constexpr int kLengthRole = Qt::UserRole + 1;

void AddPlace(QListWidget& list, const QString& text, int position, int length)
{
    auto* item = new QListWidgetItem(text, &list);
    item->setData(kPositionRole, position);
    item->setData(kLengthRole, length);
}

} // namespace

THtmlSidePanel::THtmlSidePanel(THtmlEdit& editor) : FEditor(editor)
{
    setObjectName("SidePanel");
    FHeadings.setObjectName("Headings");
    FSearchText.setObjectName("edSearchAll");
    FResults.setObjectName("SearchResults");
    auto* layout = new QVBoxLayout(&FSearchPage);
    layout->setContentsMargins({});
    layout->addWidget(&FSearchText);
    layout->addWidget(&FResults);
    addTab(&FHeadings, tr("Navigation"));
    addTab(&FSearchPage, tr("Search"));

    FSearchTimer.setSingleShot(true);
    connect(&FSearchText, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() > 1)
            FSearchTimer.start(kSearchDelay);
    });
    connect(&FSearchTimer, &QTimer::timeout, this, &THtmlSidePanel::Search);
    connect(&FHeadings, &QListWidget::itemClicked, this, [this](const QListWidgetItem* item) { GoTo(*item, true); });
    connect(&FResults, &QListWidget::itemClicked, this, [this](const QListWidgetItem* item) { GoTo(*item, false); });
}

void THtmlSidePanel::Refresh()
{
    FSearchText.clear();
    FResults.clear();
    FHeadings.clear();
    for (QTextBlock block = FEditor.document()->begin(); block.isValid(); block = block.next()) {
        if (const int level = block.blockFormat().headingLevel())
            AddPlace(FHeadings, QString(3 * (level - 1), ' ') + block.text(), block.position(), 0);
    }
}

void THtmlSidePanel::Search()
{
    FResults.clear();
    const QTextDocument& document = *FEditor.document();
    const QString text = FSearchText.text();
    for (QTextCursor found = document.find(text); !found.isNull(); found = document.find(text, found)) {
        const int from = std::max(found.selectionStart() - found.block().position() - kContextLength, 0);
        AddPlace(FResults, found.block().text().mid(from, text.size() + 2 * kContextLength), found.selectionStart(),
                 int(text.size()));
    }
}

void THtmlSidePanel::GoTo(const QListWidgetItem& place, bool toTop)
{
    const int last = FEditor.document()->characterCount() - 1;
    const int position = place.data(kPositionRole).toInt();
    QTextCursor cursor(FEditor.document());
    cursor.setPosition(std::min(position, last));
    cursor.setPosition(std::min(position + place.data(kLengthRole).toInt(), last), QTextCursor::KeepAnchor);
    FEditor.setTextCursor(cursor);
    if (toTop)
        FEditor.verticalScrollBar()->setValue(FEditor.verticalScrollBar()->value() + FEditor.cursorRect().top());
}

} // namespace quenley
