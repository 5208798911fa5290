// The text engine on a first screen: every label of the discovery home laid out as it is drawn, and
// measured as layouts measure it, with its shaped paragraphs kept from the time before (a screen drawn
// again) and with texts never seen (a screen whose data just came in), beside the fixed-width rule the
// view layer measured with before the engine (kept here only as the figure to compare with); and one
// paragraph alone, never seen and kept. The first measure of a process, which opens the font, is timed
// once and printed before the table.
#include "bench/Repetitions.h"
#include "client/Found/Controllers/FoundViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::shared_ptr<ui::Label>> discoveryHomeLabels() {
    static std::shared_ptr<ui::Window> window;
    static std::vector<std::shared_ptr<ui::Label>> labels;
    if (window) return labels;
    auto navigation = ui::NavigationController::make(std::make_shared<FoundViewController>());
    navigation->setNavigationBarHidden(true);
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({navigation});
    window = std::make_shared<ui::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // The screen as it first shows: what the stand-in server (when one runs) answered in a moment.
    core::RunLoop::main().settle(2);
    window->layoutIfNeeded();
    for (const auto& view : ui::query::visibleViews(window))
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
            labels.push_back(label);
    return labels;
}

// The rule the view layer measured with before: a wide character as wide as the font size, any other
// 0.55 of it (0.6 in bold), a blank 0.3, no wrapping considered.
double fixedRuleWidth(const std::string& text, const ui::Font& font) {
    double width = 0;
    for (char32_t c : ui::codePoints(text))
        width += c >= 0x1100 ? font.size : c == ' ' ? font.size * 0.3 : font.size * (font.bold ? 0.6 : 0.55);
    return width;
}

void discoveryHomeLabelsLaidOut(benchmark::State& state) {
    auto labels = discoveryHomeLabels();
    for (auto _ : state)
        for (const auto& label : labels) {
            benchmark::DoNotOptimize(label->textLayout().lines().size());
            benchmark::DoNotOptimize(label->sizeThatFits(label->bounds().size));
        }
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(discoveryHomeLabelsLaidOut)->Apply(bench::withSpread);

// The same labels, each round with texts laid out for the first time: each its own with a number added.
void discoveryHomeLabelsUnseen(benchmark::State& state) {
    auto labels = discoveryHomeLabels();
    std::vector<std::string> texts;
    for (const auto& label : labels)
        texts.push_back(label->text());
    long round = 0;
    for (auto _ : state) {
        const std::string number = " " + std::to_string(++round);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            labels[i]->setText(texts[i] + number);
            benchmark::DoNotOptimize(labels[i]->textLayout().lines().size());
            benchmark::DoNotOptimize(labels[i]->sizeThatFits(labels[i]->bounds().size));
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts[i]);
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(discoveryHomeLabelsUnseen)->Apply(bench::withSpread);

void discoveryHomeLabelsFixedRule(benchmark::State& state) {
    auto labels = discoveryHomeLabels();
    for (auto _ : state)
        for (const auto& label : labels)
            benchmark::DoNotOptimize(std::ceil(fixedRuleWidth(label->text(), label->font())));
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(discoveryHomeLabelsFixedRule)->Apply(bench::withSpread);

// A text never seen before: shaping and line breaking without the kept shapes.
void unseenParagraph(benchmark::State& state) {
    const ui::Font font = ui::Font::system(15);
    long n = 0;
    for (auto _ : state) {
        std::string text = "证券从业《金融市场基础知识》精讲班，2024年第" + std::to_string(n++) + "期 Online";
        benchmark::DoNotOptimize(ui::TextLayout::make(text, font, 200, 2).size());
    }
}
BENCHMARK(unseenParagraph)->Apply(bench::withSpread);

// The same kind of paragraph laid out again: its shapes kept from the time before, only the lines
// broken anew. Beside unseenParagraph, what keeping a paragraph's shapes saves.
void keptParagraph(benchmark::State& state) {
    const ui::Font font = ui::Font::system(15);
    const std::string text = "证券从业《金融市场基础知识》精讲班，2024年第7期 Online";
    benchmark::DoNotOptimize(ui::TextLayout::make(text, font, 200, 2).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::TextLayout::make(text, font, 200, 2).size());
}
BENCHMARK(keptParagraph)->Apply(bench::withSpread);

} // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    ui::textSize("课程", ui::Font::system(15));
    const double first =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("first measure of the process (opens the font): %.2f ms\n", first);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
