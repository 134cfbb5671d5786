#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so no loader is needed on Linux.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
// The web build's GL is WebGL 2, that is GLES 3.0, where the renderer takes its GLES path (renderbuffers and
// a blit, never a multisampled texture). What only desktop GL has is named here so that the code compiles;
// the GLES path never calls it.
#include <GLES3/gl3.h>
#define GL_TEXTURE_2D_MULTISAMPLE 0x9100
#define GL_TEXTURE_SAMPLES 0x9106
#define GL_MAX_COLOR_TEXTURE_SAMPLES 0x910E
inline void glTexImage2DMultisample(GLenum, GLsizei, GLenum, GLsizei, GLsizei, GLboolean) {}
inline void glGetTexLevelParameteriv(GLenum, GLint, GLenum, GLint* value) {
    *value = 0;
}
#else
#include <GL/glcorearb.h>
#endif
