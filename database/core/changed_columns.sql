-- A procedure that takes CHANGED_COLUMNS, each column its caller changed between commas (",NAME,OTHER,"; blank for
-- none), writes only those: a colleague may have changed another since the caller read the row, and the value the
-- caller read would put that back. The value it writes to COLUMN is the caller's where the list names it, else STORED,
-- the column of the row it holds.
@macro changed_or_stored(COLUMN, STORED)
iif(position(',${COLUMN},' in :CHANGED_COLUMNS) > 0, :${COLUMN}, ${STORED})
@end
