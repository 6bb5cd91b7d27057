/*
 * Writes the current network's metadata to a text file picked by the user, and tells whether there
 * is anything to export. Both functions find the network through the same lookup, so neither
 * creates one in an empty project.
 */
#include "ui/metadataexportcommand.h"

#include "metadata/metadataexport.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/prompts.h"
#include "ui/uitext.h"

namespace {

CNetwork* exportedNetwork(CVeloraDoc& doc)
{
    // Asking an empty project for its current network would create one.
    if (!doc.networks() || doc.networks()->empty())
        return nullptr;
    return doc.GetCurrentNetwork();
}

} // namespace

bool canExportMetadata(CVeloraDoc& doc)
{
    // A network without nodes gives nothing to export, so it counts the same as no network.
    const CNetwork* network = exportedNetwork(doc);
    return network && network->nodeCount() > 0;
}

void exportNetworkMetadata(QWidget* parent, CVeloraDoc& doc)
{
    CNetwork* network = exportedNetwork(doc);
    if (!network)
        return;
    const QString path = prompts::saveFileName(parent, uiText(MY_IDS_SAVEFILECOPY), QStringLiteral("MD.txt"),
                                               QStringLiteral("Velora-Studio (*.txt)"));
    // An empty path ends the command with no file and no message.
    if (path.isEmpty())
        return;
    try {
        exportMetadata(*network, path.toStdString());
    } catch (const FileError&) {
        prompts::message(parent, QStringLiteral("Fehler beim Erstellen einer Text-Datei"));
    }
}
