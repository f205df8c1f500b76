// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/scene.h"

namespace scene {

void sampleCurves(Scene& scene, double density) {
    const plotting::SampleView view = plotting::sampleViewOf(scene.frame, density);
    scene.paths.assign(scene.curves.size(), nullptr);
    for (std::size_t i = 0; i < scene.curves.size(); ++i) {
        if (!scene.curves[i].visible) continue;
        scene.paths[i] = std::make_shared<const plotting::SampledCurve>(
            plotting::sampleCurve(scene.curves[i], view));
    }
}

}  // namespace scene
