#include "platform/system/code_pages.h"

#include "platform/system/c_pointer.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringDecoder>

#include <unicode/ucnv.h>

namespace quenley {

namespace {

constexpr int kWesternCodePage = 1252;
constexpr int kIsoCodePageBase = 28590;

int currentAnsiCodePage = kWesternCodePage;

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
    if (!converter)
        throw Error(QCoreApplication::translate("CodePages", "The code page %1 is not known.").arg(codePage));
    return converter;
}

} // namespace

int ansiCodePage()
{
    return currentAnsiCodePage;
}

void setAnsiCodePageForLanguage(const QString& languageCode)
{
    static const QMap<QString, int> byLanguage{{"BG", 1251}, {"LT", 1257}};
    currentAnsiCodePage = byLanguage.value(languageCode.toUpper(), kWesternCodePage);
}

QString decodeText(QByteArrayView bytes, int codePage)
{
    QString text(2 * bytes.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    text.resize(ucnv_toUChars(openConverter(codePage).get(), reinterpret_cast<UChar*>(text.data()), int(text.size()),
                              bytes.data(), int(bytes.size()), &status));
    return text;
}

QString decodeTextStrictly(QByteArrayView bytes, int codePage)
{
    const auto converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    QString text(2 * bytes.size() + 1, Qt::Uninitialized);
    text.resize(ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int(text.size()), bytes.data(),
                              int(bytes.size()), &status));
    if (U_SUCCESS(status))
        return text;
    const QString lenient = decodeText(bytes, codePage);
    qsizetype bad = lenient.indexOf(QChar::ReplacementCharacter);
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
    qint64 lines = 0;
};

StrictTextDecoder::StrictTextDecoder(int codePage) : d(new Private{openConverter(codePage), codePage})
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(d->converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
}

StrictTextDecoder::~StrictTextDecoder() = default;

void StrictTextDecoder::decode(QByteArrayView bytes, QString& text, bool last)
{
    const qsizetype start = text.size();
    // A byte gives at most two UTF-16 units, and the converter may hold a few from the piece before.
    text.resize(start + 2 * bytes.size() + 16);
    UChar* target = reinterpret_cast<UChar*>(text.data()) + start;
    UChar* const targetEnd = reinterpret_cast<UChar*>(text.data()) + text.size();
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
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
    const auto converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstString(converter.get(), u"?", 1, &status);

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
    const QString text = decoder.decode(bytes);
    return marked || !decoder.hasError() ? text : decodeText(bytes, fallbackCodePage);
}

} // namespace quenley
