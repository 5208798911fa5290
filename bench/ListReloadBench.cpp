// Table and collection views reloading long lists: time per reload (and a layout pass, which is when
// cells are asked for) and the cells the data source had to create in all.
#include "bench/Repetitions.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Table cells are both made and looked up under this one name, and the collection view's maker is
// registered under it; a cell made under another name would not be found again by the lookup.
constexpr const char* kIdentifier = "Row";

class TableRows : public ui::TableViewDataSource {
public:
    explicit TableRows(int rows) : m_rows(rows) {}
    int numberOfRowsInSection(ui::TableView&, int) override { return m_rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
        // Null means no cell was free for reuse, so one is made and counted; a recycled cell
        // leaves the count alone.
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
            ++created;
        }
        // Set on recycled cells too, which still carry an earlier row's text. Rows count from 0,
        // so row 0 reads 第1题.
        cell->textLabel().setText("第" + std::to_string(indexPath.row + 1) + "题");
        return cell;
    }
    int created = 0;

private:
    int m_rows;
};

class CollectionItems : public ui::CollectionViewDataSource {
public:
    explicit CollectionItems(int items) : m_items(items) {}
    int numberOfItemsInSection(ui::CollectionView&, int) override { return m_items; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override {
        // No null check or count as in the table's source: the view makes a missing cell through
        // its registered maker, which does the counting.
        return view.dequeueReusableCellWithReuseIdentifier(kIdentifier, indexPath);
    }

private:
    int m_items;
};

void tableReload(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, ui::Screen::width(), ui::Screen::height()});
    table->setRowHeight(44);
    // Held here through the loop, so the source outlives every reload however the table refers to
    // it, and its count can be read afterwards.
    auto source = std::make_shared<TableRows>(rows);
    table->setDataSource(source);
    for (auto _ : state) {
        table->reloadData();
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    // What fits on the screen: the rows the bounds cut into.
    state.counters["cells"] = source->created;
    // Set beside "cells", which is a total over all iterations, not a figure per reload: with 16
    // rows fitting, 1,000 reloads without reuse would create at least 16,000 cells, while with
    // reuse the total stays near what fits.
    state.counters["fit"] = static_cast<double>(table->indexPathsForVisibleRows().size());
}

void collectionReload(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    ui::FlowLayout layout;
    layout.itemSize = {65, 65};
    auto view = std::make_shared<ui::CollectionView>(
        ui::Rect{0, 0, ui::Screen::width(), ui::Screen::height()}, layout);
    int created = 0;
    // The maker counts through a reference, so created is declared before the view and outlives it
    // here.
    view->registerCellClass(kIdentifier, [&created] {
        ++created;
        return std::make_shared<ui::CollectionViewCell>();
    });
    auto source = std::make_shared<CollectionItems>(items);
    view->setDataSource(source);
    for (auto _ : state) {
        view->reloadData();
        view->layoutIfNeeded();
        benchmark::DoNotOptimize(view->visibleCells().size());
    }
    state.counters["cells"] = created;
    state.counters["fit"] = static_cast<double>(view->indexPathsForVisibleItems().size());
}

// 100, 10,000 and 100,000 rows or items.
void listSizes(benchmark::internal::Benchmark* reload) {
    // Each Arg reaches the benchmark as state.range(0).
    reload->Arg(100)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
    bench::withSpread(reload);
}

} // namespace

BENCHMARK(tableReload)->Apply(listSizes);
BENCHMARK(collectionReload)->Apply(listSizes);
BENCHMARK_MAIN();
