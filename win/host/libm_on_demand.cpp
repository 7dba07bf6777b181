// libm on demand, in a build that links libpng from its archive (MORVANE_STATIC_LIBS).
// libpng's png.o asks for floor, frexp, modf and pow, for its floating-point paths (gamma
// tables, sCAL's text), which the editor's pictures never take; for them alone the loader
// would map libm at every start, about 0.3 MB resident. The link sends those references here
// (ld's --wrap), and libm is loaded at the first call instead: its own functions answer,
// with its own results.
#ifdef MORVANE_LIBM_ON_DEMAND

#include <dlfcn.h>
#include <gnu/lib-names.h>

#include <cstdio>
#include <cstdlib>

namespace {

void* LibmFunction(const char* name)
{
    static void* libm = dlopen(LIBM_SO, RTLD_NOW | RTLD_LOCAL);
    void* function = libm ? dlsym(libm, name) : nullptr;
    if (!function) {
        std::fprintf(stderr, "morvane: cannot load %s from %s: %s\n", name, LIBM_SO, dlerror());
        std::abort();
    }
    return function;
}

using Unary = double (*)(double);
using Binary = double (*)(double, double);
using WithExponent = double (*)(double, int*);
using WithWhole = double (*)(double, double*);

}  // namespace

extern "C" {

double __wrap_floor(double x)
{
    static const auto floor = reinterpret_cast<Unary>(LibmFunction("floor"));
    return floor(x);
}

double __wrap_frexp(double x, int* exponent)
{
    static const auto frexp = reinterpret_cast<WithExponent>(LibmFunction("frexp"));
    return frexp(x, exponent);
}

double __wrap_modf(double x, double* whole)
{
    static const auto modf = reinterpret_cast<WithWhole>(LibmFunction("modf"));
    return modf(x, whole);
}

double __wrap_pow(double x, double y)
{
    static const auto pow = reinterpret_cast<Binary>(LibmFunction("pow"));
    return pow(x, y);
}

}  // extern "C"

#endif
