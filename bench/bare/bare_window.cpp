// The yardstick of the editor's start-up on X11: the least a program can do to show a
// window of the editor's size, with Xlib alone. It maps the window, draws nothing, and
// waits until it is ended.
#include <X11/Xlib.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 20, 10, 400, 350, 0,
        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Bare");
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    XFlush(display);
    for (XEvent event;;) XNextEvent(display, &event);
}
