/*
 * Builds a graph's shader objects and applies quality mode and resolution to them. Init runs the
 * derived class's CreateShaders first, since UpdateParameters does nothing without shader objects,
 * and UpdateParameters ends in the derived CreatePoints.
 */
#include "console/performance/Performance_Graph.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_Limits.h"
#include "engine/ui/UiMaterial.h"

PerformanceManager* Performance_Graph::Manager() const { return m_performanceManager.Get(); }

Performance_GraphShader* Performance_Graph::AddShader(engine::Image* image) {
  // The owning list holds each object on the heap, so the plain pointers in m_shaders survive its
  // growth; Init clears both lists together.
  m_ownedShaders.push_back(std::make_unique<Performance_GraphShader>());
  Performance_GraphShader* shader = m_ownedShaders.back().get();
  shader->Image = image;
  m_shaders.push_back(shader);
  return shader;
}

void Performance_Graph::Init() {
  m_performanceManager = PerformanceManager::FindFor(*this);
  m_ownedShaders.clear();
  m_shaders.clear();
  CreateShaders();
  UpdateParameters();
  m_isInitialized = true;
}

void Performance_Graph::UpdateParameters() {
  if (m_shaders.empty()) return;
  const PerformanceManager* manager = Manager();
  const bool light = manager && manager->VizmoMode() == PerformanceManager::Mode::LIGHT;
  for (Performance_GraphShader* shader : m_shaders) {
    shader->ArrayMaxSize =
        light ? Performance_GraphShader::ArrayMaxSizeLight : Performance_GraphShader::ArrayMaxSizeFull;
    // The old material goes with the last reference to it; the renderer keeps one compiled
    // program per shader source, so the new material reuses it.
    if (engine::Image* image = shader->Image.Get())
      image->material = std::make_shared<engine::UiMaterial>(light ? ShaderLight : ShaderFull);
    // Must follow the material swap, as it writes the zeroed array into the image's current
    // material.
    shader->InitializeShader();
  }
  m_resolution = Performance_Limits::Resolution(ResolutionSetting(), ResolutionSettingName());
  // Comes last because it sizes the arrays from m_resolution and sends colours and length to the
  // new materials.
  CreatePoints();
}
