#pragma once

// Keeps the BLAS library at one thread of its own while it lives, then restores the previous
// count. For code that runs its own threads over small matrices.
class CSingleBlasThread {
public:
    CSingleBlasThread();
    ~CSingleBlasThread();
    CSingleBlasThread(const CSingleBlasThread&) = delete;
    CSingleBlasThread& operator=(const CSingleBlasThread&) = delete;

private:
    int m_nPrevious;
};
