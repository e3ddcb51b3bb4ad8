// The render tests' main: gtest's, plus a leak check taken before the process exits. Mesa's
// driver and LLVM keep allocations for the life of the process and are unloaded by their
// libraries' destructors at exit, before the sanitizer's own check would run; checking here,
// while they are still loaded, lets the suppressions below name them and nothing else.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define SJ_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SJ_LEAK_CHECK 1
#endif
#endif

#ifdef SJ_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

// Read by LeakSanitizer. Allocations made inside the GL driver stack are the driver's; the
// dynamic loader's (the driver is dlopened), SDL's and gtest's traces are kept in
// thread-local storage, as are the tube builder's scratch rings (engine/render/MeshTube.cpp)
// and the records that free thread-locals at the thread's end, which use_tls=0 below hides.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa.so\n"
         "leak:libglapi.so\n"
         "leak:libGLdispatch.so\n"
         "leak:libSDL2\n"
         "leak:_dl_map_object_deps\n"
         "leak:add_to_global_resize\n"
         "leak:_dlerror_run\n"
         "leak:_dl_exception_create\n"
         "leak:testing::internal::ThreadLocal\n"
         "leak:engine::BuildTube\n"
         "leak:__cxa_thread_atexit_impl\n";
}

// Not scanning thread-local storage: its walk crashes the leak check now and then while
// llvmpipe's rasteriser threads are alive (the suppressions above cover what only it held).
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
#ifdef SJ_LEAK_CHECK
  __lsan_do_leak_check();
#endif
  return result;
}
