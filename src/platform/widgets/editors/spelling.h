#pragma once

#include <QStringList>
#include <QSyntaxHighlighter>

#include <future>
#include <memory>
#include <vector>

namespace quenley {

/// Checks words against Hunspell dictionaries; a word that any of them knows is right.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    static SpellChecker& instance();
    ~SpellChecker() override;

    /// Replaces the dictionaries with those of the folders, read in the background: each "<locale>.dic"
    /// of a known locale that has its ".aff". Of two with one name the first counts.
    void loadDictionaries(const QStringList& folders);
    /// The same once a document is first checked, so that a program reads no dictionary before it needs one.
    void offerDictionaries(const QStringList& folders);
    /// Starts reading the offered dictionaries, once.
    void readOffered();
    /// Such as "en-US"; empty until the dictionaries are read.
    QStringList languages() const;

    /// True for every word while there is no dictionary.
    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;
    /// Takes the word as right until the program ends.
    void ignore(const QString& word);

signals:
    void changed();

private:
    class Dictionary;
    using Dictionaries = std::vector<std::shared_ptr<Dictionary>>;

    SpellChecker() = default;
    static Dictionaries read(const QStringList& folders);

    Dictionaries m_dictionaries;
    QStringList m_offered;
    QSet<QString> m_ignored;
    std::future<void> m_loading;
};

/// Underlines the misspelt words of a document.
class SpellingMarks : public QSyntaxHighlighter
{
public:
    explicit SpellingMarks(QTextDocument* document);

    void setActive(bool active);
    /// A cursor that selects the misspelt word at `position`; a null cursor when there is none.
    QTextCursor misspeltWordAt(const QTextCursor& position) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    bool m_active = true;
};

} // namespace quenley
