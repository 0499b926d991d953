#include "engine/render/Material.h"

#include <algorithm>
#include <cstring>

namespace engine {

const int Material::kBaseColor = Shader::PropertyToID("_BaseColor");
const int Material::kBaseMap = Shader::PropertyToID("_BaseMap");
const int Material::kEmissionColor = Shader::PropertyToID("_EmissionColor");
const int Material::kEmissionMap = Shader::PropertyToID("_EmissionMap");
const int Material::kEmissionKeyword = Shader::PropertyToID("_EMISSION");
const int Material::kEmissionInBaseAlphaKeyword = Shader::PropertyToID("_EMISSION_IN_BASE_ALPHA");

namespace {
// Linear search by id. The pointer goes into the vector's storage, so it must not be kept across a
// SetIn that appends.
template <class V>
V* FindIn(std::vector<std::pair<int, V>>& list, int id) {
  for (auto& [key, value] : list) {
    if (key == id) return &value;
  }
  return nullptr;
}
template <class V>
const V* FindIn(const std::vector<std::pair<int, V>>& list, int id) {
  for (const auto& [key, value] : list) {
    if (key == id) return &value;
  }
  return nullptr;
}
// Replacing in place keeps each id at most once in a list, which lets FindIn stop at its first
// match.
template <class V>
void SetIn(std::vector<std::pair<int, V>>& list, int id, const V& value) {
  if (V* existing = FindIn(list, id)) {
    *existing = value;
  } else {
    list.emplace_back(id, value);
  }
}
}  // namespace

Material::Material(std::shared_ptr<Shader> shader) {
  if (!shader) shader = Shader::Find("Lit");
  shader_ = std::move(shader);
  name = shader_->name;
  renderQueue = shader_->RenderQueue();
  // The built-in shaders' defaults.
  if (shader_->GetKind() != Shader::Kind::Custom) {
    // White leaves the base map's colours as they are; without this entry GetColor would return
    // transparent black.
    SetColor(kBaseColor, Color::White());
    // Called for its side effect: it creates the slot with no texture, so HasProperty and
    // Textures() report the map before one is set.
    Slot(kBaseMap);
    if (shader_->GetKind() == Shader::Kind::Lit) {
      SetColor(kEmissionColor, Color::Black());
      Slot(kEmissionMap);
    }
  }
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  return std::make_shared<Material>(Shader::Find(shaderName));
}

void Material::CopyFrom(const Material& other) {
  if (&other == this) return;
  globalIlluminationFlags = other.globalIlluminationFlags;
  renderQueue = other.renderQueue;
  depthTest = other.depthTest;
  shader_ = other.shader_;
  vectors_ = other.vectors_;
  floats_ = other.floats_;
  ints_ = other.ints_;
  floatArrays_ = other.floatArrays_;
  textures_ = other.textures_;
  keywords_ = other.keywords_;
  name.assign(other.name).append(" (Instance)");
}

// One list of what a copy takes, shared with CopyFrom, so the two cannot drift apart.
Material::Material(const Material& other) : Object(other) { CopyFrom(other); }

bool Material::DrawsLike(const Material& other) const {
  if (this == &other) return true;
  if (shader_ != other.shader_ || renderQueue != other.renderQueue || depthTest != other.depthTest ||
      vectors_ != other.vectors_ || floats_ != other.floats_ || ints_ != other.ints_ ||
      floatArrays_ != other.floatArrays_ || keywords_ != other.keywords_ || textures_.size() != other.textures_.size()) {
    return false;
  }
  for (size_t i = 0; i < textures_.size(); ++i) {
    const TextureSlot &a = textures_[i], &b = other.textures_[i];
    if (a.id != b.id || a.texture != b.texture || a.scale != b.scale || a.offset != b.offset) return false;
  }
  return true;
}

// Null is ignored, so shader_ stays usable. Properties, keywords and name survive the change, but
// a renderQueue set by hand is replaced by the new shader's.
void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  shader_ = std::move(shader);
  renderQueue = shader_->RenderQueue();
}

// Colours live in the vector list as r, g, b, a, so SetColor and SetVector on the same id
// overwrite each other.
void Material::SetColor(int id, const Color& c) { SetIn(vectors_, id, Vector4(c.r, c.g, c.b, c.a)); }
Color Material::GetColor(int id) const {
  const Vector4* v = FindIn(vectors_, id);
  return v ? Color(v->x, v->y, v->z, v->w) : Color(0, 0, 0, 0);
}
void Material::SetVector(int id, const Vector4& value) { SetIn(vectors_, id, value); }
Vector4 Material::GetVector(int id) const {
  const Vector4* v = FindIn(vectors_, id);
  return v ? *v : Vector4(0);
}
void Material::SetFloat(int id, float value) { SetIn(floats_, id, value); }
float Material::GetFloat(int id) const {
  const float* v = FindIn(floats_, id);
  return v ? *v : 0.0f;
}
void Material::SetInt(int id, int value) { SetIn(ints_, id, value); }
int Material::GetInt(int id) const {
  const int* v = FindIn(ints_, id);
  return v ? *v : 0;
}

void Material::SetFloatArray(int id, const float* values, size_t count) {
  if (std::vector<float>* existing = FindIn(floatArrays_, id)) {
    // With a stored length of 4, setting 6 values copies the first 4, and setting 2 replaces the
    // first 2 and keeps the others.
    const size_t n = std::min(count, existing->size());
    if (n > 0) std::memcpy(existing->data(), values, n * sizeof(float));
    return;
  }
  if (count == 0) return;  // an empty first set fixes nothing
  floatArrays_.emplace_back(id, std::vector<float>(values, values + count));
}

const std::vector<float>* Material::GetFloatArray(int id) const { return FindIn(floatArrays_, id); }

// Finds or creates the slot. The reference is good only until another slot is added, since
// push_back may move the storage.
Material::TextureSlot& Material::Slot(int id) {
  for (TextureSlot& s : textures_) {
    if (s.id == id) return s;
  }
  textures_.push_back(TextureSlot{id, nullptr, {1, 1}, {0, 0}});
  return textures_.back();
}

const Material::TextureSlot* Material::FindSlot(int id) const {
  for (const TextureSlot& s : textures_) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

// A null texture still creates or keeps the slot, along with its scale and offset, so HasProperty
// stays true.
void Material::SetTexture(int id, std::shared_ptr<Texture2D> texture) { Slot(id).texture = std::move(texture); }
std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
  const TextureSlot* s = FindSlot(id);
  return s ? s->texture : nullptr;
}
void Material::SetTextureScale(int id, Vector2 scale) { Slot(id).scale = scale; }
Vector2 Material::GetTextureScale(int id) const {
  const TextureSlot* s = FindSlot(id);
  return s ? s->scale : Vector2(1, 1);
}
void Material::SetTextureOffset(int id, Vector2 offset) { Slot(id).offset = offset; }
Vector2 Material::GetTextureOffset(int id) const {
  const TextureSlot* s = FindSlot(id);
  return s ? s->offset : Vector2(0, 0);
}

// Keywords are not consulted: enabling one does not make it a property.
bool Material::HasProperty(int id) const {
  return FindIn(vectors_, id) || FindIn(floats_, id) || FindIn(ints_, id) || FindIn(floatArrays_, id) ||
         FindSlot(id) != nullptr;
}

// The check for duplicates keeps each keyword once, so enabling twice needs only one disable.
void Material::EnableKeyword(std::string_view keyword) {
  const int id = Shader::PropertyToID(keyword);
  if (std::find(keywords_.begin(), keywords_.end(), id) == keywords_.end()) keywords_.push_back(id);
}
void Material::DisableKeyword(std::string_view keyword) { std::erase(keywords_, Shader::PropertyToID(keyword)); }
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), Shader::PropertyToID(keyword)) != keywords_.end();
}

}  // namespace engine
