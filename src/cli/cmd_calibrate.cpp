// velora calibrate: the channel model fitted to what a running network reports in its DI-file.
#include <memory>
#include <optional>
#include <ostream>

#include "analysis/calibrationfile.h"
#include "cli/clicommand.h"
#include "cli/planinput.h"
#include "cli/projectinput.h"
#include "common/figuretext.h"
#include "model/buildingtype.h"
#include "model/network.h"
#include "model/veloradoc.h"
#include "model/visibletext.h"
#include "strings/buildingtypelabel.h"
#include "strings/localizedstring.h"

namespace {

// The parser writes straight into these fields through the pointers that defineCalibrate hands
// out, so the object must neither move nor go away between parsing and the run.
struct CalibrateOptions {
    std::string project;
    std::string diFile;
    // Arrives converted from UTF-8 to the model's code page, because networkOption declares it as
    // ModelText.
    std::optional<std::string> network;
    std::optional<std::string> output;
    bool json = false;
};

// The agreement is a fraction, so 0.5 is shown as 50 %. The second figure measures the error in
// powers of two, whichever way it goes: a median of 1 means that the prediction is off by a factor
// of two, and 0 means an exact match.
std::string agreementText(const ModelAgreement& a)
{
    return figureText(100 * a.agreement, 1) + " % of the pairs agree, median |log2(predicted/measured)| "
           + figureText(a.medianAbsLog2Ratio, 3);
}

// What the summary says of a parameter the reports would drive beyond what a calibration may hold.
std::string atLimit(bool held)
{
    return held ? " (the reports cannot pin it down: held at the limit of a calibration)" : "";
}

void writeSummary(std::ostream& out, const CNetwork& network, const CalibrationResult& c)
{
    out << "network \"" << visibleModelText(network.name()) << "\": " << c.links
        << " reported links fitted\n";
    // The index t runs through c.used, c.attenuationAtLimit and both attenuation arrays in
    // parallel, and it is also the number the label is looked up by.
    for (std::size_t t = 0; t < kBuildingTypeCount; ++t) {
        out << "  " << buildingTypeLabelText(static_cast<int>(t)) << ": ";
        // A type that no node has was not fitted to anything, so its value is shown once, without
        // an arrow from nominal to fitted.
        if (c.used[t])
            out << figureText(c.nominal.buildingAttenuationDb[t], 1) << " -> "
                << figureText(c.parameters.buildingAttenuationDb[t], 1) << " dB"
                << atLimit(c.attenuationAtLimit[t]) << '\n';
        else
            out << figureText(c.parameters.buildingAttenuationDb[t], 1) << " dB (no node of this type)\n";
    }
    out << "  path-loss exponent: " << figureText(c.nominal.pathLossExponent, 2) << " -> "
        << figureText(c.parameters.pathLossExponent, 2) << atLimit(c.exponentAtLimit) << '\n';
    out << "before: " << agreementText(c.before) << '\n' << "after:  " << agreementText(c.after) << '\n';
}

int runCalibrate(const CalibrateOptions& o, std::ostream& out, std::ostream& err)
{
    // Declared ahead of the network, which is a reference obtained through this document and used
    // until the end of the function.
    CVeloraDoc doc;
    const CNetwork& network = openProjectNetwork(o.project, o.network, doc);
    requirePlannableNetwork(o.project, network, "a calibration");
    // Has to come before the first localized text, which is either the complaint about missing
    // reports or the building type labels of the summary.
    useProgramTexts();
    const CalibrationResult calibration =
        calibrateChannel(network, readNetworkReports(o.diFile, network, err));
    // Throwing here leaves without a summary and without a calibration file. The message names the
    // DI-file itself, since runAction falls back to the command's first file, the project, for a
    // CliFailure.
    if (calibration.links == 0)
        throw CliFailure(ExitBadInput, o.diFile + ": " + LoadLocalizedString(IDS_CALIBRATION_NOREPORTS));
    const std::string json = calibrationJson(calibration, network.frequencyBand());
    if (o.json)
        out << calibrationJsonLine(calibration, network.frequencyBand(), o.project);
    else
        writeSummary(out, network, calibration);
    // With --json the standard output holds the JSON alone, unless the file is that output.
    if (o.output)
        writeTextOutput(*o.output, json, o.json && *o.output != "-" ? err : out, "wrote " + *o.output);
    return ExitDone;
}

CliDefinition defineCalibrate()
{
    // The option list holds raw pointers into this object. The action captures the shared pointer
    // by value and so keeps the object alive after this function returns, through parsing and
    // until the command has run.
    auto o = std::make_shared<CalibrateOptions>();
    std::vector<CliOption> options{
        projectArgument(&o->project),
        diFileArgument(&o->diFile),
        networkOption(&o->network, "The network the DI-file comes from (the current one by default)"),
        {.names = "--json",
         .kind = CliKind::Flag,
         .description = "Write the calibration as JSON",
         .target = &o->json},
        {.names = "-o,--output",
         .kind = CliKind::File,
         .description = "Save the calibration file (JSON) that simulate and compare take",
         .target = &o->output,
         .valueName = "CALIBRATION.json"},
    };
    return {options, [o](std::ostream& out, std::ostream& err) { return runCalibrate(*o, out, err); }};
}

// The third text is the command's misuse sentence, which the parser reports when a required
// argument is missing or one too many is given.
const CliRegistration reg{{"calibrate", "Fit the channel model to a DI-file of the running network",
                           "give one project file (.rfp) and one DI-file (.csv)", &defineCalibrate}};

} // namespace
