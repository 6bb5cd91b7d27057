/*
 * Builds the lines that explain a robustness verdict. The overload that takes a network only wraps
 * it in a name lookup and calls the other, which writes the cut first, then the judgement against
 * robustDegree, then the nodes concerned.
 */
#include "display/robustnesstext.h"

#include "engine/robustness.h"
#include "model/codepage.h"
#include "model/network.h"
#include "strings/stringids.h"

namespace {

using NodeName = std::function<std::string(arma::uword)>;

std::string joinedNames(const std::vector<arma::uword>& nodes, const NodeName& name)
{
    std::string text;
    for (arma::uword node : nodes)
        text += (text.empty() ? "" : ", ") + name(node);
    return text;
}

// Joins the ends of each link with an en dash and the links with semicolons, as in A – B; C – D.
std::string cutLinks(const CutEdgeList& cut, const NodeName& name)
{
    std::string text;
    for (const auto& [j, i] : cut)
        text += (text.empty() ? "" : "; ") + name(j) + " \u2013 " + name(i);
    return text;
}

} // namespace

COutputEntryList robustnessLines(const RobustnessVerdict& verdict, const CNetwork* network,
                                 const TextLookup& lookup)
{
    return robustnessLines(
        verdict,
        [network](arma::uword index) {
            const int i = static_cast<int>(index);
            // A null network, an index past the node list or an empty slot falls through to the
            // number.
            if (network && i < network->nodeCount() && network->node(i))
                return cp1252ToUtf8(network->node(i)->name());
            return std::to_string(index);
        },
        lookup);
}

COutputEntryList robustnessLines(const RobustnessVerdict& verdict, const NodeName& nodeName,
                                 const TextLookup& lookup)
{
    const int cutSize = static_cast<int>(verdict.cut.size());
    const int degree = static_cast<int>(robustDegree);
    const bool robust = verdict.cut.size() >= robustDegree;
    COutputEntryList lines;
    auto line = [&](unsigned id, const std::vector<OutputArg>& args) {
        // The break goes in front of each line but the first, so three lines make five entries and
        // no break ends the list.
        if (!lines.empty())
            lines.push_back(COutputEntry::text("\n"));
        lines.push_back(COutputEntry::message(id, args, lookup));
    };
    if (verdict.cut.empty())
        line(IDS_ROBUSTNESS_SPLIT, {});
    else
        line(IDS_ROBUSTNESS_CUTFOUND, {cutSize, cutLinks(verdict.cut, nodeName)});
    line(robust ? IDS_ROBUSTNESS_ROBUST : IDS_ROBUSTNESS_NOTROBUST, {degree});
    if (robust) {
        // The nodes that carry exactly the cut: robust, but named for what they are.
        if (!verdict.weakNodes.empty())
            line(IDS_ROBUSTNESS_FEWEST, {cutSize, joinedNames(verdict.weakNodes, nodeName)});
    } else if (verdict.weakNodes.empty()) {
        // A layout may fail the test without a weak node to name; that case gets its own line
        // instead of an empty list of names.
        line(IDS_ROBUSTNESS_NOWEAK, {degree});
    } else {
        line(IDS_ROBUSTNESS_WEAK, {degree, joinedNames(verdict.weakNodes, nodeName)});
    }
    return lines;
}
