#pragma once
// Export/import macro of the system model library stand-in.
#if defined(_WIN32)
#  if defined(TANDREL_BUILD)
#    define TANDREL_API __declspec(dllexport)
#  else
#    define TANDREL_API __declspec(dllimport)
#  endif
#else
#  define TANDREL_API __attribute__((visibility("default")))
#endif
