// Running part of a test as an ordinary user, since root reads and writes every file: a
// child process runs it as the tests' own user, or as "nobody" when the tests run as root.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

constexpr int kNoOrdinaryUser = -1;  // running as root, and no "nobody" to become
constexpr int kCouldNotSwitch = -2;  // becoming that user failed
constexpr int kChildFailed = -3;     // the child did not end with a status

// body's return value (0 to 99) as the child's exit status, or one of the codes above.
inline int RunAsOrdinaryUser(const std::function<int()>& body)
{
    const passwd* other = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0 && !other) return kNoOrdinaryUser;
    pid_t child = fork();
    if (child < 0) return kChildFailed;
    if (child == 0) {
        if (other && (setgroups(0, nullptr) != 0 || setgid(other->pw_gid) != 0 || setuid(other->pw_uid) != 0))
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kChildFailed;
    return WEXITSTATUS(status) == 100 ? kCouldNotSwitch : WEXITSTATUS(status);
}

// Gives the folder itself to the user RunAsOrdinaryUser becomes, so that what the child
// makes in it is that user's; nothing to do unless running as root. False when it cannot.
inline bool GiveFolderToOrdinaryUser(const std::string& folder)
{
    if (geteuid() != 0) return true;
    const passwd* other = getpwnam("nobody");
    return other && chown(folder.c_str(), other->pw_uid, other->pw_gid) == 0;
}

// Runs a test's body as an ordinary user in a child, its failures printed there: 0 when
// it passed, 1 when it failed, else one of the codes above.
inline int RunTestAsOrdinaryUser(const std::function<void()>& body)
{
    return RunAsOrdinaryUser([&] {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}
