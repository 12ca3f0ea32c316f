#pragma once

#include "platform/report/document/document.h"

class QPagedPaintDevice;

namespace quenley::report {

/// Paints the pages from `first` to `last`, counted from 1, each on paper of its own size.
void paintPages(const Document& document, QPagedPaintDevice& device, int first, int last);

/// Asks for the printer and the pages, and prints.
void print(const Document& document);

} // namespace quenley::report
