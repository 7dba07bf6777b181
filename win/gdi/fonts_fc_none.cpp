// Finding font files by family name where there is no fontconfig (the web page, whose bitmap
// faces are bundled in their usual folder): no face is found that way.
#include "win/gdi/text_internal.h"

const std::vector<std::string>& GdiFontconfigFiles(const std::string&, const char*)
{
    static const std::vector<std::string> none;
    return none;
}

const std::string& GdiFontconfigOffered(const char*)
{
    static const std::string none;
    return none;
}

void GdiForgetFontconfig() {}

bool GdiFontconfigRead() { return false; }
