/*
 * Caps OpenBLAS at one thread; std::call_once makes concurrent first callers wait.
 */
#include "engine/blasthreads.h"

#include <mutex>

extern "C" {
void openblas_set_num_threads(int threads);
}

void useSingleBlasThread()
{
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}
