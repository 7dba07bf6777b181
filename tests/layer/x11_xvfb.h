// Starts a private Xvfb for a test or a benchmark: -displayfd tells which display it took,
// so no display number is ever guessed; the server is ended by its own pid.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct XvfbServer {
    pid_t pid = -1;
    std::string display;  // ":N", empty when the server did not start

    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { Stop(); }

    // depth: 8, 16 or 24; extra: further server options (e.g. "-extension", "MIT-SHM").
    bool Start(int width = 1024, int height = 768, int depth = 24, std::vector<std::string> extra = {})
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        std::vector<std::string> args = {
            "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], fds[1] + 1);  // a descriptor without close-on-exec, at the number we named
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            args[2] = std::to_string(fds[1] + 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            Stop();
            return false;
        }
        display = ":" + number;
        return true;
    }

    void Stop()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {  // up to two seconds, then no more patience
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            usleep(10000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};
