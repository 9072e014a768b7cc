#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/backend/sdl/DrawOps.h"

namespace owie {
namespace {

constexpr int kSide = 48;
const SDL_Rect kArea{0, 0, kSide, kSide};

// Textures are only compared by address here, never drawn.
SDL_Texture* FakeTexture(uintptr_t n) {
    return reinterpret_cast<SDL_Texture*>(n * 64);
}

struct Piece {
    float x, y, w, h;
    uint8_t shade;
    uintptr_t texture;
    bool opaque;
};

DrawFrame Frame(const std::vector<Piece>& pieces, int width = kSide) {
    DrawFrame f;
    f.Begin(width, kSide, {0, 0, width, kSide});
    for (const Piece& p : pieces) {
        f.AddCopy(FakeTexture(p.texture), p.opaque ? Opacity::Whole : Opacity::None,
                  {p.shade, p.shade, p.shade, 255}, {0, 0, 8, 8}, {p.x, p.y, p.w, p.h},
                  SDL_FLIP_NONE, f.area);
    }
    return f;
}

bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

// What a pixel shows, as the renderer would blend it: inside an opaque op's cover only that op
// counts; elsewhere inside its bounds each op mixes its shade into what is there.
uint64_t Paint(const DrawFrame& f, int x, int y, const std::vector<char>* hidden = nullptr) {
    uint64_t value = 7;
    for (size_t i = 0; i < f.ops.size(); ++i) {
        const DrawOp& op = f.ops[i];
        if ((hidden && (*hidden)[i]) || !Inside(op.bounds, x, y)) continue;
        uint64_t mine = reinterpret_cast<uintptr_t>(op.texture) * 131 + op.color.r;
        value = Inside(op.cover, x, y) ? mine : value * 1000003 + mine;
    }
    return value;
}

Piece RandomPiece(std::mt19937& rng) {
    std::uniform_real_distribution<float> at(-6, kSide), size(1, 30);
    return {at(rng),       at(rng),       size(rng), size(rng), static_cast<uint8_t>(rng() % 4),
            1 + rng() % 3, rng() % 3 == 0};
}

// A few of the changes frames make: a move, a new shade, a new texture, one in, one out, two
// swapped.
std::vector<Piece> Edited(std::vector<Piece> pieces, std::mt19937& rng) {
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        size_t i = pieces.empty() ? 0 : rng() % pieces.size();
        switch (rng() % 6) {
            case 0:
                if (!pieces.empty()) pieces[i].x += static_cast<float>(rng() % 7) - 3.5f;
                break;
            case 1:
                if (!pieces.empty()) pieces[i].shade = static_cast<uint8_t>(pieces[i].shade + 1);
                break;
            case 2:
                if (!pieces.empty()) pieces[i].texture = 1 + rng() % 3;
                break;
            case 3:
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i), RandomPiece(rng));
                break;
            case 4:
                if (!pieces.empty()) pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case 5:
                if (pieces.size() > 1) std::swap(pieces[i], pieces[(i + 1) % pieces.size()]);
                break;
        }
    }
    return pieces;
}

TEST(DrawOpsTest, EveryPixelOutsideTheDamageIsPaintedTheSameInBothFrames) {
    std::mt19937 rng(11);
    int partial = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<Piece> before;
        for (int n = static_cast<int>(rng() % 30); n > 0; --n) before.push_back(RandomPiece(rng));
        std::vector<Piece> after = Edited(before, rng);
        DrawFrame a = Frame(before), b = Frame(after);
        Damage damage = FindDamage(a, b);
        ASSERT_FALSE(damage.whole);
        EXPECT_LE(damage.rects.size(), kMaxDamageRects);
        if (damage.Pixels(b) < kSide * kSide) ++partial;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                bool damaged = false;
                for (const SDL_Rect& r : damage.rects) damaged = damaged || Inside(r, x, y);
                if (!damaged) {
                    ASSERT_EQ(Paint(a, x, y), Paint(b, x, y)) << "trial " << trial;
                }
            }
        }
    }
    // The check means something only if the damage often leaves pixels out.
    EXPECT_GT(partial, 200);
}

TEST(DrawOpsTest, DamageIsTheChangedPicturesOnlyAndWholeForAnotherOutput) {
    std::vector<Piece> still = {
        {0, 0, 48, 48, 1, 1, true}, {4, 4, 8, 8, 2, 2, false}, {30, 30, 8, 8, 2, 3, false}};
    EXPECT_TRUE(FindDamage(Frame(still), Frame(still)).Empty());

    std::vector<Piece> moved = still;
    moved[1].x = 6;
    Damage d = FindDamage(Frame(still), Frame(moved));
    ASSERT_EQ(d.rects.size(), 1u);
    // The old and the new place, a pixel of margin each side; the other small picture and the
    // background stay out.
    EXPECT_EQ(d.rects[0].x, 3);
    EXPECT_EQ(d.rects[0].w, 12);
    EXPECT_EQ(d.rects[0].h, 10);

    EXPECT_TRUE(FindDamage(Frame(still), Frame(still, kSide + 2)).whole);
}

TEST(DrawOpsTest, WhatAnOpaquePictureCoversIsLeftOutAndTheRestIsNot) {
    // Under the opaque middle: the background (partly shown round it), one wholly covered,
    // one that pokes out, one drawn after it.
    DrawFrame f = Frame({{0, 0, 48, 48, 1, 1, true},
                         {14, 14, 8, 8, 2, 2, false},
                         {8, 14, 8, 8, 2, 2, false},
                         {10, 10, 30, 30, 3, 3, true},
                         {20, 20, 4, 4, 2, 2, false}});
    std::vector<char> hidden;
    FindHidden(f, kArea, f.ops.size(), hidden);
    EXPECT_EQ(hidden, (std::vector<char>{0, 1, 0, 0, 0}));
    // Inside the middle alone, everything under it goes.
    FindHidden(f, {15, 15, 10, 10}, f.ops.size(), hidden);
    EXPECT_EQ(hidden, (std::vector<char>{1, 1, 1, 0, 0}));
    // A rectangle none of them reaches but the background.
    FindHidden(f, {1, 44, 3, 3}, f.ops.size(), hidden);
    EXPECT_EQ(hidden, (std::vector<char>{0, 1, 1, 1, 1}));
    // The layers under the middle, without it: nothing hides them.
    FindHidden(f, kArea, 3, hidden);
    EXPECT_EQ(hidden, (std::vector<char>{0, 0, 0, 0, 0}));

    std::mt19937 rng(5);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<Piece> pieces;
        for (int n = 1 + static_cast<int>(rng() % 25); n > 0; --n)
            pieces.push_back(RandomPiece(rng));
        DrawFrame g = Frame(pieces);
        SDL_Rect rect{static_cast<int>(rng() % 30), static_cast<int>(rng() % 30),
                      1 + static_cast<int>(rng() % 18), 1 + static_cast<int>(rng() % 18)};
        FindHidden(g, rect, g.ops.size(), hidden);
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            for (int x = rect.x; x < rect.x + rect.w; ++x) {
                ASSERT_EQ(Paint(g, x, y, &hidden), Paint(g, x, y)) << "trial " << trial;
            }
        }
    }
}

}  // namespace
}  // namespace owie
