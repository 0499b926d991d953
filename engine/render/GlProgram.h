#pragma once

#include <string>
#include <string_view>

namespace engine {

// Every GLSL source passes through here on its way to the driver, so what a source may share with
// others lives in one place: a line `#include <name>` is replaced by the engine's chunk of that name
// (see ShaderSources.h; "fog" is the distance fog), and `defines` (lines of `#define`) go right
// after the version line. An unknown chunk name is left in place for the compiler to reject.
std::string AssembleShaderSource(std::string_view source, std::string_view defines = {});

// Compiles and links a GL shader program from vertex and fragment source (assembled as above, the
// defines going to the fragment stage). Returns the program id, or 0 with the compiler's or
// linker's messages appended to *log. Needs a current GL context.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string* log,
                        std::string_view fragmentDefines = {});

}  // namespace engine
