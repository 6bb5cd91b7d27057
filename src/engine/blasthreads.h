#pragma once

// Keeps the BLAS library at one thread of its own from now on, for the whole process. For code
// that runs its own threads over small matrices: OpenBLAS's threads only slow such matrices down,
// and between calls they spin on the cores the other threads need. Switching back and forth
// wakes them again, so the choice is made once.
void useSingleBlasThread();
