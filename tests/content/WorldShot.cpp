// Renders the world content offscreen and writes PNGs for looking at it:
//   world_shot OUT_PREFIX [LEVEL] [SECONDS_MOVING]
// One picture at the start and one after the wave has moved (with every building near the lane
// prepared so that it breaks).
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/fracture/Fracture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/content/WorldScene.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: world_shot OUT_PREFIX [LEVEL] [SECONDS]\n");
    return 2;
  }
  const std::string prefix = argv[1];
  const int level = argc > 2 ? std::atoi(argv[2]) : 0;
  const float seconds = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 3.0f;
  content::WorldScene scene;
  std::string error;
  if (!scene.Start(true, 540, 960, &error)) {
    std::fprintf(stderr, "no GL: %s\n", error.c_str());
    return 1;
  }
  scene.Build(level);
  scene.Step(3);
  // Drawing cost alone: the same still frame again and again, then without the sea.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) scene.runtime.FindGameObject("Sea")->SetActive(false);
    const auto s0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 60; ++i) scene.render->RenderFrame();
    glFinish();
    const double still = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
    std::printf("%s: %.1f frames/s\n", pass == 0 ? "still" : "still, no sea", 60 / still);
  }
  for (engine::GameObject* root : scene.runtime.RootObjects()) {
    if (root->name == "Sea") root->SetActive(true);
  }
  scene.Step(1);
  scene.render->SaveScreenshot(prefix + "_start.png");
  // The view down the level from higher up, to the golden buildings ahead.
  scene.camera->transform().SetPosition({0, 30, -30});
  scene.camera->transform().LookAt({0, 6, 90});
  scene.render->RenderFrame();
  scene.render->SaveScreenshot(prefix + "_ahead.png");
  std::vector<engine::Fracture*> all;
  scene.runtime.FindObjectsOfType(all);
  for (engine::Fracture* f : all) {
    const engine::Vector3 p = f->transform().GetPosition();
    if (p.z < 90 && std::abs(p.x) < 14) f->Prepare();
  }
  scene.wave->OnGameStarting();
  scene.wave->speedBaseMultiplier = 10;
  const auto t0 = std::chrono::steady_clock::now();
  const int frames = static_cast<int>(seconds * 60);
  scene.Step(frames);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("moving: %d frames in %.3f s = %.1f frames/s\n", frames, wall, frames / wall);
  scene.render->SaveScreenshot(prefix + "_moving.png");
  // A rush as the wave starts one (this scene has no HUD for the combo step to show itself on).
  PlayerController& w = *scene.wave;
  w.isInRushMode = true;
  w.ownMaterial->DisableKeyword("_EMISSION");
  w.ownMaterial->SetTexture(engine::Material::kBaseMap, w.rainbowTexture);
  w.ownMaterial->SetTextureScale(engine::Material::kBaseMap, {4, 4});
  w.speedlines->Play();
  scene.Step(40);
  scene.render->SaveScreenshot(prefix + "_rush.png");
  const engine::Vector3 lp = w.speedlines->transform().GetPosition();
  std::printf("speed lines: %d particles, emitter at %.1f %.1f %.1f, wave at z %.1f\n", w.speedlines->ParticleCount(),
              lp.x, lp.y, lp.z, w.transform().GetPosition().z);
  if (w.speedlines->ParticleCount() > 0) {
    const auto& pt = w.speedlines->Particles()[0];
    const engine::Vector3 wp =
        engine::Vector3(w.speedlines->transform().LocalToWorldMatrix() * engine::Vector4(pt.position, 1));
    const engine::Vector3 sp = scene.camera->WorldToScreenPoint(wp);
    std::printf("first line at %.1f %.1f %.1f, screen %.0f %.0f %.1f, size %.2f alpha %.2f\n", wp.x, wp.y, wp.z, sp.x,
                sp.y, sp.z, pt.size, pt.color.a);
  }
  std::printf("drawn %d culled %d draws %d tris %lld\n", scene.render->Stats().renderersDrawn,
              scene.render->Stats().renderersCulled, scene.render->Stats().drawCalls,
              static_cast<long long>(scene.render->Stats().triangles));
  return 0;
}
