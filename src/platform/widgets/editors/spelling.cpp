/*
 * Finds the words that no loaded Hunspell dictionary knows and underlines them in a document. The
 * first SpellingMarks starts the reading of the offered dictionaries on a worker thread; the
 * result goes back to the checker's own thread, which stores it and emits changed(), and the marks
 * then go over their documents again. Highlighting and the lookup at a cursor both use
 * misspeltWords(), so what is underlined and what can be corrected agree.
 */
#include "platform/widgets/editors/spelling.h"

#include "platform/widgets/theme/theme.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextCursor>

#include <hunspell.hxx>
#include <unicode/unistr.h>

#include <algorithm>

namespace quenley {
namespace {

/// The words that the checker objects to. Codes, addresses and abbreviations in capitals are left alone.
QList<QRegularExpressionMatch> misspeltWords(const QString& text)
{
    // The first alternative takes a whole run of non-spaces that looks like an address and
    // discards it, with the search going on behind it; the second takes words, with apostrophes
    // inside them. So "see a@b, don't" yields "see" and "don't". Unicode properties let \w match
    // letters beyond ASCII.
    static const QRegularExpression token(R"(\S*(?:://|@|www\.)\S*(*SKIP)(*F)|[\w\p{M}]+(?:['’]\w+)*)",
                                          QRegularExpression::UseUnicodePropertiesOption);
    QList<QRegularExpressionMatch> found;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        const QString word = match.captured();
        const bool isCode = std::ranges::any_of(word, [](QChar c) { return c.isDigit() || c == '_'; });
        // The second comparison keeps scripts without upper and lower case from passing as
        // capitals, since there both forms equal the word.
        const bool inCapitals = word == word.toUpper() && word != word.toLower();
        if (word.size() > 1 && !isCode && !inCapitals && !SpellChecker::instance().isCorrect(word))
            found << match;
    }
    return found;
}

} // namespace

// One language's Hunspell engine with the encoding of its files. Words are turned from UTF-16 into
// that encoding on the way in, and suggestions back on the way out.
class SpellChecker::Dictionary
{
public:
    Dictionary(QString name, const QString& affixFile, const QString& wordFile)
        : language(std::move(name)),
          m_engine(QFile::encodeName(affixFile), QFile::encodeName(wordFile)),
          m_encoding(QByteArray::fromStdString(m_engine.get_dict_encoding()).replace("microsoft-", ""))
    {
    }

    bool knows(const QString& word) { return m_engine.spell(encode(word)); }

    QStringList suggest(const QString& word)
    {
        QStringList words;
        for (const std::string& bytes : m_engine.suggest(encode(word))) {
            const icu::UnicodeString text(bytes.data(), int(bytes.size()), m_encoding);
            words << QString::fromUtf16(text.getBuffer(), text.length());
        }
        return words;
    }

    const QString language;

private:
    std::string encode(QString word) const
    {
        // A typographic apostrophe is looked up as a plain one, so that both spellings of "don't"
        // get the same answer.
        word.replace(u'’', u'\'');
        const icu::UnicodeString text(reinterpret_cast<const char16_t*>(word.utf16()), int(word.size()));
        // Room for four bytes per UTF-16 unit, so 20 for a word of five. extract() returns the
        // length it needed, and the string is cut to that.
        std::string bytes(std::size_t(word.size()) * 4, '\0');
        bytes.resize(text.extract(0, text.length(), bytes.data(), uint32_t(bytes.size()), m_encoding));
        return bytes;
    }

    // Must stay declared before m_encoding, which is initialised by asking the engine for its
    // encoding.
    Hunspell m_engine;
    QByteArray m_encoding;
};

SpellChecker& SpellChecker::instance()
{
    static SpellChecker checker;
    return checker;
}

SpellChecker::~SpellChecker() = default;

void SpellChecker::loadDictionaries(const QStringList& folders)
{
    // An earlier reading is waited for, so that its result is posted before the new one and cannot
    // replace it later. A future that was never set must not be waited on, hence the test.
    if (m_loading.valid())
        m_loading.wait();
    m_loading = std::async(std::launch::async, [this, folders] {
        // The capture runs read() here on the worker thread; the body is queued to the checker's
        // thread, so m_dictionaries is not changed while a check there is using it.
        QMetaObject::invokeMethod(this, [this, dictionaries = read(folders)] {
            m_dictionaries = dictionaries;
            emit changed();
        });
    });
}

void SpellChecker::offerDictionaries(const QStringList& folders)
{
    m_offered = folders;
}

void SpellChecker::readOffered()
{
    // The exchange empties the offer, so the later documents that call this start no second
    // reading.
    if (!m_offered.isEmpty())
        loadDictionaries(std::exchange(m_offered, {}));
}

SpellChecker::Dictionaries SpellChecker::read(const QStringList& folders)
{
    Dictionaries dictionaries;
    QSet<QString> seen;
    for (const QDir folder : folders) {
        for (const QFileInfo& words : folder.entryInfoList({"*.dic"}, QDir::Files)) {
            const QString language = words.completeBaseName().replace('_', '-');
            // Cuts "dic" off the path and puts "aff" in its place: "en_US.dic" needs "en_US.aff"
            // beside it.
            const QString affixes = words.filePath().chopped(3) + "aff";
            if (!QFile::exists(affixes) || QLocale(language).language() == QLocale::C || seen.contains(language))
                continue;
            // Noted only after the tests above, so a word file that lacks its affix file does not
            // keep a complete one in a later folder from being taken.
            seen << language;
            dictionaries.push_back(std::make_shared<Dictionary>(language, affixes, words.filePath()));
        }
    }
    return dictionaries;
}

QStringList SpellChecker::languages() const
{
    QStringList names;
    for (const auto& dictionary : m_dictionaries)
        names << dictionary->language;
    return names;
}

bool SpellChecker::isCorrect(const QString& word) const
{
    return m_dictionaries.empty() || m_ignored.contains(word) ||
           std::ranges::any_of(m_dictionaries, [&](const auto& dictionary) { return dictionary->knows(word); });
}

QStringList SpellChecker::suggestions(const QString& word) const
{
    QStringList words;
    // At most five from each dictionary, in the order of the dictionaries, so that one language
    // does not crowd out the others.
    for (const auto& dictionary : m_dictionaries)
        words << dictionary->suggest(word).mid(0, 5);
    words.removeDuplicates();
    return words;
}

void SpellChecker::ignore(const QString& word)
{
    m_ignored << word;
    emit changed();
}

SpellingMarks::SpellingMarks(QTextDocument* document) : QSyntaxHighlighter(document)
{
    connect(&SpellChecker::instance(), &SpellChecker::changed, this, &QSyntaxHighlighter::rehighlight);
    // Comes after the connection above, so the document is highlighted again once the dictionaries
    // have arrived.
    SpellChecker::instance().readOffered();
}

void SpellingMarks::setActive(bool active)
{
    if (std::exchange(m_active, active) != active)
        rehighlight();
}

QTextCursor SpellingMarks::misspeltWordAt(const QTextCursor& position) const
{
    const QTextBlock block = position.block();
    const int offset = position.positionInBlock();
    for (const QRegularExpressionMatch& match : misspeltWords(m_active ? block.text() : QString())) {
        // Both ends count as inside: a word from 4 to 9 is found at offsets 4 and 9 alike, so a
        // cursor just behind it still hits.
        if (match.capturedStart() > offset || match.capturedEnd() < offset)
            continue;
        QTextCursor word(block);
        // Matches count from the start of the block, cursors from the start of the document: in a
        // block that begins at 100, a word from 4 to 9 is selected from 104 to 109.
        word.setPosition(block.position() + int(match.capturedStart()));
        word.setPosition(block.position() + int(match.capturedEnd()), QTextCursor::KeepAnchor);
        return word;
    }
    return {};
}

void SpellingMarks::highlightBlock(const QString& text)
{
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark.setUnderlineColor(themeColor(Tone::Negative));
    // While inactive an empty text is searched, which finds nothing. The highlighter drops a
    // block's earlier formats on each pass, so the old underlines vanish.
    for (const QRegularExpressionMatch& match : misspeltWords(m_active ? text : QString()))
        setFormat(int(match.capturedStart()), int(match.capturedLength()), mark);
}

} // namespace quenley
