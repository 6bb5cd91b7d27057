// The string database reader must turn any bytes into either a database or a parse error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "strings/xmldbase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXMLDBase database;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (database.LoadDatabase(bytes)) {
        std::string text;
        database.LookupText("IDS_UNTITLED", text, "eng");
    } else if (database.lastError().empty()) {
        __builtin_trap(); // a failed load must say why
    }
    return 0;
}
