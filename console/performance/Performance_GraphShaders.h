#pragma once

#include <string>

// The overlay's graph shaders, as fragment bodies for the canvas materials. Values arrive packed
// four to a vec4, so 512 values take 128 uniform vectors, inside what every GL 3.3 driver offers.
//
// Properties: GraphValues (heights, 0..1 of the image; below 0 leaves the column empty),
// GraphValues_Length (how many are meaningful), Average (a line at that height when above 0),
// _GoodThreshold and _CautionThreshold (heights that split the bands) and _GoodColor,
// _CautionColor, _CriticalColor (a bar at or above the good height is good, below the caution
// height critical, caution between).
namespace Performance_GraphShaders {

// 512 values, soft bars with a bright top edge, threshold guides and the average line.
const std::string& Full();
// 128 values, plain bars and the average line.
const std::string& Light();

}  // namespace Performance_GraphShaders
