// velkaronde-atlas [--help] DIR: pictures of the world for people who make maps.
//
//   DIR/mapNN.png  every map whole, as the game draws it: the background, the blocks, each enemy
//                  in its first cell where it is placed, and the four exits labelled with where
//                  they lead ("> 5 at 1" leads to map 5, arriving at tile x 1);
//   DIR/world.png  the exit graph: a small picture of each map, placed by its distance from map 0
//                  (maps reached through a top exit above, through a bottom exit below), with an
//                  arrow per exit coloured by its edge.
//
// It reads the game's own data folder (`file`, found as the game finds it) with the game's own
// loaders, draws with the game's own Draw on the offscreen host and stitches the 640 x 480
// pictures together.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/session/Game.h"
#include "app/session/GameSession.h"
#include "objects/AssetCatalogue.h"
#include "platform/Platform.h"
#include "platform/tools/DataProbe.h"
#include "platform/tools/PlatformTools.h"
#include "scene/FrameSnapshot.h"
#include "scene/GameMain.h"
#include "stage/Block.h"
#include "stage/StageReaders.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kMapCount = assets::kMapCount;
using assets::kFontFamily;

using Pixels = std::vector<std::uint32_t>;

struct SPicture {
    int w = 0;
    int h = 0;
    Pixels px;

    SPicture() = default;
    SPicture(int width, int height, std::uint32_t fill)
        : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
    std::uint32_t& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    std::uint32_t Get(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    void Put(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            At(x, y) = c;
        }
    }
    void Fill(int x, int y, int fw, int fh, std::uint32_t c) {
        for (int j = y; j < y + fh; ++j) {
            for (int i = x; i < x + fw; ++i) {
                Put(i, j, c);
            }
        }
    }
};

// Copies the last presented screen into `to` at (x, y), columns [0, width) of the screen.
void CopyScreen(SPicture& to, int x, int y, int width, int height) {
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            to.Put(x + i, y + j, ReadPresentedPixel(i, j));
        }
    }
}

std::string ExitLabel(int side, const CMapData::SNextMap& exit, int self) {
    static const char* const kMarks[4] = {"<", ">", "^", "v"};
    std::string text = kMarks[side];
    text += " " + (exit.mapnum == self ? std::string("here") : std::to_string(exit.mapnum));
    text += side < 2 ? " at " + std::to_string(exit.x)
                     : " at " + std::to_string(exit.x) + "," + std::to_string(exit.y);
    return text;
}

class CAtlas {
  public:
    explicit CAtlas(const CGameMain& main) : main_(main) {
        font_ = MakeFont(kFontFamily, 14, 1, 3, -1, 0);
    }

    // The map as the game draws it in play, without the player. `map` is the map's data, for
    // its exits.
    SPicture DrawMap(int n, const CMapData& map) {
        GameState state = main_.NewState(0);
        main_.SetMap(state, n, 64, 64);
        for (const std::string& warning : state.events.warnings) {
            LogWarning("%s", warning.c_str());
        }
        FrameSnapshot shown;
        main_.FillSnapshot(state, shown);
        const int width = std::max(shown.mapWidth, 1);
        SPicture picture(width, kScreenH, 0);
        const std::vector<SLabel> labels = ExitLabels(map, n, width);
        for (int ox = 0; ox < width; ox += kScreenW) {
            state.scrollX = ox;
            ClearScreen();
            DrawList playfield;
            main_.DrawPlayfield(state, playfield, false);
            ShowPicture(playfield);
            for (const SLabel& label : labels) {
                DrawLabel(label, ox);
            }
            PresentFrame();
            CopyScreen(picture, ox, 0, std::min(kScreenW, width - ox), kScreenH);
        }
        return picture;
    }

    // A label in the picture of the graph: text drawn by the platform, stamped where not black.
    void Stamp(SPicture& to, int x, int y, const std::string& text, Color color) {
        const int width = TextWidth(font_, text.c_str());
        ClearScreen();
        DrawFormattedText(0, 0, color, font_, "%s", text.c_str());
        PresentFrame();
        for (int j = 0; j < 24; ++j) {
            for (int i = 0; i < width; ++i) {
                const std::uint32_t c = ReadPresentedPixel(i, j);
                if (c != 0) {
                    to.Put(x + i, y + j, c);
                }
            }
        }
    }

  private:
    struct SLabel {
        int x, y, w;
        std::string text;
        Color color;
    };

    // A label on a dark plate; (x, y) is the plate's top left in map pixels.
    void DrawLabel(const SLabel& label, int ox) {
        const int x = label.x - ox;
        DrawRect(x, label.y, x + label.w, label.y + 22, MakeColor(20, 20, 40), true);
        DrawRect(x, label.y, x + label.w, label.y + 22, label.color, false);
        DrawFormattedText(x + 5, label.y + 3, label.color, font_, "%s", label.text.c_str());
    }

    // The labels of a map's exits and its number, measured before the map is drawn.
    std::vector<SLabel> ExitLabels(const CMapData& map, int n, int width) {
        const Color colors[4] = {MakeColor(120, 170, 255), MakeColor(120, 255, 140),
                                 MakeColor(255, 230, 90), MakeColor(255, 110, 110)};
        std::vector<SLabel> labels;
        for (int side = 0; side < 4 && side < static_cast<int>(map.nextmap.size()); ++side) {
            const std::string text = ExitLabel(side, map.nextmap[side], n);
            const int w = TextWidth(font_, text.c_str()) + 10;
            int x = 0;
            int y = 0;
            switch (side) {
            case 0:
                x = 2, y = 200;
                break;
            case 1:
                x = width - w - 2, y = 200;
                break;
            case 2:
                x = (width - w) / 2, y = 2;
                break;
            default:
                x = (width - w) / 2, y = kScreenH - 24;
                break;
            }
            labels.push_back({x, y, w, text, colors[side]});
        }
        const std::string title = "map " + std::to_string(n);
        labels.push_back(
            {2, 2, TextWidth(font_, title.c_str()) + 10, title, MakeColor(255, 255, 255)});
        return labels;
    }

    const CGameMain& main_;
    FontHandle font_;
};

// Draws a line two pixels wide.
void Line(SPicture& p, int x0, int y0, int x1, int y1, std::uint32_t c) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(s) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        p.Fill(x, y, 2, 2, c);
    }
}

void Arrow(SPicture& p, int x0, int y0, int x1, int y1, std::uint32_t c) {
    Line(p, x0, y0, x1, y1, c);
    const double a = std::atan2(y1 - y0, x1 - x0);
    for (double side : {-0.5, 0.5}) {
        const int hx = x1 - static_cast<int>(std::lround(10 * std::cos(a + side)));
        const int hy = y1 - static_cast<int>(std::lround(10 * std::sin(a + side)));
        Line(p, x1, y1, hx, hy, c);
    }
}

SPicture Shrink(const SPicture& from, int factor) {
    SPicture to(std::max(1, from.w / factor), std::max(1, from.h / factor), 0);
    for (int y = 0; y < to.h; ++y) {
        for (int x = 0; x < to.w; ++x) {
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const std::uint32_t c = from.Get(x * factor + i, y * factor + j);
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++n;
                }
            }
            to.At(x, y) = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    return to;
}

// The exit graph, laid out by each map's distance from map 0 along exits.
SPicture DrawWorld(CAtlas& atlas, const std::vector<CMapData>& maps,
                   const std::vector<SPicture>& pictures) {
    constexpr int kShrink = 16;
    constexpr int kColumnW = 130;
    constexpr int kRowH = 110;
    std::vector<int> column(kMapCount, -1);
    std::vector<int> row(kMapCount, 0);
    std::vector<std::pair<int, int>> taken;
    std::deque<int> queue = {0};
    column[0] = 0;
    taken.push_back({0, 0});
    int minRow = 0;
    int maxRow = 0;
    int maxColumn = 0;
    while (!queue.empty()) {
        const int n = queue.front();
        queue.pop_front();
        for (int side = 0; side < 4; ++side) {
            const int m = maps[n].nextmap[side].mapnum;
            if (m < 0 || m >= kMapCount || column[m] >= 0) {
                continue;
            }
            const int step = side == 2 ? -1 : side == 3 ? 1 : 0;
            const int c = column[n] + 1;
            int r = row[n] + step;
            const int away = step != 0 ? step : (row[n] < 0 ? -1 : 1);
            while (std::find(taken.begin(), taken.end(), std::make_pair(c, r)) != taken.end()) {
                r += away;
            }
            column[m] = c;
            row[m] = r;
            taken.push_back({c, r});
            minRow = std::min(minRow, r);
            maxRow = std::max(maxRow, r);
            maxColumn = std::max(maxColumn, c);
            queue.push_back(m);
        }
    }
    // Maps nothing leads to go in a last column.
    for (int n = 0; n < kMapCount; ++n) {
        if (column[n] < 0) {
            column[n] = maxColumn + 1;
            row[n] = maxRow + 1 + n % 3;
            maxRow = std::max(maxRow, row[n]);
        }
    }
    for (int c : column) {
        maxColumn = std::max(maxColumn, c);
    }
    const int width = (maxColumn + 1) * kColumnW + 40;
    const int height = (maxRow - minRow + 1) * kRowH + 60;
    SPicture world(width, height, 0x101820);
    auto nodeX = [&](int n) { return 20 + column[n] * kColumnW; };
    auto nodeY = [&](int n) { return 40 + (row[n] - minRow) * kRowH; };
    std::vector<SPicture> thumbs;
    thumbs.reserve(pictures.size());
    for (const SPicture& p : pictures) {
        thumbs.push_back(Shrink(p, kShrink));
    }
    const std::uint32_t colors[4] = {0x78AAFF, 0x78FF8C, 0xFFE65A, 0xFF6E6E};
    for (int n = 0; n < kMapCount; ++n) {
        for (int side = 0; side < 4; ++side) {
            const int m = maps[n].nextmap[side].mapnum;
            if (m < 0 || m >= kMapCount || m == n) {
                continue;
            }
            // The two ways of a pair of exits run side by side.
            const int dy = side == 1 ? -6 : side == 0 ? 6 : 0;
            const int dx = side == 2 ? -8 : side == 3 ? 8 : 0;
            const int x0 = nodeX(n) + thumbs[n].w / 2 + dx;
            const int y0 = nodeY(n) + thumbs[n].h / 2 + dy;
            const int x1 = nodeX(m) + thumbs[m].w / 2 + dx;
            const int y1 = nodeY(m) + thumbs[m].h / 2 + dy;
            // From the edge of one picture to the edge of the other.
            auto leave = [&](int from, int to, int fx, int fy, int tx, int ty) {
                const double hw = thumbs[from].w / 2.0 + 4;
                const double hh = thumbs[from].h / 2.0 + 4;
                const double dx = std::fabs(tx - fx) + 1e-9;
                const double dy = std::fabs(ty - fy) + 1e-9;
                const double t = std::min(0.45, std::min(hw / dx, hh / dy));
                (void)to;
                return std::make_pair(static_cast<int>(fx + (tx - fx) * t),
                                      static_cast<int>(fy + (ty - fy) * t));
            };
            const auto start = leave(n, m, x0, y0, x1, y1);
            const auto end = leave(m, n, x1, y1, x0, y0);
            Arrow(world, start.first, start.second, end.first, end.second, colors[side]);
        }
    }
    for (int n = 0; n < kMapCount; ++n) {
        const SPicture& t = thumbs[n];
        const int x = nodeX(n);
        const int y = nodeY(n);
        world.Fill(x - 2, y - 2, t.w + 4, t.h + 4, 0xFFFFFF);
        for (int j = 0; j < t.h; ++j) {
            for (int i = 0; i < t.w; ++i) {
                world.Put(x + i, y + j, t.Get(i, j));
            }
        }
        atlas.Stamp(world, x, y + t.h + 4, "map " + std::to_string(n), MakeColor(255, 255, 255));
    }
    atlas.Stamp(world, 20, 8, "exits: left blue, right green, top yellow, bottom red",
                MakeColor(220, 220, 220));
    return world;
}

bool Save(const std::string& path, const SPicture& picture) {
    std::string error;
    if (!data_probe::SavePicture(path.c_str(), picture.px, picture.w, picture.h, error)) {
        std::fprintf(stderr, "velkaronde-atlas: cannot write %s: %s\n", path.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

constexpr int kGoOn = -1;

int BadUse(const char* problem) {
    std::fprintf(stderr, "velkaronde-atlas: %s\nusage: velkaronde-atlas [--help] DIR\n", problem);
    return 2;
}

// Reads the command line: kGoOn, or the exit code after --help or bad use.
int ReadCommandLine(int argc, char** argv, std::string& dir) {
    try {
        CLI::App app("Draws every map as the game draws it (mapNN.png) and the world's exit graph\n"
                     "(world.png) into DIR, from the game's data in the working directory.",
                     "velkaronde-atlas");
        app.add_option("DIR", dir, "The folder the pictures go into (made when missing)")
            ->required();
        try {
            app.parse(argc, argv);
        } catch (const CLI::CallForHelp&) {
            std::printf("%s", app.help().c_str());
            return 0;
        } catch (const CLI::ParseError& error) {
            return BadUse(error.what());
        }
        return kGoOn;
    } catch (const CLI::Error& error) { // a mistake in the option's own definition
        return BadUse(error.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string dir;
    if (const int code = ReadCommandLine(argc, argv, dir); code != kGoOn) {
        return code;
    }
    mkdir(dir.c_str(), 0755);
    GameRunOptions options;
    options.host = PlatformHost::Offscreen;
    const int started = StartGamePlatform(options);
    if (started == 1) {
        return 1; // data that is missing or cannot be opened, reported already
    }
    if (started != 0) {
        std::fprintf(stderr, "velkaronde-atlas: the platform cannot start\n");
        return 2;
    }
    int code = 0;
    {
        std::string problem;
        const std::unique_ptr<const CGameMain> main = LoadRules(problem);
        if (main == nullptr) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            code = 1;
        } else {
            CAtlas atlas(*main);
            std::vector<CMapData> maps(kMapCount);
            std::vector<SPicture> pictures;
            for (int n = 0; n < kMapCount && code == 0; ++n) {
                std::string error;
                if (!ReadMapFile(MapFilePath(n), maps[static_cast<std::size_t>(n)], error)) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    code = 1;
                    break;
                }
                pictures.push_back(atlas.DrawMap(n, maps[static_cast<std::size_t>(n)]));
                char name[32];
                std::snprintf(name, sizeof name, "/map%02d.png", n);
                if (!Save(dir + name, pictures.back())) {
                    code = 1;
                }
            }
            if (code == 0 && !Save(dir + "/world.png", DrawWorld(atlas, maps, pictures))) {
                code = 1;
            }
        }
        EndPlatform();
    }
    if (code == 0) {
        std::printf("wrote %d maps and the world's exit graph into %s\n", kMapCount, dir.c_str());
    }
    return code;
}
