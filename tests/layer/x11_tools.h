// What the X11 host's layer tests share: a fixture with a private Xvfb and the host started
// on it, surfaces with framebuffers, pumping the host's events, and running X tools (xdotool,
// xclip) on the same display, each ended by its own pid and never waited on without a limit.
#pragma once

#include "tests/layer/x11_xvfb.h"
#include "win/host/x11/bmp_image.h"
#include "win/host/x11/observe.h"
#include "win/host/x11/x11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline HostPixel Reduce565(HostPixel p)
{
    uint32_t r = p >> 19 & 0x1f, g = p >> 10 & 0x3f, b = p >> 3 & 0x1f;
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

inline bool HaveProgram(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class X11Fixture : public ::testing::Test {
protected:
    // The host at the scale given, whatever MORVANE_SCALE the tests run with.
    void StartOn(int depth, std::vector<std::string> options = {}, int scale = 1)
    {
        if (!HaveProgram("Xvfb") || !server.Start(640, 480, depth, options)) GTEST_SKIP() << "Xvfb cannot start here";
        std::string error;
        const char* outside = std::getenv("MORVANE_SCALE");
        std::string kept = outside ? outside : "";
        setenv("MORVANE_SCALE", std::to_string(scale).c_str(), 1);
        host = X11Start(server.display.c_str(), &error);
        if (outside)
            setenv("MORVANE_SCALE", kept.c_str(), 1);
        else
            unsetenv("MORVANE_SCALE");
        ASSERT_NE(host, nullptr) << error;
        ASSERT_EQ(X11Scale(), scale);
    }

    void TearDown() override
    {
        for (pid_t pid : background) StopTool(pid);
        X11Stop();
    }

    HostSurface Show(const HostFramebuffer& fb, HostSurfaceKind kind, int left, int top, const std::string& title)
    {
        HostSurfaceDesc desc;
        desc.kind = kind;
        desc.title = title;
        desc.outer = {left, top, left + fb.width, top + fb.height};
        HostSurface s = host->CreateSurface(desc);
        host->AttachFramebuffer(s, &fb);
        host->SetShowState(s, HostShowState::Normal);
        HostRect all{0, 0, fb.width, fb.height};
        host->Present(s, &all, 1);
        if (!surface) surface = s;
        return s;
    }
    HostSurface ShowPopup(const HostFramebuffer& fb, int left, int top)
    {
        return Show(fb, HostSurfaceKind::Popup, left, top, "");
    }
    HostSurface ShowMain(const HostFramebuffer& fb, const std::string& title)
    {
        return Show(fb, HostSurfaceKind::Main, 10, 10, title);
    }

    // Reads host events for ms milliseconds into pending.
    void PumpFor(int ms)
    {
        uint32_t end = host->TickCount() + (uint32_t)ms;
        HostEvent e;
        for (int32_t left = ms; left > 0; left = (int32_t)(end - host->TickCount()))
            if (host->NextEvent(&e, left)) pending.push_back(e);
        while (host->NextEvent(&e, 0)) pending.push_back(e);
    }
    std::vector<HostEvent> Drain(int ms)
    {
        PumpFor(ms);
        std::vector<HostEvent> all(pending.begin(), pending.end());
        pending.clear();
        return all;
    }
    // Waits up to three seconds for an event of the type; takes it and what came before.
    bool WaitFor(HostEventType type, HostEvent* out)
    {
        uint32_t end = host->TickCount() + 3000;
        for (;;) {
            auto it = std::find_if(pending.begin(), pending.end(), [&](const HostEvent& e) { return e.type == type; });
            if (it != pending.end()) {
                *out = *it;
                pending.erase(pending.begin(), it + 1);
                return true;
            }
            int32_t left = (int32_t)(end - host->TickCount());
            if (left <= 0) return false;
            HostEvent e;
            if (host->NextEvent(&e, left)) pending.push_back(e);
        }
    }
    bool HasEvent(HostEventType type, HostSurface s)
    {
        return std::any_of(
            pending.begin(), pending.end(), [&](const HostEvent& e) { return e.type == type && e.surface == s; });
    }

    // Starts a program on the test's display with its output going to outPath (or nowhere).
    pid_t StartTool(const std::vector<std::string>& args, const std::string& outPath = "/dev/null",
        const std::string& inPath = "/dev/null")
    {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", server.display.c_str(), 1);
            int in = open(inPath.c_str(), O_RDONLY), out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int null = open("/dev/null", O_WRONLY);
            dup2(in, 0);
            dup2(out, 1);
            dup2(null, 2);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    static void StopTool(pid_t pid)
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) != pid; ++i) usleep(10000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, WNOHANG);
    }
    // Keeps a tool running until the test ends.
    pid_t StartBackground(const std::vector<std::string>& args, const std::string& inPath = "/dev/null")
    {
        pid_t pid = StartTool(args, "/dev/null", inPath);
        background.push_back(pid);
        return pid;
    }
    // Runs a tool to its end (ten seconds at most), answering the display meanwhile when pump
    // is set (a clipboard reader waits for our answers); true when it exited with 0.
    bool RunTool(const std::vector<std::string>& args, const std::string& outPath = "/dev/null", bool pump = true)
    {
        if (!HaveProgram(args[0].c_str())) return false;
        pid_t pid = StartTool(args, outPath);
        uint32_t end = host->TickCount() + 10000;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if ((int32_t)(end - host->TickCount()) <= 0) {
                StopTool(pid);
                ADD_FAILURE() << args[0] << " did not end within ten seconds";
                return false;
            }
            HostEvent e;
            if (pump && host->NextEvent(&e, 5)) pending.push_back(e);
            if (!pump) usleep(5000);
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::string TempPath(const std::string& name)
    {
        return ::testing::TempDir() + "/x11_" + std::to_string(getpid()) + "_" + name;
    }
    static std::vector<uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }

    XvfbServer server;
    const HostDriver* host = nullptr;
    HostSurface surface = 0;
    std::deque<HostEvent> pending;
    std::vector<pid_t> background;
};
