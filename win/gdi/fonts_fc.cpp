// Finding font files by family name through fontconfig. Reading fontconfig's configuration
// and its caches takes milliseconds and about a megabyte, so nothing is read until a face
// is asked for that its known file does not give; each family is then looked up once and
// its files remembered.
#include "win/gdi/text_internal.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

namespace {

// Debian's configuration turns bitmap fonts away, as blurred misfits among scalable
// desktop text; this system draws with exactly those faces, so its own view of the
// configuration accepts Windows bitmap fonts wherever they are installed.
const char kAcceptWindowsBitmapFonts[] =
    "<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont><pattern>"
    "<patelt name=\"fontformat\"><string>Windows FNT</string></patelt>"
    "</pattern></acceptfont></selectfont></fontconfig>";

struct Lookups {
    bool loaded = false;
    FcConfig* config = nullptr;                             // null when fontconfig has no usable configuration
    std::map<std::string, std::vector<std::string>> files;  // by family and format
    // Given back at the end: fontconfig keeps part of what it holds where a leak check
    // cannot follow it.
    ~Lookups()
    {
        if (config) FcConfigDestroy(config);
    }
};

Lookups& State()
{
    static Lookups state;
    return state;
}

FcConfig* Config()
{
    Lookups& s = State();
    if (s.loaded) return s.config;
    s.loaded = true;
    FcConfig* config = FcInitLoadConfig();
    if (!config) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAcceptWindowsBitmapFonts), FcFalse) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    s.config = config;
    return config;
}

std::vector<std::string> List(FcConfig* config, const std::string& family, const char* format)
{
    std::vector<std::string> files;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (pattern && objects) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (format) {
            FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>(format));
        } else {
            // A scalable family: its upright face of normal weight.
            FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        }
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                    files.emplace_back(reinterpret_cast<const char*>(file));
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    // A .fon file is listed once per strike; fontconfig's order is that of its caches.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

}  // namespace

const std::vector<std::string>& GdiFontconfigFiles(const std::string& family, const char* format)
{
    Lookups& s = State();
    std::string key = family + '\n' + (format ? format : "");
    auto hit = s.files.find(key);
    if (hit != s.files.end()) return hit->second;
    FcConfig* config = Config();
    return s.files[key] = config ? List(config, family, format) : std::vector<std::string>{};
}

const std::string& GdiFontconfigOffered(const char* generic)
{
    Lookups& s = State();
    std::vector<std::string>& found = s.files[std::string("offered\n") + generic];
    if (!found.empty()) return found.front();
    found.emplace_back();
    FcConfig* config = Config();
    FcPattern* pattern = config ? FcPatternCreate() : nullptr;
    if (!pattern) return found.front();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);  // drawn at any height the program asks
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found.front() = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found.front();
}

void GdiForgetFontconfig()
{
    Lookups& s = State();
    if (s.config) FcConfigDestroy(s.config);
    s.config = nullptr;
    s.loaded = false;
    s.files.clear();
}

bool GdiFontconfigRead() { return State().loaded; }
