// Entry function of Corvane240_1.dll.
#include <windows.h>

// The library keeps no per-thread state, so it asks to be spared thread attach and detach
// calls. The loader declines for a module with static TLS, which the mingw-w64 C runtime
// keeps for its thread-exit cleanups; the library works either way.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}
