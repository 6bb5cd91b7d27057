#pragma once
#include <string>

// GDAL/OGR as the GIS readers and writers use it: the drivers registered once, and GDAL's own
// messages kept from standard error. While an OgrMessages lives, what GDAL reports on this thread
// is collected; the last failure names what went wrong in a refusal.
void useOgrDrivers();

class OgrMessages {
public:
    OgrMessages();
    ~OgrMessages();
    OgrMessages(const OgrMessages&) = delete;
    OgrMessages& operator=(const OgrMessages&) = delete;

    // The last error GDAL reported, "" when none did.
    const std::string& lastError() const { return m_strLastError; }

private:
    std::string m_strLastError;
};
