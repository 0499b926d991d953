/*
 * Keeps two process-wide tables, each built on first use: one numbers property names, the other
 * maps shader names to shared Shader objects. The shader table adds the built-ins in its
 * constructor, so they are in place before Find searches or Create adds a custom shader. A Shader
 * holds only its GLSL text, kind and queue; nothing is compiled here.
 */
#include "engine/render/Shader.h"

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/ShaderSources.h"

namespace engine {
namespace {
// Transparent hashing: looking a name up by string_view allocates nothing.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct PropertyTable {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  // Indexed by id. The empty string takes slot 0, so real ids start at 1 and 0 can stand for no
  // property.
  std::vector<std::string> names{""};
};
PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}

struct ShaderTable {
  std::unordered_map<std::string, std::shared_ptr<Shader>> byName;
  ShaderTable() {
    Add(std::make_shared<Shader>("Lit", Shader::Kind::Lit, shaders::kMeshVertex, shaders::kLitFragment,
                                 Shader::kGeometryQueue));
    Add(std::make_shared<Shader>("Unlit", Shader::Kind::Unlit, shaders::kMeshVertex, shaders::kUnlitFragment,
                                 Shader::kGeometryQueue));
    Add(std::make_shared<Shader>("Particles", Shader::Kind::Particles, shaders::kMeshVertex, shaders::kParticleFragment,
                                 Shader::kTransparentQueue));
  }
  // A name already present is replaced, so later Find calls return the new shader, while holders
  // of the old one keep it alive.
  void Add(std::shared_ptr<Shader> s) { byName[s->name] = std::move(s); }
};
ShaderTable& Shaders() {
  static ShaderTable table;
  return table;
}
}  // namespace

Shader::Shader(std::string shaderName, Kind kind, std::string vertexSource, std::string fragmentSource, int renderQueue)
    : kind_(kind),
      vertexSource_(std::move(vertexSource)),
      fragmentSource_(std::move(fragmentSource)),
      renderQueue_(renderQueue) {
  name = std::move(shaderName);
}

int Shader::PropertyToID(std::string_view propertyName) {
  PropertyTable& t = Properties();
  auto it = t.ids.find(propertyName);
  if (it != t.ids.end()) return it->second;
  // The next id is the current list size: with only the empty slot the first name gets 1, the
  // second 2. Names are never removed, so ids stay valid.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(propertyName);
  t.ids.emplace(std::string(propertyName), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  const PropertyTable& t = Properties();
  // Zero, negative and unassigned ids all give the empty string in slot 0.
  return id > 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : t.names[0];
}

std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
  auto& table = Shaders().byName;
  auto it = table.find(std::string(shaderName));
  return it == table.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Create(std::string shaderName, std::string vertexSource, std::string fragmentSource,
                                       int renderQueue) {
  // The name is copied, not moved, into the shader, and Add then reads its key from there.
  auto shader = std::make_shared<Shader>(shaderName, Kind::Custom, std::move(vertexSource), std::move(fragmentSource),
                                         renderQueue);
  Shaders().Add(shader);
  return shader;
}

}  // namespace engine
