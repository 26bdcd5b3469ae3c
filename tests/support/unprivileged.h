// Checks of access rights: the administrator may write every file, so tests
// of what an ordinary user is refused run their part as one.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The user and group that the tests take on when they start as the
// administrator: "nobody" on Debian.
constexpr uid_t UNPRIVILEGED_UID = 65534;
constexpr gid_t UNPRIVILEGED_GID = 65534;

// Gives up the administrator's rights for the rest of this process; a
// process that is no administrator keeps its own user. 0, or -1 on failure.
inline int BecomeUnprivileged()
{
    if (geteuid() != 0)
        return 0;
    if (setgroups(0, nullptr) != 0 || setresgid(UNPRIVILEGED_GID, UNPRIVILEGED_GID, UNPRIVILEGED_GID) != 0)
        return -1;
    return setresuid(UNPRIVILEGED_UID, UNPRIVILEGED_UID, UNPRIVILEGED_UID);
}

// Runs `body` as an ordinary user, in a child process when this one is the
// administrator, and gives its result (-1 when the child could not run it).
// Files the body reaches must be open to that user (a scratch folder chmod
// 0777, say).
inline int RunUnprivileged(const std::function<int()>& body)
{
    if (geteuid() != 0)
        return body();
    pid_t child = fork();
    if (child == 0)
        _exit(BecomeUnprivileged() == 0 ? body() : 255);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}
