// SPDX-License-Identifier: MIT
// Filled or wireframe? Told from a picture by the trunk: filled, its outline
// is green nearly all over; as a wireframe, only along its edges.
#pragma once

#include "rgb_image.h"
#include "scene_model.h"

namespace driver {

enum class DrawingMode { Filled, Wireframe, Unclear };

const char* describe(DrawingMode mode);

// The share of the trunk's outline, for `angles`, that is trunk green.
double trunkCoverage(const x11_harness::RgbImage& image, const SceneView& view,
                     const ViewAngles& angles = {});

DrawingMode drawingModeOf(const x11_harness::RgbImage& image, const SceneView& view,
                          const ViewAngles& angles = {});

}  // namespace driver
