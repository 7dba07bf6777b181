// Dialog units: a horizontal unit is a quarter of the dialog font's average letter width,
// a vertical unit an eighth of its height, rounded to the nearest pixel.
#include "win/user/ui_models.h"

namespace {

int Scale(int value, int base, int divisor)
{
    long long product = static_cast<long long>(value) * base;
    long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

}  // namespace

DialogUnits DialogUnitsOf(const TextMeasure& measure)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int total = measure.width(kLetters);
    DialogUnits units;
    units.baseX = total > 0 ? (total / 26 + 1) / 2 : measure.averageWidth;
    units.baseY = measure.height;
    if (units.baseX <= 0) units.baseX = 1;
    if (units.baseY <= 0) units.baseY = 1;
    return units;
}

RECT DialogRectToPixels(const DialogUnits& units, int x, int y, int cx, int cy)
{
    RECT r;
    r.left = Scale(x, units.baseX, 4);
    r.top = Scale(y, units.baseY, 8);
    r.right = r.left + Scale(cx, units.baseX, 4);
    r.bottom = r.top + Scale(cy, units.baseY, 8);
    return r;
}
