#include "tools/assetgen/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Rng.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {

constexpr int kBoomW = 320, kBoomH = 220, kBoomFrames = 9;
// The boat's middle falls here in every frame.
constexpr float kBoomX = 180, kBoomY = 158;

struct Puff {
    float angle, reach, size, heat;
};

std::vector<Puff> puffs() {
    Rng rng(42);
    std::vector<Puff> list;
    for (int i = 0; i < 34; ++i) {
        // Mostly upward and sideways: the sea stops the blast below.
        const float angle = -1.5708f + rng.signedUnit() * 1.7f;
        list.push_back(
            {angle, rng.range(0.2f, 1.0f), rng.range(0.6f, 1.2f), rng.range(0.6f, 1.0f)});
    }
    return list;
}

Rgba fireColour(float heat) {
    // Heat from 1 (white hot) through yellow, orange and red to 0 (dark smoke).
    const Rgba stops[] = {Rgba::hex(0x2A2624), Rgba::hex(0x5A2E1C), Rgba::hex(0xC8401A),
                          Rgba::hex(0xFF9A2A), Rgba::hex(0xFFE27A), Rgba::hex(0xFFFFF0)};
    const float x = std::clamp(heat, 0.0f, 1.0f) * 5;
    const int i = std::min(static_cast<int>(x), 4);
    return stops[i].mix(stops[i + 1], x - i);
}

Canvas boomFrame(int frame, const std::vector<Puff>& list, const Noise& noise) {
    Canvas c(kBoomW, kBoomH);
    const float t = static_cast<float>(frame) / (kBoomFrames - 1);
    const float grow = 0.3f + 0.7f * (1 - std::pow(1 - t, 2.2f));
    const float fade = frame == kBoomFrames - 1 ? 0.12f : std::clamp(1.25f - t * 1.1f, 0.0f, 1.0f);
    c.shade([&](int x, int y, const Rgba&) {
        float density = 0, heat = 0;
        for (const Puff& p : list) {
            const float reach = (20 + 120 * p.reach) * grow;
            const float px = kBoomX + std::cos(p.angle) * reach * 0.9f;
            const float py = kBoomY + std::sin(p.angle) * reach - 30 * t;
            const float r = (14 + 30 * grow) * p.size;
            const float dx = x - px, dy = y - py;
            const float d2 = (dx * dx + dy * dy) / (r * r);
            if (d2 >= 1) continue;
            const float w = (1 - d2) * (1 - d2);
            density += w;
            heat += w * p.heat * (1 - p.reach * 0.5f);
        }
        if (density <= 0.001f) return Rgba{};
        const float grain = noise.fractal(x * 0.06f, y * 0.06f + frame * 0.7f, 4);
        const float alpha =
            std::clamp(density * 1.6f * (0.55f + grain * 0.9f) - 0.15f, 0.0f, 1.0f) * fade;
        const float glow =
            std::clamp(heat / density * (1.25f - t * 1.35f) + (grain - 0.5f) * 0.35f, 0.0f, 1.0f);
        return fireColour(glow).withAlpha(alpha);
    });
    // Water thrown up in the first frames.
    if (frame >= 1 && frame <= 5) {
        Rng rng(100 + frame);
        for (int i = 0; i < 40; ++i) {
            const float a = -1.5708f + rng.signedUnit() * 1.2f;
            const float d = rng.range(30, 110) * grow;
            c.fillEllipse(kBoomX + std::cos(a) * d, kBoomY + 20 + std::sin(a) * d * 0.9f,
                          rng.range(1.5f, 4), rng.range(1.5f, 4), Rgba::hex(0xE8F4FF, 0.8f * fade));
        }
    }
    return c;
}

Canvas explosion() {
    const auto list = puffs();
    const Noise noise(9);
    Canvas sheet(kBoomW * kBoomFrames, kBoomH);
    for (int i = 0; i < kBoomFrames; ++i)
        sheet.draw(boomFrame(i, list, noise), static_cast<float>(i * kBoomW), 0);
    return sheet;
}

// White, so the game's tint decides its colour.
Canvas shard() {
    Canvas c(16, 16);
    c.fillEllipse(8, 8, 7.5f, 7.5f,
                  Canvas::radial(Rgba::hex(0xFFFFFF, 0.55f), Rgba::hex(0xFFFFFF, 0), 8, 8, 7.5f));
    c.fill(Contour{{8, 1}, {10, 6.5f}, {15, 8}, {10, 9.5f}, {8, 15}, {6, 9.5f}, {1, 8}, {6, 6.5f}},
           Rgba::hex(0xFFFFFF));
    return c;
}

// Smoke puffs, one per square frame: a cluster of soft blobs whose density fades to nothing at
// the rim. Thick smoke is dark and the thin rim lighter, and each frame has its own shade, so a
// crowd of puffs reads as the smoke of burning ships. The game tints it white: these greys are
// what shows.
Canvas smoke() {
    constexpr int size = 32, frames = 4;
    // The grey of the thickest smoke in each frame.
    constexpr float coreGrey[frames] = {0.22f, 0.30f, 0.38f, 0.26f};
    struct Blob {
        float x, y, r;
    };
    std::vector<std::vector<Blob>> blobs(frames);
    Rng rng(21);
    for (auto& cluster : blobs)
        for (int i = 0; i < 7; ++i) {
            // A lumpy cluster that stays inside its frame.
            const float r = rng.range(5.0f, 8.5f), a = rng.range(0, 6.2832f);
            const float d = i == 0 ? 0 : rng.range(3.0f, std::min(9.0f, 15.0f - r));
            cluster.push_back({16 + std::cos(a) * d, 16 + std::sin(a) * d, r});
        }
    const Noise grain(23);
    Canvas sheet(size * frames, size);
    sheet.shade([&](int x, int y, const Rgba&) {
        const int f = x / size;
        const float px = static_cast<float>(x % size) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float density = 0;
        for (const Blob& b : blobs[f]) {
            const float d2 = ((px - b.x) * (px - b.x) + (py - b.y) * (py - b.y)) / (b.r * b.r);
            if (d2 < 1) density += (1 - d2) * (1 - d2);
        }
        if (density <= 0.002f) return Rgba{};
        const float n = grain.fractal(x * 0.18f, y * 0.18f, 3);
        const float thick = std::clamp(density * 0.7f * (0.7f + n * 0.6f), 0.0f, 1.0f);
        // Smooth from the clear rim to the dense middle.
        const float alpha = 0.92f * thick * thick * (3 - 2 * thick);
        const float grey =
            std::clamp(coreGrey[f] + 0.3f * (1 - thick) + (n - 0.5f) * 0.12f, 0.0f, 1.0f);
        return Rgba{grey, grey, grey, alpha};
    });
    return sheet;
}

// White spray: droplets and a small burst per square frame.
Canvas spray() {
    constexpr int size = 16, frames = 4;
    Canvas sheet(size * frames, size);
    Rng rng(33);
    for (int f = 0; f < frames; ++f) {
        const float ox = static_cast<float>(f * size);
        sheet.fillEllipse(
            ox + 8, 8, 5, 5,
            Canvas::radial(Rgba::hex(0xFFFFFF, 0.7f), Rgba::hex(0xDDEEFF, 0), ox + 8, 8, 5));
        for (int i = 0; i < 5 + f; ++i)
            sheet.fillEllipse(ox + rng.range(3, 13), rng.range(3, 13), rng.range(0.8f, 1.8f),
                              rng.range(0.8f, 1.8f), Rgba::hex(0xF4FAFF, 0.95f));
    }
    return sheet;
}

// Splash column: grows up from its base at the bottom.
Canvas splashColumn() {
    Canvas c(14, 40);
    const Noise noise(5);
    c.shade([&](int x, int y, const Rgba&) {
        const float half = 6.5f * (0.55f + 0.45f * y / 40.0f);
        const float dx = std::fabs(x + 0.5f - 7) / half;
        if (dx >= 1) return Rgba{};
        const float top = std::clamp(y / 8.0f, 0.0f, 1.0f);
        const float n = noise.fractal(x * 0.5f, y * 0.25f, 3);
        const float a = std::clamp((1 - dx * dx) * top * (0.6f + n * 0.6f), 0.0f, 1.0f);
        return Rgba::hex(0xFFFFFF)
            .mix(Rgba::hex(0xA9D4EE), dx * 0.7f + (1 - top) * 0.2f)
            .withAlpha(a);
    });
    return c;
}

// Wave crest: rising (0), full with a curling lip (1), breaking into foam (2).
Canvas waves() {
    Canvas sheet(150, 14);
    const float heights[] = {5, 9.5f, 7};
    for (int f = 0; f < 3; ++f) {
        const float ox = static_cast<float>(f * 50), h = heights[f];
        Contour body;
        for (int i = 0; i <= 24; ++i) {
            const float u = i / 24.0f;
            // Steeper on the left (the side it rolls toward), long back slope on the right.
            const float shape =
                u < 0.35f ? std::sin(u / 0.35f * 1.5708f) : std::cos((u - 0.35f) / 0.65f * 1.5708f);
            body.push_back({ox + 2 + 46 * u, 13.5f - h * shape});
        }
        sheet.fill(body, Canvas::vertical(Rgba::hex(0x6FB3D2, 0.8f), Rgba::hex(0x2F7E93, 0.3f),
                                          13.5f - h, 14));
        // Foam along the top of the crest.
        Contour foam;
        for (int i = 2; i <= 16; ++i) {
            const float u = i / 24.0f;
            const float shape =
                u < 0.35f ? std::sin(u / 0.35f * 1.5708f) : std::cos((u - 0.35f) / 0.65f * 1.5708f);
            foam.push_back({ox + 2 + 46 * u, 13.5f - h * shape + 0.5f});
        }
        sheet.stroke(foam, f == 0 ? 1.2f : 2.0f, Rgba::hex(0xFFFFFF, 0.95f), false);
        if (f == 1)
            sheet.fill(Contour{{ox + 18, 13.5f - h},
                               {ox + 12, 13.5f - h + 1.5f},
                               {ox + 10, 13.5f - h + 4},
                               {ox + 14, 13.5f - h + 2.5f}},
                       Rgba::hex(0xFFFFFF));
        if (f == 2) {
            Rng rng(77);
            for (int i = 0; i < 12; ++i)
                sheet.fillEllipse(ox + rng.range(4, 30), rng.range(5, 12), 1.4f, 1.1f,
                                  Rgba::hex(0xFFFFFF));
        }
    }
    return sheet;
}

}  // namespace

void EffectArt::make(AssetSink& sink) {
    sink.image("assets/xplosion.png", explosion());
    sink.image("assets/exploshard.png", shard());
    sink.image("assets/cannonTrail.png", smoke());
    sink.image("assets/waterpart.png", spray());
    sink.image("assets/flotte.png", splashColumn());
    sink.image("assets/wave.png", waves());
}

}  // namespace assetgen
