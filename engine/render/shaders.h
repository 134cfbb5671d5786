#pragma once
// The shaders a material can name. Each is written once in the common subset of GLSL 3.30 and GLSL ES 3.00
// and gets its version line and precision statements when it is compiled.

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
// The scene framebuffer's colour onto the window, one full-screen triangle: with SAMPLES defined (the sample
// count) it averages a multisampled texture, otherwise it copies a plain one. Desktop GL only: GLSL ES 3.00
// has no multisampled samplers, so GLES resolves with a framebuffer blit.
ShaderSource sceneResolveSource();

// Prefixes the body with the dialect's version line, precisions and the given #define lines, one per word of
// `defines`: "SHADOWS" defines SHADOWS, "SAMPLES=4" defines SAMPLES as 4.
std::string completeShader(std::string_view body, ShaderStage stage, GlslDialect dialect,
                           std::string_view defines = {});

} // namespace engine
