#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

TEST(MaterialTest, PropertiesByNameAndIdAreTheSameSlot) {
  auto m = Material::Create("Lit");
  const int id = Shader::PropertyToID("_EmissionColor");
  EXPECT_EQ(id, Shader::PropertyToID("_EmissionColor"));
  EXPECT_NE(id, Shader::PropertyToID("_BaseColor"));
  EXPECT_EQ(Shader::PropertyName(id), "_EmissionColor");

  m->SetColor("_EmissionColor", Color(1, 0, 0, 1));
  EXPECT_EQ(m->GetColor(id), Color(1, 0, 0, 1));
  // Writes by id and reads by name, the reverse of the colour check above, so both directions must
  // resolve to one slot.
  m->SetFloat(Shader::PropertyToID("Average"), 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("Average"), 0.25f);
  m->SetInt("GraphValues_Length", 7);
  EXPECT_EQ(m->GetInt(Shader::PropertyToID("GraphValues_Length")), 7);

  // Lit defaults: white base colour, black emission, no textures (drawn white), unit tiling.
  EXPECT_EQ(m->GetColor("_BaseColor"), Color::White());
  // A declared texture slot counts as present even while it holds no texture, so HasProperty does
  // not replace a null check on GetTexture.
  EXPECT_TRUE(m->HasProperty("_BaseMap"));
  EXPECT_EQ(m->GetTexture("_BaseMap"), nullptr);
  EXPECT_EQ(m->GetTextureScale("_BaseMap"), Vector2(1, 1));
  EXPECT_FALSE(m->HasProperty("_NotAProperty"));
  // Reading a colour through an unknown name does not fail but gives all zeros, alpha included;
  // only HasProperty tells this apart from a stored zero colour.
  EXPECT_EQ(m->GetColor("_NotAProperty"), Color(0, 0, 0, 0));
}

TEST(MaterialTest, TexturesKeepTheirTilingAndOffsetWhenSwapped) {
  auto m = Material::Create("Lit");
  auto a = std::make_shared<Texture2D>(2, 2);
  auto b = std::make_shared<Texture2D>(4, 4);
  m->SetTexture("_BaseMap", a);
  // Tiling and offset belong to the property slot, not to the texture: set while a is bound, they
  // must read back unchanged once b takes its place.
  m->SetTextureScale("_BaseMap", {4, 4});
  m->SetTextureOffset("_BaseMap", {0, -0.3f});
  m->SetTexture("_BaseMap", b);  // rush mode swaps the texture, the tiling stays
  EXPECT_EQ(m->GetTexture("_BaseMap"), b);
  EXPECT_EQ(m->GetTextureScale("_BaseMap"), Vector2(4, 4));
  EXPECT_EQ(m->GetTextureOffset("_BaseMap"), Vector2(0, -0.3f));
  m->SetTexture("_EmissionMap", nullptr);
  EXPECT_EQ(m->GetTexture("_EmissionMap"), nullptr);
}

TEST(MaterialTest, KeywordsAndGlobalIlluminationFlags) {
  auto m = Material::Create("Lit");
  EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));
  m->EnableKeyword("_EMISSION");
  // Keywords act as a set, not a count: enabling twice leaves one entry, and a single disable
  // turns it off.
  m->EnableKeyword("_EMISSION");
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m->EnabledKeywords().size(), 1u);
  m->DisableKeyword("_EMISSION");
  EXPECT_FALSE(m->IsKeywordEnabled("_EMISSION"));
  m->globalIlluminationFlags = MaterialGlobalIlluminationFlags::EmissiveIsBlack;
  const Material copy(*m);
  EXPECT_EQ(copy.globalIlluminationFlags, MaterialGlobalIlluminationFlags::EmissiveIsBlack);
}

TEST(MaterialTest, FloatArrayLengthIsFixedByTheFirstSet) {
  auto m = Material::Create("Unlit");
  const int id = Shader::PropertyToID("GraphValues");
  // The first set fixes the length at 4. Six values then leave {1, 2, 3, 4}, and a lone 9 replaces
  // index 0 only.
  m->SetFloatArray(id, std::vector<float>(4, 0.0f));
  m->SetFloatArray(id, {1, 2, 3, 4, 5, 6});  // longer: only what fits is kept
  ASSERT_NE(m->GetFloatArray(id), nullptr);
  EXPECT_EQ(*m->GetFloatArray(id), (std::vector<float>{1, 2, 3, 4}));
  m->SetFloatArray(id, {9});  // shorter: overwrites the front, keeps the rest
  EXPECT_EQ(*m->GetFloatArray(id), (std::vector<float>{9, 2, 3, 4}));
  // An array that was never set gives null, not an empty vector, so test the pointer before
  // dereferencing it.
  EXPECT_EQ(m->GetFloatArray("Missing"), nullptr);
}

class RendererMaterialTest : public ::testing::Test {
 protected:
  MeshRenderer* MakeRenderer(const std::string& objectName) {
    GameObject* o = GameObject::Create(objectName);
    o->AddComponent<MeshFilter>(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    return r;
  }
  // Declared first so that it is destroyed last, after the mesh and the material.
  Runtime runtime;
  std::shared_ptr<Mesh> mesh = Primitives::Box();
  std::shared_ptr<Material> shared = Material::Create("Lit");
};

TEST_F(RendererMaterialTest, OwnInstanceIsMadeOnFirstAccessOnly) {
  MeshRenderer* a = MakeRenderer("A");
  MeshRenderer* b = MakeRenderer("B");
  // The first access installs the copy as a's material, which is why GetSharedMaterial on a
  // returns it too. Holding the shared_ptr keeps the copy alive, so the pointer comparisons below
  // cannot be fooled by a reused address.
  const std::shared_ptr<Material> own = a->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->GetMaterial(), own);  // the same instance every time
  EXPECT_EQ(a->GetSharedMaterial(), own);
  own->SetColor("_BaseColor", Color::Red());
  EXPECT_EQ(b->GetSharedMaterial()->GetColor("_BaseColor"), Color::White());
  EXPECT_EQ(shared->GetColor("_BaseColor"), Color::White());

  // Assigning the own instance back (every frame, as the wave does) keeps it and copies nothing.
  a->SetMaterial(own);
  EXPECT_EQ(a->GetMaterial(), own);
  // A shared assignment makes the next access copy again.
  a->SetSharedMaterial(shared);
  EXPECT_NE(a->GetMaterial(), shared);
}

// A pooled fracture piece is handed a shared material at each launch and asks for its own copy when
// it fades: the copy it had is refilled, unless someone else still holds it.
TEST_F(RendererMaterialTest, AnOwnCopyNoOneElseHoldsIsRefilledFromTheNextSharedMaterial) {
  MeshRenderer* a = MakeRenderer("A");
  Material* first = a->GetMaterial().get();
  first->SetColor("_BaseColor", Color::Red());
  first->renderQueue = 3000;
  auto other = Material::Create("Lit");
  other->name = "Other";
  other->SetColor("_BaseColor", Color::Blue());
  a->SetSharedMaterial(other);
  EXPECT_EQ(a->GetSharedMaterial(), other);

  const std::shared_ptr<Material> refilled = a->GetMaterial();
  EXPECT_EQ(refilled.get(), first) << "the kept copy";
  EXPECT_NE(refilled, other);
  EXPECT_EQ(refilled->GetColor("_BaseColor"), Color::Blue());
  EXPECT_EQ(refilled->renderQueue, other->renderQueue);
  EXPECT_EQ(refilled->name, "Other (Instance)");
  refilled->SetColor("_BaseColor", Color::Green());
  EXPECT_EQ(other->GetColor("_BaseColor"), Color::Blue()) << "the shared one is left alone";

  // `refilled` is still held here: the renderer's next copy is a new one.
  a->SetSharedMaterial(shared);
  const std::shared_ptr<Material> fresh = a->GetMaterial();
  EXPECT_NE(fresh, refilled);
  EXPECT_EQ(refilled->GetColor("_BaseColor"), Color::Green());
  EXPECT_EQ(fresh->GetColor("_BaseColor"), Color::White());
}

TEST_F(RendererMaterialTest, InstantiatedCopySharesUntilItAsksForItsOwn) {
  MeshRenderer* a = MakeRenderer("A");
  const std::shared_ptr<Material> own = a->GetMaterial();
  GameObject* copy = Instantiate(a->gameObject());
  auto* c = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(c, nullptr);
  // The clone refers to the same material object but does not inherit a's claim to it. Its first
  // GetMaterial therefore copies, while a keeps its own; otherwise an edit through c would
  // recolour a.
  EXPECT_EQ(c->GetSharedMaterial(), own);
  EXPECT_NE(c->GetMaterial(), own);
  EXPECT_EQ(a->GetMaterial(), own);
}

TEST(MeshFilterTest, OwnMeshCopyLeavesTheSharedMeshAlone) {
  Runtime runtime;
  auto mesh = Primitives::Box();
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* fa = a->AddComponent<MeshFilter>(mesh);
  auto* fb = b->AddComponent<MeshFilter>(mesh);
  Mesh* own = fa->GetMesh();
  EXPECT_NE(own, mesh.get());
  EXPECT_EQ(fa->GetMesh(), own);
  // The box has no vertex colours, so the list is sized to one per vertex here. The other filter's
  // list staying empty shows that the write reached only the copy.
  own->EditColors().assign(own->VertexCount(), Color(1, 1, 1, 0.5f));
  own->MarkChanged();
  EXPECT_TRUE(fb->GetSharedMesh()->Colors().empty());
}

}  // namespace
}  // namespace engine
