#pragma once

#include <cstdio>
#include <cstdlib>

// A property the code under test must keep whatever the input. A broken one aborts, so libFuzzer
// saves the input as a crash and the corpus replay in scripts/test fails on it.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)
