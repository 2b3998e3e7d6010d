#pragma once
// The bodies of the fuzz harnesses: each takes one input, runs it through the same code the
// game runs it through, and returns 0. A crash, a sanitizer report or a hang is a finding.
// The libFuzzer mains (tests/fuzz/harness) and the regression replay of the ordinary suite
// both call these, so every input that ever crashed is replayed on every test run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Main;
struct TestRuntime;

namespace fuzz {

/// The headless runtime (library loaded) and the document the game-side bodies need. One
/// at a time; the fuzzer mains make one that lives for the whole process.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// The world in place, made (and kept for the process) when there is none.
    static World& get();
    Main& main() { return *main_; }
    const std::string& scratchDir() const;

  private:
    std::unique_ptr<TestRuntime> rt_;
    std::shared_ptr<Main> main_;
};

using Body = int (*)(const uint8_t* data, std::size_t size);

/// A stage sheet as --sheet reads it (LF, CR LF or CR lines), then the board build.
int stageSheet(const uint8_t* data, std::size_t size);
/// A Shift_JIS CSV as the developer screen reads it, then the board build.
int csv(const uint8_t* data, std::size_t size);
/// Symbol, sound and descriptor text of the asset library.
int assetLibrary(const uint8_t* data, std::size_t size);
/// A save file loaded by the store and checked as the game does at start.
int saveLoader(const uint8_t* data, std::size_t size);
/// Text as the app descriptor's push environment is read from it, and as the device token
/// file beside the save.
int push(const uint8_t* data, std::size_t size);
/// A page laid out, drawn and clicked in the HTML view.
int htmlView(const uint8_t* data, std::size_t size);
/// An ad-list reply as the ad list download parses it.
int adList(const uint8_t* data, std::size_t size);
/// A picture of a page (PNG, JPEG, GIF or anything else) decoded, laid in and drawn.
int picture(const uint8_t* data, std::size_t size);

/// Harness names (as in tests/fuzz/harness/fuzz_<name>.cc) with their bodies.
struct Harness {
    const char* name;
    Body body;
};
const std::vector<Harness>& harnesses();

}  // namespace fuzz
