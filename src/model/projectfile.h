#pragma once
#include <string>
#include <string_view>

class CVeloraDoc;

// What a file holds, told by its bytes and not by its name (an extensionless or upper-case name is
// read like any other): a results file has its results block right after the version header, a
// project the version header or, in files of version 1.0, none; anything else is neither.
enum class DocumentFileKind { Project, Results, Other };
DocumentFileKind documentFileKindOf(std::string_view fileBytes);
// The sentence for a file that is neither a project nor a results file.
std::string notAVeloraFileMessage(const std::string& path);

// The bytes of a project file: version header, network count, keyed network records.
std::string storeProject(const CVeloraDoc& doc);
// Reads a project from the bytes of a whole file into `doc`, replacing its networks; sets the
// document's file version. Throws ArchiveError for a file that does not hold what it claims; the
// document then keeps the networks it had (the caller empties it, see OnOpenDocument).
void loadProject(CVeloraDoc& doc, std::string_view fileBytes, const std::string& fileName);

// Opening a file into the document: the document is emptied, then a project is loaded and the
// document marked as not modified. A results file is not read here: the returned kind tells the
// caller to hand the file to the results loader (the document stays empty; its file version is set).
// A file that is neither throws FileError, never opening as an empty project. On an error
// (FileError, ArchiveError) the document is emptied again and the error is passed on.
DocumentFileKind OnOpenDocument(CVeloraDoc& doc, const std::string& path);
// Saves the document safely; clears the modified flag on success. Throws FileError on failure, the
// old file then stays as it was and the document stays modified.
void OnSaveDocument(CVeloraDoc& doc, const std::string& path);
// The name a project is saved under: ".rfp" is appended unless the last "." is the fourth
// character from the end ("plan" and "plan.v2" get ".rfp", "plan.txt" stays).
std::string projectSaveName(const std::string& chosenName);
// The name proposed by Save As for an untitled document: its title cut before any ":", "/" or "\",
// at most 256 characters, then ".rfp".
std::string proposedProjectName(const std::string& title);
// The platform's new-document step: the document is emptied.
void OnNewDocument(CVeloraDoc& doc);
