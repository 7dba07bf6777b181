// Latin-1 and UTF-8.
#include "win/host/x11/latin1.h"

std::string X11Latin1ToUtf8(const uint8_t* text, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        uint8_t c = text[i];
        if (c < 0x80) {
            out += (char)c;
        } else {
            out += (char)(0xc0 | c >> 6);
            out += (char)(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::string X11Utf8ToLatin1(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        size_t length = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
        bool whole = length > 0 && i + length <= utf8.size();
        for (size_t k = 1; whole && k < length; ++k) whole = ((unsigned char)utf8[i + k] & 0xc0) == 0x80;
        if (!whole) {  // a stray or cut sequence: skip the byte
            ++i;
            continue;
        }
        if (length == 1)
            out += (char)c;
        else if (length == 2 && c <= 0xc3)
            out += (char)(((c & 0x03) << 6) | (utf8[i + 1] & 0x3f));
        else
            out += '?';
        i += length;
    }
    return out;
}

bool X11Utf8IsLatin1Text(const std::string& utf8, std::string* latin)
{
    latin->clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = utf8[i], code = c;
        if (c >= 0x80) {
            if ((c != 0xc2 && c != 0xc3) || i + 1 >= utf8.size() || ((unsigned char)utf8[i + 1] & 0xc0) != 0x80)
                return false;
            code = (unsigned char)(((c & 0x03) << 6) | (utf8[++i] & 0x3f));
        }
        bool control = code < 0x20 ? code != '\t' && code != '\n' : code == 0x7f || (code >= 0x80 && code < 0xa0);
        if (control) return false;
        *latin += (char)code;
    }
    return true;
}
