// Any text must either read as a calibration within what a channel can be, or be refused with the
// reader's error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/calibrationfile.h"
#include "model/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const CalibrationFile file = parseCalibration(text, "fuzz.calibration.json");
        for (double a : file.parameters.buildingAttenuationDb)
            if (!std::isfinite(a))
                std::abort();
        if (!std::isfinite(file.parameters.pathLossExponent))
            std::abort();
    } catch (const ArchiveError&) {
    }
    return 0;
}
