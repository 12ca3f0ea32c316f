#pragma once

#include "util/xml/data_packet.h"

namespace quenley {

class DataSet;

/// Makes the data set a table in memory with the packet's columns and rows. A value that a row lacks is null.
/// After an error it may hold some of the rows.
void LoadMemTableFromXMLDataPacket(DataSet& table, const TXMLDatapacketDocument& packet);
void LoadMemTableFromXMLDataPacket(DataSet& table, const xml::Document& document);
void LoadMemTableFromXMLDataPacket(DataSet& table, const QByteArray& xml);

} // namespace quenley
