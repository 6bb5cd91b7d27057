/*
 * Default yield for notifiers that do not override it.
 */
#include "engine/run/runnotifier.h"

#include <thread>

void CRunNotifier::yield()
{
    std::this_thread::yield();
}
