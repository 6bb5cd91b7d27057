/*
 * Checks that a calibration survives being written and read, that malformed input is refused with
 * the field at fault, and that the file's path follows from the project's. The samples are built
 * in memory; only the round trip writes to disk, in a folder under the system's temporary
 * directory that it removes at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "analysis/calibrationfile.h"
#include "model/archive.h"
#include "model/safefile.h"

namespace {

CalibrationResult sampleCalibration()
{
    CalibrationResult c;
    c.nominal = nominalChannelParameters(kBand869MHz);
    c.parameters = c.nominal;
    // The first value is the next double above 16, and the exponent below is the next above 3.3.
    // Writing fewer digits would round both and fail the exact comparison. The negative value
    // covers the sign.
    c.parameters.buildingAttenuationDb = {16.000000000000004, 19.25, 40.0, 0.1, -0.5};
    c.parameters.pathLossExponent = 3.3000000000000003;
    c.used = {true, true, false, true, true};
    c.links = 412;
    c.before = {0.875, 0.25};
    // JSON has no NaN, so this ratio has to appear as null.
    c.after = {0.9975, std::numeric_limits<double>::quiet_NaN()};
    return c;
}

std::string withParameters(const std::string& parameters)
{
    // The text goes in unparsed, so a case can hold a value that no JSON library would write.
    return R"({"parameters": )" + parameters + "}";
}

} // namespace

TEST(CalibrationFile, WritesTheCalibrationAndReadsItsParametersBack)
{
    const auto folder = std::filesystem::temp_directory_path() / "velora-calibrationfile-test";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "town.calibration.json").string();
    const CalibrationResult written = sampleCalibration();
    writeCalibrationFile(path, written, kBand869MHz);

    const auto json = nlohmann::json::parse(readFileBytes(path));
    EXPECT_EQ(json["parameters"]["buildingAttenuationDb"].size(), 5u);
    // The fitted exponent is about 3.3, so this also shows that the nominal and fitted blocks are
    // not swapped.
    EXPECT_EQ(json["nominal"]["pathLossExponent"], 3.5);
    EXPECT_EQ(json["used"], nlohmann::json({true, true, false, true, true}));
    EXPECT_EQ(json["links"], 412);
    EXPECT_EQ(json["before"]["medianAbsLog2Ratio"], 0.25);
    EXPECT_TRUE(json["after"]["medianAbsLog2Ratio"].is_null());
    EXPECT_EQ(json["after"]["agreement"], 0.9975);

    const CalibrationFile read = readCalibrationFile(path);
    EXPECT_EQ(read.parameters, written.parameters); // bit for bit
    EXPECT_EQ(read.frequencyBand, kBand869MHz);
    EXPECT_EQ(calibrationForBand(read, kBand869MHz), written.parameters);
    // Parameters fitted for one band are refused for another.
    EXPECT_THROW(calibrationForBand(read, kBand169MHz), std::runtime_error);

    // The project's own calibration is the one beside it, if there is one.
    const std::string project = (folder / "town.rfp").string();
    // "town.rfp" leads to the "town.calibration.json" written above.
    EXPECT_EQ(readProjectCalibration(project, kBand869MHz), written.parameters);
    EXPECT_THROW(readProjectCalibration(project, kBand169MHz), std::runtime_error);
    // A project without a calibration beside it, or without a path, gives an empty result and no
    // exception.
    EXPECT_FALSE(readProjectCalibration((folder / "other.rfp").string(), kBand869MHz));
    EXPECT_FALSE(readProjectCalibration("", kBand869MHz));
    std::filesystem::remove_all(folder);
}

TEST(CalibrationFile, RefusesWhatIsNoCalibration)
{
    const std::string fine = R"({"buildingAttenuationDb": [10, 20, 40, 0, 0], "pathLossExponent": 3.5})";
    EXPECT_EQ(parseCalibration(withParameters(fine), "c.json").parameters,
              nominalChannelParameters(kBand869MHz));
    // The band may be left out, and the result then has none.
    EXPECT_FALSE(parseCalibration(withParameters(fine), "c.json").frequencyBand);

    struct Case {
        std::string text;
        std::string field;
    };
    // The cases go from text that does not parse, through missing members, to values of the wrong
    // type or range. A list of four names the whole array, while a bad element names its index,
    // counted from 0: the string "3" is reported at [2]. 190E9777 exceeds a double and fails as
    // JSON, whereas 1e300 is a valid number and fails on its range.
    const Case cases[] = {
        {"", "JSON"},
        {"{\"parameters\": ", "JSON"},
        {"[1, 2]", "JSON"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, 3, 4, 5], "pathLossExponent": 190E9777})"),
         "JSON"},
        {std::string(50, '[') + std::string(50, ']'), "JSON"},
        {"{}", "parameters"},
        {withParameters(R"({"pathLossExponent": 3.5})"), "parameters.buildingAttenuationDb"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, 3, 4], "pathLossExponent": 3.5})"),
         "parameters.buildingAttenuationDb"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, "3", 4, 5], "pathLossExponent": 3.5})"),
         "parameters.buildingAttenuationDb[2]"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, 3, 4, 1e300], "pathLossExponent": 3.5})"),
         "parameters.buildingAttenuationDb[4]"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, 3, 4, 5]})"), "parameters.pathLossExponent"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, 3, 4, 5], "pathLossExponent": null})"),
         "parameters.pathLossExponent"},
        {withParameters(R"({"buildingAttenuationDb": [1, 2, 3, 4, 5], "pathLossExponent": 0.2})"),
         "parameters.pathLossExponent"},
        {R"({"frequencyBand": 2, "parameters": )" + fine + "}", "frequencyBand"},
    };
    for (const Case& c : cases) {
        try {
            parseCalibration(c.text, "c.json");
            // Reached only if the parser accepts the text. An exception of another type leaves the
            // loop and fails the test too.
            ADD_FAILURE() << c.text;
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.field(), c.field) << c.text;
            EXPECT_EQ(e.fileName(), "c.json");
        }
    }
    try {
        parseCalibration("{\"parameters\": x}", "c.json");
    } catch (const ArchiveError& e) {
        // Counted from 1: the brace, the twelve characters of the quoted name, the colon and the
        // space make 15, so the x is byte 16.
        EXPECT_EQ(e.offset(), 16u); // the byte where the JSON stops making sense
    }
    // A file that cannot be read is a FileError, distinct from the ArchiveError for bad content.
    EXPECT_THROW(readCalibrationFile("/nonexistent/town.calibration.json"), FileError);
}

TEST(CalibrationFile, KeptBesideTheProject)
{
    // The ending is replaced whatever its case, and a dot in a folder name, as in "plans.v2", does
    // not count as one. A name that is nothing but ".rfp" is kept whole and gets the new ending
    // appended.
    const std::pair<std::string, std::string> cases[] = {
        {"town.rfp", "town.calibration.json"},
        {"/plans/Freising Nord.rfp", "/plans/Freising Nord.calibration.json"},
        {"plans.v2/town", "plans.v2/town.calibration.json"},
        {"C:\\plans\\town.RFP", "C:\\plans\\town.calibration.json"},
        {".rfp", ".rfp.calibration.json"},
    };
    for (const auto& [project, calibration] : cases)
        EXPECT_EQ(calibrationPathOf(project), calibration);
}
