/*
 * Walks two networks slot by slot and returns a sentence on the first mismatch, or nothing when
 * they agree. The node counts are compared first, so that one index can then address both
 * networks. Node and network names are converted from code page 1252 because the sentence is
 * UTF-8.
 */
#include "results/resultsnetwork.h"

#include <cmath>
#include <cstdio>

#include "model/codepage.h"
#include "model/network.h"

namespace {

// Far below a metre: what a save and a read give back, not an edit.
constexpr double kSamePlaceDegrees = 1e-9;

std::string placeText(const CNetworkNode& node)
{
    char text[64];
    // Six decimals of a degree are about a tenth of a metre in latitude.
    std::snprintf(text, sizeof text, "%.6f, %.6f", node.latitude(), node.longitude());
    return text;
}

std::string nodeText(int index, const CNetworkNode& node)
{
    return "node " + std::to_string(index) + " \"" + cp1252ToUtf8(node.name()) + "\"";
}

} // namespace

std::optional<std::string> resultsNetworkDifference(const CNetwork& results, const CNetwork& project)
{
    const std::string projectName = "the project's network \"" + cp1252ToUtf8(project.name()) + "\"";
    if (results.nodeCount() != project.nodeCount())
        return "their network has " + std::to_string(results.nodeCount()) + " nodes, " + projectName + " "
               + std::to_string(project.nodeCount());
    for (int i = 0; i < project.nodeCount(); ++i) {
        const CNetworkNode* there = results.node(i);
        const CNetworkNode* here = project.node(i);
        // This must come before any access through the pointers: a slot empty in both networks
        // counts as equal and is skipped, a slot empty in one is a difference.
        if (!there || !here) {
            if (there != here)
                return "node " + std::to_string(i) + " is an empty slot in one network only";
            continue;
        }
        if (there->serialNumber() != here->serialNumber())
            return nodeText(i, *here) + " has the serial number " + std::to_string(here->serialNumber())
                   + " in " + projectName + ", " + std::to_string(there->serialNumber()) + " there";
        if (std::fabs(there->latitude() - here->latitude()) > kSamePlaceDegrees
            || std::fabs(there->longitude() - here->longitude()) > kSamePlaceDegrees)
            return nodeText(i, *here) + " lies at " + placeText(*here) + " in " + projectName + ", at "
                   + placeText(*there) + " there";
    }
    return std::nullopt;
}
