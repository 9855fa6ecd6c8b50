// A drag allocates nothing once its buffers have grown: every allocation of the test binary
// passes through the counting operators below, which count only while asked to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "sprites/Pool.h"
#include "sprites/Random.h"
#include "sprites/tests/SpriteScene.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace morcel {
namespace {

TEST(DragPath, AllocatesNothingOnceWarm) {
    test::Scene scene(320, 240);
    constexpr int kCount = 400;
    TPool* pool = scene.album->NewPool(kCount);
    InitTables(99u);
    for (int n = 1; n <= kCount; ++n) {
        ASSERT_TRUE(pool->AddSprite(n, scene.AddPiece(20 + n % 3 * 5, 18 + n % 4 * 4)));
        pool->SetPosition(n, RandomInt(-10, 310), RandomInt(-10, 230));
        pool->SetLayer(n, -n);
    }
    scene.album->DrawBackground(scene.board.Bounds());
    pool->Update();
    pool->BringToTop(1, 1);
    const std::vector<int> group = {2, 3, 4, 5};
    for (int n : group) pool->BringToTop(n, 1);
    // The same drags three times over; only the last is counted.
    long counted = 0;
    for (int pass = 0; pass < 3; ++pass) {
        counting = pass == 2;
        for (int step = 0; step < 300; ++step) {
            scene.damage.clear();  // the record of what reached the board keeps its room
            pool->SetPosition(1, step, 20 + step / 2);
            pool->MoveSprite(1);
            for (int n : group) pool->SetPosition(n, 300 - step, 40 + int(n) * 30);
            pool->MoveSprites(group);
            (void)pool->SpriteAt({step, 100}, -8);
        }
        counting = false;
        counted = allocations.exchange(0);
    }
    EXPECT_EQ(counted, 0);
}

}  // namespace
}  // namespace morcel
