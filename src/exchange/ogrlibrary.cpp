/*
 * Registers GDAL's drivers once per process and, while an OgrMessages lives, sends the errors GDAL
 * reports on its thread into that object's string.
 */
#include "exchange/ogrlibrary.h"

#include <mutex>

#include <cpl_error.h>
#include <gdal.h>

namespace {

void CPL_STDCALL collect(CPLErr level, CPLErrorNum, const char* message)
{
    auto* messages = static_cast<std::string*>(CPLGetErrorHandlerUserData());
    if (messages && level >= CE_Failure && message)
        *messages = message;
}

} // namespace

void useOgrDrivers()
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
}

OgrMessages::OgrMessages()
{
    useOgrDrivers();
    CPLPushErrorHandlerEx(&collect, &m_strLastError);
}

OgrMessages::~OgrMessages()
{
    // Handlers form a stack per thread, so objects must end in reverse order, on the thread that
    // made them.
    CPLPopErrorHandler();
}
