#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace {

// Saving a board: one record per position of the 7 by 9 board, then a flush, on a real file.
void BM_SaveBoardToFile(benchmark::State& state) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "cw-store-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        auto store = cw::openStore(folder + "/store.db");
        std::vector<std::string> keys;
        for (int y = 3; y <= 11; ++y) {
            for (int x = 1; x <= 7; ++x) {
                keys.push_back("12 " + std::to_string(x) + "x" + std::to_string(y));
            }
        }
        int save = 0;
        for (auto _ : state) {
            // Every save differs from the last, so SQLite really rewrites each row.
            const std::string record = "Pusher 0 Red " + std::to_string(++save) + " 1.0 2.0 90";
            for (const std::string& key : keys) store->setString(key, record);
            store->flush();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveBoardToFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
