#pragma once
// The shaders a material can name. Each is written once in the common subset of GLSL 3.30 and GLSL ES 3.00 and
// gets its version line and precision statements when it is compiled.

#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kShaderStandard = "Standard";
inline constexpr std::string_view kShaderVertexLit = "Mobile/VertexLit (Only Directional Lights)";

enum class GlslDialect { Core330, Es300 };
enum class ShaderStage { Vertex, Fragment };

struct ShaderSource {
    std::string_view vertex;
    std::string_view fragment;
};

// The sources of a named shader; the vertex text is empty for an unknown name.
ShaderSource shaderSource(std::string_view name);
// Internal programs: the shadow map's depth pass and the full-screen blits.
ShaderSource shadowDepthSource();

// Prefixes the body with the dialect's version line, precisions and the given #define lines (e.g. "SHADOWS").
std::string completeShader(std::string_view body, ShaderStage stage, GlslDialect dialect,
                           std::string_view defines = {});

} // namespace engine
