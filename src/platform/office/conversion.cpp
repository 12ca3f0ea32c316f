#include "platform/office/conversion.h"

#include "platform/archive/archive.h"
#include "platform/office/bridge/exchange_file.h"
#include "platform/office/bridge/office_host.h"
#include "platform/office/text_document.h"
#include "platform/system/files.h"

#include <QRegularExpression>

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

void runWorkbookMacro(const QString& sourcePath, const QString& targetPath, const QString& moduleSource,
                      const QString& macro)
{
    static const QRegularExpression name(R"(^[A-Za-z_]\w{0,62}\.[A-Za-z_]\w{0,62}$)");
    if (!name.match(macro).hasMatch())
        throw OfficeError(
            QCoreApplication::translate("Office", "\"%1\" is not the name of a macro, as Module.Macro.").arg(macro));
    const QByteArray clean =
        OfficeDocument::convert(readFile(sourcePath), OfficeDocument::formatOfFile(sourcePath), OfficeFormat::Xlsx);
    for (const QString& name : ArchiveReader(clean, sourcePath).fileNames()) {
        if (name.contains("vbaProject", Qt::CaseInsensitive))
            throw OfficeError(QCoreApplication::translate("Office", "The office kept the macros of \"%1\", which must "
                                                                    "not run: no macro is run on it.")
                                  .arg(sourcePath));
    }
    const std::shared_ptr<OfficeHost> host = OfficeHost::running();
    const ExchangeFile source(*host, "xlsx", clean);
    const ExchangeFile target(*host, "xlsx");
    host->call("runMacro", 0, {source.url(), target.url(), moduleSource, macro});
    replaceFile(targetPath, target.read());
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
