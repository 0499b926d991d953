#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class GameObject;
class Material;
class MeshCollider;
class MeshFilter;
class MeshRenderer;
class Rigidbody;

// One flying piece of a broken object: a scene object with this component, a Rigidbody, a
// MeshCollider, and a MeshFilter and MeshRenderer that draw its mesh with the broken object's
// material, blended out over the fade. The launch and fade hooks replace that drawing when set.
// Pieces are deactivated at the end of their lifetime (or when anything deactivates them) and then
// reused.
class FracturePiece : public Component {
 public:
  FracturePiece() = default;
  FracturePiece(const FracturePiece& other);

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  float GetAlpha() const { return alpha_; }
  float GetAge() const { return age_; }
  // The object this piece came from (its material), null once destroyed.
  GameObject* GetSource() const { return source_.Get(); }

  void Launch(std::shared_ptr<Mesh> mesh, GameObject& source, float lifetime, float fadeDuration);

  // The piece's own body and hull (found once and kept: a break sets up a dozen pieces at a time).
  Rigidbody* Body();
  MeshCollider* Hull();

  // Called for each piece once it is placed, active and moving, instead of the built-in renderer set-up.
  using LaunchHook = std::function<void(FracturePiece&)>;
  static void SetLaunchHook(LaunchHook hook);
  // Called each frame while the piece fades, with its new alpha (below 1), instead of the material fade.
  using FadeHook = std::function<void(FracturePiece&, float alpha)>;
  static void SetFadeHook(FadeHook hook);
  // Without a launch hook the piece draws its mesh with `material` (the broken object's, shared).
  static void NotifyLaunched(FracturePiece& piece, const std::shared_ptr<Material>& material);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // The pieces flying now, for drawing them without a scene search.
  static const std::vector<FracturePiece*>& ActivePieces();

  // At most this many pieces fly at once: a break beyond it puts the oldest away early (they are
  // fading by then), so a burst of breaks costs the physics a bounded number of bodies.
  static constexpr size_t kMostFlying = 40;
  // The limit in force, kMostFlying unless the game lowers it (a bigger wave wants fewer of its
  // smaller pieces); between 1 and kMostFlying. Pieces above a lowered limit go as new ones come.
  static void SetMostFlying(size_t count);
  static size_t MostFlying();
  // An inactive piece from the pool, or a new one; at MostFlying() the oldest flying piece first
  // goes back to the pool.
  static FracturePiece* Acquire();
  static size_t PooledCount();
  // Pieces made ahead, inactive in the pool, until `count` are flying or waiting there (a level's
  // start makes them rather than its first breaks). Their material copies, which a piece's fade
  // refills from the broken object's material, start as copies of `fadedLike` when given (one with
  // as many properties and as long a name as those pieces fade from), so the first fade grows none.
  static void Reserve(size_t count, const std::shared_ptr<Material>& fadedLike = nullptr);

 private:
  static constexpr int kFadeQueue = 3000;  // the transparent pass
  static FracturePiece* Create();  // a new piece, inactive and not in the pool
  void ApplyFade(float alpha);
  MeshFilter* Filter();
  MeshRenderer* Drawer();

  std::shared_ptr<Mesh> mesh_;
  Ref<GameObject> source_;
  float lifetime_ = 3, fade_ = 1, age_ = 0, alpha_ = 1;
  int activeIndex_ = -1;
  // Sibling components, looked up on first use (and again if one was destroyed).
  Ref<Rigidbody> body_;
  Ref<MeshCollider> hull_;
  Ref<MeshFilter> filter_;
  Ref<MeshRenderer> renderer_;
};

}  // namespace engine
