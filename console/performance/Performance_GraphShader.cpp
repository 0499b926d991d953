/*
 * Copies the values held here into properties of the image's material. InitializeShader has to run
 * first: until then the ids are -1 and the upload methods return without effect. Uploaded values
 * live in the material, so when the image gets a new one, InitializeShader and the uploads must
 * run again.
 */
#include "console/performance/Performance_GraphShader.h"

#include <algorithm>

#include "engine/ui/UiMaterial.h"

using engine::UiMaterial;

UiMaterial* Performance_GraphShader::Material() const {
  engine::Image* image = Image.Get();
  // Looked up on each call, because a graph replaces the image's material when its parameters
  // change.
  return image ? image->material.get() : nullptr;
}

int Performance_GraphShader::UploadedCount() const {
  // With 150 values, a capacity of 128 gives 128 and one of 512 gives 150. A negative capacity
  // counts as 0.
  return std::min(static_cast<int>(ShaderArrayValues.size()), std::max(ArrayMaxSize, 0));
}

void Performance_GraphShader::InitializeShader() {
  m_valuesPropertyId = UiMaterial::PropertyToID(Name);
  m_lengthPropertyId = UiMaterial::PropertyToID(Name_Length);
  m_averagePropertyId = UiMaterial::PropertyToID("Average");
  m_goodThresholdPropertyId = UiMaterial::PropertyToID("_GoodThreshold");
  m_cautionThresholdPropertyId = UiMaterial::PropertyToID("_CautionThreshold");
  m_goodColorPropertyId = UiMaterial::PropertyToID("_GoodColor");
  m_cautionColorPropertyId = UiMaterial::PropertyToID("_CautionColor");
  m_criticalColorPropertyId = UiMaterial::PropertyToID("_CriticalColor");
  if (UiMaterial* material = Material()) {
    const std::vector<float> zeros(static_cast<size_t>(std::max(ArrayMaxSize, 0)), 0.0f);
    material->SetFloatArray(m_valuesPropertyId, zeros.data(), zeros.size());
  }
}

void Performance_GraphShader::UpdatePoints() {
  UiMaterial* material = Material();
  if (!material || m_valuesPropertyId < 0) return;
  const int count = UploadedCount();
  // With 150 values and 128 uploaded, this points at index 22, which skips the 22 oldest.
  const float* newest = ShaderArrayValues.data() + (ShaderArrayValues.size() - static_cast<size_t>(count));
  material->SetFloatArray(m_valuesPropertyId, newest, static_cast<size_t>(count));
}

void Performance_GraphShader::UpdateArray() {
  // UpdatePoints does not send the length, so this must run again whenever the number of values or
  // the capacity changes.
  if (UiMaterial* material = Material(); material && m_lengthPropertyId >= 0)
    material->SetInt(m_lengthPropertyId, UploadedCount());
}

void Performance_GraphShader::UpdateAverage() {
  if (UiMaterial* material = Material(); material && m_averagePropertyId >= 0)
    material->SetFloat(m_averagePropertyId, Average);
}

void Performance_GraphShader::UpdateThresholds() {
  UiMaterial* material = Material();
  // Testing one id is enough for both, since InitializeShader looks them up together.
  if (!material || m_goodThresholdPropertyId < 0) return;
  material->SetFloat(m_goodThresholdPropertyId, GoodThreshold);
  material->SetFloat(m_cautionThresholdPropertyId, CautionThreshold);
}

void Performance_GraphShader::UpdateColors() {
  UiMaterial* material = Material();
  if (!material || m_goodColorPropertyId < 0) return;
  material->SetColor(m_goodColorPropertyId, GoodColor);
  material->SetColor(m_cautionColorPropertyId, CautionColor);
  material->SetColor(m_criticalColorPropertyId, CriticalColor);
}
