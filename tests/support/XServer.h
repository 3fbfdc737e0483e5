#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// A connection to an X server (the one DISPLAY names unless another is named), for tests that drive a program from outside
// as a person would: the pointer, mouse button 1 and the keyboard through the XTEST extension, and the screen
// read back with XGetImage. Every request is flushed to the server before the call returns.
// Without a server, or on a server without XTEST, isOpen() is false and the operations do
// nothing (a grab is empty).
class XServer {
public:
    // Screen pixels as BitmapData keeps them: row-major ARGB32, every pixel opaque.
    struct Image {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;

        // 0 outside the image.
        uint32_t pixel(int32_t x, int32_t y) const;
    };

    // The server DISPLAY names, or the one named (":N").
    XServer();
    explicit XServer(const char* name);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    int32_t screenWidth() const { return width_; }
    int32_t screenHeight() const { return height_; }

    // Moves the pointer to screen coordinates (clamped to the screen by the server).
    void movePointer(int32_t x, int32_t y);
    void pressButton();
    void releaseButton();

    // Presses and releases the key that types an X key symbol (a Latin-1 character's symbol is
    // its code: 'a', 'A', '1'), with Shift held around it when the keyboard types the symbol
    // shifted. Whether the keyboard has such a key.
    bool typeKey(uint32_t keysym);
    // typeKey for each character of an ASCII text.
    bool typeText(const char* ascii);

    // Puts the top-level windows of a process (by their _NET_WM_PID) above every other and
    // gives the first the input focus, as a person brings a window to the front: other tests'
    // windows on the same server may cover it or take the focus. Without a window manager the
    // server does both at once. Whether one was found.
    bool raiseWindowsOf(int32_t pid);

    // The whole screen, or the part of a rectangle that lies on it.
    Image grab() const;
    Image grab(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // One pixel as it is on the screen now (0 off the screen).
    uint32_t pixel(int32_t x, int32_t y) const;

private:
    void button(bool down);

    void* display_ = nullptr;  // Display*
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace testsupport
