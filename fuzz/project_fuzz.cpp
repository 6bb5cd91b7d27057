// The project reader must turn any bytes into either a project or an archive error; a project it
// accepts must store and load again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/archive.h"
#include "model/projectfile.h"
#include "model/veloradoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CVeloraDoc doc;
    try {
        loadProject(doc, bytes, "fuzz.rfp");
    } catch (const ArchiveError&) {
        return 0;
    }
    CVeloraDoc again;
    loadProject(again, storeProject(doc), "again.rfp");
    return 0;
}
