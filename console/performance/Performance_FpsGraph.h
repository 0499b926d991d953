#pragma once

#include <vector>

#include "console/performance/Performance_Graph.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class Performance_FpsMonitor;

// The scrolling frame-rate graph: one bar per frame, on a scale that jumps up to a new peak and
// sinks back by one per frame once the peak has scrolled out.
class Performance_FpsGraph : public Performance_Graph {
 public:
  engine::Ref<engine::Image> m_imageGraph;

  void UpdateGraph() override;
  void CreatePoints() override;
  void Update() override;

  int HighestFps() const { return m_highestFps; }
  const std::vector<int>& History() const { return m_fpsArray; }
  Performance_GraphShader* ShaderGraph() const { return Shader(0); }

 protected:
  void CreateShaders() override;
  int ResolutionSetting() const override;
  const char* ResolutionSettingName() const override { return "FpsGraphResolution"; }

 private:
  engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
  std::vector<int> m_fpsArray;
  int m_highestFps = 0;
};
