// kelp-guest: the guest host kelp starts for each extension it loads, with
// the extension's memory on descriptors 3 and 4 and kelp's process id as
// its one argument. guest/README.md tells the rest.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "guest/guest_memory.h"
#include "guest/host_start.h"

namespace {

constexpr int USAGE_STATUS = 2;

int Usage()
{
    std::fputs("kelp-guest runs an extension's code for kelp, which starts it for each extension it loads;\n"
               "it is not to be run by hand.\n",
               stderr);
    return USAGE_STATUS;
}

}  // namespace

int main(int argc, char** argv)
{
    // kelp's death ends the host whenever it comes; a kelp already gone
    // before this line is seen below.
    prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    char* end = nullptr;
    const long parent = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc != 2 || *end != '\0' || parent <= 0 || getppid() != parent)
        return Usage();
    if (!MapGuestControl())
        return Usage();
    RunGuestHost(static_cast<pid_t>(parent));
}
