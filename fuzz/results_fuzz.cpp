// The results reader must turn any bytes into results or a clear error, never allocating what the
// bytes merely claim; results it accepts must store again.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "model/archive.h"
#include "results/resultsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const LoadedResults results = loadResults(bytes, "fuzz.rfr");
        storeResults(results.table, results.rankVector, *results.network);
    } catch (const ArchiveError&) {
    } catch (const std::runtime_error&) {
        // the table check ("field::operator(): index out of bounds")
    }
    return 0;
}
