/*
 * Renders the lines robustnessLines makes of a verdict into one string for the terminal, closed by
 * a line feed.
 */
#include "cli/robustnesssummary.h"

#include "display/robustnesstext.h"
#include "model/network.h"
#include "model/visibletext.h"
#include "strings/localizedstring.h"

std::string robustnessSummary(const RobustnessVerdict& verdict, const CNetwork& network)
{
    const auto name = [&network](arma::uword index) {
        const int i = static_cast<int>(index);
        // The range is tested before the slot is read; an index without a node is shown as its
        // number.
        return i < network.nodeCount() && network.node(i) ? visibleModelText(network.node(i)->name())
                                                          : std::to_string(index);
    };
    std::string text;
    for (const COutputEntry& line : robustnessLines(verdict, name, localizedText))
        text += line.render(localizedText);
    return text + '\n';
}
