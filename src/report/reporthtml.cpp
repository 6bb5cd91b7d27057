/*
 * Builds the report as one HTML string by joining sections, each made by a function that only
 * reads the CPlanningReport. Small helpers turn text ids, numbers and node indices into cells and
 * rows, which the section functions collect in lists and pass to table or factTable. Plain text
 * has to be escaped exactly once: cell and row take finished HTML, whereas factTable, legendEntry
 * and the headers of table escape what they are given. Nodes are referred to by their index in
 * report.nodes, so absent ones are skipped while looping and not removed. Pictures are only named
 * here, not drawn.
 */
#include "report/reporthtml.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "common/linkcolour.h"
#include "display/robustnesstext.h"
#include "engine/driver.h"
#include "engine/robustness.h"
#include "model/fieldchecks.h"
#include "report/reportmap.h"
#include "report/reporttext.h"
#include "strings/buildingtypelabel.h"
#include "strings/localizedstring.h"

namespace {

QString text(unsigned id)
{
    return QString::fromStdString(LoadLocalizedString(id));
}

// A text that has a name but no number.
QString text(const char* name)
{
    return QString::fromStdString(LookupTextByName(name));
}

QString text(unsigned id, int number)
{
    // The texts carry a printf-style %d, not Qt's %1, so the number goes in by plain replacement;
    // a text without %d comes out unchanged.
    return text(id).replace(QLatin1String("%d"), QString::number(number));
}

// Text from the project as a table cell shows it: cut with a mark where it is very long, so a
// name of any length costs the layout no more than a line or two.
QString escaped(const std::string& utf8, int maxCharacters = kCellCharacters)
{
    // Escaping comes last, so that the cut works on plain characters and cannot split an entity
    // such as &amp; in the middle. The result is HTML and must not be escaped again.
    return wrappableText(reportText(utf8, maxCharacters)).toHtmlEscaped();
}

QString section(unsigned id)
{
    // The heading itself carries the page break, so calling this is what starts a new page. The
    // title page writes its own h1 without the break.
    return QStringLiteral("<h1 style=\"page-break-before: always\">%1</h1>\n").arg(text(id).toHtmlEscaped());
}

QString cell(const QString& html, const char* align = "left")
{
    // The content goes in as it stands, so callers escape text first. Passing both values to one
    // arg call replaces them in a single pass; with chained calls, a "%2" inside a node name would
    // be taken for a placeholder.
    return QStringLiteral("<td align=\"%1\">%2</td>").arg(QLatin1String(align), html);
}

// A table whose header row the layout repeats on every page it runs over.
QString table(const QStringList& headers, const QStringList& rows)
{
    // Headers are plain text and are escaped here; rows are finished HTML from row(). An empty
    // list of rows still gives a table with its header.
    QString head;
    for (const QString& h : headers)
        head += QStringLiteral("<th>%1</th>").arg(h.toHtmlEscaped());
    return QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=\"100%\" "
                          "style=\"font-size: 8pt\">"
                          "<thead><tr>%1</tr></thead>%2</table>\n")
        .arg(head, rows.join(QString()));
}

QString row(const QStringList& cells)
{
    return QStringLiteral("<tr>%1</tr>").arg(cells.join(QString()));
}

QString nodeName(const CPlanningReport& report, int index)
{
    // An index outside the list is printed as a number instead of being looked up: with 5 nodes,
    // index 7 gives "7". Either way the result is ready for a cell without further escaping.
    if (index < 0 || static_cast<size_t>(index) >= report.nodes.size())
        return QString::number(index);
    return escaped(report.nodes[static_cast<size_t>(index)].name, kNameCharacters);
}

QString nodeNames(const CPlanningReport& report, const std::vector<int>& indices)
{
    // An empty list yields the text for none, so that the cell or paragraph does not stay blank.
    if (indices.empty())
        return text(IDS_REPORT_NONE).toHtmlEscaped();
    QStringList names;
    for (int i : indices)
        names << nodeName(report, i);
    return names.join(QStringLiteral(", "));
}

QString buildingTypeLabel(int type)
{
    return QString::fromStdString(buildingTypeLabelText(type));
}

// A table of labels and their values, as the title page lists its facts.
QString factTable(const QList<std::pair<QString, QString>>& facts)
{
    // Labels and values are both plain text and are escaped here. A value that had already gone
    // through escaped() would show its entities literally.
    QStringList rows;
    for (const auto& [label, value] : facts)
        rows << row({cell(label.toHtmlEscaped()), cell(value.toHtmlEscaped(), "right")});
    return QStringLiteral("<table cellpadding=\"2\" cellspacing=\"0\">%1</table>\n")
        .arg(rows.join(QString()));
}

QString titlePage(const CPlanningReport& report)
{
    const CPlanningReport::Facts& f = report.facts;
    QStringList rows;
    // Takes the value as plain text and escapes it, so callers pass reportText() or a raw string,
    // not escaped().
    const auto fact = [&](unsigned label, const QString& value) {
        rows << row({cell(QStringLiteral("<b>%1</b>").arg(text(label).toHtmlEscaped())),
                     cell(value.toHtmlEscaped())});
    };
    fact(IDS_REPORT_PROJECT, QString::fromStdString(f.projectFile));
    // Results of a run in the window have no file.
    if (!f.resultsFile.empty())
        fact(IDS_REPORT_RESULTSFILE, QString::fromStdString(f.resultsFile));
    // Built by hand because fact takes a numeric text id, while this label is looked up by name.
    // The file name comes from escaped() and therefore goes into the cell as it is.
    if (report.comparison)
        rows << row({cell(QStringLiteral("<b>%1</b>").arg(text("IDS_REPORT_DIFILE").toHtmlEscaped())),
                     cell(escaped(report.comparison->diFile, kNameCharacters))});
    fact(IDS_STATIC_NETWORK, reportText(f.network, kNameCharacters));
    fact(IDS_REPORT_DATE, QString::fromStdString(f.date));
    fact(IDS_REPORT_VERSION, QString::fromStdString(f.version));
    // Any band other than kBand169MHz is printed as 869 MHz.
    fact(IDS_STATIC_FREQ,
         f.frequencyBand == kBand169MHz ? QStringLiteral("169 MHz") : QStringLiteral("869 MHz"));
    fact(IDS_TEXTDATARATE, QStringLiteral("%1 bit/s").arg(f.dataRate));
    fact(IDS_TEXTCOUNTAGGNODEMIN, QString::number(f.minAggNodes));
    fact(IDS_TEXTCOUNTAGGNODEMAX, QString::number(f.maxAggNodes));
    // Counts only the nodes that are present, the same ones nodeSection lists, so this figure
    // matches the number of rows there.
    int present = 0;
    for (const CPlanningReport::Node& node : report.nodes)
        present += node.present ? 1 : 0;
    fact(IDS_REPORT_NODECOUNT, QString::number(present));
    // The paragraph [contents] goes out as that literal text; the entries of the table of contents
    // are not built here.
    return QStringLiteral("<h1>%1</h1>\n<p style=\"font-size: 14pt\">%2</p>\n"
                          "<table cellpadding=\"3\" cellspacing=\"0\">%3</table>\n"
                          "<h2>%4</h2>\n<p>[contents]</p>\n")
        .arg(text(IDS_REPORT_TITLE).toHtmlEscaped(), escaped(f.network, kNameCharacters),
             rows.join(QString()), text(IDS_REPORT_CONTENTS).toHtmlEscaped());
}

// A colour swatch with its meaning, kept on one line.
QString legendEntry(const char* colour, const QString& meaning)
{
    // The swatch is made of non-breaking spaces on a coloured background, which needs no picture;
    // ordinary spaces would collapse into one.
    return QStringLiteral("<span style=\"white-space: nowrap\"><span style=\"background-color: "
                          "%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2</span>")
        .arg(QLatin1String(colour), meaning.toHtmlEscaped());
}

QString legendEntry(const char* colour, unsigned textId)
{
    return legendEntry(colour, text(textId));
}

QString mapSection(const CPlanningReport& report, const ReportMapFacts& map)
{
    QString html = section(IDS_REPORT_MAP);
    // Only the width is fixed, so the height follows the picture's own proportions, which fitView
    // chooses between 0.6 and 1.25 times the width.
    html += QStringLiteral("<p><img src=\"%1\" width=\"642\"></p>\n").arg(QLatin1String(kReportMapPicture));
    QStringList legend;
    // These two colours repeat the fills that drawNodes uses for aggregation nodes and other
    // nodes. They are written out in both places and have to be changed together.
    legend << legendEntry("#3a8ee6", IDS_CHECKAGG) << legendEntry("#d8d8d8", IDS_REPORT_LEGEND_NODE);
    // Unreachable nodes and links are drawn only for a chosen result, so without one these entries
    // would explain nothing. #f05020 matches the disc that drawNodes puts behind an unreachable
    // node, and the link scale is represented by its first and last colours.
    if (report.chosen) {
        legend << legendEntry("#f05020", IDS_REPORT_LEGEND_NOROUTE)
               << legendEntry(kLinkScaleColours[0], IDS_LEGEND_GOOD)
               << legendEntry(kLinkScaleColours[kLinkColourCount - 1], IDS_LEGEND_BAD);
        // Follows the same flag as drawLinks, which leaves out links in the idle colour unless
        // alternatives are asked for.
        if (report.showAlternatives)
            legend << legendEntry(kLinkIdleColour, IDS_LEGEND_UNUSED);
    }
    // Uses the conditions of drawWeakLayout: a robust or unjudged layout gets no such markers, and
    // the suggestion colour needs at least one suggestion.
    if (report.robustness && !report.robustness->robust()) {
        legend << legendEntry(kReportWeakColour, text("IDS_REPORT_LEGEND_WEAK"));
        if (report.robustness->repairs && !report.robustness->repairs->suggestions.empty())
            legend << legendEntry(kReportSuggestionColour, text("IDS_REPORT_LEGEND_SUGGESTED"));
    }
    html += QStringLiteral("<p>%1</p>\n").arg(legend.join(QStringLiteral(" &nbsp;&nbsp; ")));
    const auto caption = [&](const QString& words) {
        html += QStringLiteral("<p class=\"caption\">%1</p>\n").arg(words.toHtmlEscaped());
    };
    if (report.chosen)
        caption(text(IDS_REPORT_MAPRESULT, report.chosen->number));
    // The text overload that fills in a number takes only ids, so for a text looked up by name the
    // %d is replaced on the spot, here and further down.
    if (map.namesLeftOut > 0)
        caption(
            text("IDS_REPORT_NAMESLEFTOUT").replace(QLatin1String("%d"), QString::number(map.namesLeftOut)));
    if (!map.onTiles)
        caption(text(IDS_REPORT_MAPPLAIN));
    // The index k, counted from 0, selects both the area and the name of its picture, so the
    // pictures have to be stored in the order of map.areas. Each aggregationNode must be a valid
    // index into report.nodes, as it is read directly. The name is put into the heading before the
    // whole heading is escaped, once.
    for (std::size_t k = 0; k < map.areas.size(); ++k)
        html +=
            QStringLiteral("<h2>%1</h2>\n<p><img src=\"%2\" width=\"642\"></p>\n")
                .arg(text("IDS_REPORT_AREA")
                         .replace(
                             QLatin1String("%s"),
                             reportText(report.nodes[static_cast<size_t>(map.areas[k].aggregationNode)].name,
                                        kNameCharacters))
                         .toHtmlEscaped(),
                     reportAreaPicture(k));
    return html;
}

QString nodeSection(const CPlanningReport& report)
{
    // One loop fills both tables, so they list the same nodes in the same order, and the name in
    // the first column connects the two rows of a node.
    QStringList nodes;
    QStringList customers;
    for (const CPlanningReport::Node& n : report.nodes) {
        if (!n.present)
            continue;
        nodes << row({cell(escaped(n.name, kNameCharacters)),
                      cell(QString::number(serialNumberFieldValue(n.serialNumber)), "right"),
                      cell(buildingTypeLabel(n.buildingType).toHtmlEscaped()),
                      cell(n.aggregation ? text(IDS_REPORT_YES).toHtmlEscaped() : QString()),
                      cell(QString::number(n.latitude, 'f', 6), "right"),
                      cell(QString::number(n.longitude, 'f', 6), "right")});
        // The customer fields use the default limit kCellCharacters, while the name keeps the same
        // limit as in the first table and so reads the same in both.
        customers << row({cell(escaped(n.name, kNameCharacters)), cell(escaped(n.customerId)),
                          cell(escaped(n.customerName)), cell(escaped(n.address)),
                          cell(escaped(n.stationAddress)), cell(escaped(n.contacts))});
    }
    return section(IDS_REPORT_NODES)
           + table({text(IDS_REPORT_COL_NAME), text(IDS_REPORT_COL_SERIAL), text(IDS_REPORT_COL_TYPE),
                    text(IDS_REPORT_COL_AGGREGATION), text(IDS_REPORT_COL_LATITUDE),
                    text(IDS_REPORT_COL_LONGITUDE)},
                   nodes)
           + QStringLiteral("<h2>%1</h2>\n").arg(text(IDS_REPORT_CUSTOMERS).toHtmlEscaped())
           + table({text(IDS_REPORT_COL_NAME), text(IDS_GRID_COL_CUSTOMERID), text(IDS_REPORT_COL_CUSTOMER),
                    text(IDS_GRID_COL_ADDRESS), text(IDS_GRID_COL_STA), text(IDS_GRID_COL_CONTACT)},
                   customers);
}

QString position(double latitude, double longitude)
{
    // Six decimals of a degree resolve about 0.11 m in latitude; 52.5 is printed as 52.500000.
    return QStringLiteral("%1, %2").arg(QString::number(latitude, 'f', 6),
                                        QString::number(longitude, 'f', 6));
}

// The changes the weak-layout search suggests, in the order they are to be made.
QString repairsPart(const CPlanningReport& report, const RepairPlan& plan)
{
    QString html = QStringLiteral("<h2>%1</h2>\n").arg(text(IDS_REPORT_REPAIRS).toHtmlEscaped());
    // robustnessSection calls this only when a plan exists, so an empty plan is a search that
    // suggested nothing and is reported as such under the heading.
    if (plan.suggestions.empty())
        return html + QStringLiteral("<p>%1</p>\n").arg(text(IDS_REPORT_NOREPAIRS).toHtmlEscaped());
    QStringList rows;
    for (const RepairSuggestion& s : plan.suggestions) {
        const RepairChange& c = s.change;
        const bool added = c.kind == RepairChange::Kind::NewNode;
        // A new node has no earlier type to show, so its cell names just the type to add; a change
        // to an existing node shows the old type, an arrow and the new one.
        const QString change =
            added ? QStringLiteral("%1: %2").arg(text(IDS_REPORT_NEWNODE), buildingTypeLabel(c.buildingType))
                  : QStringLiteral("%1 \u2192 %2")
                        .arg(buildingTypeLabel(s.fromType), buildingTypeLabel(c.buildingType));
        // An existing node is listed at its own position. For a new node, or an index outside
        // report.nodes, the pointer stays null and the coordinates of the change are used.
        // drawWeakLayout makes the same choice, so the table and the map marker agree.
        const CPlanningReport::Node* node =
            !added && c.node >= 0 && static_cast<size_t>(c.node) < report.nodes.size()
                ? &report.nodes[static_cast<size_t>(c.node)]
                : nullptr;
        rows << row(
            {cell(escaped(s.name, kNameCharacters)), cell(change.toHtmlEscaped()),
             cell(node ? position(node->latitude, node->longitude) : position(c.latitude, c.longitude)),
             cell(QString::number(s.minimalCutAfter), "right")});
    }
    return html
           + table({text(IDS_REPORT_COL_NAME), text(IDS_REPORT_COL_CHANGE),
                    text(IDS_REPORT_COL_LATITUDE) + QStringLiteral(", ") + text(IDS_REPORT_COL_LONGITUDE),
                    text(IDS_REPORT_COL_CUTAFTER)},
                   rows)
           + QStringLiteral("<p>%1</p>\n")
                 .arg(text(IDS_REPORT_REPAIRSAFTER, static_cast<int>(plan.minimalCutAfter)).toHtmlEscaped());
}

QString robustnessSection(const CPlanningReport& report)
{
    QString html = section(IDS_REPORT_ROBUSTNESS);
    if (!report.robustness)
        return html + QStringLiteral("<p>%1</p>\n").arg(text(IDS_REPORT_NOTJUDGED).toHtmlEscaped());
    const CPlanningReport::Robustness& r = *report.robustness;
    // The words of the warning pane and the command-line tool.
    RobustnessVerdict verdict{r.cutEdges, {}};
    // arma::uword is unsigned, so weakNodes must hold indices from 0 up; drawWeakLayout also uses
    // them directly as positions in report.nodes.
    for (int node : r.weakNodes)
        verdict.weakNodes.push_back(static_cast<arma::uword>(node));
    // Names cut as in the tables: a sentence that names a node costs the layout a line, however
    // long the name.
    const auto name = [&report](arma::uword index) {
        // Gives plain text, not HTML, because the finished sentence is escaped as a whole below.
        // An index outside the list appears as its number, as in nodeName.
        return index < report.nodes.size()
                   ? wrappableText(reportText(report.nodes[index].name, kNameCharacters)).toStdString()
                   : std::to_string(index);
    };
    // The rendered entries are joined first and then split at line breaks, so paragraphs follow
    // the breaks in the text and not the borders between entries. Empty lines are dropped.
    std::string lines;
    for (const COutputEntry& line : robustnessLines(verdict, name, localizedText))
        lines += line.render(localizedText);
    for (const QString& line : QString::fromStdString(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        html += QStringLiteral("<p>%1</p>\n").arg(line.toHtmlEscaped());
    if (r.repairs)
        html += repairsPart(report, *r.repairs);
    return html;
}

QString merit(double value)
{
    return QString::number(value, 'f', 4);
}

// How far the longest queue stays below the limit a usable result has to keep.
QString headroom(double finalLongestQueue)
{
    // Zero means the queue is exactly at the limit and a negative figure means it is beyond; a
    // queue 2.5 below the limit gives "2.5".
    return QString::number(queueLimit - finalLongestQueue, 'f', 1);
}

QString percent(double share)
{
    // Expects a fraction, not a percentage: 0.0123 becomes "1.23 %".
    return QString::number(100.0 * share, 'f', 2) + QStringLiteral(" %");
}

QString figure(double value)
{
    // NaN and infinity appear as a dash. It is the character itself and not an entity, because
    // factTable escapes the value afterwards.
    return std::isfinite(value) ? QString::number(value, 'f', 3) : QStringLiteral("\u2013");
}

// "part / whole"
QString outOf(int part, int whole)
{
    return QStringLiteral("%1 / %2").arg(part).arg(whole);
}

QString hopsText(int hops)
{
    // A negative count means there is no route and leaves the cell empty, while 0 is printed.
    return hops >= 0 ? QString::number(hops) : QString();
}

// How a device's real route stands beside its planned one.
QString routeVerdict(const RouteComparisonItem& item)
{
    // The first test that applies decides, so their order matters. A device with neither route is
    // reported as having no planned one, and a different parent outranks a different hop count:
    // parent 3 with 2 hops against parent 5 with 4 hops gives the text for another parent. The
    // last text means equal parent and hop count; nodes further along the route are not compared.
    if (item.planned.hops < 0)
        return text("IDS_REPORT_NOPLANROUTE");
    if (item.real.hops < 0)
        return text("IDS_REPORT_NOREALROUTE");
    if (item.planned.parent != item.real.parent)
        return text("IDS_REPORT_OTHERPARENT");
    if (item.planned.hops != item.real.hops)
        return text("IDS_REPORT_OTHERHOPS");
    return text("IDS_REPORT_SAMEROUTE");
}

QString comparisonSection(const CPlanningReport& report)
{
    // The comparison has to be set; planningReportHtml calls this section only then.
    const CPlanningReport::Comparison& c = *report.comparison;
    const LinkComparison& links = c.links;
    QString html = section(IDS_REPORT_COMPARISON);
    // The first few serial numbers and the count: a file of strangers must not fill pages.
    constexpr std::size_t kListedSerials = 10;
    QStringList serials;
    // With 14 unknown serial numbers this lists the first 10, and the entry added after the loop
    // shows an ellipsis with the total of 14, not the 4 left over. With exactly 10 there is no
    // such entry.
    for (std::size_t i = 0; i < c.unknownSerials.size() && i < kListedSerials; ++i)
        serials << QString::number(serialNumberFieldValue(c.unknownSerials[i]));
    if (c.unknownSerials.size() > kListedSerials)
        serials << QStringLiteral("\u2026 (%1)")
                       .arg(text("IDS_REPORT_INALL")
                                .replace(QLatin1String("%d"), QString::number(c.unknownSerials.size())));
    // Absent nodes are not counted, so the matched devices are set against the nodes the report
    // actually lists.
    int nodes = 0;
    for (const CPlanningReport::Node& node : report.nodes)
        nodes += node.present ? 1 : 0;
    html += factTable({{text("IDS_REPORT_DIFILE"), reportText(c.diFile, kNameCharacters)},
                       {text("IDS_REPORT_DEVICES"), outOf(c.devicesMatched, nodes)},
                       {text("IDS_REPORT_UNKNOWNSERIALS"),
                        serials.isEmpty() ? text(IDS_REPORT_NONE) : serials.join(QStringLiteral(", "))}});
    html += QStringLiteral("<h2>%1</h2>\n").arg(text("IDS_REPORT_LINKS").toHtmlEscaped());
    html += factTable(
        {{text("IDS_REPORT_REPORTED"), QString::number(links.reported())},
         {text("IDS_REPORT_BOTHUSABLE"), QString::number(links.bothUsable)},
         {text("IDS_REPORT_ONLYMEASURED"), QString::number(links.onlyMeasured)},
         {text("IDS_REPORT_ONLYPREDICTED"), QString::number(links.onlyPredicted)},
         {text("IDS_REPORT_AGREEMENT"),
          QStringLiteral("%1 (%2)").arg(outOf(links.pairsAgreeing, links.pairsKnown),
                                        percent(links.agreement()))},
         {text("IDS_REPORT_DEVIATION"),
          QStringLiteral("%1 / %2").arg(figure(links.medianAbsLog2Ratio), figure(links.p90AbsLog2Ratio))}});
    // The link figures above do not depend on routes, so without a route comparison the section
    // ends here with a sentence that says so.
    if (!c.routes) {
        html += QStringLiteral("<p>%1</p>\n").arg(text("IDS_REPORT_NOROUTECOMPARISON").toHtmlEscaped());
        return html;
    }
    // From here on report.chosen must be set as well, since its number goes into the heading.
    const RouteComparison& routes = *c.routes;
    html += QStringLiteral("<h2>%1</h2>\n")
                .arg(text("IDS_REPORT_ROUTECOMPARISON")
                         .replace(QLatin1String("%d"), QString::number(report.chosen->number))
                         .toHtmlEscaped());
    html += factTable({{text("IDS_REPORT_SAMEPARENT"), outOf(routes.sameParent, routes.compared)},
                       {text("IDS_REPORT_SAMEHOPS"), outOf(routes.sameHops, routes.compared)}});
    // Every device with a line, each with how its route stands beside the plan's.
    const QString planned = QStringLiteral(" (%1)").arg(text("IDS_REPORT_PLANNED"));
    const QString real = QStringLiteral(" (%1)").arg(text("IDS_REPORT_REAL"));
    QStringList rows;
    // A negative parent has to be caught before the call, because nodeName would print it as "-1"
    // in the cell.
    for (const RouteComparisonItem& item : routes.devices)
        rows << row({cell(nodeName(report, item.node)),
                     cell(item.planned.parent >= 0 ? nodeName(report, item.planned.parent) : QString()),
                     cell(hopsText(item.planned.hops), "right"),
                     cell(item.real.parent >= 0 ? nodeName(report, item.real.parent) : QString()),
                     cell(hopsText(item.real.hops), "right"), cell(routeVerdict(item).toHtmlEscaped())});
    return html
           + table({text(IDS_REPORT_COL_NAME), text(IDS_REPORT_COL_NEXTHOP) + planned,
                    text(IDS_REPORT_COL_HOPS) + planned, text(IDS_REPORT_COL_NEXTHOP) + real,
                    text(IDS_REPORT_COL_HOPS) + real, text("IDS_REPORT_COL_VERDICT")},
                   rows);
}

// The chosen result in the figures a customer reads: the headroom of its queues, its routes'
// length, its busiest link, its busiest sender against the duty-cycle limit, its weakest battery.
QString figuresPart(const CPlanningReport& report, const CPlanningReport::ChosenResult& chosen)
{
    QList<std::pair<QString, QString>> facts;
    // The row is looked up by its number, which need not be its position in the list. If no row
    // has that number, the headroom line is left out.
    const auto found =
        std::find_if(report.results.begin(), report.results.end(),
                     [&](const CPlanningReport::ResultRow& r) { return r.number == chosen.number; });
    if (found != report.results.end())
        facts.append({text("IDS_REPORT_COL_HEADROOM"), headroom(found->finalLongestQueue)});
    int longest = 0;
    double hops = 0;
    int routed = 0;
    // Only present nodes with a route count, so unreachable ones do not pull the mean down. Hops
    // of 1, 2 and 3 give a longest route of 3 and a mean of 2.0; with no routed node the division
    // is skipped and the mean reads 0.0.
    for (const CPlanningReport::Route& r : chosen.routes)
        if (r.aggregation >= 0 && report.nodes[static_cast<size_t>(r.node)].present) {
            longest = std::max(longest, r.hops);
            hops += r.hops;
            ++routed;
        }
    facts.append({text("IDS_REPORT_LONGESTROUTE"),
                  QStringLiteral("%1 (%2 %3)")
                      .arg(text("IDS_REPORT_HOPCOUNT").replace(QLatin1String("%d"), QString::number(longest)),
                           text("IDS_REPORT_MEAN"), QString::number(routed ? hops / routed : 0.0, 'f', 1))});
    const auto busiest =
        std::max_element(chosen.links.begin(), chosen.links.end(),
                         [](const CResultLink& a, const CResultLink& b) { return a.flow < b.flow; });
    // For an empty list max_element returns end, which has to be ruled out before the flow is
    // read. If the largest flow is 0 no link carries traffic, and the line is left out.
    if (busiest != chosen.links.end() && busiest->flow > 0)
        facts.append(
            {text("IDS_REPORT_BUSIESTLINK"),
             QStringLiteral("%1 \u2013 %2: %3 bit/s")
                 .arg(reportText(report.nodes[static_cast<size_t>(busiest->from)].name, kNameCharacters),
                      reportText(report.nodes[static_cast<size_t>(busiest->to)].name, kNameCharacters),
                      QString::number(busiest->flow, 'f', 0))});
    // The two searches below dereference their results directly, which is valid only because the
    // list is not empty here.
    if (!chosen.loads.empty()) {
        const auto air = std::max_element(
            chosen.loads.begin(), chosen.loads.end(),
            [](const NodeLoad& a, const NodeLoad& b) { return a.transmitShare < b.transmitShare; });
        facts.append(
            {text("IDS_REPORT_MOSTAIRTIME"),
             QStringLiteral("%1: %2 (%3)")
                 .arg(reportText(report.nodes[air->node].name, kNameCharacters), percent(air->transmitShare),
                      text("IDS_REPORT_DUTYLIMIT")
                          .replace(QLatin1String("%s"), percent(kDefaultDutyCycleLimit)))});
        const auto battery = std::min_element(
            chosen.loads.begin(), chosen.loads.end(),
            [](const NodeLoad& a, const NodeLoad& b) { return a.batteryYears < b.batteryYears; });
        // Infinity is greater than any finite lifetime, so an infinite minimum means that no node
        // has a finite one, and the line is left out.
        if (std::isfinite(battery->batteryYears))
            facts.append(
                {text("IDS_REPORT_SHORTESTBATTERY"),
                 QStringLiteral("%1: %2").arg(
                     reportText(report.nodes[battery->node].name, kNameCharacters),
                     text("IDS_REPORT_YEARS")
                         .replace(QLatin1String("%s"), QString::number(battery->batteryYears, 'f', 1)))});
    }
    return QStringLiteral("<h2>%1</h2>\n")
               .arg(text("IDS_REPORT_FIGURES")
                        .replace(QLatin1String("%d"), QString::number(chosen.number))
                        .toHtmlEscaped())
           + factTable(facts);
}

QString resultsSection(const CPlanningReport& report)
{
    QString html = section(IDS_REPORT_RESULTS);
    // Having no results and having an empty list are different answers: the first says there are
    // none to report, the second that the network cannot be realised.
    if (!report.hasResults)
        return html + QStringLiteral("<p>%1</p>\n").arg(text(IDS_REPORT_NORESULTS).toHtmlEscaped());
    if (report.results.empty())
        return html + QStringLiteral("<p>%1</p>\n").arg(text(IDS_NETWORKUNREALISABLE).toHtmlEscaped());
    QStringList rows;
    // The same queue length appears twice, as its distance to the limit and as the raw figure, so
    // apart from rounding the two columns add up to queueLimit. A rank of 0 or below leaves its
    // cell empty.
    for (const CPlanningReport::ResultRow& r : report.results)
        rows << row({cell(QString::number(r.number), "right"), cell(nodeNames(report, r.aggregationNodes)),
                     cell(headroom(r.finalLongestQueue), "right"), cell(merit(r.finalLongestQueue), "right"),
                     cell(r.rank > 0 ? QString::number(r.rank) : QString(), "right")});
    html += table({text(IDS_REPORT_COL_ROW), text(IDS_LVC_SIMULATION1), text("IDS_REPORT_COL_HEADROOM"),
                   text(IDS_REPORT_COL_MERIT), text(IDS_LVC_SIMULATION2)},
                  rows);
    html += QStringLiteral("<p class=\"caption\">%1</p>\n")
                .arg(text("IDS_REPORT_HEADROOMNOTE")
                         .replace(QLatin1String("%d"), QString::number(queueLimit))
                         .toHtmlEscaped());
    // What follows describes a single result, so without a chosen one the section ends after the
    // table and its note.
    if (!report.chosen)
        return html;
    const CPlanningReport::ChosenResult& chosen = *report.chosen;
    // The load of each node goes beside its route when the row has it.
    const bool loads = chosen.loads.size() == chosen.routes.size();
    // Remembers whether a printed row carries the * mark, so that the footnote below appears only
    // when there is a mark to explain.
    bool overDutyCycle = false;
    QStringList routes;
    for (const CPlanningReport::Route& r : chosen.routes) {
        if (!report.nodes[static_cast<size_t>(r.node)].present)
            continue;
        // An unreachable node keeps its row with empty cells. The next hop is tested on its own,
        // so that cell also stays blank for a routed node whose parent is negative.
        const bool routed = r.aggregation >= 0;
        QStringList cells{cell(nodeName(report, r.node)),
                          cell(routed ? nodeName(report, r.aggregation) : QString()),
                          cell(r.parent >= 0 ? nodeName(report, r.parent) : QString()),
                          cell(routed ? QString::number(r.hops) : QString(), "right")};
        if (loads) {
            // Loads are read by node index, not by position in the route list, so they have to be
            // in the order of report.nodes.
            const NodeLoad& load = chosen.loads[static_cast<size_t>(r.node)];
            overDutyCycle = overDutyCycle || load.overDutyCycle;
            // These cells are finished HTML, which is why the dash for a battery life that is not
            // finite can be an entity here.
            cells << cell(QString::number(load.forwardedFor), "right")
                  << cell(percent(load.transmitShare)
                              + (load.overDutyCycle ? QStringLiteral(" *") : QString()),
                          "right")
                  << cell(std::isfinite(load.batteryYears) ? QString::number(load.batteryYears, 'f', 1)
                                                           : QStringLiteral("&ndash;"),
                          "right");
        }
        routes << row(cells);
    }
    QStringList headers{text(IDS_REPORT_COL_NAME), text(IDS_REPORT_COL_AGGREGATION),
                        text(IDS_REPORT_COL_NEXTHOP), text(IDS_REPORT_COL_HOPS)};
    // The same flag governs the three headers and the three cells added to each row; if they
    // differed, the columns would no longer stand under their titles.
    if (loads)
        headers << text(IDS_REPORT_COL_FORWARDS) << text(IDS_REPORT_COL_AIRTIME)
                << text(IDS_REPORT_COL_BATTERY);
    html += figuresPart(report, chosen);
    html += QStringLiteral("<h2>%1</h2>\n").arg(text(IDS_REPORT_ROUTES, chosen.number).toHtmlEscaped());
    html += table(headers, routes);
    if (overDutyCycle)
        html +=
            QStringLiteral("<p class=\"caption\">%1</p>\n").arg(text(IDS_REPORT_OVERDUTY).toHtmlEscaped());
    // nodeNames returns escaped HTML, also for an empty list, so only the heading is escaped here.
    html += QStringLiteral("<h2>%1</h2>\n<p>%2</p>\n")
                .arg(text(IDS_REPORT_UNREACHABLE).toHtmlEscaped(), nodeNames(report, chosen.unreachable));
    return html;
}

} // namespace

QString reportAreaPicture(std::size_t area)
{
    // File names count from 1 while the index counts from 0: area 0 is "area1.png". The pictures
    // have to be stored under the names this returns.
    return QStringLiteral("area%1.png").arg(area + 1);
}

QString planningReportHtml(const CPlanningReport& report, const ReportMapFacts& map)
{
    // The title page comes first because its heading forces no page break. The comparison is
    // tested here since its section dereferences it without asking.
    return titlePage(report) + mapSection(report, map) + nodeSection(report) + robustnessSection(report)
           + resultsSection(report) + (report.comparison ? comparisonSection(report) : QString());
}
