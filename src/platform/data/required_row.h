#pragma once

#include "platform/data/data_set.h"
#include "platform/data/rows/row_writer.h"

namespace quenley {

/// An editor's record read by the key it was given must be there: without it the editor would take the empty record
/// for a new one, and its Save would add a record with what the user typed. Read committed on the server may pass over
/// a row just as a colleague's save of it lands, so an empty answer is read once more; a row still missing was deleted
/// or is hidden from the user, and is refused with the data sets' message.
inline void requireRow(DataSet& record)
{
    if (record.isEmpty())
        record.open(record.params());
    if (record.isEmpty())
        throw RowWriter::rowIsGone();
}

} // namespace quenley
