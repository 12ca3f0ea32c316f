#pragma once

#include "platform/report/engine/contents.h"

namespace quenley::report {

/// A compiled object of a band.
class BandObject : public Element
{
public:
    /// The highlights of the band apply before the object's own.
    BandObject(Context& context, const Node& node, const Scope& scope, const QList<Node>& bandHighlights);

    const QRectF& rect() const { return m_rect; }
    /// Takes over what the script has changed, and answers whether it has.
    bool refresh();
    /// Appends the object's items for the current record, and answers the height that they need.
    double print(std::vector<Item>& items);
    /// Whether it is one item, whose height follows that of its row.
    bool isCell() const { return m_isCell; }

private:
    void load();
    LookPointer currentLook();

    Context& m_context;
    QString m_name;
    QString m_fieldFormat;
    Content m_content;
    bool m_isCell;
    QList<Node> m_highlights;
    std::vector<std::function<bool()>> m_tests;
    QHash<quint64, LookPointer> m_looks; ///< By the set of highlights that apply.
    QRectF m_rect;
    bool m_grows = false;
};

/// A compiled band. Objects with the same top and height form a row: it is as high as the highest of them, closes up
/// when none of them is printed, and pushes down what is below it.
class Band : public Element
{
public:
    Band(Context& context, const Node& node, const Scope& outer);

    struct Options
    {
        bool newPage = false;
        bool keepTogether = false;
        bool keepWithNext = false;
        bool repeat = false;
        bool showEmpty = false;
    };

    const Options& options() const { return m_options; }
    double designedHeight() const { return m_height; }

    /// The band for the current record; nothing when it is not to be printed.
    std::optional<Block> compose();
    /// Adds the current record to the totals that other bands show over this one.
    void countRecord() { addToTotals(false); }
    void restartTotals();

private:
    struct Row
    {
        double top;
        double bottom;
        std::vector<size_t> objects = {};
        std::vector<size_t> rowsAbove = {}; ///< Directly above, with none between.
    };

    /// Which items of the block one object printed.
    struct Printed
    {
        size_t first = 0;
        size_t end = 0;
        double height = 0;
    };

    void findRows();
    Block layOut();
    void settleRows(Block& block, const std::vector<Printed>& printed) const;
    void addToTotals(bool shownHere);

    bool m_isData;
    Options m_options;
    double m_height;
    std::vector<BandObject> m_objects;
    std::vector<Row> m_rows; ///< From the top down; the last is the lower edge of the band.
    const std::vector<Total*>& m_totalsOver;
    const std::vector<Total*>& m_totalsShown;
};

} // namespace quenley::report
