// Closes ThirdPartyWarningsOff.h. No include guard: each use pushes and pops once.
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
