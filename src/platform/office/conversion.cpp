#include "platform/office/conversion.h"

#include "platform/office/bridge/exchange_file.h"
#include "platform/office/text_document.h"
#include "platform/system/files.h"

namespace quenley {

QByteArray convertDocument(const QByteArray& content, OfficeFormat from, OfficeFormat to)
{
    return OfficeDocument::convert(content, from, to);
}

void convertFile(const QString& sourcePath, const QString& targetPath)
{
    const OfficeFormat to = OfficeDocument::formatOfFile(targetPath);
    replaceFile(targetPath, convertDocument(readFile(sourcePath), OfficeDocument::formatOfFile(sourcePath), to));
}

QByteArray convertMetafile(const QByteArray& content)
{
    const TextDocument carrier;
    const ExchangeFile source(*carrier.remote(), ".emf", content);
    const ExchangeFile target(*carrier.remote(), ".png");
    const RemoteObject provider = carrier.model().service("graphic.GraphicProvider");
    const RemoteObject picture = provider.object("queryGraphic", {QVariantMap{{"URL", source.url()}}});
    if (!picture)
        throw OfficeError(OfficeDocument::tr("The picture cannot be read."));
    provider.call("storeGraphic", {picture, QVariantMap{{"URL", target.url()}, {"MimeType", "image/png"}}});
    return target.read();
}

} // namespace quenley
