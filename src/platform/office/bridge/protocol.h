#pragma once

#include <QDataStream>
#include <QIODevice>
#include <QVariant>
#include <QtEndian>

#include <optional>

/// What the program and the office host say to each other over the host's standard input and output.
///
/// A request is [wants a reply, operation, document number, arguments...]. The host answers with [Reply, value] or
/// [Failure, message], and at any time sends [Event, document number, LibreOfficeKit callback type, payload].
///
/// Values of the office's object model (UNO) travel as variants: a sequence is a list, an enumeration a number, a
/// structure a map with its type under `kStructType`, an object a map with its handle under `kObjectHandle`, and any
/// other map a sequence of named properties.
namespace quenley::office {

enum class Message { Reply, Failure, Event };

inline const QString kStructType = "$type";
inline const QString kObjectHandle = "$object";

/// The handle of a document's model, which is valid as long as the document is open.
constexpr int kModelHandle = 0;

inline QByteArray packMessage(const QVariantList& message)
{
    QByteArray frame;
    QDataStream stream(&frame, QIODevice::WriteOnly);
    stream << quint32(0) << message;
    qToBigEndian(quint32(frame.size() - sizeof(quint32)), frame.data());
    return frame;
}

/// Removes the first message from the bytes received so far, once it is complete.
inline std::optional<QVariantList> takeMessage(QByteArray& received)
{
    constexpr qsizetype header = sizeof(quint32);
    if (received.size() < header)
        return std::nullopt;
    const qsizetype length = qFromBigEndian<quint32>(received.constData());
    if (received.size() < header + length)
        return std::nullopt;
    QVariantList message;
    QDataStream stream(QByteArray::fromRawData(received.constData() + header, length));
    stream >> message;
    received.remove(0, header + length);
    return message;
}

} // namespace quenley::office
