#pragma once

#include "platform/office/bridge/remote_object.h"
#include "platform/office/office_error.h"
#include "platform/office/office_format.h"
#include "platform/office/package/custom_xml_parts.h"

#include <QCoreApplication>

namespace quenley {

/// A document that is open in the office host: a TextDocument or a Workbook. The host works on a private copy, so no
/// file is locked or changed until the caller saves. Macros never run. Any operation may raise OfficeError.
///
/// What the office itself would drop from an Office Open XML file (custom XML parts, content controls, XML maps,
/// macros) is held here and put back on saving.
class OfficeHost;

class OfficeDocument
{
    Q_DECLARE_TR_FUNCTIONS(OfficeDocument)

public:
    static std::unique_ptr<OfficeDocument> open(const QByteArray& content, OfficeFormat format);
    static std::unique_ptr<OfficeDocument> openFile(const QString& path);
    /// To a format that the office writes, but not to one of those packages whose extra parts this class keeps.
    static QByteArray convert(const QByteArray& content, OfficeFormat from, OfficeFormat to);
    /// Whether convert() takes the hidden way, as the office's command line does, rather than opening a document.
    static bool convertsHidden(const QByteArray& content, OfficeFormat from, OfficeFormat to);
    /// The hidden way in a given host, for a conversion that convertsHidden(); nothing when the office read the content
    /// as something else, which only a document of this class can convert.
    static std::optional<QByteArray> convertHidden(OfficeHost& host, const QByteArray& content, OfficeFormat from,
                                                   OfficeFormat to);
    /// Raises OfficeError for an extension that is no office format.
    static OfficeFormat formatOfFile(const QString& path);
    /// The version of the office, such as "7.4".
    static QString officeVersion();

    virtual ~OfficeDocument();
    Q_DISABLE_COPY_MOVE(OfficeDocument)

    DocumentKind kind() const { return m_kind; }
    /// The format that the document was opened as.
    OfficeFormat format() const { return m_format; }

    /// Exchanges the whole content; empty bytes give an empty document. After an error the old one is still there.
    void load(const QByteArray& content, OfficeFormat format);
    QByteArray save(OfficeFormat format);
    QByteArray save() { return save(m_format); }
    /// In the format of the extension. The file is replaced only when saving succeeded.
    void saveAs(const QString& path);
    /// What printing prints, as PDF: the document, or the active sheet of a workbook.
    virtual QByteArray printout() { return save(OfficeFormat::Pdf); }

    /// Takes over what the user is in the middle of typing.
    virtual void commitInput() {}
    bool isModified() const;
    /// Makes the present state the starting point: not modified, and nothing to undo.
    void forgetChanges();

    /// The first custom XML part whose root is in the namespace. Only Office Open XML files store such parts.
    std::optional<QString> customXmlPart(const QString& namespaceUri);
    void replaceCustomXmlPart(const QString& xml, const QString& namespaceUri);

    // For the rest of this layer.
    const RemoteObject& model() const { return m_model; }
    const std::shared_ptr<RemoteDocument>& remote() const { return m_remote; }

protected:
    explicit OfficeDocument(DocumentKind kind);

    /// Rewrites a package, which is empty for other formats, for the office to load. Gives what to run once it has.
    virtual std::function<void()> prepare(OfficePackage& package) = 0;
    virtual void beforeSaving(OfficeFormat) {}
    virtual void restore(OfficePackage& saved) const = 0;
    /// Bring the custom XML parts and the content that is bound to them into step, one way or the other.
    virtual void storeBoundContent() {}
    virtual void showBoundContent() {}

    QByteArray store(OfficeFormat format, const QVariantMap& filterData = {}) const;

    CustomXmlParts m_customXml;

private:
    std::shared_ptr<RemoteDocument> loadInHost(const QByteArray& content, OfficeFormat format) const;

    DocumentKind m_kind;
    OfficeFormat m_format{};
    std::shared_ptr<RemoteDocument> m_remote;
    RemoteObject m_model;
    OfficePackage m_original;
};

} // namespace quenley
