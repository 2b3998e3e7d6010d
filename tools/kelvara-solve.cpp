// kelvara-solve: the stage solver. See tools/README.md or --help.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TapSearch.h"
#include "platform/App.h"

int main(int argc, char** argv) {
    StageRun::Options st;
    st.assetDir = rt::defaultAssetDir();
    SearchOptions o;
    o.progress = true;
    st.stage = std::atoi(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--bound") o.boundSeconds = std::atof(argv[i + 1]);
        if (a == "--grid") o.grid = std::atoi(argv[i + 1]);
        if (a == "--threads") o.threads = std::atoi(argv[i + 1]);
        if (a == "--max-taps") o.maxTaps = std::atoi(argv[i + 1]);
    }
    SearchResult r = TapSearch::run(st, o);
    std::printf("found %d least %d proven below %d; %.2f s, %llu ticks, %llu branches, %llu states, %llu met\n",
                r.found, r.leastTaps, r.provenBelow, r.seconds, (unsigned long long)r.ticks,
                (unsigned long long)r.branches, (unsigned long long)r.states, (unsigned long long)r.merged);
    std::printf("%d:", st.stage);
    for (auto& t : r.taps) std::printf(" %ld:%d:%d", t.tick, t.x, t.y);
    std::printf("\n");
}
