#pragma once

#include "platform/office/package/custom_xml_parts.h"

namespace quenley {

enum class Story { Main, Header, Footer, Footnotes, Endnotes, TextBox };

/// A tagged or bound region of a Word document.
struct ContentControl
{
    QString id; ///< Valid while the document is open.
    QString tag;
    QString title;
    Story story = Story::Main;
    bool isRichText = false;
    bool isLocked = false; ///< The user may not change its contents.
    std::optional<DataBinding> binding;
    QString dateFormat;
};

/// Carries a document's content controls through the office, which keeps only some of them and forgets their tags.
///
/// For the time in the office a control is a hidden bookmark named by its id. Inside the bookmark of a short one stands
/// a plain control of the kind that the office does know, the guard: it shows the bounds, and it keeps text that is
/// typed at an edge, or over the whole content, within them.
class ContentControlMarks
{
public:
    ContentControlMarks() = default;
    /// Turns the package's controls into bookmarks.
    explicit ContentControlMarks(OfficePackage& package);
    /// Turns the bookmarks of a package that the office saved into controls again.
    void restore(OfficePackage& package) const;

    /// In the order of the document, outer ones first.
    QList<ContentControl> controls() const;
    bool isGuarded(const QString& id) const;
    /// Whether the control takes up whole paragraphs rather than a part of one.
    bool fillsParagraphs(const QString& id) const;
    /// Whether a text is the prompt that the control shows while it is empty.
    bool isPrompt(const QString& id, const QString& text) const;

private:
    /// What a control encloses.
    enum class Extent { Runs, AllRuns, Blocks, Rows, Cells };

    struct Mark
    {
        ContentControl control;
        xml::Element properties;
        Extent extent;
        QString text;
        bool guarded;
    };

    static Extent extentOf(const xml::Element& control);
    void mark(const xml::Element& control, Story story);
    const Mark* markNamed(const QString& bookmark) const;
    void restoreIn(const xml::Element& root) const;
    void removeGuard(const xml::Element& guard) const;
    static void wrap(const Mark& mark, const xml::Element& start, const xml::Element& end);

    QList<Mark> m_marks;
};

/// Whether a Word package has content controls in any of its stories; a package that cannot be read counts as having
/// them, so that the office's own reading says what is wrong with it.
bool hasContentControls(const QByteArray& package);

} // namespace quenley
