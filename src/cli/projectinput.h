#pragma once
#include <optional>
#include <string>

class CNetwork;
class CVeloraDoc;
class JsonWriter;

// Opens the project a command works on and picks its network: the one named by --network (model
// text), or the project's current network. Throws CliFailure when the file is not a project or has
// no such network, and the readers' FileError and ArchiveError when it cannot be read.
CNetwork& openProjectNetwork(const std::string& path, const std::optional<std::string>& networkName,
                             CVeloraDoc& doc);

// A network as JSON, with its nodes and their metadata; text converted to UTF-8. `key` is the
// name the project's networks map holds it under, or nullptr for a network without key.
void writeNetworkJson(JsonWriter& json, const CNetwork& network, const std::string* key);

// Refuses a network that holds values no network should carry, naming the first few by node and
// field (CliFailure, exit status 2, naming the project).
void refuseImplausibleValues(const std::string& project, const CNetwork& network);
