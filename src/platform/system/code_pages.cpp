/*
 * Converts between bytes and QString by code page number, through ICU converters or, for DOS
 * pages, through tables built from them. Decoding and encoding by number first ask DosTable for a
 * table and open a converter when there is none. The strict forms stop ICU at bytes it cannot map
 * and report their line, while decodeText puts in a substitute and goes on. kAnsiCodePage is
 * resolved at the time of use from one process-wide value, so the interface language has to be set
 * before text is converted with it.
 */
#include "platform/system/code_pages.h"

#include "platform/system/c_pointer.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <array>
#include <memory>

namespace quenley {

namespace {

constexpr int kWesternCodePage = 1252;
constexpr int kIsoCodePageBase = 28590;

// Stays at 1252 until setAnsiCodePageForLanguage is called.
int currentAnsiCodePage = kWesternCodePage;

// Builds the name that ICU looks up. The map holds numbers that fit neither pattern below: 28605
// gives ISO-8859-15, 1251 gives windows-1251, and 866 falls through to cp866.
QByteArray converterName(int codePage)
{
    static const QMap<int, QByteArray> named{{1200, "UTF-16LE"},      {1201, "UTF-16BE"}, {10000, "macintosh"},
                                             {20127, "US-ASCII"},     {20866, "KOI8-R"},  {21866, "KOI8-U"},
                                             {kUtf8CodePage, "UTF-8"}};
    if (named.contains(codePage))
        return named[codePage];
    if (codePage > kIsoCodePageBase && codePage <= kIsoCodePageBase + 16)
        return "ISO-8859-" + QByteArray::number(codePage - kIsoCodePageBase);
    return (codePage >= 1250 && codePage <= 1258 ? "windows-" : "cp") + QByteArray::number(codePage);
}

CPointer<UConverter, ucnv_close> openConverter(int codePage)
{
    UErrorCode status = U_ZERO_ERROR;
    CPointer<UConverter, ucnv_close> converter(
        ucnv_open(converterName(codePage == kAnsiCodePage ? ansiCodePage() : codePage).constData(), &status));
    // ucnv_open returns null when it fails, so the pointer alone tells whether the name was found.
    if (!converter)
        throw Error(QCoreApplication::translate("CodePages", "The code page %1 is not known.").arg(codePage));
    return converter;
}

/// IBM's tables of the DOS code pages swap three controls (1A, 1C and 7F), which the programs that wrote such files did
/// not: a DOS file's end-of-file mark would read as another control, and a text would not go back to its bytes. Such a
/// page is read and written through a table of its own, in which the bytes below 80 are ASCII.
struct TDosTable
{
    // Marks a byte without a character in the table, and is also what a lenient reader sees in its
    // place.
    static constexpr char16_t kUnmapped = 0xFFFD;
    std::array<char16_t, 256> ToUnicode{};
    QHash<char16_t, char> FromUnicode;
};

// Returns null for a page that ICU's converter can serve as it is; only a single-byte page whose
// converter changes 1A gets a table. The null is stored too, so a page is examined once. An
// unknown page throws from openConverter before anything is stored. Entries are never removed, and
// the returned pointer stays valid.
const TDosTable* DosTable(int codePage)
{
    static QMap<int, std::shared_ptr<const TDosTable>> tables;
    // Resolved before the lookup, so that the tables are kept by real page number and a change of
    // language cannot bring back the table of the former page.
    if (codePage == kAnsiCodePage)
        codePage = ansiCodePage();
    if (const auto found = tables.constFind(codePage); found != tables.cend())
        return found->get();
    std::shared_ptr<TDosTable> table;
    const auto converter = openConverter(codePage);
    if (ucnv_getMaxCharSize(converter.get()) == 1) {
        UErrorCode status = U_ZERO_ERROR;
        // Without this, an unassigned byte would come back as a substitute character with a
        // successful status.
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        auto candidate = std::make_shared<TDosTable>();
        for (int byte = 0; byte < 256; ++byte) {
            const char source = char(byte);
            UChar target[2];
            // ICU functions do nothing when handed a failed status, so one unassigned byte would
            // otherwise spoil all that follow.
            status = U_ZERO_ERROR;
            ucnv_resetToUnicode(converter.get());
            const int length = ucnv_toUChars(converter.get(), target, 2, &source, 1, &status);
            candidate->ToUnicode[byte] = byte < 0x80                        ? char16_t(byte)
                                         : U_SUCCESS(status) && length == 1 ? char16_t(target[0])
                                                                            : TDosTable::kUnmapped;
        }
        status = U_ZERO_ERROR;
        const char eof = 0x1A;
        UChar read[2];
        ucnv_resetToUnicode(converter.get());
        const bool swapsControls = ucnv_toUChars(converter.get(), read, 2, &eof, 1, &status) == 1 && read[0] != 0x1A;
        if (swapsControls) {
            // Goes downwards because insert replaces: where two bytes share a character, the lower
            // byte is entered last and wins, which keeps ASCII characters on their ASCII bytes.
            for (int byte = 255; byte >= 0; --byte) {
                if (candidate->ToUnicode[byte] != TDosTable::kUnmapped)
                    candidate->FromUnicode.insert(candidate->ToUnicode[byte], char(byte));
            }
            table = std::move(candidate);
        }
    }
    tables.insert(codePage, table);
    return table.get();
}

/// The text of the bytes by the table, and the index of the first byte that the page lacks, or -1.
qsizetype DecodeByTable(const TDosTable& table, QByteArrayView bytes, QString& text)
{
    // Each byte gives exactly one unit, so this index also serves in the appended text, counted
    // from `start`.
    qsizetype unmapped = -1;
    const qsizetype start = text.size();
    text.resize(start + bytes.size());
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const char16_t character = table.ToUnicode[uchar(bytes[index])];
        if (character == TDosTable::kUnmapped && unmapped < 0)
            unmapped = index;
        text[start + index] = QChar(character);
    }
    return unmapped;
}

QString NotInCodePage(int codePage, qint64 line)
{
    // The message shows the resolved number, such as 1252, and not the 0 of kAnsiCodePage.
    return QCoreApplication::translate("CodePages",
                                       "The text is not in the code page %1: line %2 holds bytes that it does not "
                                       "have. Choose the code page that the file was written in.")
        .arg(codePage == kAnsiCodePage ? ansiCodePage() : codePage)
        .arg(line);
}

} // namespace

int ansiCodePage()
{
    return currentAnsiCodePage;
}

void setAnsiCodePageForLanguage(const QString& languageCode)
{
    static const QMap<QString, int> byLanguage{{"BG", 1251}, {"LT", 1257}};
    // A language not listed sets the page back to 1252.
    currentAnsiCodePage = byLanguage.value(languageCode.toUpper(), kWesternCodePage);
}

QString decodeText(QByteArrayView bytes, int codePage)
{
    if (const TDosTable* table = DosTable(codePage)) {
        QString text;
        DecodeByTable(*table, bytes, text);
        return text;
    }
    QString text(2 * bytes.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    text.resize(ucnv_toUChars(openConverter(codePage).get(), reinterpret_cast<UChar*>(text.data()), int(text.size()),
                              bytes.data(), int(bytes.size()), &status));
    return text;
}

QString decodeTextStrictly(QByteArrayView bytes, int codePage)
{
    if (const TDosTable* table = DosTable(codePage)) {
        QString text;
        if (const qsizetype bad = DecodeByTable(*table, bytes, text); bad >= 0)
            throw Error(NotInCodePage(codePage, QStringView(text).left(bad).count('\n') + 1));
        return text;
    }
    const auto converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QString text(2 * bytes.size() + 1, Qt::Uninitialized);
    text.resize(ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int(text.size()), bytes.data(),
                              int(bytes.size()), &status));
    if (U_SUCCESS(status))
        return text;
    // The strict pass does not tell where it stopped, so a second, lenient pass looks for the
    // first substitute character.
    const QString lenient = decodeText(bytes, codePage);
    qsizetype bad = lenient.indexOf(QChar::ReplacementCharacter);
    // ICU's substitute for a single bad byte can be U+001A instead of U+FFFD.
    if (bad < 0)
        bad = lenient.indexOf(QChar(0x1A));
    const qsizetype line = lenient.left(std::max<qsizetype>(bad, 0)).count('\n') + 1;
    throw Error(QCoreApplication::translate("CodePages",
                                            "The text is not in the code page %1: line %2 holds bytes that it does not "
                                            "have. Choose the code page that the file was written in.")
                    .arg(codePage == kAnsiCodePage ? ansiCodePage() : codePage)
                    .arg(line));
}

struct StrictTextDecoder::Private
{
    CPointer<UConverter, ucnv_close> converter;
    int codePage;
    // Line feeds in the pieces decoded so far; a piece that fails adds nothing.
    qint64 lines = 0;
};

// Opening the converter here makes an unknown code page throw at construction, before any piece is
// read.
StrictTextDecoder::StrictTextDecoder(int codePage) : d(new Private{openConverter(codePage), codePage})
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(d->converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
}

// Defined here because unique_ptr needs the complete Private to delete it.
StrictTextDecoder::~StrictTextDecoder() = default;

void StrictTextDecoder::decode(QByteArrayView bytes, QString& text, bool last)
{
    if (const TDosTable* table = DosTable(d->codePage)) {
        const qsizetype start = text.size();
        const qsizetype bad = DecodeByTable(*table, bytes, text);
        if (bad >= 0) {
            // Counted before the text is cut back to what the caller passed in, since the count
            // reads the piece just appended.
            const qint64 line = d->lines + QStringView(text).mid(start, bad).count('\n') + 1;
            text.resize(start);
            throw Error(NotInCodePage(d->codePage, line));
        }
        d->lines += QStringView(text).mid(start).count('\n');
        return;
    }
    const qsizetype start = text.size();
    // A byte gives at most two UTF-16 units, and the converter may hold a few from the piece before.
    text.resize(start + 2 * bytes.size() + 16);
    // Taken after the resize, which may move the text's storage.
    UChar* target = reinterpret_cast<UChar*>(text.data()) + start;
    UChar* const targetEnd = reinterpret_cast<UChar*>(text.data()) + text.size();
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    // Moves `target` past the last unit written. Unless `last` is set, an unfinished character
    // stays in the converter and is completed by the next piece.
    ucnv_toUnicode(d->converter.get(), &target, targetEnd, &source, bytes.data() + bytes.size(), nullptr, last,
                   &status);
    const qsizetype end = target - reinterpret_cast<UChar*>(text.data());
    if (U_SUCCESS(status)) {
        d->lines += QStringView(text).mid(start, end - start).count('\n');
        text.resize(end);
        return;
    }
    const qint64 line = d->lines + QStringView(text).mid(start, end - start).count('\n') + 1;
    text.resize(start);
    throw Error(QCoreApplication::translate("CodePages",
                                            "The text is not in the code page %1: line %2 holds bytes that it does not "
                                            "have. Choose the code page that the file was written in.")
                    .arg(d->codePage == kAnsiCodePage ? ansiCodePage() : d->codePage)
                    .arg(line));
}

QByteArray encodeText(QStringView text, int codePage)
{
    if (const TDosTable* table = DosTable(codePage)) {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (qsizetype index = 0; index < text.size(); ++index) {
            // A character beyond the first plane is two units, and no DOS page has it.
            if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
                ++index;
            bytes += table->FromUnicode.value(text[index].unicode(), '?');
        }
        return bytes;
    }
    const auto converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    // Replaces the converter's own substitute, so both paths write "?".
    ucnv_setSubstString(converter.get(), u"?", 1, &status);

    // Sized for the longest encoding of each unit, with some room to spare; the resize below trims
    // it to the bytes written.
    QByteArray bytes(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get())),
                     Qt::Uninitialized);
    bytes.resize(
        ucnv_fromUChars(converter.get(), bytes.data(), int(bytes.size()), text.utf16(), int(text.size()), &status));
    return bytes;
}

QString decodeTextFile(QByteArrayView bytes, int fallbackCodePage)
{
    const auto marked = QStringDecoder::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringDecoder::Utf8), QStringDecoder::Flag::Stateless);
    // decode() only converts when its result becomes a QString, so hasError() means something only
    // after this line.
    const QString text = decoder.decode(bytes);
    // A byte order mark settles the encoding even if some bytes are bad. Without one, the bytes 63
    // 61 66 E9 are not valid UTF-8 and go to the fallback page, which reads "café" if it is 1252.
    return marked || !decoder.hasError() ? text : decodeText(bytes, fallbackCodePage);
}

} // namespace quenley
