#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <string>

#include "cli/clirun.h"

namespace {

// Standard output held until it is flushed and then written with one write() where the system
// takes it whole, so that the documents of commands run side by side into one file (xargs -P,
// GNU parallel with >>) never interleave. A failed write makes the stream fail.
class WholeWriteBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
            m_Pending += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_Pending.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override
    {
        std::size_t written = 0;
        while (written < m_Pending.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, m_Pending.data() + written, m_Pending.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return -1; // errno tells the caller why
            written += static_cast<std::size_t>(n);
        }
        m_Pending.clear();
        return 0;
    }

private:
    std::string m_Pending;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    WholeWriteBuffer buffer;
    std::ostream out(&buffer);
    return runCli(args, out, std::cerr);
}
