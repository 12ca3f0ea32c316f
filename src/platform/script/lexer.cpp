/*
 * Turns source text into tokens on demand and keeps exactly one of them ready. scan() skips blanks
 * and comments, notes the position and chooses a scanner by the first character; take(), accept()
 * and takeReference() all finish by scanning the next token. Text is consumed through advance(),
 * which keeps offset, line and column in step. Since the state consists of plain members, copying
 * a lexer saves a place to return to.
 */
#include "platform/script/lexer.h"

#include <QSet>

#include <cmath>
#include <cstring>

namespace quenley::script {
namespace {

bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

bool isWordCharacter(QChar c)
{
    // Letters of any alphabet count. `#` may continue a word but not start one, since scan() takes
    // a leading `#` as a character code.
    return c.isLetterOrNumber() || c == '_' || c == '#';
}

bool isReserved(const QString& word)
{
    static const QSet<QString> words{"and",  "array", "begin",  "case",    "const",     "div",      "do",  "downto",
                                     "else", "end",   "except", "finally", "for",       "function", "if",  "in",
                                     "mod",  "not",   "of",     "or",      "procedure", "repeat",   "shl", "shr",
                                     "then", "to",    "try",    "until",   "var",       "while",    "xor"};
    return words.contains(word.toLower());
}

} // namespace

bool Token::is(const char* wordOrSymbol) const
{
    // Literals and quoted names never match, so the text 'end' or the name "end" is not mistaken
    // for the keyword.
    return (kind == Word || kind == Symbol) && text.compare(QLatin1String(wordOrSymbol), Qt::CaseInsensitive) == 0;
}

Lexer::Lexer(const QString& source) : m_source(source)
{
    scan();
}

bool Lexer::atIdentifier() const
{
    return m_token.kind == Token::Word && !isReserved(m_token.text);
}

Token Lexer::take()
{
    // Copied first, because scan() overwrites m_token.
    Token taken = m_token;
    scan();
    return taken;
}

bool Lexer::accept(const char* wordOrSymbol)
{
    const bool found = at(wordOrSymbol);
    if (found)
        scan();
    return found;
}

void Lexer::expect(const char* wordOrSymbol)
{
    if (!accept(wordOrSymbol))
        fail(tr("'%1' expected").arg(wordOrSymbol));
}

Token Lexer::takeIdentifier()
{
    if (!atIdentifier())
        fail(tr("Identifier expected"));
    return take();
}

QString Lexer::takeReference()
{
    // The `<` is already consumed, so m_offset stands on the first raw character. Scanning
    // continues after `>`.
    const qsizetype closing = m_source.indexOf('>', m_offset);
    if (closing < 0)
        fail(tr("'%1' expected").arg('>'));
    const QString reference = m_source.mid(m_offset, closing - m_offset);
    advance(reference.size() + 1);
    scan();
    return reference.trimmed();
}

void Lexer::fail(const QString& reason) const
{
    throw ScriptError(reason, m_token.position);
}

QChar Lexer::peek(int ahead) const
{
    // Past the end this gives a null character, which callers rely on to stop.
    return m_offset + ahead < m_source.size() ? m_source[m_offset + ahead] : QChar();
}

bool Lexer::follows(const char* text) const
{
    return QStringView(m_source).mid(m_offset).startsWith(QLatin1String(text));
}

void Lexer::advance(qsizetype count)
{
    for (; count > 0 && m_offset < m_source.size(); --count) {
        if (m_source.at(m_offset++) == '\n')
            m_position = {m_position.line + 1, 1};
        else
            ++m_position.column;
    }
}

// The predicate must reject the null character: advance() does nothing at the end of the text, so
// the loop would not finish otherwise.
QString Lexer::takeWhile(bool (*belongs)(QChar))
{
    const qsizetype start = m_offset;
    while (belongs(peek()))
        advance();
    return m_source.mid(start, m_offset - start);
}

QString Lexer::takeQuoted()
{
    const QChar quote = peek();
    QString text;
    // A doubled quote keeps the loop going and adds one quote: 'it''s' becomes it's. The text must
    // close on its own line.
    for (advance(); peek() != quote || peek(1) == quote; advance()) {
        if (m_offset >= m_source.size() || peek() == '\n')
            fail(tr("The closing quote is missing"));
        text += peek();
        if (peek() == quote)
            advance();
    }
    advance();
    return text;
}

void Lexer::scan()
{
    skipBlanksAndComments();
    // Resets the kind to End, which is what remains if no text is left. The position is set before
    // scanning so that fail() points to the start of a broken token.
    m_token = {.position = m_position};
    const QChar first = peek();
    if (m_offset >= m_source.size())
        return;
    if (first.isLetter() || first == '_') {
        m_token.kind = Token::Word;
        m_token.text = takeWhile(isWordCharacter);
    } else if (first == '"') {
        m_token.kind = Token::QuotedName;
        m_token.text = takeQuoted();
    } else if (isDigit(first) || first == '$') {
        scanNumber();
    } else if (first == '\'' || first == '#') {
        scanString();
    } else {
        scanSymbol();
    }
}

void Lexer::skipBlanksAndComments()
{
    for (;;) {
        if (peek().isSpace())
            advance();
        else if (follows("//"))
            takeWhile([](QChar c) { return c != '\n' && !c.isNull(); });
        else if (follows("{"))
            skipPast("}");
        else if (follows("(*"))
            skipPast("*)");
        else
            return;
    }
}

void Lexer::skipPast(const char* closing)
{
    const qsizetype end = m_source.indexOf(QLatin1String(closing), m_offset);
    // Thrown directly, because m_token still holds the previous token and fail() would report its
    // position.
    if (end < 0)
        throw ScriptError(tr("The comment is not closed"), m_position);
    advance(end - m_offset + std::strlen(closing));
}

void Lexer::scanNumber()
{
    m_token.kind = Token::Literal;
    bool valid = false;
    if (peek() == '$') {
        advance();
        // Hexadecimal has no fallback to a floating number: digits beyond a signed 64-bit integer
        // are an error.
        m_token.value = takeWhile(isWordCharacter).toLongLong(&valid, 16);
    } else {
        const qsizetype start = m_offset;
        const QString whole = takeWhile(isDigit);
        // A point belongs to the number only if a digit follows, so `1..5` becomes 1, `..` and 5.
        if (peek() == '.' && isDigit(peek(1))) {
            advance();
            takeWhile(isDigit);
        }
        if (peek().toLower() == 'e' && isDigit(peek(peek(1) == '-' || peek(1) == '+' ? 2 : 1))) {
            // Skips the `e` with its sign or first digit; the condition has made sure that a digit
            // is there.
            advance(2);
            takeWhile(isDigit);
        }
        const QString text = m_source.mid(start, m_offset - start);
        // The texts are equal only without fraction and exponent. An integer too large for 64 bits
        // leaves `valid` false and is read as a floating number instead.
        if (text == whole)
            m_token.value = text.toLongLong(&valid);
        if (!valid)
            m_token.value = text.toDouble(&valid);
    }
    if (!valid)
        fail(tr("Invalid number"));
}

void Lexer::scanString()
{
    QString text;
    // Adjacent pieces form one literal: 'x'#65'y' gives xAy. A `#` without digits, or with a
    // number above 65535, is an error.
    while (peek() == '\'' || peek() == '#') {
        if (peek() == '\'') {
            text += takeQuoted();
            continue;
        }
        advance();
        bool valid = false;
        text += QChar(takeWhile(isDigit).toUShort(&valid));
        if (!valid)
            fail(tr("Invalid number"));
    }
    m_token.kind = Token::Literal;
    m_token.value = text;
}

void Lexer::scanSymbol()
{
    // Pairs are tried first, or `<=` would split in two. Any other character becomes a symbol by
    // itself, and it is up to the parser to reject it.
    const bool isPair = follows(":=") || follows("<=") || follows(">=") || follows("<>") || follows("..");
    m_token.kind = Token::Symbol;
    m_token.text = m_source.mid(m_offset, isPair ? 2 : 1);
    advance(m_token.text.size());
}

} // namespace quenley::script
