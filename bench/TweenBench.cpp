// Cost of the tween phase of one frame: 1 000 running tweens, and 100 running sequences.
#include "engine/tween/Sequence.h"

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <vector>

using namespace cardroom::engine;

namespace {

// Length in seconds of the one simulated frame that each Step advances; it is fixed, so the work
// per iteration does not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenFrame_1000Tweens(benchmark::State& state) {
    TweenManager manager;
    TweenManager::Use use(manager);
    std::vector<glm::vec3> positions(1000, glm::vec3(0.0f));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        auto* p = &positions[i];
        // Durations run from 0.5 s for the first tween to 1.499 s for the last, so the tweens turn
        // round in different frames. Endless yoyo loops keep all 1000 running for however many
        // iterations the benchmark takes. The lambdas hold pointers into the vector, which must
        // not be resized from here on.
        Tween::To([p] { return *p; }, [p](const glm::vec3& v) { *p = v; }, glm::vec3(10.0f, 5.0f, 0.0f),
                  0.5f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        manager.Step(kFrame);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenFrame_1000Tweens);

// Each sequence: a move, a joined scale with a delay, an interval, a callback and a rotation, looping.
void BM_TweenFrame_100Sequences(benchmark::State& state) {
    TweenManager manager;
    TweenManager::Use use(manager);
    struct Card {
        glm::vec2 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 rotation{0.0f};
        int callbacks = 0;
    };
    std::vector<Card> cards(100);
    for (auto& card : cards) {
        auto* c = &card;
        // The timeline of one pass: the move takes 0 to 0.3 s, and the scale beside it ends at
        // 0.05 + 0.2 = 0.25 s. The interval reaches 0.4 s, where the callback runs, and the
        // rotation ends at 0.65 s, about 39 frames. Then it restarts.
        Sequence::Create()
            .Append(Tween::To([c] { return c->position; }, [c](const glm::vec2& v) { c->position = v; },
                              glm::vec2(3.0f, 1.0f), 0.3f))
            .Join(Tween::To([c] { return c->scale; }, [c](const glm::vec3& v) { c->scale = v; },
                            glm::vec3(1.1f, 1.1f, 1.0f), 0.2f)
                      .SetDelay(0.05f))
            .AppendInterval(0.1f)
            .AppendCallback([c] { ++c->callbacks; })
            .Append(Tween::ToEuler([c] { return c->rotation; }, [c](const glm::vec3& v) { c->rotation = v; },
                                   glm::vec3(0.0f, 180.0f, 0.0f), 0.25f))
            .SetLoops(-1, LoopType::Restart);
    }
    for (auto _ : state) {
        manager.Step(kFrame);
        benchmark::DoNotOptimize(cards.data());
    }
    // An item here is a whole sequence, not one of the tweens inside it.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenFrame_100Sequences);

// Making, running to its end and dropping a short tween: the churn of per-card animations.
void BM_TweenLifetime(benchmark::State& state) {
    TweenManager manager;
    TweenManager::Use use(manager);
    float x = 0.0f;
    for (auto _ : state) {
        // The tween lasts two frames, so the two steps below bring it to its end within the same
        // iteration.
        Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 2 * kFrame);
        manager.Step(kFrame);
        manager.Step(kFrame);
    }
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_TweenLifetime);

} // namespace
