#pragma once

#include "platform/report/engine/body.h"

namespace quenley::report {

/// One page of the template, compiled: it fills as many pages of the document as its bands need.
class Pager : private Flow
{
public:
    Pager(Context& context, const Node& page, PageProgress progress);

    void print(Document& document);

private:
    struct Heading
    {
        const Band* band;
        Block block;
    };

    void place(const Band& band, Block block) override;
    void release(const Band& band) override;
    void placeWaiting();
    void put(Block block);
    void append(Block block);

    void startPage();
    void endPage();
    void startColumn();
    void endColumn();
    void nextColumn();
    void nextPage();
    void appendBands(const QString& kind, Block::Part part);
    void appendBandsAtBottom(const QString& kind, double bottom);
    double heightOf(const QString& kind);
    double room() const { return m_bottom - m_y; }

    Counters& m_counters;
    QString m_name;
    PageSetup m_setup;
    PageProgress m_progress;
    Body m_body;
    std::map<QString, std::deque<Band>> m_pageBands; ///< By kind.

    Document* m_document = nullptr;
    std::vector<Heading> m_waiting; ///< Until the band that they are kept with comes.
    std::vector<Heading> m_repeated;
    bool m_inColumns = false; ///< The title is over.
    int m_column = 0;
    double m_columnsTop = 0;
    double m_freshY = 0; ///< Where a column starts that has nothing but its headers.
    double m_y = 0;
    double m_bottom = 0;
};

} // namespace quenley::report
