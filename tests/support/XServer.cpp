/*
 * Drives an X display with synthetic input and reads its screen back. The constructor keeps a
 * connection only when the server opens and has XTEST; the operations test that pointer first and
 * do nothing without it. Input calls queue fake events, then wait for the server to handle them,
 * so a grab made afterwards follows the input. Reading goes through the rectangle grab, which
 * clips to the screen and turns the visual's pixels into opaque ARGB; the whole-screen grab and
 * the single pixel are built on it.
 */
#include "tests/support/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <bit>

namespace testsupport {

namespace {

Display* xDisplay(void* display) { return static_cast<Display*>(display); }

// Other programs' windows may close between listing them and asking about them; the default
// handler would end the process for such an error.
int ignoreXServerError(Display*, XErrorEvent*) { return 0; }

// Where a channel mask of the visual puts its bits, and how many it has.
struct XServerChannel {
    int shift = 0;
    int bits = 0;

    // A mask of 0xF800 gives shift 11 and 5 bits. A zero mask keeps shift 0, because countr_zero
    // would return the full width of the type, which is no valid shift.
    explicit XServerChannel(unsigned long mask)
        : shift(mask ? std::countr_zero(mask) : 0), bits(std::popcount(mask)) {}

    uint32_t read(unsigned long pixel, unsigned long mask) const {
        if (bits == 0) return 0;
        const unsigned long value = (pixel & mask) >> shift;
        // Wide channels lose their low bits: the 10-bit value 1023 becomes 1023 >> 2 = 255.
        if (bits >= 8) return static_cast<uint32_t>(value >> (bits - 8));
        const unsigned long top = (1ul << bits) - 1;
        // Narrow channels are stretched to 0..255, and adding half of top rounds to nearest: for 5
        // bits, 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
        return static_cast<uint32_t>((value * 255 + top / 2) / top);
    }
};

}  // namespace

uint32_t XServer::Image::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
}

XServer::XServer() : XServer(nullptr) {}

XServer::XServer(const char* name) {
    Display* display = XOpenDisplay(name);
    if (!display) return;
    int event = 0, error = 0, major = 0, minor = 0;
    // display_ is still null here, so closing the connection at once leaves nothing for the
    // destructor to close again.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    display_ = display;
    width_ = DisplayWidth(display, DefaultScreen(display));
    height_ = DisplayHeight(display, DefaultScreen(display));
}

XServer::~XServer() {
    if (display_) XCloseDisplay(xDisplay(display_));
}

void XServer::movePointer(int32_t x, int32_t y) {
    if (!display_) return;
    Display* display = xDisplay(display_);
    // The last argument is a delay in milliseconds, and CurrentTime is 0, so the event is played
    // at once.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void XServer::pressButton() { button(true); }

void XServer::releaseButton() { button(false); }

void XServer::button(bool down) {
    if (!display_) return;
    Display* display = xDisplay(display_);
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
}

bool XServer::typeKey(uint32_t keysym) {
    if (!display_) return false;
    Display* display = xDisplay(display_);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) return false;
    // The symbol in the key's second level needs Shift.
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym &&
                         XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    // Decided before the first event is sent, so a failed call leaves no key pressed.
    if (shifted && shift == 0) return false;
    if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool XServer::typeText(const char* ascii) {
    bool all = true;
    // typeKey stands left of && so that the remaining characters are typed even after one has
    // failed. The cast keeps codes above 127 positive where char is signed. A null text types
    // nothing and counts as success.
    for (const char* c = ascii; c && *c; ++c) all = typeKey(static_cast<unsigned char>(*c)) && all;
    return all;
}

bool XServer::raiseWindowsOf(int32_t pid) {
    if (!display_) return false;
    Display* display = xDisplay(display_);
    // True asks for the atom only if it already exists; if no client ever made it, no window can
    // carry the property.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == 0) return false;
    // Errors of earlier requests arrive while the previous handler is still in place, so the
    // ignoring one does not swallow them.
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignoreXServerError);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        XSetErrorHandler(previous);
        return false;
    }
    bool found = false;
    // XQueryTree lists children from bottom to top, so raising them in this order keeps the
    // process's windows stacked as they were among themselves.
    for (unsigned int i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads one 32-bit item. Xlib hands format 32 data over as unsigned long even where that
        // is 64 bits wide, hence the cast in the test.
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && format == 32 && items == 1 && static_cast<int32_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XRaiseWindow(display, children[i]);
            // A window opened later takes the focus for itself, and without a window manager
            // a click does not give it back.
            if (!found) XSetInputFocus(display, children[i], RevertToPointerRoot, CurrentTime);
            found = true;
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    // Errors arrive asynchronously, so those of the raise and focus requests must be drawn in
    // before the old handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

XServer::Image XServer::grab() const { return grab(0, 0, width_, height_); }

XServer::Image XServer::grab(int32_t x, int32_t y, int32_t width, int32_t height) const {
    Image image;
    if (!display_) return image;
    // XGetImage fails the whole request (and the default handler ends the process) for a
    // rectangle reaching off the screen, so only the part on it is asked for.
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    // The result can be smaller than asked for, with its origin at the clipped corner: x = -5 with
    // width 20 gives left 0, right 15 and an image 15 wide.
    const int32_t right = std::min(x + width, width_), bottom = std::min(y + height, height_);
    if (right <= left || bottom <= top) return image;
    Display* display = xDisplay(display_);
    XImage* shot = XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(right - left),
                             static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!shot) return image;
    image.width = right - left;
    image.height = bottom - top;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    const XServerChannel red(shot->red_mask), green(shot->green_mask), blue(shot->blue_mask);
    const bool plain = shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 && shot->green_mask == 0xFF00 &&
                       shot->blue_mask == 0xFF && shot->byte_order == LSBFirst;
    for (int32_t row = 0; row < image.height; ++row) {
        uint32_t* out = image.pixels.data() + static_cast<size_t>(row) * image.width;
        if (plain) {
            // The common 24-bit visual: little-endian 0x00RRGGBB words, read straight.
            const auto* in = reinterpret_cast<const uint8_t*>(shot->data) + static_cast<size_t>(row) * shot->bytes_per_line;
            for (int32_t col = 0; col < image.width; ++col, in += 4)
                out[col] = 0xFF000000u | (uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | in[0];
            continue;
        }
        for (int32_t col = 0; col < image.width; ++col) {
            // XGetPixel deals with the image's depth and byte order, so this slower path serves
            // the other layouts.
            const unsigned long p = XGetPixel(shot, col, row);
            out[col] = 0xFF000000u | (red.read(p, shot->red_mask) << 16) | (green.read(p, shot->green_mask) << 8) |
                       blue.read(p, shot->blue_mask);
        }
    }
    XDestroyImage(shot);
    return image;
}

// Off the screen the grab is empty and Image::pixel answers 0; a pixel that was read has alpha
// 0xFF, so black on the screen is 0xFF000000 and not 0.
uint32_t XServer::pixel(int32_t x, int32_t y) const { return grab(x, y, 1, 1).pixel(0, 0); }

}  // namespace testsupport
