// The loader's reading of its command line: which host to start, with what, and the
// program's own command line.
#pragma once

#include "win/host/headless/headless.h"
#include "win/kernel/kernel.h"

#include <string>
#include <vector>

struct LoaderOptions {
    bool headless = false;
    bool printVersion = false;            // --version: print the program's version and end
    bool printHelp = false;               // --help: print the options and end
    std::string sessionPath;              // --session SCRIPT: the headless host, driven by the script
    HeadlessOptions screen;               // --screen WxH, --frames BORDER,FRAME,CAPTION,MENU
    int windowsVersion = 0;               // --windows-version 3.0 / 3.1: KernelSetVersion's word; 0 keeps the default
    std::vector<KernelFailure> failures;  // --fail "KIND [ARG]", each planned just before WinMain
    std::string commandLine;              // the remaining arguments, joined by spaces
};

// False with a message for the user when an option is not understood.
bool ParseLoaderArguments(const std::vector<std::string>& args, LoaderOptions* out, std::string* error);
