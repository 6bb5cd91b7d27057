#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "exchange/exportscene.h"
#include "model/veloradoc.h"
#include "results/resultsfile.h"

// A project or results file opened for export, and the scene it shows: a network of a project
// with its nodes alone, or one result of a results file as the map draws it.
class CExportSource {
public:
    // `networkName`: the network of a project to export (the current one when null); for a
    // results file it must name the network the file holds. `row`: the 0-based result of a results
    // file (row 0, the best, when not given). Throws FileError, ArchiveError, ExportError.
    CExportSource(const std::string& path, const std::string* networkName, std::optional<int> row);
    CExportSource(const CExportSource&) = delete;
    CExportSource& operator=(const CExportSource&) = delete;

    const ExportScene& scene() const { return m_Scene; }

private:
    void openProject(const std::string& path, std::string_view bytes, const std::string* networkName,
                     std::optional<int> row);
    void openResults(const std::string& path, std::string_view bytes, const std::string* networkName,
                     std::optional<int> row);

    CVeloraDoc m_Doc;
    LoadedResults m_Results;
    ExportScene m_Scene;
};
