#pragma once
// GL error checks for debug builds. SJ_GL_CHECK("glTexImage2D") after a call reads the error
// flag and logs an error naming the call, once per call name for the life of the process, so a
// fault repeated every frame neither floods the log nor hides which call raised it. Release
// builds compile the checks out: reading the flag stalls a real GPU's pipeline.
namespace engine::gles3 {

// Logs what glGetError holds, if anything, with `call`; true when there was an error.
// Every queued error is drained so the next check starts clean.
bool CheckGlError(const char* call);

}  // namespace engine::gles3

#ifdef NDEBUG
#define SJ_GL_CHECK(call) ((void)0)
#else
#define SJ_GL_CHECK(call) ((void)::engine::gles3::CheckGlError(call))
#endif
