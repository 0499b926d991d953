#pragma once

#include <vector>

#include "console/performance/Performance_Graph.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class Performance_RamMonitor;

// Three scrolling memory curves on one scale: the highest reserved value on screen.
class Performance_RamGraph : public Performance_Graph {
 public:
  engine::Ref<engine::Image> m_imageAllocated;
  engine::Ref<engine::Image> m_imageReserved;
  engine::Ref<engine::Image> m_imageMono;

  void UpdateGraph() override;
  void CreatePoints() override;
  void Update() override { UpdateGraph(); }

  float HighestMemory() const { return m_highestMemory; }
  Performance_GraphShader* ShaderGraphAllocated() const { return Shader(0); }
  Performance_GraphShader* ShaderGraphReserved() const { return Shader(1); }
  Performance_GraphShader* ShaderGraphMono() const { return Shader(2); }

  // The values the graph shows next, in MiB (the per-frame update reads the monitor).
  void Push(float allocated, float reserved, float mono);

 protected:
  void CreateShaders() override;
  int ResolutionSetting() const override;
  const char* ResolutionSettingName() const override { return "RamGraphResolution"; }

 private:
  engine::Ref<Performance_RamMonitor> m_ramMonitor;
  std::vector<float> m_allocatedArray;
  std::vector<float> m_reservedArray;
  std::vector<float> m_monoArray;
  float m_highestMemory = 0;
};
