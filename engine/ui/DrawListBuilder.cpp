// The draw list: what each canvas shows, back to front, in screen pixels.
#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point of `r` to its uv (0..1 over the rect).
glm::vec2 uvOf(const Rect& r, glm::vec2 p) {
    // A rect with no width or no height gives 0 on that axis instead of dividing by zero.
    glm::vec2 s = r.size();
    return {s.x > 0 ? (p.x - r.min.x) / s.x : 0.0f, s.y > 0 ? (p.y - r.min.y) / s.y : 0.0f};
}

DrawQuad axisQuad(const Rect& r, const Rect& uv) {
    DrawQuad q;
    q.corners = {r.min, glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)};
    q.uvs = {uv.min, glm::vec2(uv.min.x, uv.max.y), uv.max, glm::vec2(uv.max.x, uv.min.y)};
    return q;
}

// Cuts the picture into a 3 by 3 grid: corners keep their border size, edges stretch along one
// axis and the middle along both. A sprite without a size allows no border fractions, so it goes
// out as one stretched quad.
void sliced(const Rect& r, const Image& img, glm::vec2 scale, std::vector<DrawQuad>& out) {
    glm::vec2 spriteSize(static_cast<float>(img.sprite->width), static_cast<float>(img.sprite->height));
    if (spriteSize.x <= 0 || spriteSize.y <= 0) {
        out.push_back(axisQuad(r, Rect{glm::vec2(0.0f), glm::vec2(1.0f)}));
        return;
    }
    // Border in screen pixels (left, bottom, right, top), shrunk evenly when the rect is too small for it.
    glm::vec4 b = img.border * glm::vec4(scale.x, scale.y, scale.x, scale.y);
    // Each axis shrinks by itself. Borders of 20 and 20 in a rect 30 wide give fx = 30 / 40 =
    // 0.75, so both become 15 and the middle column has no width left. The second test keeps a
    // zero border sum from becoming the divisor.
    float fx = b.x + b.z > r.width() && b.x + b.z > 0 ? r.width() / (b.x + b.z) : 1.0f;
    float fy = b.y + b.w > r.height() && b.y + b.w > 0 ? r.height() / (b.y + b.w) : 1.0f;
    float xs[4] = {r.min.x, r.min.x + b.x * fx, r.max.x - b.z * fx, r.max.x};
    float ys[4] = {r.min.y, r.min.y + b.y * fy, r.max.y - b.w * fy, r.max.y};
    // The uv cuts use the unscaled border in sprite pixels, so a border shrunk on screen squeezes
    // its part of the picture instead of cropping it. A border of 20 on a sprite 100 wide cuts at
    // 0.2 and 0.8.
    float us[4] = {0, img.border.x / spriteSize.x, 1 - img.border.z / spriteSize.x, 1};
    float vs[4] = {0, img.border.y / spriteSize.y, 1 - img.border.w / spriteSize.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}};
            if (cell.empty()) continue;
            out.push_back(axisQuad(cell, Rect{{us[i], vs[j]}, {us[i + 1], vs[j + 1]}}));
        }
}

// The point where the ray from the centre at `angle` (radians, 0 = right, counter-clockwise) leaves `r`.
glm::vec2 edgePoint(const Rect& r, float angle) {
    glm::vec2 c = r.center(), h = r.size() * 0.5f, d{std::cos(angle), std::sin(angle)};
    // tx and ty are the distances along the ray to a vertical and a horizontal side; the nearer
    // one is where it leaves. A ray parallel to a side gets a huge distance, so the other wins: in
    // a 100 by 50 rect at angle 0, tx is 50 and the point lies on the right edge.
    float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

// A radial fill as fan pieces from the centre, split at the rect's corners so that each piece is one
// triangle (centre, start, end) along a single edge; it goes out as a quad with its last corner repeated.
void radial(const Rect& r, const Image& img, std::vector<DrawQuad>& out) {
    float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (fill <= 0 || r.empty()) return;
    static const float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = startAngles[std::clamp(img.fillOrigin, 0, 3)];
    float dir = img.fillClockwise ? -1.0f : 1.0f;
    float total = fill * 2 * kPi;
    glm::vec2 c = r.center();
    const float cornerAngles[4] = {std::atan2(r.max.y - c.y, r.max.x - c.x), std::atan2(r.max.y - c.y, r.min.x - c.x),
                                   std::atan2(r.min.y - c.y, r.min.x - c.x), std::atan2(r.min.y - c.y, r.max.x - c.x)};
    // Each turn advances to the next corner or to the end of the fill, whichever is nearer. On a
    // square, a quarter fill counter-clockwise from the bottom starts at -90 degrees, stops at the
    // corner at -45 and ends at 0: two triangles.
    for (float done = 0; done < total - 1e-5f;) {
        float a0 = start + dir * done;
        float step = total - done;
        for (float ca : cornerAngles) {
            // The angle left to this corner in the fill direction, brought into one positive turn;
            // the inner fmod can be negative, hence the added 2 pi.
            float rel = std::fmod(std::fmod((ca - a0) * dir, 2 * kPi) + 2 * kPi, 2 * kPi);
            // Passes over a corner the piece starts on: taking it would give a zero step, and the
            // loop would not advance.
            if (rel > 1e-5f) step = std::min(step, rel);
        }
        glm::vec2 p0 = edgePoint(r, a0), p1 = edgePoint(r, a0 + dir * step);
        DrawQuad q;
        q.corners = {c, p0, p1, p1};
        // The uvs follow the positions, so a growing fill uncovers the picture without stretching
        // it.
        for (int k = 0; k < 4; ++k) q.uvs[k] = uvOf(r, q.corners[k]);
        out.push_back(q);
        done += step;
    }
}

void imageQuads(const UiElement& e, const Image& img, std::vector<DrawQuad>& out) {
    const Rect& r = e.screen;
    Rect full{glm::vec2(0.0f), glm::vec2(1.0f)};
    if (img.type == ImageType::Sliced) {
        sliced(r, img, e.placement.scale * e.placement.canvasScale, out);
        return;
    }
    if (img.type != ImageType::Filled) {
        out.push_back(axisQuad(r, full));
        // A simple picture may turn about its rect's centre by its object's own z angle (a wheel, a dial); the
        // rect itself, its children and hit tests stay upright.
        const float z = e.graphic->object()->transform().localEuler().z;
        if (img.type == ImageType::Simple && z != 0.0f) {
            const float a = glm::radians(z), c = std::cos(a), s = std::sin(a);
            const glm::vec2 centre = r.center();
            // The uvs stay as they are, so the picture turns with its corners. A positive angle
            // goes counter-clockwise: at 90 degrees the offset (1, 0) becomes (0, 1).
            for (glm::vec2& p : out.back().corners) {
                const glm::vec2 d = p - centre;
                p = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
            }
        }
        return;
    }
    float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    Rect part = r, uv = full;
    if (img.fillMethod == FillMethod::Horizontal) {
        // Rect and uv are cut by the same share, which keeps the picture unsquashed. With origin
        // 1, a width of 200 and f = 0.25, the last 50 pixels remain with uv 0.75 to 1.
        if (img.fillOrigin == 1) {
            part.min.x = r.max.x - r.width() * f;
            uv.min.x = 1 - f;
        } else {
            part.max.x = r.min.x + r.width() * f;
            uv.max.x = f;
        }
    } else if (img.fillMethod == FillMethod::Vertical) {
        if (img.fillOrigin == 1) {
            part.min.y = r.max.y - r.height() * f;
            uv.min.y = 1 - f;
        } else {
            part.max.y = r.min.y + r.height() * f;
            uv.max.y = f;
        }
    } else {
        radial(r, img, out);
        return;
    }
    out.push_back(axisQuad(part, uv));
}

}  // namespace

// Items are appended canvas by canvas and, within one, in the order collect gives.
// DrawList::endAfter searches by halving on that order, so an item put in out of place would break
// it.
DrawList EventSystem::buildDrawList() const {
    DrawList list;
    auto canvases = tree::canvases(scene_);
    list.canvases.assign(canvases.begin(), canvases.end());
    std::vector<UiElement> elements;
    std::vector<DrawQuad> quads;
    for (size_t ci = 0; ci < canvases.size(); ++ci) {
        elements.clear();
        tree::collect(canvases[ci], elements);
        for (auto& e : elements) {
            if (e.screen.reversed()) continue;
            if (e.clipped && !e.clip.overlaps(e.screen)) continue;  // wholly masked away
            DrawItem base;
            base.clip = e.clip;
            base.clipped = e.clipped;
            base.sortingOrder = canvases[ci]->sortingOrder;
            base.canvasIndex = static_cast<int>(ci);
            base.source = e.graphic->object();
            glm::vec4 colour = e.graphic->color;
            colour.a *= e.alpha;
            if (auto* img = dynamic_cast<const Image*>(e.graphic)) {
                if (!img->sprite) {
                    // No picture: a flat rect of its colour (dim masks, plain panels); clear ones draw nothing.
                    if (colour.a <= 0.0f) continue;
                    DrawItem item = base;
                    item.kind = DrawItem::Kind::Quad;
                    item.quad = axisQuad(e.screen, Rect{glm::vec2(0.0f), glm::vec2(1.0f)});
                    item.quad.color = colour;
                    list.items.push_back(std::move(item));
                    continue;
                }
                quads.clear();
                imageQuads(e, *img, quads);
                for (auto& q : quads) {
                    DrawItem item = base;
                    item.kind = DrawItem::Kind::Quad;
                    item.quad = q;
                    item.quad.texture = img->sprite->name;
                    item.quad.color = colour;
                    list.items.push_back(std::move(item));
                }
            } else if (auto* txt = dynamic_cast<const Text*>(e.graphic)) {
                if (txt->text.empty()) continue;
                DrawItem item = base;
                item.kind = DrawItem::Kind::Text;
                // One font size has to serve both axes, so text follows the vertical scale:
                // canvasScale 2 and scale.y 1.5 make it 3.
                float scale = e.placement.canvasScale * e.placement.scale.y;
                auto params = txt->layoutParams(scale);
                if (txt->bestFit)
                    params.fontSize = fitFontSize(txt->text, e.screen, params,
                                                  static_cast<float>(txt->minFontSize) * scale, *metrics_);
                item.text.text = txt->text;
                item.text.fontSize = params.fontSize;
                item.text.alignment = txt->alignment;
                item.text.wrap = txt->wrap;
                item.text.rect = e.screen;
                item.text.color = colour;
                item.text.outline = txt->outline;
                item.text.outlineColor = txt->outlineColor;
                // The outline fades with the groups above but not with the text colour's own
                // alpha.
                item.text.outlineColor.a *= e.alpha;
                item.text.outlineWidth = txt->outlineWidth;
                item.text.lines = layoutText(txt->text, e.screen, params, *metrics_).lines;
                list.items.push_back(std::move(item));
            }
        }
    }
    return list;
}

}  // namespace engine::ui
