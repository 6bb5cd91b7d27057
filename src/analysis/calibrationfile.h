#pragma once
#include <optional>
#include <string>

#include "analysis/calibration.h"

class CVeloraDoc;

// A calibration as it is kept beside a project: the whole result of calibrateChannel as JSON,
// {"parameters": {"buildingAttenuationDb": [5], "pathLossExponent": n}, "nominal": {...},
// "used": [5], "atLimit": {"buildingAttenuationDb": [5], "pathLossExponent": b}, "links": n,
// "before": {"agreement", "medianAbsLog2Ratio"}, "after": {...}, "frequencyBand": b}.
std::string calibrationJson(const CalibrationResult& calibration, int frequencyBand);
// The same object on one line, its first member "file": `file` (UTF-8), for a report of the fit.
std::string calibrationJsonLine(const CalibrationResult& calibration, int frequencyBand,
                                const std::string& file);
void writeCalibrationFile(const std::string& path, const CalibrationResult& calibration, int frequencyBand);

// What a run takes from a calibration file: the parameters, and the band they were fitted for when
// the file says so.
struct CalibrationFile {
    ChannelParameters parameters;
    std::optional<int> frequencyBand;
};

// Reads and checks a calibration file: FileError when it cannot be read, ArchiveError naming the
// byte offset or the field when it holds no calibration (not JSON, a parameter missing, not a
// number, or outside what a channel can be: attenuations of -50 to 200 dB, exponents of 1 to 10).
CalibrationFile readCalibrationFile(const std::string& path);
CalibrationFile parseCalibration(const std::string& text, const std::string& fileName);

// The parameters for a run of a network on band `frequencyBand`; throws std::runtime_error when
// the file was fitted for another band.
ChannelParameters calibrationForBand(const CalibrationFile& file, int frequencyBand);

// The calibration kept beside a project for a network on `frequencyBand`: nothing when the project
// has no path or no calibration file; the readers' errors, and std::runtime_error for another band.
std::optional<ChannelParameters> readProjectCalibration(const std::string& projectPath, int frequencyBand);

// The document holds its project's calibration (the file's text) from the moment it is opened or
// calibrated, and the project's saves write it beside the project again.
// Reads the calibration file beside the project into the document (nothing when there is none);
// FileError when it exists but cannot be read.
void loadProjectCalibration(CVeloraDoc& doc, const std::string& projectPath);
// Records a calibration just fitted (and written beside the project) in the document.
void keepProjectCalibration(CVeloraDoc& doc, const CalibrationResult& calibration, int frequencyBand);
// The document's calibration for a network on `frequencyBand`, named `fileName` in errors: nothing
// when it has none; ArchiveError when its text is no calibration, std::runtime_error for another band.
std::optional<ChannelParameters> documentCalibration(const CVeloraDoc& doc, int frequencyBand,
                                                     const std::string& fileName);
// Writes the document's calibration beside the project saved as `projectPath`; nothing without one.
void saveProjectCalibration(const CVeloraDoc& doc, const std::string& projectPath);

// Where a project's calibration is kept: "<project>.calibration.json" beside the project file
// (the extension of the project replaced).
std::string calibrationPathOf(const std::string& projectPath);
