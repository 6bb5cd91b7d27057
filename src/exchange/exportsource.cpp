/*
 * Opens a project or results file, told apart by its content, and builds the scene to export while
 * constructing. The bytes go to openProject or openResults, which load them into a member and
 * derive m_Scene from it. The scene points into that loaded data, so it is valid only as long as
 * this object lives.
 */
#include "exchange/exportsource.h"

#include "model/projectfile.h"
#include "model/safefile.h"

namespace {

std::string quotedName(const std::string& cp1252)
{
    return "\"" + cp1252 + "\"";
}

} // namespace

CExportSource::CExportSource(const std::string& path, const std::string* networkName, std::optional<int> row)
{
    // Read once, so that standard input ("-") serves as well as a file.
    const std::string bytes = readFileBytes(path);
    switch (documentFileKindOf(bytes)) {
    case DocumentFileKind::Project:
        openProject(path, bytes, networkName, row);
        break;
    case DocumentFileKind::Results:
        openResults(path, bytes, networkName, row);
        break;
    case DocumentFileKind::Other:
        throw ExportError(notAVeloraFileMessage(path));
    }
}

void CExportSource::openProject(const std::string& path, std::string_view bytes,
                                const std::string* networkName, std::optional<int> row)
{
    // Refused before loading, since a row has no meaning for a project whatever it contains.
    if (row)
        throw ExportError("a project holds no results; --row needs a results file (.rfr)");
    loadProject(m_Doc, bytes, fileNameOf(path));
    const CNetwork* network = nullptr;
    // A given name must match, with no fallback to the current network. Without a name, an empty
    // project and one lacking a current network get separate messages, as only the second can be
    // solved by naming one.
    if (networkName) {
        network = m_Doc.networks() ? m_Doc.networks()->find(*networkName) : nullptr;
        if (!network)
            throw ExportError(fileNameOf(path) + " has no network " + quotedName(*networkName));
    } else if (!m_Doc.networks() || m_Doc.networks()->empty()) {
        throw ExportError(fileNameOf(path) + " holds no network");
    } else {
        network = m_Doc.GetCurrentNetwork();
        if (!network)
            throw ExportError(fileNameOf(path) + " has no current network; name one with --network");
    }
    m_Scene = sceneOfNetwork(*network);
}

void CExportSource::openResults(const std::string& path, std::string_view bytes,
                                const std::string* networkName, std::optional<int> row)
{
    m_Results = loadResults(bytes, fileNameOf(path));
    const CNetwork& network = *m_Results.network;
    // The name selects nothing here; it only confirms that the file belongs to the expected
    // network.
    if (networkName && *networkName != network.name())
        throw ExportError(fileNameOf(path) + " holds the results of network " + quotedName(network.name())
                          + ", not " + quotedName(*networkName));
    const int rows = static_cast<int>(m_Results.table.rowCount());
    const int chosen = row.value_or(0);
    // Also catches a table without rows, where even the default row 0 is out of range. With 5
    // results, row 5 is reported as result 6.
    if (chosen < 0 || chosen >= rows)
        throw ExportError(fileNameOf(path) + " holds results 1 to " + std::to_string(rows) + ", not "
                          + std::to_string(chosen + 1));
    m_Scene = sceneOfResult(m_Results.table, m_Results.rankVector, chosen, network);
}
