#pragma once

#include <vector>

#include "console/performance/Performance_Graph.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class Performance_AudioMonitor;

// The spectrum and its held peaks as two bar graphs in groups of three columns: a gap, then two
// bars at the group's mean height.
class Performance_AudioGraph : public Performance_Graph {
 public:
  engine::Ref<engine::Image> m_imageGraph;
  engine::Ref<engine::Image> m_imageGraphHighestValues;

  Performance_AudioGraph() { m_resolution = 40; }

  void UpdateGraph() override;
  void CreatePoints() override;
  void OnEnable() override;
  void Update() override;

  Performance_GraphShader* ShaderGraph() const { return Shader(0); }
  Performance_GraphShader* ShaderGraphHighestValues() const { return Shader(1); }
  const std::vector<float>& Columns() const { return m_graphArray; }
  const std::vector<float>& HighestColumns() const { return m_graphArrayHighestValue; }

  // Column heights of a spectrum into `columns` (its size is the graph's resolution).
  static void Fill(const std::vector<float>& spectrum, std::vector<float>& columns);

 protected:
  void CreateShaders() override;
  int ResolutionSetting() const override;
  const char* ResolutionSettingName() const override { return "AudioGraphResolution"; }

 private:
  engine::Ref<Performance_AudioMonitor> m_audioMonitor;
  std::vector<float> m_graphArray;
  std::vector<float> m_graphArrayHighestValue;
};
