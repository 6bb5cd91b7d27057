#pragma once

// Keeps the BLAS library at one thread of its own from now on, for the whole process. For code
// that runs its own threads over small matrices: OpenBLAS's threads only slow such matrices down,
// and between calls they spin on the cores the other threads need. Switching back and forth
// wakes them again, so the choice is made once.
//
// On Linux a program that links this file starts with OPENBLAS_NUM_THREADS=1 (it restarts itself
// before any library starts, when the variable is missing), so OpenBLAS never starts the threads
// it would not be allowed to use.
void useSingleBlasThread();
