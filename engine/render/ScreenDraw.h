#pragma once

namespace engine::ui {
struct DrawList;
}

namespace engine::render {

class DrawListPainter;
class Renderer;
struct SceneDrawList;

// Draws one frame's picture into the frame the caller has begun: the scene's passes, their floating texts, then
// the interface, with each pass over the interface at its place in it (DrawList::endAfter of its object; passes
// at one place keep their camera depth order). Without such passes the interface is painted in one go.
void drawScreen(Renderer& renderer, DrawListPainter& painter, const SceneDrawList& scene, const ui::DrawList& ui);

}  // namespace engine::render
