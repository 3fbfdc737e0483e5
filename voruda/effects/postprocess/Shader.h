#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace voruda::effects::postprocess {

// A GL program linked from vertex and fragment sources. A source that does not compile ends
// the construction (its info log traced; the program keeps the shaders attached so far and is
// never linked); a program that does not link traces its info log, its validate status and
// the GL error. Either way `linked` stays false.
class Shader : public runtime::Object {
    RUNTIME_CLASS(Shader)

public:
    struct Source {
        std::string src;
        // true for a fragment shader, false for a vertex shader.
        bool fragment = false;
    };

    void construct(const std::vector<Source>& sources);

    // The compiled shader, or 0 when it does not compile. type is GL::VERTEX_SHADER or
    // GL::FRAGMENT_SHADER.
    uint32_t compile(const std::string& source, int32_t type);
    int32_t attribute(const std::string& name);
    int32_t uniform(const std::string& name);
    void bind();
    // Deletes the program while a GL context is current; a second call does nothing.
    void destroy();

    uint32_t program = 0;
    // Whether every source compiled and the program linked.
    bool linked = false;
};

}  // namespace voruda::effects::postprocess
