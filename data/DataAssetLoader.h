#pragma once

// Makes every scene load seed its data assets before any component of the scene gets Awake, so
// bindings and persistence registrations made at creation always see the seeds (and a later seed
// can never overwrite a value loaded from the settings store).
class DataAssetLoader {
 public:
  // Hooks the scene manager's before-Awake stage once per process; data assets call it when they
  // are created. Idempotent.
  static void Install();
  // After the scene manager forgot its listeners (tests), hooks it again.
  static void Reinstall();
  // What the hook does: loads every data asset not loaded yet.
  static void LoadPendingAssets();
};
