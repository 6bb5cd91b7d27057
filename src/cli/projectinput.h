#pragma once
#include <iosfwd>
#include <string>

class CNetwork;
class CVeloraDoc;
class JsonWriter;

// Opens the project a command works on and picks its network: the one named by --network, or the
// project's current network. Prints one sentence to `err` ("velora COMMAND: ...") and returns
// nullptr when the file cannot be read, is not a project, or has no such network.
CNetwork* openProjectNetwork(const char* command, const std::string& path, const std::string* networkName,
                             CVeloraDoc& doc, std::ostream& err);

// A network as JSON, with its nodes and their metadata; text converted to UTF-8. `key` is the
// name the project's networks map holds it under, or nullptr for a network without key.
void writeNetworkJson(JsonWriter& json, const CNetwork& network, const std::string* key);
