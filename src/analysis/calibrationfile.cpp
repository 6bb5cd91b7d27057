/*
 * Turns a channel calibration into JSON text and back, and carries that text between the file
 * beside a project and the project's document. Writing goes through calibrationObject, which fixes
 * the members and their order for both the indented file and the one-line report. Reading goes
 * through parseCalibration, which checks nesting, syntax and ranges, and then calibrationForBand,
 * which refuses a fit for another band. The document holds plain text, so a malformed calibration
 * is noticed when documentCalibration parses it, not when it is loaded.
 */
#include "analysis/calibrationfile.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/jsonshape.h"
#include "model/archive.h"
#include "model/safefile.h"
#include "model/veloradoc.h"

namespace {

// Written in the order of its fields; read into sorted objects, which take a key without a scan.
using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

// A calibration is a few hundred bytes; anything far larger is no calibration file.
constexpr std::size_t kMaxCalibrationBytes = std::size_t{1} << 20;
// Deeper nesting than the file's own is refused before it costs memory.
constexpr int kMaxDepth = 8;

Json parametersJson(const ChannelParameters& p)
{
    return {{"buildingAttenuationDb", p.buildingAttenuationDb}, {"pathLossExponent", p.pathLossExponent}};
}

// NaN (no link to compare) is written as null.
Json agreementJson(const ModelAgreement& a)
{
    // Infinities become null as well, since JSON has no number for them either.
    const auto number = [](double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); };
    return {{"agreement", number(a.agreement)}, {"medianAbsLog2Ratio", number(a.medianAbsLog2Ratio)}};
}

class CalibrationReader {
public:
    explicit CalibrationReader(std::string fileName) : m_strFileName(std::move(fileName)) {}

    // The offset stays 0 for problems found after parsing, because parsed values no longer know
    // their place in the text; the field name locates them instead. Callers rely on this never
    // returning: they use the iterator they just tested without another check.
    [[noreturn]] void fail(const std::string& field, const std::string& problem, std::size_t offset = 0) const
    {
        throw ArchiveError(m_strFileName, offset, field, problem);
    }

    double number(const ReadJson& object, const char* key, const std::string& field, double lowest,
                  double highest) const
    {
        const auto found = object.find(key);
        if (found == object.end())
            fail(field, "missing");
        if (!found->is_number())
            fail(field, "not a number");
        const double value = found->get<double>();
        // Written as a negated range so that a NaN, for which both comparisons are false, would be
        // refused too. Both limits themselves are allowed.
        if (!(value >= lowest && value <= highest))
            fail(field, "outside " + Json(lowest).dump() + " to " + Json(highest).dump());
        return value;
    }

    ChannelParameters parameters(const ReadJson& root) const
    {
        const auto found = root.find("parameters");
        if (found == root.end() || !found->is_object())
            fail("parameters", "missing or not an object");
        const ReadJson& p = *found;
        ChannelParameters result;
        const auto attenuations = p.find("buildingAttenuationDb");
        // The order matters: the iterator is tested before it is used, and the exact length is
        // settled before the loop below indexes the list unchecked.
        if (attenuations == p.end() || !attenuations->is_array()
            || attenuations->size() != result.buildingAttenuationDb.size())
            fail("parameters.buildingAttenuationDb", "not a list of 5 numbers");
        for (std::size_t t = 0; t < result.buildingAttenuationDb.size(); ++t) {
            const ReadJson& value = (*attenuations)[t];
            // The index counts from zero, so a third entry of -60 is reported as
            // "parameters.buildingAttenuationDb[2]".
            const std::string field = "parameters.buildingAttenuationDb[" + std::to_string(t) + "]";
            if (!value.is_number())
                fail(field, "not a number");
            result.buildingAttenuationDb[t] = value.get<double>();
            if (!(result.buildingAttenuationDb[t] >= kLowestAttenuationDb
                  && result.buildingAttenuationDb[t] <= kHighestAttenuationDb))
                fail(field, "outside -50 to 200 dB");
        }
        result.pathLossExponent = number(p, "pathLossExponent", "parameters.pathLossExponent",
                                         kLowestPathLossExponent, kHighestPathLossExponent);
        return result;
    }

private:
    std::string m_strFileName;
};

} // namespace

namespace {

// The band is passed in because the result does not hold it. Only "parameters" and "frequencyBand"
// are read back by parseCalibration; the other members record how the fit went.
Json calibrationObject(const CalibrationResult& calibration, int frequencyBand)
{
    // The JSON library makes an object of a braced list only while every element is a pair that
    // starts with a string. One element of another shape would turn the whole list into an array.
    return {{"parameters", parametersJson(calibration.parameters)},
            {"nominal", parametersJson(calibration.nominal)},
            {"used", calibration.used},
            {"atLimit",
             {{"buildingAttenuationDb", calibration.attenuationAtLimit},
              {"pathLossExponent", calibration.exponentAtLimit}}},
            {"links", calibration.links},
            {"before", agreementJson(calibration.before)},
            {"after", agreementJson(calibration.after)},
            {"frequencyBand", frequencyBand}};
}

} // namespace

std::string calibrationJson(const CalibrationResult& calibration, int frequencyBand)
{
    return calibrationObject(calibration, frequencyBand).dump(2) + "\n";
}

std::string calibrationJsonLine(const CalibrationResult& calibration, int frequencyBand,
                                const std::string& file)
{
    // The file first, as in every report of the command-line tool; the members keep their order.
    const std::string members =
        calibrationObject(calibration, frequencyBand).dump(-1, ' ', false, Json::error_handler_t::replace);
    // Joins two texts by dropping the opening brace of the second: {"links":3} becomes
    // {"file":"a.json","links":3}. Bytes in the file name that are not UTF-8 are replaced, where a
    // plain dump would throw.
    return "{\"file\":" + Json(file).dump(-1, ' ', false, Json::error_handler_t::replace) + ","
           + members.substr(1) + "\n";
}

void writeCalibrationFile(const std::string& path, const CalibrationResult& calibration, int frequencyBand)
{
    writeFileSafely(path, calibrationJson(calibration, frequencyBand));
}

CalibrationFile parseCalibration(const std::string& text, const std::string& fileName)
{
    const CalibrationReader reader(fileName);
    // Runs on the raw text, before the parser builds any value. Only the depth is limited here;
    // the other limit is set to the largest possible value.
    if (checkJsonShape(text, {kMaxDepth, std::numeric_limits<std::size_t>::max()}) == JsonShape::TooDeep)
        reader.fail("JSON", "nested too deeply");
    ReadJson root;
    try {
        root = ReadJson::parse(text);
    } catch (const ReadJson::parse_error& e) {
        // The one failure with a real offset: the byte the parser had reached.
        reader.fail("JSON", "not readable as JSON", e.byte);
    } catch (const ReadJson::out_of_range&) {
        // The parser tells no place for a number beyond the range of a double.
        reader.fail("JSON", "a number beyond the range of a double");
    }
    // A text such as 42 or [] is valid JSON and gets this far, but has no members to look up.
    if (!root.is_object())
        reader.fail("JSON", "not an object");
    CalibrationFile file;
    file.parameters = reader.parameters(root);
    // A file without a band is accepted and leaves the optional empty, which calibrationForBand
    // lets pass for either band. A band written as 1.0 is refused, as it parses as a
    // floating-point number.
    if (const auto band = root.find("frequencyBand"); band != root.end()) {
        if (!band->is_number_integer() || (*band != 0 && *band != 1))
            reader.fail("frequencyBand", "neither 0 (169 MHz) nor 1 (869 MHz)");
        file.frequencyBand = band->get<int>();
    }
    return file;
}

CalibrationFile readCalibrationFile(const std::string& path)
{
    return parseCalibration(readFileBytes(path, kMaxCalibrationBytes), path);
}

ChannelParameters calibrationForBand(const CalibrationFile& file, int frequencyBand)
{
    if (file.frequencyBand && *file.frequencyBand != frequencyBand)
        throw std::runtime_error("the calibration was made for another frequency band than the network's");
    return file.parameters;
}

namespace {

// The text of the calibration file beside a project, or nothing when there is none.
std::optional<std::string> calibrationTextBeside(const std::string& projectPath)
{
    // An empty path would otherwise lead to ".calibration.json" in the working directory.
    if (projectPath.empty())
        return std::nullopt;
    const std::string path = calibrationPathOf(projectPath);
    std::error_code error;
    // With an error code passed in, a failed lookup is not thrown but counts as no file.
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return readFileBytes(path, kMaxCalibrationBytes);
}

} // namespace

// Reads from disk and bypasses the document, so it sees the calibration as last written there.
std::optional<ChannelParameters> readProjectCalibration(const std::string& projectPath, int frequencyBand)
{
    const std::optional<std::string> text = calibrationTextBeside(projectPath);
    if (!text)
        return std::nullopt;
    return calibrationForBand(parseCalibration(*text, calibrationPathOf(projectPath)), frequencyBand);
}

// Passes on an empty result too, so that a document without a file beside its project is told it
// has none.
void loadProjectCalibration(CVeloraDoc& doc, const std::string& projectPath)
{
    doc.setCalibrationText(calibrationTextBeside(projectPath));
}

// Stores the same text writeCalibrationFile produces, so a later save repeats that file exactly.
void keepProjectCalibration(CVeloraDoc& doc, const CalibrationResult& calibration, int frequencyBand)
{
    doc.setCalibrationText(calibrationJson(calibration, frequencyBand));
}

std::optional<ChannelParameters> documentCalibration(const CVeloraDoc& doc, int frequencyBand,
                                                     const std::string& fileName)
{
    if (!doc.calibrationText())
        return std::nullopt;
    return calibrationForBand(parseCalibration(*doc.calibrationText(), fileName), frequencyBand);
}

void saveProjectCalibration(const CVeloraDoc& doc, const std::string& projectPath)
{
    // The text is written as held, without parsing. Saving under a new path therefore takes the
    // calibration along.
    if (doc.calibrationText())
        writeFileSafely(calibrationPathOf(projectPath), *doc.calibrationText());
}

std::string calibrationPathOf(const std::string& projectPath)
{
    const std::string name = fileNameOf(projectPath);
    const std::size_t dot = name.rfind('.');
    // The dot is sought in the file name alone, so one in a folder name is not taken for an
    // extension. For "/p/net.vel" the cut is 10 - 7 + 3 = 6, giving "/p/net.calibration.json". A
    // name without a dot, or with its only dot in front, is kept whole.
    const std::size_t cut =
        dot == std::string::npos || dot == 0 ? projectPath.size() : projectPath.size() - name.size() + dot;
    return projectPath.substr(0, cut) + ".calibration.json";
}
