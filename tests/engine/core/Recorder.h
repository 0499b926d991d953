/*
 * Gathers the hooks of all recorders into one process-wide list, so a test can compare the order
 * of calls across objects. The list outlives a test and has to be drained between tests.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

// A component that writes every hook it receives into a shared journal: "<tag>.<Hook>".
class Recorder : public engine::Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  std::string tag = "r";
  int updates = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { Journal().push_back(tag + "." + hook); }
};

// Swapping with an empty vector hands over the entries and leaves the journal empty in one step.
inline std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  out.swap(Recorder::Journal());
  return out;
}
