/*
 * Words a repair plan twice, as labels for the map and as lines of text. Both functions walk
 * plan.suggestions in order and number from 1, so a map label and a line with the same number mean
 * the same change. repairLines then closes with at most one line on where the whole plan ends.
 */
#include "display/repairdisplay.h"

#include <cstdio>

#include "analysis/repairsuggestions.h"
#include "model/codepage.h"
#include "strings/buildingtypelabel.h"
#include "strings/localizedstring.h"
#include "strings/stringids.h"

std::vector<RepairMapItem> repairMapItems(const RepairPlan& plan, const TextLookup& lookup)
{
    std::vector<RepairMapItem> items;
    for (std::size_t k = 0; k < plan.suggestions.size(); ++k) {
        const RepairSuggestion& s = plan.suggestions[k];
        const COutputEntry label = COutputEntry::message(
            IDS_SUGGEST_GHOST, {static_cast<int>(k + 1), static_cast<int>(s.minimalCutAfter)}, lookup);
        items.push_back({s.change.latitude, s.change.longitude, label.render(lookup),
                         s.change.kind == RepairChange::Kind::NewNode});
    }
    return items;
}

COutputEntryList repairLines(const RepairPlan& plan, const TextLookup& lookup)
{
    COutputEntryList lines;
    // An empty plan does not end the function: the closing line below may still follow.
    if (plan.suggestions.empty())
        lines.push_back(COutputEntry::message(IDS_SUGGEST_NONE, {}, lookup));
    for (std::size_t k = 0; k < plan.suggestions.size(); ++k) {
        const RepairSuggestion& s = plan.suggestions[k];
        const int step = static_cast<int>(k + 1);
        const int cut = static_cast<int>(s.minimalCutAfter);
        const std::string name = cp1252ToUtf8(s.name);
        const std::string to = buildingTypeLabelText(s.change.buildingType);
        if (s.change.kind == RepairChange::Kind::NewNode)
            lines.push_back(COutputEntry::message(IDS_SUGGEST_NEWNODE, {step, name, to, cut}, lookup));
        else
            lines.push_back(COutputEntry::message(
                IDS_SUGGEST_MOUNTING, {step, name, to, buildingTypeLabelText(s.fromType), cut}, lookup));
    }
    // Order matters: the first branch reads resultsAfter and relies on worksAfter holding only
    // when it is set. A plan that is robust but has no resultsAfter adds no closing line.
    if (plan.worksAfter()) {
        lines.push_back(COutputEntry::message(
            IDS_SUGGEST_WORKS,
            {static_cast<int>(plan.resultsAfter->results), static_cast<int>(plan.resultsAfter->candidates)},
            lookup));
    } else if (!plan.robustAfter()) {
        lines.push_back(COutputEntry::message(IDS_SUGGEST_MISSING_CUT, {plan.maxChanges}, lookup));
    } else if (plan.resultsAfter) {
        // One decimal is kept, so 12.34 is shown as 12.3; snprintf cuts longer text to the 31
        // characters that fit.
        char best[32];
        std::snprintf(best, sizeof best, "%.1f", plan.resultsAfter->bestLongestQueue);
        lines.push_back(
            COutputEntry::message(IDS_SUGGEST_MISSING_RESULTS, {plan.maxChanges, std::string(best)}, lookup));
    }
    return lines;
}
