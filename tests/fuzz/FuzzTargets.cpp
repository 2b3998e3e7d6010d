#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestRuntime.h"
#include "common/MyUtil.h"
#include "common/StageSheetError.h"
#include "game/Main.h"
#include "game/SaveRepair.h"
#include "game/SlideScene.h"
#include "game/TestScene.h"
#include "lib/Pro.h"
#include "platform/AssetParser.h"
#include "platform/DesktopNotifier.h"
#include "platform/HtmlView.h"
#include "platform/Library.h"
#include "platform/Store.h"
#include "platform/TextDecode.h"
#include "system/AD_NG.h"
#include "system/LsPushIOS.h"

namespace fuzz {

namespace {

World* current = nullptr;

std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Builds the board of `sheet` as stage 1, the way the game scene does (with no check of its
/// own first: the build checks what it converts); a sheet that cannot be played is refused
/// with StageSheetError, which is the expected outcome.
void buildBoard(const StageSheet& sheet) {
    Main& m = World::get().main();
    const StageSheet kept = m.pro->stageArr[1];
    m.pro->stageArr[1] = sheet;
    m.pro->nextStage = 1;
    try {
        auto scene = std::make_shared<SlideScene>();
    } catch (const StageSheetError&) {
    }
    m.pro->stageArr[1] = kept;
}

}  // namespace

World::World() {
    rt_ = std::make_unique<TestRuntime>(true);
    main_ = std::make_shared<Main>();
    (*rt_)->stage().addChild(main_);
    current = this;
}

World::~World() {
    current = nullptr;
    if (main_ && main_->parent()) main_->parent()->removeChild(main_.get());
    main_.reset();
}

World& World::get() {
    if (!current) {
        // The fuzzer mains: one world for the whole process, never destroyed.
        static World* forProcess = new World();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(forProcess->scratchDir(), ec);
        });
    }
    return *current;
}

const std::string& World::scratchDir() const { return rt_->saveDir; }

int stageSheet(const uint8_t* data, std::size_t size) {
    // As --sheet reads a file: CR LF and LF become the sheet's CR.
    const std::string raw = text(data, size);
    std::string t;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        t += raw[i] == '\n' ? '\r' : raw[i];
    }
    buildBoard(MyUtil::textToArrayArray(t));
    return 0;
}

int csv(const uint8_t* data, std::size_t size) {
    const std::string decoded =
        rt::decodeShiftJis(std::string_view(reinterpret_cast<const char*>(data), size));
    buildBoard(MyUtil::textToArrayArray(TestScene::csvToSheetText(decoded), ","));
    return 0;
}

int assetLibrary(const uint8_t* data, std::size_t size) {
    const std::string t = text(data, size);
    using Parse = void (rt::AssetParser::*)(const std::string&);
    for (Parse p : {&rt::AssetParser::parseSymbols, &rt::AssetParser::parseSounds,
                    &rt::AssetParser::parseDescriptor}) {
        rt::Library lib;
        try {
            (rt::AssetParser(lib, "fuzz.sym").*p)(t);
        } catch (const rt::AssetError&) {
        }
    }
    return 0;
}

int saveLoader(const uint8_t* data, std::size_t size) {
    const std::string path = World::get().scratchDir() + "/fuzz-save.json";
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    rt::Store store(path);
    std::vector<std::string> changes;
    const rt::Value fixed = SaveRepair::repaired(store.data, changes);
    // A repaired save is one the game can use: nothing is left to change.
    changes.clear();
    SaveRepair::repaired(fixed, changes);
    if (!changes.empty()) __builtin_trap();
    // Sets aside whatever was not readable: clear those copies for the next input.
    for (int n = 1; n <= 3; ++n) std::remove((path + ".corrupt-" + std::to_string(n)).c_str());
    return 0;
}

int push(const uint8_t* data, std::size_t size) {
    const std::string t = text(data, size);
    // As the descriptor of the asset folder: one of the two environments, or none.
    const std::string env = LsPushIOS::pushEnvironment(t);
    if (!env.empty() && env != "production" && env != "development") __builtin_trap();
    // As the token file beside the save: a valid token in it is kept, anything else replaced
    // by a new one.
    const std::string path = World::get().scratchDir() + "/" + rt::DesktopNotifier::kTokenFile;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(t.data(), static_cast<std::streamsize>(t.size()));
    std::string err;
    const std::string token = rt::DesktopNotifier::installationToken(err);
    const std::string firstLine = t.substr(0, t.find('\n'));
    if (token.size() != 2 * rt::DesktopNotifier::kTokenBytes) __builtin_trap();
    if (firstLine.size() == token.size() && size <= rt::DesktopNotifier::kMaxTokenFile &&
        firstLine.find_first_not_of("0123456789abcdef") == std::string::npos && token != firstLine)
        __builtin_trap();
    return 0;
}

int htmlView(const uint8_t* data, std::size_t size) {
    rt::HtmlView view;
    view.onLink = [](const std::string&) {};
    view.setSize(96, 64);
    view.setPage(text(data, size));
    (void)view.contentHeight();
    (void)view.draw();
    view.click(10, 10);
    view.setSize(0, 0);
    return 0;
}

int adList(const uint8_t* data, std::size_t size) {
    const rt::Value::List list = AD_NG::parseList(text(data, size));
    for (const auto& v : list) (void)v.toString().size();
    return 0;
}

int picture(const uint8_t* data, std::size_t size) {
    rt::HtmlView view;
    view.setSize(64, 48);
    view.setPage("<img src=p><div style=\"height:20px;background:url(p) repeat\"></div>");
    if (view.setPicture("p", text(data, size))) (void)view.draw();
    return 0;
}

const std::vector<Harness>& harnesses() {
    static const std::vector<Harness> all = {
        {"stage_sheet", stageSheet},
        {"csv", csv},
        {"asset_library", assetLibrary},
        {"save_loader", saveLoader},
        {"html_view", htmlView},
        {"ad_list", adList},
        {"push", push},
        {"picture", picture},
    };
    return all;
}

}  // namespace fuzz
