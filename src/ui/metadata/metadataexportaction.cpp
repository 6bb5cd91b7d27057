/*
 * Tells whether the current network has nodes to export, and runs the export: ask for a file name,
 * write the file, report a failed write.
 */
#include "ui/metadata/metadataexportaction.h"

#include "exchange/metadataexport.h"
#include "model/safefile.h"
#include "model/veloradoc.h"
#include "strings/stringids.h"
#include "ui/app/uitext.h"
#include "ui/widgets/prompts.h"

bool canExportMetadata(CVeloraDoc& doc)
{
    const CNetwork* network = doc.existingCurrentNetwork();
    return network && network->nodeCount() > 0;
}

void exportNetworkMetadata(QWidget* parent, CVeloraDoc& doc)
{
    CNetwork* network = doc.existingCurrentNetwork();
    if (!network)
        return;
    const QString path = prompts::saveFileName(parent, uiText(MY_IDS_SAVEFILECOPY), QStringLiteral("MD.txt"),
                                               QStringLiteral("Velora-Studio (*.txt)"));
    // Empty when the dialog was cancelled; nothing is written then.
    if (path.isEmpty())
        return;
    // Only FileError turns into a message; another exception would pass on to the caller.
    try {
        exportMetadata(*network, path.toStdString());
    } catch (const FileError&) {
        prompts::message(parent, uiText(IDS_ERR_CREATETEXT));
    }
}
