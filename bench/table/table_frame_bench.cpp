// One frame of the game table at 1280×720, quality 2, offscreen (Mesa's software renderer), while six dice
// tumble under real physics; beside the bare engine frame (clear plus one GUI window) in the same run and
// GL context, and once more with a megabyte of game log in the open log panel, which must cost no more
// than the table without it.
//
//   build/release/bench/table/table_bench --benchmark_counters_tabular=true

#include "bench/support/window_bench.h"
#include "dice/die.h"
#include "engine/ui/text_view.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Fixture : bench::WindowBench {
    TextSkript* ctrl = nullptr;

    void bare() {
        showBare();
        ctrl = nullptr;
        run(200);
    }
    // The table with two persons; with `openLog`, `log` bytes of game log (at least one line) in the open
    // log panel.
    void table(bool openLog, std::size_t log, bool plainLabel = false) {
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        nastavenia::varStavHry()->hraci.pridajHraca("Hráč 1", TextSkript::CLOVEK);
        nastavenia::varStavHry()->hraci.pridajHraca("Hráč 2", TextSkript::CLOVEK);
        if (!app->loadSceneNow("hlScena"))
            std::abort();
        run(5);
        ctrl = app->scene()->findAny("ovladanie")->getComponent<TextSkript>();
        if (openLog) {
            std::string text;
            for (int i = 0; i == 0 || text.size() < log; ++i) {
                text += "Thrown: 1 . 3 4 . 6 (" + std::to_string(i) + ")\r\n";
            }
            ctrl->pridajDoLogu(text);
            ctrl->openPanelLogu();
            if (plainLabel) {
                // What the log would cost as an ordinary label: every line laid out and drawn each frame.
                engine::GameObject* o = app->scene()->findAny("txtLog");
                auto* view = o->getComponent<engine::TextView>();
                auto* label = o->addComponent<engine::Label>();
                label->text = view->text;
                label->fontSize = view->fontSize;
                label->align = view->align;
                view->setEnabled(false);
            }
        }
        run(200); // shaders compiled, panel open
        throwAgain();
    }
    // A fresh throw of all six dice: lifted, then released, so the measured frames are frames of dice
    // falling and rolling.
    void throwAgain() {
        ctrl->pripravaPredDalsimHracom();
        ctrl->hodKockami();
        run(30);
        for (Die* d : ctrl->allK()->k)
            d->oznacKocku();
        run(2);
    }
    bool tumbling() const {
        for (Die* d : ctrl->allK()->k) {
            if (d->rolling())
                return true;
        }
        return false;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i)
            app->frame();
        driver->finish();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void frames(benchmark::State& state, Fixture& f) {
    for (auto _ : state) {
        if (f.ctrl && !f.tumbling()) {
            state.PauseTiming();
            f.throwAgain();
            state.ResumeTiming();
        }
        f.app->frame();
        f.driver->finish();
    }
}

void BM_BareFrame(benchmark::State& state) {
    fixture().bare();
    frames(state, fixture());
}
void BM_TableThrowFrame(benchmark::State& state) {
    fixture().table(false, 0);
    frames(state, fixture());
}
// The open panel alone costs its fill; the two below differ only by the size of the log it shows.
void BM_TableThrowFrameLogPanelOneLine(benchmark::State& state) {
    fixture().table(true, 0);
    frames(state, fixture());
}
void BM_TableThrowFrameLogPanel1MB(benchmark::State& state) {
    fixture().table(true, 1 << 20);
    frames(state, fixture());
}
// For comparison only: the same megabyte in a plain label instead of the text view.
void BM_TableThrowFrameLogPanel1MBPlainLabel(benchmark::State& state) {
    fixture().table(true, 1 << 20, true);
    frames(state, fixture());
}

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TableThrowFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TableThrowFrameLogPanelOneLine)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TableThrowFrameLogPanel1MB)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TableThrowFrameLogPanel1MBPlainLabel)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
