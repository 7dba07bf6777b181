// Fresh folders for tests: made under the temporary folder the environment names (TMPDIR,
// else /tmp), unique to the process, and removed with everything in them at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Makes a new folder named stem followed by a unique suffix; an empty path when it cannot.
inline std::filesystem::path MakeTempFolder(const std::string& stem)
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A folder that lives as long as the object.
struct TempFolder {
    std::filesystem::path path;

    explicit TempFolder(const std::string& stem = "morvane") : path(MakeTempFolder(stem)) {}
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !path.empty(); }
    std::string Str() const { return path.string(); }
};
