/*
 * Offers KML export by giving the shared export definition the text-making function and a file
 * description.
 */
#include "cli/exportcommand.h"
#include "exchange/kmlexport.h"

namespace {

CliDefinition defineExportKml()
{
    return defineExportCommand("The KML file to write (.kml)", &exportKml);
}

const CliRegistration reg{
    {"export-kml", "Write the nodes and links as KML", kExportMisuse, &defineExportKml}};

} // namespace
