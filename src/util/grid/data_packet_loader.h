#pragma once

#include "util/xml/data_packet.h"

namespace quenley {

class DataSet;

/// Makes the data set a table in memory with the packet's columns and rows. A value that a row lacks is null. A packet
/// with a value that its column's type cannot hold whole is refused, and the data set is left as it was.
void LoadMemTableFromXMLDataPacket(DataSet& table, const TXMLDatapacketDocument& packet);
void LoadMemTableFromXMLDataPacket(DataSet& table, const xml::Document& document);
void LoadMemTableFromXMLDataPacket(DataSet& table, const QByteArray& xml);

} // namespace quenley
