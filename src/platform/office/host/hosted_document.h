#pragma once

#include "platform/office/host/kit.h"
#include "platform/office/host/object_table.h"

#include <QDeadlineTimer>

#include <memory>

namespace quenley::office {

class Channel;

/// An open document, and the operations that the program can ask of it.
class HostedDocument
{
public:
    HostedDocument(int number, std::unique_ptr<lok::Document> document, const Context& context, const Object& model,
                   Channel& channel);
    ~HostedDocument();
    Q_DISABLE_COPY_MOVE(HostedDocument)

    QVariant perform(const QString& operation, const QVariantList& arguments);
    /// Loading a document leaves the focus of the view that was current on a window of the new document, and the
    /// office crashes over that once the new one is closed.
    void takeFocusBack();

private:
    using Arguments = const QVariantList&;

    void makeCurrent();
    QVariant invoke(Arguments arguments);
    QVariant property(Arguments arguments);
    QVariant setProperties(Arguments arguments);
    QVariant createService(Arguments arguments);
    QVariant release(Arguments arguments);

    QVariant show(Arguments arguments);
    QVariant size(Arguments arguments);
    QVariant setViewport(Arguments arguments);
    QVariant paint(Arguments arguments);
    QVariant sheets(Arguments arguments);
    QVariant setSheet(Arguments arguments);
    QVariant key(Arguments arguments);
    QVariant text(Arguments arguments);
    QVariant mouse(Arguments arguments);
    QVariant command(Arguments arguments);
    QVariant commandValues(Arguments arguments);
    QVariant clipboard(Arguments arguments);
    QVariant setClipboard(Arguments arguments);

    QVariant paintWindow(Arguments arguments);
    QVariant closeWindow(Arguments arguments);
    QVariant fitWindow(Arguments arguments);
    QVariant recolour(Arguments arguments);
    QVariant dialogEvent(Arguments arguments);

    int m_number;
    std::unique_ptr<lok::Document> m_document;
    int m_view;
    Object m_model;
    ObjectTable m_objects;
    Channel& m_channel;
    /// Until then the view reports no state of a command (`QUENLEY_OFFICE_SLOW_VIEW`, milliseconds after `show`).
    QDeadlineTimer m_reportsStates;
};

} // namespace quenley::office
