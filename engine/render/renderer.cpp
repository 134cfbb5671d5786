/*
 * Draws a list of 3D items with OpenGL into an off-screen framebuffer and brings the result to the
 * window. create links the programs and uploads the meshes; then beginFrame brings the
 * framebuffers up to the chosen quality, drawScene runs a shadow pass and a colour pass, and
 * endFrame resolves into the back buffer, from which screenshots are read. Flat frames skip the
 * off-screen part and draw straight to the window. The state lives in Impl, whose GL handles need
 * the same context current from creation to destruction. Helpers for matrices, mipmaps and PNG
 * output complete it.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/platform/data_file.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_data.h"
#include "engine/render/quality.h"
#include "engine/render/texture_files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stb_image_write.h>

namespace engine {
namespace {

// The table's felt matches the physics table's floor (engine/physics/table.h): 26 × 13 units.
constexpr float kTableWidth = 26.0f;
// Both sizes go to makeTableMesh, and the box in lightViewProj has to stay large enough for them.
constexpr float kTableDepth = 13.0f;

// Handles and an index range. Several values may name the same buffers with different ranges, so
// copying one does not copy GPU data, and exactly one of the copies may be destroyed.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Counted in indices, not bytes: the draw calls multiply first by 4, the size of a 32-bit
    // index, so first = 6 starts at byte 24.
    GLsizei first = 0, count = 0; // index range
};

// The rows are the camera's right, up and backward axes, so the view looks down its negative z;
// the last column moves eye to the origin. An up parallel to the viewing direction makes the first
// cross product zero, and the right axis is lost.
Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = normalized(target - eye);
    Vec3 s = normalized(cross(f, up));
    Vec3 u = cross(s, f);
    // The bottom row is not written here, nor in ortho and trs: all three count on a new Mat4
    // being the identity.
    Mat4 r;
    r.at(0, 0) = s.x, r.at(0, 1) = s.y, r.at(0, 2) = s.z, r.at(0, 3) = -dot(s, eye);
    r.at(1, 0) = u.x, r.at(1, 1) = u.y, r.at(1, 2) = u.z, r.at(1, 3) = -dot(u, eye);
    r.at(2, 0) = -f.x, r.at(2, 1) = -f.y, r.at(2, 2) = -f.z, r.at(2, 3) = dot(f, eye);
    return r;
}

// Maps the box to -1..1 on each axis, with n and f as distances in front of the eye. With n = 1
// and f = 60, a point at z = -1 gives 2/59 - 61/59 = -1, and one at z = -60 gives 120/59 - 61/59 =
// 1.
Mat4 ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (r_ - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = -2 / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// Scales first, then rotates, then moves, which is why each column of the rotation is multiplied
// by one scale factor. The quaternion must have unit length. A quarter turn about y, (0, 0.707, 0,
// 0.707), gives a first column of (0, 0, -1): the x axis turns to negative z.
Mat4 trs(Vec3 t, Quat q, Vec3 sc) {
    Mat4 r;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    r.at(0, 0) = (1 - 2 * (y * y + z * z)) * sc.x;
    r.at(1, 0) = (2 * (x * y + z * w)) * sc.x;
    r.at(2, 0) = (2 * (x * z - y * w)) * sc.x;
    r.at(0, 1) = (2 * (x * y - z * w)) * sc.y;
    r.at(1, 1) = (1 - 2 * (x * x + z * z)) * sc.y;
    r.at(2, 1) = (2 * (y * z + x * w)) * sc.y;
    r.at(0, 2) = (2 * (x * z + y * w)) * sc.z;
    r.at(1, 2) = (2 * (y * z - x * w)) * sc.z;
    r.at(2, 2) = (1 - 2 * (x * x + y * y)) * sc.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// Negative when the matrix mirrors space, which turns the winding of every triangle around.
float det3(const Mat4& m) {
    // Cofactor expansion of the upper left 3 × 3 part; the translation column plays no role in the
    // winding.
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Uploads a decoded texture with its whole mipmap chain, made on the decoding thread: glGenerateMipmap costs
// a software renderer hundreds of milliseconds per texture the first time, most of the game's start-up.
void uploadWithMipmaps(const DecodedTexture& t) {
    // The rows are packed without padding. The caller must have bound the target texture already,
    // and vector index i becomes mipmap level i, so the largest image has to come first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < t.levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, t.levels[i].width, t.levels[i].height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, t.level(i));
}

// A linked program with its uniform locations. An id of 0 means that it did not build, and a
// location of -1 means that the program has no such uniform; GL silently ignores values set at -1.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, lightViewProj = -1, tex = -1, shadowMap = -1, color = -1, lightDir = -1,
          lightColor = -1, ambient = -1, cameraPos = -1;
    bool shadows = false;
};

// Returns 0 on failure, with the driver's message in log, cut to what fits the buffer. On success
// log stays untouched, so link can pass the same string to both stages.
GLuint compile(GLenum type, const std::string& src, std::string* log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        *log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

Program link(const ShaderSource& src, GlslDialect dialect, const std::string& name,
             std::string_view defines = {}) {
    Program p;
    std::string log;
    GLuint vs =
        compile(GL_VERTEX_SHADER, completeShader(src.vertex, ShaderStage::Vertex, dialect, defines), &log);
    // After a failed vertex stage the fragment stage is not tried, so the log holds the message of
    // the first stage that failed.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER,
                             completeShader(src.fragment, ShaderStage::Fragment, dialect, defines), &log)
                   : 0;
    if (!vs || !fs) {
        logError("render: shader \"" + name + "\" does not compile: " + log);
        if (vs)
            glDeleteShader(vs);
        return p;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are merely marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(id, sizeof buf, nullptr, buf);
        logError("render: shader \"" + name + "\" does not link: " + buf);
        glDeleteProgram(id);
        // On this path p still has its id of 0, which callers test instead of an error code.
        return p;
    }
    p.id = id;
    p.model = glGetUniformLocation(id, "uModel");
    p.viewProj = glGetUniformLocation(id, "uViewProj");
    p.lightViewProj = glGetUniformLocation(id, "uLightViewProj");
    p.tex = glGetUniformLocation(id, "uTex");
    p.shadowMap = glGetUniformLocation(id, "uShadowMap");
    p.color = glGetUniformLocation(id, "uColor");
    p.lightDir = glGetUniformLocation(id, "uLightDir");
    p.lightColor = glGetUniformLocation(id, "uLightColor");
    p.ambient = glGetUniformLocation(id, "uAmbient");
    p.cameraPos = glGetUniformLocation(id, "uCameraPos");
    return p;
}

// The vertex array records the attribute layout and the index buffer, so drawing later needs
// nothing but vao. Locations 0, 1 and 2 are position, normal and uv, and the vertex shaders must
// use the same numbers.
GpuMesh upload(const MeshData& m) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so this has to happen while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbound at once, so that a later index buffer binding cannot change this mesh.
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(m.indices.size());
    return g;
}

void destroy(GpuMesh& g) {
    if (g.vao)
        glDeleteVertexArrays(1, &g.vao);
    if (g.vbo)
        glDeleteBuffers(1, &g.vbo);
    if (g.ibo)
        glDeleteBuffers(1, &g.ibo);
    // Clearing the handles makes a second call harmless for this object, but other copies of the
    // same mesh keep the deleted names.
    g = {};
}

// The scene goes into this framebuffer, multisampled or not, and endFrame resolves or copies its colour into
// the window's back buffer. So the window needs no depth buffer of its own, which at the multisampled levels
// would be a whole screen of memory never used.
//
// On desktop GL the colour is a texture that a full-screen pass of our own reads. A framebuffer blit would do
// the same, but a software renderer builds machine code for its blits on first use that its shader cache does
// not keep: a tenth of a second on every start. GLES 3.0 has no multisampled textures, so there the colour is
// a renderbuffer and the blit stays.
struct Framebuffers {
    int width = 0, height = 0, samples = 0;
    int requested = -1;           // the count asked for, which samples may be below
    int actualSamples = 0;        // what the driver gave: it may round the count up
    bool preferTexture = false;   // desktop GL: colour in a texture, resolved by our own pass
    bool colorTexture = false;    // this build's colour is a texture (otherwise a renderbuffer, blitted)
    GLenum blitFormat = GL_RGBA8; // a multisampled blit needs the window's own colour format
    GLuint fbo = 0, color = 0, depth = 0;

    // colorTexture tells which kind of object color is, so it may be reset only after the
    // deletion. preferTexture and blitFormat are settings, not resources, and survive.
    void release() {
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        if (color && colorTexture)
            glDeleteTextures(1, &color);
        else if (color)
            glDeleteRenderbuffers(1, &color);
        if (depth)
            glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = samples = actualSamples = 0;
        requested = -1;
        colorTexture = false;
    }
    // The colour as a texture, or false (with nothing left behind) when the driver cannot make it.
    bool buildColorTexture(int w, int h, int s) {
        // Drains errors left by earlier calls, so that the check below sees those of this function
        // alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenTextures(1, &color);
        const GLenum target = s > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
        glBindTexture(target, color);
        GLint got = 0;
        if (s > 0) {
            // Fixed sample locations: required beside a renderbuffer attachment.
            glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, s, GL_RGBA8, w, h, GL_TRUE);
            glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &got);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glBindTexture(target, 0);
        if (glGetError() != GL_NO_ERROR || (s > 0 && got <= 0)) {
            glDeleteTextures(1, &color);
            color = 0;
            return false;
        }
        // The driver's own count, since the resolve shader is compiled for a fixed number of
        // samples and must match what the texture really holds.
        actualSamples = s > 0 ? got : 0;
        colorTexture = true;
        // Attaches to the framebuffer that build has just bound.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, color, 0);
        return true;
    }
    void build(int w, int h, int s) {
        release();
        // Keeps the count before the limit below. If 8 are asked and textures allow 4, requested
        // is 8 and samples 4; applyQuality compares with requested, and comparing with samples
        // would rebuild everything on each frame.
        requested = s;
        if (preferTexture && s > 0) {
            // A multisampled texture may allow fewer samples than a renderbuffer; both must have the same.
            GLint maxTexture = 0;
            glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxTexture);
            s = std::min(s, static_cast<int>(maxTexture));
        }
        width = w, height = h, samples = s;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // When the texture fails, color is back at 0 and colorTexture is false, so the
        // renderbuffer takes its place and endFrame blits.
        if (!preferTexture || !buildColorTexture(w, h, s)) {
            color = renderbuffer(blitFormat, w, h, s);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
            GLint got = s;
            // Asks about the renderbuffer that is still bound from the call above, so this must
            // come before the depth buffer is made.
            if (s > 0)
                glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
            actualSamples = s > 0 ? got : 0;
        }
        // 16 bits of depth are plenty for a table seen from a few units away, and at the multisampled levels
        // they halve the largest buffer of all (a software renderer may keep four samples where two are
        // asked).
        depth = renderbuffer(GL_DEPTH_COMPONENT16, w, h, s);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            logError("render: the scene framebuffer is incomplete");
        // Leaves the window's framebuffer bound; beginFrame binds the scene's afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Leaves the new renderbuffer bound, which build needs for its query. A count of 0 makes plain
    // storage, and the caller owns the result.
    static GLuint renderbuffer(GLenum format, int w, int h, int s) {
        GLuint id = 0;
        glGenRenderbuffers(1, &id);
        glBindRenderbuffer(GL_RENDERBUFFER, id);
        if (s > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        return id;
    }
    GLuint sceneFbo() const { return fbo; }
};

// A square depth texture with a framebuffer to draw into it. A size of 0 means no shadows, and
// drawScene decides by it whether to run the shadow pass and which program to use.
struct ShadowMap {
    int size = 0;
    GLuint fbo = 0, depth = 0;
    void release() {
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        if (depth)
            glDeleteTextures(1, &depth);
        *this = {};
    }
    // Replaces the old map; a size of 0 or less just frees it. Otherwise its own framebuffer stays
    // bound on return, so the caller has to bind the one it wants to draw to next.
    void build(int s) {
        release();
        if (s <= 0)
            return;
        size = s;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Lookups compare a reference depth with the stored one and return the result of the test,
        // not the depth. The shader needs a shadow sampler for this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        // There is no colour attachment, so drawing and reading of colour are switched off;
        // desktop GL may otherwise call the framebuffer incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
};

} // namespace

// Everything the renderer owns. The maps use std::less<> so that they can be searched with a
// string view without building a string first.
struct Renderer::Impl {
    RendererDesc desc;
    GlslDialect dialect = GlslDialect::Core330;
    std::map<std::string, Program, std::less<>> programs;
    Program depthProgram;
    Program shadowed;                      // "Standard" where the quality level has a shadow map
    std::map<int, GLuint> resolvePrograms; // by sample count, 0 for the plain copy
    GLuint emptyVao = 0;                   // core profiles draw nothing without a vertex array bound
    std::map<std::string, GpuMesh, std::less<>> meshes;
    // The segment count of the die mesh now uploaded; -1 before the first, so that buildDie cannot
    // mistake it for a match.
    int dieSegments = -1;
    // Paths that could not be loaded are kept here too, mapped to white, so they are neither
    // searched nor decoded again.
    std::map<std::string, GLuint, std::less<>> textures;
    std::set<std::string, std::less<>> missingTextures;
    // A single white pixel, used for empty paths and textures that cannot be loaded. Many entries
    // of textures may hold this same name.
    GLuint white = 0;
    int quality = kDefaultQualityLevel;
    // Set while quality has changed but its framebuffers, shadow map, die mesh and filters have
    // not followed. It starts true so that the first 3D frame builds them.
    bool pendingQuality = true;
    bool flatFrame = false;              // this frame goes to the window directly
    int frameWidth = 0, frameHeight = 0; // the window's drawable size this frame
    Framebuffers fb;
    ShadowMap shadow;
    FrameStats stats;

    // Needs the GL context current. It also runs when create gives up halfway, which is why
    // handles that are still 0 are skipped.
    ~Impl() {
        for (auto& [n, p] : programs)
            if (p.id)
                glDeleteProgram(p.id);
        if (depthProgram.id)
            glDeleteProgram(depthProgram.id);
        if (shadowed.id)
            glDeleteProgram(shadowed.id);
        for (auto& [n, id] : resolvePrograms)
            if (id)
                glDeleteProgram(id);
        if (emptyVao)
            glDeleteVertexArrays(1, &emptyVao);
        for (auto& [n, m] : meshes) {
            // The felt and the rim share one buffer set; free it once.
            if (n != "tableRim" && n != "box")
                destroy(m);
        }
        // Missing textures share white, so it is passed over here and deleted once below.
        for (auto& [n, t] : textures)
            if (t && t != white)
                glDeleteTextures(1, &t);
        if (white)
            glDeleteTextures(1, &white);
        fb.release();
        shadow.release();
    }

    // Does nothing when the count is unchanged; otherwise the old buffers go before the new mesh
    // takes the entry, since overwriting a GpuMesh frees nothing.
    void buildDie(int segments) {
        if (segments == dieSegments)
            return;
        auto it = meshes.find("die");
        if (it != meshes.end())
            destroy(it->second);
        meshes["die"] = upload(makeDieMesh(0.08f, segments));
        dieSegments = segments;
    }

    void buildMeshes() {
        buildDie(kQualityLevels[static_cast<std::size_t>(quality)].dieSegments);
        TableMesh t = makeTableMesh(kTableWidth, kTableDepth);
        // Felt and rim are one upload with two index ranges, the felt's first. With 6 felt indices
        // out of 30, the felt draws 0 to 5 and the rim starts at 6 and draws 24.
        GpuMesh all = upload(t.mesh);
        GpuMesh felt = all, rim = all;
        felt.count = static_cast<GLsizei>(t.feltIndexCount);
        rim.first = static_cast<GLsizei>(t.feltIndexCount);
        rim.count = static_cast<GLsizei>(t.mesh.indices.size() - t.feltIndexCount);
        meshes["table"] = felt;
        meshes["tableRim"] = rim;
        meshes["cube"] = upload(makeBoxMesh({1, 1, 1}));
        // A second name for the same buffers, so the destructor must skip one of the two.
        meshes["box"] = meshes["cube"];
        meshes["quad"] = upload(makeQuadMesh({1, 1}));
        meshes["background"] = upload(makeQuadMesh({160, 90}));
    }

    // Uploads a decoded file (or notes the texture as missing).
    GLuint install(std::string_view path, const DecodedTexture& t) {
        GLuint id = white;
        // An empty file name means that no file was found, which the message further down reports.
        // A file that exists but does not decode gets both messages.
        if (!t.file.empty() && !t.ok())
            logError("render: cannot read " + t.file + ": " + t.error);
        if (t.ok()) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            uploadWithMipmaps(t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            applyFilter(id);
        }
        if (id == white && !missingTextures.count(path)) {
            missingTextures.emplace(path);
            logError("render: texture \"" + std::string(path) + "\" not found");
        }
        // Stored whether it worked or not: texture looks here first and so does the expensive work
        // once per path.
        textures.emplace(std::string(path), id);
        return id;
    }

    // Tries the cache, then the preloaded textures, and as a last resort decodes the file on the
    // calling thread, which holds up the frame. It makes GL calls, so it belongs on the thread
    // with the context.
    GLuint texture(std::string_view path) {
        if (path.empty())
            return white;
        auto it = textures.find(path);
        if (it != textures.end())
            return it->second;
        const std::string file = textureFile(desc.resourceRoots, path);
        if (auto pre = desc.preloaded->take(file))
            return install(path, *pre);
        return install(path, decodeTexture(file));
    }

    // Decoded on worker threads (those preloaded already are, or are on their way) and uploaded in order,
    // each as soon as it is ready, its pixels freed once uploaded.
    void prefetch(const std::vector<std::string>& paths) {
        std::vector<std::string> todo;
        for (const auto& p : paths)
            if (!p.empty() && !textures.count(p))
                todo.push_back(p);
        // The whole list is handed over before the first texture is taken, so the others can be
        // decoded while one uploads. A path listed twice costs no second upload: the second call
        // finds it in textures.
        desc.preloaded->preload(desc.resourceRoots, todo);
        for (const auto& p : todo)
            texture(p);
    }

    // Sets just the minifying filter, the one that differs between quality levels. It leaves the
    // texture bound to the active unit, so callers must not rely on the earlier binding.
    void applyFilter(GLuint id) {
        const TextureFilter f = kQualityLevels[static_cast<std::size_t>(quality)].filter;
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        f == TextureFilter::Trilinear   ? GL_LINEAR_MIPMAP_LINEAR
                        : f == TextureFilter::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST
                                                        : GL_LINEAR);
    }

    // The shadow programs are compiled when a level with a shadow map first needs them: each compiled program
    // costs a software renderer its machine code and memory, at levels that never draw a shadow too.
    bool shadowProgramsTried = false;
    bool buildShadowPrograms() {
        // One attempt only: after a failure the answer stays false, without compiling and logging
        // again at each change of level.
        if (!shadowProgramsTried) {
            shadowProgramsTried = true;
            shadowed = link(shaderSource(kShaderStandard), dialect, "Standard with shadows", "SHADOWS");
            shadowed.shadows = true;
            depthProgram = link(shadowDepthSource(), dialect, "shadow depth");
        }
        // Both are needed, one to fill the shadow map and one to read it.
        return shadowed.id && depthProgram.id;
    }

    // Brings the GL objects in line with quality and the window size. beginFrame calls it for each
    // 3D frame, so without a change it must stay cheap: a few comparisons and one query.
    void applyQuality(int w, int h) {
        const QualityLevel& q = kQualityLevels[static_cast<std::size_t>(quality)];
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        int samples = std::min(q.msaaSamples, static_cast<int>(maxSamples));
        if (fb.width != w || fb.height != h || fb.requested != samples || pendingQuality)
            fb.build(w, h, samples);
        if (pendingQuality) {
            // Without its programs a level draws no shadows rather than wrong ones.
            const int shadowSize = q.shadowMapSize > 0 && buildShadowPrograms() ? q.shadowMapSize : 0;
            // Two levels with the same shadow size keep the map they have.
            if (shadow.size != shadowSize)
                shadow.build(shadowSize);
            buildDie(q.dieSegments);
            // Textures loaded later get the right filter in install; this catches up those already
            // loaded. white keeps the nearest filter it was given in create.
            for (auto& [p, t] : textures)
                if (t != white)
                    applyFilter(t);
        }
        pendingQuality = false;
    }

    // The resolve pass for a sample count, compiled on first use; 0 when it does not build (endFrame blits
    // then).
    GLuint resolveProgram(int samples) {
        auto it = resolvePrograms.find(samples);
        if (it != resolvePrograms.end())
            return it->second;
        // For 4 samples the define is "SAMPLES=4"; for 0 there is none. The string has a name
        // because link receives a view of it.
        const std::string defines = samples > 0 ? "SAMPLES=" + std::to_string(samples) : std::string();
        GLuint id = link(sceneResolveSource(), dialect, "scene resolve", defines).id;
        if (id) {
            // A sampler's unit is stored in the program, so setting it once here is enough;
            // endFrame just binds the texture to unit 0.
            glUseProgram(id);
            glUniform1i(glGetUniformLocation(id, "uScene"), 0);
            glUseProgram(0);
        }
        if (!emptyVao)
            glGenVertexArrays(1, &emptyVao);
        resolvePrograms.emplace(samples, id);
        return id;
    }

    Mat4 lightViewProj(const DirectionalLight& light) const {
        // An orthographic box around the table, seen along the light.
        Vec3 center{34.0f, -1.0f, 11.5f};
        Vec3 dir = normalized(light.direction);
        // A light pointing nearly straight down is almost parallel to the y axis, from which
        // lookAt could not build a side axis. For (0, -1, 0) the test is 1 > 0.9, and z serves as
        // up.
        Vec3 up = std::abs(dir.y) > 0.9f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        // The direction is the way the light travels, so the eye stands 30 units against it. With
        // depths from 1 to 60 the box reaches from 29 units before the centre to 30 behind it.
        Mat4 view = lookAt(center - dir * 30.0f, center, up);
        return ortho(-18, 18, -18, 18, 1, 60) * view;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr must see the complete Impl to delete it.
Renderer::~Renderer() = default;

// Needs a current GL context. On failure it returns null, fills error if there is one, and the
// destructor frees what was already made. The dialect and the quality must be set before the
// programs and meshes that depend on them.
std::unique_ptr<Renderer> Renderer::create(const RendererDesc& desc, std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& d = *r->impl_;
    d.desc = desc;
    if (!d.desc.preloaded) {
        d.desc.preloaded = std::make_shared<TexturePreload>();
    }
    d.dialect = desc.gles ? GlslDialect::Es300 : GlslDialect::Core330;
    d.fb.preferTexture = !desc.gles;
    if (desc.gles) {
        // GLES refuses to resolve into a window whose colour format differs from the samples' (a phone's
        // window may have no alpha, or 16-bit colour).
        GLint r = 8, g = 8, b = 8, a = 8;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,
                                              &r);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                                              &g);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE,
                                              &b);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                              &a);
        // The sizes 5, 6, 5 give RGB565; 8, 8, 8 with no alpha give RGB8; the rest RGBA8. The
        // variables start at 8 so that a query that fails ends in RGBA8.
        d.fb.blitFormat = r == 5 && g == 6 && b == 5 ? GL_RGB565 : a == 0 ? GL_RGB8 : GL_RGBA8;
    }
    // quality is used as an index into kQualityLevels without further checks, so it is brought
    // into range here: -1 becomes 0 and 9 becomes 6.
    d.quality = std::clamp(desc.qualityLevel, 0, 6);
    for (std::string_view name : {kShaderStandard, kShaderVertexLit})
        d.programs.emplace(std::string(name), link(shaderSource(name), d.dialect, std::string(name)));
    // A shadow program that does not build is fatal here, whereas after a later change of level
    // applyQuality carries on without shadows.
    if (!r->shadersReady() ||
        (kQualityLevels[static_cast<std::size_t>(d.quality)].shadowMapSize > 0 && !d.buildShadowPrograms())) {
        if (error)
            *error = "the renderer's shaders do not compile (see the log)";
        return nullptr;
    }
    glGenTextures(1, &d.white);
    glBindTexture(GL_TEXTURE_2D, d.white);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    d.buildMeshes();
    return r;
}

// Gives an existing texture its smaller copies on the GPU. levels counts the copies below the full
// image: 3 for a 256-pixel texture makes 128, 64 and 32. The caller's texture binding is put back
// at the end.
void buildMipmaps(unsigned texture, int levels, float lodBias) {
    if (!texture)
        return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Must come before the generation, which stops at this level; it also keeps sampling from
    // asking for copies that do not exist.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
#ifdef GL_TEXTURE_LOD_BIAS
    // Desktop GL only; GLES has no such parameter and samples the copies as they come.
    if (lodBias != 0)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, lodBias);
#else
    (void)lodBias;
#endif
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

// Looks at the two base programs from create, not at the shadow or resolve ones, which have other
// ways to carry on.
bool Renderer::shadersReady() const {
    for (const auto& [n, p] : impl_->programs)
        if (!p.id)
            return false;
    return !impl_->programs.empty();
}

// Levels out of range and the current level are ignored. Without applyExpensiveChanges, or before
// the first 3D frame has given the framebuffer a size, the work waits for the next 3D beginFrame.
void Renderer::setQualityLevel(int level, bool applyExpensiveChanges) {
    if (level < 0 || level >= static_cast<int>(kQualityLevels.size()))
        return;
    if (level == impl_->quality)
        return;
    impl_->quality = level;
    impl_->pendingQuality = true;
    if (applyExpensiveChanges && impl_->fb.width > 0)
        impl_->applyQuality(impl_->fb.width, impl_->fb.height);
}

int Renderer::qualityLevel() const {
    return impl_->quality;
}
// The count after the driver's limits but before its rounding; 0 until the first 3D frame has
// built the framebuffer.
int Renderer::msaaSamples() const {
    return impl_->fb.samples;
}
const FrameStats& Renderer::stats() const {
    return impl_->stats;
}

// Starts a frame and resets its counters. The kind chosen here also steers drawScene and endFrame,
// which do nothing for a flat frame.
void Renderer::beginFrame(int width, int height, Color clear, FrameKind kind) {
    Impl& d = *impl_;
    d.stats = {};
    d.flatFrame = kind == FrameKind::Flat;
    // A minimised window may report 0, and framebuffer storage needs at least one pixel each way.
    d.frameWidth = std::max(width, 1);
    d.frameHeight = std::max(height, 1);
    if (d.flatFrame) {
        // The scene framebuffers wait for the first frame that draws in 3D.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, d.frameWidth, d.frameHeight);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    d.applyQuality(std::max(width, 1), std::max(height, 1));
    glBindFramebuffer(GL_FRAMEBUFFER, d.fb.sceneFbo());
    glViewport(0, 0, d.fb.width, d.fb.height);
    // glClear obeys the depth mask, so with writes off the old depths would stay.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the items in two passes over one sorted list: depth from the light, if there is a shadow
// map, then colour from the eye. It has to come between beginFrame and endFrame. Items with an
// unknown mesh name are skipped.
void Renderer::drawScene(const SceneView& view) {
    Impl& d = *impl_;
    if (d.flatFrame)
        return;
    const Mat4 viewProj = view.projection * view.view;
    const Mat4 lightVP = d.lightViewProj(view.light);

    // Sorted by shader and texture, so that state changes only when it must, and near things first within
    // them; the backdrop goes last, where the depth test throws away most of it before shading (a software
    // renderer pays for every shaded pixel).
    std::vector<const DrawItem*> order;
    order.reserve(view.items.size());
    for (const auto& item : view.items)
        order.push_back(&item);
    const Vec3 eye = view.eye;
    std::stable_sort(order.begin(), order.end(), [eye](const DrawItem* a, const DrawItem* b) {
        bool ab = a->mesh == "background", bb = b->mesh == "background";
        // When just one of the two is a backdrop, a goes first exactly if b is the backdrop.
        if (ab != bb)
            return bb;
        if (a->shader != b->shader)
            return a->shader < b->shader;
        if (a->texture != b->texture)
            return a->texture < b->texture;
        // Squared distances give the same order without a square root. Items that tie keep their
        // order in the view, as the sort is stable.
        return (a->position - eye).sqrMagnitude() < (b->position - eye).sqrMagnitude();
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A view that mirrors the scene turns each triangle's winding around; without the switch,
    // culling would remove the front sides and show the back ones.
    glFrontFace(det3(view.view) < 0 ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    if (d.shadow.size > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadow.fbo);
        glViewport(0, 0, d.shadow.size, d.shadow.size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths a little away from the light, so that lit surfaces do not
        // shadow themselves through rounding.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(d.depthProgram.id);
        glUniformMatrix4fv(d.depthProgram.lightViewProj, 1, GL_FALSE, lightVP.m);
        for (const DrawItem* item : order) {
            // The felt and the background only receive shadows.
            if (item->mesh == "table" || item->mesh == "background")
                continue;
            auto mesh = d.meshes.find(item->mesh);
            if (mesh == d.meshes.end())
                continue;
            Mat4 model = trs(item->position, item->rotation, item->scale);
            glUniformMatrix4fv(d.depthProgram.model, 1, GL_FALSE, model.m);
            glBindVertexArray(mesh->second.vao);
            glDrawElements(GL_TRIANGLES, mesh->second.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(mesh->second.first) * 4));
            ++d.stats.shadowDrawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The colour pass needs the scene's target and viewport back, as the shadow map has a size
        // of its own.
        glBindFramebuffer(GL_FRAMEBUFFER, d.fb.sceneFbo());
        glViewport(0, 0, d.fb.width, d.fb.height);
    }

    const Program* current = nullptr;
    GLuint boundTex = 0;
    for (const DrawItem* item : order) {
        auto mesh = d.meshes.find(item->mesh);
        if (mesh == d.meshes.end())
            continue;
        // An unknown shader name falls back to Standard, and Standard in turn becomes its shadowed
        // variant when there is a shadow map.
        auto prog = d.programs.find(item->shader);
        if (prog == d.programs.end())
            prog = d.programs.find(kShaderStandard);
        const Program& p = d.shadow.size > 0 && prog->first == kShaderStandard ? d.shadowed : prog->second;
        // Uniform values belong to the program, so those shared by the whole frame are set on each
        // switch; the sort keeps the switches few.
        if (&p != current) {
            current = &p;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
            glUniform3f(p.lightDir, view.light.direction.x, view.light.direction.y, view.light.direction.z);
            glUniform3f(p.lightColor, view.light.color.r, view.light.color.g, view.light.color.b);
            glUniform3f(p.ambient, view.light.ambient.r, view.light.ambient.g, view.light.ambient.b);
            glUniform1i(p.tex, 0);
            if (p.cameraPos >= 0)
                glUniform3f(p.cameraPos, view.eye.x, view.eye.y, view.eye.z);
            if (p.shadows) {
                glUniform1i(p.shadowMap, 1);
                glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, lightVP.m);
                // The shadow map sits on unit 1. Unit 0 must be active again afterwards, because
                // the texture calls below act on the active unit.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, d.shadow.depth);
                glActiveTexture(GL_TEXTURE0);
            }
            boundTex = 0;
        }
        // A texture seen for the first time is loaded here, in the middle of the frame;
        // prefetchTextures avoids that. Loading changes the binding, but the new name differs from
        // boundTex, so the right texture is bound in each case.
        GLuint tex = d.texture(item->texture);
        if (tex != boundTex) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTex = tex;
        }
        const Color& c = item->color;
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        Mat4 model = trs(item->position, item->rotation, item->scale);
        glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
        glBindVertexArray(mesh->second.vao);
        // The rim's walls go on below the felt, meeting it edge to edge; pushed back a little in depth they
        // lose that edge to the felt cleanly, where the 16-bit depth buffer alone would mix the two along the
        // join.
        const bool rim = item->mesh == "tableRim";
        if (rim) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.0f, 4.0f);
        }
        glDrawElements(GL_TRIANGLES, mesh->second.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(mesh->second.first) * 4));
        // Switched off at once, or the items after the rim would be pushed back too.
        if (rim)
            glDisable(GL_POLYGON_OFFSET_FILL);
        ++d.stats.drawCalls;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
}

// Brings the finished scene into the back buffer; swapping is left to the caller. It uses a
// full-screen pass where the colour is a texture whose program builds, otherwise a blit.
void Renderer::endFrame() {
    Impl& d = *impl_;
    if (d.flatFrame)
        return; // already in the window
    const int w = d.fb.width, h = d.fb.height;
    GLuint resolve = d.fb.colorTexture ? d.resolveProgram(d.fb.actualSamples) : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (resolve) {
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        // The pass should write colour alone; the mask is set back below for later drawing.
        glDepthMask(GL_FALSE);
        glUseProgram(resolve);
        glActiveTexture(GL_TEXTURE0);
        // The target must be the one the texture was created with, which depends on samples in the
        // same way as in buildColorTexture.
        glBindTexture(d.fb.samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, d.fb.color);
        glBindVertexArray(d.emptyVao);
        // Three vertices without attributes: the vertex shader has to make a triangle that covers
        // the screen by itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glUseProgram(0);
        glDepthMask(GL_TRUE);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fb.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Resolving samples in a blit requires equal sizes on both sides, which is why the two
        // rectangles are the same.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Reads the back buffer as RGBA, top row first. Call it after endFrame and before the buffers are
// swapped, as their contents are not guaranteed afterwards. Before the first frame both sizes are
// 0 and the result is empty.
std::vector<std::uint8_t> Renderer::readPixels(int* width, int* height) const {
    const Impl& d = *impl_;
    const int w = d.frameWidth, h = d.frameHeight;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (w > 0 && h > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL's rows start at the bottom.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        std::vector<std::uint8_t> tmp(row);
        // Swaps rows from the outside in, so half the height is enough: with 5 rows, 0 and 4
        // change places, then 1 and 3, and row 2 stays.
        for (int y = 0; y < h / 2; ++y) {
            auto* a = px.data() + static_cast<std::size_t>(y) * row;
            auto* b = px.data() + static_cast<std::size_t>(h - 1 - y) * row;
            std::copy(a, a + row, tmp.data());
            std::copy(b, b + row, a);
            std::copy(tmp.data(), tmp.data() + row, b);
        }
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return px;
}

bool Renderer::saveScreenshot(const std::string& path) const {
    // The other method returns an error text, so an empty optional means success.
    return !saveScreenshotOrError(path);
}

std::optional<std::string> Renderer::saveScreenshotOrError(const std::string& path) const {
    int w = 0, h = 0;
    auto px = readPixels(&w, &h);
    return writePng(path, w, h, px);
}

// Empty when no frame has been started yet or the encoding fails.
std::string Renderer::screenshotPng() const {
    int w = 0, h = 0;
    auto px = readPixels(&w, &h);
    return encodePng(w, h, px);
}

// Not a plain lookup: it loads the texture if needed. An empty path or an unreadable file yields
// white and so counts as absent.
bool Renderer::hasTexture(const std::string& path) {
    return impl_->texture(path) != impl_->white;
}
void Renderer::prefetchTextures(const std::vector<std::string>& paths) {
    impl_->prefetch(paths);
}
void Renderer::finish() {
    // Blocks until the GPU has carried out all commands given so far.
    glFinish();
}
// The renderer keeps ownership, so the caller must not delete the name. A missing texture gives
// the white one, which can be bound like the others.
unsigned int Renderer::glTexture(const std::string& path) {
    return impl_->texture(path);
}

Mat4 lookAtMatrix(Vec3 eye, Vec3 target, Vec3 up) {
    return lookAt(eye, target, up);
}

Mat4 perspectiveMatrix(float fovY, float aspect, float zNear, float zFar) {
    // fovY is the full vertical angle in degrees, so dividing by 360 instead of 180 also halves
    // it: 60 gives tan 30° = 0.577 and a vertical scale of 1.73.
    float t = std::tan(fovY * 3.14159265358979f / 360.0f);
    Mat4 r;
    // Cleared first because the bottom right element must be 0 here: w comes from -z alone. A
    // point at z = -zNear then ends at depth -1 and one at z = -zFar at 1.
    for (float& v : r.m)
        v = 0;
    r.at(0, 0) = 1.0f / (aspect * t);
    r.at(1, 1) = 1.0f / t;
    r.at(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r.at(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r.at(3, 2) = -1.0f;
    return r;
}

// Returns the file's bytes, or an empty string when a size is not positive, the pixels are too few
// or the encoder fails. Surplus pixels are ignored.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::string png;
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return png;
    }
    // The encoder takes a plain C function, so the lambda captures nothing and gets the string
    // through the context pointer.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        // Drops what may have been written before the failure, as callers take a string that is
        // not empty for a complete PNG.
        png.clear();
    }
    return png;
}

// Returns the error text, or nothing on success. The picture is encoded completely before the file
// is touched, so bad input leaves an existing file as it was.
std::optional<std::string> writePng(const std::string& path, int width, int height,
                                    const std::vector<std::uint8_t>& rgba) {
    const std::string png = encodePng(width, height, rgba);
    if (png.empty()) {
        return "cannot encode a PNG of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
    }
    return platform::writeDataFile(path, png);
}

} // namespace engine
