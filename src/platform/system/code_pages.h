#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace quenley {

/// Code pages go by their usual numbers: 1251, 866, 28591 (ISO 8859-1), 1200 (UTF-16LE), 65001 (UTF-8).
/// This one stands for the 8-bit code page that goes with the interface language.
inline constexpr int kAnsiCodePage = 0;
inline constexpr int kUtf8CodePage = 65001;

/// The number that kAnsiCodePage stands for: 1251 for Bulgarian, 1257 for Lithuanian, otherwise 1252.
int ansiCodePage();

/// Tells the two-letter code of the interface language, in either case. Called once, at start-up.
void setAnsiCodePageForLanguage(const QString& languageCode);

/// Both throw for a code page that is not known. Characters that the code page lacks are written as "?".
QString decodeText(QByteArrayView bytes, int codePage = kAnsiCodePage);
QByteArray encodeText(QStringView text, int codePage = kAnsiCodePage);

/// Throws an Error that names the line when the bytes are not text in that code page, as when a file is read in
/// the wrong one.
QString decodeTextStrictly(QByteArrayView bytes, int codePage = kAnsiCodePage);

/// Decodes a text piece by piece, as a file is read, with the same refusal as decodeTextStrictly: a character may be
/// split between two pieces, and the line that the error names counts the lines of the pieces before.
class StrictTextDecoder
{
public:
    explicit StrictTextDecoder(int codePage = kAnsiCodePage);
    ~StrictTextDecoder();
    StrictTextDecoder(const StrictTextDecoder&) = delete;
    StrictTextDecoder& operator=(const StrictTextDecoder&) = delete;

    /// Appends the text of `bytes` to `text`. With `last`, a character left unfinished at the end is an error.
    void decode(QByteArrayView bytes, QString& text, bool last = false);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Decodes a text file of unknown origin: by its byte order mark, else as UTF-8 when it is valid as such, else in the
/// code page given.
QString decodeTextFile(QByteArrayView bytes, int fallbackCodePage = kAnsiCodePage);

} // namespace quenley
