#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/performance/Performance_GraphShader.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PerformanceManager;

// The base of the three graph components. A graph is one image per curve whose material runs the
// graph shader; the component keeps the history and hands the shader its values every frame.
class Performance_Graph : public engine::Component {
 public:
  // Fragment shader bodies of the two quality modes (see Performance_GraphShaders).
  std::string ShaderFull;
  std::string ShaderLight;
  bool m_isInitialized = false;

  // Advances and uploads the graph (every frame while enabled).
  virtual void UpdateGraph() = 0;
  // Sizes, clears and colours the value arrays.
  virtual void CreatePoints() = 0;

  // New materials in the current mode, capacities, resolution, then CreatePoints. Nothing before
  // the graph's set-up has made its shader objects.
  void UpdateParameters();

  int Resolution() const { return m_resolution; }
  const std::vector<Performance_GraphShader*>& Shaders() const { return m_shaders; }

 protected:
  // The set-up, run by the first per-frame update: manager, monitor, shader objects, parameters.
  void Init();
  // Creates the shader objects on their images (in upload order) and takes the monitor.
  virtual void CreateShaders() = 0;
  virtual int ResolutionSetting() const = 0;
  virtual const char* ResolutionSettingName() const = 0;

  PerformanceManager* Manager() const;
  // A fresh shader object on `image`, kept with the graph.
  Performance_GraphShader* AddShader(engine::Image* image);
  // The shader object made at position `index` of the set-up, or null before it.
  Performance_GraphShader* Shader(size_t index) const { return index < m_shaders.size() ? m_shaders[index] : nullptr; }

  engine::Ref<PerformanceManager> m_performanceManager;
  int m_resolution = 150;

 private:
  std::vector<std::unique_ptr<Performance_GraphShader>> m_ownedShaders;
  std::vector<Performance_GraphShader*> m_shaders;

 public:
  Performance_Graph() = default;
  // A copy (template instantiation) makes its own shader objects at its set-up.
  Performance_Graph(const Performance_Graph& other)
      : engine::Component(other),
        ShaderFull(other.ShaderFull),
        ShaderLight(other.ShaderLight),
        m_isInitialized(false),
        m_resolution(other.m_resolution) {}
};
