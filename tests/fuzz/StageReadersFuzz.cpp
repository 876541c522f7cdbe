// The map reader and the enemy-table reader on any bytes, read through the platform's own file
// layer. A read either fails with one line naming the file, or gives values within the limits
// (so that nothing the game computes from them can overflow) and a map whose frame cost can be
// computed.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "stage/Block.h"
#include "stage/FrameCost.h"
#include "stage/StageReaders.h"

namespace {

void CheckError(const std::string& error, const std::string& path) {
    if (error.rfind(path + ": ", 0) != 0 || error.find('\n') != std::string::npos) {
        FuzzFailure("not one line naming " + path + ": " + error);
    }
}

bool WithinTiles(float pixels) {
    return std::isfinite(pixels) && std::fabs(pixels) <= static_cast<float>(kMaxTiles * 32);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzPlatform("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string mapPath = MapFilePath(3);
    WriteFuzzFile(mapPath, data, size);
    CMapData map;
    std::string error;
    if (ReadMapFile(mapPath, map, error)) {
        if (map.width < 32 || map.width > kMaxMapWidthTiles * 32 || map.nextmap.size() != 4) {
            FuzzFailure("a map read with width " + std::to_string(map.width));
        }
        for (const std::unique_ptr<CBlock>& block : map.blocks) {
            if (!WithinTiles(block->left) || !WithinTiles(block->top) ||
                !WithinTiles(block->width) || !WithinTiles(block->height)) {
                FuzzFailure("a block beyond the limits was read");
            }
        }
        for (const CMapData::SEdata& e : map.edata) {
            if (!WithinTiles(e.x) || !WithinTiles(e.y)) {
                FuzzFailure("an enemy beyond the limits was read");
            }
        }
        const SFrameCost cost = FirstFrameCost(map);
        if (cost.draws < 0 || cost.boxTests < 0) {
            FuzzFailure("a negative frame cost");
        }
        FrameCostProblem(mapPath, map);
    } else {
        CheckError(error, mapPath);
        if (!map.blocks.empty() || !map.nextmap.empty()) {
            FuzzFailure("a refused map left something behind");
        }
    }

    // The same bytes as the enemy table; sheet names point nowhere, so no picture is decoded.
    const std::string tablePath = "file/enemyData.csv";
    WriteFuzzFile(tablePath, data, size);
    EnemyDataTable table;
    error.clear();
    if (ReadEnemyTable(tablePath, table, error)) {
        for (const CEnemyData& kind : table) {
            if (kind.hp < -kMaxHitPoints || kind.hp > kMaxHitPoints ||
                !(std::fabs(kind.width) <= kMaxBoxPixels) ||
                !(std::fabs(kind.height) <= kMaxBoxPixels)) {
                FuzzFailure("an enemy kind beyond the limits was read");
            }
        }
    } else {
        CheckError(error, tablePath);
        if (!table.empty()) {
            FuzzFailure("a refused table left rows behind");
        }
    }
    return 0;
}
