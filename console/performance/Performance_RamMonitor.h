#pragma once

#include "engine/core/Component.h"

// Samples the process's memory every frame, in MiB: the C library's heap in use (allocated) and
// held from the system (reserved), both from one read of the heap statistics, and the resident
// set in the third ("managed") slot, since no collected heap exists here.
class Performance_RamMonitor : public engine::Component {
 public:
  float AllocatedRam() const { return m_allocatedRam; }
  float ReservedRam() const { return m_reservedRam; }
  float MonoRam() const { return m_monoRam; }

  // One sample now (the per-frame update).
  void Sample();

  void Update() override { Sample(); }

 private:
  float m_allocatedRam = 0;
  float m_reservedRam = 0;
  float m_monoRam = 0;
};
