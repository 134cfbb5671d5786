/*
 * Keeps the GLSL text of the renderer's programs as bodies without a version line, and hands them
 * out as vertex and fragment pairs. A caller picks a pair, then passes each body through
 * completeShader, which puts the version, precisions and defines in front; a body on its own is
 * not yet a shader. SHADOWS and SAMPLES, given there, choose between the branches inside the
 * bodies. The outputs of a vertex stage must keep the names and types of its partner's inputs. The
 * returned views point at string constants, so they stay valid for the whole run.
 */
#include "engine/render/shaders.h"

namespace engine {
namespace {

// Shared vertex inputs and outputs. The light direction is the direction the light travels in world space.
constexpr std::string_view kStandardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vLightSpace;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv;
    vLightSpace = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Per-pixel Lambert plus a soft Blinn highlight, with an optional shadow map (3 × 3 PCF).
constexpr std::string_view kStandardFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vLightSpace;
uniform sampler2D uTex;
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
#endif
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
layout(location = 0) out vec4 fragColor;
// Compiled only where the quality level has a shadow map: a software renderer pays for the code it carries.
float shadowFactor(float ndl) {
#ifndef SHADOWS
    return 1.0;
#else
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - ndl), 0.0015);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel, p.z - bias));
    return sum / 9.0;
#endif
}
void main() {
    vec4 albedo = texture(uTex, vUv) * uColor;
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    float ndl = max(dot(n, l), 0.0);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(l + v);
    // x^48 as x^3 squared four times: six multiplications, where pow is a logarithm and an exponential per
    // pixel in a software renderer.
    float nh = max(dot(n, h), 0.0);
    float p = nh * nh * nh;
    p *= p;
    p *= p;
    p *= p;
    p *= p;
    float specular = ndl > 0.0 ? p * 0.25 : 0.0;
    float s = shadowFactor(ndl);
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * ndl * s) + uLightColor * specular * s;
    fragColor = vec4(lit, albedo.a);
}
)";

// Lighting per vertex from the one directional light; the fragment stage only multiplies the texture.
constexpr std::string_view kVertexLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uModel) * aNormal);
    vLight = uAmbient + uLightColor * max(dot(n, -normalize(uLightDir)), 0.0);
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// vLight arrives interpolated between the vertices and scales only the colour: alpha stays texture
// times uColor. There is no shadow term here, so defining SHADOWS changes nothing for this pair.
constexpr std::string_view kVertexLitFragment = R"(
in vec3 vLight;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTex, vUv) * uColor;
    fragColor = vec4(albedo.rgb * vLight, albedo.a);
}
)";

// Position sits at location 0 as in the lit shaders, so a mesh's vertex layout serves this pass
// too. The matrices must be the ones the Standard shader uses for vLightSpace, or its depth
// comparison would not match what was drawn here.
constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// The colour is a constant: the depth that counts comes from gl_Position through the rasteriser,
// not from this output.
constexpr std::string_view kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Vertices 0, 1, 2 make a triangle that covers the whole viewport; no buffers needed.
constexpr std::string_view kResolveVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// texelFetch reads by whole pixel without filtering, so the scene texture and the window must line
// up one to one from the corner. Its last argument is the sample index in the multisampled branch
// but the mipmap level in the plain one.
constexpr std::string_view kResolveFragment = R"(
#ifdef SAMPLES
uniform sampler2DMS uScene;
#else
uniform sampler2D uScene;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
#ifdef SAMPLES
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) sum += texelFetch(uScene, p, i);
    fragColor = sum / float(SAMPLES);
#else
    fragColor = texelFetch(uScene, p, 0);
#endif
}
)";

} // namespace

// Names must match exactly, case and punctuation included.
ShaderSource shaderSource(std::string_view name) {
    if (name == kShaderStandard)
        return {kStandardVertex, kStandardFragment};
    if (name == kShaderVertexLit)
        return {kVertexLitVertex, kVertexLitFragment};
    return {};
}

ShaderSource shadowDepthSource() {
    return {kDepthVertex, kDepthFragment};
}
ShaderSource sceneResolveSource() {
    return {kResolveVertex, kResolveFragment};
}

// The order is fixed: GLSL wants #version before any other code, and the defines must precede the
// body's #ifdef lines. For example "SHADOWS SAMPLES=4" yields "#define SHADOWS" and "#define
// SAMPLES 4", each on its own line.
std::string completeShader(std::string_view body, ShaderStage stage, GlslDialect dialect,
                           std::string_view defines) {
    std::string s;
    if (dialect == GlslDialect::Core330) {
        s = "#version 330 core\n";
    } else {
        s = "#version 300 es\n";
        // GLSL ES gives fragment shaders no default precision for floats or for sampler2DShadow,
        // so both are stated. A uniform declared in both stages would need an explicit matching
        // precision, since the defaults differ here and ES refuses to link a mismatch.
        s += stage == ShaderStage::Fragment ? "precision mediump float;\nprecision highp sampler2DShadow;\n"
                                            : "precision highp float;\n";
    }
    std::size_t start = 0;
    while (start < defines.size()) {
        std::size_t end = defines.find(' ', start);
        if (end == std::string_view::npos)
            end = defines.size();
        // Leading or doubled spaces give an empty word, skipped so that no bare #define is
        // written.
        if (end > start) {
            // NAME=VALUE defines NAME as VALUE.
            std::string word(defines.substr(start, end - start));
            // Only the first '=' becomes a space; later ones stay part of the value.
            if (auto eq = word.find('='); eq != std::string::npos)
                word[eq] = ' ';
            s += "#define " + word + "\n";
        }
        // After the last word this is one past the size, which ends the loop.
        start = end + 1;
    }
    s += body;
    return s;
}

} // namespace engine
