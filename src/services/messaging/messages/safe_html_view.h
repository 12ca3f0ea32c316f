#pragma once

#include <QTextBrowser>

namespace quenley {

/// A read-only view of a message's HTML that shows only what the message itself holds: it fetches nothing, neither
/// from the network nor from the disk, follows no link and runs nothing. Mail that comes from outside is shown in it.
class TSafeHtmlView : public QTextBrowser
{
public:
    explicit TSafeHtmlView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace quenley
