#pragma once
#include <string>
#include <string_view>

class CArchiveReader;
class CArchiveWriter;

// The program version as "major.minor(two digits).build.revision", "1.02.0.0" in this build.
std::string GetProgramVersion();
// Replaces "," by "." and reads the leading decimal number (C locale); 0.0 when there is none.
double ParseVersionNumber(std::string_view text);

// "Velora Version :<program version>", the first string of every project and results file.
std::string versionHeaderText();
void writeVersionHeader(CArchiveWriter& archive);

// The file version of a whole file, probed from its first bytes: the number after "Version :"
// within the first 70 bytes of a file longer than 72 bytes, 1.0 when the text has no "Version",
// and the program's own version for a file of 72 bytes or less.
double probeFileVersion(std::string_view fileBytes);
// Skips the version header, which only files above version 1.0 carry.
void skipVersionHeader(CArchiveReader& archive, double fileVersion);
