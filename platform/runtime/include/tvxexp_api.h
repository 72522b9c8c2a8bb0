#pragma once
// Export/import macro of the modelling runtime stand-in.
#if defined(_WIN32)
#  if defined(TVXEXP_BUILD)
#    define TVXEXP_API __declspec(dllexport)
#  else
#    define TVXEXP_API __declspec(dllimport)
#  endif
#else
#  define TVXEXP_API __attribute__((visibility("default")))
#endif
