// <malloc.h> for the browser build: emscripten's C library has the older mallinfo only, with the
// same fields as glibc's mallinfo2 (its heap stays below 4 GB, so the narrower counts do not wrap).
#pragma once

#include_next <malloc.h>

#define mallinfo2 mallinfo
