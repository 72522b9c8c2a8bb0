#pragma once
// Export/import macro of the base model library stand-in.
#if defined(_WIN32)
#  if defined(VORNEL_BUILD)
#    define VORNEL_API __declspec(dllexport)
#  else
#    define VORNEL_API __declspec(dllimport)
#  endif
#else
#  define VORNEL_API __attribute__((visibility("default")))
#endif
