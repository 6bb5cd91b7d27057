#include "engine/blasthreads.h"

extern "C" {
int openblas_get_num_threads(void);
void openblas_set_num_threads(int threads);
}

CSingleBlasThread::CSingleBlasThread() : m_nPrevious(openblas_get_num_threads())
{
    openblas_set_num_threads(1);
}

CSingleBlasThread::~CSingleBlasThread()
{
    openblas_set_num_threads(m_nPrevious);
}
