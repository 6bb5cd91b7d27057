#include "engine/fast/blasthreads.h"

#include <mutex>

#if defined(__linux__)
#include <alloca.h>
#include <cstring>
#include <sys/auxv.h>
#include <unistd.h>
#endif

extern "C" {
void openblas_set_num_threads(int threads);
}

void useSingleBlasThread()
{
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}

#if defined(__linux__)
namespace {

constexpr char kOneBlasThread[] = "OPENBLAS_NUM_THREADS=1";
constexpr std::size_t kNameLength = sizeof "OPENBLAS_NUM_THREADS=" - 1;

// OpenBLAS starts a thread per core, each with a large buffer, in its library constructor, before
// any code of the program runs, and only its environment variable reaches it that early. Entries
// of the pre-initialisation array run before the libraries' constructors, but before the C
// library has set up the environment too, so the process starts itself again with the variable
// added: no thread or buffer exists yet to lose. Under a tight address-space limit those threads
// made the program hang at exit. Only plain system calls and string functions are safe here.
void restartWithOneBlasThread(int, char** argv, char** envp)
{
    // Started through the dynamic loader as a command, /proc/self/exe is the loader itself.
    if (getauxval(AT_BASE) == 0)
        return;
    std::size_t count = 0;
    for (char** entry = envp; *entry; ++entry, ++count)
        if (std::strcmp(*entry, kOneBlasThread) == 0)
            return;
    auto** env = static_cast<char**>(alloca((count + 2) * sizeof(char*)));
    std::size_t kept = 0;
    for (char** entry = envp; *entry; ++entry)
        if (std::strncmp(*entry, kOneBlasThread, kNameLength) != 0)
            env[kept++] = *entry;
    env[kept++] = const_cast<char*>(kOneBlasThread);
    env[kept] = nullptr;
    execve("/proc/self/exe", argv, env); // returns only on failure: run on with the threads
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const restartEntry)(int, char**,
                                                                         char**) = restartWithOneBlasThread;

} // namespace
#endif
