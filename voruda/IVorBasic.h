#pragma once

#include <cstdint>
#include <string>

namespace voruda {

// The VorBasic protocol for code that holds objects by interface (the toolkit reaches widgets
// of any class through it). VorBasic itself does not implement it; a class that does derives
// from a VorBasic class as well and forwards each operation to the base's own (see
// VorSpriteForwarder). The flags are plain fields on VorBasic; here they are accessors.
class IVorBasic {
public:
    virtual ~IVorBasic() = default;

    virtual bool set_active(bool value) = 0;
    virtual bool set_visible(bool value) = 0;
    virtual bool set_alive(bool value) = 0;
    virtual bool set_exists(bool value) = 0;

    virtual int32_t get_ID() const = 0;
    virtual int32_t set_ID(int32_t value) = 0;
    virtual bool get_active() const = 0;
    virtual bool get_visible() const = 0;
    virtual bool get_alive() const = 0;
    virtual bool get_exists() const = 0;

    // elapsed: the fixed step in seconds.
    virtual void draw() = 0;
    virtual void update(double elapsed) = 0;
    virtual void destroy() = 0;
    virtual void kill() = 0;
    virtual void revive() = 0;
    virtual std::string toString() const = 0;
};

}  // namespace voruda
