// SPDX-License-Identifier: GPL-3.0-or-later

#include "scene/scene.h"

#include "scene/text_block.h"

namespace scene {

// Fills a scene's paths by sampling its curves at its own frame, and supplies shaped text for
// painting it. Paths stay parallel to the curves, so a hidden curve keeps its slot as a null
// pointer.
void sampleCurves(Scene& scene, double density) {
    const plotting::SampleView view = plotting::sampleViewOf(scene.frame, density);
    scene.paths.assign(scene.curves.size(), nullptr);
    for (std::size_t i = 0; i < scene.curves.size(); ++i) {
        if (!scene.curves[i].visible) continue;
        scene.paths[i] = std::make_shared<const plotting::SampledCurve>(
            plotting::sampleCurve(scene.curves[i], view));
    }
}

std::shared_ptr<const TextBlock> textBlockOf(const Scene& scene, const QString& text, int pixelSize,
                                             Qt::LayoutDirection direction) {
    // Kept blocks are shared between pictures; without them the block lives as long as the
    // caller's pointer.
    if (scene.texts) return scene.texts->block(text, pixelSize, direction);
    return std::make_shared<const TextBlock>(text, graphFont(pixelSize), direction);
}

}  // namespace scene
