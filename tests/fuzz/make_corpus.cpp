// Writes the fuzz target's seed corpus: each file is the four bytes of a seed
// and then what a player typed from the main menu on. The transcripts' inputs
// come as they are; the rest are reigns of the varied player, each chosen as the
// first whose game shows what its name says (a war, a wedding, a temple...).
//
//   fuzz_corpus OUT_DIR TRANSCRIPTS_DIR
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/harness.h"
#include "tests/support/varied_player.h"

namespace fs = std::filesystem;

namespace {

std::string seed_bytes(uint32_t seed) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[k] = static_cast<char>((seed >> (8 * k)) & 0xFF);
    return s;
}

void write(const fs::path& path, const std::string& bytes) {
    write_file(path.string(), bytes);
    std::cout << path.filename().string() << ": " << bytes.size() << " bytes\n";
}

struct Wanted {
    const char* name;
    ReignPlan plan;
    std::vector<const char*> shows;  // texts the game must have written
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_corpus OUT_DIR TRANSCRIPTS_DIR\n";
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);

    for (const auto& e : fs::directory_iterator(argv[2])) {
        if (e.path().extension() != ".in") continue;
        fs::path seed_file = e.path();
        seed_file.replace_extension(".seed");
        uint32_t seed = 1;
        if (fs::exists(seed_file))
            seed = static_cast<uint32_t>(std::stoul(read_file(seed_file.string())));
        write(out / ("transcript-" + e.path().stem().string()),
              seed_bytes(seed) + read_file(e.path().string()));
    }

    const std::vector<Wanted> wanted = {
        {"trade", {1, 4, false}, {"желаете купить: ", "желаете продать: ", "У Вас столько нету"}},
        {"war", {1, 6, false}, {"Перед битвой выяснилось", "Сколько наемников хотите нанять"}},
        {"marriage", {1, 12, false}, {"На свадебный пир потрачено", "Прибыл гонец от королевы"}},
        {"refused-bride", {1, 12, false}, {"Готовьтесь к ВОЙНЕ!", "Разозленный отказом"}},
        {"caravan", {1, 8, false}, {"Караван отправился", "Вернулся Ваш караван!"}},
        {"temple", {1, 20, false}, {"Воздвигнут"}},
        {"illness", {1, 10, false}, {"Вы заболели!", "Местный шаман"}},
        {"revolution", {1, 50, false}, {"ВОССТАЛ"}},
        {"fifty-years", {1, 50, false}, {"после 50 лет правления"}},
        {"two-games-and-rules", {2, 3, true}, {"Ваше правление завершилось"}},
    };
    for (const Wanted& w : wanted) {
        bool found = false;
        for (uint32_t k = 1; k <= 2000 && !found; ++k) {
            const uint32_t seed = 7 * k + 11;
            const Reign r = record_reign(seed, k, w.plan);
            found = r.status == 0;
            for (const char* text : w.shows) found = found && r.out.find(text) != std::string::npos;
            if (found) write(out / w.name, seed_bytes(seed) + r.input);
        }
        if (!found) std::cerr << "no reign shows " << w.name << "\n";
    }

    // The title first: the seed's highest bit shows it, and a key lets the player in.
    const Reign r = record_reign(5, 5, {1, 2, false});
    write(out / "title", seed_bytes(5 | 0x80000000u) + " " + r.input);
    return 0;
}
