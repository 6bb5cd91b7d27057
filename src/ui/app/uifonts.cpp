/*
 * Publishes the most recently constructed font set through a global pointer, which the destructor
 * clears only if it still points to that set.
 */
#include "ui/app/uifonts.h"

namespace {
const CUiFonts* g_pFonts = nullptr;
} // namespace

CUiFonts::CUiFonts()
{
    g_pFonts = this;
}

CUiFonts::~CUiFonts()
{
    if (g_pFonts == this)
        g_pFonts = nullptr;
}

const CUiFonts* CUiFonts::instance()
{
    return g_pFonts;
}

void CUiFonts::set(const QFont& regular, const QFont& bold)
{
    m_Regular = regular;
    m_Bold = bold;
}
