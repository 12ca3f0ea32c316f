#pragma once

#include "platform/archive/archive.h"
#include "platform/sheet/sheet_reader.h"

#include <QCoreApplication>

#include <libxml/xmlreader.h>

#include <cstring>

namespace quenley::sheet {

/// libxml2's pull reader over a part of a workbook, read from the archive as it goes.
class XmlStream
{
    Q_DECLARE_TR_FUNCTIONS(XmlStream)

public:
    /// Reads the current entry of the archive.
    XmlStream(ArchiveReader& archive, QString name) : m_archive(&archive), m_name(std::move(name))
    {
        m_reader = xmlReaderForIO(&XmlStream::readPart, nullptr, this, nullptr, nullptr, kOptions);
        check(m_reader != nullptr);
    }
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;
    ~XmlStream()
    {
        if (m_reader)
            xmlFreeTextReader(m_reader);
    }

    /// The next node; false at the end of the part. A part that is not well formed, or cut short, throws.
    bool read() { return step(xmlTextReaderRead(m_reader)); }
    /// Past the current element and all inside it.
    bool skip() { return step(xmlTextReaderNext(m_reader)); }

    bool isStart() const { return xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_ELEMENT; }
    bool isEnd() const { return xmlTextReaderNodeType(m_reader) == XML_READER_TYPE_END_ELEMENT; }
    bool isEmptyElement() const { return xmlTextReaderIsEmptyElement(m_reader) == 1; }
    bool isText() const
    {
        const int type = xmlTextReaderNodeType(m_reader);
        return type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
               type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE;
    }
    int depth() const { return xmlTextReaderDepth(m_reader); }
    /// The name without its prefix.
    bool is(const char* localName) const
    {
        const xmlChar* name = xmlTextReaderConstLocalName(m_reader);
        return name && std::strcmp(reinterpret_cast<const char*>(name), localName) == 0;
    }
    QString value() const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstValue(m_reader)));
    }
    /// By its qualified name, as "r" or "office:value"; empty when absent.
    QString attribute(const char* name) const
    {
        xmlChar* value = xmlTextReaderGetAttribute(m_reader, reinterpret_cast<const xmlChar*>(name));
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return text;
    }
    bool hasAttribute(const char* name) const
    {
        xmlChar* value = xmlTextReaderGetAttribute(m_reader, reinterpret_cast<const xmlChar*>(name));
        xmlFree(value);
        return value != nullptr;
    }

    /// The text inside the current element, of all its descendants; leaves the reader on its end.
    QString text()
    {
        if (isEmptyElement())
            return {};
        QString content;
        const int level = depth();
        while (read() && !(isEnd() && depth() == level)) {
            if (isText())
                content += value();
        }
        return content;
    }

    [[noreturn]] void fail(const QString& cause) const
    {
        throw SheetError(tr("Cannot read the workbook part \"%1\": %2").arg(m_name, cause));
    }

private:
    static constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;

    static int readPart(void* context, char* buffer, int size)
    {
        auto* self = static_cast<XmlStream*>(context);
        try {
            return int(self->m_archive->readSome(buffer, size));
        } catch (const Error& failure) {
            self->m_archiveError = failure.message();
            return -1;
        }
    }

    bool step(int status)
    {
        if (status < 0) {
            if (!m_archiveError.isEmpty())
                fail(m_archiveError);
            const xmlError* error = xmlGetLastError();
            fail(error && error->message ? QString::fromUtf8(error->message).trimmed()
                                         : tr("it is damaged or cut short"));
        }
        return status == 1;
    }

    void check(bool ok) const
    {
        if (!ok)
            fail(tr("it is damaged or cut short"));
    }

    ArchiveReader* m_archive = nullptr;
    QString m_name;
    QString m_archiveError;
    xmlTextReaderPtr m_reader = nullptr;
};

} // namespace quenley::sheet
