#pragma once

namespace quenley {

/// The working papers' families of raw files, which an engagement takes to an offline copy after every other area's:
/// "WorkingPapers", the state of each paper (marks, comment, number, folder), its free texts, the tickmarks with their
/// links and the files of the papers and tickmarks; a family per kind of paper, "WorkingPapers-" followed by the
/// kind's ID, with the kind's own rows and files; and last "WorkingPapers-acl", every member's access to the sections
/// and papers. Only what the member may read leaves the server: a paper he may not read goes without its state, texts,
/// rows, tickmarks and files. On the copy each row is updated when it is there already, as the methodology's copy may
/// have made it.
void RegisterWorkingPaperRawFiles();

/// The return of the kinds' rows from an offline copy: on the copy, per kind what was made there ("-i") and what was
/// changed there ("-u"), and of the questions' and procedures' files the same ("-files-i", "-files-u"), with the
/// tickmarks put on lead schedules' cells ("-tm-i"); on the server, through views that skip what the member may not
/// change now. A row that the server made meanwhile takes the copy's answer, and the files attached to it on the copy
/// land in the server row's folder, made for it when it has none; a new file gets a key of the server's. What the
/// copy deleted of these rows stays on the server.
void RegisterWorkingPaperChanges();

} // namespace quenley
