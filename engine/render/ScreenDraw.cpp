/*
 * Fits the scene's passes between interface items: each pass over the interface gets an index into
 * the item list, and the list is then painted in slices between those indices.
 */
#include "engine/render/ScreenDraw.h"

#include <algorithm>
#include <vector>

#include "engine/render/DrawListPainter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/DrawList.h"

namespace engine::render {

void drawScreen(Renderer& renderer, DrawListPainter& painter, const SceneDrawList& scene, const ui::DrawList& ui) {
    for (const CameraPass& pass : scene.passes) renderer.drawPass(pass);
    for (const TextCmd& text : scene.texts) renderer.drawText(text);
    if (scene.overInterface.empty()) {
        painter.paint(ui);
        return;
    }
    struct Placed {
        size_t at;
        const CameraPass* pass;
    };
    std::vector<Placed> placed;
    placed.reserve(scene.overInterface.size());
    for (const InterfacePass& p : scene.overInterface) placed.push_back({ui.endAfter(p.after), &p.pass});
    // Ascending order keeps each slice's start at or before its end.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at < b.at; });
    size_t done = 0;
    // With passes at 3 and 7 of 10 items, the slices are 0 to 3, 3 to 7 and 7 to 10.
    for (const Placed& p : placed) {
        painter.paint(ui, done, p.at);
        done = p.at;
        renderer.drawPass(*p.pass);
    }
    painter.paint(ui, done, ui.items.size());
}

}  // namespace engine::render
