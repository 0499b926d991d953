#pragma once

#include <string>

namespace engine {

// Compiles and links a GL shader program from vertex and fragment source. Returns the program id,
// or 0 with the compiler's or linker's messages appended to *log. Needs a current GL context.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string* log);

}  // namespace engine
