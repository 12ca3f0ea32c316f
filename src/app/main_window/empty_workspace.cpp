/*
 * Stacks the logo, the application's name, the connection's name and a hint in one centred column;
 * adding a label to the layout makes this widget its owner.
 */
#include "app/main_window/empty_workspace.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace quenley {

namespace {

constexpr int kLogoSize = 88;

QLabel* Line(const QString& text, qreal scale, QPalette::ColorRole role)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    // A connection name that contains angle brackets is shown as typed, not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(role);
    return label;
}

} // namespace

TEmptyWorkspace::TEmptyWorkspace(const QString& connectionName)
{
    auto* logo = new QLabel;
    logo->setPixmap(QApplication::windowIcon().pixmap(QSize(kLogoSize, kLogoSize), devicePixelRatio()));

    auto* rows = new QVBoxLayout(this);
    rows->addStretch(2);
    for (QLabel* line :
         {logo, Line(QApplication::applicationName(), 2.4, QPalette::WindowText),
          Line(connectionName, 1.2, QPalette::PlaceholderText),
          Line(tr("Choose a command on the ribbon to begin. F1 opens the help."), 1, QPalette::PlaceholderText)})
        rows->addWidget(line, 0, Qt::AlignHCenter);
    // The stretches of 2 and 3 share the spare height: of 100 spare pixels, 40 go above the lines
    // and 60 below.
    rows->addStretch(3);
}

} // namespace quenley
