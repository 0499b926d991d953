#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"

// Hands one graph image's material its values, thresholds, average and band colours. The
// material's shader draws the graph; nothing here builds geometry.
class Performance_GraphShader {
 public:
  static constexpr int ArrayMaxSizeFull = 512;
  static constexpr int ArrayMaxSizeLight = 128;

  int ArrayMaxSize = 128;
  std::vector<float> ShaderArrayValues;
  engine::Ref<engine::Image> Image;
  std::string Name = "GraphValues";
  std::string Name_Length = "GraphValues_Length";

  float Average = 0;
  float GoodThreshold = 0;
  float CautionThreshold = 0;
  engine::Color GoodColor = engine::Color::White();
  engine::Color CautionColor = engine::Color::White();
  engine::Color CriticalColor = engine::Color::White();

  // Gives the material ArrayMaxSize zero values (its capacity) and looks up the property ids.
  void InitializeShader();
  // Uploads the values. When there are more than the material holds, the newest (last) ones.
  void UpdatePoints();
  // Uploads how many values are meaningful (at most the capacity).
  void UpdateArray();
  void UpdateAverage();
  void UpdateThresholds();
  void UpdateColors();

  // How many of ShaderArrayValues reach the material.
  int UploadedCount() const;

 private:
  engine::UiMaterial* Material() const;

  int m_valuesPropertyId = -1;
  int m_lengthPropertyId = -1;
  int m_averagePropertyId = -1;
  int m_goodThresholdPropertyId = -1;
  int m_cautionThresholdPropertyId = -1;
  int m_goodColorPropertyId = -1;
  int m_cautionColorPropertyId = -1;
  int m_criticalColorPropertyId = -1;
};
