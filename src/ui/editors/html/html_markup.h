#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// Qt's rich text knows a part of HTML only. What the program needs beyond it travels through a document as anchors.

namespace quenley {

/// An element that stands for a value which is filled in later.
struct TTemplateVariable
{
    QString Element;
    QString Caption;
    QString Sample;
};

QList<TTemplateVariable> TemplateVariables();

/// Stored HTML in the form in which a document can take it.
QString ToEditableHtml(QString html);
/// What is inside the body, without the styles that say nothing.
QString InnerHtml(const QTextDocument& document);

} // namespace quenley
