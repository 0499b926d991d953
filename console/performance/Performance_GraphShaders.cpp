/*
 * Assembles the fragment shader text of the two quality modes from shared parts. Each fragment
 * picks a column from its horizontal position and compares its height with that column's value.
 * The modes differ in capacity and bar styling; each text is built on the first call and then
 * reused.
 */
#include "console/performance/Performance_GraphShaders.h"

#include "console/performance/Performance_GraphShader.h"

namespace Performance_GraphShaders {
namespace {

// The capacity must be a multiple of 4, since the division drops a remainder: 512 gives 128
// vectors and 128 gives 32. It has to match the ArrayMaxSize set for the same mode.
std::string Build(int capacity, bool full) {
  std::string s = "uniform vec4 GraphValues[" + std::to_string(capacity / 4) + "];\n";
  // Value 6 is in vector 6 >> 2 = 1, component 6 & 3 = 2. The clamp in main keeps a position of
  // exactly 1.0 on the last column.
  s += R"(uniform int GraphValues_Length;
uniform float Average;
uniform float _GoodThreshold;
uniform float _CautionThreshold;
uniform vec4 _GoodColor;
uniform vec4 _CautionColor;
uniform vec4 _CriticalColor;

float ValueAt(int i) { return GraphValues[i >> 2][i & 3]; }

vec4 BandOf(float v) {
  if (v >= _GoodThreshold) return _GoodColor;
  if (v < _CautionThreshold) return _CriticalColor;
  return _CautionColor;
}

void main() {
  int count = GraphValues_Length;
  if (count <= 0) discard;
  int i = clamp(int(vUV.x * float(count)), 0, count - 1);
  float v = ValueAt(i);
  float y = vUV.y;
  float pixel = max(fwidth(y), 1e-4);
  vec4 color = vec4(0.0);
  if (v >= 0.0 && y <= v) {
    color = BandOf(v);
)";
  // The text so far ends inside an open if block, so both branches must close it.
  if (full) {
    s += R"(    // Brighter towards the top, with a crisp edge on the bar's tip.
    float t = v > 0.0 ? y / v : 1.0;
    color.a *= mix(0.45, 0.9, t);
    if (y > v - 1.5 * pixel) color = vec4(mix(color.rgb, vec3(1.0), 0.35), 1.0);
  }
  // Faint guides at the band limits that lie on the graph.
  if (_GoodThreshold > 0.0 && _GoodThreshold < 1.0 && abs(y - _GoodThreshold) < 0.5 * pixel &&
      mod(gl_FragCoord.x, 8.0) < 4.0)
    color = mix(color, vec4(_GoodColor.rgb, 1.0), 0.6);
  if (_CautionThreshold > 0.0 && _CautionThreshold < 1.0 && abs(y - _CautionThreshold) < 0.5 * pixel &&
      mod(gl_FragCoord.x, 8.0) < 4.0)
    color = mix(color, vec4(_CautionColor.rgb, 1.0), 0.6);
)";
  } else {
    s += R"(    color.a *= 0.8;
  }
)";
  }
  // The average goes over the bars, and before the discard, so that it also shows where there is
  // no bar.
  s += R"(  if (Average > 0.0 && abs(y - Average) < pixel) color = vec4(1.0, 1.0, 1.0, 0.9);
  if (color.a <= 0.0) discard;
  fragColor = color * vColor;
}
)";
  return s;
}

}  // namespace

const std::string& Full() {
  static const std::string source = Build(Performance_GraphShader::ArrayMaxSizeFull, true);
  return source;
}

const std::string& Light() {
  static const std::string source = Build(Performance_GraphShader::ArrayMaxSizeLight, false);
  return source;
}

}  // namespace Performance_GraphShaders
