/*
 * Builds a GL program from shader sources and hands out its attribute and uniform locations.
 * Construction compiles and attaches the sources in order, then links; the first failure ends it
 * and is traced. A failed build still holds a program name, so callers go by linked, not by
 * program, before they bind it or ask for locations. The GL calls need a current context, and
 * destroy alone checks for one.
 */
#include "voruda/effects/postprocess/Shader.h"

#include <string>

#include "platform/gl/GL.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace voruda::effects::postprocess {

using platform::gl::GL;
using runtime::Value;

namespace {

// The line comes from the caller's __LINE__, so the trace points at the failing step and not at
// this helper.
void shaderTrace(const std::string& text, const char* method, int line) {
    runtime::Trace::trace(Value(text), {"voruda/effects/postprocess/Shader.cpp", line, "Shader", method, {}});
}

}  // namespace

void Shader::construct(const std::vector<Source>& sources) {
    program = GL::createProgram();
    for (const auto& source : sources) {
        uint32_t shader = compile(source.src, source.fragment ? GL::FRAGMENT_SHADER : GL::VERTEX_SHADER);
        // The program is kept, so destroy can still delete it after a failed compile.
        if (shader == 0) return;
        GL::attachShader(program, shader);
        // The attached shader lives on with the program.
        GL::deleteShader(shader);
    }
    GL::linkProgram(program);
    if (GL::getProgramParameter(program, GL::LINK_STATUS) != 0) {
        linked = true;
        return;
    }
    shaderTrace(GL::getProgramInfoLog(program), "new", __LINE__);
    shaderTrace("VALIDATE_STATUS: " + std::to_string(GL::getProgramParameter(program, GL::VALIDATE_STATUS)), "new",
                __LINE__);
    // Reading the error also clears that flag in GL, so a later getError no longer reports it.
    shaderTrace("ERROR: " + std::to_string(GL::getError()), "new", __LINE__);
}

// GL never names a shader 0, which leaves 0 free to mean failure.
uint32_t Shader::compile(const std::string& source, int32_t type) {
    uint32_t shader = GL::createShader(type);
    GL::shaderSource(shader, source);
    GL::compileShader(shader);
    if (GL::getShaderParameter(shader, GL::COMPILE_STATUS) == 0) {
        shaderTrace(GL::getShaderInfoLog(shader), "compile", __LINE__);
        return 0;
    }
    return shader;
}

// Gives -1 when the linked program has no active attribute of that name, which includes one the GL
// compiler dropped as unused.
int32_t Shader::attribute(const std::string& name) { return GL::getAttribLocation(program, name); }

int32_t Shader::uniform(const std::string& name) { return GL::getUniformLocation(program, name); }

void Shader::bind() { GL::useProgram(program); }

void Shader::destroy() {
    // Without a context the name is just forgotten.
    if (program != 0 && GL::hasContext()) GL::deleteProgram(program);
    program = 0;
    linked = false;
}

runtime::ClassInfo& Shader::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.effects.postprocess.Shader", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<Shader>(i)
            .readOnlyField("linked", &Shader::linked)
            .method("attribute", &Shader::attribute)
            .method("uniform", &Shader::uniform)
            .method("bind", &Shader::bind)
            .method("destroy", &Shader::destroy);
        // GL names read by name as Ints.
        i.addProperty("program", [](runtime::Object& o) { return Value(int32_t(static_cast<Shader&>(o).program)); });
        i.addMethod("compile", [](runtime::Object& o, const runtime::Values& a) {
            // A missing argument reads as an empty Value instead of running past the list.
            auto at = [&](std::size_t n) { return n < a.size() ? a[n] : Value(); };
            std::string source = at(0).isString() ? at(0).asString() : std::string();
            return Value(int32_t(static_cast<Shader&>(o).compile(source, at(1).asInt())));
        });
        // By name the sources are an array of records {src, fragment}.
        i.setFactory([](const runtime::Values& args) -> runtime::Ref<runtime::Object> {
            // Arguments without an array give no sources, and items that are not records are
            // skipped: one record followed by a number gives one Source.
            std::vector<Source> sources;
            if (auto list = args.empty() ? nullptr : args[0].asArray()) {
                for (const auto& item : list->items) {
                    auto record = item.asAnonObject();
                    if (!record) continue;
                    Value src = record->get("src");
                    sources.push_back({src.isString() ? src.asString() : std::string(), record->get("fragment").asBool()});
                }
            }
            return runtime::make<Shader>(sources);
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::effects::postprocess
